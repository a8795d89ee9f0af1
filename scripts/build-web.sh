#!/usr/bin/env bash
# Builds the game for a phone's (or a desktop's) browser: build/web/sniper.html with its .js, .wasm
# and .data (assets and fonts). Everything comes from Debian's packages: emscripten, and the
# Debian sources of SQLite, Bullet, FreeType, SDL2, ogg and vorbis, compiled to WebAssembly once per
# machine into ${XDG_CACHE_HOME:-$HOME/.cache}/sniper-web (SNIPER_WEB_CACHE overrides).
#   scripts/build-web.sh            install what is missing, build the libraries once, build the page
#   scripts/build-web.sh --tools    only install the tools (emscripten, chromium, the test driver)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache="${SNIPER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sniper-web}"
jobs="${SNIPER_WEB_JOBS:-3}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

"$root/scripts/web/install-tools.sh" "$cache"
[ "${1:-}" = "--tools" ] && exit 0

"$root/scripts/web/fetch-sources.sh" "$cache" sqlite3 bullet freetype libsdl2 libogg libvorbis pugixml fribidi
"$root/scripts/web/build-libs.sh" "$cache" "$jobs"

cmake --preset web -DSNIPER_WEB_PREFIX="$cache/prefix" \
  -DSNIPER_WEB_NAV_DIR="$cache/page/node_modules/@recast-navigation/wasm" >/dev/null
cmake --build --preset web -j "$jobs" --target sniper
ls -l build/web/sniper.html build/web/sniper.js build/web/sniper.wasm build/web/sniper.data build/web/nav
