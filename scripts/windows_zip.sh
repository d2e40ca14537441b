#!/bin/bash
# Makes the Windows players' downloads, noxa-VERSION-win32.zip and
# noxa-VERSION-win64.zip: each holds noxa.exe (with its icon and version
# information), noxa.dat, a player's README and every licence notice.
#
#   scripts/windows_zip.sh [win32] [win64]    (default: both)
#
# It installs what it needs, builds the content (the pack and the icon) in a
# Linux build, the libraries of each Windows target once (scripts/
# windows_deps.sh), each Windows program, and packs it with cpack. The paths
# of the zips are the last lines it prints.
#   NOXA_HOST_BUILD    the Linux build (default build)
#   NOXA_WIN32_BUILD   the 32-bit build (default build-win32)
#   NOXA_WIN64_BUILD   the 64-bit build (default build-win64)
#   NOXA_WIN_TARGETS   more targets to build in each Windows build
set -euo pipefail
cd "$(dirname "$0")/.."

FLAVOURS=("$@")
[ ${#FLAVOURS[@]} -gt 0 ] || FLAVOURS=(win32 win64)
HOST_BUILD="${NOXA_HOST_BUILD:-build}"
JOBS="$(nproc)"

log() { echo "windows_zip: $*" >&2; }

scripts/setup.sh >&2
if [ ! -f "$HOST_BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$HOST_BUILD" -DCMAKE_BUILD_TYPE=Release > /dev/null
fi
log "content in $HOST_BUILD"
cmake --build "$HOST_BUILD" -j"$JOBS" --target noxa_dat noxa_icon >&2
HOST_BUILD="$(cd "$HOST_BUILD" && pwd)"

zips=()
for flavour in "${FLAVOURS[@]}"; do
  case "$flavour" in
    win32) arch=i686 build="${NOXA_WIN32_BUILD:-build-win32}" ;;
    win64) arch=x86_64 build="${NOXA_WIN64_BUILD:-build-win64}" ;;
    *)
      log "unknown target $flavour (win32 or win64)"
      exit 2
      ;;
  esac
  deps=$(scripts/windows_deps.sh "$arch" | tail -1)
  [ -f "$deps/.complete" ] || { log "no libraries for $arch"; exit 1; }
  log "$flavour in $build"
  # pkg-config's answers stay in the cache: new libraries, a new configuration.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -qxF "SDL_PREFIX:INTERNAL=$deps" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-$arch.cmake" \
    -DNOXA_WIN32_DEPS="$deps" -DNOXA_HOST_BUILD="$HOST_BUILD" -DCMAKE_BUILD_TYPE=Release > /dev/null
  # shellcheck disable=SC2086
  cmake --build "$build" -j"$JOBS" --target noxa ${NOXA_WIN_TARGETS:-} >&2
  rm -f "$build"/noxa-*-"$flavour".zip
  (cd "$build" && cpack -G ZIP > cpack.log) || { cat "$build/cpack.log" >&2; exit 1; }
  zips+=("$(cd "$build" && pwd)/$(cd "$build" && ls noxa-*-"$flavour".zip)")
done
printf '%s\n' "${zips[@]}"
