# Input: touches, keys and pointer axes (engine_input), with the SDL window source and the scripted
# source for headless runs; the share service (the clipboard through SDL on a desktop) lives here
# too. Included from engine/platform/CMakeLists.txt; engine/ui includes it itself when the platform folder has not, so the target exists exactly once either way.
if(NOT TARGET engine_input)
  sniper_module(engine_input
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/input.cpp
      ${CMAKE_CURRENT_LIST_DIR}/input_keys.cpp
      ${CMAKE_CURRENT_LIST_DIR}/scripted_input.cpp
      ${CMAKE_CURRENT_LIST_DIR}/scripted_input_json.cpp
      ${CMAKE_CURRENT_LIST_DIR}/sdl_input.cpp
      ${CMAKE_CURRENT_LIST_DIR}/sdl_clipboard_share.cpp
      ${CMAKE_CURRENT_LIST_DIR}/share.cpp
      ${CMAKE_CURRENT_LIST_DIR}/window.cpp
    DEPS engine_core
    PRIVATE_DEPS SDL2::SDL2)
endif()
