#!/usr/bin/env bash
# Builds Velkaro for Windows (scripts/build-windows.sh) and tests it under wine
# on a private X server: the plain test programs (rules, search, engine, game
# logic, server) through ctest, then the real Velkaro.exe played by key presses,
# from the zip and as the installer installs it (in a wine prefix of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh

export WINEPREFIX=${VELKARO_WINEPREFIX:-$PWD/build-windows/wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko: nothing here needs them
export WINEARCH=win64
mkdir -p "$WINEPREFIX"  # the wine server starts in it, before wineboot fills it
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  started=$SECONDS
  # One wine server for every program run here: much faster starts. Its
  # services start before the tests, so none holds a test'"'"'s output open.
  wineserver --persistent
  trap "wineserver --kill" EXIT
  wineboot --init >/dev/null 2>&1
  echo "wine prefix ready in $((SECONDS - started)) s"
  started=$SECONDS
  ctest --test-dir build-windows --output-on-failure -j2
  echo "plain tests under wine: $((SECONDS - started)) s"
  started=$SECONDS
  python3 tests/windows/smoke_test.py build-windows/Velkaro-windows-x64.zip
  echo "Velkaro.exe under wine: $((SECONDS - started)) s"
  started=$SECONDS
  python3 tests/windows/install_test.py build-windows/Velkaro-setup-x64.exe build-windows/Velkaro-windows-x64.zip \
    "$(sed -n "s/^CMAKE_PROJECT_VERSION:STATIC=//p" build-windows/CMakeCache.txt)"
  echo "the installer and the installed game under wine: $((SECONDS - started)) s"
'
