#!/usr/bin/env bash
# Builds the Debian package of Velkaro with CPack into build/
# (build/velkaro_VERSION_ARCH.deb) and prints its path. Its dependencies are
# found by dpkg-shlibdeps; install it with `apt install ./build/velkaro_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
bash scripts/build.sh
cd build
rm -f velkaro_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
ls "$PWD"/velkaro_*.deb
