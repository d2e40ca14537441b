#!/bin/bash
# Plays a whole game with the scripted player (fixed seed, 320 x 256 window,
# 100 ms fixed step, quality 0) and prints its per-level table and the frames
# per second of the run. Usage: bench/playthrough.sh [BUILD_DIR] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
SEED="${2:-7}"
RUN_DIR="$(cd "$BUILD/run" && pwd)"
WORK=$(mktemp -d /tmp/noxa_playthrough_XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
ln -s "$RUN_DIR/noxa.dat" noxa.dat
echo "quality 0" > noxa.cfg
cat > script.txt <<SCRIPT
seed $SEED
step 100
165 key escape
165 move 850 320
166 click 1
167 resize 320 256
168 bot 0
169 end
SCRIPT
export SDL_AUDIODRIVER=dummy
RUN=(env NOXA_SCRIPT="$WORK/script.txt" "$RUN_DIR/noxa" -window)
if [ -z "${DISPLAY:-}" ]; then
  RUN=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${RUN[@]}")
fi
"${RUN[@]}" > out.txt 2> err.txt || { tail -5 err.txt; exit 1; }
echo "| level | compo | success before | after | motivation | stars | orders | sleepers | money | lit | playing |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
awk '/^bot: level / { name = $23; for (i = 24; i <= NF; i++) name = name " " $i
  printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", $3, name, $5, $7, $9, $11, $13, $15, $17, $19, $21 }' out.txt
grep '^bot: game over' out.txt || true
grep '^timedemo: [0-9]* frames' out.txt || true
