#!/usr/bin/env bash
# Installs what the browser build and its test need: emscripten (with Debian's clang, lld and
# binaryen), the tools that unpack and prepare Debian sources, Chromium, and the npm packages of the
# test driver (into "$1/node", never into the repository). Does nothing when all is there.
set -euo pipefail
cache="$1"
packages=(emscripten node-acorn dpkg-dev tcl chromium nodejs npm ccache cmake ninja-build fonts-dejavu-core)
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
