#!/usr/bin/env bash
# Builds the opening book human.bin (Polyglot format, at the repository root)
# from the opening lines in data/openings.pgn, with Debian's polyglot.
#
#   -min-game 1   keep every move of every line (each line is written once, so
#                 the default of 3 games would drop nearly all of them)
#   -max-ply 30   no line is longer than 28 plies; the limit only guards
#                 against an accidentally long game being added later
#
# Every game ends with "*", which polyglot scores like a draw, so a move's
# weight is simply the number of lines that play it. The output depends only
# on the PGN file, so the same input always gives the same book.
#
# Needs: polyglot (Debian package "polyglot", installed as /usr/games/polyglot).
set -euo pipefail
cd "$(dirname "$0")/.."

pgn=data/openings.pgn
bin=human.bin
max_ply=30

polyglot=$(command -v polyglot || true)
[ -n "$polyglot" ] || [ ! -x /usr/games/polyglot ] || polyglot=/usr/games/polyglot
[ -n "$polyglot" ] || { echo "make-book: polyglot is not installed (apt-get install polyglot)" >&2; exit 1; }
[ -f "$pgn" ] || { echo "make-book: $pgn is missing" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# polyglot exits with status 0 even when it meets an illegal or ambiguous move
# (it then stops and writes a partial book), so its messages are checked too.
if ! "$polyglot" make-book -pgn "$pgn" -bin "$tmp/book.bin" -min-game 1 -max-ply "$max_ply" \
        >"$tmp/log" 2>&1 || grep -qi 'error\|illegal' "$tmp/log"; then
    cat "$tmp/log" >&2
    echo "make-book: polyglot failed; $bin left unchanged" >&2
    exit 1
fi

size=$(stat -c %s "$tmp/book.bin")
if [ "$size" -eq 0 ] || [ $((size % 16)) -ne 0 ]; then
    echo "make-book: unexpected book size $size bytes" >&2
    exit 1
fi
mv "$tmp/book.bin" "$bin"

games=$(grep -c '^\[Event ' "$pgn")
echo "make-book: $games games from $pgn -> $bin, $((size / 16)) entries ($size bytes)"
