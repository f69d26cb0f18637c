#!/usr/bin/env bash
# Measures a cold build and test run as CI does it: a fresh clone of HEAD in
# a new folder, an empty compiler cache, two cores, the test servers running
# (scripts/test-servers.sh, TVN_REQUIRE_SERVERS=1: the server tests run and
# must pass). Prints
#   BENCH build_cpu_s       processor seconds (user + sys) of the build alone
#   BENCH build_cpu_per_kloc the same per 1,000 lines of C++ under src/ and tests/
#   BENCH ci_build_2cores   wall time of the build
#   BENCH ci_tests_2cores   wall time of the tests as CI runs them (scripts/test.sh)
#   BENCH ci_wall_2cores    wall time of the whole run (build and every test)
# and beside them, as "#" lines, the seconds of each whole test run (from
# its XML report) and the ten slowest compile units (from build/.ninja_log).
# The whole runs' seconds are written into tests/whole-costs.txt of this
# source tree, the costs by which ctest starts the longest first: commit it
# when the figures moved. Fails when ci_wall_2cores is above 1,800 s, the
# time the project allows a CI run on two cores.
#
# Usage: bash scripts/buildstats.sh [CORES]   (default 0,1 for taskset)
#        bash scripts/buildstats.sh --report BUILD [COSTS_FILE]
#          prints the "#" lines of an existing build folder (one already
#          built and tested) and, with COSTS_FILE, writes its whole runs'
#          seconds into that file; nothing is built or run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
LIMIT_S=1800

# "whole.<name> SECONDS" for each whole run's XML report in BUILD/test-results
# (the run's own time, GoogleTest's "time" of the whole report), longest first.
whole_seconds() {
  local xml name
  for xml in "$1"/test-results/*.xml; do
    [ -e "$xml" ] || continue
    name=$(basename "$xml" .xml)
    awk -v n="whole.$name" 'match($0, /<testsuites [^>]*time="[0-9.]+"/) {
        s = substr($0, RSTART, RLENGTH); sub(/.*time="/, "", s); sub(/"$/, "", s)
        printf "%s %.1f\n", n, s; exit }' "$xml"
  done | sort -k2,2nr
}

# "SECONDS OUTPUT" of the ten compile units that took longest, from a ninja
# log (the last build of each output counts).
slowest_units() {
  awk -F'\t' '!/^#/ && $4 ~ /\.o$/ { t[$4] = ($2 - $1) / 1000 }
    END { for (o in t) printf "%.1f %s\n", t[o], o }' "$1" | sort -k1,1nr | awk 'NR <= 10'
}

report_lines() {
  local build=$1
  echo "# whole runs, seconds (longest first):"
  whole_seconds "$build" | awk '{ printf "#   %-36s %8.1f s\n", $1, $2 }'
  if [ -f "$build/.ninja_log" ]; then
    echo "# the ten slowest compile units, seconds:"
    slowest_units "$build/.ninja_log" | awk -v b="$build/" '{ o = $2; sub(b, "", o); printf "#   %7.1f s  %s\n", $1, o }'
  fi
}

# The costs file again: the runs measured now with their seconds, the others
# as the file had them.
write_costs() {
  local build=$1 file=$2 measured
  measured=$(whole_seconds "$build")
  [ -n "$measured" ] || { echo "no whole run reports in $build/test-results" >&2; return 1; }
  {
    echo "# Seconds of each whole test run, measured by scripts/buildstats.sh"
    echo "# (or by hand from build/test-results/*.xml); tests/CMakeLists.txt"
    echo "# gives them to ctest as the runs' costs, so that the longest start first."
    { echo "$measured"
      [ -f "$file" ] && grep -E '^whole\.[^ ]+ +[0-9.]+ *$' "$file" || true
    } | awk '!seen[$1]++' | sort -k2,2nr
  } >"$file.new"
  mv "$file.new" "$file"
}

if [ "${1:-}" = "--report" ]; then
  [ -d "${2:-}" ] || { echo "usage: $0 --report BUILD [COSTS_FILE]" >&2; exit 2; }
  report_lines "$2"
  [ -z "${3:-}" ] || write_costs "$2" "$3"
  exit 0
fi

CORES="${1:-0,1}"
WORK=$(mktemp -d /tmp/tarvane-buildstats.XXXXXX)
STARTED_SERVERS=0
cleanup() {
  if [ "$STARTED_SERVERS" = 1 ]; then
    bash "$ROOT/scripts/test-servers.sh" stop || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

git clone -q "$ROOT" "$WORK/src"
cd "$WORK/src"
bash scripts/bootstrap.sh >/dev/null

# The servers of the server and mail tests, as .ci/run starts them; servers
# that already run (another build's tests) are used as they are and left
# running.
if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && (exec 3<>/dev/tcp/127.0.0.1/10025) 2>/dev/null \
   && bash scripts/test-servers.sh env >/dev/null 2>&1; then
  echo "# the test servers already run: used as they are" >&2
else
  STARTED_SERVERS=1
  bash scripts/test-servers.sh start >/dev/null
fi
eval "$(bash scripts/test-servers.sh env)"
export TVN_REQUIRE_SERVERS=1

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
# A failed run's whole output is kept (the clone goes), for the failing
# run's own lines above its last 80.
taskset -c "$CORES" bash scripts/test.sh >"$WORK/test.log" 2>&1 \
  || { tail -80 "$WORK/test.log"; cp "$WORK/test.log" "${TMPDIR:-/tmp}/tarvane-buildstats-test.log"
       echo "# the whole test output: ${TMPDIR:-/tmp}/tarvane-buildstats-test.log"; report_lines build; exit 1; }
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
tail -1 "$WORK/test.log" | sed 's/^/# tests: /'
report_lines build
write_costs build "$ROOT/tests/whole-costs.txt"
echo "# whole runs' seconds written to tests/whole-costs.txt"

wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
if awk -v w="$wall" -v l="$LIMIT_S" 'BEGIN { exit !(w > l) }'; then
  echo "FAILED: ci_wall_2cores is ${wall} s, above the ${LIMIT_S} s a CI run on two cores may take" >&2
  exit 1
fi
