# Web requests, the URL opener and device facts: a library of its own (libcurl, stb_image) so that
# whatever does not talk to the network does not link them. Included by engine/platform and, when
# needed before that, by its tests; the guard makes a second include a no-op.
include_guard(GLOBAL)

set(SNIPER_PACKAGE_ID "com.studio.sniper" CACHE STRING "The application's package identifier")

set(engine_web_dir ${CMAKE_CURRENT_LIST_DIR})
# Transfers go through libcurl on a device, through the page's fetch in a browser.
if(EMSCRIPTEN)
  set(engine_web_transfers ${engine_web_dir}/web_worker_fetch.cpp)
  set(engine_web_transport Emscripten::Fetch)
else()
  set(engine_web_transfers ${engine_web_dir}/web_worker.cpp)
  set(engine_web_transport CURL::libcurl)
endif()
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
    ${engine_web_dir}/web_worker_results.cpp
    ${engine_web_transfers}
  DEPS engine_core
  PRIVATE_DEPS ${engine_web_transport} PkgConfig::STB Threads::Threads nlohmann_json::nlohmann_json)
target_compile_definitions(engine_web PRIVATE SNIPER_PACKAGE_ID="${SNIPER_PACKAGE_ID}")
if(ANDROID)
  target_link_libraries(engine_web PRIVATE SDL2::SDL2)  # SDL_OpenURL
endif()
