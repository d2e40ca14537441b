# A seeded session with a fixed clock step repeats byte for byte: the menu,
# a walk from the outer ring with the flashlight's beam through the pizza
# kitchen into the sauna and on into the hall, and the skip to the compo
# start. (No screenshot after the compo start: the big screen's video frame
# then depends on how far its decoder thread has got.)
# Its "walk:" and "report:" lines and the checksums of its screenshots must
# equal tests/e2e/replay.ref, made before the game's code was rearranged;
# a change meant to alter what the game does updates the reference with
# NOXA_REPLAY_UPDATE=1 (and says why in its commit).
. "$NOXA_E2E_LIB"

REF="$(dirname "$NOXA_E2E_LIB")/replay.ref"
ROUTE_HEAD="seed 11
step 50
150 shot menu.png"

play_route "
!report
-900 -420
-700 -560
-560 -640
-350 -640
!key 1
!buttondown 1
!resize 320 256
!report
!shot beam.png
!buttonup 1
!resize 160 128
-350 -600
-350 -540
!resize 320 256
!shot pizza.png
!resize 160 128
-350 -600
-470 -560
-495 -495
-505 -475
-515 -475
-560 -475
-630 -475
-640 -430
-590 -425
-588 -410
!report
!resize 320 256
!shot taps.png
!resize 160 128
-530 -400
!resize 320 256
!shot sauna.png
!resize 160 128
-588 -410
-590 -425
-640 -430
-630 -475
-560 -475
-515 -475
-505 -475
-495 -495
-470 -560
-350 -600
-350 -640
-560 -640
-700 -560
-900 -420
-900 -145
-820 -300
-760 -360
-760 -295
-700 -295
-420 -295
-380 -250
-360 -240
-300 -180
-240 -180
!report
!resize 320 256
!shot hall.png
!key p
!key p
!key p
!report
!report
!report
" -window

{
  grep -E '^(walk|report):|^calc score$' out.txt
  for f in menu pizza taps beam sauna hall; do
    echo "$f.png $(sha256sum < $f.png | cut -c1-64)"
  done
} > replay.txt

if [ -n "${NOXA_REPLAY_UPDATE:-}" ]; then
  cp replay.txt "$REF"
  echo "replay reference written to $REF"
  exit 0
fi
[ -f "$REF" ] || fail "no reference $REF"
diff -u "$REF" replay.txt > replay.diff || { cat replay.diff | head -40; fail "the session differs from the reference"; }
echo "replay ok"
