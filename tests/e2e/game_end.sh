# Whole games to their end through the real input path, on a fixed clock.
#
# Won: each level the cheat (q u b e x) fills the needs, three P presses skip
# to the compo's start, and the cheat again before the verdict keeps the
# motivation over a star. The last compo, "Demo", starts with its film; the
# scoring runs eleven times; the stars show from 10 s before each level's
# end; the results screen says the party was made; Escape brings the menu
# back; the usage report carries the last level's index; exit code 0.
#
# Lost: an idle player who only skips to each compo. The needs fall by the
# rules' rates over each level's 620 s (bladder 0.1, sleep 0.05, hygiene 0.03
# a second) and the scoring leaves no NOXA success with every desk lit: after
# the first compo the motivation is (38 + 69 + 81.4 + 0) / 4 = 47.1, one star;
# after the second (0 + 38 + 62.8 + 0) / 4 = 25.2, under one star (26), so
# the game ends at "Fast music".
. "$NOXA_E2E_LIB"

LEVEL_FRAMES=220

# level_script FIRST_FRAME CHEAT(0/1): one level's input from its first frame.
level_script() {
  local f=$1 cheat=$2 k
  if [ "$cheat" = 1 ]; then
    for k in q u b e x; do echo "$f key $k"; f=$((f + 2)); done
  else
    f=$((f + 10))
  fi
  echo "$f key p"; echo "$((f + 2)) key p"; echo "$((f + 4)) key p"
  if [ "$cheat" = 1 ]; then
    f=$((f + 50))
    for k in q u b e x; do echo "$f key $k"; f=$((f + 2)); done
  fi
}

# Listens for the usage report on the build's report host (localhost:80)
# and writes its request line to request.txt.
listen_for_report() {
  python3 - > request.txt 2> server_err.txt <<'PY' &
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 80))
s.listen(1)
s.settimeout(900)
conn, _ = s.accept()
data = b""
while b"\r\n\r\n" not in data:
    chunk = conn.recv(4096)
    if not chunk:
        break
    data += chunk
sys.stdout.write(data.decode(errors="replace").split("\r\n")[0] + "\n")
conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")
conn.close()
PY
  server=$!
  sleep 0.5
  kill -0 $server 2>/dev/null
}

# expect_report LEVEL: the usage report, when it could be listened for,
# carries the 0-based index of the level reached.
expect_report() {
  if [ $report_checked = 1 ]; then
    wait $server
    grep -qE "^POST /noxa\?version=[^&]+&os=[^&]+&time=[0-9]+&level=$1 HTTP/1.1\$" request.txt ||
      fail "the usage report does not carry level index $1: $(cat request.txt) $(cat server_err.txt)"
  else
    echo "usage report not checked: localhost:80 can not be listened on here"
  fi
}

# ---- a won game ----
{
  echo "seed 7"
  echo "step 100"
  enter_game
  echo "168 resize 320 256"
  f=170
  for level in $(seq 0 10); do
    level_script $f 1
    [ $level = 10 ] && { echo "$((f + 75)) resize 640 512"; echo "$((f + 100)) shot before_stars.png"
                         echo "$((f + 100)) report"; echo "$((f + 160)) shot stars.png"; }
    f=$((f + LEVEL_FRAMES))
  done
  echo "$f report"
  echo "$f shot results.png"
  echo "$((f + 2)) key escape"
  echo "$((f + 40)) end"
} > script.txt
report_checked=0
listen_for_report && report_checked=1
run_noxa "$(cat script.txt)" -window
expect_code 0
[ -s err.txt ] && fail "errors: $(head -3 err.txt)"
[ "$(grep -c '^calc score$' out.txt)" = 11 ] || fail "the scoring ran $(grep -c '^calc score$' out.txt) times, not 11"
films=$(grep -cE '^Playing (demo|kade)\.ogv$' out.txt)
[ "$films" = 11 ] || fail "$films compo films started, not 11"
grep -E '^Playing (demo|kade)\.(ogv|ogg)$' out.txt | tail -2 | sort | awk -F. '{print $1}' | uniq | wc -l | grep -qx 1 ||
  fail "the last compo's film and music differ"
[ "$(report_field "$f" level)" = 10 ] || fail "the results came at level $(report_field "$f" level), not the last"
# After the results, Escape brings the menu back: its music starts again.
[ "$(grep -c '^Playing lobby.ogg$' out.txt)" -ge 2 ] || fail "the menu did not come back after the results"
# The stars: the band where they stand is dark before the verdict and lit after.
read -r _ _ _ _ _ before _ <<< "$(pngstat before_stars.png 200 256 240 100)"
read -r _ _ _ _ _ after _ <<< "$(pngstat stars.png 200 256 240 100)"
awk "BEGIN { exit !($after > $before + 0.05) }" || fail "no stars 10 s before the end ($before -> $after bright)"
# expect_results_panel FILE W H HEADLINE_Y won|lost: the results panel darkens the
# view behind it, and its headline shows in its colour: gold for a party made
# (red over blue), red for motivation run out (red over green).
expect_results_panel() {
  local r g b bright
  # A strip inside the panel's left margin, beside the compo names.
  read -r _ _ r g b bright _ <<< "$(pngstat "$1" 14 $(($3 / 2 - 50)) 16 100)"
  awk "BEGIN { exit !($r + $g + $b < 150) }" || fail "no dark results panel on $1 ($r $g $b)"
  read -r _ _ r g b bright _ <<< "$(pngstat "$1" $(($2 / 2 - 170)) "$4" 340 30)"
  awk "BEGIN { exit !($bright > 0.05) }" || fail "no headline on $1 ($bright bright)"
  if [ "$5" = won ]; then
    awk "BEGIN { exit !($r > $b + 5) }" || fail "the headline on $1 is not gold ($r $g $b)"
  else
    awk "BEGIN { exit !($r > $g + 20) }" || fail "the headline on $1 is not red ($r $g $b)"
  fi
}
expect_results_panel results.png 640 512 20 won
[ "$(report_field "$f" timer | cut -c1)" = - ] || fail "the results did not come after the level's end"
expect_report 10

# ---- a lost game ----
lost_end=$((170 + 2 * LEVEL_FRAMES - 2))
{
  echo "seed 7"
  echo "step 100"
  enter_game
  echo "168 resize 320 256"
  for level in 0 1; do level_script $((170 + level * LEVEL_FRAMES)) 0; done
  echo "$((lost_end - 20)) resize 640 512"
  echo "$lost_end report"
  echo "$lost_end shot lost.png"
  echo "$((lost_end + 2)) key escape"
  echo "$((lost_end + 40)) end"
} > script.txt
report_checked=0
listen_for_report && report_checked=1
run_noxa "$(cat script.txt)" -window
expect_code 0
expect_report 1
[ "$(grep -c '^calc score$' out.txt)" = 2 ] || fail "the lost game scored $(grep -c '^calc score$' out.txt) compos, not 2"
[ "$(report_field "$lost_end" level)" = 1 ] || fail "the lost game ended at level $(report_field "$lost_end" level), not at the second"
[ "$(grep -c '^Playing lobby.ogg$' out.txt)" -ge 2 ] || fail "the menu did not come back after the lost game"
expect_results_panel lost.png 640 512 120 lost
echo "won all eleven compos; lost at the second when idle"
