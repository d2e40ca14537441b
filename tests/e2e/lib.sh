# Shared helpers of the end-to-end tests: each test runs the real program in
# a fresh working folder with the built pack, under the display the suite
# provides (or its own Xvfb when none is set).

set -u
if [ -z "${DISPLAY:-}" ] && [ -z "${NOXA_E2E_NESTED:-}" ]; then
  export NOXA_E2E_NESTED=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi

export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
RUN_DIR="${NOXA_RUN_DIR:?}"
PNGSTAT="${NOXA_PNGSTAT:?}"
WORK=$(mktemp -d /tmp/noxa_e2e_XXXXXX)
# NOXA_E2E_KEEP=DIR keeps the screenshots of a run there, to look at.
keep_shots() {
  if [ -n "${NOXA_E2E_KEEP:-}" ]; then
    mkdir -p "$NOXA_E2E_KEEP" && cp "$WORK"/*.png "$NOXA_E2E_KEEP"/ 2>/dev/null
  fi
  rm -rf "$WORK"
}
trap keep_shots EXIT
cd "$WORK"
ln -s "$RUN_DIR/noxa.dat" noxa.dat

fail() {
  echo "FAIL: $*"
  for f in out.txt err.txt; do
    [ -f "$f" ] && { echo "--- $f"; tail -20 "$f"; }
  done
  exit 1
}

# run_noxa SCRIPT_TEXT [ARGS...]: plays the script; sets $code.
run_noxa() {
  local script="$1"
  shift
  printf '%s\n' "$script" > script.txt
  NOXA_SCRIPT="$WORK/script.txt" timeout 600 "$RUN_DIR/noxa" "$@" > out.txt 2> err.txt
  code=$?
}

expect_code() {
  [ "$code" = "$1" ] || fail "exit code $code, expected $1"
}

# expect_line TEXT FILE: TEXT is a whole line of FILE.
expect_line() {
  grep -qxF -- "$1" "$2" || fail "no line '$1' in $2"
}

# pngstat FILE [X Y W H] -> "W H R G B BRIGHT DISTINCT"
pngstat() {
  "$PNGSTAT" "$@" || fail "can not read $1"
}

# Script lines that take the program through the loading screen (frames 0
# to 164) and the menu's intro into a game at a 1000 x 800 window; the game's
# first frame is GAME_FIRST_FRAME (the frame of the click); commands from
# GAME_START on find the game running.
GAME_FIRST_FRAME=166
GAME_START=168
enter_game() {
  printf '%s\n' "165 key escape" "165 move 850 320" "166 click 1"
}

# report_field FRAME FIELD: a field of the "report:" line printed at FRAME.
report_field() {
  awk -v f="$1" -v k="$2" '$1 == "report:" && $2 == f { for (i = 3; i < NF; i++) if ($i == k) print $(i + 1) }' out.txt
}

# play_route ROUTE [ARGS...]: enters a game, shrinks the window to 160 x 128,
# hides the to-do list and walks ROUTE with the script's walk command. Each
# line "X Z [WORLD MODE Y]" walks to (X, Z) and, when the rest is given,
# expects the player there in WORLD and MODE with the centre at height Y
# (within 2 units); a line "!COMMAND ARGS" is a script command played in
# between (shot, resize, key). Fails when a walk gets stuck or an expectation
# is not met. ROUTE_HEAD, when set, goes before the script's frames (for
# example "seed N" and "step MS" for a run that repeats exactly).
play_route() {
  local route="$1" f=$((GAME_START + 3)) n=0 script a b c d e
  shift
  script="${ROUTE_HEAD:+$ROUTE_HEAD
}$(enter_game)
$((GAME_START + 1)) resize 160 128
$((GAME_START + 1)) move 80 64
$((GAME_START + 2)) key l"
  : > expect.txt
  while read -r a b c d e; do
    [ -z "$a" ] && continue
    if [ "${a#!}" != "$a" ]; then
      script="$script
$f ${a#!} $b $c"
    else
      script="$script
$f walk $a $b"
      n=$((n + 1))
      [ -n "$c" ] && echo "$n $a $b $c $d $e" >> expect.txt
    fi
    f=$((f + 1))
  done <<< "$route"
  script="$script
$f end"
  run_noxa "$script" "$@"
  expect_code 0
  if grep -q '^walk: .* stuck ' out.txt; then
    fail "$(grep '^walk: .* stuck ' out.txt)"
  fi
  [ "$(grep -c '^walk: .* arrived ' out.txt)" = "$n" ] || fail "not every walk arrived"
  local i x z world mode y got
  while read -r i x z world mode y; do
    # walk: X Z arrived pos PX PY PZ world W mode M ...
    got=$(awk -v i="$i" '$1 == "walk:" && ++n == i { print $7, $10, $12 }' out.txt)
    set -- $got
    [ "$2" = "$world" ] || fail "at ($x, $z) in world $2, expected $world"
    [ "$3" = "$mode" ] || fail "at ($x, $z) in mode $3, expected $mode"
    awk "BEGIN { d = $1 - ($y); exit !(d < 2 && d > -2) }" || fail "at ($x, $z) at height $1, expected $y"
  done < expect.txt
}

# expect_lit NAME...: the screenshots NAME.png show something lit (many
# colours, over a tenth of the pixels bright).
expect_lit() {
  local f w h r g b bright distinct
  for f in "$@"; do
    read -r w h r g b bright distinct <<< "$(pngstat "$f.png")"
    [ "$distinct" -gt 500 ] || fail "$f.png looks empty ($distinct colours)"
    awk "BEGIN { exit !($bright > 0.1) }" || fail "$f.png is dark ($bright)"
  done
}

# find_window: sets win to the game's visible window (the program started
# in the background as $pid), waiting up to 20 s for it; fails without one.
find_window() {
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name "NOXA \(152648_2013-07-30\)" 2>/dev/null | head -1)
    [ -n "$win" ] && return 0
    sleep 0.2
  done
  kill "$pid"
  fail "no window titled NOXA (152648_2013-07-30)"
}
