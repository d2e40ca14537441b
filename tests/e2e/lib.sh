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
trap 'rm -rf "$WORK"' EXIT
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
# first frame is GAME_START.
GAME_START=168
enter_game() {
  printf '%s\n' "165 key escape" "165 move 850 320" "166 click 1"
}

# report_field FRAME FIELD: a field of the "report:" line printed at FRAME.
report_field() {
  awk -v f="$1" -v k="$2" '$1 == "report:" && $2 == f { for (i = 3; i < NF; i++) if ($i == k) print $(i + 1) }' out.txt
}
