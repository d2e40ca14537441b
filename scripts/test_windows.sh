#!/bin/bash
# Builds both Windows programs and their zips (scripts/windows_zip.sh) and
# runs their checks under wine:
#
#  - 64-bit (win64), in wine64 at native speed: the Winsock and fatal-error
#    checks of noxa_win_tests.exe, then tests/windows/game.sh on the
#    unpacked zip: the game played with the real pack against the Linux
#    program (reports and screenshots), the zip's contents, the Windows-only
#    error and settings paths, and the scripted player's first level.
#  - 32-bit (win32), the program the game ships as first: the same
#    noxa_win_tests.exe checks. These machines run 32-bit x86 code only
#    through qemu-i386 user emulation (qemu-user-static, registered with
#    binfmt_misc), where one launch takes about a minute and the game itself
#    far longer: bench/windows32.sh plays it.
#
# Ends with "N passed, N failed"; exits non-zero when anything failed.
#   NOXA_HOST_BUILD      the Linux build for the content and the reference runs (default build)
#   NOXA_WIN32_BUILD, NOXA_WIN64_BUILD   the Windows builds (build-win32, build-win64)
#   NOXA_WIN32_DEPS_CACHE  dependency and wine prefix cache (see scripts/windows_deps.sh)
#   NOXA_SKIP_WIN32=1    leaves the 32-bit checks out
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

HOST_BUILD="${NOXA_HOST_BUILD:-build}"
BUILD32="${NOXA_WIN32_BUILD:-build-win32}"
BUILD64="${NOXA_WIN64_BUILD:-build-win64}"
LOG_DIR="$BUILD64/test-logs"
passed=0
failed=0

fail() {
  echo "test_windows: $*"
  failed=$((failed + 1))
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

# Adds the "N passed, N failed" line of a log to the totals; a run that
# printed none, or failed with none failed, is a failure of its own.
count_log() {
  local log="$1" name="$2" code="$3" line
  line=$(tr -d "\r" < "$log" | grep -E "^[0-9]+ passed, [0-9]+ failed$" | tail -1)
  if [ -z "$line" ]; then
    fail "$name ended without a result (exit code $code)"
    return
  fi
  passed=$((passed + $(echo "$line" | cut -d' ' -f1)))
  failed=$((failed + $(echo "$line" | cut -d' ' -f3)))
  if [ "$code" != 0 ] && [ "$(echo "$line" | cut -d' ' -f3)" = 0 ]; then
    fail "$name exited with $code"
  fi
}

. scripts/wine_lib.sh

# --- Build: content, libraries, both programs and their zips --------------------
mkdir -p "$LOG_DIR"
start=$(date +%s)
flavours=(win64)
[ "${NOXA_SKIP_WIN32:-0}" = 1 ] || flavours=(win32 win64)
if ! NOXA_WIN_TARGETS=noxa_win_tests scripts/windows_zip.sh "${flavours[@]}" > "$LOG_DIR/zip.log" 2>&1; then
  grep -E "error|Error" "$LOG_DIR/zip.log" | head -40
  tail -20 "$LOG_DIR/zip.log"
  fail "building the Windows programs and zips failed (log: $LOG_DIR/zip.log)"
  finish
fi
ZIP64=$(grep -E 'win64\.zip$' "$LOG_DIR/zip.log" | tail -1)
ZIP32=$(grep -E 'win32\.zip$' "$LOG_DIR/zip.log" | tail -1)
# The Linux program and the picture tool for the reference runs.
if ! cmake --build "$HOST_BUILD" -j"$(nproc)" --target noxa noxa-pngstat > "$LOG_DIR/host.log" 2>&1; then
  fail "building the Linux reference failed (log: $LOG_DIR/host.log)"
  finish
fi
echo "test_windows: built in $(($(date +%s) - start)) s: ${ZIP32:+$ZIP32 }$ZIP64"

check_type() {
  local exe="$1" want="$2"
  if file "$exe" | grep -q "$want"; then
    echo "test_windows: $(basename "$(dirname "$(dirname "$exe")")"): $(file -b "$exe")"
    passed=$((passed + 1))
  else
    fail "$exe is not a $want program: $(file -b "$exe")"
  fi
}
check_type "$BUILD64/run/noxa.exe" "PE32+ executable (GUI) x86-64"
[ -z "$ZIP32" ] || check_type "$BUILD32/run/noxa.exe" "PE32 executable (GUI) Intel 80386"

# run_win_tests LOADER BUILD LOG: noxa_win_tests.exe of BUILD, given the
# program of BUILD, under a display; wine's own processes end before the
# display goes away. Sets $code.
run_win_tests() {
  timeout 2400 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
    "$1" "$2" --noxa "$3"
    code=$?
    /usr/lib/wine/wineserver -k
    exit $code' run-win-tests "$1" "$2/run/noxa_win_tests.exe" "$(wine_path "$2/run/noxa.exe")" 2>&1 | tee "$3"
  code=${PIPESTATUS[0]}
}

# --- 64-bit, in wine64 ----------------------------------------------------------------
start=$(date +%s)
if wine_use win64 "$LOG_DIR"; then
  run_win_tests "$WINE" "$BUILD64" "$LOG_DIR/win_tests-win64.log"
  count_log "$LOG_DIR/win_tests-win64.log" "noxa_win_tests.exe (win64)" "$code"
  echo "test_windows: win64 checks took $(($(date +%s) - start)) s"
  start=$(date +%s)
  wine_game_checks "$ZIP64" "$LOG_DIR/game-win64.log" PlaysLikeLinux ZipContents ZipPlays RecordingReplays \
    MissingPack BrokenPack CrlfSettings SettingsWrites BotLevel
  count_log "$LOG_DIR/game-win64.log" "tests/windows/game.sh (win64)" "$code"
  echo "test_windows: win64 game took $(($(date +%s) - start)) s"
else
  fail "wine64 does not run here"
fi

# --- 32-bit, in wine through qemu-i386 ----------------------------------------
[ -n "$ZIP32" ] || finish
start=$(date +%s)
if ! wine_use win32 "$LOG_DIR"; then
  fail "wine does not run 32-bit programs here"
  finish
fi

# The emulator itself now and then dies on a guest fault that wine never got
# to handle ("qemu: uncaught target signal"), or hands wine a nonsense fault
# at address 0 or 1 ("Unhandled exception ... at address 00000001"); a fault in
# the program would come back as a Windows exception at one of its own
# addresses. A failed run in which that happened is not trusted and is run
# once more; every other ending counts as it stands.
emulator_died() {
  grep -q "qemu: uncaught target signal" "$1" ||
    grep -qE "Unhandled (exception|illegal instruction).* at address 0+[01] " "$1"
}
LOG32="$LOG_DIR/win_tests-win32.log"
run_win_tests "$WINE" "$BUILD32" "$LOG32"
if [ "$code" -ne 0 ] && emulator_died "$LOG32"; then
  echo "test_windows: the emulator faulted during a failed run (exit code $code); running the checks once more"
  cp "$LOG32" "$LOG_DIR/win_tests-win32-crashed.log"
  run_win_tests "$WINE" "$BUILD32" "$LOG32"
fi
count_log "$LOG32" "noxa_win_tests.exe (win32)" "$code"
# What the 32-bit zip holds (bench/windows32.sh plays it).
wine_game_checks "$ZIP32" "$LOG_DIR/zip-win32.log" ZipContents
count_log "$LOG_DIR/zip-win32.log" "the 32-bit zip's contents" "$code"
echo "test_windows: win32 checks took $(($(date +%s) - start)) s"
finish
