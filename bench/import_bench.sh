#!/usr/bin/env bash
# Times `zunt import` against `cp` of the same files into one folder on the
# same disk (and against cp + sync, and mv), for three generated sets:
#   2,000 reports of 0.1-5 MB over 20 games x 10 races, into a workspace of those games;
#   2,000 reports of 100 KB, into the same workspace;
#   the 100 KB reports into a workspace of 100 games, 3,000 races, 50,000 letters;
#   1,000 and 10,000 reports of 10 KB, all of one race (turns 1 to N), into its one folder,
#   with the time per report, which shows whether the cost grows with the folder.
# Each of 3 paired runs copies the reports into W/!!Import first (not timed),
# syncs, times the import, then the cp, then the mv. Prints medians, their
# ratios, and zunt's peak memory (the largest of the runs).
# Usage: bench/import_bench.sh [--quick] [build-dir]   (build-dir default: build)
#   --quick    200 reports a set, 5,000 letters, 100 and 1,000 into one folder
#   ZUNT_BENCH_RUNS=N   paired runs (3); ZUNT_BENCH_TMP=DIR   where the data goes (/var/tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bench=import_bench
. "$here/bench_common.sh"
bench_args 15 "$@"
[ -x /usr/bin/time ] || { echo "import_bench: /usr/bin/time missing (scripts/deps installs it)" >&2; exit 1; }
runs=${ZUNT_BENCH_RUNS:-3}

bench_headless

started=$(date '+%Y-%m-%d %H:%M:%S %Z')
echo "import_bench: generating into $tmp ..." >&2
if [ ${#quick[@]} -gt 0 ]; then one=(100 1000); else one=(1000 10000); fi
python3 "$here/make_workspace.py" --zunt "$zunt" ${quick[@]+"${quick[@]}"} --only all \
  --one-folder "$(IFS=,; echo "${one[*]}")" "$tmp/gen" >&2
gen=$tmp/gen

rows=()
per_report=()
failed=0
# run_case LABEL SET WORKSPACE
run_case() {
  local label=$1 set=$gen/sets/$2 ws=$gen/$3
  local files mb zs=() cs=() css=() ms=() mem=() filed=""
  files=$(find "$set" -maxdepth 1 -type f | wc -l)
  mb=$(du -sm --apparent-size "$set" | cut -f1)
  for ((i = 1; i <= runs; i++)); do
    local w=$tmp/w dest=$tmp/dest stage=$tmp/stage t0 t1 t2
    rm -rf "$w" "$dest" "$stage"
    cp -a "$ws" "$w"
    cp -- "$set"/* "$w/!!Import/"
    mkdir "$stage"
    cp -- "$set"/* "$stage/"
    sync
    t0=$(now)
    if ! /usr/bin/time -o "$tmp/mem" -f %M "$zunt" import --workspace "$w" >"$tmp/out" 2>"$tmp/err"; then
      echo "import_bench: $label: zunt import failed:" >&2
      tail -5 "$tmp/err" >&2
      failed=1
    fi
    t1=$(now)
    zs+=("$(elapsed "$t0" "$t1")")
    mem+=("$(tail -1 "$tmp/mem")")
    filed=$(sed -n 's/^Разложено отчетов: \([0-9]*\),.*/\1/p' "$tmp/out")
    if [ "$filed" != "$files" ]; then
      echo "import_bench: $label: filed ${filed:-?} of $files" >&2
      failed=1
    fi
    rm -rf "$w"
    # cp of the same files into one folder, then the sync that puts them on disk.
    mkdir "$dest"
    sync
    t0=$(now)
    cp -- "$set"/* "$dest/"
    t1=$(now)
    sync
    t2=$(now)
    cs+=("$(elapsed "$t0" "$t1")")
    css+=("$(elapsed "$t0" "$t2")")
    rm -rf "$dest"
    # mv, which renames as zunt does on one disk.
    mkdir "$dest"
    sync
    t0=$(now)
    mv -- "$stage"/* "$dest/"
    t1=$(now)
    ms+=("$(elapsed "$t0" "$t1")")
    rm -rf "$dest" "$stage"
    echo "import_bench: $label run $i: zunt ${zs[-1]} s, cp ${cs[-1]} s, cp+sync ${css[-1]} s, mv ${ms[-1]} s," \
      "peak ${mem[-1]} KB" >&2
  done
  local z c s m
  z=$(median "${zs[@]}")
  c=$(median "${cs[@]}")
  s=$(median "${css[@]}")
  m=$(median "${ms[@]}")
  per_report+=("$(awk -v z="$z" -v n="$files" 'BEGIN { printf "%.0f", z / n * 1e6 }')")
  rows+=("$(printf '%-28s %5s %6s %8.3f %7.3f %6s %9.3f %6s %7.3f %6s %8.1f' "$label" "$files" "$mb" "$z" \
    "$c" "$(ratio "$z" "$c")" "$s" "$(ratio "$z" "$s")" "$m" "$(ratio "$z" "$m")" \
    "$(awk -v k="$(largest "${mem[@]}")" 'BEGIN { print k / 1024 }')")")
}

if [ ${#quick[@]} -gt 0 ]; then
  n=200 big="20 games, 600 races, 5,000 letters"
else
  n=2000 big="100 games, 3,000 races, 50,000 letters"
fi
run_case "$n mixed 0.1-5 MB" mixed ws-import
run_case "$n x 100 KB" small ws-import
run_case "$n x 100 KB, big store" small ws-big
for count in "${one[@]}"; do run_case "$count x 10 KB, one folder" "one-$count" ws-import; done
# What zunt takes with nothing to import: its start and the store's opening.
idle=()
for ((i = 1; i <= runs; i++)); do
  rm -rf "$tmp/w"
  cp -a "$gen/ws-big" "$tmp/w"
  sync
  t0=$(now)
  "$zunt" import --workspace "$tmp/w" >/dev/null 2>&1 || failed=1
  t1=$(now)
  idle+=("$(elapsed "$t0" "$t1")")
done
rm -rf "$tmp/w"

echo
echo "zunt import against cp into one folder; zunt of $(realpath "$build"), built $built"
echo "started $started on $(hostname), $(nproc) CPUs; median of $runs paired runs; data in ${ZUNT_BENCH_TMP:-/var/tmp}"
echo "big store: $big"
printf '%-28s %5s %6s %8s %7s %6s %9s %6s %7s %6s %8s\n' set files MiB "zunt s" "cp s" ratio "cp+sync s" ratio \
  "mv s" ratio "peak MiB"
printf '%s\n' "${rows[@]}"
printf 'zunt import with nothing to import, big store: %.3f s\n' "$(median "${idle[@]}")"
printf 'into one race folder, zunt per report: %s us at %s reports, %s us at %s\n' "${per_report[-2]}" "${one[0]}" \
  "${per_report[-1]}" "${one[1]}"
echo "(ratio: zunt's time / the tool's; cp+sync also waits for the copies to reach the disk; mv renames, as zunt"
echo " does when the import folder and the workspace are on one disk)"
exit "$failed"
