# shellcheck shell=bash
# The wine set-up of each Windows target, shared by scripts/test_windows.sh
# and bench/windows32.sh. Source it, then call
#
#   wine_use win64|win32 LOG_DIR
#
# which exports the wine settings of the target, sets WINE to its loader and
# makes the target's prefix once (kept in the cache with the libraries).
# Returns non-zero, with a message, when the target can not run here.
#
# 64-bit programs run in wine64 at native speed. These machines run 32-bit
# x86 code only through qemu-i386 user emulation (qemu-user-static,
# registered with binfmt_misc), and qemu must reserve the whole 32-bit
# address space (QEMU_RESERVED_VA) from the moment the prefix is first made.

# The prefixes live in the libraries' cache; NOXA_WINE_PREFIXES puts them
# elsewhere (two runs at once must not share a prefix: each ends its
# wineserver, and with it the other's programs).
WINE_CACHE="${NOXA_WINE_PREFIXES:-${NOXA_WIN32_DEPS_CACHE:-/var/cache/noxa-win32-deps}}"

export WINEDEBUG=-all
# No Mono or Gecko installer dialogs, no menu builder, and no debugger to
# start on a crash: unattended, a debugger would hang the run until its
# timeout (and under the emulator never come up).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"

# Registers qemu-i386 for 32-bit x86 programs, if it is not yet.
wine_register_qemu() {
  local binfmt=/proc/sys/fs/binfmt_misc sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  if [ ! -e "$binfmt/register" ]; then
    $sudo mount -t binfmt_misc binfmt_misc "$binfmt" || true
  fi
  if [ ! -e "$binfmt/qemu-i386" ]; then
    # i386 ELF executables; "F" opens the interpreter now, so it also works
    # inside other mount namespaces.
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
      $sudo tee "$binfmt/register" > /dev/null || true
  fi
  /usr/lib/wine/wine --version > /dev/null 2>&1
}

wine_use() {
  local target="$1" log_dir="$2" t0
  case "$target" in
    win64)
      export WINEPREFIX="$WINE_CACHE/wineprefix-win64" WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
      unset QEMU_RESERVED_VA
      WINE=/usr/lib/wine/wine64
      ;;
    win32)
      if ! wine_register_qemu; then
        echo "wine: the 32-bit wine loader does not run (binfmt_misc entry for qemu-i386 missing?)"
        return 1
      fi
      export WINEPREFIX="$WINE_CACHE/wineprefix-i386" WINEARCH=win32 QEMU_RESERVED_VA=0xffff0000
      unset WINELOADER
      WINE=/usr/lib/wine/wine
      ;;
  esac
  [ -f "$WINEPREFIX/.noxa-ready" ] && return 0
  t0=$(date +%s)
  echo "wine: making the wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")" "$log_dir"
  # Under emulation the first launcher may give up waiting for the prefix
  # set-up it started; wineserver -w waits for that set-up to end.
  timeout 2400 xvfb-run -a bash -c "$WINE wineboot -i; /usr/lib/wine/wineserver -w" > "$log_dir/wineboot-$target.log" 2>&1
  if [ ! -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
    echo "wine: making the wine prefix failed (log: $log_dir/wineboot-$target.log)"
    return 1
  fi
  touch "$WINEPREFIX/.noxa-ready"
  echo "wine: prefix made in $(($(date +%s) - t0)) s"
}

# The path as a Windows program sees it: wine's drive Z: is the root folder.
wine_path() {
  local p
  p=$(readlink -f "$1")
  echo "Z:${p//\//\\}"
}

# wine_game_checks ZIP LOG CHECKS...: tests/windows/game.sh's CHECKS with the
# program of ZIP (after wine_use), against the Linux build NOXA_HOST_BUILD
# (default build), under a display of their own; wine's own processes end
# before the display goes away. The output also goes to LOG. Sets $code.
wine_game_checks() {
  local zip="$1" log="$2" host="${NOXA_HOST_BUILD:-build}" objdump=x86_64-w64-mingw32-objdump
  shift 2
  [ "$WINEARCH" = win32 ] && objdump=i686-w64-mingw32-objdump
  NOXA_WINE="$WINE" NOXA_WIN_ZIP="$zip" NOXA_LINUX_RUN="$(cd "$host/run" && pwd)" \
    NOXA_PNGSTAT="$(cd "$host/tests" && pwd)/noxa-pngstat" NOXA_OBJDUMP="$objdump" NOXA_WIN_CHECKS="$*" \
    NOXA_E2E_KEEP="${NOXA_E2E_KEEP:-$(dirname "$log")/shots}" \
    timeout $((2 * ${NOXA_WIN_TIMEOUT:-900} + 1200)) xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
      bash tests/windows/game.sh
      code=$?
      /usr/lib/wine/wineserver -k
      exit $code' 2>&1 | tee "$log"
  # shellcheck disable=SC2034  # read by the caller
  code=${PIPESTATUS[0]}
}
