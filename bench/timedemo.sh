#!/bin/bash
# The game's timedemo: a fixed scripted walk from the start through the ring
# into the hall at 1000 x 800, for each quality level, RUNS times each.
# Reports the median frames per second, the median CPU time per frame of the
# game process, and the median time from launch to the first game frame.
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
  # Frames, fps and CPU seconds of one run; the first game frame is when
  # the arena has been built ("747 desks" is printed just before it).
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "cpu %U %S" -o cpu.txt env NOXA_SCRIPT="$WORK/walk.txt" \
    "$RUN_DIR/noxa" -window > out.txt 2> err.txt
  end=$(date +%s.%N)
  fps=$(awk '/^timedemo:/ { print $(NF - 1) }' out.txt)
  frames=$(awk '/^timedemo:/ { print $2 }' out.txt)
  cpu=$(awk '/^cpu/ { print $2 + $3 }' cpu.txt)
  echo "$fps $(awk -v c="$cpu" -v f="$frames" 'BEGIN { printf "%.1f", 1000 * c / f }') $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')"
}

echo "quality  fps(median)  cpu-ms/frame(median)  wall-s(median)   [$RUNS runs, 1000x800, 401 frames incl. 165 loading]"
for q in 0 1 2; do
  printf 'quality %d\nantialiasing 0\n' "$q" > noxa.cfg
  results=()
  for i in $(seq 1 "$RUNS"); do
    results+=("$(run)")
  done
  fps=$(printf '%s\n' "${results[@]}" | awk '{ print $1 }' | median)
  cpu=$(printf '%s\n' "${results[@]}" | awk '{ print $2 }' | median)
  wall=$(printf '%s\n' "${results[@]}" | awk '{ print $3 }' | median)
  echo "$q        $fps          $cpu                 $wall"
done
