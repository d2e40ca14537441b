# A seeded session in which the radio's clip and a compo's video play is
# recorded with an audio device that races ahead of real time (the disk
# driver without pacing), then replayed with one that keeps real time (the
# dummy driver). The visitors switch off under the radio and the compo is
# scored after its video, so every report line (the hall's desks still lit
# and playing among them) must come out the same: what the rules read of the
# clip and the video follows game time, not the threads'.
. "$NOXA_E2E_LIB"

{
  echo "seed 3"
  echo "step 100"
  enter_game
  echo "168 resize 320 256"
  # The cheat hands over every tool; P skips to the last five minutes.
  f=170
  for k in q u b e x; do echo "$f key $k"; f=$((f + 2)); done
  echo "182 key p"
  echo "184 report"
  # The radio calls in the NOXA: its clip lasts about 12 s of game time.
  echo "186 key 3"
  echo "188 click 1"
  for f in 190 220 250 280 310 340; do echo "$f report"; done
  # To the last minute and the compo: its video and music play to the level's end.
  echo "342 key p"
  echo "344 key p"
  for f in 346 400 450 500 545 550 560; do echo "$f report"; done
  echo "562 end"
} > script.txt

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=0 \
  NOXA_SCRIPT="$WORK/script.txt" NOXA_RECORD="$WORK/session.txt" timeout 600 "$RUN_DIR/noxa" -window > recorded.txt 2> err.txt
code=$?
expect_code 0
grep -q 'Playing noxa.ogv' recorded.txt || fail "the radio's clip did not play"
grep -qE 'Playing (demo|kade).ogv' recorded.txt || fail "the compo's video did not play"

SDL_AUDIODRIVER=dummy NOXA_SCRIPT="$WORK/session.txt" timeout 600 "$RUN_DIR/noxa" -window > out.txt 2> err.txt
code=$?
expect_code 0
grep '^report: ' recorded.txt > recorded_reports.txt
grep '^report: ' out.txt > replayed_reports.txt
[ "$(wc -l < recorded_reports.txt)" -ge 14 ] || fail "too few reports: $(wc -l < recorded_reports.txt)"
diff recorded_reports.txt replayed_reports.txt > diff.txt || { cat diff.txt; fail "the replay's reports differ"; }

# The radio did its work: fewer desks lit during the clip than before it,
# and the level went on to the next compo after the scoring.
lit_before=$(report_field 184 lit)
lit_after=$(report_field 340 lit)
[ -n "$lit_before" ] && [ -n "$lit_after" ] || fail "no lit count in the reports"
[ "$lit_after" -lt "$lit_before" ] || fail "no desk switched off under the radio ($lit_before -> $lit_after)"
[ "$(report_field 560 level)" = 1 ] || fail "the level did not end after the compo"
echo "radio and compo video replay exactly ($lit_before -> $lit_after desks lit)"
