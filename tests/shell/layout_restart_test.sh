#!/usr/bin/env bash
# The window keeps the panel sizes the player left over many restarts under
# a real window manager, which maximises it: every start shows the sizes
# saved (the sizes are read back from the panels as shown when it closes),
# and a close before the start-up is done saves what was read.
set -u
zunt=$1
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/deps installs it"; exit 1; }
done
work=$(mktemp -d)
ws=$work/ws
mkdir -p "$ws" "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
unset QT_QPA_PLATFORM
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $openbox $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
openbox >"$work/openbox.log" 2>&1 &
openbox=$!
sleep 1

sizes() { tr -d '\r' <"$ws/Zunt.ini" | sed -n '/^\[PROPERTY_PRG\]/,/^\[/p' | grep '=' | tr '\n' ' '; }
start() { timeout 60 "$zunt" --workspace "$ws" --quit-when-idle >>"$work/zunt.log" 2>&1 || { echo "zunt failed ($?)"; cat "$work/zunt.log"; exit 1; }; }

# A first start shows the default sizes.
start
defaults="ListGamesHeight=233 ListGamesWidth=231 InfoGMHeight=73 TRUST=49 ListRacesWidth=255 ListRepsWidth=227 OrdHeight=110 ListTurnsWidth=159 LetterHeight=129 "
[ "$(sizes)" = "$defaults" ] || { echo "first start: $(sizes)"; exit 1; }

# Sizes the player set come back exactly, start after start.
printf '[PROPERTY_PRG]\r\nListGamesHeight=300\r\nListGamesWidth=260\r\nInfoGMHeight=90\r\nTRUST=70\r\nListRacesWidth=280\r\nListRepsWidth=250\r\nOrdHeight=140\r\nListTurnsWidth=180\r\nLetterHeight=150\r\n' >"$ws/Zunt.ini"
wanted="ListGamesHeight=300 ListGamesWidth=260 InfoGMHeight=90 TRUST=70 ListRacesWidth=280 ListRepsWidth=250 OrdHeight=140 ListTurnsWidth=180 LetterHeight=150 "
for run in $(seq 10); do
  start
  [ "$(sizes)" = "$wanted" ] || { echo "restart $run: $(sizes)"; exit 1; }
done

# Closed at once, before the panels got their sizes: what was read is kept.
"$zunt" --workspace "$ws" >>"$work/zunt.log" 2>&1 &
pid=$!
sleep 0.3
kill -TERM "$pid"
wait "$pid"
[ "$(sizes)" = "$wanted" ] || { echo "early close: $(sizes)"; exit 1; }
echo "sizes kept over 10 restarts"
