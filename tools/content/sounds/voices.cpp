// Voices: speech from espeak-ng (run at content-build time, deterministic
// for a given installation) shaped into megaphone calls, shouts and
// mumbles; formant babble for the crowd and when espeak-ng is missing.
#include "sounds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace snd {

namespace {

using content::ContentRng;

struct VowelShape {
    char name;
    double f1, f2, f3;   // Hz
};

const VowelShape VOWELS[6] = {
    {'a', 730, 1090, 2440}, {'e', 530, 1840, 2480}, {'i', 300, 2250, 3000},
    {'o', 570, 840, 2410},  {'u', 320, 870, 2240},  {'y', 660, 1700, 2400},
};

const VowelShape& find_vowel(char v)
{
    for (const VowelShape& s : VOWELS)
        if (s.name == v)
            return s;
    return VOWELS[0];
}

// A voice tract: glottal source through three formant resonators whose
// centre frequencies glide toward their targets.
struct Tract {
    Osc glottis;
    OnePole soften;
    Biquad f[3];
    double cur[3] = {500, 1500, 2500};
    double target[3] = {500, 1500, 2500};
    Biquad fric;
    int counter = 0;

    Tract()
    {
        soften.set(2200.0);
        fric.highpass(3000.0);
    }
    void aim(const VowelShape& v)
    {
        target[0] = v.f1;
        target[1] = v.f2;
        target[2] = v.f3;
    }
    float run(double pitch_hz, float voiced, float hiss, content::ContentRng& rng)
    {
        if ((counter++ & 15) == 0) {
            static const double Q[3] = {4.0, 7.0, 10.0};
            for (int k = 0; k < 3; ++k) {
                cur[k] += (target[k] - cur[k]) * 0.08;
                f[k].bandpass(cur[k], Q[k]);
            }
        }
        float n = noise(rng);
        float src = voiced * (soften.run(glottis.saw(pitch_hz)) + 0.15f * n);
        float v = 1.0f * f[0].run(src) + 0.6f * f[1].run(src) + 0.3f * f[2].run(src);
        return v + hiss * 0.3f * fric.run(n);
    }
};

// espeak-ng speaking `text` into a mono buffer at 44100 Hz, pitch-shifted by
// `pitch`. Returns an empty buffer when espeak-ng is not available.
Mono speak(const char* voice, int speed, int pitch_param, const char* text, double pitch)
{
    std::string cmd = std::string("espeak-ng -v ") + voice + " -s " + std::to_string(speed) + " -p " +
                      std::to_string(pitch_param) + " --stdout '" + text + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return {};
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    if (pclose(p) != 0 || bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return {};
    uint32_t rate = uint32_t(bytes[24]) | uint32_t(bytes[25]) << 8 | uint32_t(bytes[26]) << 16 |
                    uint32_t(bytes[27]) << 24;
    // espeak-ng writes a streaming header whose sizes are placeholders:
    // the samples are everything after the "data" tag.
    size_t at = 12;
    while (at + 8 <= bytes.size() && std::memcmp(&bytes[at], "data", 4) != 0) {
        uint32_t len = uint32_t(bytes[at + 4]) | uint32_t(bytes[at + 5]) << 8 | uint32_t(bytes[at + 6]) << 16 |
                       uint32_t(bytes[at + 7]) << 24;
        at += 8 + len;
    }
    at += 8;
    if (at >= bytes.size() || rate == 0)
        return {};
    Mono raw;
    for (size_t i = at; i + 1 < bytes.size(); i += 2)
        raw.push_back(float(int16_t(uint16_t(bytes[i] | bytes[i + 1] << 8))) / 32768.0f);
    // Trim the leading and trailing silence.
    size_t first = 0, last = raw.size();
    while (first < last && std::fabs(raw[first]) < 0.003f) ++first;
    while (last > first && std::fabs(raw[last - 1]) < 0.003f) --last;
    raw = Mono(raw.begin() + long(first), raw.begin() + long(last));
    return resample(raw, double(rate), pitch);
}

// Speech, or babble of about the same length when espeak-ng is missing.
Mono speech(const char* voice, int speed, int pitch_param, const char* text, double pitch, uint64_t seed,
            double babble_pitch)
{
    Mono m = speak(voice, speed, pitch_param, text, pitch);
    if (m.empty()) {
        static bool warned = false;
        if (!warned)
            std::fprintf(stderr, "noxa-gen-sounds: espeak-ng not available, voices become formant babble\n");
        warned = true;
        int syllables = std::max(1, int(std::strlen(text) / 3));
        m = babble(seed, syllables, babble_pitch, 5.0);
    }
    Biquad hp;
    hp.highpass(90.0);
    filter(m, hp);
    fade_in(m, 0.003);
    fade_out(m, 0.01);
    return m;
}

// A voice in the hall: dry speech with a little room around it.
Buffer in_room(Mono m, float room, float wet, double tail_s, float peak)
{
    m.resize(m.size() + frames_of(tail_s), 0.0f);
    Buffer b = to_stereo(m, 0.2f, 1.0f);
    reverb(b, room, 0.5f, wet, false);
    fade_out(b, 0.05);
    normalize(b, peak);
    return b;
}

}  // namespace

Mono vowel(char v, double seconds, double pitch_from, double pitch_to)
{
    ContentRng rng(uint64_t(v) * 7919u);
    Tract tract;
    tract.aim(find_vowel(v));
    for (int k = 0; k < 3; ++k) tract.cur[k] = tract.target[k];
    Mono m(frames_of(seconds));
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        double pitch = pitch_from + (pitch_to - pitch_from) * t / seconds;
        m[i] = tract.run(pitch, adsr(t, 0.05, 0.1, 0.8, 0.2, seconds - 0.2), 0.05f, rng);
    }
    normalize(m, 1.0f);
    return m;
}

Mono babble(uint64_t seed, int syllables, double pitch_hz, double rate)
{
    ContentRng rng(seed);
    std::vector<double> starts, lengths;
    double t = 0.02;
    for (int s = 0; s < syllables; ++s) {
        double len = rng.range(0.7, 1.3) / rate;
        starts.push_back(t);
        lengths.push_back(len);
        t += len;
    }
    double total = t + 0.1;
    Mono m(frames_of(total));
    Tract tract;
    size_t syl = 0;
    bool fricative = false;
    float declination = 0.0f;
    double syllable_pitch = 1.0, pitch_glide = 1.0, jitter = 0.0;
    for (size_t i = 0; i < m.size(); ++i) {
        double now = double(i) / RATE;
        while (syl < starts.size() && now >= starts[syl]) {
            tract.aim(VOWELS[rng.below(6)]);
            syllable_pitch = rng.range(0.75, 1.35);
            fricative = rng.frac() < 0.5;
            ++syl;
        }
        if (syl == 0)
            continue;
        double u = now - starts[syl - 1];
        double len = lengths[syl - 1];
        // Each syllable: consonant onset, vowel, release.
        float voiced = u < 0.03 ? float(u / 0.03) : (u > len - 0.04 ? float(std::max(0.0, (len - u) / 0.04)) : 1.0f);
        if (syl == starts.size() && u > len)
            voiced = 0.0f;
        float hiss = fricative && u < 0.07 ? 1.5f : 0.0f;
        declination = float(now / total);
        // Intonation: each syllable aims at its own pitch and the phrase falls.
        pitch_glide += (syllable_pitch - pitch_glide) * 0.0008;
        jitter += (noise(rng) * 0.5 - jitter) * 0.01;
        double pitch = pitch_hz * pitch_glide * (1.0 + 0.04 * jitter) * (1.15 - 0.25 * declination) *
                       (1.0 + 0.03 * std::sin(now * 9.0 + double(seed % 100)));
        m[i] = tract.run(pitch, voiced * 0.8f, hiss, rng);
    }
    normalize(m, 0.9f);
    return m;
}

Buffer megaphone_call(int variant)
{
    static const char* const CALLS[4] = {
        "Turn off your lights!",
        "Audio off, please!",
        "Kill the speakers, the compo is starting!",
        "Lights out, people! Screens off!",
    };
    const char* text = CALLS[(variant - 1) & 3];
    Mono m = speech("en+m3", 140, 60, text, 1.0 + 0.03 * variant, uint64_t(60 + variant), 130.0);
    // The horn: a narrow, nasal band, driven into distortion.
    Biquad hp, lp, horn, hp2, lp2;
    hp.highpass(500.0, 0.9);
    lp.lowpass(3300.0, 0.9);
    horn.peak(1700.0, 1.5, 8.0);
    hp2.highpass(420.0);
    lp2.lowpass(3800.0);
    normalize(m, 1.0f);
    for (float& v : m) {
        float x = horn.run(lp.run(hp.run(v)));
        x = std::tanh(5.0f * x) * 0.6f;
        v = lp2.run(hp2.run(x));
    }
    if (variant == 1) {
        // Feedback squeal as the megaphone is switched on.
        Mono squeal(frames_of(0.35));
        Osc o;
        for (size_t i = 0; i < squeal.size(); ++i) {
            double t = double(i) / RATE;
            squeal[i] = 0.15f * o.sine(2900.0) * float(t / 0.35) * float(t < 0.3 ? 1.0 : (0.35 - t) / 0.05);
        }
        squeal.insert(squeal.end(), m.begin(), m.end());
        m.swap(squeal);
    }
    return in_room(m, 0.85f, 0.45f, 0.8, 0.45f);
}

Buffer hey()
{
    Mono m = speech("en+m3", 170, 55, "Hey!", 1.05, 70, 140.0);
    return in_room(m, 0.5f, 0.2f, 0.3, 0.8f);
}

Buffer curse(int variant)
{
    Mono m = variant == 1 ? speech("en+m1", 175, 60, "Oh, come on!", 1.0, 71, 130.0)
                          : speech("en+m2", 160, 65, "Nooo! My demo!", 1.04, 72, 150.0);
    return in_room(m, 0.5f, 0.2f, 0.3, 0.8f);
}

Buffer grumble()
{
    Mono m = speech("en+m7", 115, 25, "Hmmm... Wha? Five more minutes...", 0.95, 73, 100.0);
    return in_room(m, 0.4f, 0.15f, 0.3, 0.8f);
}

Buffer jump_grunt(int variant)
{
    Mono m = variant == 1 ? speech("en+m3", 200, 40, "hup!", 1.0, 74, 120.0)
                          : speech("en+m3", 200, 50, "hah!", 1.0, 75, 130.0);
    return in_room(m, 0.3f, 0.1f, 0.15, 0.7f);
}

Buffer gibberish()
{
    // Hurried nonsense talk from made-up syllables.
    ContentRng rng(76);
    static const char CONS[] = "bdfghklmnprstvz";
    static const char VOWS[] = "aeiou";
    std::string text;
    for (int w = 0; w < 14; ++w) {
        int syl = 1 + rng.below(3);
        for (int s = 0; s < syl; ++s) {
            text += CONS[rng.below(int(sizeof CONS) - 1)];
            text += VOWS[rng.below(int(sizeof VOWS) - 1)];
        }
        text += (w % 5 == 4) ? ", " : " ";
    }
    text += "okay?";
    Mono m = speech("en+m1", 240, 40, text.c_str(), 1.0, 77, 115.0);
    return in_room(m, 0.4f, 0.15f, 0.3, 0.8f);
}

Buffer crowd_loop()
{
    const double LOOP_S = 24.0;
    ContentRng rng(80);
    Buffer b(frames_of(LOOP_S));
    for (int talker = 0; talker < 80; ++talker) {
        bool low = rng.frac() < 0.65;
        double pitch = low ? rng.range(95.0, 140.0) : rng.range(180.0, 250.0);
        float pan = float(rng.range(-0.9, 0.9));
        float gain = float(rng.range(0.1, 0.2));
        Biquad distance, thin;
        distance.lowpass(rng.range(2000.0, 4500.0));
        thin.highpass(250.0);
        // Phrases and pauses fill one turn of the loop; the last phrase wraps
        // over the start.
        double t = rng.range(0.0, LOOP_S);
        double covered = 0.0;
        while (covered < LOOP_S) {
            int syllables = 3 + rng.below(12);
            Mono phrase = babble(rng.next(), syllables, pitch, rng.range(4.0, 6.0));
            filter(phrase, distance);
            filter(phrase, thin);
            b.add(phrase, frames_of(std::fmod(t, LOOP_S)), gain, pan, true);
            double len = double(phrase.size()) / RATE + rng.range(0.4, 3.0);
            t += len;
            covered += len;
        }
    }
    // Keyboards clattering at the desks.
    for (double t = 0.0; t < LOOP_S; t += rng.range(0.01, 0.07)) {
        Mono tick(frames_of(0.012));
        Biquad bp;
        bp.bandpass(rng.range(2000.0, 5000.0), 2.0);
        for (size_t i = 0; i < tick.size(); ++i) tick[i] = bp.run(noise(rng)) * decay(double(i) / RATE, 0.01, 0.0003);
        b.add(tick, frames_of(t), float(rng.range(0.05, 0.2)), float(rng.range(-0.9, 0.9)), true);
    }
    // Room tone: the fans of a few hundred computers and the hall's rumble.
    Mono raw(b.frames()), fans(b.frames()), rumble(b.frames());
    for (float& v : raw) v = noise(rng);
    Biquad lp, fan_lp;
    lp.lowpass(400.0);
    fan_lp.lowpass(3000.0, 0.5);
    // Two passes so that the filters' state at the start is the one of the end.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < raw.size(); ++i) {
            rumble[i] = lp.run(raw[i]);
            fans[i] = fan_lp.run(raw[i]);
        }
    b.add(rumble, 0, 0.3f, 0.0f, true);
    b.add(fans, 0, 0.2f, 0.0f, true);
    reverb(b, 0.85f, 0.5f, 1.2f, true);
    // Background level: it plays under everything for the whole game.
    normalize(b, 0.32f);
    return b;
}

}  // namespace snd
