# The player walks from the start along the ring, through the south-west
# corridor and down into the hall; the current world follows the regions.
. "$NOXA_E2E_LIB"

S=$GAME_START
script="$(enter_game)
$((S + 1)) resize 160 128
$((S + 1)) move 80 64
$((S + 3)) move 43 64
$((S + 5)) keydown w
$((S + 100)) report
$((S + 200)) report
$((S + 225)) keyup w
$((S + 226)) move 117 64
$((S + 228)) keydown w
$((S + 300)) report
$((S + 400)) report
$((S + 401)) end"
run_noxa "$script" -window
expect_code 0
for f in 100 200 300 400; do
  [ "$(report_field $((S + f)) ground)" = 1 ] || fail "not on the ground at frame $((S + f))"
done
[ "$(report_field $((S + 100)) world)" = ring ] || fail "left the ring too early"
[ "$(report_field $((S + 200)) world)" = ring ] || fail "left the ring too early"
[ "$(report_field $((S + 400)) world)" = hall ] || fail "did not reach the hall"
x=$(report_field $((S + 400)) pos)
awk "BEGIN { exit !($x > -560) }" || fail "stopped at x $x"
echo "walk ok"
