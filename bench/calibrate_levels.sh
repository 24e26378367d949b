#!/usr/bin/env bash
# Calibrates the built-in opponent's levels (tables/levels.cpp) by matches at
# a fixed time a move. Levels 5 to 8, whose ratings lie in Stockfish's UCI_Elo
# range (1350 to 2850), play Debian's Stockfish 15.1 held to a rating below
# theirs and to one above; the rating where the level would score half lies
# between (bench/TUNING.md). Levels 1 to 4 play the level above them.
# Prints bench/match's table for every pairing. Run by hand (never a test):
#   bench/calibrate_levels.sh [games per pairing] [engine] [movetime ms] [parallel]
# Velkaro is held to a level by UCI_LimitStrength and UCI_Elo: each level is
# asked for by its own rating from the table, which plays exactly that level.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
games="${1:-200}"
engine="${2:-$repo/build/bin/velkaro-engine}"
movetime="${3:-100}"
parallel="${4:-3}"
# The ratings of levels 1 to 8, read from the table's rows.
mapfile -t ratings < <(sed -n 's/^ *{\([0-9]\+\), .*/\1/p' "$repo/tables/levels.cpp")
[ "${#ratings[@]}" -eq 8 ] || { echo "expected 8 level rows in tables/levels.cpp" >&2; exit 2; }
level_options() { echo "UCI_LimitStrength=true,UCI_Elo=${ratings[$1 - 1]}"; }
common=(--variants chess --games "$games" --movetime "$movetime" --parallel "$parallel" --engine "$engine")
table() { sed -n '/^variant/,/^$/p'; }
for level in 8 7 6 5; do
  for step in -100 100; do
    elo=$((ratings[level - 1] + step))
    [ "$elo" -lt 1350 ] && elo=1350  # the lowest rating Stockfish takes
    echo "== level $level against Stockfish at UCI_Elo $elo"
    "$repo/bench/match" "${common[@]}" --options "$(level_options "$level")" --stockfish "$elo" --seed "$level" \
      2>/dev/null | table
  done
done
for level in 4 3 2 1; do
  echo "== level $level against level $((level + 1))"
  "$repo/bench/match" "${common[@]}" --options "$(level_options "$level")" --against "$engine" \
    --against-options "$(level_options $((level + 1)))" --seed "$level" 2>/dev/null | table
done
