#!/bin/bash
# Long play with flat memory: the scripted player plays (fixed seed,
# 160 x 128 window, 100 ms fixed step, quality 0) while the program's
# resident memory is sampled every SAMPLE seconds of real time. LEVELS 0
# plays two whole games (the second started from the menu after the first
# is lost; together well over an hour of game time), LEVELS N the first N
# levels of one game (about six minutes of game time each). Prints the
# samples and
#   soak: M minutes of game time, F frames, L levels; resident memory after
#   the first level B MB, highest later H MB (growth P %)
# and fails when memory grows by 5 % or more after the first level, when a
# GL error, an error or a sanitizer report is printed, or when the run ends
# badly.
#
#   bench/soak.sh [BUILD_DIR] [LEVELS] [SEED]
#
# SAMPLE sets the seconds between samples (10), SOAK_BASE the comparison
# (below).
#
# tests/e2e/soak.sh runs a short version (two levels) in the test command.
# A build with ThreadSanitizer (-DNOXA_SANITIZE=thread) plays with the
# suppressions of bench/tsan.supp, which hide only the GL driver's threads,
# and without the lock-order checker: the driver holds more locks at once
# than that checker can follow, which stops the run.
set -uo pipefail
BENCH_DIR="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:-build}"
LEVELS="${2:-0}"
SEED="${3:-7}"
SAMPLE="${SAMPLE:-10}"
RUN_DIR="$(cd "$BUILD/run" && pwd)"
WORK=$(mktemp -d /tmp/noxa_soak_XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
ln -s "$RUN_DIR/noxa.dat" noxa.dat
echo "quality 0" > noxa.cfg

# After a lost game the menu comes back: Escape skips its intro, then "Play"
# at the 1000 x 800 window's place starts the next game.
{
  echo "seed $SEED"
  echo "step 100"
  echo "165 key escape"
  echo "165 move 850 320"
  echo "166 click 1"
  echo "167 resize 160 128"
  echo "168 move 80 64"
  echo "169 bot $LEVELS"
  if [ "$LEVELS" = 0 ]; then
    echo "171 resize 1000 800"
    echo "173 key escape"
    echo "174 move 850 320"
    echo "175 click 1"
    echo "176 resize 160 128"
    echo "177 move 80 64"
    echo "178 bot 0"
  fi
  echo "180 end"
} > script.txt

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 report_signal_unsafe=0 detect_deadlocks=0} suppressions=$BENCH_DIR/tsan.supp"
RUN=(stdbuf -oL env NOXA_SCRIPT="$WORK/script.txt" "$RUN_DIR/noxa" -window)
if [ -z "${DISPLAY:-}" ]; then
  RUN=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${RUN[@]}")
fi
"${RUN[@]}" > out.txt 2> err.txt &
runner=$!

# The game's process: the one running the build's program.
pid=""
for _ in $(seq 1 100); do
  pid=$(pgrep -n -f "^$RUN_DIR/noxa -window" || true)
  [ -n "$pid" ] && break
  sleep 0.2
done
[ -n "$pid" ] || { echo "soak: the game did not start"; cat err.txt; exit 1; }

# Samples: seconds, levels finished, resident MB.
start=$(date +%s)
: > samples.txt
while kill -0 "$pid" 2> /dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2> /dev/null)
  levels=$(grep -c '^bot: level ' out.txt)
  [ -n "$rss" ] && echo "$(($(date +%s) - start)) $levels $((rss / 1024))" >> samples.txt
  sleep "$SAMPLE"
done
wait "$runner"
code=$?

echo "seconds levels resident-MB"
cat samples.txt
frames=$(awk '/^timedemo: [0-9]+ frames/ { print $2 }' out.txt)
levels=$(grep -c '^bot: level ' out.txt)
fail=0
grep -q 'GL error\|OpenGL error' out.txt err.txt && { echo "soak: a GL error was reported"; fail=1; }
grep -q 'ERROR: \|runtime error:\|Sanitizer' out.txt err.txt && { echo "soak: an error was reported"; grep -m3 'ERROR: \|runtime error:\|Sanitizer' out.txt err.txt; fail=1; }
[ "$code" = 0 ] && [ -n "$frames" ] || { echo "soak: the run ended with $code"; tail -5 err.txt; fail=1; }
frames=${frames:-0}
# The resident size swings by tens of MB from frame to frame (the driver's
# scratch comes and goes, free pages go back every ten seconds), so one
# sample is a poor base. SOAK_BASE=first (the default) compares the highest
# sample after the first level with the first one after it; SOAK_BASE=halves,
# for short runs, compares the median sample of the second half of the play
# after the first level with the median of its first half. A leak (memory
# growing with playing time) lifts the second half's median; a peak of the
# driver's scratch, which may fall into either half (the compo's film always
# plays at the end), does not.
if [ "${SOAK_BASE:-first}" = halves ]; then
  rule="median in the first half of the play after the first level"
  read -r base high <<< "$(awk '$2 >= 1 { v[n++] = $3 }
    function median(from, to,   m, i, j, t, a) {
      m = 0
      for (i = from; i < to; i++) a[m++] = v[i]
      for (i = 1; i < m; i++) for (j = i; j > 0 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return m % 2 ? a[(m - 1) / 2] : (a[m / 2 - 1] + a[m / 2]) / 2
    }
    END { if (n < 4) exit; h = int(n / 2); print median(0, h), median(h, n) }' samples.txt)"
else
  rule="after the first level"
  read -r base high <<< "$(awk '$2 >= 1 { if (base == "") base = $3; if ($3 > high) high = $3 } END { print base, high }' samples.txt)"
fi
if [ -z "$base" ]; then
  echo "soak: too few samples after the first level"
  fail=1
else
  growth=$(awk -v b="$base" -v h="$high" 'BEGIN { printf "%.1f", 100 * (h - b) / b }')
  later="highest later"
  [ "${SOAK_BASE:-first}" = halves ] && later="median in the second half"
  echo "soak: $((frames / 600)) minutes of game time, $frames frames, $levels levels; resident memory $rule $base MB, $later $high MB (growth $growth %)"
  awk -v g="$growth" 'BEGIN { exit !(g < 5) }' || { echo "soak: memory grew by $growth %"; fail=1; }
fi
exit "$fail"
