# A game end to end: start from the menu, walk, third person, zoom, pause,
# skip to the compo start, quit with Escape then Y, and leave the menu.
. "$NOXA_E2E_LIB"

S=$GAME_START
script="$(enter_game)
$((S + 1)) resize 320 256
$((S + 1)) move 160 128
$((S + 3)) report
$((S + 4)) keydown w
$((S + 54)) keyup w
$((S + 56)) report
$((S + 57)) key t
$((S + 59)) shot third.png
$((S + 60)) key t
$((S + 61)) buttondown 3
$((S + 62)) shot zoom.png
$((S + 63)) buttonup 3
$((S + 64)) key p
$((S + 66)) key p
$((S + 68)) key p
$((S + 70)) report
$((S + 72)) report
$((S + 80)) shot compo.png
$((S + 82)) key escape
$((S + 84)) shot paused.png
$((S + 85)) key y
$((S + 90)) key escape
$((S + 91)) key escape"
SDL_AUDIODRIVER=dummy run_noxa "$script" -window
expect_code 0
[ "$(grep -c '^BSP depth 10$' out.txt)" = 3 ] || fail "three worlds were not built"
expect_line "747 desks" out.txt
expect_line "calc score" out.txt
grep -qE '^Playing (demo|kade)\.ogv$' out.txt || fail "no compo video"
grep -qxF "Playing crowd.ogg" out.txt || fail "no crowd noise"

# The player starts in the outer ring, on the ground, and walks along +x.
[ "$(report_field $((S + 3)) world)" = ring ] || fail "not in the outer ring at the start"
x0=$(report_field $((S + 3)) pos)
x1=$(report_field $((S + 56)) pos)
[ "$(report_field $((S + 56)) ground)" = 1 ] || fail "not on the ground after walking"
awk "BEGIN { exit !($x1 > $x0 + 30) }" || fail "did not walk forward ($x0 -> $x1)"

# Three skips reach the compo's start.
t=$(report_field $((S + 70)) timer)
awk "BEGIN { exit !($t <= 20 && $t > 19) }" || fail "skips reached timer $t"
t=$(report_field $((S + 72)) timer)
awk "BEGIN { exit !($t < 20) }" || fail "the compo did not start ($t)"

for f in third zoom compo paused; do
  read -r w h r g b bright distinct <<< "$(pngstat $f.png)"
  [ "$w $h" = "320 256" ] || fail "$f.png is $w x $h"
  [ "$distinct" -gt 200 ] || fail "$f.png looks empty ($distinct colours)"
done
echo "game ok"
