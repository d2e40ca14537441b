# The player walks from the start along the lower floor into the Kruvo pizza
# kitchen, then down the sauna stair to the taps and the benches.
. "$NOXA_E2E_LIB"

RING=-138 SAUNA_FLOOR=-192
ROAM=0 PIZZA=4 SAUNA=10

play_route "
-900 -420
-700 -560
-560 -640
-350 -640  ring $ROAM $RING
-350 -600
-350 -540  ring $PIZZA $RING
!resize 640 512
!shot pizza.png
!resize 160 128
-350 -600  ring $ROAM $RING
-470 -560
-495 -495
-505 -475
-515 -475  ring $ROAM $RING
-560 -475
-630 -475  sauna $SAUNA $SAUNA_FLOOR
-640 -430
-590 -425
-588 -410  sauna $SAUNA $SAUNA_FLOOR
!resize 640 512
!shot taps.png
!resize 160 128
-530 -400  sauna $SAUNA $SAUNA_FLOOR
!resize 640 512
!shot benches.png
" -window

expect_lit pizza taps benches

# The timing summary also counts the game's frames from its first one on.
total=$(awk '/^timedemo: [0-9]+ frames,/ { print $2 }' out.txt)
read -r start_ms more fps cpu <<< "$(awk '/^timedemo: first game frame after / { print $6, $8, $13, $15 }' out.txt)"
[ -n "${more:-}" ] || fail "no game timing line"
[ "$start_ms" -gt 0 ] || fail "first game frame after $start_ms ms"
[ $((total - more - 1)) = "$GAME_FIRST_FRAME" ] || fail "$more game frames of $total, expected the game from frame $GAME_FIRST_FRAME"
awk "BEGIN { exit !($fps > 0 && $cpu > 0) }" || fail "game frames at $fps fps, $cpu ms each"
echo "walk to the sauna ok"
