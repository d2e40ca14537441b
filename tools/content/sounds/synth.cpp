/*
 * Builds sounds in stages: oscillators and envelopes produce mono samples, biquads colour them,
 * Buffer::add mixes them into stereo, and whole-buffer effects such as reverb, echo and the
 * limiter finish the result. Oscillators and filters carry their state from sample to sample, so
 * each continuous signal needs its own instance, run in time order. The effects change the buffer
 * in place, but those with memory write to a scratch copy first, because their loop mode has to
 * read the same input twice.
 */
#include "synth.h"

#include <algorithm>

namespace snd {

void Buffer::add(const Mono& m, size_t at, float gain, float pan, bool wrap)
{
    // An empty buffer has to return here, since wrapping takes the index modulo n.
    size_t n = frames();
    if (n == 0)
        return;
    // Pan maps to an angle of 0 to PI/2. The factor sqrt(2) makes the centre neutral: pan 0 gives
    // cos(PI/4) * 1.414 = 1 on both sides, while pan -1 gives 1.414 on the left and 0 on the
    // right.
    double angle = (double(pan) + 1.0) * PI / 4.0;
    float gl = gain * float(std::cos(angle)) * 1.41421356f;
    float gr = gain * float(std::sin(angle)) * 1.41421356f;
    for (size_t i = 0; i < m.size(); ++i) {
        size_t j = at + i;
        if (j >= n) {
            if (!wrap)
                break;
            j %= n;
        }
        left[j] += gl * m[i];
        right[j] += gr * m[i];
    }
}

void Buffer::add(const Buffer& b, size_t at, float gain, bool wrap)
{
    size_t n = frames();
    if (n == 0)
        return;
    for (size_t i = 0; i < b.frames(); ++i) {
        size_t j = at + i;
        if (j >= n) {
            if (!wrap)
                break;
            // A source longer than the buffer wraps repeatedly and piles up on itself.
            j %= n;
        }
        left[j] += gain * b.left[i];
        right[j] += gain * b.right[i];
    }
}

void Buffer::scale(float gain)
{
    for (float& v : left) v *= gain;
    for (float& v : right) v *= gain;
}

float Buffer::peak() const
{
    float p = 0.0f;
    for (float v : left) p = std::max(p, std::fabs(v));
    for (float v : right) p = std::max(p, std::fabs(v));
    return p;
}

float Buffer::rms() const
{
    double s = 0.0;
    for (float v : left) s += double(v) * v;
    for (float v : right) s += double(v) * v;
    return frames() ? float(std::sqrt(s / (2.0 * frames()))) : 0.0f;
}

namespace {

// Correction of the step of a naive waveform at phase t (cycles) for a
// phase increment dt: removes most of the aliasing of saw and square.
double poly_blep(double t, double dt)
{
    // Just after the step the correction rises from -1 to 0, and just before it from 0 to 1. A saw
    // at phase 0 thus yields 2 * 0 - 1 + 1 = 0, the middle of its jump, instead of -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Osc::saw(double hz)
{
    double dt = hz / RATE;
    double v = 2.0 * phase - 1.0 - poly_blep(phase, dt);
    phase += dt;
    phase -= std::floor(phase);
    return float(v);
}

float Osc::square(double hz, double duty)
{
    double dt = hz / RATE;
    double v = phase < duty ? 1.0 : -1.0;
    v += poly_blep(phase, dt);
    // The falling edge sits at `duty`, so the phase is shifted to put that edge at 0. Its
    // correction is subtracted, while the one for the rising edge at phase 0 is added.
    double t2 = phase - duty;
    if (t2 < 0.0)
        t2 += 1.0;
    v -= poly_blep(t2, dt);
    phase += dt;
    phase -= std::floor(phase);
    return float(v);
}

float Osc::sine(double hz)
{
    double v = std::sin(TWO_PI * phase);
    phase += hz / RATE;
    phase -= std::floor(phase);
    return float(v);
}

float Osc::triangle(double hz)
{
    // Runs from -1 at phase 0 to 1 at phase 0.5 and back. There is no jump in value, so no step
    // correction is applied.
    double v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    phase += hz / RATE;
    phase -= std::floor(phase);
    return float(v);
}

namespace {

void set_coeffs(Biquad& f, double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing by a0 lets Biquad::run leave it out. The filter's history is not touched, so
    // coefficients can change in mid-signal.
    f.b0 = b0 / a0; f.b1 = b1 / a0; f.b2 = b2 / a0;
    f.a1 = a1 / a0; f.a2 = a2 / a0;
}

// The upper limit is 19845 Hz. Staying below half the sample rate keeps sin(w), and with it alpha,
// positive for a positive q.
double clamp_hz(double hz) { return std::min(std::max(hz, 10.0), RATE * 0.45); }

}  // namespace

void Biquad::lowpass(double hz, double q)
{
    double w = TWO_PI * clamp_hz(hz) / RATE, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set_coeffs(*this, (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double hz, double q)
{
    double w = TWO_PI * clamp_hz(hz) / RATE, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set_coeffs(*this, (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double hz, double q)
{
    double w = TWO_PI * clamp_hz(hz) / RATE, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set_coeffs(*this, alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::peak(double hz, double q, double db)
{
    // The divisor is 40 because A acts in both numerator and denominator, giving a centre gain of
    // A squared: 8 dB makes A about 1.585 and the gain about 2.51.
    double A = std::pow(10.0, db / 40.0);
    double w = TWO_PI * clamp_hz(hz) / RATE, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set_coeffs(*this, 1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A);
}

float adsr(double t, double a, double d, double s, double r, double hold)
{
    if (t < 0.0)
        return 0.0f;
    auto held = [&](double u) {
        if (u < a)
            return u / a;
        u -= a;
        if (u < d)
            return 1.0 - (1.0 - s) * (u / d);
        return s;
    };
    if (t < hold)
        return float(held(t));
    // The release starts from the level actually reached, so a note let go during its attack does
    // not jump: with a = 0.1 and hold = 0.05 it falls from 0.5.
    double level = held(hold);
    double u = t - hold;
    if (u >= r)
        return 0.0f;
    return float(level * (1.0 - u / r) * (1.0 - u / r));
}

float decay(double t, double t60, double attack)
{
    if (t < 0.0)
        return 0.0f;
    double a = t < attack ? t / attack : 1.0;
    // exp(-6.9) is about 0.001, which is -60 dB at t = t60.
    return float(a * std::exp(-6.9 * t / t60));
}

// The filter is taken by value: the caller's copy keeps its state, so one configured filter can
// serve several separate signals.
void filter(Mono& m, Biquad f)
{
    for (float& v : m) v = f.run(v);
}

void fade_in(Mono& m, double seconds)
{
    size_t n = std::min(m.size(), frames_of(seconds));
    for (size_t i = 0; i < n; ++i) m[i] *= float(i) / float(n);
}

void fade_out(Mono& m, double seconds)
{
    size_t n = std::min(m.size(), frames_of(seconds));
    // Counts back from the end, so the very last sample becomes 0. A fade longer than the signal
    // covers all of it.
    for (size_t i = 0; i < n; ++i) m[m.size() - 1 - i] *= float(i) / float(n);
}

void fade_out(Buffer& b, double seconds)
{
    fade_out(b.left, seconds);
    fade_out(b.right, seconds);
}

void normalize(Mono& m, float peak)
{
    float p = 0.0f;
    for (float v : m) p = std::max(p, std::fabs(v));
    // Silence is left alone, which avoids dividing by zero.
    if (p > 0.0f)
        for (float& v : m) v *= peak / p;
}

void normalize(Buffer& b, float peak)
{
    float p = b.peak();
    if (p > 0.0f)
        b.scale(peak / p);
}

Buffer to_stereo(const Mono& m, float width_ms, float gain)
{
    // The right side lags by d frames, and the buffer is d frames longer so its end is not cut. A
    // width of 0.2 ms gives 9 frames.
    size_t d = frames_of(width_ms / 1000.0);
    Buffer b(m.size() + d);
    for (size_t i = 0; i < m.size(); ++i) {
        b.left[i] += gain * m[i];
        b.right[i + d] += gain * m[i];
    }
    return b;
}

Mono resample(const Mono& in, double in_rate, double pitch)
{
    double step = in_rate / RATE * pitch;
    // Inputs under four samples give an empty result, which also keeps the unsigned subtraction
    // from wrapping. For example, 103 samples at 22050 Hz and pitch 1 have step 0.5 and give 200
    // frames. Both in_rate and pitch must be positive.
    size_t n = in.size() < 4 ? 0 : size_t((in.size() - 3) / step);
    Mono out(n);
    auto at = [&](long i) { return i < 0 ? 0.0f : (size_t(i) < in.size() ? in[size_t(i)] : 0.0f); };
    for (size_t i = 0; i < n; ++i) {
        double x = i * step;
        long k = long(x);
        double f = x - double(k);
        float y0 = at(k - 1), y1 = at(k), y2 = at(k + 1), y3 = at(k + 2);
        // Catmull-Rom coefficients: the curve passes exactly through y1 at f = 0 and y2 at f = 1.
        double c1 = 0.5 * (y2 - y0);
        double c2 = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
        double c3 = 0.5 * (y3 - y0) + 1.5 * (y1 - y2);
        out[i] = float(((c3 * f + c2) * f + c1) * f + y1);
    }
    // Cubic interpolation leaves images of the source band above its
    // Nyquist frequency; cut them.
    double top = 0.45 * in_rate * pitch;
    if (top < 0.45 * RATE) {
        // These two Q values in series form a fourth-order Butterworth low-pass, steeper than one
        // biquad but without a resonant bump.
        Biquad a, b;
        a.lowpass(top, 0.54);
        b.lowpass(top, 1.31);
        for (float& v : out) v = b.run(a.run(v));
    }
    return out;
}

namespace {

struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0.0f;
    float run(float x, float feedback, float damp)
    {
        float y = line[pos];
        // The delayed sample is low-passed before it is fed back, so highs die faster than lows as
        // `damp` grows.
        store = y * (1.0f - damp) + store * damp;
        line[pos] = x + store * feedback;
        if (++pos == line.size()) pos = 0;
        return y;
    }
};

struct Allpass {
    std::vector<float> line;
    size_t pos = 0;
    float run(float x)
    {
        float b = line[pos];
        float y = b - x;
        line[pos] = x + b * 0.5f;
        if (++pos == line.size()) pos = 0;
        return y;
    }
};

struct ReverbSide {
    Comb combs[8];
    Allpass passes[4];
    explicit ReverbSide(int spread)
    {
        // Lengths are in samples and all differ, so the echoes do not fall together. `spread`
        // lengthens every line, which makes the two sides ring differently.
        static const int comb_len[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int pass_len[4] = {556, 441, 341, 225};
        for (int i = 0; i < 8; ++i) combs[i].line.assign(size_t(comb_len[i] + spread), 0.0f);
        for (int i = 0; i < 4; ++i) passes[i].line.assign(size_t(pass_len[i] + spread), 0.0f);
    }
    float run(float x, float feedback, float damp)
    {
        float y = 0.0f;
        for (Comb& c : combs) y += c.run(x, feedback, damp);
        for (Allpass& a : passes) y = a.run(y);
        return y;
    }
};

}  // namespace

void reverb(Buffer& b, float room, float damp, float wet, bool circular)
{
    ReverbSide l(0), r(23);
    // Room 0 to 1 maps to a feedback of 0.7 to 0.98. It must stay below 1 or the tail would never
    // die away.
    float feedback = 0.7f + 0.28f * room;
    const float in_gain = 0.015f;
    size_t n = b.frames();
    Buffer out(n);
    // The lines are not cleared between passes, so the second starts with the tail of the first
    // and overwrites its output. Without `circular`, any tail beyond the last frame is lost, which
    // is why in_room pads with silence beforehand.
    for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            float x = (b.left[i] + b.right[i]) * in_gain;
            out.left[i] = l.run(x, feedback, damp);
            out.right[i] = r.run(x, feedback, damp);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // The dry signal stays at full level, so the wet part can raise the peak.
        b.left[i] += wet * out.left[i];
        b.right[i] += wet * out.right[i];
    }
}

void echo(Buffer& b, double delay_s, float feedback, float wet, bool circular)
{
    // At least one frame, so that the lines always have an element to read.
    size_t d = std::max<size_t>(1, frames_of(delay_s));
    std::vector<float> line_l(d, 0.0f), line_r(d, 0.0f);
    size_t pos = 0, n = b.frames();
    Buffer out(n);
    Biquad tone_l, tone_r;
    tone_l.lowpass(3500.0);
    tone_r.lowpass(3500.0);
    for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            // Both lines are read before either is written. An impulse with feedback 0.5 is heard
            // on the left after d frames, on the right at half level after 2d and on the left at a
            // quarter after 3d, apart from the low-pass.
            float el = line_l[pos], er = line_r[pos];
            // Ping-pong: the left input enters the left line, each line feeds the other.
            line_l[pos] = tone_l.run(0.5f * (b.left[i] + b.right[i]) + er * feedback);
            line_r[pos] = tone_r.run(el * feedback);
            if (++pos == d) pos = 0;
            out.left[i] = el;
            out.right[i] = er;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        b.left[i] += wet * out.left[i];
        b.right[i] += wet * out.right[i];
    }
}

void dc_block(Buffer& b, double hz, bool circular)
{
    for (Mono* side : {&b.left, &b.right}) {
        // A fresh filter for each side keeps the left channel's history out of the right.
        Biquad hp;
        hp.highpass(hz, 0.6);
        Mono out(side->size());
        for (int pass = circular ? 0 : 1; pass < 2; ++pass)
            for (size_t i = 0; i < side->size(); ++i) out[i] = hp.run((*side)[i]);
        side->swap(out);
    }
}

void soft_limit(Buffer& b, float knee, float ceiling)
{
    auto shape = [&](float v) {
        float a = std::fabs(v);
        // The curve meets the linear part at the knee with the same slope and approaches 1, so the
        // output stays within `ceiling`. With knee 0.8 and ceiling 0.9, an input of 1.0 becomes
        // (0.8 + 0.2 * tanh(1)) * 0.9, about 0.857. The knee must be below 1.
        if (a > knee)
            a = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
        return (v < 0 ? -a : a) * ceiling;
    };
    for (float& v : b.left) v = shape(v);
    for (float& v : b.right) v = shape(v);
}

}  // namespace snd
