add_library(sniper_cli STATIC ${CMAKE_CURRENT_LIST_DIR}/cli.cpp)
target_link_libraries(sniper_cli PUBLIC sniper_options)

add_executable(sniper
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/showcase/showcase_components.cpp)
target_compile_definitions(sniper PRIVATE SNIPER_ASSET_DIR="${SNIPER_ASSET_DIR}")
target_link_libraries(sniper PRIVATE sniper_options sniper_cli sniper_autoplay nlohmann_json::nlohmann_json)
sniper_link_modules(sniper engine_core engine_platform engine_input engine_web engine_physics engine_nav
    engine_anim engine_render engine_ui engine_audio game)
