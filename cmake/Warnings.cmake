# Shared compile settings for every target of ours (not for third-party code).
add_library(sniper_options INTERFACE)
target_compile_options(sniper_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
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
# library (on a phone the game is a shared library anyway).
function(sniper_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} SHARED ${M_SOURCES})
  target_link_libraries(${name} PUBLIC sniper_options ${M_DEPS})
  if(M_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${M_PRIVATE_DEPS})
  endif()
endfunction()

# Links modules so that their component types are registered even when the program names none of
# their symbols (a scene file may be the only user of a type).
function(sniper_link_modules target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
endfunction()
