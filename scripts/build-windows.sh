#!/usr/bin/env bash
# Cross-builds Velkaro for 64-bit Windows on Debian and packs it twice:
# build-windows/Velkaro-windows-x64.zip (portable) and the installer
# build-windows/Velkaro-setup-x64.exe (NSIS). The Windows libraries are built from
# Debian's source packages once, into a cache folder kept between builds:
# $VELKARO_WINDOWS_CACHE, by default ~/.cache/velkaro-windows.
# Usage: scripts/build-windows.sh [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${VELKARO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkaro-windows}
prefix=$cache/prefix

bash scripts/install-deps.sh windows
bash scripts/windows/deps.sh "$cache"

cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVELKARO_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DBoost_INCLUDE_DIR="$prefix/include/velkaro-headers" \
  -DVELKARO_BENCH=OFF "$@" >/dev/null
started=$SECONDS
cmake --build build-windows -j "$(nproc)"
echo "Velkaro cross-built for Windows in $((SECONDS - started)) s"
bash scripts/windows/pack.sh build-windows "$prefix"
bash scripts/windows/installer.sh build-windows
