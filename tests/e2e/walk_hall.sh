# The player walks from the start to the ZAP burger counter and the ES stand,
# through the south-west corridor into the hall, up the south stand's aisle,
# across the hall floor, out through the south-east corridor to the battery
# stand and both toilets, up the east stair and along the upper floor to the
# security guy. Modes and worlds change where the regions say. The shots
# look over the stand and across the hall floor at the big screen.
. "$NOXA_E2E_LIB"

# Heights of the player's centre: ring lower and upper floor, hall walkway,
# hall floor, the stand's top tier.
RING=-138 UPPER=-8 WALKWAY=-147 FLOOR=-192 TOP_TIER=-123
ROAM=0 BATHROOM=1 BURGER=2 ES_SHOP=6 BATTERY_SHOP=7 SECURITY=9

play_route "
-900 -145  ring $ROAM $RING
-770 -145  ring $BURGER $RING
!resize 640 512
!shot burger.png
!resize 160 128
-820 -300
-760 -360
-715 -360  ring $ES_SHOP $RING
-760 -295
-700 -295  ring $ROAM $RING
-420 -295  hall $ROAM $WALKWAY
-380 -250
-360 -240  hall $ROAM $WALKWAY
-340 -305
-290 -305
-290 -400  hall $ROAM $TOP_TIER
-290 -375
!resize 640 512
!shot stand.png
!resize 160 128
-290 -310
-340 -300
-360 -240
-300 -180
-240 -180  hall $ROAM $FLOOR
60 -180    hall $ROAM $FLOOR
35 -180
!resize 640 512
!shot hall.png
!resize 160 128
110 -230
150 -205   hall $ROAM $WALKWAY
300 -205
470 -205
530 -205   ring $ROAM $RING
560 -300
330 -530
235 -560
235 -605   ring $BATTERY_SHOP $RING
235 -560
330 -530
560 -300
580 -100
600 90
530 60
530 45     ring $BATHROOM $RING
560 80
450 120
440 160
495 155    ring $BATHROOM $RING
440 160
450 120
560 90
605 140
640 140
640 125
640 -130   ring $ROAM $UPPER
600 -200
585 -260
180 -666
-100 -712  ring $SECURITY $UPPER
" -window

expect_lit burger stand hall
echo "walk through the hall ok"
