// Small synthesis kit of the sound generator: stereo buffers, oscillators,
// filters, envelopes and effects. Everything works on float samples at
// 44100 Hz, nominal range -1..1; the encoder clamps what is left outside.
#pragma once

#include "common/content.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace snd {

const int RATE = 44100;
const double PI = 3.14159265358979323846;
const double TWO_PI = 2.0 * PI;

using Mono = std::vector<float>;

struct Buffer {
    Mono left, right;

    Buffer() = default;
    explicit Buffer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t frames() const { return left.size(); }
    void resize(size_t frames) { left.resize(frames, 0.0f); right.resize(frames, 0.0f); }
    // Adds a mono signal at frame `at`, pan -1 (left) .. 1 (right), equal power.
    // With `wrap` the signal continues at the start past the end (loops);
    // otherwise it is cut at the end.
    void add(const Mono& m, size_t at, float gain, float pan, bool wrap);
    void add(const Buffer& b, size_t at, float gain, bool wrap);
    void scale(float gain);
    float peak() const;
    float rms() const;
};

inline size_t frames_of(double seconds) { return size_t(std::lround(seconds * RATE)); }
inline double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// White noise in -1..1 from a content generator.
inline float noise(content::ContentRng& rng) { return float(rng.frac() * 2.0 - 1.0); }

// Band-limited (polyBLEP) oscillators driven by a phase in cycles.
struct Osc {
    double phase = 0.0;   // cycles, 0..1
    float saw(double hz);
    float square(double hz, double duty = 0.5);
    float sine(double hz);
    float triangle(double hz);
};

// RBJ biquad; set_* may be called every sample for sweeps.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void lowpass(double hz, double q = 0.707);
    void highpass(double hz, double q = 0.707);
    void bandpass(double hz, double q);          // 0 dB peak gain
    void peak(double hz, double q, double db);
    float run(float x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return float(y);
    }
};

// One-pole low-pass, cheap smoothing. `k` = 1 - exp(-2 pi f / rate).
struct OnePole {
    double k = 1.0, y = 0.0;
    void set(double hz) { k = 1.0 - std::exp(-TWO_PI * hz / RATE); }
    float run(float x) { y += k * (x - y); return float(y); }
};

// Attack-decay-sustain-release level at time t (seconds) of a note held `hold` s.
float adsr(double t, double a, double d, double s, double r, double hold);
// Exponential decay to -60 dB after `t60` seconds, with a short attack.
float decay(double t, double t60, double attack = 0.002);

void filter(Mono& m, Biquad f);
void fade_in(Mono& m, double seconds);
void fade_out(Mono& m, double seconds);
void fade_out(Buffer& b, double seconds);
void normalize(Mono& m, float peak);
void normalize(Buffer& b, float peak);
Buffer to_stereo(const Mono& m, float width_ms, float gain);   // small Haas spread

// Resamples `in` (at `in_rate`) to RATE with cubic interpolation; `pitch` > 1
// raises the pitch and shortens the sound.
Mono resample(const Mono& in, double in_rate, double pitch);

// Stereo plate-like reverb (parallel combs and series all-passes per side).
// With `circular` the buffer is treated as a loop: it runs twice and keeps
// the second pass, so the tail of the end rings over the start.
void reverb(Buffer& b, float room, float damp, float wet, bool circular);
// Ping-pong echo; delay in seconds.
void echo(Buffer& b, double delay_s, float feedback, float wet, bool circular);
// Removes the DC offset and the inaudible lows below `hz` (loops: circular).
void dc_block(Buffer& b, double hz, bool circular);
// Soft limiter: linear below `knee`, tanh above it, then scaled to `ceiling`.
void soft_limit(Buffer& b, float knee, float ceiling);

}  // namespace snd
