#!/bin/bash
# Makes the Debian packages: noxa_VERSION_amd64.deb (the game, its launcher
# and tools) and noxa-data_VERSION_all.deb (the content pack), in a build of
# their own that takes Debian's hardening flags and builds only what the
# packages ship (no tests, no benchmarks). Prints the packages' paths last.
#
#   scripts/package.sh [BUILD_DIR]      (default build-pkg)
#   NOXA_PACK=FILE   package this pack (made by a build of the same tree)
#                    instead of generating the content again
#   SOURCE_DATE_EPOCH  the time stamped into the packages (default: the
#                    commit's time, so that two builds give the same bytes)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-pkg}"

scripts/setup.sh >&2
args=(-DCMAKE_BUILD_TYPE=Release -DNOXA_BUILD_TESTS=OFF -DNOXA_BUILD_BENCH=OFF -DNOXA_DEBIAN_BUILDFLAGS=ON)
if [ -n "${NOXA_PACK:-}" ]; then
  pack=$(readlink -f "$NOXA_PACK")
  [ -f "$pack" ] || { echo "package: no pack $NOXA_PACK" >&2; exit 1; }
  args+=(-DNOXA_BUILD_CONTENT=OFF)
  mkdir -p "$BUILD/run"
  ln -sfn "$pack" "$BUILD/run/noxa.dat"
else
  args+=(-DNOXA_BUILD_CONTENT=ON)
fi
cmake -S . -B "$BUILD" "${args[@]}" > /dev/null
cmake --build "$BUILD" -j"$(nproc)" >&2
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse HEAD > /dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
rm -f "$BUILD"/noxa*.deb
(cd "$BUILD" && cpack -G DEB > cpack.log) || { cat "$BUILD/cpack.log" >&2; exit 1; }
(cd "$BUILD" && ls "$PWD"/noxa*.deb)
