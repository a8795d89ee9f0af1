# The autoplay bot: plays a level through the touch screen for the shell's --autoplay runs and the
# end-to-end tests.
add_library(sniper_autoplay STATIC
  ${CMAKE_CURRENT_LIST_DIR}/aim_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fingers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/autoplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_play.cpp)
target_link_libraries(sniper_autoplay PUBLIC sniper_options game nlohmann_json::nlohmann_json)
