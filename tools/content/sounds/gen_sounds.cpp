// noxa-gen-sounds: synthesizes every sound effect and music of the pack and
// writes them as stereo 44100 Hz Ogg Vorbis files.
#include "encode.h"
#include "sounds.h"

#include "common/content.h"
#include "platform/asset_tables.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Decides two things in main: SFX entries get lead-in silence and the higher quality, MUSIC
// entries are encoded at the length they were rendered.
enum Kind {
    SFX,     // decoded into memory and played once
    MUSIC,   // streamed; loops and musics must not be shifted
};

// One output file. The name serves both as the key compared with sound_table and as the file name
// passed to write_file, so it must match the table letter for letter.
struct Entry {
    const char* name;
    std::function<snd::Buffer()> make;
    Kind kind;
};

const float SFX_QUALITY = 0.4f;     // Vorbis VBR quality, -0.1 .. 1
const float MUSIC_QUALITY = 0.35f;
// The mixer reads a sound up to 49 frames ahead of its position (the
// inter-aural delay), so at the centre the first 49 frames are never heard
// and every sound needs at least 50 frames. Effects get that much silence in
// front, so that their attacks are heard whole at every pan.
const size_t MIX_LOOKAHEAD = 50;

// The order here is part of the output: main numbers the streams from 1 in list order, so
// crowd.ogg gets serial 1 and curse1.ogg 2. An entry inserted in the middle changes the bytes of
// the files after it, so add new ones at the end to leave the others alone.
std::vector<Entry> entries()
{
    using namespace snd;
    return {
        {"crowd.ogg", crowd_loop, MUSIC},
        {"curse1.ogg", [] { return curse(1); }, SFX},
        {"curse2.ogg", [] { return curse(2); }, SFX},
        {"electricgun.ogg", electric_gun, SFX},
        {"flashlightoff.ogg", [] { return flashlight_click(false); }, SFX},
        {"flashlighton.ogg", [] { return flashlight_click(true); }, SFX},
        {"noxa1.ogg", [] { return megaphone_call(1); }, SFX},
        {"noxa2.ogg", [] { return megaphone_call(2); }, SFX},
        {"noxa3.ogg", [] { return megaphone_call(3); }, SFX},
        {"noxa4.ogg", [] { return megaphone_call(4); }, SFX},
        {"noxadeny.ogg", radio_deny, SFX},
        {"noxaon.ogg", radio_jingle, SFX},
        {"screen.ogg", screen_off, SFX},
        {"ringring.ogg", phone_ring, SFX},
        {"wc.ogg", toilet_flush, SFX},
        {"cashregister.ogg", cash_register, SFX},
        {"upgrade.ogg", upgrade_chime, SFX},
        {"esparinaa.ogg", drink_can, SFX},
        {"heratys.ogg", grumble, SFX},
        {"hyppy1.ogg", [] { return jump_grunt(1); }, SFX},
        {"hyppy2.ogg", [] { return jump_grunt(2); }, SFX},
        {"egempty.ogg", gun_empty, SFX},
        {"lapi.ogg", applause, SFX},
        {"fail.ogg", fail_trombone, SFX},
        {"gibberish.ogg", gibberish, SFX},
        {"hey.ogg", hey, SFX},
        {"vedenotto1.ogg", [] { return pail_filling(1); }, SFX},
        {"vedenotto2.ogg", [] { return pail_filling(2); }, SFX},
        {"kiuas1.ogg", [] { return stove_hiss(1); }, SFX},
        {"kiuas2.ogg", [] { return stove_hiss(2); }, SFX},
        {"lobby.ogg", music_lobby, MUSIC},
        {"arenapoppt1.ogg", music_pop, MUSIC},
        {"noxaz.ogg", music_chip, MUSIC},
        {"vemorock.ogg", music_rock, MUSIC},
        {"demo.ogg", music_demo, MUSIC},
        {"kade.ogg", music_kade, MUSIC},
        {"noxa.ogg", music_noxa, MUSIC},
    };
}

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    // The steady clock does not jump when the system time is set.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir = content::begin(argc, argv, "noxa-gen-sounds");
    try {
        std::vector<Entry> all = entries();
        // Runs before any synthesis, so a missing generator stops the program before a sound is
        // written. The test goes one way: an entry that the table lacks is still rendered and
        // written.
        for (size_t i = 0; i < SOUND_ROWS; ++i) {
            bool found = false;
            for (const Entry& e : all) found = found || std::strcmp(e.name, sound_table[i]) == 0;
            if (!found)
                throw std::runtime_error(std::string("No generator for ") + sound_table[i]);
        }
        auto start = std::chrono::steady_clock::now();
        double synth_s = 0.0, encode_s = 0.0, audio_s = 0.0;
        int serial = 1;
        for (const Entry& e : all) {
            auto t0 = std::chrono::steady_clock::now();
            snd::Buffer b = e.make();
            if (e.kind == SFX) {
                // Starts from 50 silent frames, about 1.1 ms, and appends the sound to both sides.
                // The swaps then hand the longer vectors to b, so encoding, length and statistics
                // below all see the padded sound.
                snd::Buffer padded(MIX_LOOKAHEAD);
                padded.left.insert(padded.left.end(), b.left.begin(), b.left.end());
                padded.right.insert(padded.right.end(), b.right.begin(), b.right.end());
                b.left.swap(padded.left);
                b.right.swap(padded.right);
            }
            // An effect has its 50 frames by now, so the test matters for music, which is not
            // padded.
            if (b.frames() < MIX_LOOKAHEAD)
                throw std::runtime_error(std::string("Sound too short: ") + e.name);
            double t_synth = seconds_since(t0);
            t0 = std::chrono::steady_clock::now();
            float quality = e.kind == SFX ? SFX_QUALITY : MUSIC_QUALITY;
            std::vector<uint8_t> ogg = snd::encode_ogg(b, quality, serial++);
            double t_encode = seconds_since(t0);
            content::write_file(dir, e.name, ogg);
            double len = double(b.frames()) / snd::RATE;
            std::printf("%-18s %7.2f s  %8zu bytes  synth %.2f s  encode %.2f s\n", e.name, len, ogg.size(), t_synth,
                        t_encode);
            synth_s += t_synth;
            encode_s += t_encode;
            audio_s += len;
        }
        // The total can exceed synthesis plus encoding because it also covers writing the files
        // and printing.
        std::printf("sounds: %.1f s of audio, synthesis %.1f s, encoding %.1f s, total %.1f s\n", audio_s, synth_s,
                    encode_s, seconds_since(start));
    } catch (const std::exception& e) {
        // Files written before the failure stay in the directory; the exit code of 1 is what tells
        // the caller that the set is incomplete.
        std::fprintf(stderr, "noxa-gen-sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
