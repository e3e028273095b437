#!/usr/bin/env bash
# Runs zunt_window_feel_bench (the window's steps against a bare Qt window)
# over two generated workspaces: 100 games, 3,000 races and 50,000 letters
# (500 a game), and one game of 30 races holding all 50,000 letters, whose
# letters grid has 50,000 rows. On the offscreen platform: it paints as a
# screen would, with no window manager in the way.
# Usage: bench/window_feel_bench.sh [--quick] [build-dir]   (build-dir default: build)
#   --quick    5,000 letters; ZUNT_BENCH_TMP=DIR   where the data goes (/var/tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bench=window_feel_bench
. "$here/bench_common.sh"
bench_args 8 "$@"
feel=$build/bench/zunt_window_feel_bench
[ -x "$feel" ] || { echo "$bench: no $feel (build with -DZUNT_BENCH=ON)" >&2; exit 1; }
tmp=$(mktemp -d "${ZUNT_BENCH_TMP:-/var/tmp}/zunt-feel-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
letters=50000
[ ${#quick[@]} -gt 0 ] && letters=5000
python3 "$here/make_workspace.py" --zunt "$build/zunt" --only store --letters "$letters" "$tmp/many" >&2
python3 "$here/make_workspace.py" --zunt "$build/zunt" --only store --letters "$letters" \
  --games 1 --races 30 --big-games 1 --big-races 30 "$tmp/one" >&2
echo
"$feel" --workspace "$tmp/many/ws-big"
echo
"$feel" --workspace "$tmp/one/ws-big"
