#!/usr/bin/env bash
# Checks the format, builds everything and runs every test under Wine: the one
# command CI runs.
# Sets the machine up first when it needs it (tools/setup.sh; cached after the
# first run). Extra arguments go to ctest, e.g. tools/test.sh -R common_tests;
# VISTREL_TARGETS="a b" builds only those targets and the programs of the tests
# chosen (never runs a test program older than the code), VISTREL_BUILD_DIR moves
# the build. Each test program runs in a test environment of its own
# (tools/testenv.sh), all of them side by side. Cases that skipped are listed at
# the end; a run that chose no test fails.
# A program that fails is run a second time only when it is labelled real_input
# (it drives real input under Wine, which loses an event now and then when every
# program runs at once); any other failure fails the run. The last line names every
# program that needed its second run, with the case that failed first; it is also
# written to SecondRuns.log beside ctest's LastTest.log, and the first run's log is
# kept there as LastTest.first.log.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VISTREL_BUILD_DIR:-$root/build}

prefix=$("$here/setup.sh" | tail -n 1)
"$here/format.sh" --check
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DVISTREL_DEPS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
if [ -n "${VISTREL_TARGETS:-}" ]; then
  # Every test is labelled with the targets it runs.
  chosen=$(ctest --test-dir "$build" -N -V "$@" |
    awk '/^Labels:/ { for (i = 2; i <= NF; i++) if ($i != "real_input") print $i }' | sort -u)
  # shellcheck disable=SC2086
  cmake --build "$build" --target $VISTREL_TARGETS $chosen
else
  cmake --build "$build"
fi
logs=$build/Testing/Temporary
rm -f "$logs/LastTestsFailed.log" "$logs/LastTest.first.log" "$logs/LastRun.first.txt" "$logs/SecondRuns.log"
mkdir -p "$logs"
set +e
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" "$@" | tee "$logs/LastRun.first.txt"
status=${PIPESTATUS[0]}
set -e
cp "$logs/LastTest.log" "$logs/LastTest.first.log" 2>/dev/null || true

# The programs that failed (or timed out), and which of them may run again.
failed=$(sed -n 's/^[0-9]*://p' "$logs/LastTestsFailed.log" 2>/dev/null | sort -u || true)
retried=() first_cases=()
if [ -n "$failed" ]; then
  may_retry=$(ctest --test-dir "$build" -N -L '^real_input$' | sed -n 's/^ *Test *#[0-9]*: //p' | sort -u)
  for name in $failed; do
    grep -qxF "$name" <<<"$may_retry" || continue
    retried+=("$name")
    # The first case that failed in the program's output, or how it ended without one.
    case_name=$(awk -v t="$name" '
      /^[0-9]+\/[0-9]+ Test: / { current = $3 }
      current == t && /^\[  FAILED  \] [A-Za-z_]/ { sub(/ \([0-9]+ ms\)$/, "", $0); print $4; exit }' \
      "$logs/LastTest.first.log")
    first_cases+=("$name (${case_name:-no case failed: the program did not finish})")
  done
fi
if [ ${#retried[@]} -gt 0 ]; then
  if [ "${#retried[@]}" -eq "$(wc -w <<<"$failed")" ]; then status=0; fi
  echo "Running again, as they drive real input under Wine: ${retried[*]}"
  pattern="^($(IFS='|'; echo "${retried[*]}"))\$"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -R "$pattern" || status=1
fi

skipped=$( (grep -h '^\[  SKIPPED \] [A-Za-z_]' "$logs/LastTest.first.log" "$logs/LastTest.log" 2>/dev/null || true) |
  sed 's/ ([0-9]* ms)$//' | sort -u)
# Whole programs that skipped (a script's exit code 77), each with the last line it wrote.
skipped_programs=$(sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) \.*\*\*\*Skipped.*$/\1/p' "$logs/LastRun.first.txt" |
  while read -r name; do
    reason=$(awk -v t="$name" '
      /^[0-9]+\/[0-9]+ Test: / { current = $3 }
      current == t && /^<end of output>/ { print last; exit }
      current == t && NF { last = $0 }' "$logs/LastTest.first.log")
    echo "$name (the whole program): $reason"
  done)
if [ -n "$skipped$skipped_programs" ]; then
  echo "Skipped cases (see their reasons in $logs/):"
  [ -z "$skipped" ] || echo "$skipped"
  [ -z "$skipped_programs" ] || echo "$skipped_programs" | sed 's/^/[  SKIPPED ] /'
fi
if [ ${#first_cases[@]} -gt 0 ]; then
  line="Programs that needed a second run: $(IFS=';'; echo "${first_cases[*]}" | sed 's/;/; /g')"
else
  line="Programs that needed a second run: none"
fi
echo "$line" > "$logs/SecondRuns.log"
echo "$line"
exit $status
