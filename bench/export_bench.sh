#!/usr/bin/env bash
# Times `zunt export letters GAME` of one game of N, 10 N and 50 N letters
# (N = 1,000; 200-600 bytes each) against `cp -r` of the folder it wrote, the
# same files and bytes, into another folder on the same disk. The time per
# letter shows whether the cost grows faster than the work; the peak memory
# whether it stays flat.
# Each of 3 paired runs copies the workspace first (not timed), syncs, times
# the export, then the cp, then `zunt --help` (the program's own start).
# Prints medians, their ratios (also of the time beyond that start) and
# zunt's peak memory (the largest of the runs).
# Usage: bench/export_bench.sh [--quick] [build-dir]   (build-dir default: build)
#   --quick    N = 100
#   ZUNT_BENCH_RUNS=N   paired runs (3); ZUNT_BENCH_TMP=DIR   where the data goes (/var/tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bench=export_bench
. "$here/bench_common.sh"
bench_args 13 "$@"
[ -x /usr/bin/time ] || { echo "export_bench: /usr/bin/time missing (scripts/deps installs it)" >&2; exit 1; }
runs=${ZUNT_BENCH_RUNS:-3}
n=1000
[ ${#quick[@]} -gt 0 ] && n=100

bench_headless
# The game make_workspace.py names first.
game=Andromeda

started=$(date '+%Y-%m-%d %H:%M:%S %Z')
rows=()
failed=0
for letters in "$n" $((10 * n)) $((50 * n)); do
  echo "export_bench: generating a game of $letters letters ..." >&2
  gen=$tmp/gen-$letters
  python3 "$here/make_workspace.py" --zunt "$zunt" --only store --games 1 --races 10 --big-games 1 \
    --big-races 10 --letters "$letters" "$gen" >&2
  zs=() cs=() hs=() mem=() kb=""
  for ((i = 1; i <= runs; i++)); do
    w=$tmp/w dest=$tmp/dest
    rm -rf "$w" "$dest"
    cp -a "$gen/ws-big" "$w"
    sync
    t0=$(now)
    if ! /usr/bin/time -o "$tmp/mem" -f %M "$zunt" export letters "$game" --workspace "$w" >"$tmp/out" 2>"$tmp/err"; then
      echo "export_bench: $letters letters: zunt export failed:" >&2
      tail -5 "$tmp/err" >&2
      failed=1
    fi
    t1=$(now)
    zs+=("$(elapsed "$t0" "$t1")")
    mem+=("$(tail -1 "$tmp/mem")")
    files=$(find "$w/!!Export" -maxdepth 1 -type f | wc -l)
    if [ "$files" != "$letters" ]; then
      echo "export_bench: $letters letters: $files files exported" >&2
      failed=1
    fi
    kb=$(du -sk --apparent-size "$w/!!Export" | cut -f1)
    sync
    t0=$(now)
    cp -r -- "$w/!!Export" "$dest"
    t1=$(now)
    cs+=("$(elapsed "$t0" "$t1")")
    rm -rf "$w" "$dest"
    hs+=("$(start_up_seconds)")
    echo "export_bench: $letters letters run $i: zunt ${zs[-1]} s, cp -r ${cs[-1]} s, zunt --help ${hs[-1]} s," \
      "peak ${mem[-1]} KB" >&2
  done
  rm -rf "$gen"
  z=$(median "${zs[@]}")
  c=$(median "${cs[@]}")
  h=$(median "${hs[@]}")
  rows+=("$(printf '%7s %7s %8.3f %9.1f %7.3f %6s %7.3f %7s %8.1f' "$letters" "$((kb / 1024))" "$z" \
    "$(awk -v z="$z" -v k="$letters" 'BEGIN { print z / k * 1e6 }')" "$c" "$(ratio "$z" "$c")" "$h" \
    "$(ratio "$(awk -v z="$z" -v h="$h" 'BEGIN { print z - h }')" "$c")" \
    "$(awk -v k="$(largest "${mem[@]}")" 'BEGIN { print k / 1024 }')")")
done

echo
echo "zunt export letters of one game against cp -r of the files it wrote; zunt of $(realpath "$build"), built $built"
echo "started $started on $(hostname), $(nproc) CPUs; median of $runs paired runs; data in ${ZUNT_BENCH_TMP:-/var/tmp}"
printf '%7s %7s %8s %9s %7s %6s %7s %7s %8s\n' letters MiB "zunt s" "us/letter" "cp s" ratio "start s" beyond \
  "peak MiB"
printf '%s\n' "${rows[@]}"
echo "(ratio: zunt's time, with its start and the store's opening, / cp -r's; beyond: less the start, what"
echo " zunt --help takes; zunt also writes each file aside and renames it, and syncs the disk, cp -r does not)"
exit "$failed"
