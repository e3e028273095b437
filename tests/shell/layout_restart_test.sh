#!/usr/bin/env bash
# The window keeps the panel sizes the player left over many restarts under
# a real window manager, which maximises it: a first start gives the texts
# room, every start shows the sizes saved (the sizes are read back from the
# panels as shown when it closes), and a close before the start-up is done
# saves what was read.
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

size() { sizes | tr ' ' '\n' | sed -n "s/^$1=//p"; }
# A first start gives the texts room on the 1600x1000 screen: the upper
# notebook, the GM's information, the treaty text, the order editor and the
# mail list take shares of their panels (more than the old fixed sizes,
# which left the order editor five lines); the lists beside keep their widths.
start
first=$(sizes)
for kept in ListGamesWidth=231 ListRepsWidth=227 ListTurnsWidth=159; do
  case " $first" in *" $kept "*) ;; *) echo "first start: $first"; exit 1 ;; esac
done
for least in ListGamesHeight=350 InfoGMHeight=100 TRUST=120 ListRacesWidth=380 OrdHeight=250 LetterHeight=140; do
  [ "$(size "${least%=*}")" -ge "${least#*=}" ] || { echo "first start, ${least%=*} too small: $first"; exit 1; }
done
# Saved at the first close, they are the sizes of the next start.
start
[ "$(sizes)" = "$first" ] || { echo "second start: $(sizes), first: $first"; exit 1; }
# One size saved: the old defaults for the others, that one as saved.
printf '[PROPERTY_PRG]\r\nOrdHeight=110\r\n' >"$ws/Zunt.ini"
start
[ "$(size OrdHeight)" = 110 ] || { echo "one size saved: $(sizes)"; exit 1; }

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
