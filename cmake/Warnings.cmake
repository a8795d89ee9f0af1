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

# sniper_module(name SOURCES... DEPS...) declares one engine or game library.
# Libraries register their component types from static initialisers, so whoever links them links
# the whole archive (see sniper_link_modules).
function(sniper_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_link_libraries(${name} PUBLIC sniper_options ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY SNIPER_MODULES ${name})
endfunction()

# Every module of ours that ends up on the link line is taken whole, including the ones that arrive
# through another module's dependencies (a game test linking `game` gets every engine module's
# component types too).
function(sniper_link_modules target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  get_property(all GLOBAL PROPERTY SNIPER_MODULES)
  foreach(m ${all})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${m} WHOLE_ARCHIVE)
  endforeach()
endfunction()
