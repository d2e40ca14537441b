// The musics: a small step sequencer (16 steps per bar) over synthesized
// instruments, with send effects and a master limiter. Loops are rendered
// circularly: notes and effect tails running past the end continue at the
// start, so the last frame flows into the first.
#include "sounds.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

namespace snd {

namespace {

using content::ContentRng;

// ---- Notes and patterns ------------------------------------------------

struct Note {
    // Counted from the start of the parsed text; line() adds the bar offset, as does strum in
    // music_rock.
    double step;   // start, in 16th steps from the pattern start
    // Starts at one token and grows by one token for each hold that follows.
    double len;    // 16th steps
    int midi;
};

// Returns the MIDI number, with c4 as 60: "a4" gives 12 * 5 + 9 = 69, "c#5" gives 12 * 6 + 1 = 73
// and "bb3" gives 12 * 4 + 10 = 58. The first letter indexes PC directly, so it must be a to g, in
// either case.
int parse_note(const std::string& tok)
{
    static const int PC[7] = {9, 11, 0, 2, 4, 5, 7};   // a b c d e f g
    int pc = PC[std::tolower(tok[0]) - 'a'];
    size_t i = 1;
    // An accidental may take pc outside 0..11 and still come out right: "cb4" gives 60 - 1 = 59,
    // which is b3.
    if (i < tok.size() && tok[i] == '#') { ++pc; ++i; }
    else if (i + 1 < tok.size() && tok[i] == 'b') { --pc; ++i; }
    int octave = std::atoi(tok.c_str() + i);
    return 12 * (octave + 1) + pc;
}

// Tokens: a note ("a4", "c#5", "bb3"), "." rest, "-" holds the previous note.
// Each token lasts `unit` steps.
std::vector<Note> parse_line(const char* text, double unit)
{
    // With a unit of 2, "b4 - . d5" gives note 71 at step 0 with length 4 and note 74 at step 6
    // with length 2. The step advances for holds and rests too, so the token count fixes the
    // timing: eight tokens of 2 steps fill one bar.
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string tok;
    double step = 0.0;
    bool holding = false;
    while (in >> tok) {
        if (tok == "-") {
            // A hold at the start or after a rest just passes the time. The flag also guarantees
            // that notes is not empty when back() is called.
            if (holding)
                notes.back().len += unit;
        } else if (tok == ".") {
            holding = false;
        } else {
            notes.push_back({step, unit, parse_note(tok)});
            holding = true;
        }
        step += unit;
    }
    return notes;
}

// Reuses the line parser and drops the timing, so the order of the text is the order of the chord
// tones. The first tone matters most, as bass_note builds the bass from it.
std::vector<int> parse_chord(const char* text)
{
    std::vector<int> out;
    for (const Note& n : parse_line(text, 1.0)) out.push_back(n.midi);
    return out;
}

// ---- The song and its buses ---------------------------------------------

struct Song {
    double bpm;
    int bars;
    bool loop;
    // Four buses of equal length. master adds dry as it is and pumped multiplied by duck; the two
    // sends feed the echo and the reverb, and just the wet part of those comes back into the mix.
    Buffer dry, pumped, rev_send, echo_send;
    // One gain per frame, 1 where no dip is active, so it must stay as long as the buses.
    std::vector<float> duck;   // gain of the pumped bus, dips after kicks
    // drums and line draw one value per hit or note, so adding, removing or reordering their calls
    // changes the loudness of what is placed afterwards.
    ContentRng rng;

    Song(double bpm_, int bars_, bool loop_, double extra_s, uint64_t seed)
        : bpm(bpm_), bars(bars_), loop(loop_), rng(seed)
    {
        // A loop ignores extra_s because its tails wrap round to the start. At 96 BPM a step is
        // 0.15625 s, so 24 bars of 16 steps last 60 s.
        size_t n = frames_of(bars * 16 * step_s() + (loop ? 0.0 : extra_s));
        dry.resize(n);
        pumped.resize(n);
        rev_send.resize(n);
        echo_send.resize(n);
        duck.assign(n, 1.0f);
    }
    // A 16th is a quarter of a beat: 60 / 120 / 4 = 0.125 s at 120 BPM.
    double step_s() const { return 60.0 / bpm / 4.0; }
    double seconds(double steps) const { return steps * step_s(); }
    // Converts the absolute step in one go, so rounding does not add up over the song. Fractional
    // steps are allowed, as used by strum in music_rock.
    size_t frame(double step) const { return frames_of(step * step_s()); }

    // Places a rendered note. rev/dly: send levels to reverb and echo.
    void put(const Mono& m, double step, float gain, float pan, float rev, float dly, bool pump = false)
    {
        size_t at = frame(step);
        // A start at or past the end is taken modulo the song length whether or not the song
        // loops; the loop flag is for notes that start inside and run over the end.
        if (at >= dry.frames())
            at %= dry.frames();
        (pump ? pumped : dry).add(m, at, gain, pan, loop);
        // The sends get their own scaled copy of the note and are not multiplied by duck, so the
        // echo and reverb of a pumped note keep sounding through the dip.
        if (rev > 0.0f) rev_send.add(m, at, gain * rev, pan, loop);
        if (dly > 0.0f) echo_send.add(m, at, gain * dly, pan, loop);
    }
    // Sidechain dip after a kick at `step`.
    void pump_at(double step, float depth)
    {
        // The dip starts at 1 - depth and climbs back to 1 over 3.5 steps. With depth 0.5 the gain
        // is 0.5 at the kick and 1 - 0.5 * 0.25 = 0.875 halfway. Kicks 4 steps apart therefore
        // find the gain recovered.
        size_t at = frame(step), n = duck.size(), len = frames_of(seconds(3.5));
        for (size_t i = 0; i < len; ++i) {
            size_t j = at + i;
            // In a loop the dip of a late kick continues at the start, like the notes do.
            if (j >= n) {
                if (!loop) break;
                j %= n;
            }
            double t = double(i) / double(len);
            // Taking the minimum means that overlapping dips do not multiply: the deeper one wins
            // at that frame.
            duck[j] = std::min(duck[j], float(1.0 - depth * std::pow(1.0 - t, 2.0)));
        }
    }
};

Buffer wet_of(const Buffer& send, bool circular, const std::function<void(Buffer&, bool)>& effect)
{
    // The effects work in place and keep the dry signal, so subtracting the send leaves the wet
    // part. This holds as long as effect passes the dry signal at unity gain. It must not lengthen
    // the buffer either, because the loop indexes send by the length of w.
    Buffer w = send;
    effect(w, circular);
    for (size_t i = 0; i < w.frames(); ++i) {
        w.left[i] -= send.left[i];
        w.right[i] -= send.right[i];
    }
    return w;
}

// A circular render flows from its last frame into its first, but its first
// frame is the downbeat: a kick's attack right at the loop point is heard as
// a click every time the stream wraps (and Vorbis smears an edge that starts
// loud). Turning the circle so that it starts at the quietest, smoothest
// frame of the last `window` frames keeps the music and hides the seam.
void start_at_quiet_frame(Buffer& b, size_t window)
{
    size_t n = b.frames();
    // Keeps i at 1 or more, so that i - 1 exists and best == 0 can stand for no candidate yet.
    window = std::min(window, n - 1);
    size_t best = 0;
    float best_cost = 0.0f;
    for (size_t i = n - window; i < n; ++i) {
        // Steepness counts four times as much as level. A quiet spot with 0.01 on both sides and
        // steps of 0.001 costs 0.02 + 0.008 = 0.028, while a zero crossing of a loud wave with
        // steps of 0.05 costs 0.4, so a steep crossing is not mistaken for silence.
        float cost = std::fabs(b.left[i]) + std::fabs(b.right[i]) +
                     4.0f * (std::fabs(b.left[i] - b.left[i - 1]) + std::fabs(b.right[i] - b.right[i - 1]));
        if (best == 0 || cost < best_cost) {
            best = i;
            best_cost = cost;
        }
    }
    // Both sides turn by the same amount to stay in time with each other. The old frame best
    // becomes frame 0, and the downbeat comes n - best frames later, at most window.
    std::rotate(b.left.begin(), b.left.begin() + long(best), b.left.end());
    std::rotate(b.right.begin(), b.right.begin() + long(best), b.right.end());
}

// Mixes the buses of a finished song down to the final buffer, so all notes and dips must be
// placed before this call. The song itself is left unchanged, and s.loop selects circular effects
// and a moved start over fades.
Buffer master(Song& s, float room, float echo_steps, float echo_fb, float drive)
{
    Buffer out = s.dry;
    for (size_t i = 0; i < out.frames(); ++i) {
        out.left[i] += s.pumped.left[i] * s.duck[i];
        out.right[i] += s.pumped.right[i] * s.duck[i];
    }
    // Given in steps so that the echo follows the tempo: 3 steps are 0.375 s at 120 BPM.
    double delay = s.seconds(echo_steps);
    Buffer e = wet_of(s.echo_send, s.loop, [&](Buffer& b, bool c) { echo(b, delay, echo_fb, 1.0f, c); });
    // The wet buffer is as long as the mix and starts at frame 0, so there is nothing to wrap
    // here; the effect was already told to run circularly for a loop.
    out.add(e, 0, 1.0f, false);
    Buffer r = wet_of(s.rev_send, s.loop, [&](Buffer& b, bool c) { reverb(b, room, 0.45f, 1.0f, c); });
    out.add(r, 0, 1.0f, false);
    dc_block(out, 25.0, s.loop);
    // A little presence: the synths are filtered warm, the hall is big.
    for (Mono* side : {&out.left, &out.right}) {
        // A new filter per side, because it carries state from sample to sample.
        Biquad shelf;
        shelf.peak(4000.0, 0.5, 3.0);
        Mono shaped(side->size());
        // A loop is filtered twice: the first pass just brings the filter into the state it has at
        // the end of the loop, and the second overwrites shaped from there. Started from rest, the
        // filter would leave a jump at the seam.
        for (int pass = s.loop ? 0 : 1; pass < 2; ++pass)
            for (size_t i = 0; i < side->size(); ++i) shaped[i] = shelf.run((*side)[i]);
        side->swap(shaped);
    }
    // Levelling before the drive makes drive mean the same for a sparse and a dense song: it sets
    // how far the mix is pushed into the limiter, whatever the note gains add up to.
    normalize(out, 1.0f);
    out.scale(drive);
    soft_limit(out, 0.55f, 0.85f);
    // Fades would make a hole at the seam of a loop, so a loop gets a moved start instead. That
    // choice comes after the limiter since it has to judge the final samples.
    if (!s.loop) {
        fade_out(out, 0.3);
        fade_in(out.left, 0.002);
        fade_in(out.right, 0.002);
    } else {
        start_at_quiet_frame(out, s.frame(1.0));
    }
    return out;
}

// ---- Instruments -----------------------------------------------------------
// Each returns one note as a mono signal; `len` is the held time in seconds.

Mono pad(double hz, double len, double cutoff, uint64_t seed)
{
    // The seed gives the three saws their own start phases, so that they do not begin with a
    // common edge, and the same seed reproduces the same note.
    ContentRng rng(seed);
    const double detune[3] = {-0.006, 0.0, 0.0065};
    Osc o[3];
    for (Osc& x : o) x.phase = rng.frac();
    double rel = 0.9;
    // The buffer includes the release, so a note sounds 0.9 s longer than len and overlaps the
    // next chord.
    Mono m(frames_of(len + rel));
    Biquad lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        // The filter is set once per 32 frames, under 1 ms, to save work on a slow change. The
        // cutoff sways by a quarter each way: 1300 Hz moves between 975 and 1625, and seed % 7
        // sets where in the sway the note starts.
        if ((i & 31) == 0)
            lp.lowpass(cutoff * (1.0 + 0.25 * std::sin(t * 1.3 + double(seed % 7))), 0.8);
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) v += o[k].saw(hz * (1.0 + detune[k]));
        m[i] = 0.38f * lp.run(v) * adsr(t, 0.35, 0.6, 0.8, rel, len);
    }
    return m;
}

// Frequency modulation with carrier and modulator at the same pitch. The index falls from 0.7 +
// 1.8 * vel towards 0.3, so the tone starts bright and mellows; vel raises both the brightness and
// the loudness. The tine is a short partial at seven times the pitch.
Mono epiano(double hz, double len, float vel)
{
    double rel = 0.25;
    Mono m(frames_of(len + rel));
    double pc = 0.0, pm = 0.0, pt = 0.0;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        double index = (0.4 + 1.8 * vel) * std::exp(-t * 4.0) + 0.3;
        double mod = std::sin(TWO_PI * pm);
        double tine = 0.08 * vel * std::sin(TWO_PI * pt) * std::exp(-t * 40.0);
        double v = std::sin(TWO_PI * pc + index * mod) + tine;
        pc += hz / RATE;
        pm += hz / RATE;
        pt += hz * 7.0 / RATE;
        // Phases are kept in 0..1 so that they do not lose precision as the note goes on.
        pc -= std::floor(pc); pm -= std::floor(pm); pt -= std::floor(pt);
        // The decay runs from the start of the note, and after len a straight ramp to 0 over rel
        // is multiplied on top, so the note ends without a click.
        float env = decay(t, 3.0, 0.002) * (t < len ? 1.0f : float(std::max(0.0, 1.0 - (t - len) / rel)));
        m[i] = float(0.65 * v) * env * vel;
    }
    return m;
}

Mono pluck(double hz, double len, float vel, double bright)
{
    double rel = 0.12;
    Mono m(frames_of(len + rel));
    Osc a, b;
    Biquad lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        if ((i & 15) == 0)
            lp.lowpass(250.0 + bright * 5000.0 * std::exp(-t * 14.0), 1.6);
        float v = 0.6f * a.saw(hz) + 0.4f * b.square(hz * 1.004, 0.3);
        m[i] = 0.6f * vel * lp.run(v) * adsr(t, 0.002, 0.25, 0.35, rel, len);
    }
    return m;
}

Mono lead(double hz, double len, float vel, double cutoff)
{
    double rel = 0.18;
    Mono m(frames_of(len + rel));
    Osc a, b, c;
    Biquad lp;
    lp.lowpass(cutoff, 1.0);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        // Vibrato waits 0.25 s, so short notes stay straight, and then grows to its full 0.4 %
        // over a third of a second.
        double vib = t > 0.25 ? 0.004 * std::sin(TWO_PI * 5.2 * t) * std::min(1.0, (t - 0.25) * 3.0) : 0.0;
        double f = hz * (1.0 + vib);
        // Two saws 0.3 % above and below the pitch, with a square an octave below for body.
        float v = 0.45f * a.saw(f * 1.003) + 0.45f * b.saw(f * 0.997) + 0.3f * c.square(f * 0.5, 0.5);
        m[i] = 0.55f * vel * lp.run(v) * adsr(t, 0.012, 0.3, 0.75, rel, len);
    }
    return m;
}

// The saw goes through the closing filter but the sine does not, so the fundamental stays steady
// while the upper part fades. With bright 0.5 the cutoff falls from 880 Hz towards 180.
Mono bass(double hz, double len, float vel, double bright)
{
    double rel = 0.05;
    Mono m(frames_of(len + rel));
    Osc a, sub;
    Biquad lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        if ((i & 15) == 0)
            lp.lowpass(180.0 + bright * 1400.0 * std::exp(-t * 9.0), 1.3);
        float v = 0.6f * lp.run(a.saw(hz)) + 0.6f * sub.sine(hz);
        m[i] = 0.55f * vel * v * adsr(t, 0.003, 0.2, 0.7, rel, len);
    }
    return m;
}

// 4-bit stepped envelope and wave levels, as on old sound chips.
float quantize(float v, int levels) { return std::round(v * float(levels)) / float(levels); }

Mono chip_pulse(double hz, double len, float vel, double duty, bool vibrato)
{
    double rel = 0.06;
    Mono m(frames_of(len + rel));
    Osc o;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        double f = hz;
        if (vibrato && t > 0.18)
            f *= 1.0 + 0.01 * std::sin(TWO_PI * 6.0 * t);
        // Fifteen steps above 0, of which the sustain of 0.6 is exactly 9. Values in between go to
        // the nearest step: 0.5 becomes 8 / 15.
        float env = quantize(adsr(t, 0.001, 0.15, 0.6, rel, len), 15);
        m[i] = 0.35f * vel * env * o.square(f, duty);
    }
    return m;
}

Mono chip_tri(double hz, double len, float vel)
{
    Mono m(frames_of(len + 0.02));
    Osc o;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        // Here the wave is stepped, 8 levels to each side of 0, and the envelope stays smooth.
        m[i] = 0.6f * vel * quantize(o.triangle(hz), 8) * adsr(t, 0.001, 0.05, 1.0, 0.02, len);
    }
    return m;
}

// Power chord through an overdriven amplifier and a speaker cabinet.
Mono guitar(double hz, double len, float vel, bool muted, uint64_t seed)
{
    ContentRng rng(seed);
    double rel = muted ? 0.03 : 0.12;
    Mono m(frames_of(len + rel));
    // Root, fifth and octave, with two slightly detuned saws for each.
    const double ratios[3] = {1.0, 1.4983, 2.0};
    Osc o[6];
    for (Osc& x : o) x.phase = rng.frac();
    Biquad hp, cab, lp, body;
    hp.highpass(110.0);
    cab.peak(1600.0, 1.0, 5.0);
    lp.lowpass(muted ? 1700.0 : 3600.0, 0.8);
    body.peak(220.0, 1.0, muted ? 5.0 : 2.0);
    double wobble = rng.range(-0.002, 0.002);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) {
            double f = hz * ratios[k];
            v += o[2 * k].saw(f * (1.0 + wobble)) + 0.7f * o[2 * k + 1].saw(f * (1.0 - wobble + 0.0015));
        }
        // The envelope is applied ahead of tanh, so a fading note loses distortion as well as
        // level and the held part is compressed. Muted notes drop quickly to a sustain of 0.15,
        // which makes them short and dull.
        float env = muted ? adsr(t, 0.003, 0.09, 0.15, rel, len) : adsr(t, 0.003, 0.4, 0.7, rel, len);
        // The high-pass comes first, so that low notes do not muddy the distortion; the body,
        // cabinet and low-pass filters come after tanh to shape the harmonics it adds.
        float x = hp.run(v * env) * 1.5f;
        x = std::tanh(x * (muted ? 3.0f : 4.0f));
        m[i] = 0.42f * vel * lp.run(cab.run(body.run(x)));
    }
    return m;
}

Mono lead_guitar(double hz, double len, float vel)
{
    double rel = 0.15;
    Mono m(frames_of(len + rel));
    Osc a, b;
    Biquad hp, lp, cab;
    hp.highpass(200.0);
    lp.lowpass(3800.0, 0.8);
    cab.peak(1400.0, 1.0, 6.0);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        double vib = t > 0.2 ? 0.007 * std::sin(TWO_PI * 5.5 * t) : 0.0;
        // Begins 3 % flat; after 0.1 s about 0.25 % is left.
        double bend = -0.03 * std::exp(-t * 25.0);   // slides up into the note
        double f = hz * (1.0 + vib + bend);
        float v = a.saw(f) + 0.5f * b.saw(f * 2.001);
        float x = std::tanh(6.0f * hp.run(v * adsr(t, 0.005, 0.3, 0.8, rel, len)));
        m[i] = 0.38f * vel * lp.run(cab.run(x));
    }
    return m;
}

Mono bell(double hz, double len, float vel)
{
    const double ratios[4] = {1.0, 2.0, 3.0, 4.2};
    const float amps[4] = {1.0f, 0.3f, 0.1f, 0.05f};
    // len sets the ring time, not a held level: 1 s gives a t60 of 2 s, and the buffer ends there.
    // The four partials then decay over 2, 1, 0.67 and 0.5 s, so the higher ones go first.
    double t60 = std::max(1.0, len * 2.0);
    Mono m(frames_of(t60));
    for (int p = 0; p < 4; ++p) {
        Osc o;
        for (size_t i = 0; i < m.size(); ++i)
            m[i] += 0.4f * vel * amps[p] * o.sine(hz * ratios[p]) * decay(double(i) / RATE, t60 / (1.0 + p), 0.001);
    }
    return m;
}

// ---- Drums ----------------------------------------------------------------

Mono kick(double punch)
{
    // The seed is fixed, so equal arguments give equal hits; the songs render a drum once and
    // place it many times.
    ContentRng rng(101);
    Mono m(frames_of(0.4));
    double phase = 0.0;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        double f = 46.0 + 120.0 * punch * std::exp(-t * 28.0);
        // The pitch changes during the hit, so the phase is summed up frame by frame; the sine of
        // f * t would not follow the sweep. With punch 1 it falls from 166 Hz towards 46.
        phase += f / RATE;
        float v = float(std::sin(TWO_PI * phase)) * decay(t, 0.4, 0.001);
        // A click of noise at the attack: after 5 ms it is down to about 8 %.
        v += 0.25f * noise(rng) * float(std::exp(-t * 500.0));
        m[i] = 0.85f * std::tanh(1.6f * v);
    }
    return m;
}

Mono snare(double tone_hz, double t60)
{
    ContentRng rng(102);
    Mono m(frames_of(t60));
    Osc a, b;
    Biquad bp, hp;
    bp.bandpass(2800.0, 0.6);
    hp.highpass(900.0);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        float tone = (0.6f * a.sine(tone_hz) + 0.3f * b.sine(tone_hz * 1.8)) * decay(t, 0.12, 0.001);
        // One noise value feeds both filters, so the band and the high part belong to the same
        // rattle. t60 shapes the rattle alone, while the tone has its own decay of 0.12 s.
        float n = noise(rng);
        float rattle = (1.5f * bp.run(n) + 0.5f * hp.run(n)) * decay(t, t60, 0.001);
        m[i] = 0.7f * (tone + rattle);
    }
    return m;
}

Mono clap()
{
    ContentRng rng(103);
    Mono m(frames_of(0.3));
    Biquad bp;
    bp.bandpass(1300.0, 1.1);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        double env = 0.0;
        // Bursts at 0, 11 and 22 ms sound like several hands, and the line below adds the longer
        // tail at 30 ms. decay gets negative times before a burst begins, so it must return 0 for
        // them.
        for (int k = 0; k < 3; ++k) env += decay(t - 0.011 * k, 0.03, 0.0005);
        env += 0.6 * decay(t - 0.03, 0.2, 0.005);
        m[i] = float(env) * bp.run(noise(rng)) * 1.4f;
    }
    return m;
}

// Cymbals: a cluster of square waves at inharmonic pitches plus noise,
// kept to the high band.
Mono metal(double t60, double hp_hz, uint64_t seed)
{
    ContentRng rng(seed);
    const double freqs[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    Osc o[6];
    Mono m(frames_of(t60));
    Biquad hp, hp2;
    // Two filters in series give a steeper cut. The squares have their fundamentals at 472 to 1840
    // Hz, below the cutoffs used in the songs, so it is mainly their harmonics that get through.
    hp.highpass(hp_hz, 0.9);
    hp2.highpass(hp_hz, 0.9);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        float v = 0.0f;
        for (int k = 0; k < 6; ++k) v += o[k].square(freqs[k] * 2.3, 0.5);
        v = 0.15f * v + 0.6f * noise(rng);
        m[i] = 1.5f * hp2.run(hp.run(v)) * decay(t, t60, 0.0005);
    }
    return m;
}

Mono tom(double hz)
{
    Mono m(frames_of(0.45));
    double phase = 0.0;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        // The pitch starts 60 % high and drops: 160 Hz begins at 256.
        phase += hz * (1.0 + 0.6 * std::exp(-t * 20.0)) / RATE;
        m[i] = float(std::sin(TWO_PI * phase)) * decay(t, 0.45, 0.001);
    }
    return m;
}

Mono chip_noise(double len, int hold, uint64_t seed)
{
    ContentRng rng(seed);
    Mono m(frames_of(len));
    float v = 0.0f;
    for (size_t i = 0; i < m.size(); ++i) {
        // Holding a value for several frames makes the noise duller: hold 3 gives 14700 new values
        // a second, hold 1 gives 44100. Frame 0 draws at once, so the initial 0 is not heard. hold
        // must be at least 1.
        if (i % size_t(hold) == 0)
            v = rng.frac() < 0.5 ? -1.0f : 1.0f;
        m[i] = 0.5f * v * quantize(decay(double(i) / RATE, len, 0.0005), 15);
    }
    return m;
}

Mono chip_kick()
{
    Mono m(frames_of(0.16));
    Osc o;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        // The pitch falls from 315 Hz towards 55, and both wave and envelope are stepped.
        m[i] = 0.9f * quantize(o.triangle(55.0 + 260.0 * std::exp(-t * 30.0)), 8) *
               quantize(decay(t, 0.16, 0.0005), 15);
    }
    return m;
}

Mono riser(double len, uint64_t seed)
{
    ContentRng rng(seed);
    Mono m(frames_of(len));
    Biquad bp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE, u = t / len;
        // u runs from 0 to 1. At the midpoint the band sits at 300 + 7000 * 0.25 = 2050 Hz and the
        // level is 0.25. The sound stops at its loudest with no release, so a hit should land
        // where it ends.
        if ((i & 15) == 0)
            bp.bandpass(300.0 + 7000.0 * u * u, 2.0);
        m[i] = bp.run(noise(rng)) * float(u * u);
    }
    return m;
}

// ---- Writing helpers ---------------------------------------------------------

// Drum line over one bar: 'x' full hit, 'o' soft, '.' none; 16 characters.
void drums(Song& s, int bar, const char* pattern, const Mono& hit, float gain, float pan, float rev)
{
    // Ends at 16 characters or at the end of the text, whichever comes first.
    for (int i = 0; i < 16 && pattern[i]; ++i) {
        if (pattern[i] == '.')
            continue;
        // Any character but 'x' and '.' counts as soft.
        float v = pattern[i] == 'x' ? 1.0f : 0.45f;
        // A random drop of up to 10 % keeps repeated hits from sounding identical.
        v *= float(s.rng.range(0.9, 1.0));
        s.put(hit, bar * 16 + i, gain * v, pan, rev, 0.0f);
    }
}

void kicks(Song& s, int bar, const char* pattern, const Mono& hit, float gain, float pump)
{
    drums(s, bar, pattern, hit, gain, 0.0f, 0.0f);
    // The dips follow the pattern, not the loudness: a soft hit ducks as deeply as a full one, and
    // a pump of 0 turns ducking off.
    for (int i = 0; i < 16 && pattern[i]; ++i)
        if (pattern[i] != '.' && pump > 0.0f)
            s.pump_at(bar * 16 + i, pump);
}

using Voice = std::function<Mono(double hz, double len_s, float vel)>;

// Plays a melody line starting at bar `bar`; unit = steps per token.
void line(Song& s, int bar, const char* text, double unit, const Voice& v, float gain, float pan, float rev,
          float dly, int transpose = 0, bool pump = false)
{
    // Each note is rendered anew at its own pitch and length. The random velocity goes to the
    // voice, which may use it for brightness as well as level, as epiano does.
    for (const Note& n : parse_line(text, unit)) {
        float vel = float(s.rng.range(0.85, 1.0));
        s.put(v(midi_hz(n.midi + transpose), s.seconds(n.len), vel), bar * 16 + n.step, gain, pan, rev, dly, pump);
    }
}

// Arpeggio of a chord over `steps` steps, one note per `unit` steps.
void arpeggio(Song& s, double step, double steps, const std::vector<int>& chord, const int* order, int order_len,
              double unit, const Voice& v, float gain, float pan_swing, float rev, float dly, int transpose = 0,
              bool pump = false)
{
    int k = 0;
    // The small margin keeps rounding errors in t from adding a note at the very end. k restarts
    // with each call, so the order and the pan swing begin afresh at every bar in the songs.
    for (double t = 0.0; t < steps - 1e-9; t += unit, ++k) {
        // An order number beyond the chord wraps round and goes up an octave: in a triad, 3 is the
        // first tone and 4 the second, both an octave higher.
        int idx = order[k % order_len] % int(chord.size());
        int oct = order[k % order_len] / int(chord.size());
        float pan = pan_swing * float(std::sin(double(k) * 1.7));
        // The held time stops a little short of the next note to separate them. The velocity is
        // fixed at 1, so nothing is drawn from s.rng.
        s.put(v(midi_hz(chord[size_t(idx)] + 12 * oct + transpose), s.seconds(unit * 0.9), 1.0f), step + t, gain, pan,
              rev, dly, pump);
    }
}

void chord_pad(Song& s, double step, double steps, const std::vector<int>& chord, double cutoff, float gain,
               float rev, bool pump = false)
{
    for (size_t i = 0; i < chord.size(); ++i) {
        double hz = midi_hz(chord[i]);
        // Derived from step and tone, so the notes get different phases without touching s.rng.
        // The tone adds multiples of 7, which leaves seed % 7 the same for a whole chord, so its
        // notes sway together; the 999 below puts the right side at another point of the sway.
        uint64_t seed = uint64_t(step * 131 + double(i) * 7 + 1);
        // Two slightly different voices per note, one each side.
        s.put(pad(hz, s.seconds(steps), cutoff, seed), step, gain, -0.6f, rev, 0.0f, pump);
        s.put(pad(hz * 1.002, s.seconds(steps), cutoff, seed + 999), step, gain, 0.6f, rev, 0.0f, pump);
    }
}

}  // namespace

// ---- The tracks --------------------------------------------------------------

namespace {

// Moves the pitch class of the first chord tone into 36..47: d3 is 50, 50 % 12 = 2, giving 38. An
// inverted chord such as "b3 d4 g4" therefore gets b in the bass.
int bass_note(const std::vector<int>& chord) { return 36 + (chord[0] % 12); }

Voice ep_voice() { return [](double hz, double len, float vel) { return epiano(hz, len, vel * 0.8f); }; }
// The extra parameter is captured by value, so the returned Voice does not depend on the argument
// staying alive.
Voice pluck_voice(double bright) { return [=](double hz, double len, float vel) { return pluck(hz, len, vel, bright); }; }
Voice lead_voice(double cutoff) { return [=](double hz, double len, float vel) { return lead(hz, len, vel, cutoff); }; }
Voice bell_voice() { return [](double hz, double len, float vel) { return bell(hz, len, vel); }; }

}  // namespace

Buffer music_lobby()
{
    // Laid-back lounge at 96 BPM: 24 bars are exactly one minute.
    Song s(96.0, 24, true, 0.0, 201);
    // One chord per bar, repeating after four. The bar count is a multiple of four, so the wrap
    // leads from the last chord to the first.
    const char* CHORDS[4] = {"d3 f#3 a3 c#4 e4", "b2 d3 f#3 a3 c#4", "g2 b2 d3 f#3 a3", "a2 e3 g3 c#4 e4"};
    const char* MELODY[8] = {
        "a5 - - f#5 e5 - d5 -", "f#5 - - - e5 d5 c#5 -", "d5 - b4 - d5 - e5 -",  "c#5 - - - - - . .",
        "a5 - - b5 a5 - f#5 -", "f#5 - - e5 f#5 - a5 -", "g5 - f#5 - e5 - d5 -", "e5 - - - c#5 - . .",
    };
    Mono k = kick(0.8), sn = snare(300.0, 0.14), hat = metal(0.06, 7500.0, 301), shaker = metal(0.03, 9000.0, 302);
    const int ARP[8] = {0, 2, 4, 1, 3, 2, 4, 3};
    for (int bar = 0; bar < 24; ++bar) {
        std::vector<int> chord = parse_chord(CHORDS[bar % 4]);
        chord_pad(s, bar * 16, 16, chord, 1300.0, 0.05f, 0.5f);
        // Three parts of 8 bars: chords with light percussion, then the groove, then the melody
        // over the groove from bar 16.
        bool groove = bar >= 8;
        bool fill = bar % 8 == 7;
        if (!groove) {
            // Held electric piano chords while the groove waits.
            for (size_t i = 1; i < chord.size(); ++i) {
                // The lowest chord tone is left out. The first stroke is held 9 steps and a softer
                // one follows at step 10.
                s.put(epiano(midi_hz(chord[i] + 12), s.seconds(9), 0.7f), bar * 16, 0.12f, -0.3f + 0.15f * float(i), 0.4f, 0.0f);
                s.put(epiano(midi_hz(chord[i] + 12), s.seconds(5), 0.5f), bar * 16 + 10, 0.1f, -0.3f + 0.15f * float(i), 0.4f, 0.0f);
            }
            drums(s, bar, "..x...x...x...x.", hat, 0.12f, 0.3f, 0.2f);
            drums(s, bar, "o.o.o.o.o.o.o.o.", shaker, 0.05f, -0.4f, 0.1f);
            continue;
        }
        arpeggio(s, bar * 16, 16, chord, ARP, 8, 2.0, ep_voice(), 0.14f, 0.5f, 0.3f, 0.35f, 12);
        int root = bass_note(chord);
        // Root at steps 0, 6 and 12 and its octave at 10, together with the kick at 0 and 10.
        s.put(bass(midi_hz(root), s.seconds(5), 1.0f, 0.35), bar * 16 + 0, 0.5f, 0.0f, 0.0f, 0.0f);
        s.put(bass(midi_hz(root), s.seconds(3), 0.8f, 0.35), bar * 16 + 6, 0.5f, 0.0f, 0.0f, 0.0f);
        s.put(bass(midi_hz(root + 12), s.seconds(2), 0.7f, 0.35), bar * 16 + 10, 0.45f, 0.0f, 0.0f, 0.0f);
        s.put(bass(midi_hz(root), s.seconds(3.5), 0.8f, 0.35), bar * 16 + 12, 0.5f, 0.0f, 0.0f, 0.0f);
        drums(s, bar, fill ? "x.........x...x." : "x.........x.....", k, 0.75f, 0.0f, 0.0f);
        drums(s, bar, fill ? "....x.......x.xx" : "....x.......x...", sn, 0.35f, 0.1f, 0.35f);
        drums(s, bar, "o.x.o.x.o.x.o.xo", hat, 0.13f, 0.3f, 0.15f);
        if (bar >= 16) {
            // bar - 16 runs from 0 to 7, one text per bar, so the melody table and the bar count
            // must change together. The bell doubles the lead an octave up.
            line(s, bar, MELODY[bar - 16], 2.0, lead_voice(2200.0), 0.3f, -0.1f, 0.35f, 0.3f);
            line(s, bar, MELODY[bar - 16], 2.0, bell_voice(), 0.12f, 0.2f, 0.4f, 0.2f, 12);
        }
    }
    return master(s, 0.8f, 3.0f, 0.45f, 1.3f);
}

Buffer music_pop()
{
    // Bright four-on-the-floor pop at 120 BPM, 32 bars (64 s).
    Song s(120.0, 32, true, 0.0, 202);
    const char* CHORDS[4] = {"c4 e4 g4", "b3 d4 g4", "a3 c4 e4", "f3 a3 c4"};
    const char* HOOK[8] = {
        "e5 - e5 d5 e5 - g5 -", "d5 - - - b4 - c5 d5", "c5 - c5 b4 c5 - e5 -", "a4 - - - . . g4 -",
        "e5 - e5 d5 e5 - g5 -", "a5 - g5 - d5 - e5 f5", "e5 - - c5 a4 - c5 d5", "c5 - - - - - . .",
    };
    Mono k = kick(1.0), sn = snare(200.0, 0.18), cl = clap(), hat = metal(0.05, 7000.0, 311),
         open_hat = metal(0.25, 7000.0, 312), crash = metal(1.6, 4000.0, 313);
    const int ARP[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int bar = 0; bar < 32; ++bar) {
        std::vector<int> chord = parse_chord(CHORDS[bar % 4]);
        int section = bar / 8;                   // verse, chorus, verse, chorus
        bool chorus = section % 2 == 1;
        bool last = bar % 8 == 7;
        int root = bass_note(chord);
        kicks(s, bar, "x...x...x...x...", k, 0.6f, 0.5f);
        drums(s, bar, "....x.......x...", cl, 0.4f, 0.0f, 0.3f);
        if (chorus) drums(s, bar, "....x.......x...", sn, 0.3f, 0.0f, 0.3f);
        drums(s, bar, chorus ? "o.x.o.x.o.x.o.x." : "..x...x...x...x.", chorus ? hat : open_hat, 0.12f, 0.35f, 0.1f);
        if (last) drums(s, bar, "............oxxx", sn, 0.3f, -0.1f, 0.3f);
        // Crashes fall on bars 8, 16 and 24; bar 0 has none, so the loop wraps without one.
        if (bar % 8 == 0 && (chorus || bar == 16)) s.put(crash, bar * 16, 0.25f, -0.3f, 0.3f, 0.0f);
        // Bass: root and octave in eighths.
        for (int e = 0; e < 8; ++e)
            s.put(bass(midi_hz(root + (e % 2) * 12), s.seconds(1.6), e % 2 ? 0.75f : 1.0f, 0.5), bar * 16 + e * 2,
                  0.42f, 0.0f, 0.0f, 0.0f, true);
        if (chorus) {
            chord_pad(s, bar * 16, 16, chord, 2500.0, 0.06f, 0.4f, true);
            line(s, bar, HOOK[bar % 8], 2.0, lead_voice(3200.0), 0.32f, 0.0f, 0.3f, 0.25f);
            if (section == 3)
                line(s, bar, HOOK[bar % 8], 2.0, bell_voice(), 0.12f, 0.3f, 0.3f, 0.2f, 12);
        } else {
            // Chords on the off-beat eighths, spread from left to right by tone and ducked by the
            // kick.
            for (int st : {2, 6, 10, 14})
                for (size_t i = 0; i < chord.size(); ++i)
                    s.put(pluck(midi_hz(chord[i]), s.seconds(1.2), 0.9f, 0.6), bar * 16 + st, 0.16f,
                          -0.4f + 0.4f * float(i), 0.25f, 0.1f, true);
            // The second verse adds this arpeggio to the first. Order numbers 3 and 4 reach the
            // octave above, as the chords are triads.
            if (section == 2)
                arpeggio(s, bar * 16, 16, chord, ARP, 8, 1.0, pluck_voice(0.8), 0.13f, 0.6f, 0.2f, 0.3f, 12);
        }
    }
    return master(s, 0.6f, 3.0f, 0.35f, 1.5f);
}

Buffer music_chip()
{
    // Chiptune electro at 140 BPM, 36 bars (about 62 s): pulse waves, a
    // stepped triangle bass and noise drums.
    Song s(140.0, 36, true, 0.0, 203);
    const char* CHORDS[8] = {"a3 c4 e4", "f3 a3 c4", "c4 e4 g4", "g3 b3 d4",
                             "a3 c4 e4", "f3 a3 c4", "g3 b3 d4", "e3 g#3 b3"};
    const char* LEAD[8] = {
        "a4 - c5 - e5 - a5 g5", "f5 - - - e5 - c5 -", "e5 - g5 - c6 - b5 -", "g5 - - - d5 - b4 -",
        "a5 - - g5 e5 - c5 -",  "d5 - c5 - a4 - c5 -", "b4 - d5 - g5 - f5 -", "e5 - - - g#5 - b5 -",
    };
    const char* COUNTER[8] = {
        "e4 - - - - - d4 -", "c4 - - - - - - -", "g4 - - - e4 - - -", "d4 - - - b3 - - -",
        "c4 - - - e4 - - -", "a3 - - - c4 - - -", "d4 - - - g4 - - -", "g#4 - - - - - - -",
    };
    Mono k = chip_kick(), sn = chip_noise(0.14, 3, 321), hat = chip_noise(0.035, 1, 322);
    const int ARP[6] = {0, 1, 2, 3, 2, 1};
    Voice arp_voice = [](double hz, double len, float vel) { return chip_pulse(hz, len, vel, 0.125, false); };
    Voice lead_v = [](double hz, double len, float vel) { return chip_pulse(hz, len, vel, 0.5, true); };
    Voice counter_v = [](double hz, double len, float vel) { return chip_pulse(hz, len, vel, 0.25, false); };
    for (int bar = 0; bar < 36; ++bar) {
        // The progression starts at bar 4. Bars 0 to 3 give 4 to 7, so the intro plays the second
        // half of the chords and leads into index 0; bar 35 gives 7 and wraps to bar 0 at index 4.
        // The added 8 keeps the negative remainders in range.
        int idx = ((bar - 4) % 8 + 8) % 8;
        std::vector<int> chord = parse_chord(CHORDS[idx]);
        bool intro = bar < 4, breakdown = bar >= 20 && bar < 28;
        // The arpeggio is louder in the breakdown, where the drums thin out. 16 notes over an
        // order of 6 cut the third round short at the bar line.
        arpeggio(s, bar * 16, 16, chord, ARP, 6, 1.0, arp_voice, breakdown ? 0.2f : 0.14f, 0.5f, 0.1f, 0.25f, 12);
        int root = bass_note(chord);
        for (int e = 0; e < 8; ++e)
            s.put(chip_tri(midi_hz(root + (e % 2) * 12), s.seconds(1.8), 1.0f), bar * 16 + e * 2, 0.5f, 0.0f, 0.0f, 0.0f);
        if (intro) {
            if (bar == 3) drums(s, bar, "....x...x.x.xxxx", sn, 0.35f, 0.0f, 0.05f);
            continue;
        }
        // Bars 20 to 27 run through the progression once, with the counter melody in place of the
        // lead.
        if (breakdown) {
            drums(s, bar, "x.......x.......", k, 0.7f, 0.0f, 0.0f);
            drums(s, bar, bar == 27 ? "........x.x.xxxx" : "........x.......", sn, 0.35f, 0.0f, 0.05f);
            line(s, bar, COUNTER[idx], 2.0, counter_v, 0.5f, -0.2f, 0.15f, 0.3f, 12);
            continue;
        }
        drums(s, bar, "x.......x.x.....", k, 0.8f, 0.0f, 0.0f);
        // A fill for bars 11, 19 and 35, where idx is 7 and the progression ends; bars 3 and 27
        // took their own branches above.
        drums(s, bar, bar % 8 == 3 ? "....x.......x.xx" : "....x.......x...", sn, 0.35f, 0.0f, 0.05f);
        drums(s, bar, "x.o.x.o.x.o.x.ox", hat, 0.15f, 0.3f, 0.0f);
        line(s, bar, LEAD[idx], 2.0, lead_v, 0.42f, 0.0f, 0.15f, 0.3f);
        // The last 8 bars play lead and counter melody together.
        if (bar >= 28)
            line(s, bar, COUNTER[idx], 2.0, counter_v, 0.3f, -0.3f, 0.15f, 0.2f, 12);
    }
    return master(s, 0.4f, 3.0f, 0.4f, 1.4f);
}

Buffer music_rock()
{
    // Rock at 150 BPM, 40 bars (64 s): riff, chorus, riff, bridge, chorus.
    Song s(150.0, 40, true, 0.0, 204);
    const char* RIFF[2] = {"e2 e2 . e2 g2 - a2 -", "e2 e2 . e2 d3 - c3 b2"};
    const char* CHORUS_ROOTS[4] = {"e2 - - e2 - - e2 -", "c3 - - c3 - - c3 -", "g2 - - g2 - - g2 -",
                                   "d3 - - d3 - - d3 d3"};
    const char* CHORUS_LEAD[4] = {"g4 - a4 - b4 - - -", "c5 - b4 - a4 - g4 -", "b4 - - - d5 - - -",
                                  "a4 - - - f#4 - - -"};
    const char* BRIDGE_ROOTS[4] = {"a2 - - - a2 - a2 -", "c3 - - - c3 - c3 -", "d3 - - - d3 - d3 -",
                                   "b2 - - - b2 - b2 b2"};
    const char* SOLO[8] = {
        "e5 - - d5 c5 - b4 -", "c5 - - - e5 - g5 -", "f#5 - - e5 d5 - a4 -", "b4 - - - d#5 - f#5 -",
        "a5 - - g5 e5 - c5 -", "g5 - - e5 c5 - e5 -", "f#5 - a5 - d5 - f#5 -", "d#5 - - - b4 - - -",
    };
    Mono k = kick(0.9), sn = snare(190.0, 0.22), hat = metal(0.05, 6500.0, 331), ride = metal(0.5, 5000.0, 332),
         crash = metal(1.8, 3500.0, 333), tom_hi = tom(160.0), tom_lo = tom(100.0);
    // Counts up through the song so that repeated strums do not sound like copies. Reordering the
    // strum calls therefore changes the sound of the guitars.
    int guitar_seed = 0;
    auto strum = [&](int bar, const char* text, bool riff) {
        for (const Note& n : parse_line(text, 2.0)) {
            // 40 is e2; the other notes of the riff ring as accents.
            bool muted = riff && n.midi == 40;   // palm-muted low E between the accents
            double hz = midi_hz(n.midi);
            double len = s.seconds(n.len) * (muted ? 0.8 : 0.95);
            s.put(guitar(hz, len, 1.0f, muted, uint64_t(++guitar_seed)), bar * 16 + n.step, 0.3f, -0.75f, 0.12f, 0.0f);
            // A second take on the other side, 0.1 % sharp, with its own seed and 0.08 step late,
            // which is 8 ms at 150 BPM. The differences make it sound like two guitars instead of
            // one in the middle.
            s.put(guitar(hz * 1.001, len, 1.0f, muted, uint64_t(++guitar_seed + 5000)), bar * 16 + n.step + 0.08, 0.3f,
                  0.75f, 0.12f, 0.0f);
            // An octave below the guitar root: e2 at about 82 Hz gives 41.
            s.put(bass(hz / 2.0, len, 1.0f, 0.6), bar * 16 + n.step, 0.45f, 0.0f, 0.0f, 0.0f);
        }
    };
    for (int bar = 0; bar < 40; ++bar) {
        int section = bar / 8;
        bool last = bar % 8 == 7;
        if (bar % 8 == 0) s.put(crash, bar * 16, 0.3f, 0.4f, 0.2f, 0.0f);
        // 40 bars give sections 0 to 4, so default is section 3, the bridge.
        switch (section) {
        case 0:
        case 2:
            strum(bar, RIFF[bar % 2], true);
            drums(s, bar, "x.....x.x.......", k, 0.85f, 0.0f, 0.05f);
            drums(s, bar, "....x.......x...", sn, 0.5f, 0.05f, 0.3f);
            drums(s, bar, "x.x.x.x.x.x.x.x.", hat, 0.12f, 0.35f, 0.05f);
            break;
        case 1:
        case 4:
            strum(bar, CHORUS_ROOTS[bar % 4], false);
            line(s, bar, CHORUS_LEAD[bar % 4], 2.0, lead_guitar, 0.3f, 0.15f, 0.3f, 0.2f);
            drums(s, bar, "x.....x.x.x.....", k, 0.85f, 0.0f, 0.05f);
            drums(s, bar, "....x.......x...", sn, 0.5f, 0.05f, 0.3f);
            drums(s, bar, "x.x.x.x.x.x.x.x.", ride, 0.1f, -0.35f, 0.1f);
            break;
        default:
            strum(bar, BRIDGE_ROOTS[bar % 4], false);
            line(s, bar, SOLO[bar % 8], 2.0, lead_guitar, 0.3f, 0.15f, 0.35f, 0.3f);
            drums(s, bar, "x.........x.....", k, 0.85f, 0.0f, 0.05f);
            drums(s, bar, "........x.......", sn, 0.5f, 0.05f, 0.35f);
            drums(s, bar, "x...x...x...x...", ride, 0.1f, -0.35f, 0.1f);
            break;
        }
        if (last) {
            // Laid over the section's own pattern: two high toms, then two low ones, moving from
            // left to right.
            drums(s, bar, "............xx..", tom_hi, 0.5f, -0.3f, 0.2f);
            drums(s, bar, "..............xx", tom_lo, 0.55f, 0.3f, 0.2f);
        }
    }
    return master(s, 0.5f, 4.0f, 0.3f, 1.5f);
}

Buffer music_demo()
{
    // The demo compo: driving synthwave in F minor, 12 bars at 120 BPM (24 s)
    // ending on a long chord.
    Song s(120.0, 12, false, 0.0, 205);
    const char* CHORDS[4] = {"f3 ab3 c4", "db3 f3 ab3", "c3 eb3 ab3", "bb2 eb3 g3"};
    const char* LEAD[8] = {
        "f5 - - - c5 - ab4 -",  "db5 - c5 - ab4 - f4 -", "eb5 - - - c5 - eb5 -", "g5 - f5 - eb5 - bb4 -",
        "c6 - - - ab5 - f5 -", "db6 - c6 - ab5 - f5 -", "eb6 - c6 - ab5 - c6 -", "bb5 - - - g5 - - -",
    };
    Mono k = kick(1.0), sn = snare(180.0, 0.25), hat = metal(0.05, 7000.0, 341), crash = metal(2.5, 3500.0, 342);
    const int ARP[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    // Lasts 32 steps, so it peaks exactly at bar 2, where the drums, bass and lead come in.
    s.put(riser(s.seconds(32), 343), 0, 0.25f, 0.0f, 0.4f, 0.0f);
    for (int bar = 0; bar < 10; ++bar) {
        std::vector<int> chord = parse_chord(CHORDS[bar % 4]);
        chord_pad(s, bar * 16, 16, chord, 1800.0, 0.06f, 0.5f, true);
        arpeggio(s, bar * 16, 16, chord, ARP, 8, 1.0, pluck_voice(0.7), 0.12f, 0.6f, 0.2f, 0.3f, 12, true);
        // The first two bars have pad, arpeggio and riser alone. Skipping them also keeps bar - 2
        // in range for LEAD below.
        if (bar < 2)
            continue;
        int root = bass_note(chord);
        for (int e = 0; e < 16; ++e)
            s.put(bass(midi_hz(root), s.seconds(0.8), e % 4 == 0 ? 1.0f : 0.7f, 0.45), bar * 16 + e, 0.4f, 0.0f,
                  0.0f, 0.0f, true);
        kicks(s, bar, "x...x...x...x...", k, 0.65f, 0.45f);
        drums(s, bar, bar == 9 ? "....x.......xxxx" : "....x.......x...", sn, 0.45f, 0.0f, 0.4f);
        drums(s, bar, "o.x.o.x.o.x.o.x.", hat, 0.12f, 0.3f, 0.1f);
        line(s, bar, LEAD[bar - 2], 2.0, lead_voice(3000.0), 0.32f, 0.0f, 0.35f, 0.35f);
        if (bar == 2 || bar == 6) s.put(crash, bar * 16, 0.25f, 0.3f, 0.3f, 0.0f);
    }
    // Final chord.
    std::vector<int> last = parse_chord(CHORDS[0]);
    // Step 160 is bar 10, with 32 steps or 4 s left. The pad takes 2.75 s plus 0.9 s of release
    // and so dies out before the end.
    chord_pad(s, 160, 22, last, 2200.0, 0.07f, 0.6f);
    s.put(k, 160, 0.9f, 0.0f, 0.2f, 0.0f);
    s.put(crash, 160, 0.35f, 0.0f, 0.4f, 0.0f);
    s.put(bass(midi_hz(bass_note(last)), s.seconds(24), 1.0f, 0.3), 160, 0.45f, 0.0f, 0.0f, 0.0f);
    // 77 is f5, the root of the closing chord.
    s.put(lead(midi_hz(77), s.seconds(20), 1.0f, 2500.0), 160, 0.3f, 0.0f, 0.5f, 0.4f);
    return master(s, 0.75f, 3.0f, 0.4f, 1.4f);
}

Buffer music_kade()
{
    // The other compo theme: disco house in G at 124 BPM, 12 bars and the
    // last chord ringing out: 24 s.
    Song s(124.0, 12, false, 24.0 - 12 * 16 * 60.0 / 124.0 / 4.0, 206);
    const char* CHORDS[4] = {"g3 b3 d4 f#4", "e3 g3 b3 d4", "a3 c4 e4 g4", "d3 f#3 a3 c4"};
    const char* MELODY[8] = {
        "b4 - d5 - f#5 - e5 d5", "e5 - - - b4 - - -", "c5 - e5 - g5 - f#5 e5", "f#5 - - - d5 - - -",
        "d5 - g5 - b5 - a5 g5",  "g5 - - - e5 - d5 -", "e5 - g5 - c6 - b5 a5",  "a5 - - - f#5 - - -",
    };
    Mono k = kick(0.9), cl = clap(), hat = metal(0.04, 8000.0, 351), open_hat = metal(0.3, 7000.0, 352),
         crash = metal(2.0, 4000.0, 353);
    for (int bar = 0; bar < 10; ++bar) {
        std::vector<int> chord = parse_chord(CHORDS[bar % 4]);
        // Electric piano stabs on the offbeats.
        for (int st : {0, 3, 6, 10, 14})
            for (size_t i = 0; i < chord.size(); ++i)
                s.put(epiano(midi_hz(chord[i] + 12), s.seconds(st == 0 ? 2.5 : 1.5), 0.9f), bar * 16 + st, 0.11f,
                      -0.45f + 0.3f * float(i), 0.3f, 0.0f, true);
        drums(s, bar, "o.o.o.o.o.o.o.o.", hat, 0.1f, -0.3f, 0.05f);
        // Bars 0 and 1 are just stabs and closed hat, and bar - 2 below needs bar to be at least
        // 2.
        if (bar < 2)
            continue;
        int root = bass_note(chord);
        for (int e = 0; e < 8; ++e)
            s.put(bass(midi_hz(root + (e % 2) * 12), s.seconds(1.4), 1.0f, 0.6), bar * 16 + e * 2, 0.42f, 0.0f,
                  0.0f, 0.0f, true);
        kicks(s, bar, "x...x...x...x...", k, 0.65f, 0.4f);
        drums(s, bar, "....x.......x...", cl, 0.4f, 0.05f, 0.35f);
        drums(s, bar, "..x...x...x...x.", open_hat, 0.12f, 0.35f, 0.1f);
        // Bell and pluck play the same melody, set a little to opposite sides.
        line(s, bar, MELODY[bar - 2], 2.0, bell_voice(), 0.22f, 0.25f, 0.35f, 0.3f);
        line(s, bar, MELODY[bar - 2], 2.0, pluck_voice(0.9), 0.25f, -0.15f, 0.3f, 0.2f);
        if (bar == 2 || bar == 6) s.put(crash, bar * 16, 0.22f, -0.3f, 0.3f, 0.0f);
    }
    std::vector<int> last = parse_chord(CHORDS[0]);
    chord_pad(s, 160, 24, last, 2000.0, 0.07f, 0.6f);
    for (size_t i = 0; i < last.size(); ++i)
        s.put(epiano(midi_hz(last[i] + 12), s.seconds(20), 1.0f), 160, 0.15f, -0.45f + 0.3f * float(i), 0.4f, 0.0f);
    s.put(k, 160, 0.9f, 0.0f, 0.2f, 0.0f);
    s.put(crash, 160, 0.3f, 0.0f, 0.4f, 0.0f);
    // 43 is what bass_note gives for this chord: 55 % 12 = 7, plus 36.
    s.put(bass(midi_hz(43), s.seconds(20), 1.0f, 0.3), 160, 0.45f, 0.0f, 0.0f, 0.0f);
    // The bell rings for twice its 16 steps, about 3.9 s, within the 4.6 s that remain after step
    // 160.
    s.put(bell(midi_hz(79), s.seconds(16), 1.0f), 160, 0.3f, 0.2f, 0.5f, 0.3f);
    return master(s, 0.75f, 3.0f, 0.4f, 1.4f);
}

Buffer music_noxa()
{
    // The NOXA clip: a riser, an impact, four driving bars of the N-O-X-A
    // motif and a last hit: 6 bars at 120 BPM, exactly 12 s.
    Song s(120.0, 6, false, 0.0, 207);
    const char* CHORDS[4] = {"d3 f3 a3", "bb2 d3 f3", "c3 e3 g3", "a2 c#3 e3"};
    const char* MOTIF[4] = {"d5 - a5 - - - f5 e5", "d5 - f5 - - - bb5 -", "c6 - g5 - - - e5 -",
                            "c#6 - - - e6 - - -"};
    Mono k = kick(1.0), sn = snare(180.0, 0.22), hat = metal(0.04, 8000.0, 361), crash = metal(2.2, 3000.0, 362),
         boom = tom(55.0);
    const int ARP[4] = {0, 1, 2, 3};
    // Bar 0: the build-up.
    s.put(riser(s.seconds(16), 363), 0, 0.5f, 0.0f, 0.4f, 0.0f);
    // The pad is dark at 900 Hz here and opens to 2200 at bar 1, which adds to the build-up.
    chord_pad(s, 0, 16, parse_chord("d3 f3 a3"), 900.0, 0.08f, 0.5f);
    drums(s, 0, "x...x...x.x.xxxx", hat, 0.15f, 0.2f, 0.2f);
    drums(s, 0, "........x...x.xx", sn, 0.3f, 0.0f, 0.3f);
    // The tables are indexed by bar - 1, as bar 0 has its own chord above.
    for (int bar = 1; bar <= 4; ++bar) {
        std::vector<int> chord = parse_chord(CHORDS[bar - 1]);
        chord_pad(s, bar * 16, 16, chord, 2200.0, 0.06f, 0.4f, true);
        arpeggio(s, bar * 16, 16, chord, ARP, 4, 1.0, pluck_voice(0.9), 0.13f, 0.6f, 0.2f, 0.3f, 12, true);
        int root = bass_note(chord);
        for (int e = 0; e < 16; ++e)
            s.put(bass(midi_hz(root), s.seconds(0.8), e % 4 == 0 ? 1.0f : 0.7f, 0.5), bar * 16 + e, 0.42f, 0.0f,
                  0.0f, 0.0f, true);
        kicks(s, bar, "x...x...x...x...", k, 0.65f, 0.45f);
        drums(s, bar, bar == 4 ? "....x.......xxxx" : "....x.......x...", sn, 0.45f, 0.0f, 0.35f);
        drums(s, bar, "xoxoxoxoxoxoxoxo", hat, 0.1f, 0.3f, 0.05f);
        line(s, bar, MOTIF[bar - 1], 2.0, lead_voice(3500.0), 0.34f, 0.0f, 0.35f, 0.3f);
    }
    // Both land on step 16, where the riser stops at its loudest.
    s.put(crash, 16, 0.35f, -0.2f, 0.4f, 0.0f);
    s.put(boom, 16, 0.6f, 0.0f, 0.4f, 0.0f);
    // Bar 5: the last hit rings out to the end.
    std::vector<int> last = parse_chord("d3 f3 a3 d4");
    // 2 s remain from step 80, but the pad needs 1.75 s plus 0.9 s of release, so the closing fade
    // in master ends it before its own release does.
    chord_pad(s, 80, 14, last, 2500.0, 0.08f, 0.6f);
    s.put(k, 80, 0.9f, 0.0f, 0.2f, 0.0f);
    s.put(boom, 80, 0.6f, 0.0f, 0.4f, 0.0f);
    s.put(crash, 80, 0.4f, 0.0f, 0.4f, 0.0f);
    // 38 is d2, the root; the lead below plays the same tone four octaves higher.
    s.put(bass(midi_hz(38), s.seconds(14), 1.0f, 0.3), 80, 0.45f, 0.0f, 0.0f, 0.0f);
    s.put(lead(midi_hz(86), s.seconds(12), 1.0f, 3000.0), 80, 0.3f, 0.0f, 0.5f, 0.4f);
    return master(s, 0.7f, 3.0f, 0.4f, 1.4f);
}

}  // namespace snd
