# Shared by the shell benchmarks: their arguments and their timing sums.
# Sourced after `here` is set; the caller names itself in `bench`.

# bench_args LAST_HELP_LINE ARG...: sets `quick` (an array) and `build`.
bench_args() {
  local help_end=$1
  shift
  quick=()
  build=
  for a in "$@"; do
    case "$a" in
      --quick) quick=(--quick) ;;
      -h | --help) sed -n "2,${help_end}s/^# \{0,1\}//p" "$0"; exit 0 ;;
      -*) echo "$bench: unknown option $a" >&2; exit 2 ;;
      *) build=$a ;;
    esac
  done
  build=${build:-$here/../build}
  [ -x "$build/zunt" ] || { echo "$bench: no zunt in $build (build it first)" >&2; exit 1; }
}

now() { echo "$EPOCHREALTIME"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
largest() { printf '%s\n' "$@" | sort -g | tail -1; }
# What the program's own start takes, in seconds: the part of a run that is not the work.
start_up_seconds() {
  local t0 t1
  t0=$(now)
  "$zunt" --help >/dev/null
  t1=$(now)
  elapsed "$t0" "$t1"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }'; }

# bench_zunt: copies the program into $tmp (so a rebuild meanwhile changes
# nothing in this run) and checks it runs; sets `zunt` and `built`, and a
# private runtime folder for it.
bench_zunt() {
  cp "$build/zunt" "$tmp/zunt"
  zunt=$tmp/zunt
  built=$(date -r "$build/zunt" '+%Y-%m-%d %H:%M:%S')
  "$zunt" --help >/dev/null 2>&1 || { echo "$bench: $build/zunt does not run (being rebuilt?)" >&2; exit 1; }
  mkdir -m 700 "$tmp/runtime"
  export XDG_RUNTIME_DIR="$tmp/runtime" LC_ALL=C.UTF-8
}

# bench_headless: the run's data folder $tmp (under ZUNT_BENCH_TMP, removed
# at exit), the program's copy (bench_zunt), and no display to reach, for a
# benchmark of the command line.
bench_headless() {
  tmp=$(mktemp -d "${ZUNT_BENCH_TMP:-/var/tmp}/zunt-${bench//_/-}.XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
  bench_zunt
  unset DISPLAY WAYLAND_DISPLAY
}
