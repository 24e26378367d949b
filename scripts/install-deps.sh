#!/usr/bin/env bash
# Installs the Debian packages Velkaro needs. Usage: install-deps.sh [build|test|windows]
#   build    what building and running needs (default)
#   test     also the test tools, fuzzing compiler and reference engines
#   windows  what cross-building for Windows and testing under wine needs
set -euo pipefail
what=${1:-build}

if [ "$what" = windows ]; then
  packages=(cmake ninja-build python3 zip dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    mingw-w64-tools binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64
    nlohmann-json3-dev libspdlog-dev libfmt-dev libboost-dev libasio-dev googletest
    xvfb xauth xdotool openssl nsis icoutils)
else
  packages=(cmake ninja-build g++ python3 pkg-config
    libwxgtk3.2-dev libgtk-3-dev libspeechd-dev speech-dispatcher espeak-ng libsdl2-mixer-dev
    nlohmann-json3-dev libspdlog-dev libcurl4-openssl-dev libboost-dev libasio-dev libnats-dev libssl-dev dpkg-dev
    fonts-dejavu-core)
  if [ "$what" = test ]; then
    packages+=(libgtest-dev libbenchmark-dev clang clang-format libclang-rt-14-dev fairy-stockfish stockfish hyperfine
      xvfb xauth dbus at-spi2-core python3-pyatspi libx11-dev libxtst-dev nats-server desktop-file-utils)
    command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
