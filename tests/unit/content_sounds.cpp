// Checks the generated sounds and musics as a player would hear them:
// decoded with vorbisfile, then measured (length, level, clipping, loop
// seams, rough spectrum). Skipped when the content has not been built.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/sfx_local.h"
#include "game_support.h"
#include "platform/system.h"

namespace {

const char* const SOUNDS_DIR = NOXA_RUN_DIR "/../content/sounds";
const int RATE = 44100;
const double PI = 3.14159265358979323846;

struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples;   // interleaved
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

Decoded decode_file(const std::string& path)
{
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        ADD_FAILURE() << "not a Vorbis file: " << path;
        return d;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    d.channels = vi->channels;
    d.rate = vi->rate;
    char buf[16384];
    int section = 0;
    for (;;) {
        long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (n < 0) {
            ADD_FAILURE() << "decoding error in " << path;
            break;
        }
        if (n == 0)
            break;
        const int16_t* s = reinterpret_cast<const int16_t*>(buf);
        d.samples.insert(d.samples.end(), s, s + n / 2);
    }
    ov_clear(&vf);
    return d;
}

// Each file is decoded once for all tests.
const Decoded& decode(const std::string& path)
{
    static std::map<std::string, Decoded> cache;
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.emplace(path, decode_file(path)).first;
    return it->second;
}

bool content_built() { return std::filesystem::is_directory(SOUNDS_DIR); }

std::string path_of(const char* name) { return std::string(SOUNDS_DIR) + "/" + name; }

enum Kind {
    ANY,
    NOISY,    // broadband noise: water, applause, steam
    STEADY,   // a murmur: no clear tones and no pauses
    TONAL,    // clear pitched tones: bells, the trombone
};

enum Role {
    EFFECT,   // decoded into memory, played once from any pan
    LOOP,     // streamed looping: the end must flow into the start
    ONCE,     // streamed once
};

struct Expect {
    const char* name;
    double min_s, max_s;   // duration range
    Role role;
    Kind kind;             // rough spectral character
};

const Expect EXPECTED[] = {
    {"crowd.ogg", 20.0, 30.0, LOOP, STEADY},
    {"curse1.ogg", 0.3, 4.0, EFFECT, ANY},
    {"curse2.ogg", 0.3, 4.0, EFFECT, ANY},
    {"electricgun.ogg", 0.2, 2.0, EFFECT, ANY},
    {"flashlightoff.ogg", 0.05, 0.5, EFFECT, ANY},
    {"flashlighton.ogg", 0.05, 0.5, EFFECT, ANY},
    {"noxa1.ogg", 0.8, 5.0, EFFECT, ANY},
    {"noxa2.ogg", 0.8, 5.0, EFFECT, ANY},
    {"noxa3.ogg", 0.8, 5.0, EFFECT, ANY},
    {"noxa4.ogg", 0.8, 5.0, EFFECT, ANY},
    {"noxadeny.ogg", 0.2, 1.5, EFFECT, ANY},
    {"noxaon.ogg", 0.5, 3.0, EFFECT, ANY},
    {"screen.ogg", 0.2, 2.0, EFFECT, ANY},
    {"ringring.ogg", 1.0, 4.0, EFFECT, TONAL},
    {"wc.ogg", 2.0, 8.0, EFFECT, NOISY},
    {"cashregister.ogg", 0.5, 3.0, EFFECT, ANY},
    {"upgrade.ogg", 0.5, 3.0, EFFECT, TONAL},
    {"esparinaa.ogg", 1.0, 4.0, EFFECT, ANY},
    {"heratys.ogg", 0.5, 5.0, EFFECT, ANY},
    {"hyppy1.ogg", 0.1, 1.0, EFFECT, ANY},
    {"hyppy2.ogg", 0.1, 1.0, EFFECT, ANY},
    {"egempty.ogg", 0.1, 1.0, EFFECT, ANY},
    {"lapi.ogg", 2.0, 8.0, EFFECT, NOISY},
    {"fail.ogg", 1.0, 4.0, EFFECT, TONAL},
    {"gibberish.ogg", 1.0, 6.0, EFFECT, ANY},
    {"hey.ogg", 0.2, 1.5, EFFECT, ANY},
    {"vedenotto1.ogg", 0.8, 4.0, EFFECT, ANY},
    {"vedenotto2.ogg", 0.8, 4.0, EFFECT, ANY},
    {"kiuas1.ogg", 1.0, 4.0, EFFECT, NOISY},
    {"kiuas2.ogg", 1.0, 4.0, EFFECT, NOISY},
    {"lobby.ogg", 55.0, 70.0, LOOP, ANY},
    {"arenapoppt1.ogg", 60.0, 120.0, LOOP, ANY},
    {"noxaz.ogg", 60.0, 120.0, LOOP, ANY},
    {"vemorock.ogg", 60.0, 120.0, LOOP, ANY},
    {"demo.ogg", 20.0, 40.0, ONCE, ANY},
    {"kade.ogg", 20.0, 40.0, ONCE, ANY},
    {"noxa.ogg", 12.0, 12.0, ONCE, ANY},   // the NOXA clip is 12 s long
};

double rms_db(const Decoded& d, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from * 2; i < to * 2; ++i) sum += double(d.samples[i]) * d.samples[i];
    double rms = std::sqrt(sum / double(std::max<size_t>(1, (to - from) * 2))) / 32768.0;
    return 20.0 * std::log10(std::max(rms, 1e-9));
}

// In-place radix-2 FFT; size must be a power of two.
void fft(std::vector<std::complex<double>>& a)
{
    size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w(std::cos(-2.0 * PI / double(len)), std::sin(-2.0 * PI / double(len)));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

// Share of the spectrum's energy (200 Hz .. 12 kHz) that stands in narrow
// peaks at least ten times above the local median, over the loudest windows
// of the sound: near 0 for noise of any colour, high for clear tones.
double tonal_fraction(const Decoded& d)
{
    const size_t N = 4096;
    struct Window { double energy; size_t at; };
    std::vector<Window> windows;
    for (size_t at = 0; at + N <= d.frames(); at += N / 2) {
        double e = 0.0;
        for (size_t i = 0; i < N; ++i) {
            double m = 0.5 * (d.samples[2 * (at + i)] + d.samples[2 * (at + i) + 1]);
            e += m * m;
        }
        windows.push_back({e, at});
    }
    std::sort(windows.begin(), windows.end(), [](const Window& a, const Window& b) { return a.energy > b.energy; });
    size_t use = std::min<size_t>(8, windows.size());
    double peaks = 0.0, total = 0.0;
    for (size_t w = 0; w < use; ++w) {
        std::vector<std::complex<double>> a(N);
        for (size_t i = 0; i < N; ++i) {
            double hann = 0.5 - 0.5 * std::cos(2.0 * PI * double(i) / double(N));
            size_t f = windows[w].at + i;
            a[i] = hann * 0.5 * (d.samples[2 * f] + d.samples[2 * f + 1]);
        }
        fft(a);
        const size_t lo = 200 * N / RATE, hi = 12000 * N / RATE, half = 16;
        std::vector<double> p(N / 2);
        for (size_t k = 0; k < N / 2; ++k) p[k] = std::norm(a[k]);
        for (size_t k = lo; k < hi; ++k) {
            std::vector<double> around(p.begin() + long(k - half), p.begin() + long(k + half + 1));
            std::nth_element(around.begin(), around.begin() + long(half), around.end());
            if (p[k] > 10.0 * around[half])
                peaks += p[k];
            total += p[k];
        }
    }
    return total > 0.0 ? peaks / total : 0.0;
}

class ContentSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!content_built())
            GTEST_SKIP() << "generated sounds not found in " << SOUNDS_DIR;
    }
};

TEST_F(ContentSounds, EveryFileIsStereo44100WithItsLengthAndLevel)
{
    for (const Expect& e : EXPECTED) {
        SCOPED_TRACE(e.name);
        const Decoded& d = decode(path_of(e.name));
        ASSERT_EQ(d.channels, 2);
        ASSERT_EQ(d.rate, 44100);
        ASSERT_GE(d.frames(), 50u);
        double seconds = double(d.frames()) / RATE;
        if (e.min_s == e.max_s) {
            EXPECT_EQ(d.frames(), size_t(std::lround(e.min_s * RATE)));
        } else {
            EXPECT_GE(seconds, e.min_s);
            EXPECT_LE(seconds, e.max_s);
        }
        double level = rms_db(d, 0, d.frames());
        EXPECT_GT(level, -36.0);
        EXPECT_LT(level, -6.0);
        size_t clipped = 0;
        for (int16_t s : d.samples) clipped += (s >= 32767 || s <= -32768);
        EXPECT_LE(double(clipped), 0.001 * double(d.samples.size()));
    }
}

TEST_F(ContentSounds, EffectsStartAfterTheMixersLookAhead)
{
    // At the centre the mixer starts a sound 49 frames in; an attack placed
    // there would lose its first millisecond.
    for (const Expect& e : EXPECTED) {
        if (e.role != EFFECT)
            continue;
        SCOPED_TRACE(e.name);
        const Decoded& d = decode(path_of(e.name));
        int head = 0, all = 0;
        for (size_t i = 0; i < d.samples.size(); ++i) {
            int v = std::abs(int(d.samples[i]));
            all = std::max(all, v);
            if (i < 2 * 49)
                head = std::max(head, v);
        }
        EXPECT_LT(head, all / 10);
    }
}

TEST_F(ContentSounds, LoopsFlowFromTheirEndIntoTheirStart)
{
    for (const Expect& e : EXPECTED) {
        if (e.role != LOOP)
            continue;
        SCOPED_TRACE(e.name);
        const Decoded& d = decode(path_of(e.name));
        size_t n = d.frames();
        ASSERT_GT(n, size_t(RATE));
        for (int c = 0; c < 2; ++c) {
            auto at = [&](size_t f) { return int(d.samples[2 * (f % n) + size_t(c)]); };
            // The step across the seam is no larger than the steps around it.
            int largest = 0;
            for (size_t f = n - 2048; f < n - 1; ++f) largest = std::max(largest, std::abs(at(f + 1) - at(f)));
            for (size_t f = 0; f < 2048; ++f) largest = std::max(largest, std::abs(at(f + 1) - at(f)));
            EXPECT_LE(std::abs(at(0) - at(n - 1)), largest) << "channel " << c;
        }
        // No drop-out or burst at the seam: the level just before and just
        // after it stays within the range of the whole loop.
        double whole = rms_db(d, 0, n);
        double before = rms_db(d, n - RATE, n), after = rms_db(d, 0, RATE);
        EXPECT_GT(before, whole - 15.0);
        EXPECT_GT(after, whole - 15.0);
        EXPECT_LT(std::fabs(before - after), 10.0);
    }
}

TEST_F(ContentSounds, NoisesAreBroadbandAndChimesAreTonal)
{
    for (const Expect& e : EXPECTED) {
        if (e.kind == ANY)
            continue;
        SCOPED_TRACE(e.name);
        double tonal = tonal_fraction(decode(path_of(e.name)));
        if (e.kind == NOISY)
            EXPECT_LT(tonal, 0.2);
        else if (e.kind == STEADY)
            EXPECT_LT(tonal, 0.5);
        else
            EXPECT_GT(tonal, 0.6);
    }
}

TEST_F(ContentSounds, MurmurKeepsItsLevel)
{
    for (const Expect& e : EXPECTED) {
        if (e.kind != STEADY)
            continue;
        SCOPED_TRACE(e.name);
        const Decoded& d = decode(path_of(e.name));
        double whole = rms_db(d, 0, d.frames());
        for (size_t at = 0; at + RATE / 2 <= d.frames(); at += RATE / 2) {
            double level = rms_db(d, at, at + RATE / 2);
            EXPECT_NEAR(level, whole, 6.0) << "at " << double(at) / RATE << " s";
        }
    }
}

TEST_F(ContentSounds, MusicIsStereoAndDifferentOnEachSide)
{
    for (const char* name : {"lobby.ogg", "arenapoppt1.ogg", "noxaz.ogg", "vemorock.ogg", "demo.ogg", "kade.ogg",
                             "noxa.ogg", "crowd.ogg"}) {
        SCOPED_TRACE(name);
        const Decoded& d = decode(path_of(name));
        double lr = 0.0, ll = 0.0, rr = 0.0;
        for (size_t f = 0; f < d.frames(); ++f) {
            double l = d.samples[2 * f], r = d.samples[2 * f + 1];
            lr += l * r;
            ll += l * l;
            rr += r * r;
        }
        double correlation = lr / std::sqrt(ll * rr + 1e-9);
        EXPECT_LT(correlation, 0.995);
        EXPECT_GT(correlation, 0.0);   // still one piece, not two unrelated channels
    }
}

// The pack's copy, decoded through the game's own pack reader.
Decoded decode_packed(const char* name)
{
    Decoded d;
    PackFile file;
    file.open(name);
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, pack_callbacks()) < 0) {
        ADD_FAILURE() << "not a Vorbis entry: " << name;
        return d;
    }
    d.channels = ov_info(&vf, -1)->channels;
    char buf[16384];
    int section = 0;
    for (long n; (n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) != 0;) {
        if (n < 0) {
            ADD_FAILURE() << "decoding error in " << name;
            break;
        }
        const int16_t* s = reinterpret_cast<const int16_t*>(buf);
        d.samples.insert(d.samples.end(), s, s + n / 2);
    }
    ov_clear(&vf);
    return d;
}

// A looping music wraps from its last frame to its first every time round;
// a step there several times the typical step between neighbouring frames is
// heard as a click.
TEST(ContentPackedMusic, LoopsWrapWithoutAClick)
{
    if (!open_built_pack())
        GTEST_SKIP() << "no built pack";
    for (const Expect& e : EXPECTED) {
        if (e.role != LOOP)
            continue;
        SCOPED_TRACE(e.name);
        Decoded d = decode_packed(e.name);
        ASSERT_EQ(d.channels, 2);
        size_t n = d.frames();
        ASSERT_GT(n, size_t(RATE));
        for (int c = 0; c < 2; ++c) {
            auto at = [&](size_t f) { return int(d.samples[2 * f + size_t(c)]); };
            double typical = 0.0;
            for (size_t f = 0; f + 1 < n; ++f) typical += std::abs(at(f + 1) - at(f));
            typical /= double(n - 1);
            EXPECT_LE(std::abs(at(0) - at(n - 1)), 2.0 * typical) << "channel " << c;
        }
    }
}

}  // namespace
