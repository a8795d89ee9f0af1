# The browser build's libraries: compiled to WebAssembly from Debian's sources by
# scripts/build-web.sh into SNIPER_WEB_PREFIX, plus what emscripten itself provides (WebGL 2 as
# GLES 3, EGL, OpenAL, fetch). The targets carry the same names as the desktop ones, so the modules
# link the same way on both.
set(SNIPER_WEB_PREFIX "$ENV{HOME}/.cache/sniper-web/prefix" CACHE PATH "Where scripts/build-web.sh installed the wasm libraries")
if(NOT EXISTS "${SNIPER_WEB_PREFIX}/include/sqlite3.h")
  message(FATAL_ERROR "no wasm libraries in ${SNIPER_WEB_PREFIX}: run scripts/build-web.sh")
endif()
set(web_inc "${SNIPER_WEB_PREFIX}/include")
set(web_lib "${SNIPER_WEB_PREFIX}/lib")

function(sniper_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;OPTIONS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(T_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}")
  endif()
  set(libs "")
  foreach(l ${T_LIBS})
    list(APPEND libs "${web_lib}/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs};${T_LINK}")
  if(T_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${T_OPTIONS}" INTERFACE_LINK_OPTIONS "${T_OPTIONS}")
  endif()
endfunction()

sniper_web_target(Threads::Threads OPTIONS -pthread)
sniper_web_target(SDL2::SDL2 INCLUDES "${web_inc};${web_inc}/SDL2" LIBS SDL2)
sniper_web_target(SQLite::SQLite3 INCLUDES "${web_inc}" LIBS sqlite3)
sniper_web_target(Freetype::Freetype INCLUDES "${web_inc}/freetype2" LIBS freetype)
sniper_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_inc}")
sniper_web_target(glm::glm INCLUDES "${web_inc}")
sniper_web_target(PkgConfig::STB INCLUDES "${web_inc}/stb" LIBS stb)
sniper_web_target(PkgConfig::BULLET INCLUDES "${web_inc}/bullet" LIBS BulletDynamics BulletCollision LinearMath)
sniper_web_target(PkgConfig::VORBIS INCLUDES "${web_inc}" LIBS vorbisfile vorbisenc vorbis ogg)
sniper_web_target(PkgConfig::OPENAL LINK -lopenal)
sniper_web_target(PkgConfig::GLES LINK -lGL)
sniper_web_target(PkgConfig::EGL LINK -lEGL)
sniper_web_target(Emscripten::Fetch LINK -sFETCH=1)
sniper_web_target(RecastNavigation::Headers INCLUDES "${web_inc}/recastnavigation")

# Standard headers emscripten's libc++ lacks (see the files there).
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include)
