# The browser page: sniper.html, sniper.js, sniper.wasm and sniper.data (the assets and the fonts,
# packed). Threads need the page served cross-origin isolated (see README: "In a browser").
set(SNIPER_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Fonts packed with the page")
set(web_fonts DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf)

target_compile_definitions(sniper PRIVATE SNIPER_ASSET_DIR="/assets")
set_target_properties(sniper PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(web_link
  -fexceptions -pthread
  -sPTHREAD_POOL_SIZE=6
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB -Wno-pthreads-mem-growth
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  --shell-file ${CMAKE_CURRENT_LIST_DIR}/shell.html
  --pre-js ${CMAKE_CURRENT_LIST_DIR}/pre.js
  "--preload-file=${SNIPER_ASSET_DIR}@/assets")
foreach(f ${web_fonts})
  list(APPEND web_link "--preload-file=${SNIPER_WEB_FONT_DIR}/${f}@/fonts/${f}")
endforeach()

# The CJK fallback font, cut down to the characters the game's texts use (apps/web/cjk_font.py):
# packed under /fonts/fallback, where the text drawing looks for characters the fonts above lack.
set(SNIPER_WEB_CJK_FONT "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf" CACHE FILEPATH
    "CJK font the page's fallback is cut from")
find_program(SNIPER_PYFTSUBSET pyftsubset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE web_texts CONFIGURE_DEPENDS ${SNIPER_ASSET_DIR}/lang/*.xml ${SNIPER_ASSET_DIR}/*.json)
set(web_cjk ${CMAKE_BINARY_DIR}/fonts/fallback/DroidSansFallback.ttf)
add_custom_command(OUTPUT ${web_cjk}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/cjk_font.py ${SNIPER_PYFTSUBSET} ${SNIPER_WEB_CJK_FONT}
          ${web_cjk} ${SNIPER_ASSET_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/cjk_font.py ${SNIPER_WEB_CJK_FONT} ${web_texts}
  COMMENT "Cutting the CJK fallback font to the game's texts")
add_custom_target(sniper_web_cjk_font DEPENDS ${web_cjk})
add_dependencies(sniper sniper_web_cjk_font)
list(APPEND web_link "--preload-file=${web_cjk}@/fonts/fallback/DroidSansFallback.ttf")
set_property(TARGET sniper APPEND PROPERTY LINK_DEPENDS ${web_cjk})
target_link_options(sniper PRIVATE ${web_link})
set_property(TARGET sniper APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/shell.html ${CMAKE_CURRENT_LIST_DIR}/pre.js)

# The WebAssembly navigation library the page loads beside the game (scripts/web/install-tools.sh
# installs it from npm): copied into nav/ next to the page, with its licence.
set(SNIPER_WEB_NAV_DIR "" CACHE PATH "The installed npm package of the page's navigation module")
set_property(TARGET sniper APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/nav/web/nav_port.js ${CMAKE_SOURCE_DIR}/engine/nav/web/nav_port_load.js)
if(SNIPER_WEB_NAV_DIR)
  add_custom_command(TARGET sniper POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/nav
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${SNIPER_WEB_NAV_DIR}/dist/recast-navigation.wasm.js ${SNIPER_WEB_NAV_DIR}/dist/recast-navigation.wasm.wasm
            ${SNIPER_WEB_NAV_DIR}/LICENSE ${CMAKE_BINARY_DIR}/nav/)
else()
  message(STATUS "No navigation module for the page (SNIPER_WEB_NAV_DIR): soldiers will not walk in it")
endif()
