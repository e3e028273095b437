#!/usr/bin/env bash
# Times `zunt letter incoming GAME RACE` (a mail filter delivering a letter)
# M times into stores of N, 10 N and 50 N letters (N = 1,000; 100 games of
# 30 races, the letters spread evenly), and into one of 50 N letters most of
# which (80%) are of the target game, against a shell loop of `dd conv=fsync`
# writing the same letter text to M files on the same disk. Each delivery is
# a whole run of the program: its start, the store's opening, the commit.
# Each of the paired runs copies the workspace (not timed), syncs, times the
# deliveries, the dd loop and M runs of `zunt --help` (the program's own
# start). Prints medians per delivery, the ratio to the dd loop, and the
# ratio of the time beyond the start (goal: at most 3, flat in the store's size).
# Beside them, bench/letter_floor.c stores the same letter M times into its own
# copy of the store through SQLite alone (same durability, no program around
# it): what the store itself costs, against dd and against zunt's time
# beyond its start.
# Usage: bench/letter_bench.sh [--quick] [build-dir]   (build-dir default: build)
#   --quick    M = 100
#   ZUNT_BENCH_RUNS=N   paired runs (3); ZUNT_BENCH_TMP=DIR   where the data goes (/var/tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bench=letter_bench
. "$here/bench_common.sh"
bench_args 18 "$@"
runs=${ZUNT_BENCH_RUNS:-3}
n=1000
m=1000
[ ${#quick[@]} -gt 0 ] && m=100

bench_headless
command -v cc >/dev/null || { echo "letter_bench: cc missing (scripts/deps installs it)" >&2; exit 1; }
cc -O2 -o "$tmp/letter_floor" "$here/letter_floor.c" -lsqlite3
# The game and races make_workspace.py names first: the player's own race,
# the one the letters come from.
game=Andromeda own=Vega race=Sirius
letter=$tmp/letter.txt
python3 - "$letter" <<'PY'
import sys
words = "we propose peace until turn treaty fleet planet industry предлагаем мир до хода договор флот".split()
lines = [" ".join(words[(i + j) % len(words)] for j in range(9)).capitalize() + "." for i in range(8)]
open(sys.argv[1], "w", encoding="utf-8").write("\n".join(lines) + "\n")
PY

# deliver WHAT COMMAND...: runs the command m times, the letter on its input;
# a failure is told (with the label of the size in hand) and ends the loop.
deliver() {
  local what=$1
  shift
  for ((k = 1; k <= m; k++)); do
    if ! "$@" <"$letter" >/dev/null 2>"$tmp/err"; then
      echo "letter_bench: $label letters: $what $k failed:" >&2
      tail -5 "$tmp/err" >&2
      failed=1
      return
    fi
  done
}

# per CALLS SECONDS: milliseconds per call.
per() { awk -v c="$1" -v s="$2" 'BEGIN { printf "%.2f", s / c * 1000 }'; }

started=$(date '+%Y-%m-%d %H:%M:%S %Z')
rows=()
failed=0
for size in "$n:" "$((10 * n)):" "$((50 * n)):" "$((50 * n)):0.8"; do
  letters=${size%%:*} share=${size#*:}
  label="$letters"
  extra=()
  if [ -n "$share" ]; then
    label="$letters, $(awk -v s="$share" 'BEGIN { print s * 100 }')% in it"
    extra=(--first-game-share "$share")
  fi
  echo "letter_bench: generating a store of $label letters ..." >&2
  gen=$tmp/gen
  rm -rf "$gen"
  python3 "$here/make_workspace.py" --zunt "$zunt" --only store --big-games 100 --big-races 3000 \
    --letters "$letters" ${extra[@]+"${extra[@]}"} "$gen" >&2
  printf '[NOW]\r\nYouRaceNow=%s\r\n' "$own" >"$gen/ws-big/$game/$game.ini"
  in_game=$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute(
    "SELECT count(*) FROM Mails WHERE GAME = ?", (sys.argv[2],)).fetchone()[0])' "$gen/ws-big/Zunt.db" "$game")
  zs=() ds=() hs=() fs=()
  for ((i = 1; i <= runs; i++)); do
    w=$tmp/w dest=$tmp/dest
    rm -rf "$w" "$dest"
    cp -a "$gen/ws-big" "$w"
    mkdir "$dest"
    sync
    t0=$(now)
    deliver "delivery" "$zunt" letter incoming "$game" "$race" --workspace "$w"
    t1=$(now)
    zs+=("$(elapsed "$t0" "$t1")")
    got=$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute(
      "SELECT count(*) FROM Mails WHERE GAME = ?", (sys.argv[2],)).fetchone()[0])' "$w/Zunt.db" "$game")
    if [ "$got" != "$((in_game + m))" ]; then
      echo "letter_bench: $label letters: $((got - in_game)) letters stored of $m" >&2
      failed=1
    fi
    rm -rf "$w"
    sync
    t0=$(now)
    for ((k = 1; k <= m; k++)); do dd if="$letter" of="$dest/letter-$k" conv=fsync status=none; done
    t1=$(now)
    ds+=("$(elapsed "$t0" "$t1")")
    rm -rf "$dest"
    f=$tmp/f
    rm -rf "$f"
    cp -a "$gen/ws-big" "$f"
    sync
    t0=$(now)
    deliver "SQLite alone's delivery" "$tmp/letter_floor" "$f/Zunt.db" "$game" "$own" "$race"
    t1=$(now)
    fs+=("$(elapsed "$t0" "$t1")")
    rm -rf "$f"
    sync
    t0=$(now)
    for ((k = 1; k <= m; k++)); do "$zunt" --help >/dev/null; done
    t1=$(now)
    hs+=("$(elapsed "$t0" "$t1")")
    echo "letter_bench: $label letters run $i: zunt $(per "$m" "${zs[-1]}") ms, dd $(per "$m" "${ds[-1]}") ms," \
      "zunt --help $(per "$m" "${hs[-1]}") ms, SQLite alone $(per "$m" "${fs[-1]}") ms a call" >&2
  done
  rm -rf "$gen"
  z=$(per "$m" "$(median "${zs[@]}")")
  d=$(per "$m" "$(median "${ds[@]}")")
  h=$(per "$m" "$(median "${hs[@]}")")
  fl=$(per "$m" "$(median "${fs[@]}")")
  beyond=$(awk -v z="$z" -v h="$h" 'BEGIN { printf "%.2f", z - h }')
  rows+=("$(printf '%-22s %7s %8s %7s %6s %8s %7s %7s %8s %6s %7s' "$label" "$in_game" "$z" "$d" "$(ratio "$z" "$d")" "$h" \
    "$beyond" "$(ratio "$beyond" "$d")" "$fl" "$(ratio "$fl" "$d")" "$(ratio "$beyond" "$fl")")")
done

echo
echo "zunt letter incoming ($m deliveries, each a run of the program) against a loop of dd conv=fsync of the same"
echo "text; zunt of $(realpath "$build"), built $built"
echo "started $started on $(hostname), $(nproc) CPUs; median of $runs paired runs; data in ${ZUNT_BENCH_TMP:-/var/tmp}"
printf '%-22s %7s %8s %7s %6s %8s %7s %7s %8s %6s %7s\n' "letters in the store" "in game" "zunt ms" "dd ms" ratio "start ms" \
  "beyond" ratio "SQLite" "to dd" "zunt to"
printf '%s\n' "${rows[@]}"
echo "(ms a delivery; start: what zunt --help takes; beyond: zunt less that start; its ratio to dd is the goal,"
echo " at most 3; zunt's commit syncs its log and the store's folder, dd syncs the file it wrote; SQLite: ms a"
echo " letter stored by SQLite alone in the same store, its ratio to dd, and zunt's time beyond its start to it)"
exit "$failed"
