#!/usr/bin/env bash
# Runs the accessibility check: a private D-Bus session with the AT-SPI bus,
# the probe program on the X display, and the Python check that reads its tree.
# Usage: run_a11y_check.sh PROBE CHECK_SCRIPT   (DISPLAY must point at an X server)
set -euo pipefail
probe=$1
check=$2
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || launcher=/usr/lib/at-spi2-core/at-spi-bus-launcher
cd "$(dirname "$probe")"   # human.bin and sounds/ are beside the programs
log=$(mktemp)
# The game server the online screens talk to, on a free loopback port.
server_log=$(mktemp)
./velkaro-server --port 0 >"$server_log" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$server_log"' EXIT
for _ in $(seq 50); do grep -q "port " "$server_log" && break; sleep 0.1; done
port=$(grep -o "port [0-9]*" "$server_log" | head -n1 | cut -d" " -f2)
export VELKARO_SERVER="127.0.0.1:${port}" VELKARO_SERVER_PID=$server
export PROBE="$probe" CHECK="$check" LAUNCHER="$launcher"
# Everything runs in a session of its own, so that whatever the buses start
# (the registry daemon among them) can be ended with it; the helpers write to
# a log, not to our output, which the caller may be waiting on.
# One run of the session; its status in $status, its output in $log.
run_session() {
  status=0
  : >"$log"
  setsid dbus-run-session -- bash -c '
  "$LAUNCHER" --launch-immediately & bus=$!
  "$PROBE" & app=$!
  status=0
  /usr/bin/python3 "$CHECK" || status=$?
  kill "$app" "$bus" 2>/dev/null
  exit $status' </dev/null >"$log" 2>&1 &
  session=$!
  wait "$session" || status=$?
  pkill -KILL -s "$session" 2>/dev/null || true
}
run_session
# Seen once on a loaded test machine: the probe's toolkit could not reach the
# display at its start, so nothing could be read. That is no finding about the
# tree: the check is run once more, and only that run counts.
if [ $status -ne 0 ] && grep -q "cannot start the toolkit" "$log"; then
  echo "the probe could not start its toolkit (DISPLAY=${DISPLAY:-unset}); running the check once more"
  sleep 2
  run_session
fi
grep -E "passed|FAIL" "$log" || true
[ $status -eq 0 ] || tail -n 30 "$log"
rm -f "$log"
exit $status
