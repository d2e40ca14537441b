// The mixer on a real SDL audio device: SDL's disk driver writes every mixed
// buffer to a file, as fast as the callback produces them.
#include "audio_helpers.h"
#include "support/capture.h"

#include <cstdlib>
#include <fstream>
#include <memory>

using namespace audio_test;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        // The value is copied into m_old before setenv runs, because the pointer getenv returns
        // may not survive a change to the environment.
        const char* old = getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    // Tells a variable that was unset from one set to an empty string; m_old is empty in both
    // cases, but only the first ends in unsetenv.
    bool m_had = false;
};

// Leaves opening the device to each test: SetUp only prepares the pack, the output file and the
// SDL variables, which must be in place before init_audio opens the device.
class AudioDevice : public MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        m_pack = std::make_unique<TestPack>(standard_entries());
        // mkstemp replaces the X's in place, so the path has to be a writable array.
        char path[] = "/tmp/noxa_audio_outXXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        m_output = path;
        m_driver = std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "disk");
        m_file = std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", m_output);
        m_delay = std::make_unique<ScopedEnv>("SDL_DISKAUDIODELAY", "0");
    }
    void TearDown() override
    {
        // Closing the device first ends the callback and finishes the file, before the pack goes
        // away and the file is unlinked.
        SDL_CloseAudio();
        MixerTest::TearDown();
        m_pack.reset();
        unlink(m_output.c_str());
    }

    // Polls a condition for at most two seconds of wall time.
    template <class Done>
    static bool wait_for(Done done)
    {
        for (int i = 0; i < 400; i++) {
            if (done())
                return true;
            SDL_Delay(5);
        }
        // One last check catches a condition that came true during the final sleep.
        return done();
    }

    static bool sounds_playing()
    {
        AudioLock lock;
        return !playing_sounds().empty();
    }

    std::vector<Sample> output() const
    {
        std::ifstream in(m_output, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Integer division drops an incomplete frame at the end of the file.
        std::vector<Sample> frames(bytes.size() / sizeof(Sample));
        memcpy(frames.data(), bytes.data(), frames.size() * sizeof(Sample));
        return frames;
    }

    std::unique_ptr<TestPack> m_pack;
    std::string m_output;
    std::unique_ptr<ScopedEnv> m_driver, m_file, m_delay;
};

// Where `part` occurs in `all`, or SIZE_MAX.
size_t find_frames(const std::vector<Sample>& all, const std::vector<Sample>& part)
{
    // Without this test an empty part would match at index 0.
    if (part.empty() || all.size() < part.size())
        return SIZE_MAX;
    for (size_t i = 0; i + part.size() <= all.size(); i++) {
        size_t k = 0;
        while (k < part.size() && all[i + k].left == part[k].left && all[i + k].right == part[k].right)
            k++;
        if (k == part.size())
            return i;
    }
    return SIZE_MAX;
}

} // namespace

TEST_F(AudioDevice, SoundAndMusicReachTheOutputFile)
{
    init_audio();
    ASSERT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);

    {
        CapturedStdout quiet;
        load_sound("sound.ogg");
    }
    play_sound(find_sound("sound.ogg"), 1.0, 1.0);
    ASSERT_TRUE(wait_for([] { return !sounds_playing(); })) << "the sound never ended";

    Music music;
    {
        CapturedStdout quiet;
        music.play("music.ogg", false, 1.0);
    }
    ASSERT_TRUE(wait_for([&] { return !music.playing(); })) << "the music never ended";
    // The file is read only after the close, so no buffer is still being written.
    SDL_CloseAudio();

    // Each started at the beginning of a buffer and had the mixer to itself.
    std::vector<Sample> out = output();
    // The delay of 49 makes add_expected read source[k + 49]; the last k is 10974, so index 11023
    // is the highest one needed. A gain of 256 leaves samples unchanged, as they are divided by
    // 256.
    std::vector<Sample> sound(11025 - 50, Sample{ 0, 0 });
    add_expected(sound, reference_decode("sound.ogg"), 0, { 49, 256, 49, 256 });
    std::vector<Sample> tune(44100 - 50, Sample{ 0, 0 });
    add_expected(tune, reference_decode("music.ogg"), 0, { 49, 256, 49, 256 });
    size_t sound_at = find_frames(out, sound);
    size_t music_at = find_frames(out, tune);
    ASSERT_NE(sound_at, SIZE_MAX) << out.size() << " frames written";
    ASSERT_NE(music_at, SIZE_MAX) << out.size() << " frames written";
    EXPECT_GT(music_at, sound_at);
    // A start on a buffer boundary means an offset that is a multiple of the 1102-frame buffer.
    EXPECT_EQ(sound_at % 1102, 0u);
    EXPECT_EQ(music_at % 1102, 0u);
}

// Main-thread calls racing the callback; run under ThreadSanitizer too.
TEST_F(AudioDevice, MainThreadCallsRaceTheCallbackSafely)
{
    init_audio();
    Sound effect;
    effect.m_data.assign(3000, Sample{ 500, -500 });
    Music looping, once;
    uint32_t end = SDL_GetTicks() + 400;
    unsigned round = 0;
    {
        CapturedStdout quiet;
        while (SDL_GetTicks() < end) {
            round++;
            play_sound(&effect, 0.5, (round % 5) * 0.5);
            if (!looping.playing())
                looping.play("music.ogg", true, 0.5);
            looping.set_volume((round % 7) * 0.25);
            looping.set_pan((round % 9) * 0.25);
            // Rounds 3, 6, 9 and 12 seek to 0.75, 0.5, 0.25 and 0, then the cycle repeats.
            if (round % 3 == 0)
                looping.seek(0.25 * (round % 4));
            if (!once.playing())
                once.play("short.ogg", false, 1.0);
            if (round % 11 == 0) {
                // Destroyed at the end of this block without a stop, so the destructor also runs
                // against the live callback.
                auto temporary = std::make_unique<Music>();
                temporary->play("sound.ogg", true, 1.0);
                SDL_Delay(1);
            }
            // Whatever this or the stop below ends is started again by the playing() checks in a
            // later round.
            if (round % 13 == 0)
                stop_all_audio();
            if (round % 17 == 0)
                looping.stop();
            SDL_Delay(1);
        }
    }
    stop_all_audio();
    // Each round sleeps at least 1 ms, so 400 ms leaves ample room for 20 rounds unless calls
    // block.
    EXPECT_GT(round, 20u);
    EXPECT_FALSE(looping.playing());
    EXPECT_FALSE(once.playing());
    // The device stays open until TearDown, so the lists are read under the lock.
    AudioLock lock;
    EXPECT_TRUE(playing_music().empty());
    EXPECT_TRUE(playing_sounds().empty());
}
