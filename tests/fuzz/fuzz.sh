#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (or $ZUNT_BUILD_DIR)
# and runs one of them for a number of seconds:
#   tests/fuzz/fuzz.sh report_readers|archive|dbase|mail [seconds] [libFuzzer flags...]
# New inputs go to <build>/fuzz-corpus/<target> (the seeds here stay as they
# are); a crash is saved in <build>/fuzz-artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/../.."
target="${1:?usage: tests/fuzz/fuzz.sh report_readers|archive|dbase|mail [seconds] [flags...]}"
seconds="${2:-120}"
shift $(( $# < 2 ? $# : 2 ))
case "$target" in report_readers | archive | dbase | mail) ;; *) echo "fuzz.sh: unknown target '$target'" >&2; exit 2 ;; esac

scripts/deps fuzz
build="${ZUNT_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUNT_FUZZ=ON \
  -DZUNT_TESTS=OFF >/dev/null
cmake --build "$build" --target zunt_fuzz --parallel

corpus="$build/fuzz-corpus/$target"
artifacts="$build/fuzz-artifacts/$target"
mkdir -p "$corpus" "$artifacts"
dict=()
[ -f "tests/fuzz/$target.dict" ] && dict=("-dict=tests/fuzz/$target.dict")
# The scratch files in memory: on a disk their creation and removal takes
# most of the time.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The first folder collects what the run finds; the second only gives seeds.
exec "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "${dict[@]}" "$@" "$corpus" "tests/fuzz/corpus/$target"
