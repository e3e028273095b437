#!/usr/bin/env bash
# Runs zunt_window_feel_bench (the window's steps against a bare Qt window)
# over two generated workspaces of 100 games, 3,000 races, 100,000 letters
# and 20,000 reports (filed by `zunt import`): the letters spread evenly
# (1,000 a game), and half of them in the first game, whose letters grid has
# 50,000 rows. On the offscreen platform: it paints as a screen would, with
# no window manager in the way.
# Usage: bench/window_feel_bench.sh [--quick] [build-dir]   (build-dir default: build)
#   --quick    10,000 letters, 2,000 reports; ZUNT_BENCH_TMP=DIR   where the data goes (/var/tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bench=window_feel_bench
. "$here/bench_common.sh"
bench_args 9 "$@"
feel=$build/bench/zunt_window_feel_bench
[ -x "$feel" ] || { echo "$bench: no $feel (build with -DZUNT_BENCH=ON)" >&2; exit 1; }
tmp=$(mktemp -d "${ZUNT_BENCH_TMP:-/var/tmp}/zunt-feel-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
letters=100000 reports=20000
[ ${#quick[@]} -gt 0 ] && letters=10000 reports=2000
workspace() { python3 "$here/make_workspace.py" --zunt "$build/zunt" --only store --letters "$letters" --big-reports "$reports" "$@" >&2; }
workspace "$tmp/even"
workspace --first-game-share 0.5 "$tmp/one"
echo
"$feel" --workspace "$tmp/even/ws-big"
echo
"$feel" --workspace "$tmp/one/ws-big"
