#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the content tools need.
# Does nothing when everything is already there, so both ./play and ./test can call it every time.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  libsdl2-dev libegl-dev libgles-dev libgl1-mesa-dri
  libbullet-dev librecast-dev
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-droid-fallback
  libopenal-dev libstb-dev nlohmann-json3-dev libpugixml-dev libfribidi-dev libglm-dev
  libgtest-dev libbenchmark-dev libvorbis-dev
  xvfb xauth xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
