// Sound effects: mechanical clicks, electricity, bells, water and steam,
// all from oscillators, noise and filters.
#include "sounds.h"

#include <algorithm>

namespace snd {

namespace {

using content::ContentRng;

// The length is fixed here: the mixing loops below add into existing samples and do not extend the
// buffer, so the duration must cover the last event plus its tail.
Mono silence(double seconds) { return Mono(frames_of(seconds), 0.0f); }

// Declared ahead because finish() calls it before its definition.
Buffer finish_stereo(Buffer b, float peak);

// Shortcut for effects that need nothing between widening and final levelling. Those that add echo
// or reverb call to_stereo() and finish_stereo() themselves, with the extra stage in between.
Buffer finish(const Mono& m, float peak, float width_ms = 0.4f)
{
    return finish_stereo(to_stereo(m, width_ms, 1.0f), peak);
}

// A small struck-object transient: a noise tick through a resonance plus a
// ringing body mode.
void add_click(Mono& m, double at, double tick_hz, double body_hz, double body_s, float gain, ContentRng& rng)
{
    // The filter is local, so each click starts with a clean state and one strike cannot ring into
    // the next.
    Biquad bp;
    bp.bandpass(tick_hz, 3.0);
    size_t start = frames_of(at);
    Osc body;
    // Half as long again as the body's decay time, so the ring is not cut off audibly: body_s 0.05
    // renders 75 ms. The 10 ms floor leaves room for the tick when the body is very short.
    size_t n = frames_of(std::max(0.01, body_s * 1.5));
    // The second condition truncates a click near the end of the buffer instead of writing past
    // it.
    for (size_t i = 0; i < n && start + i < m.size(); ++i) {
        double t = double(i) / RATE;
        // One noise draw per rendered sample. Adding, removing or lengthening a click therefore
        // shifts the random sequence for everything later that shares this rng.
        float tick = bp.run(noise(rng) * decay(t, 0.006, 0.0002)) * 3.0f;
        float ring = body.sine(body_hz) * decay(t, body_s, 0.0005) * 0.5f;
        m[start + i] += gain * (tick + ring);
    }
}

// A bell of given partials (ratios to `hz`), each decaying at its own rate.
void add_bell(Mono& m, double at, double hz, const double* ratios, const float* amps, int partials, double t60,
              float gain)
{
    size_t start = frames_of(at);
    size_t n = frames_of(t60);
    for (int p = 0; p < partials; ++p) {
        double f = hz * ratios[p];
        // A partial close to or above half the sample rate would alias to a false lower pitch, so
        // it is dropped. The loop continues rather than breaks because the ratios need not be
        // sorted.
        if (f > RATE * 0.45)
            continue;
        Osc o;
        // Higher partials die sooner, as in struck metal: with t60 1.2, partial 0 keeps 1.2 s
        // while partial 4 gets 1.2 / 3.4, about 0.35 s. The frame count from the full t60 thus
        // covers them all.
        double pt60 = t60 / (1.0 + 0.6 * p);
        for (size_t i = 0; i < n && start + i < m.size(); ++i) {
            double t = double(i) / RATE;
            m[start + i] += gain * amps[p] * o.sine(f) * decay(t, pt60, 0.001);
        }
    }
}

// Ratios and amplitudes are paired by index, and the partial count passed to add_bell() must not
// exceed either array. A smaller count is fine: the sparkles in upgrade_chime() use just the first
// two.
const double GLOCK_RATIOS[4] = {1.0, 2.0, 3.0, 4.2};
const float GLOCK_AMPS[4] = {1.0f, 0.35f, 0.12f, 0.06f};
const double BELL_RATIOS[5] = {1.0, 2.32, 4.25, 5.4, 6.8};
const float BELL_AMPS[5] = {1.0f, 0.6f, 0.35f, 0.2f, 0.12f};

Buffer finish_stereo(Buffer b, float peak)
{
    // The order matters: offset removal and the closing fade both change the waveform, so the peak
    // is set last, on the samples that will actually be heard.
    dc_block(b, 30.0, false);
    fade_out(b, 0.01);
    normalize(b, peak);
    return b;
}

}  // namespace

Buffer flashlight_click(bool on)
{
    // Seeds are constants, so repeated calls draw the same noise, while on and off get different
    // noise.
    ContentRng rng(on ? 11 : 12);
    Mono m = silence(0.16);
    // A slide switch: the press, then the latch snapping into place.
    if (on) {
        add_click(m, 0.0, 2600, 1900, 0.02, 0.6f, rng);
        add_click(m, 0.028, 4200, 2400, 0.03, 1.0f, rng);
    } else {
        // The mirror image of switching on: the second click is lower than the first here (3000
        // down to 1900), where the other branch rises (2600 up to 4200).
        add_click(m, 0.0, 3000, 1500, 0.02, 0.7f, rng);
        add_click(m, 0.02, 1900, 1100, 0.035, 0.9f, rng);
    }
    return finish(m, 0.7f);
}

Buffer electric_gun()
{
    ContentRng rng(21);
    Mono m = silence(0.95);
    Osc whine, pew, buzz;
    Biquad crackle_bp;
    crackle_bp.bandpass(3000.0, 0.8);
    float arc = 0.0f;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        float v = 0.0f;
        // Capacitor charge whine.
        if (t < 0.14)
            v += 0.25f * whine.sine(900.0 + 12000.0 * t) * float(t / 0.14);
        // Discharge time. It starts 20 ms before the whine stops at 0.14 s, so the two overlap and
        // no gap is heard.
        double u = t - 0.12;
        if (u >= 0.0) {
            // Falling "pew" of the discharge.
            v += 0.5f * pew.saw(2800.0 * std::exp(-u * 9.0) + 180.0) * decay(u, 0.35);
            // Arc: random on/off gating of a harsh buzz and crackle.
            if (rng.frac() < 0.0008)
                arc = float(rng.range(0.4, 1.0));
            // Each strike sets the level afresh rather than adding to it, so arc stays at or below
            // 1.0. It then halves in roughly 460 samples, while strikes come about 1250 samples
            // apart on average, which gives separate bursts instead of a steady buzz.
            arc *= 0.9985f;
            float hum = buzz.square(110.0 + 30.0 * noise(rng), 0.3);
            float crack = crackle_bp.run(noise(rng)) * 3.0f;
            v += decay(u, 0.75, 0.001) * arc * (0.35f * hum + crack);
        }
        // Soft saturation keeps the sum within -1 to 1 and roughens it where whine, saw and arc
        // pile up.
        m[i] = std::tanh(1.6f * v);
    }
    return finish(m, 0.7f, 0.6f);
}

Buffer gun_empty()
{
    ContentRng rng(22);
    Mono m = silence(0.42);
    add_click(m, 0.0, 1800, 900, 0.02, 0.8f, rng);
    Biquad lp;
    lp.lowpass(2200.0);
    // Each row is start, length and frequency. The last tone ends at 0.2 + 0.16 = 0.36 s, inside
    // the 0.42 s buffer; the inner loop has no bounds check, so longer rows need a longer buffer.
    const double tones[2][3] = {{0.06, 0.1, 185.0}, {0.2, 0.16, 139.0}};
    for (const auto& tone : tones) {
        Osc o;
        size_t start = frames_of(tone[0]);
        for (size_t i = 0; i < frames_of(tone[1]); ++i) {
            double t = double(i) / RATE;
            // The hold is the tone's length less the 20 ms release, so the release finishes where
            // the loop stops and leaves no click.
            m[start + i] += 0.5f * o.square(tone[2], 0.5) * adsr(t, 0.004, 0.05, 0.7, 0.02, tone[1] - 0.02);
        }
    }
    // Runs after everything is mixed, so the trigger click is dulled together with the buzzes.
    filter(m, lp);
    return finish(m, 0.5f);
}

Buffer radio_deny()
{
    ContentRng rng(23);
    Mono m = silence(0.65);
    // Squelch burst.
    for (size_t i = 0; i < frames_of(0.09); ++i)
        m[i] += 0.6f * noise(rng) * adsr(double(i) / RATE, 0.003, 0.02, 0.6, 0.02, 0.07);
    // Start, length and frequency again, with the second tone a fifth lower. It ends at 0.6 s of
    // 0.65 s, which the unchecked loop relies on.
    const double tones[2][3] = {{0.11, 0.16, 659.0}, {0.3, 0.3, 440.0}};
    for (const auto& tone : tones) {
        Osc o;
        size_t start = frames_of(tone[0]);
        for (size_t i = 0; i < frames_of(tone[1]); ++i) {
            double t = double(i) / RATE;
            m[start + i] += 0.5f * o.square(tone[2], 0.35) * adsr(t, 0.005, 0.05, 0.8, 0.04, tone[1] - 0.04);
        }
    }
    // A small handset speaker.
    Biquad hp, lp;
    hp.highpass(350.0);
    lp.lowpass(3000.0);
    filter(m, hp);
    filter(m, lp);
    // Distorting after the band limiting lets the added harmonics stay in the result; before the
    // filters, they would be partly removed.
    for (float& v : m) v = std::tanh(2.0f * v);
    return finish(m, 0.5f);
}

Buffer radio_jingle()
{
    ContentRng rng(24);
    Mono m = silence(1.7);
    for (size_t i = 0; i < frames_of(0.05); ++i)
        m[i] += 0.4f * noise(rng) * decay(double(i) / RATE, 0.05);
    // A rising arpeggio into a held major chord: the call went through.
    const double notes[4] = {72, 76, 79, 84};
    // The notes start 90 ms apart, the last at 0.33 s, and still ring when the chord enters at
    // 0.42 s.
    for (int k = 0; k < 4; ++k)
        add_bell(m, 0.06 + 0.09 * k, midi_hz(notes[k]), GLOCK_RATIOS, GLOCK_AMPS, 4, 0.8, 0.45f);
    const double chord[3] = {72, 76, 79};
    for (double note : chord) {
        Osc a, b;
        size_t start = frames_of(0.42);
        Biquad lp;
        for (size_t i = 0; start + i < m.size(); ++i) {
            double t = double(i) / RATE;
            // Retuned on each sample so the brightness sinks smoothly towards 900 Hz as the chord
            // is held.
            lp.lowpass(900.0 + 2500.0 * decay(t, 0.6), 0.9);
            // Two saws detuned 0.3% either way beat slowly against each other: around 523 Hz they
            // lie about 3 Hz apart, which thickens the chord.
            float v = a.saw(midi_hz(note) * 1.003) + b.saw(midi_hz(note) * 0.997);
            m[start + i] += 0.12f * lp.run(v) * adsr(t, 0.02, 0.2, 0.6, 0.4, 0.8);
        }
    }
    Biquad hp;
    hp.highpass(250.0);
    filter(m, hp);
    Buffer b = to_stereo(m, 0.5f, 1.0f);
    // Applied before finish_stereo() so that the reverb is included in the fade and the peak
    // level.
    reverb(b, 0.5f, 0.4f, 0.6f, false);
    return finish_stereo(b, 0.8f);
}

Buffer screen_off()
{
    ContentRng rng(25);
    Mono m = silence(0.9);
    Osc thump, whine, hum;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        float v = 0.0f;
        v += 0.8f * thump.sine(70.0 - 25.0 * t) * decay(t, 0.25, 0.001);
        v += 0.12f * whine.sine(8000.0 - 3000.0 * t) * decay(t, 0.7, 0.01);
        v += 0.3f * hum.square(100.0, 0.5) * decay(t, 0.12, 0.001);
        // Static discharge pops, thinning out.
        if (rng.frac() < 0.01 * std::exp(-t * 5.0))
            v += float(rng.range(-1.0, 1.0));
        // Pops are single-sample impulses whose chance per sample falls from 1% at the start to
        // about 0.01% at 0.9 s. The low-pass below takes the edge off them.
        m[i] = v;
    }
    Biquad lp;
    lp.lowpass(9000.0);
    filter(m, lp);
    // Added after the low-pass, so the switch click keeps its full attack.
    add_click(m, 0.0, 1200, 300, 0.05, 0.8f, rng);
    return finish(m, 0.8f);
}

Buffer phone_ring()
{
    Mono m = silence(2.7);
    // An electric bell: the hammer strikes two gongs alternately, 20 times a second.
    const double RING_RATIOS[4] = {1.0, 2.76, 5.4, 8.9};
    const float RING_AMPS[4] = {1.0f, 0.5f, 0.3f, 0.15f};
    for (int ring = 0; ring < 2; ++ring) {
        // Strikes fill the first 0.95 s of each burst and ring for 0.25 s more. The second burst
        // therefore ends at 1.4 + 0.95 + 0.25 = 2.6 s, within the 2.7 s buffer.
        double start = ring * 1.4;
        for (int k = 0; k < 20; ++k) {
            double hz = (k & 1) ? 1050.0 : 1280.0;
            // A strike rings for five strike intervals, so neighbouring gongs overlap and add up;
            // the final normalisation brings the sum back to level.
            add_bell(m, start + k * 0.05, hz, RING_RATIOS, RING_AMPS, 4, 0.25, 0.4f);
        }
    }
    return finish(m, 0.75f);
}

Buffer toilet_flush()
{
    ContentRng rng(27);
    Mono m = silence(4.6);
    add_click(m, 0.0, 900, 250, 0.05, 1.0f, rng);
    add_click(m, 0.09, 1500, 400, 0.03, 0.6f, rng);
    Biquad rush, swirl, hiss;
    rush.lowpass(1800.0, 0.6);
    hiss.bandpass(3000.0, 0.7);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        double u = t - 0.15;
        // Until 0.15 s just the two handle clicks are heard.
        if (u < 0.0)
            continue;
        // Rush of the tank emptying: swells, holds, drains away.
        float env = u < 0.5 ? float(u / 0.5) : (u < 2.3 ? 1.0f : float(std::exp(-(u - 2.3) * 2.2)));
        // The wandering centre is recomputed every 32 samples, which spares most of the sine and
        // coefficient work while still sounding continuous.
        if ((i & 31) == 0)
            swirl.bandpass(500.0 + 350.0 * std::sin(u * 7.0) + 200.0 * std::sin(u * 2.3), 1.5);
        // One noise sample feeds all three filters, so they shape the same water rather than three
        // separate sources.
        float n = noise(rng);
        float v = 0.7f * rush.run(n) + 0.8f * swirl.run(n);
        // Refill of the cistern: a thin hiss at the end.
        float refill = u > 2.2 ? 0.1f * float(std::min(1.0, (u - 2.2) / 0.5) * std::max(0.0, (4.4 - u) / 1.7)) : 0.0f;
        // The refill gain fades in from u = 2.2, reaches its full 0.1 at 2.7, where both ramps
        // equal 1, and is back to zero at 4.4, just before the buffer ends. It overlaps the rush,
        // which starts to drain at 2.3.
        m[i] += env * v + refill * hiss.run(n);
    }
    // Gurgles of the bowl's drain.
    for (int k = 0; k < 60; ++k) {
        // The exponent below 1 pushes gurgles later: a draw of 0.5 becomes about 0.62, giving 2.4
        // s instead of 2.0 s.
        double at = 0.4 + 3.2 * std::pow(rng.frac(), 0.7);
        double f0 = rng.range(250.0, 600.0);
        Osc o;
        size_t start = frames_of(at);
        for (size_t i = 0; i < frames_of(0.05) && start + i < m.size(); ++i) {
            double t = double(i) / RATE;
            // The pitch climbs 30% within the 50 ms, for instance 400 to 520 Hz, which makes it
            // sound like a bubble.
            m[start + i] += 0.35f * o.sine(f0 * (1.0 + 6.0 * t)) * decay(t, 0.05, 0.003);
        }
    }
    Buffer b(m.size());
    b.add(m, 0, 0.9f, -0.1f, false);
    // Copied after the gurgles are mixed in, so both sides carry them.
    Mono m2 = m;
    std::reverse(m2.begin(), m2.end());   // decorrelated copy for width
    Biquad lp;
    lp.lowpass(1200.0);
    filter(m2, lp);
    // Turns the copy the right way round again. Filtering it backwards leaves it in time order but
    // with phases shifted the opposite way from an ordinary low-pass.
    std::reverse(m2.begin(), m2.end());
    b.add(m2, frames_of(0.011), 0.4f, 0.6f, false);
    reverb(b, 0.3f, 0.5f, 0.35f, false);
    return finish_stereo(b, 0.85f);
}

Buffer cash_register()
{
    ContentRng rng(28);
    Mono m = silence(1.6);
    // Keys, then the drawer sliding out and the bell.
    add_click(m, 0.0, 2500, 800, 0.02, 0.6f, rng);
    add_click(m, 0.07, 2300, 750, 0.02, 0.6f, rng);
    add_click(m, 0.14, 2700, 850, 0.02, 0.7f, rng);
    Biquad slide;
    for (size_t i = 0; i < frames_of(0.22); ++i) {
        double t = double(i) / RATE;
        slide.bandpass(600.0 + 3000.0 * t, 1.2);
        // The half-sine window starts and ends at zero, so the slide has no clicks of its own. It
        // is over at 0.42 s, just before the drawer's thud at 0.43 s.
        m[frames_of(0.2) + i] += 0.6f * slide.run(noise(rng)) * float(std::sin(PI * t / 0.22));
    }
    add_click(m, 0.43, 500, 120, 0.08, 1.0f, rng);
    add_bell(m, 0.22, 2093.0, BELL_RATIOS, BELL_AMPS, 5, 1.2, 0.5f);
    // A second bell 17 Hz higher and 5 ms later beats against the first and gives the shimmer of a
    // real bell.
    add_bell(m, 0.225, 2110.0, BELL_RATIOS, BELL_AMPS, 5, 1.1, 0.4f);
    return finish(m, 0.8f, 0.3f);
}

Buffer upgrade_chime()
{
    ContentRng rng(29);
    Mono m = silence(1.8);
    const double notes[5] = {79, 83, 86, 91, 95};   // G major arpeggio upward
    // The top note rings longer: it starts at 0.4 s and lasts 1.3 s, ending 0.1 s before the
    // buffer does.
    for (int k = 0; k < 5; ++k)
        add_bell(m, 0.1 * k, midi_hz(notes[k]), GLOCK_RATIOS, GLOCK_AMPS, 4, k == 4 ? 1.3 : 0.8, 0.45f);
    // Sparkles: tiny high pings over the chord.
    for (int k = 0; k < 12; ++k) {
        double at = 0.4 + 0.9 * rng.frac();
        double note = 91 + 12 * rng.frac();
        // Rounding puts each ping on a semitone between 91 and 103. They are random within that
        // octave, not restricted to the chord's notes.
        add_bell(m, at, midi_hz(std::round(note)), GLOCK_RATIOS, GLOCK_AMPS, 2, 0.25, 0.06f);
    }
    Buffer b = to_stereo(m, 0.3f, 1.0f);
    // Echo comes before reverb so that the repeats are reverberated too.
    echo(b, 0.15, 0.35f, 0.25f, false);
    reverb(b, 0.6f, 0.3f, 0.4f, false);
    return finish_stereo(b, 0.8f);
}

Buffer drink_can()
{
    ContentRng rng(30);
    Mono m = silence(2.8);
    // Pull tab crack and the fizz escaping.
    add_click(m, 0.0, 3000, 900, 0.015, 1.0f, rng);
    Biquad fizz;
    fizz.highpass(3500.0);
    for (size_t i = 0; i < frames_of(0.5); ++i) {
        double t = double(i) / RATE;
        m[frames_of(0.01) + i] += 0.5f * fizz.run(noise(rng)) * decay(t, 0.45, 0.005);
    }
    // Three gulps.
    for (int g = 0; g < 3; ++g) {
        // Gulps begin at 0.75, 1.13 and 1.51 s; the last ends at 1.65 s, leaving a pause before
        // the voice at 1.95 s.
        double at = 0.75 + 0.38 * g;
        Osc o;
        Biquad bp;
        bp.bandpass(350.0, 2.0);
        size_t start = frames_of(at);
        for (size_t i = 0; i < frames_of(0.14); ++i) {
            double t = double(i) / RATE;
            // The tone drops from 230 to 160 Hz over the 140 ms. Lengthening the gulp much would
            // drive the frequency towards zero, which it reaches at 0.46 s.
            float v = 0.7f * o.sine(230.0 - 500.0 * t) + 1.5f * bp.run(noise(rng));
            m[start + i] += v * float(std::sin(PI * t / 0.14)) * 0.7f;
        }
    }
    // Satisfied "aah".
    Mono ah = vowel('a', 0.6, 150.0, 110.0);
    // The voice's length comes from vowel(), so the loop checks both buffers.
    for (size_t i = 0; i < ah.size() && frames_of(1.95) + i < m.size(); ++i)
        m[frames_of(1.95) + i] += 0.6f * ah[i];
    return finish(m, 0.8f);
}

Buffer applause()
{
    ContentRng rng(31);
    Buffer b(frames_of(4.2));
    for (int person = 0; person < 40; ++person) {
        // Rate, tone, position and loudness are drawn once per person, so each keeps a
        // recognisable clap throughout.
        double rate = rng.range(3.5, 6.0);
        double tone = rng.range(700.0, 2600.0);
        float pan = float(rng.range(-0.9, 0.9));
        float loud = float(rng.range(0.3, 1.0));
        double t = rng.range(0.0, 0.4);
        double stop = rng.range(2.6, 3.8);
        while (t < stop) {
            Mono clap(frames_of(0.03));
            Biquad bp;
            bp.bandpass(tone * rng.range(0.85, 1.15), 1.2);
            for (size_t i = 0; i < clap.size(); ++i)
                clap[i] = bp.run(noise(rng)) * decay(double(i) / RATE, 0.025, 0.0005);
            // The crowd's level swells in and dies away at the end.
            float env = float(std::min(1.0, t / 0.5) * std::min(1.0, (stop - t) / 0.8 + 0.2));
            // The level is full from 0.5 s until 0.64 s before this person stops, then sinks
            // towards 0.2 rather than to silence. Varied stop times thin the crowd out gradually.
            b.add(clap, frames_of(t), loud * env, pan, false);
            // Each gap varies by 15% either way, so at 4 claps a second it lies between about 0.21
            // and 0.29 s and nobody claps like a machine.
            t += (1.0 / rate) * rng.range(0.85, 1.15);
        }
    }
    reverb(b, 0.7f, 0.4f, 0.5f, false);
    // Single loud claps stick out less than in a plain sum.
    normalize(b, 1.0f);
    // Normalising first means the limiter is driven by a known peak of 2.0, however the random
    // claps happened to add up.
    b.scale(2.0f);
    soft_limit(b, 0.5f, 1.0f);
    return finish_stereo(b, 0.8f);
}

Buffer fail_trombone()
{
    Mono m = silence(2.6);
    // The sad trombone: three short falls and a long wobbling last note.
    const double notes[4][3] = {{0.0, 0.38, 62}, {0.42, 0.38, 61}, {0.84, 0.38, 60}, {1.26, 1.1, 59}};
    // Each row is start, hold and MIDI note. The loop runs 0.12 s past the hold to fit the 0.1 s
    // release, so each note's tail overlaps the start of the next.
    for (const auto& n : notes) {
        Osc a, b;
        Biquad lp;
        size_t start = frames_of(n[0]);
        double hold = n[1];
        for (size_t i = 0; i < frames_of(hold + 0.12) && start + i < m.size(); ++i) {
            double t = double(i) / RATE;
            // Vibrato is limited to the long note and waits 0.3 s, then swings 0.35 of a semitone
            // either way.
            double vib = hold > 1.0 && t > 0.3 ? 0.35 * std::sin(TWO_PI * 5.5 * t) : 0.0;
            // Each note is scooped: it starts 0.3 of a semitone flat and is practically in tune
            // after 0.1 s. Offsets are added before midi_hz(), so they are in semitones.
            double hz = midi_hz(n[2] + vib - 0.3 * std::exp(-t * 30.0));
            float env = adsr(t, 0.04, 0.1, 0.8, 0.1, hold);
            // The cutoff follows the envelope, up to 2500 Hz at full level, so louder is brighter
            // as on a brass instrument. On the long note it also darkens over time.
            if ((i & 15) == 0)
                lp.lowpass(300.0 + 2200.0 * env * (hold > 1.0 ? std::exp(-t * 0.8) : 1.0), 1.5);
            float v = 0.6f * a.saw(hz) + 0.4f * b.square(hz * 1.002, 0.4);
            m[start + i] += 0.5f * lp.run(v) * env;
        }
    }
    Buffer b = to_stereo(m, 0.4f, 1.0f);
    reverb(b, 0.4f, 0.5f, 0.3f, false);
    return finish_stereo(b, 0.65f);
}

Buffer pail_filling(int variant)
{
    ContentRng rng(uint64_t(40 + variant));
    // Variant 1 is the short one; any other number gets the longer length, though still its own
    // seed.
    double len = variant == 1 ? 1.8 : 2.3;
    Mono m = silence(len);
    Biquad stream, body;
    stream.lowpass(4000.0, 0.6);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        double fill = t / len;
        // The pail's air column shortens as it fills: its resonance rises.
        if ((i & 31) == 0)
            body.bandpass(350.0 + 900.0 * fill, 4.0);
        float n = noise(rng);
        float env = float(std::min(1.0, t / 0.05) * std::min(1.0, (len - t) / 0.15));
        m[i] = env * (0.35f * stream.run(n) + 1.2f * body.run(n));
    }
    for (int k = 0; k < int(len * 70); ++k) {
        // The latest start is 0.1 s before the end and a bubble lasts 30 ms, so the unchecked loop
        // below stays inside the buffer.
        double at = rng.range(0.02, len - 0.1);
        // Bubbles follow the rising resonance: one near the end is pitched almost 1.6 times higher
        // than the same draw at the start.
        double f0 = rng.range(500.0, 1600.0) * (1.0 + 0.6 * at / len);
        Osc o;
        size_t start = frames_of(at);
        for (size_t i = 0; i < frames_of(0.03); ++i) {
            double t = double(i) / RATE;
            m[start + i] += 0.12f * o.sine(f0 * (1.0 + 4.0 * t)) * decay(t, 0.03, 0.001);
        }
    }
    return finish(m, 0.75f, 0.5f);
}

Buffer stove_hiss(int variant)
{
    ContentRng rng(uint64_t(50 + variant));
    double len = variant == 1 ? 2.2 : 2.7;
    Mono m = silence(len);
    Biquad splash, hiss, steam;
    splash.lowpass(1500.0);
    hiss.highpass(variant == 1 ? 2500.0 : 2000.0, 0.8);
    steam.bandpass(700.0, 0.8);
    float crackle = 0.0f;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / RATE;
        float n = noise(rng);
        float v = 1.2f * splash.run(n) * decay(t, 0.15, 0.002);
        // Water flashing into steam on the hot stones: a hiss with spitting.
        float env = float(std::min(1.0, t / 0.06)) * decay(t, len * 0.85, 0.0);
        if (rng.frac() < 0.002 * env)
            crackle = float(rng.range(1.0, 3.0));
        // A spit halves in about 140 samples, so it is a brief burst of louder hiss. As its chance
        // is scaled by env, spits thin out while the steam dies down.
        crackle *= 0.995f;
        v += env * (0.8f + crackle) * hiss.run(n);
        // The steam rises and falls over the whole length, peaking midway, after the splash has
        // gone.
        v += 0.4f * steam.run(n) * float(std::sin(PI * std::min(1.0, t / len)));
        m[i] = v;
    }
    Buffer b(m.size());
    b.add(m, 0, 1.0f, -0.15f, false);
    // Fresh noise rather than a copy of m, so the right-hand hiss is unrelated to the main one and
    // the sound spreads wide.
    Mono m2(m.size());
    Biquad hp;
    hp.highpass(2500.0);
    for (float& v : m2) v = hp.run(noise(rng));
    for (size_t i = 0; i < m2.size(); ++i) m2[i] *= 0.3f * decay(double(i) / RATE, len * 0.8, 0.06);
    b.add(m2, 0, 1.0f, 0.7f, false);
    reverb(b, 0.2f, 0.5f, 0.4f, false);
    normalize(b, 1.0f);
    // Doubling the normalised signal pushes the spits into the limiter, which brings the steady
    // hiss up relative to them.
    b.scale(2.0f);
    soft_limit(b, 0.5f, 1.0f);
    return finish_stereo(b, 0.7f);
}

}  // namespace snd
