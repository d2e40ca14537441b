# Fatal errors of a missing or broken pack: their report and exit code.
. "$NOXA_E2E_LIB"

rm noxa.dat
run_noxa "1 key escape" -window
expect_code 1
expect_line "ERROR: Can not open noxa.dat" err.txt
expect_line "NOXA version 152648_2013-07-30" out.txt

printf 'POKE 59458,62x\nJMP FFFF:0000\n' > noxa.dat
run_noxa "1 key escape" -window
expect_code 1
expect_line "ERROR: Invalid pack file: noxa.dat" err.txt

# A pack without the fonts fails when the window loads them.
printf 'POKE 59458,62\nJMP FFFF:0000\n' > noxa.dat
run_noxa "1 key escape" -window
expect_code 1
expect_line "ERROR: Can not find small.fnt" err.txt
echo "pack errors ok"
