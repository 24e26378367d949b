#!/usr/bin/env bash
# Runs a UCI session against velkaro-engine built with ThreadSanitizer, in
# which the search thread writes while the reading thread reads and writes:
# many short searches, each followed by "isready" and by lines that are read
# but answered with nothing (a read that flushed the output outside its lock
# was seen here at once), then a perft and an endless search stopped midway.
# Fails on any report of the sanitizer, and when an answer is missing.
# Usage: tsan_session.sh ENGINE
set -euo pipefail
engine=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rounds=300
{
  echo "position startpos moves e2e4 e7e5"
  for _ in $(seq $rounds); do
    echo "go depth 4"
    echo "isready"
    for _ in $(seq 500); do echo "ponderhit"; done
  done
  echo "go perft 5"
  echo "isready"
  for _ in $(seq 40); do echo "ponderhit"; done
  echo "stop"
  echo "go infinite"
  for _ in $(seq 20); do echo "isready"; done
  echo "stop"
  echo "isready"
  echo "quit"
} >"$work/input"

status=0
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$engine" <"$work/input" >"$work/output" 2>"$work/errors" || status=$?
if [ "$status" -ne 0 ] || [ -s "$work/errors" ]; then
  head -n 60 "$work/errors"
  echo "velkaro-engine under ThreadSanitizer: exit status $status"
  exit 1
fi
ready=$(grep -c '^readyok$' "$work/output" || true)
moves=$(grep -c '^bestmove ' "$work/output" || true)
if [ "$ready" -ne $((rounds + 22)) ] || [ "$moves" -ne $((rounds + 1)) ]; then
  echo "velkaro-engine under ThreadSanitizer: $ready readyok and $moves bestmove lines, not $((rounds + 22)) and $((rounds + 1))"
  exit 1
fi
echo "velkaro-engine under ThreadSanitizer: $rounds searches, a perft and an endless search, no report"
