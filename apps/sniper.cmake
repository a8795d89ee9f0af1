add_library(sniper_cli STATIC ${CMAKE_CURRENT_LIST_DIR}/cli.cpp)
target_link_libraries(sniper_cli PUBLIC sniper_options)

# The page hands out the frames in a browser; elsewhere the program loops itself.
if(EMSCRIPTEN)
  set(sniper_frame_loop ${CMAKE_CURRENT_LIST_DIR}/frame_loop_browser.cpp)
else()
  set(sniper_frame_loop ${CMAKE_CURRENT_LIST_DIR}/frame_loop_desktop.cpp)
endif()

add_executable(sniper
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nav_probe.cpp
  ${sniper_frame_loop}
  ${CMAKE_CURRENT_LIST_DIR}/showcase/showcase_components.cpp)
target_link_libraries(sniper PRIVATE sniper_options sniper_cli sniper_autoplay nlohmann_json::nlohmann_json)
sniper_link_modules(sniper engine_core engine_platform engine_input engine_web engine_physics engine_nav
    engine_anim engine_render engine_ui engine_audio game)

if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/web/page.cmake)
else()
  target_compile_definitions(sniper PRIVATE SNIPER_ASSET_DIR="${SNIPER_ASSET_DIR}")
endif()
