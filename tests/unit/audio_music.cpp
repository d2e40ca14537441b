// Music streams: refill, look-ahead, looping, seeking, ending, errors.
#include "audio_helpers.h"
#include "support/capture.h"

#include <memory>

using namespace audio_test;

namespace {

// Volume 1 and pan 1: both channels read 49 frames ahead at unchanged level.
const Gains CENTRE = { 49, 256, 49, 256 };

// Each test drives Music through the callback with run_fill and compares the output with frames
// from m_music. The Music objects are locals of the test bodies, so they are gone before TearDown
// runs.
class AudioMusic : public MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        m_pack = std::make_unique<TestPack>(standard_entries());
        m_music = reference_decode("music.ogg");
        // The tests below use fixed frame numbers such as 22050 and 44100. A fatal failure in
        // SetUp keeps the test body from running with a stream of another length.
        ASSERT_EQ(m_music.size(), 44100u);
    }
    // The pack is released last, after the mixer state of the base fixture.
    void TearDown() override
    {
        MixerTest::TearDown();
        m_pack.reset();
    }

    // Starts a music quietly (the "Playing" line is checked once, below).
    static void start(Music& music, const char* name, bool loop, double volume = 1.0)
    {
        CapturedStdout quiet;
        music.play(name, loop, volume);
    }

    // The stream repeated: frame i of an endless loop.
    std::vector<Sample> looped(size_t frames) const
    {
        // The modulo joins the passes without a gap: frame 44100 is frame 0 again.
        std::vector<Sample> out(frames);
        for (size_t i = 0; i < frames; i++)
            out[i] = m_music[i % m_music.size()];
        return out;
    }

    std::unique_ptr<TestPack> m_pack;
    std::vector<Sample> m_music;  // music.ogg decoded directly
};

} // namespace

// A Music that has not been played reports a length of 0. Once started, 44100 frames at 44100 per
// second make exactly one second.
TEST_F(AudioMusic, PlayPrintsAndReportsLength)
{
    Music music;
    EXPECT_FALSE(music.playing());
    EXPECT_EQ(music.length(), 0.0);
    CapturedStdout out;
    music.play("music.ogg", false, 1.0);
    EXPECT_EQ(out.text(), "Playing music.ogg\n");
    EXPECT_TRUE(music.playing());
    EXPECT_DOUBLE_EQ(music.length(), 1.0);
    // This has to be fatal, because front() on an empty list is undefined. The list holds the
    // address of the caller's object, not a copy of it.
    ASSERT_EQ(playing_music().size(), 1u);
    EXPECT_EQ(playing_music().front(), &music);
}

TEST_F(AudioMusic, GainsAndDelaysLikeSounds)
{
    struct Case {
        double volume;
        double pan;
        Gains gains;
    };
    const Case cases[] = {
        { 1.0, 1.0, CENTRE },
        { 1.0, 0.0, { 49, 256, 0, 0 } },
        { 1.0, 2.0, { 0, 0, 49, 256 } },
        { 1.0, 0.5, { 49, 256, 24, 128 } },
        { 0.5, 1.5, { 24, 64, 49, 128 } },
        { 4.0, 1.0, { 49, 1024, 49, 1024 } },  // clips: the fixture peaks near 16000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        // Declared inside the loop on purpose: its destructor takes the stream out of the mixer,
        // so the next case is heard alone.
        Music music;
        // The starting volume of 0.25 must leave no trace: set_volume replaces it before the first
        // buffer is mixed.
        start(music, "music.ogg", false, 0.25);
        music.set_volume(c.volume);
        music.set_pan(c.pan);
        std::vector<Sample> out = run_fill(20000, 1102);
        std::vector<Sample> expected(20000, Sample{ 0, 0 });
        add_expected(expected, m_music, 0, c.gains);
        EXPECT_SAME_FRAMES(out, expected);
    }
}

// 44050 frames need 40 buffers, the last of which holds 1072. The stream has to end in that short
// buffer, so playing() is already false before buffer 40, counted from 0.
TEST_F(AudioMusic, NonLoopingStreamEndsOnTheAudioThread)
{
    Music music;
    start(music, "music.ogg", false);
    // 44100 frames play as 44050: the last 50 stay behind as look-ahead.
    const size_t buffers_with_sound = (44100 - 50 + 1101) / 1102;
    std::vector<Sample> out;
    // Two buffers more than needed are run, to show that silence follows the end.
    for (size_t b = 0; b < buffers_with_sound + 2; b++) {
        EXPECT_EQ(music.playing(), b < buffers_with_sound) << "before buffer " << b;
        std::vector<Sample> buffer = run_fill(1102);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    EXPECT_FALSE(music.playing());
    EXPECT_TRUE(playing_music().empty());
    std::vector<Sample> expected(out.size(), Sample{ 0, 0 });
    // Sized to the playable frames, so add_expected stops where the stream must stop. The copy
    // into the longer buffer leaves zeros for the rest.
    std::vector<Sample> heard(44100 - 50);
    add_expected(heard, m_music, 0, CENTRE);
    std::copy(heard.begin(), heard.end(), expected.begin());
    EXPECT_SAME_FRAMES(out, expected);
    stop_all_audio();  // must not touch the ended music
    EXPECT_FALSE(music.playing());
}

// Three and a half passes cross the seam three times. Unlike at the end of a single play, the last
// 50 frames must be heard, because the look-ahead continues in the next pass.
TEST_F(AudioMusic, LoopIsTheExactConcatenation)
{
    struct Case {
        double pan;
        Gains gains;
        size_t buffer;
    };
    const Case cases[] = {
        { 1.0, CENTRE, 1102 },
        { 0.5, { 49, 256, 24, 128 }, 1102 },
        { 1.0, CENTRE, 77 },   // buffers that straddle the seam at odd places
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pan " << c.pan << " buffer " << c.buffer);
        Music music;
        start(music, "music.ogg", true);
        music.set_pan(c.pan);
        const size_t frames = 44100 * 7 / 2;
        std::vector<Sample> out = run_fill(frames, c.buffer);
        EXPECT_TRUE(music.playing());
        std::vector<Sample> expected(frames, Sample{ 0, 0 });
        // The reference is 50 frames longer than the output because the last output frame still
        // reads 49 frames ahead.
        add_expected(expected, looped(frames + 50), 0, c.gains);
        EXPECT_SAME_FRAMES(out, expected);
    }
}

// A second play on a running Music must drop the frames already decoded, reset the pan and keep a
// single entry in the list.
TEST_F(AudioMusic, PlayAgainRestartsFromTheBeginningAtTheCentre)
{
    Music music;
    start(music, "music.ogg", true);
    music.set_pan(2.0);
    run_fill(5000);
    start(music, "music.ogg", false);
    EXPECT_EQ(playing_music().size(), 1u);
    std::vector<Sample> out = run_fill(3000);
    std::vector<Sample> expected(3000, Sample{ 0, 0 });
    add_expected(expected, m_music, 0, CENTRE);
    EXPECT_SAME_FRAMES(out, expected);
}

// Nothing has been decoded between play and seek, so no frames from the beginning may be heard.
// Half a second is frame 22050.
TEST_F(AudioMusic, SeekRightAfterPlayStartsThere)
{
    Music music;
    start(music, "music.ogg", false);
    music.seek(0.5);
    std::vector<Sample> out = run_fill(8000);
    std::vector<Sample> expected(8000, Sample{ 0, 0 });
    add_expected(expected, m_music, 22050, CENTRE);
    EXPECT_SAME_FRAMES(out, expected);
}

// A seek moves the decoder but not the frames waiting in the buffer: 2048 - 1102 = 946 old frames
// come first.
TEST_F(AudioMusic, SeekWhilePlayingKeepsTheBufferedFramesFirst)
{
    Music music;
    start(music, "music.ogg", false);
    run_fill(1102);
    // The first refill decoded frames 0..2047 and 1102 of them were mixed.
    music.seek(0.5);
    std::vector<Sample> out = run_fill(6000);
    // The expected stream is the old rest joined to the new part. At the centre each output frame
    // reads 49 ahead, so the new part is first heard at output frame 946 - 49 = 897.
    std::vector<Sample> stream(m_music.begin() + 1102, m_music.begin() + 2048);
    stream.insert(stream.end(), m_music.begin() + 22050, m_music.end());
    std::vector<Sample> expected(6000, Sample{ 0, 0 });
    add_expected(expected, stream, 0, CENTRE);
    EXPECT_SAME_FRAMES(out, expected);
}

TEST_F(AudioMusic, SeveralMusicsThenSoundsInStartOrder)
{
    // Loud enough to clip, so the order of the additions shows.
    Music first, second;
    start(first, "music.ogg", false, 3.0);
    start(second, "sound.ogg", false, 2.0);
    Sound effect;
    effect.m_data.assign(5000, Sample{ -9000, 9000 });
    play_sound(&effect, 1.0, 1.0);
    std::vector<Sample> out = run_fill(4000);

    std::vector<Sample> sound_stream = reference_decode("sound.ogg");
    std::vector<Sample> expected(4000, Sample{ 0, 0 });
    // Volume 3 is a gain of 768, and volume 2 below is 512. Clipping happens after each addition,
    // so the calls must follow the start order, with the sound last.
    add_expected(expected, m_music, 0, { 49, 768, 49, 768 });
    add_expected(expected, sound_stream, 0, { 49, 512, 49, 512 });
    add_expected(expected, effect.m_data, 0, CENTRE);
    EXPECT_SAME_FRAMES(out, expected);

    // A check of the test itself: with the two musics swapped the result must differ. SIZE_MAX
    // stands for no difference, which would mean that the data does not clip enough.
    std::vector<Sample> reversed(4000, Sample{ 0, 0 });
    add_expected(reversed, sound_stream, 0, { 49, 512, 49, 512 });
    add_expected(reversed, m_music, 0, { 49, 768, 49, 768 });
    add_expected(reversed, effect.m_data, 0, CENTRE);
    EXPECT_NE(first_difference(out, reversed), SIZE_MAX) << "the case does not show the order";
}

// Covers the ways out of the mixer list other than reaching the end: stop, the destructor and
// stop_all_audio. Both streams loop, so neither leaves by itself.
TEST_F(AudioMusic, StopAndDestructionTakeTheMusicOut)
{
    Music kept;
    kept.stop();  // stopping a stopped music does nothing
    EXPECT_FALSE(kept.playing());
    start(kept, "music.ogg", true);
    {
        Music dropped;
        start(dropped, "sound.ogg", true);
        EXPECT_EQ(playing_music().size(), 2u);
        run_fill(2000);
    }
    ASSERT_EQ(playing_music().size(), 1u);
    EXPECT_EQ(playing_music().front(), &kept);
    // The callback runs once more after the destructor; an entry left behind would make it use a
    // dead object.
    run_fill(2000);
    kept.stop();
    EXPECT_FALSE(kept.playing());
    EXPECT_TRUE(playing_music().empty());
    kept.stop();
    start(kept, "music.ogg", true);
    stop_all_audio();
    EXPECT_FALSE(kept.playing());
    EXPECT_TRUE(playing_music().empty());
}

// A play that throws must leave the Music stopped and the list empty, so that the callback does
// not meet a half-opened stream.
TEST_F(AudioMusic, EntriesThatCanNotPlay)
{
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        { "missing.ogg", "Can not find missing.ogg" },
        { "text.txt", "Invalid vorbis file: text.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Music music;
        try {
            start(music, c.name, false);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(music.playing());
        EXPECT_TRUE(playing_music().empty());
    }
}

// The format is checked in the callback, not in play, so starting succeeds. The error ends the
// mixing of that buffer: whatever comes after the failing music is neither heard nor advanced.
TEST_F(AudioMusic, WrongFormatIsReportedEveryBufferAndHoldsBackTheRest)
{
    for (const char* name : { "mono.ogg", "rate.ogg" }) {
        SCOPED_TRACE(name);
        Music good, bad, after;
        start(good, "music.ogg", false);
        start(bad, name, false);
        start(after, "music.ogg", false);
        Sound effect;
        effect.m_data.assign(5000, Sample{ 1000, 1000 });
        play_sound(&effect, 1.0, 1.0);

        CapturedStderr errors;
        // 2204 frames are two buffers, which is why two error lines are expected.
        std::vector<Sample> out = run_fill(2204);
        EXPECT_EQ(errors.text(),
                  "ERROR in audio fill: Invalid music format\n"
                  "ERROR in audio fill: Invalid music format\n");
        // Only the music before the failing one was mixed.
        std::vector<Sample> expected(2204, Sample{ 0, 0 });
        add_expected(expected, m_music, 0, CENTRE);
        EXPECT_SAME_FRAMES(out, expected);
        // The error does not remove the failing music; the caller has to stop it.
        EXPECT_TRUE(bad.playing());
        EXPECT_EQ(playing_music().size(), 3u);

        // Once it is stopped, the rest carries on where it was held.
        bad.stop();
        std::vector<Sample> later = run_fill(1102);
        std::vector<Sample> expected_later(1102, Sample{ 0, 0 });
        // The first music was mixed during the errors and continues at frame 2204. The held music
        // and the sound start from 0.
        add_expected(expected_later, m_music, 2204, CENTRE);
        add_expected(expected_later, m_music, 0, CENTRE);
        add_expected(expected_later, effect.m_data, 0, CENTRE);
        EXPECT_SAME_FRAMES(later, expected_later);
        // The address of effect was handed to play_sound, so the play has to be dropped before
        // effect goes out of scope.
        stop_all_audio();
    }
}

TEST_F(AudioMusic, CorruptStreamReportsAndCarriesOn)
{
    for (bool loop : { false, true }) {
        SCOPED_TRACE(loop ? "looping" : "once");
        Music music;
        start(music, "corrupt.ogg", loop);
        Sound effect;
        // Longer than the at most 90 buffers x 1102 = 99180 frames of this test, so the sound
        // cannot end and its position can be read afterwards.
        effect.m_data.assign(200000, Sample{ 7, 7 });
        play_sound(&effect, 1.0, 1.0);

        CapturedStderr captured;
        // Two passes through the stream at most; it must neither hang nor crash.
        size_t buffers = 0;
        // The limit is 80 + 10 buffers. The looping case uses them all; the single play must end
        // before, or the playing() check below fails.
        while (buffers < 2 * 44100 / 1102 + 10 && (loop || music.playing())) {
            run_fill(1102);
            buffers++;
        }
        std::string errors = captured.text();
        EXPECT_NE(errors.find("ERROR in audio fill: Corrupted vorbis file\n"), std::string::npos) << errors;
        EXPECT_EQ(music.playing(), loop);
        // The sound was held back only in the buffers that failed.
        size_t failed = 0;
        // Stepping on by one after each match finds the next line, so failed is the number of
        // buffers with an error.
        for (size_t at = 0; (at = errors.find("ERROR", at)) != std::string::npos; at++)
            failed++;
        ASSERT_EQ(playing_sounds().size(), 1u);
        // Each failed buffer stops before the sounds, so the position counts the successful ones
        // only.
        EXPECT_EQ(playing_sounds().front().pos, (buffers - failed) * 1102);
        stop_all_audio();
    }
}

// The setters check their range on a Music that is not playing too. Volume has a lower bound only,
// as the volume of 4 above shows, while pan is bounded on both sides.
TEST_F(AudioMusic, VolumeAndPanInvariants)
{
    Music music;
    EXPECT_DEATH(music.set_volume(-0.5), "v >= 0");
    EXPECT_DEATH(music.set_pan(2.01), "v >= 0 && v <= 2");
    EXPECT_DEATH(music.set_pan(-1), "v >= 0 && v <= 2");
}
