# The player walks from the start up the west stair and along the upper floor
# to the Amiga guy in the oldskool corner.
. "$NOXA_E2E_LIB"

RING=-138 UPPER=-8
ROAM=0 AMIGA_GUY=5

# The Amiga guy sits on either side of his desk at (-430, 505): the last
# goal ends within reach of both seats.
play_route "
-975 -215  ring $ROAM $RING
-975 40    ring $ROAM $UPPER
-900 60
!resize 640 512
!shot upper.png
!resize 160 128
-820 10
-640 370
-450 470   ring $ROAM $UPPER
-450 515   ring $AMIGA_GUY $UPPER
!resize 640 512
!shot amiga.png
" -window

expect_lit upper amiga
echo "walk to the upper floor ok"
