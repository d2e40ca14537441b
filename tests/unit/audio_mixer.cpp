// Sound effects and the mixing arithmetic of the audio callback.
#include "audio_helpers.h"
#include "support/capture.h"

#include <cstring>
#include <memory>

using namespace audio_test;

namespace {

// A synthetic sound whose channels differ, so crossed channels show.
Sound ramp_sound(size_t frames)
{
    // The values are a straight line in i, so reading one frame too early or late changes the
    // result by 37 or -41. Up to 922 frames both channels stay inside int16_t; longer ramps wrap
    // in the cast.
    Sound sound;
    sound.m_data.resize(frames);
    for (size_t i = 0; i < frames; i++) {
        sound.m_data[i].left = int16_t(int(i) * 37 - 4001);
        sound.m_data[i].right = int16_t(5003 - int(i) * 41);
    }
    return sound;
}

// With equal frames the look-ahead drops out of the result, which leaves only the gain, the
// rounding and the clamp to be tested.
Sound constant_sound(size_t frames, int16_t left, int16_t right)
{
    Sound sound;
    sound.m_data.assign(frames, Sample{ left, right });
    return sound;
}

// Inputs of pan_gains with the expected output written out by hand. Each channel has a delay in
// frames and a gain in 256ths, so { 49, 256 } reads 49 frames ahead at unchanged level.
struct PanCase {
    double volume;
    double pan;
    Gains gains;
};

// Centre, hard left and right, half-way, attenuation, amplification, and a
// case where every truncation matters (0.3 x 256 = 76.8, 49 x 0.7 = 34.3,
// 0.7 x 0.3 x 256 = 53.76).
const PanCase PAN_CASES[] = {
    { 1.0, 1.0, { 49, 256, 49, 256 } },
    { 1.0, 0.0, { 49, 256, 0, 0 } },
    { 1.0, 2.0, { 0, 0, 49, 256 } },
    { 1.0, 0.5, { 49, 256, 24, 128 } },
    { 1.0, 1.5, { 24, 128, 49, 256 } },
    { 0.5, 1.0, { 49, 128, 49, 128 } },
    { 2.0, 1.0, { 49, 512, 49, 512 } },
    { 0.3, 0.7, { 49, 76, 34, 53 } },
    { 0.0, 1.0, { 49, 0, 49, 0 } },
};

} // namespace

TEST(AudioPan, GainsAndDelaysPerCase)
{
    for (const PanCase& c : PAN_CASES) {
        // The trace puts the inputs into any failure message below, since the expectations
        // themselves print only the bare numbers.
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        PanGains g = pan_gains(c.volume, c.pan);
        EXPECT_EQ(g.d_left, c.gains.d_left);
        EXPECT_EQ(g.g_left, c.gains.g_left);
        EXPECT_EQ(g.d_right, c.gains.d_right);
        EXPECT_EQ(g.g_right, c.gains.g_right);
    }
}

// Runs Sound::mix and the helper add_expected over copies of the same background and compares the
// buffers. The hand-written gains go into the helper, so it does not depend on pan_gains.
TEST(AudioSoundMix, EveryPanCaseAtSeveralPositions)
{
    const Sound sound = ramp_sound(300);
    for (const PanCase& c : PAN_CASES) {
        // The last 50 frames are look-ahead, so 250 of the 300 can be mixed. The furthest case
        // ends at 200 + 40 = 240, and all 40 frames are therefore expected back.
        for (size_t pos : { size_t(0), size_t(17), size_t(200) }) {
            SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan << " pos " << pos);
            // The background is not zero, so a mix that overwrote the buffer instead of adding to
            // it would fail.
            std::vector<Sample> out(40, Sample{ 100, -100 });
            std::vector<Sample> expected = out;
            add_expected(expected, sound.m_data, pos, c.gains);
            EXPECT_EQ(sound.mix(pos, out.data(), out.size(), c.volume, c.pan), 40u);
            EXPECT_SAME_FRAMES(out, expected);
        }
    }
}

// Checks the look-ahead without the add_expected helper. A gain of 256 / 256 leaves the samples
// unchanged, so from position 5 the first output frame must equal frame 5 + 49 = 54 of the sound.
TEST(AudioSoundMix, CentreAtFullVolumeCopiesFramesAhead)
{
    const Sound sound = ramp_sound(120);
    std::vector<Sample> out(30, Sample{ 0, 0 });
    sound.mix(5, out.data(), out.size(), 1.0, 1.0);
    for (size_t i = 0; i < out.size(); i++) {
        EXPECT_EQ(out[i].left, sound.m_data[5 + 49 + i].left);
        EXPECT_EQ(out[i].right, sound.m_data[5 + 49 + i].right);
    }
}

// Negative products are the point here: a right shift by 8 would round them down, while the
// expected values come from a division that rounds toward zero.
TEST(AudioSoundMix, DivisionTruncatesTowardZero)
{
    struct Case {
        int16_t sample;
        double volume;
        double pan;
        int16_t left;
        int16_t right;
    };
    const Case cases[] = {
        { -3, 0.5, 1.0, -1, -1 },   // 128 x -3 = -384; / 256 is -1, not -2
        { 3, 0.5, 1.0, 1, 1 },
        { -3, 1.0, 0.5, -3, -1 },   // right gain 128
        { -1, 0.5, 1.0, 0, 0 },     // -128 / 256 is 0
        { -255, 1.0 / 256, 1.0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.sample << " volume " << c.volume << " pan " << c.pan);
        // Of 60 frames, 10 can be mixed, enough for the 4 asked for.
        const Sound sound = constant_sound(60, c.sample, c.sample);
        Sample out[4] = {};
        EXPECT_EQ(sound.mix(0, out, 4, c.volume, c.pan), 4u);
        for (const Sample& s : out) {
            EXPECT_EQ(s.left, c.left);
            EXPECT_EQ(s.right, c.right);
        }
    }
}

TEST(AudioSoundMix, SaturatesInsteadOfWrapping)
{
    struct Case {
        int16_t sample;
        double volume;
        // What the buffer holds before the mix, and below it what must be there afterwards.
        Sample before;
        Sample after;
    };
    // The last case fixes the order of the arithmetic. 256000 x 32767 does not fit in 32 bits, and
    // the scaled sample is 32767000. Added to -32768 it still clamps to 32767, whereas clamping
    // before the addition would give -1.
    const Case cases[] = {
        { 30000, 4.0, { 0, 0 }, { 32767, 32767 } },
        { -30000, 4.0, { 0, 0 }, { -32768, -32768 } },
        { 20000, 1.0, { 20000, -20000 }, { 32767, 0 } },
        { -20000, 1.0, { -20000, 20000 }, { -32768, 0 } },
        { 32767, 1000.0, { -32768, -32768 }, { 32767, 32767 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.sample << " volume " << c.volume);
        const Sound sound = constant_sound(60, c.sample, c.sample);
        Sample out[3] = { c.before, c.before, c.before };
        sound.mix(0, out, 3, c.volume, 1.0);
        for (const Sample& s : out) {
            EXPECT_EQ(s.left, c.after.left);
            EXPECT_EQ(s.right, c.after.right);
        }
    }
}

// The expected count is the smaller of the buffer size and frames - 50 - pos. For 200 frames from
// position 140 that is 10 of the 30 asked for.
TEST(AudioSoundMix, StopsMaxDelayFramesBeforeTheEnd)
{
    struct Case {
        size_t frames;
        size_t pos;
        size_t count;
        size_t mixed;
    };
    // Position 150 in a 200-frame sound is the last one allowed: it mixes nothing but does not
    // break the invariant tested further down.
    const Case cases[] = {
        { 50, 0, 10, 0 },      // a 50-frame sound plays nothing
        { 51, 0, 10, 1 },
        { 200, 0, 1102, 150 },
        { 200, 100, 30, 30 },
        { 200, 140, 30, 10 },
        { 200, 150, 30, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames from " << c.pos);
        const Sound sound = ramp_sound(c.frames);
        std::vector<Sample> out(c.count, Sample{ 0, 0 });
        EXPECT_EQ(sound.mix(c.pos, out.data(), out.size(), 1.0, 1.0), c.mixed);
        // Left values of the ramp are not zero at these lengths, so a frame written beyond the
        // returned count shows up here. The assertion stops at the first such frame to keep the
        // log short.
        for (size_t i = c.mixed; i < out.size(); i++)
            ASSERT_EQ(out[i].left, 0) << "frame " << i << " written past the end";
    }
}

// EXPECT_DEATH runs its statement in a child process and matches the second argument as a regular
// expression against stderr, hence the escaped parentheses. GoogleTest runs suites whose names end
// in DeathTest first.
TEST(AudioSoundMixDeathTest, PanOutsideRangeIsAnInvariant)
{
    const Sound sound = ramp_sound(60);
    Sample out[1] = {};
    EXPECT_DEATH(sound.mix(0, out, 1, 1.0, 2.5), "pan >= 0 && pan <= 2");
    // For 60 frames the last valid position is 60 - 50 = 10, so 11 is the first one refused.
    EXPECT_DEATH(sound.mix(11, out, 1, 1.0, 1.0), "pos <= m_data.size\\(\\) - MAX_DELAY");
}

// ---- the callback with sounds ----

using AudioFill = MixerTest;

TEST_F(AudioFill, SilenceWhenNothingPlays)
{
    // The buffer starts with noise, so the callback has to write the silence itself.
    std::vector<Sample> out(64, Sample{ 1234, -1234 });
    // The callback takes its length in bytes, not in frames.
    fill_audio(nullptr, reinterpret_cast<uint8_t*>(out.data()), int(out.size() * sizeof(Sample)));
    for (const Sample& s : out) {
        EXPECT_EQ(s.left, 0);
        EXPECT_EQ(s.right, 0);
    }
}

// All 50 frames are look-ahead, so nothing can be heard. The play is still registered, and the
// first callback is what removes it.
TEST_F(AudioFill, FiftyFrameSoundIsRemovedInItsFirstBuffer)
{
    const Sound sound = ramp_sound(50);
    play_sound(&sound, 1.0, 1.0);
    EXPECT_EQ(playing_sounds().size(), 1u);
    std::vector<Sample> out = run_fill(64);
    EXPECT_EQ(playing_sounds().size(), 0u);
    for (const Sample& s : out)
        EXPECT_EQ(s.left, 0);
}

// After 128 frames the position equals the end of the playable part, but the second buffer was
// filled completely, so the play is still listed. The third buffer gets nothing from it and drops
// it.
TEST_F(AudioFill, SoundEndingOnABufferBoundaryLeavesOneBufferLater)
{
    const Sound sound = ramp_sound(50 + 128);  // exactly two buffers of 64
    play_sound(&sound, 1.0, 1.0);
    run_fill(128, 64);
    EXPECT_EQ(playing_sounds().size(), 1u);
    run_fill(64, 64);
    EXPECT_EQ(playing_sounds().size(), 0u);
}

// Both plays share one Sound, so the position has to belong to the play and not to the sound. The
// second starts one buffer after the first, with its own volume and pan.
TEST_F(AudioFill, OverlappingPlaysAdvanceIndependently)
{
    const Sound sound = ramp_sound(400);
    play_sound(&sound, 1.0, 1.0);
    std::vector<Sample> first = run_fill(64, 64);
    play_sound(&sound, 0.5, 0.5);
    // Six buffers are 384 frames, more than the 350 playable ones, so both plays end inside this
    // run.
    std::vector<Sample> rest = run_fill(64 * 6, 64);

    std::vector<Sample> expected(64, Sample{ 0, 0 });
    add_expected(expected, sound.m_data, 0, { 49, 256, 49, 256 });
    EXPECT_SAME_FRAMES(first, expected);

    // The first play has 350 - 64 = 286 frames left, the second 350.
    std::vector<Sample> a(286, Sample{ 0, 0 }), b(350, Sample{ 0, 0 });
    add_expected(a, sound.m_data, 64, { 49, 256, 49, 256 });
    add_expected(b, sound.m_data, 0, { 49, 128, 24, 64 });  // volume 0.5, pan 0.5
    std::vector<Sample> both(64 * 6, Sample{ 0, 0 });
    // Each play is computed alone and then summed. One clamp at the end is enough because ramps of
    // 400 frames stay far from the 16-bit limits, so no clipping happens between the two
    // additions.
    for (size_t i = 0; i < both.size(); i++) {
        int64_t l = 0, r = 0;
        if (i < a.size()) { l += a[i].left; r += a[i].right; }
        if (i < b.size()) { l += b[i].left; r += b[i].right; }
        both[i] = Sample{ clamp16(l), clamp16(r) };
    }
    EXPECT_SAME_FRAMES(rest, both);
    EXPECT_EQ(playing_sounds().size(), 0u);
}

TEST_F(AudioFill, SoundsAddInStartOrderWithSaturationBetween)
{
    // 30000 then -30000 at volume 1: the first clips at 32767 only when
    // something louder came first, so the order shows in the result.
    const Sound loud = constant_sound(100, 30000, 30000);
    const Sound quiet = constant_sound(100, -10000, -10000);
    // 30000 at volume 2 is 60000 and clips to 32767; adding -10000 gives 22767. In the other order
    // -10000 + 60000 = 50000 would clip to 32767, so the result tells the two orders apart.
    play_sound(&loud, 2.0, 1.0);
    play_sound(&quiet, 1.0, 1.0);
    std::vector<Sample> out = run_fill(10, 10);
    EXPECT_EQ(out[0].left, 32767 - 10000);
    EXPECT_EQ(out[9].right, 32767 - 10000);
}

TEST_F(AudioFill, StopAllAudioDropsEverySound)
{
    // With 4950 playable frames neither play can end by itself in this test, so an empty list is
    // the work of stop_all_audio.
    const Sound sound = ramp_sound(5000);
    play_sound(&sound, 1.0, 0.0);
    play_sound(&sound, 1.0, 2.0);
    run_fill(64);
    stop_all_audio();
    EXPECT_EQ(playing_sounds().size(), 0u);
    std::vector<Sample> out = run_fill(64);
    for (const Sample& s : out)
        EXPECT_EQ(s.left, 0);
}

TEST_F(AudioFill, RejectsBuffersOfPartialFrames)
{
    // A Sample is two 16-bit values, so 6 bytes are one and a half frames.
    uint8_t bytes[6] = {};
    EXPECT_DEATH(fill_audio(nullptr, bytes, 6), "len % sizeof\\(Sample\\) == 0");
}

// ---- loading ----

class AudioSoundLoad : public MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        m_pack = std::make_unique<TestPack>(standard_entries());
    }
    // Taken down in the reverse order of SetUp: the pack goes last, after the mixer state that was
    // set up before it.
    void TearDown() override
    {
        MixerTest::TearDown();
        m_pack.reset();
    }
    std::unique_ptr<TestPack> m_pack;
};

// Compares the loaded frames with a separate decode of the same entry. The capture is created anew
// for each name, so its text holds just the one "Loading" line.
TEST_F(AudioSoundLoad, DecodesTheWholeEntry)
{
    for (const char* name : { "sound.ogg", "music.ogg", "short.ogg" }) {
        SCOPED_TRACE(name);
        Sound sound;
        CapturedStdout out;
        sound.load(name);
        EXPECT_EQ(out.text(), std::string("Loading ") + name + "\n");
        std::vector<Sample> expected = reference_decode(name);
        EXPECT_EQ(sound.m_data.size(), expected.size());
        EXPECT_SAME_FRAMES(sound.m_data, expected);
    }
}

TEST_F(AudioSoundLoad, BadEntriesFailWithTheirMessages)
{
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        { "missing.ogg", "Can not find missing.ogg" },
        { "text.txt", "Invalid vorbis file: text.txt" },
        { "mono.ogg", "Invalid sound format: mono.ogg" },
        { "rate.ogg", "Invalid sound format: rate.ogg" },
        { "corrupt.ogg", "Corrupted vorbis file" },
        // Fewer frames than the mixer reads ahead: a broken file, not a crash.
        { "tiny.ogg", "Invalid sound format: tiny.ogg" },
        // 121 s of silence in 9 KB; sounds are decoded whole, two minutes at most.
        { "long.ogg", "Sound too long: long.ogg" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sound sound;
        CapturedStdout quiet;
        // When load returns normally, ADD_FAILURE marks the case as failed. Only
        // std::runtime_error is caught, so another exception type would fail the test as well.
        try {
            sound.load(c.name);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(AudioSoundLoad, TwoMinutesIsTheLongestSound)
{
    Sound sound;
    {
        CapturedStdout quiet;
        sound.load("limit.ogg");
    }
    // The limit is inclusive: 5292000 frames load, while the 121-second entry in the table above
    // is refused.
    EXPECT_EQ(sound.m_data.size(), size_t(120 * 44100));
}

TEST_F(AudioSoundLoad, RegistryFindsLoadedSoundsOnly)
{
    const Sound* first = nullptr;
    {
        CapturedStdout quiet;
        load_sound("sound.ogg");
        // This pointer is kept only to compare addresses; after the second load_sound it is not
        // dereferenced.
        first = find_sound("sound.ogg");
        load_sound("sound.ogg");
    }
    const Sound* second = find_sound("sound.ogg");
    EXPECT_NE(second, first);  // registering again replaces the pointer
    EXPECT_EQ(second->m_data.size(), reference_decode("sound.ogg").size());
    try {
        // find_sound does not load on demand: a name that was not registered throws, even though
        // the pack has the entry.
        find_sound("music.ogg");  // in the pack, but never loaded as a sound
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Sound not found: music.ogg");
    }
}
