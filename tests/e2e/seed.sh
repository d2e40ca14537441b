# A seeded session repeats exactly: two runs of one script with "seed N"
# print the same report lines and save identical screenshots, NOXA_SEED
# gives the same run as the script line, and another seed another arena.
. "$NOXA_E2E_LIB"

session() {
  local seed_line="$1" tag="$2"
  run_noxa "$seed_line
step 50
$(enter_game)
167 resize 320 256
170 keydown w
190 keyup w
190 move 250 128
200 report
201 shot $tag-a.png
202 move 160 160
230 keydown d
240 keyup d
250 report
251 shot $tag-b.png
252 end" -window
  expect_code 0
  grep '^report:' out.txt > "$tag.reports"
  [ "$(wc -l < "$tag.reports")" = 2 ] || fail "$tag: expected two report lines"
}

session "seed 4242" one
session "seed 4242" two
NOXA_SEED=4242 session "" env
NOXA_SEED=4242 session "seed 17" other

for run in two env; do
  cmp -s one.reports "$run.reports" || fail "$run: report lines differ from the first run"
  for shot in a b; do
    cmp -s "one-$shot.png" "$run-$shot.png" || fail "$run: screenshot $shot differs from the first run"
  done
done
if cmp -s one-a.png other-a.png && cmp -s one-b.png other-b.png; then
  fail "another seed gave the same screenshots"
fi

# A bad seed is refused with the line's text or the variable's value.
run_noxa "seed -3
1 end" -window
expect_code 1
grep -qF "Invalid script line 1: seed -3" err.txt || fail "no error for a negative seed"
NOXA_SEED=abc run_noxa "1 end" -window
expect_code 1
grep -qF "Invalid NOXA_SEED: abc" err.txt || fail "no error for a bad NOXA_SEED"
echo "seeded sessions repeat"
