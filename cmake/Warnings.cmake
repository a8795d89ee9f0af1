# Shared compile settings for every target of ours (not for third-party code).
add_library(sniper_options INTERFACE)
target_compile_options(sniper_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(EMSCRIPTEN)
  # clang's -Wall also warns of a member function hiding a virtual of the same name; the desktop
  # compiler (GCC) does not, and its set is the one the code keeps to.
  # The browser's libc++ keeps coroutines in std::experimental (cmake/web/include/coroutine), which
  # its compiler accepts with a notice that a later version will not.
  target_compile_options(sniper_options INTERFACE -Wno-overloaded-virtual -Wno-deprecated-experimental-coroutine)
endif()
if(SNIPER_WARNINGS_AS_ERRORS)
  target_compile_options(sniper_options INTERFACE -Werror)
endif()
if(SNIPER_SANITIZE)
  target_compile_options(sniper_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(sniper_options INTERFACE -fsanitize=address,undefined)
endif()
if(SNIPER_DEVELOPMENT_BUILD)
  target_compile_definitions(sniper_options INTERFACE SNIPER_DEVELOPMENT_BUILD=1)
endif()
target_include_directories(sniper_options INTERFACE ${CMAKE_SOURCE_DIR})

# sniper_module(name SOURCES... DEPS... PRIVATE_DEPS...) declares one engine or game library.
# DEPS are what its public headers need (other modules, and a third-party library only where a
# public header names its types); PRIVATE_DEPS are what only its sources use, so code outside the
# module cannot reach a wrapped library by accident.
# Libraries register their component types from static initialisers, which a static archive would
# drop unless something referenced them; as shared libraries every registration is loaded with the
# library (on a phone the game is a shared library anyway). WebAssembly has no shared libraries of
# this kind: there the modules are static archives linked whole (sniper_link_modules).
function(sniper_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(EMSCRIPTEN)
    add_library(${name} STATIC ${M_SOURCES})
  else()
    add_library(${name} SHARED ${M_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC sniper_options ${M_DEPS})
  if(M_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${M_PRIVATE_DEPS})
  endif()
endfunction()

# Links modules so that their component types are registered even when the program names none of
# their symbols (a scene file may be the only user of a type).
function(sniper_link_modules target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  if(EMSCRIPTEN)
    # Every member of every module archive, loaded whole (the linker needs no particular order).
    set(whole "")
    foreach(m ${ARGN})
      list(APPEND whole "$<TARGET_FILE:${m}>")
    endforeach()
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${whole} "LINKER:--no-whole-archive")
  else()
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
  endif()
endfunction()
