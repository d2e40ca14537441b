// The sounds and musics of the pack, one function per file. Each returns the
// finished stereo buffer, ready for encoding; all randomness comes from
// fixed seeds.
#pragma once

#include "synth.h"

namespace snd {

// Effects (sfx.cpp).
Buffer flashlight_click(bool on);
Buffer electric_gun();
Buffer gun_empty();
Buffer radio_deny();
Buffer radio_jingle();
Buffer screen_off();
Buffer phone_ring();
Buffer toilet_flush();
Buffer cash_register();
Buffer upgrade_chime();
Buffer drink_can();
Buffer applause();
Buffer fail_trombone();
Buffer pail_filling(int variant);
Buffer stove_hiss(int variant);

// Voices (voices.cpp). Speech comes from espeak-ng when it is installed,
// otherwise from the built-in formant babble.
Buffer megaphone_call(int variant);    // 1..4
Buffer hey();
Buffer curse(int variant);             // 1..2
Buffer grumble();
Buffer jump_grunt(int variant);        // 1..2
Buffer gibberish();
Buffer crowd_loop();

// Formant speech-like babble: `syllables` syllables at about `rate` per
// second around `pitch_hz`. Shared by the crowd and the voice fallback.
Mono babble(uint64_t seed, int syllables, double pitch_hz, double rate);
// One sung/said vowel ("a", "e", "i", "o", "u") with a pitch glide.
Mono vowel(char v, double seconds, double pitch_from, double pitch_to);

// Musics (music.cpp).
Buffer music_lobby();
Buffer music_pop();
Buffer music_chip();
Buffer music_rock();
Buffer music_demo();
Buffer music_kade();
Buffer music_noxa();

}  // namespace snd
