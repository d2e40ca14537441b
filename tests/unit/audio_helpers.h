// Shared by the audio tests: fixture bytes, throw-away packs, a reference
// decode that does not go through the mixer, and the mixer's arithmetic
// written out plainly for expected values.
#pragma once

#include "audio/sfx.h"
#include "audio/sfx_local.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace audio_test {

inline std::string fixture_path(const std::string& name)
{
    return std::string(NOXA_TEST_FIXTURES) + "/audio/" + name;
}

inline std::string read_fixture(const std::string& name)
{
    std::ifstream in(fixture_path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in || bytes.str().empty())
        ADD_FAILURE() << "missing fixture " << name;
    return bytes.str();
}

// A valid stream with the body of one page two thirds in overwritten: the
// decoder opens it but meets a hole while decoding.
inline std::string corrupt_stream(std::string bytes)
{
    size_t page = bytes.find("OggS", bytes.size() * 2 / 3);
    if (page == std::string::npos || page + 80 > bytes.size()) {
        ADD_FAILURE() << "stream too short to corrupt";
        return bytes;
    }
    for (size_t i = page + 40; i < page + 80; i++)
        bytes[i] = char(bytes[i] ^ 0x5a);
    return bytes;
}

// Writes a pack of in-memory entries and opens it; closes it again when it
// goes away. Only one pack is open in a process at a time.
class TestPack {
public:
    explicit TestPack(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        char path[] = "/tmp/noxa_audio_packXXXXXX";
        int fd = mkstemp(path);
        if (fd < 0) {
            ADD_FAILURE() << "mkstemp failed";
            return;
        }
        close(fd);
        m_path = path;
        std::string index = "POKE 59458,62\n";
        std::string data;
        for (const auto& e : entries) {
            index += e.first + " " + std::to_string(e.second.size()) + "\n";
            data += e.second;
        }
        index += "JMP FFFF:0000\n";
        std::ofstream out(m_path, std::ios::binary);
        out << index << data;
        out.close();
        close_pack();
        open_pack(m_path.c_str());
    }
    ~TestPack()
    {
        close_pack();
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    TestPack(const TestPack&) = delete;
    TestPack& operator=(const TestPack&) = delete;

private:
    std::string m_path;
};

// The usual entries: every fixture plus the damaged and the non-Vorbis ones.
inline std::vector<std::pair<std::string, std::string>> standard_entries()
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const char* name : { "sound.ogg", "music.ogg", "short.ogg", "tiny.ogg", "mono.ogg", "rate.ogg", "long.ogg",
                              "limit.ogg" })
        entries.emplace_back(name, read_fixture(name));
    entries.emplace_back("corrupt.ogg", corrupt_stream(read_fixture("music.ogg")));
    entries.emplace_back("text.txt", "This is no Ogg stream at all, only some words.\n");
    return entries;
}

// Decodes a fixture file with the plain vorbisfile calls.
inline std::vector<Sample> reference_decode(const std::string& name)
{
    std::vector<Sample> frames;
    OggVorbis_File vf;
    if (ov_fopen(fixture_path(name).c_str(), &vf) != 0) {
        ADD_FAILURE() << "can not decode " << name;
        return frames;
    }
    Sample chunk[1024];
    int bitstream = 0;
    long n;
    while ((n = ov_read(&vf, reinterpret_cast<char*>(chunk), sizeof chunk, 0, 2, 1, &bitstream)) > 0)
        frames.insert(frames.end(), chunk, chunk + n / 4);
    ov_clear(&vf);
    return frames;
}

inline int16_t clamp16(int64_t v)
{
    return int16_t(std::max<int64_t>(-32768, std::min<int64_t>(32767, v)));
}

// Expected gains and delays, written down per case in the tables.
struct Gains {
    size_t d_left;
    int64_t g_left;
    size_t d_right;
    int64_t g_right;
};

// out[k] += source[k + delay] x gain / 256, saturating, for k < out.size().
inline void add_expected(std::vector<Sample>& out, const std::vector<Sample>& source, size_t start, const Gains& g)
{
    for (size_t k = 0; k < out.size(); k++) {
        out[k].left = clamp16(out[k].left + g.g_left * source[start + k + g.d_left].left / 256);
        out[k].right = clamp16(out[k].right + g.g_right * source[start + k + g.d_right].right / 256);
    }
}

// Runs the callback by hand over `frames` frames in buffers of `buffer` frames.
inline std::vector<Sample> run_fill(size_t frames, size_t buffer = 1102)
{
    std::vector<Sample> out(frames);
    for (size_t done = 0; done < frames; done += buffer) {
        size_t n = std::min(buffer, frames - done);
        fill_audio(nullptr, reinterpret_cast<uint8_t*>(out.data() + done), int(n * sizeof(Sample)));
    }
    return out;
}

// First index where `out` differs from `expected` (or the shorter size).
inline size_t first_difference(const std::vector<Sample>& out, const std::vector<Sample>& expected)
{
    size_t n = std::min(out.size(), expected.size());
    for (size_t i = 0; i < n; i++)
        if (out[i].left != expected[i].left || out[i].right != expected[i].right)
            return i;
    return out.size() == expected.size() ? SIZE_MAX : n;
}

#define EXPECT_SAME_FRAMES(out, expected)                                             \
    do {                                                                              \
        size_t at_ = audio_test::first_difference(out, expected);                     \
        EXPECT_EQ(at_, SIZE_MAX) << "frames differ at " << at_ << " of " << (out).size(); \
    } while (0)

// Base of the mixer tests: no device runs the callback behind the test's
// back (tests drive fill_audio themselves), and nothing is left playing.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_device_was_open = SDL_GetAudioStatus() != SDL_AUDIO_STOPPED;
        if (m_device_was_open)
            SDL_CloseAudio();
        stop_all_audio();
    }
    void TearDown() override
    {
        stop_all_audio();
        if (m_device_was_open)
            init_audio();
    }

private:
    bool m_device_was_open = false;
};

} // namespace audio_test
