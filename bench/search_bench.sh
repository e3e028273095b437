#!/usr/bin/env bash
# Times `zunt search` over one game of 100,000 letters (200-600 bytes each)
# against `grep -r -i -c` over the same texts written out one file a letter.
# Two queries: the phrase "обещал мир" that 100 of the letters hold, and a
# word of the generator's that most letters hold (--kind letter; the best
# 500 printed, as the window lists them, and the count of all, which must
# equal grep's). Each of 5 paired runs times the search, then grep,
# then `zunt --help` (the program's own start). Prints medians, their ratio,
# and the search less the start (the goal: under 50 ms and under grep).
# Usage: bench/search_bench.sh [--quick] [build-dir]   (build-dir default: build)
#   --quick    10,000 letters
#   ZUNT_BENCH_RUNS=N   paired runs (5); ZUNT_BENCH_TMP=DIR   where the data goes (/var/tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bench=search_bench
. "$here/bench_common.sh"
bench_args 12 "$@"
runs=${ZUNT_BENCH_RUNS:-5}
letters=100000
[ ${#quick[@]} -gt 0 ] && letters=10000

bench_headless

started=$(date '+%Y-%m-%d %H:%M:%S %Z')
echo "search_bench: generating a game of $letters letters ..." >&2
python3 "$here/make_workspace.py" --zunt "$zunt" --only store --games 1 --races 10 --big-games 1 \
  --big-races 10 --letters "$letters" "$tmp/gen" >&2
w=$tmp/gen/ws-big
# 100 letters get the phrase; the store's triggers index the change as the
# program's own writes are. Then every letter is written out as a file.
python3 - "$w/Zunt.db" "$tmp/files" <<'PY'
import os, random, sqlite3, sys
db, out = sys.argv[1], sys.argv[2]
con = sqlite3.connect(db)
rows = [r[0] for r in con.execute("SELECT rowid FROM Mails")]
with con:
    for rowid in random.Random(7).sample(rows, 100):
        con.execute("UPDATE Mails SET MAIL = MAIL || ? WHERE rowid = ?", ("\r\nЛупус обещал мир до хода 40.", rowid))
os.mkdir(out)
# The subject too: the search reads it as well.
for rowid, topic, text in con.execute("SELECT rowid, TOPIC, MAIL FROM Mails"):
    with open(os.path.join(out, f"{rowid}.txt"), "w", encoding="utf-8") as f:
        f.write(topic + "\r\n" + text)
con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
con.close()
PY
files=$(find "$tmp/files" -type f | wc -l)
[ "$files" = "$letters" ] || { echo "search_bench: $files files written for $letters letters" >&2; exit 1; }

rows=()
failed=0
for query in "\"обещал мир\"" "treaty"; do
  pattern=${query//\"/}
  zs=() gs=() hs=()
  for ((i = 1; i <= runs; i++)); do
    t0=$(now)
    "$zunt" search --kind letter --workspace "$w" -- "$query" >"$tmp/out" 2>"$tmp/err" || true
    t1=$(now)
    zs+=("$(elapsed "$t0" "$t1")")
    hits=$(wc -l <"$tmp/out")
    # "Показаны 500 лучших из N найденных" (or "последних записанных", past
    # the ranked most) when not all were printed.
    found=$(sed -n 's/^Показаны [0-9]* [^0-9]* из \([0-9]*\) .*/\1/p' "$tmp/err")
    found=${found:-$hits}
    t0=$(now)
    grep -r -i -c -- "$pattern" "$tmp/files" >"$tmp/grep" || true
    t1=$(now)
    gs+=("$(elapsed "$t0" "$t1")")
    matched=$(grep -c -v ':0$' "$tmp/grep" || true)
    hs+=("$(start_up_seconds)")
    echo "search_bench: $query run $i: zunt ${zs[-1]} s ($hits of $found hits), grep ${gs[-1]} s ($matched files)," \
      "zunt --help ${hs[-1]} s" >&2
  done
  if [ "$found" != "$matched" ]; then
    echo "search_bench: $query: zunt found $found letters, grep $matched" >&2
    tail -3 "$tmp/err" >&2
    failed=1
  fi
  z=$(median "${zs[@]}")
  g=$(median "${gs[@]}")
  h=$(median "${hs[@]}")
  beyond=$(awk -v z="$z" -v h="$h" 'BEGIN { printf "%.3f", z - h }')
  rows+=("$(printf '%-14s %7s %7s %8.3f %8.3f %6s %8.3f %8.3f %6s' "$pattern" "$hits" "$found" "$z" "$g" "$(ratio "$z" "$g")" \
    "$h" "$beyond" "$(ratio "$beyond" "$g")")")
done

echo
echo "zunt search over $letters letters against grep -r -i -c over them as files; zunt of $(realpath "$build"), built $built"
echo "started $started on $(hostname), $(nproc) CPUs; median of $runs paired runs; data in ${ZUNT_BENCH_TMP:-/var/tmp}"
printf '%-14s %7s %7s %8s %8s %6s %8s %8s %6s\n' query listed found "zunt s" "grep s" ratio "start s" "query s" ratio
printf '%s\n' "${rows[@]}"
echo "(ratio: zunt's time, with its start and the store's opening, / grep's; query: less the start, what"
echo " zunt --help takes, and its ratio to grep's; the goal is a query under 0.050 s and under grep)"
exit "$failed"
