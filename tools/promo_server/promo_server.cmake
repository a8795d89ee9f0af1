# The development server of the promotion tree (and the end-to-end tests' loopback servers).
add_library(promo_tree_server STATIC ${CMAKE_CURRENT_LIST_DIR}/promo_tree_server.cpp)
target_link_libraries(promo_tree_server PUBLIC sniper_options PkgConfig::HTTPLIB Threads::Threads)
add_executable(promo_server ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(promo_server PRIVATE promo_tree_server)
target_compile_definitions(promo_server PRIVATE SNIPER_PROMO_TREE="${CMAKE_SOURCE_DIR}/tools/promo_server/tree")
