# The main menu clicked through with real events in a small window: the
# settings screen's items and when "noxa.cfg" is written, the help and
# credits screens, Quit, clicks beside the items and during the intro.
. "$NOXA_E2E_LIB"

# The items hang from the window's bottom right corner; the positions below
# are their middles for this window size.
W=480
H=520
main_at() { echo "$((W - 150)) $((H - 500 + 100 * $1 + 25))"; }
settings_at() { echo "$((W - 200)) $((H - 300 + 50 * $1 + 25))"; }

# menu_script ACTION...: the loading screen, Escape through the intro at
# frame 165, then one action per frame: mI clicks main item I, sI settings
# item I (the pointer moves there in the frame before the click), an
# optional ":B" clicks button B instead of 1; esc presses Escape. The first
# action's click is at frame 166, the next one's at 167 and so on.
menu_script() {
  local f=165 a pos button
  echo "0 resize $W $H"
  echo "165 key escape"
  for a in "$@"; do
    button=1
    case "$a" in *:*) button=${a#*:}; a=${a%%:*} ;; esac
    case "$a" in
      m?) pos=$(main_at "${a#m}") ;;
      s?) pos=$(settings_at "${a#s}") ;;
      esc) echo "$((f + 1)) key escape"; f=$((f + 1)); continue ;;
      *) fail "bad action $a" ;;
    esac
    echo "$f move $pos"
    echo "$((f + 1)) click $button"
    f=$((f + 1))
  done
}

expect_cfg() {
  [ -f noxa.cfg ] || fail "no noxa.cfg, expected '$1'"
  printf "$1" > expected.cfg
  cmp -s noxa.cfg expected.cfg || fail "noxa.cfg is '$(cat noxa.cfg)', expected '$1'"
}

# Ended by the game itself, not by the end of the script.
expect_quit() {
  expect_code 0
  ! grep -q '^timedemo:' out.txt || fail "the session ran to its end instead of quitting"
  [ ! -s err.txt ] || fail "errors in the menu"
}

# The bright fraction of a rectangle of a screenshot.
bright() {
  local s
  read -r _ _ _ _ _ s _ <<< "$(pngstat "$@")"
  echo "$s"
}

# Quality item cycles 0 -> 1 -> 2 -> 0 and the antialiasing item toggles,
# each run reading what the one before wrote through "Back to main menu".
printf 'quality 0\nantialiasing 0\n' > noxa.cfg
run_noxa "$(menu_script m2 s0 s1 s2)
171 end" -window
expect_code 0
expect_line "Quality level: 0" out.txt
expect_cfg 'quality 1\nantialiasing 1\n'

# Escape from the settings screen keeps the values in memory: the quality
# raised before it is written by a later visit's "Back to main menu".
run_noxa "$(menu_script m2 s0 esc m2 s1 s2)
173 end" -window
expect_code 0
expect_line "Quality level: 1" out.txt
expect_cfg 'quality 2\nantialiasing 0\n'

run_noxa "$(menu_script m2 s0 s2)
170 end" -window
expect_code 0
expect_line "Quality level: 2" out.txt
expect_cfg 'quality 0\nantialiasing 0\n'

# Without a settings file, changes left by Escape create none; Quit ends
# the program at once with exit code 0.
rm -f noxa.cfg
run_noxa "$(menu_script m2 s0 s1 esc m4)
169 shot main.png
170 shot after_quit.png
175 end" -window
expect_quit
[ ! -e noxa.cfg ] || fail "Escape from the settings screen wrote noxa.cfg"
[ -f main.png ] || fail "Escape from the settings screen quit"
[ ! -e after_quit.png ] || fail "a frame was drawn after Quit"
awk "BEGIN { exit !($(bright main.png 0 0 200 120) == 0 && $(bright main.png $((W - 250)) 0 250 $H) > 0.02) }" \
  || fail "main.png does not show the main items"

# An existing settings file stays as it is after Escape. Help and Credits
# open their screens; a click of any button there, even where "Quit" is on
# the main screen, only goes back.
printf 'quality 1\n\n  antialiasing   0\n' > noxa.cfg
cp noxa.cfg before.cfg
run_noxa "$(menu_script m2 s1 s0 esc m1 m4:3 m3 m4:2 m4)
170 shot help.png
171 shot back_from_help.png
172 shot credits.png
173 shot back_from_credits.png
174 shot after_quit.png
180 end" -window
expect_quit
expect_line "Quality level: 1" out.txt
cmp -s noxa.cfg before.cfg || fail "Escape from the settings screen rewrote noxa.cfg: '$(cat noxa.cfg)'"
[ -f back_from_help.png ] || fail "the click on the help screen quit"
[ -f back_from_credits.png ] || fail "the click on the credits screen quit"
[ ! -e after_quit.png ] || fail "a frame was drawn after Quit"
# The help text starts in the top left corner, the credits' last lines
# under the middle; the main screen leaves both dark.
awk "BEGIN { exit !($(bright help.png 0 0 200 120) > 0.02) }" || fail "help.png shows no help text"
awk "BEGIN { exit !($(bright credits.png 0 0 200 120) == 0 && $(bright credits.png 0 370 220 45) > 0.02) }" \
  || fail "credits.png shows no credits"
for f in back_from_help back_from_credits; do
  awk "BEGIN { exit !($(bright $f.png 0 0 200 120) == 0 && $(bright $f.png 0 370 220 45) == 0) }" \
    || fail "$f.png is not the main screen"
done

# A click during the intro only ends it; "Quit" needs a click of its own.
# A click 301 pixels left of the right edge misses the items, one at 300
# hits "Quit" at its top row.
run_noxa "0 resize $W $H
165 move $(main_at 4)
166 click 1
167 shot intro_over.png
167 move $((W - 301)) $((H - 100))
168 click 1
169 shot missed.png
169 move $((W - 300)) $((H - 100))
170 click 1
170 shot after_quit.png
180 end" -window
expect_quit
[ -f intro_over.png ] || fail "the click during the intro quit"
awk "BEGIN { exit !($(bright intro_over.png $((W - 250)) 0 250 $H) > 0.02) }" || fail "the intro did not end"
[ -f missed.png ] || fail "a click left of the items quit"
[ ! -e after_quit.png ] || fail "the click on the edge of Quit did not quit"
echo "menu ok"
