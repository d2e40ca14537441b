# The player walks onto the hall floor, looks up at the big screen and skips
# to the last five minutes (P), when the countdown grows the reminder
# "Please kill all\naudio and lights!". The reminder's lines must show whole
# on the screen (text fighting the screen's picture for depth loses about
# half its pixels) and nothing may hang below the screen's lower edge.
. "$NOXA_E2E_LIB"

WALKWAY=-147 FLOOR=-192
ROAM=0
# Seeded with a fixed clock step: the visitors walking past below the screen
# are then the same in every run.
ROUTE_HEAD="seed 5
step 50"

play_route "
-900 -145
-820 -300
-760 -360
-760 -295
-700 -295
-420 -295  hall $ROAM $WALKWAY
-380 -250
-360 -240
-300 -180
-240 -180  hall $ROAM $FLOOR
60 -180    hall $ROAM $FLOOR
35 -180
!resize 1000 800
!move 440 300
!move 500 400
!shot before.png
!key p
!shot after.png
" -window

expect_lit before after

# Rectangles of the 1000 x 800 shots: the reminder's last line on the screen
# (below the two lines of the countdown before the skip), and a band of the
# dark wall just below the screen.
REMINDER="440 628 200 24" BELOW="390 728 280 24"
read -r _ _ _ g_before _ <<< "$(pngstat before.png $REMINDER)"
read -r _ _ _ g_after _ <<< "$(pngstat after.png $REMINDER)"
# White text over the purple picture lifts the green channel by about 68.
awk "BEGIN { exit !($g_after - $g_before > 50) }" ||
  fail "the reminder barely shows on the screen (green $g_before -> $g_after)"
read -r _ _ r_before g_before b_before _ <<< "$(pngstat before.png $BELOW)"
read -r _ _ r_after g_after b_after _ <<< "$(pngstat after.png $BELOW)"
awk "BEGIN { d = ($r_after + $g_after + $b_after) - ($r_before + $g_before + $b_before); exit !(d < 6 && d > -6) }" ||
  fail "text below the screen (wall $r_before $g_before $b_before -> $r_after $g_after $b_after)"
echo "big screen countdown ok"
