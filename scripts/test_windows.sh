#!/bin/bash
# Builds the 32-bit Windows program and its checks, and runs them under wine.
#
# These machines can not run 32-bit x86 code natively: the 32-bit wine loader
# runs through qemu-i386 user emulation (qemu-user-static, registered with
# binfmt_misc), and qemu must reserve the whole 32-bit address space
# (QEMU_RESERVED_VA) from the moment the wine prefix is first made. Each
# launch under emulation takes about a minute, so all checks are in one
# program, which also starts noxa.exe itself.
#
# Ends with "N passed, N failed"; exits non-zero when anything failed.
#   NOXA_WIN32_BUILD     build folder (default build-win32)
#   NOXA_WIN32_DEPS_CACHE  dependency cache (see scripts/windows_deps.sh)
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD="${NOXA_WIN32_BUILD:-build-win32}"
CACHE="${NOXA_WIN32_DEPS_CACHE:-/var/cache/noxa-win32-deps}"
JOBS=2
LOG_DIR="$BUILD/test-logs"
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

SUDO=""
if [ "$(id -u)" != 0 ]; then
  SUDO=sudo
fi

# --- Libraries and tools ------------------------------------------------------
start=$(date +%s)
DEPS=$(scripts/windows_deps.sh | tail -1)
if [ -z "$DEPS" ] || [ ! -f "$DEPS/.complete" ]; then
  fail "dependency build failed"
  finish
fi
echo "test_windows: libraries in $DEPS ($(($(date +%s) - start)) s)"

# --- qemu-i386 for the 32-bit wine loader -----------------------------------------
BINFMT=/proc/sys/fs/binfmt_misc
if [ ! -e "$BINFMT/register" ]; then
  $SUDO mount -t binfmt_misc binfmt_misc "$BINFMT" || true
fi
if [ ! -e "$BINFMT/qemu-i386" ]; then
  # i386 ELF executables; "F" opens the interpreter now, so it also works
  # inside other mount namespaces.
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
    $SUDO tee "$BINFMT/register" > /dev/null || true
fi
if ! /usr/lib/wine/wine --version > /dev/null 2>&1; then
  fail "the 32-bit wine loader does not run (binfmt_misc entry for qemu-i386 missing?)"
  finish
fi

# --- Build -------------------------------------------------------------------------------
mkdir -p "$LOG_DIR"
start=$(date +%s)
if ! cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-i686.cmake" \
    -DNOXA_WIN32_DEPS="$DEPS" -DCMAKE_BUILD_TYPE=Release > "$LOG_DIR/configure.log" 2>&1; then
  tail -30 "$LOG_DIR/configure.log"
  fail "configure failed"
  finish
fi
if ! cmake --build "$BUILD" --target noxa noxa_win_tests -j$JOBS > "$LOG_DIR/build.log" 2>&1; then
  grep -E "error|Error" "$LOG_DIR/build.log" | head -40
  fail "build failed (log: $LOG_DIR/build.log)"
  finish
fi
echo "test_windows: built in $(($(date +%s) - start)) s"

EXE="$BUILD/run/noxa.exe"
if file "$EXE" | grep -q "PE32 executable (GUI) Intel 80386"; then
  echo "test_windows: $(file -b "$EXE")"
  passed=$((passed + 1))
else
  fail "noxa.exe is not a 32-bit Windows program: $(file -b "$EXE")"
fi

# --- Run under wine -------------------------------------------------------------------
export WINEPREFIX="${NOXA_WINEPREFIX:-$CACHE/wineprefix-i386}"
export WINEARCH=win32
export QEMU_RESERVED_VA=0xffff0000
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs, and no menu builder: one emulated
# process less at every start.
# No menu builder, and no debugger to start on a crash: under the emulator
# a debugger never comes up and the run would hang until its timeout.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
start=$(date +%s)
if [ ! -f "$WINEPREFIX/.noxa-ready" ]; then
  echo "test_windows: making the wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Under emulation the first launcher may give up waiting for the prefix
  # set-up it started; wineserver -w waits for that set-up to end.
  timeout 2400 xvfb-run -a bash -c 'wineboot -i; wineserver -w' > "$LOG_DIR/wineboot.log" 2>&1
  if [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
    touch "$WINEPREFIX/.noxa-ready"
  else
    fail "making the wine prefix failed (log: $LOG_DIR/wineboot.log)"
    finish
  fi
  echo "test_windows: wine prefix made in $(($(date +%s) - start)) s"
  start=$(date +%s)
fi

winpath() {
  local p
  p=$(readlink -f "$1")
  echo "Z:${p//\//\\}"
}

# SDL and the lookup window need a display; wine's own processes are ended
# before the display goes away. The checks print gtest-like lines and the
# closing count.
run_checks() {
  timeout 2400 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
    wine "$1" --noxa "$2"
    code=$?
    wineserver -k
    exit $code' run-win-tests "$BUILD/run/noxa_win_tests.exe" "$(winpath "$EXE")" 2>&1 | tee "$LOG_DIR/win_tests.log"
  code=${PIPESTATUS[0]}
}

# The emulator itself now and then dies on a guest fault that wine never got
# to handle ("qemu: uncaught target signal"), or hands wine a nonsense fault
# at address 0 or 1 ("Unhandled exception ... at address 00000001"); a fault in
# the program would come back as a Windows exception at one of its own
# addresses. A failed run in which that happened is not trusted and is run
# once more; every other ending counts as it stands.
emulator_died() {
  grep -q "qemu: uncaught target signal" "$LOG_DIR/win_tests.log" ||
    grep -qE "Unhandled (exception|illegal instruction).* at address 0+[01] " "$LOG_DIR/win_tests.log"
}
run_checks
if [ "$code" -ne 0 ] && emulator_died; then
  echo "test_windows: the emulator faulted during a failed run (exit code $code); running the checks once more"
  cp "$LOG_DIR/win_tests.log" "$LOG_DIR/win_tests-crashed.log"
  run_checks
fi
echo "test_windows: wine run took $(($(date +%s) - start)) s"

line=$(tr -d "\r" < "$LOG_DIR/win_tests.log" | grep -E "^[0-9]+ passed, [0-9]+ failed$" | tail -1)
if [ -z "$line" ]; then
  fail "noxa_win_tests.exe ended without a result (exit code $code)"
else
  passed=$((passed + $(echo "$line" | cut -d' ' -f1)))
  failed=$((failed + $(echo "$line" | cut -d' ' -f3)))
  if [ "$code" != 0 ] && [ "$(echo "$line" | cut -d' ' -f3)" = 0 ]; then
    fail "noxa_win_tests.exe exited with $code"
  fi
fi
finish
