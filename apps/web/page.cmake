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
target_link_options(sniper PRIVATE ${web_link})
set_property(TARGET sniper APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/shell.html ${CMAKE_CURRENT_LIST_DIR}/pre.js)
