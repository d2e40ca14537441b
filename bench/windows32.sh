#!/bin/bash
# The 32-bit Windows program played with the real pack under wine, which
# these machines run only through qemu-i386 user emulation: the checks of
# tests/windows/game.sh (by default the game against the Linux program,
# PlaysLikeLinux, and the same from the unpacked zip, ZipPlays) on
# noxa-VERSION-win32.zip, each timed. Too slow for the
# test command, which plays the 64-bit program instead.
#
#   bench/windows32.sh [CHECK...]
#
# It installs Debian's i386 Mesa (the 32-bit wine's OpenGL), builds what it
# needs like scripts/test_windows.sh and keeps its log and screenshots in
# build-win32/test-logs/. A run the emulator itself ended ("qemu: uncaught
# target signal") is run once more. Under Debian 12's qemu-i386 the game
# has not got past its second texture here (docs/windows.md).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

CHECKS="${*:-PlaysLikeLinux ZipPlays}"
LOG_DIR="${NOXA_WIN32_BUILD:-build-win32}/test-logs"
mkdir -p "$LOG_DIR"
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo

missing=()
for p in libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "windows32: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi

t0=$(date +%s)
zip=$(scripts/windows_zip.sh win32 2> "$LOG_DIR/zip.log" | tail -1)
[ -f "$zip" ] || { tail -20 "$LOG_DIR/zip.log"; exit 1; }
HOST_BUILD="${NOXA_HOST_BUILD:-build}"
cmake --build "$HOST_BUILD" -j"$(nproc)" --target noxa noxa-pngstat > "$LOG_DIR/host.log" 2>&1 || exit 1
echo "windows32: built in $(($(date +%s) - t0)) s: $zip"

. scripts/wine_lib.sh
t0=$(date +%s)
wine_use win32 "$LOG_DIR" || exit 1
echo "windows32: wine ready in $(($(date +%s) - t0)) s"

export NOXA_WIN_TIMEOUT=5400
play() {
  # shellcheck disable=SC2086
  wine_game_checks "$zip" "$LOG_DIR/game-win32.log" $CHECKS
}
t0=$(date +%s)
play
if [ "$code" != 0 ] && grep -q "qemu: uncaught target signal" "$LOG_DIR/game-win32.log"; then
  echo "windows32: the emulator faulted; once more"
  cp "$LOG_DIR/game-win32.log" "$LOG_DIR/game-win32-crashed.log"
  play
fi
echo "windows32: played in $(($(date +%s) - t0)) s (exit code $code)"
exit "$code"
