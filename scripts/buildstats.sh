#!/usr/bin/env bash
# Measures a cold build and test run as CI does it: a fresh clone of HEAD in
# a new folder, an empty compiler cache, two cores. Prints
#   BENCH build_cpu_s       processor seconds (user + sys) of the build alone
#   BENCH build_cpu_per_kloc the same per 1,000 lines of C++ under src/ and tests/
#   BENCH ci_build_2cores   wall time of the build
#   BENCH ci_tests_2cores   wall time of the tests as CI runs them (scripts/test.sh)
#   BENCH ci_wall_2cores    wall time of the whole run (build and every test)
# Usage: bash scripts/buildstats.sh [CORES]   (default 0,1 for taskset)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
CORES="${1:-0,1}"
WORK=$(mktemp -d /tmp/tarvane-buildstats.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

git clone -q "$ROOT" "$WORK/src"
cd "$WORK/src"
bash scripts/bootstrap.sh >/dev/null

export CCACHE_DIR="$WORK/ccache"        # a new, empty cache
export TARVANE_BUILD_TYPE="${TARVANE_BUILD_TYPE:-Release}"
export TARVANE_WERROR="${TARVANE_WERROR:-ON}"

kloc=$(find src tests \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print0 \
       | xargs -0 cat | wc -l)

start=$(date +%s.%N)
/usr/bin/time -f '%U %S' -o "$WORK/build.time" taskset -c "$CORES" bash scripts/build.sh >"$WORK/build.log" 2>&1 \
  || { tail -50 "$WORK/build.log"; exit 1; }
built=$(date +%s.%N)
# The tests as CI runs them; the build in it finds nothing left to do.
taskset -c "$CORES" bash scripts/test.sh >"$WORK/test.log" 2>&1 \
  || { tail -80 "$WORK/test.log"; exit 1; }
end=$(date +%s.%N)

read -r user sys <"$WORK/build.time"
awk -v u="$user" -v s="$sys" -v l="$kloc" -v a="$start" -v m="$built" -v b="$end" 'BEGIN {
  cpu = u + s
  printf "BENCH build_cpu_s %.1f s\n", cpu
  printf "BENCH build_cpu_per_kloc %.2f s\n", cpu / (l / 1000)
  printf "BENCH ci_build_2cores %.1f s\n", m - a
  printf "BENCH ci_tests_2cores %.1f s\n", b - m
  printf "BENCH ci_wall_2cores %.1f s\n", b - a
  printf "# %d lines of C++ under src/ and tests/\n", l
}'
