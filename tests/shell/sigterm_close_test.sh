#!/usr/bin/env bash
# Starts zunt on a fresh workspace, sends SIGTERM, and checks that the close
# sequence ran: the settings file holds its sections.
set -u
zunt=$1
ws=$(mktemp -d)
runtime=$(mktemp -d)
trap 'rm -rf "$ws" "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime "$zunt" --workspace "$ws" &
pid=$!
for _ in $(seq 1 100); do
  [ -f "$ws/Zunt.db" ] && break
  sleep 0.1
done
sleep 1
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "zunt ended with status $status"; exit 1; }
for section in GCOMM BRY_1 ALARM PROPERTY_PRG COMMON VERSION; do
  grep -q "^\[$section\]" "$ws/Zunt.ini" || { echo "Zunt.ini lacks [$section]"; cat "$ws/Zunt.ini"; exit 1; }
done
echo "closed normally"
