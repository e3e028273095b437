#!/usr/bin/env bash
# scripts/run starts the program from the build folder: the path it execs
# (after its build folder) names the program this build made.
set -euo pipefail
source_dir=${1:?source folder} build=${2:?build folder}
path=$(sed -n 's|^exec "${ZUNT_BUILD_DIR:-build}/\([^"]*\)".*|\1|p' "$source_dir/scripts/run")
[ -n "$path" ] || { echo "scripts/run execs no program of the build folder" >&2; exit 1; }
[ -x "$build/$path" ] || { echo "scripts/run starts $path, which the build does not make" >&2; exit 1; }
"$build/$path" --help >/dev/null
