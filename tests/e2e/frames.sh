# The F7 statistics line, a scripted resize, screenshots and the timing
# summary of a measured stretch.
. "$NOXA_E2E_LIB"

run_noxa "1 shot plain.png
2 key f7
4 shot info.png
5 key f7
6 measure
7 shot hidden.png
8 resize 320 240
10 shot small.png" -window
expect_code 0
grep -qE '^timedemo: 11 frames' out.txt || fail "no timing summary"
! grep -q 'first game frame' out.txt || fail "game timing without a game"
# Measured: the four frames after frame 6, up to the end of frame 10.
grep -qE '^timedemo: measured 4 frames at [0-9.]+ fps, [0-9.]+ ms processor time each$' out.txt ||
  fail "no measured summary: $(grep measured out.txt)"

read -r w h r g b bright _ <<< "$(pngstat info.png)"
[ "$w $h" = "1000 800" ] || fail "window is $w x $h"
# The statistics line sits in the bottom-left corner: bright text there,
# nothing in the plain frame and nothing after the second F7.
read -r _ _ _ _ _ line_bright _ <<< "$(pngstat info.png 0 780 300 20)"
read -r _ _ _ _ _ plain_bright _ <<< "$(pngstat plain.png 0 780 300 20)"
read -r _ _ _ _ _ hidden_bright _ <<< "$(pngstat hidden.png 0 780 300 20)"
awk "BEGIN { exit !($line_bright > 0.02) }" || fail "no statistics line ($line_bright)"
awk "BEGIN { exit !($plain_bright == 0 && $hidden_bright == 0) }" || fail "statistics line shown without F7"

read -r w h _ <<< "$(pngstat small.png)"
[ "$w $h" = "320 240" ] || fail "resized window is $w x $h"
echo "frames ok"
