#!/bin/bash
# Builds everything and runs the whole test suite: unit and end-to-end tests
# of the Release build under Xvfb, then the unit tests again under
# AddressSanitizer + UndefinedBehaviorSanitizer and the threaded audio and
# video tests under ThreadSanitizer, then the asset parsers' fuzz targets
# (scripts/fuzz.sh), then both Windows builds, their zips and their tests
# under wine (scripts/test_windows.sh; NOXA_SKIP_WINDOWS=1 leaves it out). Ends with a table of the time each
# stage took and one summary line.
set -uo pipefail
cd "$(dirname "$0")/.."

# Each stage's build and total seconds and whether it added a failure, for
# the table at the end: a stage that grows shows up there first.
stage_rows=""
stage_begin() {
  stage_t0=$(date +%s)
  stage_failed0=$failed
  build_seconds=-
}
stage_end() {
  local total=$(($(date +%s) - stage_t0)) result=passed
  [ "$failed" -gt "$stage_failed0" ] && result=failed
  stage_rows="$stage_rows$(printf '%-8s %7s %7s  %s' "$1" "$build_seconds" "$total" "$result")
"
}

failed=0
test_t0=$(date +%s)
stage_begin
scripts/setup.sh || exit 1
stage_end setup
JOBS="$(nproc)"
LOG_DIR=build/test-logs
mkdir -p "$LOG_DIR"
passed=0

# Adds a ctest run's counts to the totals.
count() {
  local log="$1" line total bad
  line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    return
  fi
  bad=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}

run_suite() {
  local name="$1" dir="$2"
  shift 2
  echo "== $name"
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure "$@") 2>&1 | tee "$LOG_DIR/$name.log"
  count "$LOG_DIR/$name.log"
}

build() {
  local dir="$1" t0 status
  shift
  t0=$(date +%s)
  cmake -S . -B "$dir" "$@" >/dev/null && cmake --build "$dir" -j"$JOBS"
  status=$?
  build_seconds=$(($(date +%s) - t0))
  return $status
}

stage_begin
if build build -DCMAKE_BUILD_TYPE=Release; then
  run_suite release build
else
  echo "test: Release build failed"
  failed=$((failed + 1))
fi
stage_end release

if [ "${NOXA_SKIP_SANITIZERS:-0}" != 1 ]; then
  stage_begin
  if build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOXA_SANITIZE=address -DNOXA_BUILD_CONTENT=OFF -DNOXA_BUILD_BENCH=OFF; then
    ASAN_OPTIONS=detect_leaks=0 run_suite asan build-asan -R '^[A-Za-z]' -E '^e2e_'
  else
    echo "test: ASan build failed"
    failed=$((failed + 1))
  fi
  stage_end asan
  stage_begin
  if build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOXA_SANITIZE=thread -DNOXA_BUILD_CONTENT=OFF -DNOXA_BUILD_BENCH=OFF; then
    TSAN_OPTIONS="halt_on_error=1 report_signal_unsafe=0" run_suite tsan build-tsan -R '^(Audio|Music|Mixer|Video)'
  else
    echo "test: TSan build failed"
    failed=$((failed + 1))
  fi
  stage_end tsan
fi

# The asset parsers under libFuzzer (clang), each for a bounded time, seeded
# from the pack of the Release build; one test per target. NOXA_SKIP_FUZZ=1
# leaves it out, NOXA_FUZZ_SECONDS sets the time per target (default 20).
if [ "${NOXA_SKIP_FUZZ:-0}" != 1 ]; then
  stage_begin
  echo "== fuzz"
  scripts/fuzz.sh "${NOXA_FUZZ_SECONDS:-20}" 2>&1 | tee "$LOG_DIR/fuzz.log"
  line=$(grep -E '^fuzz: [0-9]+ passed, [0-9]+ failed' "$LOG_DIR/fuzz.log" | tail -1)
  if [ -n "$line" ]; then
    passed=$((passed + $(echo "$line" | awk '{ print $2 }')))
    failed=$((failed + $(echo "$line" | awk '{ print $4 }')))
  else
    failed=$((failed + 1))
  fi
  stage_end fuzz
fi

# Both Windows builds and their tests under wine: the 64-bit game played
# against the Linux build, the 32-bit checks through qemu. The libraries
# they need are built once and cached outside the clone.
if [ "${NOXA_SKIP_WINDOWS:-0}" != 1 ]; then
  stage_begin
  echo "== windows"
  scripts/test_windows.sh 2>&1 | tee "$LOG_DIR/windows.log"
  line=$(tr -d '\r' < "$LOG_DIR/windows.log" | grep -E '^[0-9]+ passed, [0-9]+ failed' | tail -1)
  if [ -n "$line" ]; then
    passed=$((passed + $(echo "$line" | awk '{ print $1 }')))
    failed=$((failed + $(echo "$line" | awk '{ print $3 }')))
  else
    failed=$((failed + 1))
  fi
  stage_end windows
fi

# Seconds of each stage: its build (- where the stage builds inside its own
# script) and the whole stage with its tests.
echo "== times"
printf '%-8s %7s %7s  %s\n' stage build total result
printf '%s' "$stage_rows"
printf '%-8s %7s %7s\n' all - $(($(date +%s) - test_t0))
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
