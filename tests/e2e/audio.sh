# Real audio through SDL's disk driver: the menu's lobby music is mixed into
# the output file, written at the pace of the buffers.
. "$NOXA_E2E_LIB"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" SDL_DISKAUDIODELAY=25
run_noxa "165 key escape
230 end" -window
expect_code 0
[ -s audio.raw ] || fail "no audio was written"
# 16-bit stereo samples: the music must not be silence.
peak=$(od -An -v -t d2 -w2 audio.raw | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }')
[ "$peak" -gt 1000 ] || fail "the mixed audio is silent (peak $peak)"
echo "audio ok (peak $peak)"
