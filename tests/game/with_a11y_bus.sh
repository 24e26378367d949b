#!/usr/bin/env bash
# Runs a command as it runs beside a screen reader: in a private D-Bus session
# with the AT-SPI accessibility bus up, so that GTK's bridge talks to it, and
# a listener (a11y_listener.py) that follows its events as a reader does. The
# bus says a screen reader runs (ScreenReaderEnabled), as it does beside Orca;
# settings live in memory, so that a test changing it leaves the user's alone.
# Usage: with_a11y_bus.sh COMMAND [ARGS...]   (DISPLAY must point at an X server)
# Exits with the command's status.
set -euo pipefail
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || launcher=/usr/lib/at-spi2-core/at-spi-bus-launcher
log=$(mktemp)
listener="$(dirname "$(readlink -f "$0")")/a11y_listener.py"
export LAUNCHER="$launcher" LISTENER="$listener" VELKARO_EXPECT_A11Y_BUS=1 GSETTINGS_BACKEND=memory
# The session runs in a process group of its own, so that whatever the buses
# start (the registry daemon among them) ends with it.
status=0
setsid dbus-run-session -- bash -c '
  "$LAUNCHER" --launch-immediately --screen-reader=1 >>"$0" 2>&1 & bus=$!
  /usr/bin/python3 "$LISTENER" >>"$0" 2>&1 & reader=$!
  # The reader is listening before the command starts.
  for i in $(seq 100); do grep -q listening "$0" && break; sleep 0.1; done
  status=0
  "$@" || status=$?
  kill "$reader" "$bus" 2>/dev/null
  exit $status' "$log" "$@" </dev/null &
session=$!
wait "$session" || status=$?
pkill -KILL -s "$session" 2>/dev/null || true
[ $status -eq 0 ] || { echo "--- accessibility bus log ---"; tail -n 30 "$log"; }
rm -f "$log"
exit $status
