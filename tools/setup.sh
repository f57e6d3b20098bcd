#!/usr/bin/env bash
# Installs what building, running and testing need (Debian 12), then builds.
set -euo pipefail
cd "$(dirname "$0")/.."

PKGS="build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libsdl2-mixer-dev libgif-dev libjpeg62-turbo-dev libwebp-dev libchipmunk-dev libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2 zenity
xvfb x11-utils libgl1-mesa-dri"

missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi

BUILD_DIR="${BUILD_DIR:-build}"
# Configure once; afterwards the build re-runs CMake by itself when a CMakeLists.txt changes.
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$(nproc)"
