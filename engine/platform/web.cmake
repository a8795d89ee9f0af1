# Web requests, the URL opener and device facts: a library of its own (libcurl, stb_image) so that
# whatever does not talk to the network does not link them. Included by engine/platform and, when
# needed before that, by its tests; the guard makes a second include a no-op.
include_guard(GLOBAL)

set(SNIPER_PACKAGE_ID "com.studio.sniper" CACHE STRING "The application's package identifier")

set(engine_web_dir ${CMAKE_CURRENT_LIST_DIR})
sniper_module(engine_web
  SOURCES
    ${engine_web_dir}/analytics.cpp
    ${engine_web_dir}/analytics_queue.cpp
    ${engine_web_dir}/analytics_uploader.cpp
    ${engine_web_dir}/device_info.cpp
    ${engine_web_dir}/url_opener.cpp
    ${engine_web_dir}/web_image.cpp
    ${engine_web_dir}/web_request.cpp
    ${engine_web_dir}/web_system.cpp
    ${engine_web_dir}/web_worker.cpp
  DEPS engine_core
  PRIVATE_DEPS CURL::libcurl PkgConfig::STB Threads::Threads nlohmann_json::nlohmann_json)
target_compile_definitions(engine_web PRIVATE SNIPER_PACKAGE_ID="${SNIPER_PACKAGE_ID}")
if(ANDROID)
  target_link_libraries(engine_web PRIVATE SDL2::SDL2)  # SDL_OpenURL
endif()
