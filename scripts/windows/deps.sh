#!/usr/bin/env bash
# Cross-builds the libraries Velkaro.exe links (wxWidgets 3.2, SDL2, SDL2_mixer,
# GoogleTest) from Debian's own source packages, once, into a cache folder.
# Usage: deps.sh CACHE   (the Windows libraries land in CACHE/prefix)
set -euo pipefail
cache=$1
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/../../cmake/mingw-w64-x86_64.cmake
prefix=$cache/prefix
src=$cache/src
jobs=$(nproc)
mkdir -p "$prefix" "$src" "$cache/build"

# Debian's source packages, from the archive this machine already uses, through
# a private apt configuration: the machine's own sources and lists stay as they are.
fetch_sources() {
  local apt=$cache/apt keyring=/usr/share/keyrings/debian-archive-keyring.gpg signed=""
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  [ -f "$keyring" ] && signed="[signed-by=$keyring] "
  apt-cache policy | sed -nE 's|^ *[0-9]+ (https?://[^ ]+) ([^/ ]+)/([^ ]+) amd64 Packages$|deb-src '"$signed"'\1 \2 \3|p' \
    | sort -u >"$apt/sources.list"
  [ -s "$apt/sources.list" ] || { echo "No Debian archive found in apt's sources" >&2; exit 1; }
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root -q)
  apt-get "${opts[@]}" update >/dev/null
  (cd "$src" && apt-get "${opts[@]}" source "$@" >/dev/null)
}

source_dir() { find "$src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -1; }

need=()
[ -n "$(source_dir wxwidgets3.2)" ] || need+=(wxwidgets3.2)
[ -n "$(source_dir libsdl2)" ] || need+=(libsdl2)
[ -n "$(source_dir libsdl2-mixer)" ] || need+=(libsdl2-mixer)
[ ${#need[@]} -eq 0 ] || fetch_sources "${need[@]}"

# Builds one CMake project into the prefix, unless it already has been.
build() {
  local name=$1 dir=$2
  shift 2
  [ -f "$prefix/.$name.done" ] && return 0
  echo "Cross-building $name for Windows"
  local started=$SECONDS
  # An earlier attempt's build folder is kept: the build goes on where it stopped.
  cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELKARO_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$cache/build/$name.log"
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log"
  cmake --install "$cache/build/$name" >>"$cache/build/$name.log"
  touch "$prefix/.$name.done"
  echo "  $name: $((SECONDS - started)) s"
}

# Only what the game uses: the core and base libraries, zlib from Debian's
# mingw package, no image formats beyond BMP, no XML, HTML or web view.
build wxwidgets "$(source_dir wxwidgets3.2)" -DwxBUILD_SHARED=OFF -DwxBUILD_PRECOMP=ON \
  -DwxBUILD_SAMPLES=OFF -DwxBUILD_TESTS=OFF -DwxBUILD_DEMOS=OFF -DwxBUILD_MONOLITHIC=OFF \
  -DwxUSE_ZLIB=sys -DwxUSE_LIBPNG=OFF -DwxUSE_LIBJPEG=OFF -DwxUSE_LIBTIFF=OFF -DwxUSE_EXPAT=OFF \
  -DwxUSE_XML=OFF -DwxUSE_XRC=OFF -DwxUSE_HTML=OFF -DwxUSE_SVG=OFF -DwxUSE_NANOSVG=OFF \
  -DwxUSE_RICHTEXT=OFF -DwxUSE_STC=OFF -DwxUSE_WEBVIEW=OFF -DwxUSE_MEDIACTRL=OFF -DwxUSE_GLCANVAS=OFF \
  -DwxUSE_REGEX=OFF -DwxUSE_LIBLZMA=OFF -DwxUSE_RIBBON=OFF -DwxUSE_PROPGRID=OFF -DwxUSE_AUI=OFF \
  -DwxUSE_ARTPROVIDER_TANGO=OFF -DwxUSE_WXHTML_HELP=OFF -DwxUSE_ACCESSIBILITY=ON
build sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_STATIC_PIC=OFF
# SDL_mixer decodes Ogg Vorbis with its bundled stb_vorbis; every other format is off.
build sdl2_mixer "$(source_dir libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF
build googletest /usr/src/googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF

# Header-only libraries come from Debian's packages, as on Linux: only their own
# folders are shown to the cross-compiler (never /usr/include, whose C library
# is not Windows').
headers=$prefix/include/velkaro-headers
mkdir -p "$headers"
for h in nlohmann asio asio.hpp boost spdlog fmt; do ln -sfn "/usr/include/$h" "$headers/$h"; done
# Each as a small CMake package, with the version Debian's package has.
package() {
  local name=$1 target=$2 version=$3 definitions=$4
  mkdir -p "$prefix/lib/cmake/$name"
  cat >"$prefix/lib/cmake/$name/${name}Config.cmake" <<CONFIG
if(NOT TARGET $target)
  add_library($target INTERFACE IMPORTED)
  set_target_properties($target PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$headers"
    INTERFACE_COMPILE_DEFINITIONS "$definitions")
endif()
CONFIG
  cat >"$prefix/lib/cmake/$name/${name}ConfigVersion.cmake" <<CONFIG
set(PACKAGE_VERSION "$version")
if(PACKAGE_FIND_VERSION_MAJOR EQUAL "${version%%.*}" AND NOT PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
CONFIG
}
debian_version() { dpkg-query -W -f='${Version}' "$1" | sed -E 's/^[0-9]+://; s/[-+~].*//'; }
package nlohmann_json nlohmann_json::nlohmann_json "$(debian_version nlohmann-json3-dev)" ""
package asio asio::asio "$(debian_version libasio-dev)" "ASIO_STANDALONE"
package spdlog spdlog::spdlog "$(debian_version libspdlog-dev)" "SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY"
