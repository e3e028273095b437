#!/usr/bin/env bash
# Starts zunt on a fresh workspace, sends SIGTERM, and checks that the close
# sequence ran: the settings file holds its sections. The signal is caught
# before the workspace is opened, so the store's file appearing is the sign
# that it may come: sent then, in the middle of the start-up, and once the
# window listens for handed-over verbs.
set -u
zunt=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
source "$(dirname "$0")/../support/closes_within.sh"

# Waits for the file to appear, for as long as a loaded machine needs.
appears() {
  for _ in $(seq 1 1200); do
    [ -e "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

run=0
for sign in Zunt.db Zunt.db Zunt.db Zunt.socket; do
  run=$((run + 1))
  ws=$work/ws$run
  mkdir "$ws"
  XDG_RUNTIME_DIR=$work/run "$zunt" --workspace "$ws" &
  pid=$!
  appears "$ws/$sign" || { echo "run $run: no $sign"; kill -KILL "$pid" 2>/dev/null; exit 1; }
  kill -TERM "$pid"
  closes_within 60 "$pid" || { echo "run $run (at $sign): no close after SIGTERM"; exit 1; }
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || { echo "run $run (at $sign): zunt ended with status $status"; exit 1; }
  for section in GCOMM BRY_1 ALARM PROPERTY_PRG COMMON VERSION; do
    grep -q "^\[$section\]" "$ws/Zunt.ini" || { echo "run $run (at $sign): Zunt.ini lacks [$section]"; cat "$ws/Zunt.ini"; exit 1; }
  done
done
echo "closed normally"
