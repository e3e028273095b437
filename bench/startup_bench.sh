#!/usr/bin/env bash
# Times the start of the window under Xvfb and the openbox window manager
# (which maximises the window, as a desktop does) with a generated workspace
# of 100 games, 3,000 races and 50,000 letters, and with an empty one:
# - as a player sees it: from the start until the window is mapped
#   maximised and no top-level window has moved or changed size for 300 ms
#   (bench/settled_window.c watches the X server), against a bare Qt 6
#   program showing a maximised QMainWindow with a QTableView, timed the same;
# - `zunt --workspace W --quit-when-idle`, against the bare program closing
#   once its event loop is idle.
# The bare program is compiled here into the temporary folder. One warm-up
# run each, then 5 runs taken in turn; prints medians, peak memory (the
# largest of the runs) and ratios.
# Usage: bench/startup_bench.sh [--quick] [build-dir]   (build-dir default: build)
#   --quick    20 games, 600 races, 5,000 letters
#   ZUNT_BENCH_RUNS=N   runs (5); ZUNT_BENCH_TMP=DIR   where the data goes (/var/tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bench=startup_bench
. "$here/bench_common.sh"
bench_args 16 "$@"
for tool in /usr/bin/time Xvfb openbox g++ cc pkg-config; do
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
bench_zunt
unset WAYLAND_DISPLAY

started=$(date '+%Y-%m-%d %H:%M:%S %Z')
echo "startup_bench: generating into $tmp ..." >&2
python3 "$here/make_workspace.py" --zunt "$zunt" ${quick[@]+"${quick[@]}"} --only store "$tmp/gen" >&2
mkdir "$tmp/ws-empty"
(unset DISPLAY; "$zunt" import --workspace "$tmp/ws-empty" >/dev/null)

cat >"$tmp/bare_window.cpp" <<'EOF'
// The least a Qt window program does: a main window with a table, maximised;
// given "idle", closed once the event loop is idle.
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
  if (argc > 1) QTimer::singleShot(0, &window, &QWidget::close);
  window.showMaximized();
  return QApplication::exec();
}
EOF
# shellcheck disable=SC2046
g++ -std=c++17 -O2 -fPIC -o "$tmp/bare_window" "$tmp/bare_window.cpp" $(pkg-config --cflags --libs Qt6Widgets)
# shellcheck disable=SC2046
cc -O2 -o "$tmp/settled_window" "$here/settled_window.c" $(pkg-config --cflags --libs x11)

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
openbox >"$tmp/openbox.log" 2>&1 &
wm=$!
sleep 0.5

failed=0
# once NAME COMMAND...: one timed run of a program that ends by itself;
# appends to the NAME_t and NAME_m lists.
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
# settled NAME COMMAND...: the time until the command's window settled
# maximised, and its peak memory; the same lists.
settled() {
  local name=$1 status=0 t m
  shift
  "$tmp/settled_window" 300 "$limit" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  read -r t m <"$tmp/out" || true
  if [ "$status" -ne 0 ]; then
    echo "startup_bench: $name did not settle maximised:" >&2
    tail -5 "$tmp/err" >&2
    failed=1
    t=0
  fi
  eval "${name}_t+=(\"$t\")"
  eval "${name}_m+=(\"${m:-0}\")"
}

reset() { for l in bare sbare empty sempty big sbig; do eval "${l}_t=() ${l}_m=()"; done; }
reset
for ((i = 0; i <= runs; i++)); do
  settled sbare "$tmp/bare_window"
  settled sempty "$zunt" --workspace "$tmp/ws-empty"
  settled sbig "$zunt" --workspace "$tmp/gen/ws-big"
  once bare "$tmp/bare_window" idle
  once empty "$zunt" --workspace "$tmp/ws-empty" --quit-when-idle
  once big "$zunt" --workspace "$tmp/gen/ws-big" --quit-when-idle
  if [ "$i" -eq 0 ]; then  # the warm-up run is not counted
    reset
  else
    echo "startup_bench: run $i: settled: bare ${sbare_t[-1]} s, zunt empty ${sempty_t[-1]} s," \
      "big ${sbig_t[-1]} s; idle: bare ${bare_t[-1]} s, zunt empty ${empty_t[-1]} s, big ${big_t[-1]} s" >&2
  fi
done

# row LABEL SECONDS KIB BASE: one line of the table, its ratio to BASE seconds.
row() {
  printf '%-62s %9.3f %9.1f %7s\n' "$1" "$2" "$(awk -v k="$3" 'BEGIN { print k / 1024 }')" "$(ratio "$2" "$4")"
}
if [ ${#quick[@]} -gt 0 ]; then big="20 games, 600 races, 5,000 letters"; else big="100 games, 3,000 races, 50,000 letters"; fi
b=$(median "${bare_t[@]}")
sb=$(median "${sbare_t[@]}")
echo
echo "window start-up under Xvfb ($DISPLAY) and openbox against a bare Qt window; zunt of $(realpath "$build"), built $built"
echo "started $started on $(hostname), $(nproc) CPUs; median of $runs runs after one warm-up"
printf '%-62s %9s %9s %7s\n' program "median s" "peak MiB" ratio
echo "to the settled, maximised window, as a player sees it:"
row "  bare maximised QMainWindow + QTableView" "$sb" "$(largest "${sbare_m[@]}")" "$sb"
row "  zunt, empty workspace" "$(median "${sempty_t[@]}")" "$(largest "${sempty_m[@]}")" "$sb"
row "  zunt, $big" "$(median "${sbig_t[@]}")" "$(largest "${sbig_m[@]}")" "$sb"
echo "to the end of --quit-when-idle:"
row "  the bare window, closed once idle" "$b" "$(largest "${bare_m[@]}")" "$b"
row "  zunt --quit-when-idle, empty workspace" "$(median "${empty_t[@]}")" "$(largest "${empty_m[@]}")" "$b"
row "  zunt --quit-when-idle, $big" "$(median "${big_t[@]}")" "$(largest "${big_m[@]}")" "$b"
echo "(ratio: time / the bare window's time in the same group)"
exit "$failed"
