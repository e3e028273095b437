#!/usr/bin/env bash
# Times the start of the window, `zunt --workspace W --quit-when-idle`, under
# Xvfb and the openbox window manager (which maximises the window, as a
# desktop does; without one the window waits out its settle time) with a
# generated workspace of 100 games, 3,000 races and 50,000 letters,
# against a bare Qt 6 program (a QMainWindow with a QTableView that closes
# once the event loop is idle), compiled here into the temporary folder.
# Also zunt with an empty workspace. One warm-up run each, then 5 runs taken
# in turn; prints medians, peak memory (the largest of the runs) and ratios.
# Usage: bench/startup_bench.sh [--quick] [build-dir]   (build-dir default: build)
#   --quick    20 games, 600 races, 5,000 letters
#   ZUNT_BENCH_RUNS=N   runs (5); ZUNT_BENCH_TMP=DIR   where the data goes (/var/tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bench=startup_bench
. "$here/bench_common.sh"
bench_args 10 "$@"
for tool in /usr/bin/time Xvfb g++ pkg-config; do
  command -v "$tool" >/dev/null || { echo "startup_bench: $tool missing (scripts/deps installs it)" >&2; exit 1; }
done
runs=${ZUNT_BENCH_RUNS:-5}
limit=${ZUNT_BENCH_TIMEOUT:-300}

tmp=$(mktemp -d "${ZUNT_BENCH_TMP:-/var/tmp}/zunt-startup-bench.XXXXXX")
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null || true
    { wait "$xvfb"; } 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
# A copy, so a rebuild meanwhile changes nothing in this run.
cp "$build/zunt" "$tmp/zunt"
zunt=$tmp/zunt
built=$(date -r "$build/zunt" '+%Y-%m-%d %H:%M:%S')
"$zunt" --help >/dev/null 2>&1 || { echo "startup_bench: $build/zunt does not run (being rebuilt?)" >&2; exit 1; }
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime" LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY

started=$(date '+%Y-%m-%d %H:%M:%S %Z')
echo "startup_bench: generating into $tmp ..." >&2
python3 "$here/make_workspace.py" --zunt "$zunt" ${quick[@]+"${quick[@]}"} --only store "$tmp/gen" >&2
mkdir "$tmp/ws-empty"
(unset DISPLAY; "$zunt" import --workspace "$tmp/ws-empty" >/dev/null)

cat >"$tmp/bare_window.cpp" <<'EOF'
// The least a Qt window program does: a main window with a table, closed once idle.
#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* view = new QTableView;
  view->setModel(new QStandardItemModel(0, 8, view));
  window.setCentralWidget(view);
  QTimer::singleShot(0, &window, &QWidget::close);
  window.show();
  return QApplication::exec();
}
EOF
# shellcheck disable=SC2046
g++ -std=c++17 -O2 -fPIC -o "$tmp/bare_window" "$tmp/bare_window.cpp" $(pkg-config --cflags --libs Qt6Widgets)

# An X server of our own; -displayfd names a free display once it is ready.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for ((i = 0; i < 100; i++)); do
  [ -s "$tmp/display" ] && break
  sleep 0.1
done
[ -s "$tmp/display" ] || { echo "startup_bench: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$tmp/display")"
# A window manager, as on every desktop: it is what maximises a window.
if command -v openbox >/dev/null; then
  openbox >"$tmp/openbox.log" 2>&1 &
  wm=$!
  sleep 0.5
fi

failed=0
# once NAME COMMAND...: one timed run; appends to the NAME_t and NAME_m lists.
once() {
  local name=$1 t0 t1 status=0
  shift
  t0=$(now)
  timeout "$limit" /usr/bin/time -o "$tmp/mem" -f %M "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  t1=$(now)
  if [ "$status" -ne 0 ]; then
    echo "startup_bench: $name ended with status $status:" >&2
    tail -5 "$tmp/err" >&2
    failed=1
  fi
  eval "${name}_t+=(\"$(elapsed "$t0" "$t1")\")"
  eval "${name}_m+=(\"$(tail -1 "$tmp/mem" | tr -dc 0-9)\")"
}

bare_t=() bare_m=() empty_t=() empty_m=() big_t=() big_m=()
for ((i = 0; i <= runs; i++)); do
  once bare "$tmp/bare_window"
  once empty "$zunt" --workspace "$tmp/ws-empty" --quit-when-idle
  once big "$zunt" --workspace "$tmp/gen/ws-big" --quit-when-idle
  if [ "$i" -eq 0 ]; then  # the warm-up run is not counted
    bare_t=() bare_m=() empty_t=() empty_m=() big_t=() big_m=()
  else
    echo "startup_bench: run $i: bare ${bare_t[-1]} s, zunt empty ${empty_t[-1]} s, zunt big ${big_t[-1]} s" >&2
  fi
done

b=$(median "${bare_t[@]}")
row() {
  local label=$1 t=$2 m=$3
  printf '%-62s %9.3f %9.1f %7s\n' "$label" "$t" "$(awk -v k="$m" 'BEGIN { print k / 1024 }')" \
    "$(awk -v a="$t" -v b="$b" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }')"
}
if [ ${#quick[@]} -gt 0 ]; then big="20 games, 600 races, 5,000 letters"; else big="100 games, 3,000 races, 50,000 letters"; fi
echo
echo "window start-up under Xvfb ($DISPLAY) against a bare Qt window; zunt of $(realpath "$build"), built $built"
echo "started $started on $(hostname), $(nproc) CPUs; median of $runs runs after one warm-up"
printf '%-62s %9s %9s %7s\n' program "median s" "peak MiB" ratio
row "bare QMainWindow + QTableView" "$b" "$(largest "${bare_m[@]}")"
row "zunt --quit-when-idle, empty workspace" "$(median "${empty_t[@]}")" "$(largest "${empty_m[@]}")"
row "zunt --quit-when-idle, $big" "$(median "${big_t[@]}")" "$(largest "${big_m[@]}")"
echo "(ratio: time / the bare window's time)"
exit "$failed"
