#!/usr/bin/env bash
# Installs what the browser build and its test need: emscripten (with Debian's clang, lld and
# binaryen), the tools that unpack and prepare Debian sources, Chromium, and the npm packages of the
# test driver (into "$1/node"), and the modules the page loads beside the game (into "$1/page");
# never into the repository. Does nothing when all is there.
set -euo pipefail
cache="$1"
packages=(emscripten node-acorn dpkg-dev tcl chromium nodejs npm ccache cmake ninja-build fonts-dejavu-core
          fonts-droid-fallback fonttools)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node that came from elsewhere (with its own npm) also serves.
if [ ${#missing[@]} -gt 0 ] && command -v node >/dev/null && command -v npm >/dev/null; then
  kept=()
  for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || kept+=("$p"); done
  missing=("${kept[@]}")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "build-web: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

node_dir="$cache/node"
want="$(cat "$(dirname "$0")/package.json")"
if [ ! -d "$node_dir/node_modules/puppeteer-core" ] || [ "$(cat "$node_dir/package.json" 2>/dev/null)" != "$want" ]; then
  mkdir -p "$node_dir"
  printf '%s\n' "$want" >"$node_dir/package.json"
  # The system Chromium drives the test: no browser is downloaded.
  (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi

# The page's own modules (the WebAssembly navigation library): copied beside the page by its build.
page_dir="$cache/page"
want="$(cat "$(dirname "$0")/page/package.json")"
if [ ! -d "$page_dir/node_modules/@recast-navigation/wasm" ] || [ "$(cat "$page_dir/package.json" 2>/dev/null)" != "$want" ]; then
  mkdir -p "$page_dir"
  printf '%s\n' "$want" >"$page_dir/package.json"
  (cd "$page_dir" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
