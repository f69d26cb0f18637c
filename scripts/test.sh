#!/usr/bin/env bash
# Builds everything and runs the whole test suite once: every test
# executable whole (label "whole", one process running all its cases), in
# parallel, beside the few tests that are not GoogleTest cases. Only when an
# executable fails are its cases run again, each in a process of its own
# (label "case"), so that the output names each failing case and says
# whether it fails alone or only after the cases before it. A case that
# passes alone but fails whole still fails the run: it depends on what an
# earlier case left behind.
#
# Ends with the line "N passed, N failed" (", N skipped" where some were),
# counting GoogleTest cases from each whole run's XML report (build/test-results/).
#
# One case:         cd build && QT_QPA_PLATFORM=offscreen ctest -R '^sales_tests\.SalesOrder\.Saves$'
# One executable:   ctest -R '^whole\.sales_tests$'   (or its cases: ctest -R '^sales_tests\.' -j4)
# As CI before:     ctest -L case -j"$(nproc)"        (every case in a process of its own)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
export QT_QPA_PLATFORM=offscreen
# A whole run spends most of its time waiting (the screens' short timers and
# the event loop's waits between typed keys, the test servers, the disk),
# not computing: four run at once per processor keep them busy
# (TARVANE_TEST_JOBS sets another number), as many as the free memory holds
# at some 300 MB a run (they take 120-200 MB).
JOBS="${TARVANE_TEST_JOBS:-$(($(nproc) * 4))}"
if [ -z "${TARVANE_TEST_JOBS:-}" ] && [ -r /proc/meminfo ]; then
  fits=$(awk '/^MemAvailable:/ { print int($2 / 1024 / 300) }' /proc/meminfo)
  if [ -n "$fits" ] && [ "$fits" -lt "$JOBS" ]; then
    JOBS=$((fits > 0 ? fits : 1))
  fi
fi
RESULTS=test-results
rm -rf "$RESULTS"
mkdir -p "$RESULTS"

# One ctest run: every executable whole and the tests that are not cases.
set +e
ctest --output-on-failure --parallel "$JOBS" -LE '^case$'
first=$?
set -e
failed_list=()
if [ -f Testing/Temporary/LastTestsFailed.log ] && [ "$first" -ne 0 ]; then
  mapfile -t failed_list < <(sed 's/^[0-9]*://' Testing/Temporary/LastTestsFailed.log)
elif [ "$first" -ne 0 ]; then
  failed_list=("(ctest itself)")
fi

# Counts of one executable's XML report: "passed failed skipped" and the
# names of the cases that failed, one a line after the counts.
xml_counts() {
  awk '
    function finish() { if (!open) return; open = 0
      if (fail) { failed++; names = names suite "." name "\n" }
      else if (skip) skipped++; else passed++ }
    /<testsuite / { if (match($0, /name="[^"]*"/)) suite = substr($0, RSTART + 6, RLENGTH - 7) }
    /<testcase / { finish(); open = 1; fail = 0
      skip = ($0 ~ /result="skipped"/) || ($0 ~ /status="notrun"/)
      name = ""; if (match($0, / name="[^"]*"/)) name = substr($0, RSTART + 7, RLENGTH - 8)
      if ($0 ~ /\/>[[:space:]]*$/) finish() }
    /<failure/ { fail = 1 }
    /<\/testcase>/ { finish() }
    END { finish(); printf "%d %d %d\n%s", passed, failed, skipped, names }' "$1"
}

# What a case that failed in its whole run said there, a few lines of each
# failure, indented under the report's line.
whole_failures() {
  python3 - "$RESULTS" "$1" "$2" <<'PY'
import glob, sys, xml.etree.ElementTree as ET
results, exe, case = sys.argv[1:4]
suite, _, name = case.partition(".")
for path in sorted(glob.glob(f"{results}/{exe}.xml") + glob.glob(f"{results}/{exe}.*.xml")):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        continue
    for tc in root.iter("testcase"):
        if tc.get("classname") == suite and tc.get("name") == name:
            for failure in tc.iter("failure"):
                for line in (failure.get("message") or "").splitlines()[:6]:
                    print("    " + line)
PY
}

passed=0 failed=0 skipped=0
declare -A whole_failed=()
# whole.<exe>, or whole.<exe>.<part> for an executable run whole in parts
for t in "${failed_list[@]}"; do
  case "$t" in whole.*) t="${t#whole.}"; whole_failed["${t%%.*}"]=1 ;; esac
done

# Cases counted from each whole run.
for xml in "$RESULTS"/*.xml; do
  [ -e "$xml" ] || continue
  exe=$(basename "$xml" .xml)
  exe="${exe%%.*}"
  [ -n "${whole_failed[$exe]:-}" ] && continue
  read -r p f s < <(xml_counts "$xml" | head -1)
  passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
done

# The tests that are neither a case nor a whole run (the template company,
# the level rule, ...).
others=$(ctest -N -LE '^(case|whole)$' | sed -n 's/^Total Tests: //p')
other_failed=0
for t in "${failed_list[@]}"; do
  case "$t" in whole.*) ;; *) other_failed=$((other_failed + 1)) ;; esac
done
passed=$((passed + ${others:-0} - other_failed)) failed=$((failed + other_failed))

# A failed executable: its cases again, one per process.
report=()
for exe in "${!whole_failed[@]}"; do
  echo
  echo "=== ${exe} failed whole; its cases one per process ==="
  whole_names=()
  for xml in "$RESULTS/$exe.xml" "$RESULTS/$exe".*.xml; do
    [ -f "$xml" ] && mapfile -t -O "${#whole_names[@]}" whole_names < <(xml_counts "$xml" | tail -n +2)
  done
  # (-N lists the template company's set-up too: only the cases count)
  cases=$(ctest -N -L '^case$' -R "^${exe}\\." | grep -c "Test *#[0-9]*: ${exe}\\." || true)
  set +e
  ctest --output-on-failure --parallel "$JOBS" -L '^case$' -R "^${exe}\\."
  alone_rc=$?
  set -e
  alone=()
  if [ "$alone_rc" -ne 0 ] && [ -f Testing/Temporary/LastTestsFailed.log ]; then
    mapfile -t alone < <(sed 's/^[0-9]*://' Testing/Temporary/LastTestsFailed.log)
  fi
  declare -A alone_set=()
  for c in "${alone[@]}"; do
    [ "$c" = company_template ] && continue
    alone_set["$c"]=1
    report+=("FAILED ${c}: fails alone")
  done
  only_whole=0
  for c in "${whole_names[@]}"; do
    [ -z "$c" ] && continue
    if [ -z "${alone_set[$exe.$c]:-}" ]; then
      report+=("FAILED ${exe}.${c}: passes alone, fails after the cases before it in the whole run")
      mapfile -t -O "${#report[@]}" report < <(whole_failures "$exe" "$c")
      only_whole=$((only_whole + 1))
    fi
  done
  bad=$(( ${#alone_set[@]} + only_whole ))
  if [ "$bad" -eq 0 ]; then
    report+=("FAILED whole.${exe}: every case passes alone, the executable fails whole (a crash, or state left behind; see its output above)")
    bad=1
  fi
  unset alone_set
  [ -z "$cases" ] && cases=$bad
  [ "$cases" -lt "$bad" ] && cases=$bad
  passed=$((passed + cases - bad)) failed=$((failed + bad))
done

echo
for line in "${report[@]}"; do echo "$line"; done
for t in "${failed_list[@]}"; do
  case "$t" in whole.*) ;; *) echo "FAILED ${t}" ;; esac
done
if [ "$skipped" -gt 0 ]; then
  echo "${passed} passed, ${failed} failed, ${skipped} skipped"
else
  echo "${passed} passed, ${failed} failed"
fi
[ "$first" -eq 0 ] && [ "$failed" -eq 0 ]
