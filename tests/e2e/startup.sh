# Start-up order and messages, the chosen quality, Escape and window close.
. "$NOXA_E2E_LIB"

run_noxa "3 key escape" -window
expect_code 0
expect_line "NOXA version 152648_2013-07-30" out.txt
[ "$(head -1 out.txt)" = "NOXA version 152648_2013-07-30" ] || fail "banner is not the first line"
grep -qE '^GL version: [0-9]' out.txt || fail "no GL version line"
expect_line "Antialising: 0" out.txt
expect_line "depth buffer: 24" out.txt
expect_line "stencil buffer: 8" out.txt
expect_line "Loading small.fnt" out.txt
expect_line "Quality level: 2" out.txt
[ ! -e noxa.cfg ] || fail "a settings file was created"
[ ! -s err.txt ] || fail "unexpected errors"

# The window's close button is a fatal error.
run_noxa "2 close" -window
expect_code 1
expect_line "ERROR: Window closed" err.txt

# A settings file decides the quality, whatever the GL version.
printf 'quality 1\nantialiasing 0\n' > noxa.cfg
run_noxa "1 key escape" -window
expect_code 0
expect_line "Quality level: 1" out.txt

# A walk with no game to walk in ends the session instead of waiting forever.
run_noxa "$(printf '1 resize 160 128\n2 walk 0 0')" -window
expect_code 0
grep -q '^walk: 0 0 stuck ' out.txt || fail "the walk did not give up"

# A script that can not be played stops the program with its line.
rm -f noxa.cfg
while IFS= read -r line; do
  run_noxa "$line" -window
  expect_code 1
  expect_line "ERROR: Invalid script line 1: $line" err.txt
done <<'LINES'
10 walk 5
10 walk -900 north
10 walk 1e9 0
10 jump
-5 key escape
LINES
# Only "-window" as the first argument, exactly, opens a window; anything
# else is ignored and the game runs full screen (the whole Xvfb screen).
while IFS= read -r args; do
  # shellcheck disable=SC2086
  run_noxa "$(printf '2 shot args.png\n3 key escape')" $args
  expect_code 0
  read -r w h _ <<< "$(pngstat args.png)"
  [ "$w $h" = "1280 1024" ] || fail "'$args' gave a $w x $h window, not full screen"
  [ ! -s err.txt ] || fail "'$args': $(cat err.txt)"
done <<'ARGS'
--window
-Window
-windows
--bogus -window
x -window
ARGS

# --help and --version answer without a window, and without a pack.
mkdir -p empty
(cd empty && "$RUN_DIR/noxa" --help > ../out.txt 2> ../err.txt)
code=$?
expect_code 0
grep -qxF "Usage: noxa [-window]" out.txt || fail "--help: $(head -3 out.txt)"
[ ! -s err.txt ] || fail "--help wrote to standard error"
(cd empty && "$RUN_DIR/noxa" --version > ../out.txt 2> ../err.txt)
code=$?
expect_code 0
grep -qE '^noxa 1\.[0-9]+\.[0-9]+' out.txt && expect_line "NOXA version 152648_2013-07-30" out.txt ||
  fail "--version: $(cat out.txt)"
[ "$(wc -l < out.txt)" = 2 ] || fail "--version printed $(wc -l < out.txt) lines"
echo "startup ok"
