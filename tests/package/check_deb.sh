#!/usr/bin/env bash
# Checks the Debian package that scripts/package-linux.sh built: it holds the
# programs, the game module, the data files, the desktop entry, the icons and
# the server's manual, and nothing else (nothing of the build tree or the
# tests); its dependencies were found; and the game unpacked from it, started
# from an unrelated folder, opens its main menu, plays a move with its cues
# and finds its opening book (the whole-run test, on an X display).
# Usage: check_deb.sh PACKAGE.deb WHOLE_RUN_TESTS
set -euo pipefail
deb=$1
whole_run_tests=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

# The files, against the list of what belongs in it (the cues as the sources have them).
{
  cat <<'LIST'
./usr/bin/Velkaro
./usr/bin/velkaro-engine
./usr/bin/velkaro-server
./usr/lib/velkaro/libgame.so
./usr/share/applications/velkaro.desktop
./usr/share/icons/hicolor/128x128/apps/velkaro.png
./usr/share/icons/hicolor/256x256/apps/velkaro.png
./usr/share/icons/hicolor/48x48/apps/velkaro.png
./usr/share/icons/hicolor/scalable/apps/velkaro.svg
./usr/share/man/man6/velkaro-server.6.gz
./usr/share/velkaro/human.bin
LIST
  (cd "$repo/sounds" && find . -type f | sed 's|^\./|./usr/share/velkaro/sounds/|')
} | LC_ALL=C sort >"$work/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort >"$work/packed"
diff -u "$work/expected" "$work/packed" >&2 || fail "the package's files differ from the list above (- missing, + extra)"

# What dpkg-shlibdeps found, and what speech asks for.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libwxgtk3.2 libsdl2-mixer libspeechd2 libstdc++6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = speech-dispatcher ] || fail "speech-dispatcher is not recommended"

# Unpacked where no root is needed: the program finds its module through its
# own run path and nothing names the folders it was built in.
root="$work/root"
dpkg-deb -x "$deb" "$root"
[ "$(readelf -d "$root/usr/bin/Velkaro" | sed -n 's/.*R.*PATH.*\[\(.*\)\]/\1/p')" = '$ORIGIN/../lib/velkaro' ] ||
  fail "Velkaro's run path is not \$ORIGIN/../lib/velkaro"
if grep -rlF "$repo" "$root" >&2; then fail "these files name the source or build folder $repo"; fi
desktop-file-validate "$root/usr/share/applications/velkaro.desktop" || fail "the desktop entry is not valid"

# The installed game, started from another folder.
env -u LD_LIBRARY_PATH VELKARO_WHOLE_RUN_PROGRAM="$root/usr/bin/Velkaro" SDL_AUDIODRIVER=dummy \
  "$whole_run_tests" --gtest_filter=WholeRun.StartedFromAnotherFolderFindsItsBookAndCues --gtest_brief=1 ||
  fail "the installed game did not start and play from another folder"
echo "package check: $(basename "$deb") ($(stat -c %s "$deb") bytes) holds what it should and its game starts"
