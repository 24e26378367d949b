#!/usr/bin/env bash
# Builds Velkaro and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
bash scripts/build.sh -DVELKARO_TESTS=OFF -DVELKARO_BENCH=OFF
if [ -x build/bin/Velkaro ]; then
  cd build/bin && exec ./Velkaro
fi
cat <<'TXT'

Velkaro is built, but its game window is not part of this build yet.
Ready now, in build/bin/:
  velkaro-engine   the built-in opponent's UCI program: it knows the rules of
                   standard chess, Chess960 and seven variants and counts moves
                   ("go perft N"); its search comes later.
Try it:  printf 'uci\nposition startpos\ngo perft 5\nquit\n' | build/bin/velkaro-engine
TXT
