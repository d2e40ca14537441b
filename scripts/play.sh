#!/bin/bash
# Builds noxa in Release with its asset pack and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target noxa noxa_dat

cd build/run
if [ -z "${DISPLAY:-}" ]; then
  echo "No display available: starting noxa under Xvfb (a virtual screen, nothing will be visible)."
  # A machine without a display rarely has a sound card either.
  if [ ! -e /dev/snd ]; then
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  fi
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./noxa -window "$@"
fi
exec ./noxa -window "$@"
