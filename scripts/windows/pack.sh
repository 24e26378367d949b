#!/usr/bin/env bash
# Packs the Windows programs, their data and every DLL they need that Windows
# itself does not bring, and a README.txt, into BUILD/Velkaro-windows-x64.zip.
# Usage: pack.sh BUILD PREFIX
set -euo pipefail
build=$(cd "$1" && pwd)
prefix=$2
stage=$build/package/Velkaro
rm -rf "$build/package" "$build/Velkaro-windows-x64.zip"
mkdir -p "$stage"
for program in Velkaro.exe velkaro-engine.exe velkaro-server.exe; do
  cp "$build/bin/$program" "$stage/"
done
cp -r "$build/bin/sounds" "$build/bin/human.bin" "$stage/"
# How to start the game and where its files go, with Windows' line ends.
sed 's/$/\r/' "$(dirname "$0")/README.txt" >"$stage/README.txt"

# A DLL is shipped when it was built here or comes with the compiler; any
# other is one of Windows' own.
dll_folders=("$prefix/bin" /usr/x86_64-w64-mingw32/lib /usr/lib/gcc/x86_64-w64-mingw32/*-posix)
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
pending=("$stage"/*.exe)
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $(imports "$file"); do
    [ -e "$stage/$dll" ] && continue
    for folder in "${dll_folders[@]}"; do
      if [ -f "$folder/$dll" ]; then
        cp "$folder/$dll" "$stage/"
        pending+=("$stage/$dll")
        break
      fi
    done
  done
done

x86_64-w64-mingw32-strip "$stage"/*.exe
(cd "$build/package" && zip -qr -9 "$build/Velkaro-windows-x64.zip" Velkaro)
echo "Packed $build/Velkaro-windows-x64.zip ($(du -k "$build/Velkaro-windows-x64.zip" | cut -f1) KiB):"
(cd "$build/package" && find Velkaro -maxdepth 1 | sort | sed 's/^/  /')
