# The scripted player plays the first level with a fixed seed through the
# real input path: it serves orders, goes on the security job, switches desks
# off in the last five minutes, skips ahead with P, sees the compo start and
# its scoring, and hands the game back at the start of level 2.
. "$NOXA_E2E_LIB"

echo "quality 0" > noxa.cfg
run_noxa "seed 7
step 100
$(enter_game)
167 resize 160 128
168 bot 1
169 report
170 end" -window
expect_code 0

line=$(grep '^bot: level 1 ' out.txt) || fail "no level line from the bot"
echo "$line"
# bot: level 1 success B -> A motivation M stars S orders O sleepers W money $ lit L playing P compo GameDev
read -r _ _ _ _ before _ after _ motivation _ stars _ orders _ sleepers _ money _ lit _ playing _ compo <<< "$line"
[ "$compo" = GameDev ] || fail "compo $compo"
expect_line "calc score" out.txt
# The compo's scoring: at most 20 points more than before, never below 0,
# never above 100, and lit desks cost in this compo (lights flag).
awk -v b="$before" -v a="$after" 'BEGIN { exit !(a >= 0 && a <= 100 && a <= b + 20 && b >= 0) }' \
  || fail "success $before -> $after"
[ "$lit" -ge 0 ] && [ "$playing" -ge 0 ] || fail "no desk count at the compo start"
# Ten orders at ZAP burger pay 5 ByteMoney and the megaphone.
[ "$orders" -ge 10 ] || fail "only $orders orders served"
[ "$money" -ge 10 ] || fail "money $money after a pay"
[ "$stars" -ge 1 ] || fail "no star at the end of level 1"
[ "$(report_field 169 level)" = 1 ] || fail "not in level 2 after the bot: $(grep '^report:' out.txt)"
echo "the bot played level 1"
