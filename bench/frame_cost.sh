#!/bin/bash
# The frame's cost at the dense hall view: the player walks (seeded, small
# window) to the hall floor at (-100, -180), the window grows to 1000 x 800,
# the view turns north over the floor's desks and the stands (about 160 000
# faces a pass), and the next FRAMES frames are timed with the script's
# `measure` command. For each build given, RUNS runs each of:
#   - quality 0 and 2 with Mesa's no-op driver underneath (GALLIUM_NOOP=1):
#     the processor time per frame outside the GL driver;
#   - quality 0 with the real driver: the whole frame (frames per second and
#     processor time per frame, llvmpipe's threads included);
#   - peak resident memory of the real quality 0 run (the no-op driver keeps
#     what it is given, so its runs grow without bound), and the time from
#     start-up to the first game frame.
# Prints the medians side by side, so that a baseline built beside the
# current code is compared in the same run (the same machine load):
#
#   bench/frame_cost.sh [RUNS] BUILD_DIR [BUILD_DIR...]
#
# for example, with the previous commit in a worktree built in /tmp/base:
#   bench/frame_cost.sh 3 /tmp/base/build build
set -uo pipefail
if [ -z "${DISPLAY:-}" ] && [ -z "${NOXA_FRAME_COST_NESTED:-}" ]; then
  export NOXA_FRAME_COST_NESTED=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi
RUNS=3
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  RUNS="$1"
  shift
fi
[ $# -ge 1 ] || set -- build
FRAMES="${FRAMES:-200}"
WORK=$(mktemp -d /tmp/noxa_frame_cost_XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

cat > "$WORK/dense.txt" <<SCRIPT
seed 7
step 50
165 key escape
165 move 850 320
166 click 1
167 resize 160 128
167 move 80 64
168 walk -900 -145
169 walk -820 -300
170 walk -700 -295
171 walk -420 -295
172 walk -380 -250
173 walk -360 -240
174 walk -300 -180
175 walk -240 -180
176 walk -100 -180
177 resize 1000 800
178 move 500 400
180 move 500 400
183 move 814 400
186 move 500 400
190 measure
$((190 + FRAMES)) end
SCRIPT

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# run BUILD QUALITY: one run, "fps cpu-ms-per-frame peak-rss-mb first-game-frame-s".
run() {
  local dir="$WORK/run-$RANDOM"
  mkdir -p "$dir"
  ln -s "$(cd "$1/run" && pwd)/noxa.dat" "$dir/noxa.dat"
  printf 'quality %d\nantialiasing 0\n' "$2" > "$dir/noxa.cfg"
  (cd "$dir" && NOXA_SCRIPT="$WORK/dense.txt" /usr/bin/time -f 'rss %M' "$(cd "$1/run" && pwd)/noxa" -window \
    > out.txt 2> err.txt)
  awk '/^timedemo: first game frame after / { start = $6 / 1000 }
       /^timedemo: measured / { fps = $6; cpu = $8 }
       /^rss / { rss = $2 / 1024 }
       END { if (cpu == "") exit 1; printf "%s %s %.0f %s\n", fps, cpu, rss, start }' "$dir/out.txt" "$dir/err.txt" ||
    { echo "frame_cost: a run of $1 gave no summary" >&2; tail -5 "$dir/err.txt" >&2; exit 1; }
  rm -rf "$dir"
}

median_of() {
  local field="$1"
  shift
  printf '%s\n' "$@" | awk -v f="$field" '{ print $f }' | median
}

echo "[$RUNS runs each, 1000 x 800, $FRAMES frames at the dense hall view; medians]"
printf '%-28s %-14s %-14s %-12s %-12s %-12s %s\n' build "noop-q0-ms" "noop-q2-ms" "q0-fps" "q0-cpu-ms" \
  "peak-rss-MB" "first-frame-s"
for build in "$@"; do
  n0=() n2=() r0=()
  for i in $(seq 1 "$RUNS"); do
    n0+=("$(GALLIUM_NOOP=1 run "$build" 0)") || exit 1
    n2+=("$(GALLIUM_NOOP=1 run "$build" 2)") || exit 1
    r0+=("$(run "$build" 0)") || exit 1
  done
  printf '%-28s %-14s %-14s %-12s %-12s %-12s %s\n' "$build" "$(median_of 2 "${n0[@]}")" "$(median_of 2 "${n2[@]}")" \
    "$(median_of 1 "${r0[@]}")" "$(median_of 2 "${r0[@]}")" "$(median_of 3 "${r0[@]}")" "$(median_of 4 "${r0[@]}")"
done
