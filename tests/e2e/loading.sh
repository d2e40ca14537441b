# The loading screen: every asset of the three tables loads behind it, it
# shows its percentage, and Escape leaves at once with exit code 0.
. "$NOXA_E2E_LIB"

run_noxa "100 shot loading.png
101 key escape" -window
expect_code 0
read -r _ _ _ _ _ centre _ <<< "$(pngstat loading.png 400 370 200 40)"
read -r _ _ _ _ _ corner _ <<< "$(pngstat loading.png 0 0 300 300)"
awk "BEGIN { exit !($centre > 0.02 && $corner == 0) }" || fail "no progress text in the middle ($centre, $corner)"
grep -q '^Loading ' out.txt || fail "nothing loaded"
! grep -qxF "Loading smoke.png" out.txt || fail "smoke.png loaded after Escape"
! grep -q "^Playing lobby.ogg" out.txt || fail "the menu opened after Escape"
[ ! -s err.txt ] || fail "errors while loading"

# Without Escape every texture, sound and model of the tables loads, then
# "smoke.png", and the menu's music starts.
run_noxa "170 end" -window
expect_code 0
expect_line "Loading smoke.png" out.txt
expect_line "Loading crowd.ogg" out.txt
expect_line "Loading kiuas.obj" out.txt
expect_line "Loading person_000008.obj" out.txt
expect_line "Playing lobby.ogg" out.txt
[ "$(grep -c '^Loading .*\.ogg$' out.txt)" = 30 ] || fail "not 30 sounds"
[ ! -s err.txt ] || fail "errors while loading"
echo "loading ok"
