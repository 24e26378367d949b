#!/usr/bin/env bash
# Makes the Windows installer BUILD/Velkaro-setup-x64.exe with NSIS (Debian's
# makensis) from the folder pack.sh staged, BUILD/package/Velkaro, and the
# icon the build made from data/icons (BUILD/launcher/velkaro.ico).
# Usage: installer.sh BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
stage=$build/package/Velkaro
out=$build/Velkaro-setup-x64.exe
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
lists=$build/package/nsis
mkdir -p "$lists"
rm -f "$out"

# The packed folder's files, listed one by one, so the uninstaller takes away
# exactly those and nothing else that may be in the folder.
windows() { printf '%s' "$1" | tr / '\\'; }
(
  cd "$stage"
  find . -type d | sort | while read -r dir; do
    dir=${dir#.}
    echo "SetOutPath \"\$INSTDIR$(windows "$dir")\""
    find ".$dir" -maxdepth 1 -type f | sort | while read -r file; do echo "File \"$stage/${file#./}\""; done
  done
) >"$lists/files.nsh"
(
  cd "$stage"
  find . -type f | sort | while read -r file; do echo "Delete \"\$INSTDIR$(windows "${file#.}")\""; done
  # Folders deepest first, each only once empty.
  find . -mindepth 1 -type d | sort -r | while read -r dir; do echo "RMDir \"\$INSTDIR$(windows "${dir#.}")\""; done
) >"$lists/unfiles.nsh"

makensis -V2 -NOCD -DVERSION="$version" -DFILES="$lists/files.nsh" -DUNFILES="$lists/unfiles.nsh" \
  -DICON="$build/launcher/velkaro.ico" -DSIZE_KB="$(du -sk "$stage" | cut -f1)" -DOUTFILE="$out" \
  "$here/velkaro.nsi"
echo "Made $out ($(du -k "$out" | cut -f1) KiB)"
