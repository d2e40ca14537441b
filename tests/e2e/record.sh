# A session played with real input (xdotool: keys, pointer, a click, a
# resize) and recorded with NOXA_RECORD plays again from the recording as a
# script: both runs print the same report line, the recording's last. A
# scripted session recorded the same way replays with the same reports.
. "$NOXA_E2E_LIB"

# wait_for TEXT [N]: the recording run printed N (1) lines holding TEXT.
wait_for() {
  for i in $(seq 1 300); do
    [ "$(grep -cF "$1" out.txt)" -ge "${2:-1}" ] && return 0
    kill -0 $pid 2>/dev/null || fail "the program ended before '$1'"
    sleep 0.2
  done
  kill $pid
  fail "no '$1' in time"
}

NOXA_RECORD="$WORK/session.txt" stdbuf -oL "$RUN_DIR/noxa" -window > out.txt 2> err.txt &
pid=$!
find_window
wait_for "Playing lobby.ogg"
# Without a window manager the keyboard follows the pointer: it goes onto
# the window first. A click ends the menu's intro, one on "Play" starts a
# game (clicked again until it does, for a slow machine).
xdotool mousemove --window "$win" 850 320
sleep 0.5
for i in $(seq 1 30); do
  grep -qF "Playing crowd.ogg" out.txt && break
  xdotool mousemove --window "$win" 852 321 click 1
  sleep 1
done
wait_for "Playing crowd.ogg"
sleep 1
xdotool windowsize "$win" 320 256
sleep 0.5
# The smaller window may have left the pointer, and so the keyboard, outside.
xdotool mousemove --window "$win" 160 128
sleep 0.5
xdotool keydown w
sleep 1
xdotool mousemove_relative 40 10 keydown a
sleep 0.5
xdotool keyup a keyup w key 2 key 1
sleep 0.3
xdotool click 1 key space
sleep 0.5
# Pause, leave the game for the menu, end the intro and the program.
xdotool key Escape
sleep 0.5
xdotool key y
wait_for "Playing lobby.ogg" 2
sleep 1
xdotool key Escape
sleep 0.5
xdotool key Escape
for i in $(seq 1 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.2
done
kill -0 $pid 2>/dev/null && { kill $pid; fail "Escape in the menu did not end the recorded session"; }
wait $pid
code=$?
expect_code 0
mv out.txt recorded.txt
[ -n "${NOXA_E2E_KEEP:-}" ] && mkdir -p "$NOXA_E2E_KEEP" && cp session.txt recorded.txt "$NOXA_E2E_KEEP"/

# The recording holds the seed, the clock and each kind of input given.
grep -qxE 'seed [0-9]+' session.txt || fail "no seed line in the recording"
for line in 'step [0-9]+' 'keydown w' 'keyup w' 'keydown a' 'keydown 2' 'keydown space' \
            'move [0-9]+ [0-9]+' 'buttondown 1' 'buttonup 1' 'resize 320 256' 'keydown y' 'report'; do
  grep -qxE "[0-9]+ $line" session.txt || fail "no line '$line' in the recording"
done
tail -1 session.txt | grep -qxE '[0-9]+ end' || fail "the recording does not end with 'end'"

# Played again it gives the same report.
NOXA_SCRIPT="$WORK/session.txt" timeout 600 "$RUN_DIR/noxa" -window > out.txt 2> err.txt
code=$?
expect_code 0
grep '^report: ' recorded.txt > recorded_reports.txt
grep '^report: ' out.txt > replayed_reports.txt
[ "$(wc -l < recorded_reports.txt)" = 1 ] || fail "the recorded session printed no single report"
grep -q '^report: [0-9]* pos ' recorded_reports.txt || fail "the recorded session played no game: $(cat recorded_reports.txt)"
cmp -s recorded_reports.txt replayed_reports.txt ||
  fail "the replay differs: $(cat recorded_reports.txt) / $(cat replayed_reports.txt)"
echo "record ok: $(cat replayed_reports.txt)"

# A script recorded while it plays: the recording holds its input, its clock
# and its reports, and replays them.
printf '%s\n' "seed 5" "step 40" "$(enter_game)" \
  "$GAME_START resize 160 128" "$((GAME_START + 1)) move 80 64" "$((GAME_START + 2)) keydown w" \
  "$((GAME_START + 8)) move 110 60" "$((GAME_START + 12)) keyup w" "$((GAME_START + 12)) click 1" \
  "$((GAME_START + 13)) report" "$((GAME_START + 14)) key space" "$((GAME_START + 20)) report" > script.txt
NOXA_SCRIPT="$WORK/script.txt" NOXA_RECORD="$WORK/scripted.txt" timeout 600 "$RUN_DIR/noxa" -window > out.txt 2> err.txt
code=$?
expect_code 0
grep '^report: ' out.txt > recorded_reports.txt
[ "$(wc -l < recorded_reports.txt)" = 2 ] || fail "the scripted session printed $(wc -l < recorded_reports.txt) reports, expected 2"
grep -qx '1 step 40' scripted.txt || fail "the recording of the script has not its clock step"
grep -qx 'seed 5' scripted.txt || fail "the recording of the script has not its seed"
NOXA_SCRIPT="$WORK/scripted.txt" timeout 600 "$RUN_DIR/noxa" -window > out.txt 2> err.txt
code=$?
expect_code 0
grep '^report: ' out.txt > replayed_reports.txt
cmp -s recorded_reports.txt replayed_reports.txt ||
  fail "the recorded script replays differently: $(cat recorded_reports.txt) / $(cat replayed_reports.txt)"
echo "recorded script ok"

# A recording that can not be written is an error before anything plays.
NOXA_RECORD="$WORK/no/such/folder/rec.txt" timeout 60 "$RUN_DIR/noxa" -window > out.txt 2> err.txt
code=$?
expect_code 1
expect_line "ERROR: Can not write $WORK/no/such/folder/rec.txt" err.txt
