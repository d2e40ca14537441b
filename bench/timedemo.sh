#!/bin/bash
# The game's timedemo: a fixed scripted walk from the start through the ring
# into the hall at 1000 x 800, for each quality level, RUNS times each.
# Reports medians of: frames per second over the game's frames, the
# processor time per game frame of the whole program (llvmpipe's threads
# included), the same with Mesa's no-op driver underneath (GALLIUM_NOOP=1:
# every GL call still goes through the GL front end, but nothing is
# transformed or rasterised), which is the time spent outside the GL driver
# (rules, world walk, draw submission), and the time from start-up to the
# first game frame.
#
#   bench/timedemo.sh [BUILD_DIR] [RUNS]
set -uo pipefail
if [ -z "${DISPLAY:-}" ] && [ -z "${NOXA_TIMEDEMO_NESTED:-}" ]; then
  export NOXA_TIMEDEMO_NESTED=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi
BUILD="${1:-build}"
RUNS="${2:-3}"
RUN_DIR="$(cd "$BUILD/run" && pwd)"
WORK=$(mktemp -d /tmp/noxa_timedemo_XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
ln -s "$RUN_DIR/noxa.dat" noxa.dat
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

S=168
cat > walk.txt <<SCRIPT
165 key escape
165 move 850 320
166 click 1
$((S + 1)) move 500 400
$((S + 3)) move 463 400
$((S + 5)) keydown w
$((S + 225)) keyup w
$((S + 226)) move 537 400
$((S + 228)) keydown w
$((S + 400)) end
SCRIPT

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

run() {
  # One run: "fps cpu-ms-per-game-frame first-game-frame-s".
  NOXA_SCRIPT="$WORK/walk.txt" "$RUN_DIR/noxa" -window > out.txt 2> err.txt
  awk '/^timedemo: first game frame after / { start = $6 / 1000; fps = $13; cpu = $15 }
       END { if (cpu == "") exit 1; print fps, cpu, start }' out.txt ||
    { echo "timedemo: a run gave no summary" >&2; tail -5 err.txt >&2; exit 1; }
}

# median_of FIELD RESULT...: the median of one field of the results.
median_of() {
  local field="$1"
  shift
  printf '%s\n' "$@" | awk -v f="$field" '{ print $f }' | median
}

echo "[$RUNS runs each, 1000 x 800, 400 game frames after the first; medians]"
echo "quality  fps   cpu-ms/game-frame  outside-GL-driver-ms/game-frame  start-up-to-first-game-frame-s"
for q in 0 1 2; do
  printf 'quality %d\nantialiasing 0\n' "$q" > noxa.cfg
  real=() noop=()
  for i in $(seq 1 "$RUNS"); do
    real+=("$(run)") || exit 1
    noop+=("$(GALLIUM_NOOP=1 run)") || exit 1
  done
  printf '%-8s %-5s %-18s %-32s %s\n' "$q" "$(median_of 1 "${real[@]}")" "$(median_of 2 "${real[@]}")" \
    "$(median_of 2 "${noop[@]}")" "$(median_of 3 "${real[@]}")"
done
