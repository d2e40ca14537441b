// Video playback: the ring between the decoder thread and the main thread,
// the start and end of a video, broken files, and the texture uploads.
//
// Fixtures (tests/fixtures/video/, made by "noxa-gen-videos --fixtures"):
// ramp.ogv, 64 x 32, 40 flat grey pictures whose Y' rises by 5 per coded
// picture, with a duplicate-frame packet after coded pictures 10 and 25;
// second.ogv, 32 x 32, 6 studio-red pictures; chroma444.ogv, 32 x 32, two
// grey pictures with full-resolution chroma.
#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system.h"
#include "support/capture.h"
#include "support/gl_context.h"
#include "support/test_pack.h"
#include "video/video.h"

namespace {

const int RAMP_PICTURES = 40;
const int RAMP_WIDTH = 64, RAMP_HEIGHT = 32;
const int SECOND_PICTURES = 6;
const int HEADER_PACKETS = 3;   // Theora identification, comment, setup

std::string read_fixture(const char* name)
{
    std::ifstream in(std::string(NOXA_TEST_FIXTURES) + "/video/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in || bytes.str().empty())
        ADD_FAILURE() << "missing fixture " << name;
    return bytes.str();
}

// The grey of every ramp picture after conversion, duplicates repeated.
std::vector<int> ramp_greys()
{
    std::vector<int> greys;
    for (int k = 0; k < 38; k++) {
        const int grey = ((298 * (20 + 5 * k)) >> 8) - 19;   // Cb = Cr = 128 adds -19
        greys.push_back(grey);
        if (k == 10 || k == 25)
            greys.push_back(grey);
    }
    return greys;
}

// ---- Ogg surgery: packets out, packets (and foreign pages) back in ----

struct Packet {
    std::string data;
    ogg_int64_t granulepos;
};

std::vector<Packet> read_packets(const std::string& file)
{
    ogg_sync_state sync;
    ogg_stream_state stream;
    ogg_sync_init(&sync);
    bool started = false;
    std::vector<Packet> packets;
    char* buf = ogg_sync_buffer(&sync, long(file.size()));
    memcpy(buf, file.data(), file.size());
    ogg_sync_wrote(&sync, long(file.size()));
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started)
            ogg_stream_init(&stream, ogg_page_serialno(&page));
        started = true;
        ogg_stream_pagein(&stream, &page);
        ogg_packet op;
        while (ogg_stream_packetout(&stream, &op) == 1)
            packets.push_back({std::string(reinterpret_cast<char*>(op.packet), size_t(op.bytes)), op.granulepos});
    }
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return packets;
}

void append_pages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
    }
}

// One page of another logical stream: a Vorbis identification header.
std::string vorbis_page()
{
    const unsigned char id[30] = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x44, 0xac, 0, 0,
                                  0, 0, 0, 0, 0, 0xf4, 1, 0, 0, 0, 0, 0, 0xb8, 1};
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x766f7262);
    ogg_packet op = {};
    op.packet = const_cast<unsigned char*>(id);
    op.bytes = sizeof(id);
    op.b_o_s = 1;
    ogg_stream_packetin(&stream, &op);
    std::string out;
    append_pages(stream, out, true);
    ogg_stream_clear(&stream);
    return out;
}

// Writes the packets back as one stream, one packet per page, so that a cut
// at a page boundary keeps a known number of pictures. The foreign page,
// when given, goes in right after packet foreign_after.
std::string write_packets(const std::vector<Packet>& packets, int foreign_after = -1,
                          const std::string& foreign = std::string())
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    for (size_t i = 0; i < packets.size(); i++) {
        ogg_packet op = {};
        op.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(packets[i].data.data()));
        op.bytes = long(packets[i].data.size());
        op.b_o_s = i == 0;
        op.e_o_s = i + 1 == packets.size();
        op.granulepos = packets[i].granulepos;
        op.packetno = ogg_int64_t(i);
        ogg_stream_packetin(&stream, &op);
        append_pages(stream, out, true);
        if (int(i) == foreign_after)
            out += foreign;
    }
    append_pages(stream, out, true);
    ogg_stream_clear(&stream);
    return out;
}

// The ramp with one packet's first byte given the header bit: a header
// packet that Theora refuses, or a picture packet it can not decode.
std::string ramp_with_bad_packet(size_t index)
{
    std::vector<Packet> packets = read_packets(read_fixture("ramp.ogv"));
    EXPECT_LT(index, packets.size());
    EXPECT_FALSE(packets[index].data.empty());
    packets[index].data[0] = char(packets[index].data[0] | 0x80);
    if (index < HEADER_PACKETS)
        packets[index].data[1] = 'x';   // and no longer "theora"
    return write_packets(packets);
}

// Offsets of the pages of a stream, and its size at the end.
std::vector<size_t> page_offsets(const std::string& file)
{
    std::vector<size_t> offsets;
    size_t at = 0;
    while (at + 27 <= file.size()) {
        offsets.push_back(at);
        const uint8_t* head = reinterpret_cast<const uint8_t*>(file.data()) + at;
        at += 27 + head[26];
        for (int i = 0; i < head[26]; i++)
            at += head[27 + i];
    }
    offsets.push_back(at);
    return offsets;
}

// Pictures whose pages lie wholly within the first limit bytes of a stream
// written by write_packets.
size_t pictures_within(const std::string& file, size_t limit)
{
    const std::vector<size_t> offsets = page_offsets(file);
    size_t pages = 0;
    while (pages + 1 < offsets.size() && offsets[pages + 1] <= limit)
        pages++;
    return pages > HEADER_PACKETS ? pages - HEADER_PACKETS : 0;
}

// ---- the consumer side, without GL ----

bool wait_for(const std::function<bool()>& condition, int timeout_ms = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

size_t queued(const Video& video)
{
    return (video.m_write.load() + VIDEO_RING - video.m_read.load()) % VIDEO_RING;
}

// Grey of the middle pixel of a queued frame, -1 when it is not grey.
int middle_grey(const Video& video, const uint8_t* frame)
{
    const uint8_t* px = frame + (size_t(video.m_height / 2) * video.m_width + video.m_width / 2) * 3;
    if (std::abs(px[0] - px[1]) > 2 || std::abs(px[1] - px[2]) > 2)
        return -1;
    return px[1];
}

// Takes frames as they come until the decoder has finished and the ring is
// empty; returns the middle grey of each frame.
std::vector<int> drain_greys(Video& video)
{
    std::vector<int> greys;
    for (;;) {
        const bool finished = video.finished();
        if (const uint8_t* frame = video.peek_frame()) {
            greys.push_back(middle_grey(video, frame));
            video.pop_frame();
        } else if (finished) {
            return greys;
        } else if (greys.size() > 10000) {
            ADD_FAILURE() << "the video never ends";
            return greys;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

void expect_greys(const std::vector<int>& got, const std::vector<int>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_NEAR(got[i], want[i], 3) << "frame " << i;
}

void play_quietly(Video& video, const char* name)
{
    CapturedStdout quiet;
    video.play(name);
}

std::string play_error(Video& video, const char* name)
{
    try {
        play_quietly(video, name);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

class VideoPlayback : public testing::Test {
protected:
    void TearDown() override { close_pack(); }
};

}  // namespace

TEST_F(VideoPlayback, NewVideoIsIdle)
{
    Video video;
    EXPECT_FALSE(video.playing());
    EXPECT_EQ(video.m_texture.m_id, INVALID_TEXTURE);
    video.stop();   // nothing open: nothing happens
    EXPECT_FALSE(video.playing());
}

TEST_F(VideoPlayback, PlayDecodesFirstPictureOnTheCallingThread)
{
    open_test_pack({{"ramp.ogv", read_fixture("ramp.ogv")}});
    Video video;
    CapturedStdout out;
    video.play("ramp.ogv");
    EXPECT_EQ(out.text(), "Playing ramp.ogv\n");
    EXPECT_TRUE(video.playing());
    EXPECT_EQ(video.m_width, RAMP_WIDTH);
    EXPECT_EQ(video.m_height, RAMP_HEIGHT);
    EXPECT_EQ(video.m_read.load(), 0u);
    const uint8_t* first = video.peek_frame();
    ASSERT_NE(first, nullptr);   // slot 0 is ready before play returns
    EXPECT_EQ(video.m_ring[0].size(), size_t(RAMP_WIDTH * RAMP_HEIGHT * 3));
    EXPECT_NEAR(middle_grey(video, first), ramp_greys()[0], 3);
    video.stop();
    EXPECT_FALSE(video.playing());
}

// Every packet, duplicates included, comes out once and in order.
TEST_F(VideoPlayback, EveryPictureArrivesInOrder)
{
    open_test_pack({{"ramp.ogv", read_fixture("ramp.ogv")}});
    Video video;
    play_quietly(video, "ramp.ogv");
    expect_greys(drain_greys(video), ramp_greys());
    EXPECT_TRUE(video.playing());   // only advance() and stop() close it
    video.advance();                // empty and finished: stops
    EXPECT_FALSE(video.playing());
}

// A consumer that takes nothing: 31 slots fill, the decoder waits, and no
// frame is lost or overwritten.
TEST_F(VideoPlayback, StalledConsumerLosesNoFrame)
{
    open_test_pack({{"ramp.ogv", read_fixture("ramp.ogv")}});
    Video video;
    play_quietly(video, "ramp.ogv");
    ASSERT_TRUE(wait_for([&] { return queued(video) == VIDEO_RING - 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));   // several poll periods
    EXPECT_EQ(queued(video), VIDEO_RING - 1);
    EXPECT_FALSE(video.finished());
    expect_greys(drain_greys(video), ramp_greys());
}

// While the decoder is held up (here: blocked on the pack), calls that find
// the ring empty change nothing; the video goes on once frames flow again.
TEST_F(VideoPlayback, ConsumerFasterThanDecoderWaits)
{
    // Padding after the stream makes the decoder read the pack again after
    // its last page; holding the pack mutex holds it up there.
    open_test_pack({{"ramp.ogv", read_fixture("ramp.ogv") + std::string(8192, '\0')}});
    Video video;
    play_quietly(video, "ramp.ogv");
    std::vector<int> greys;
    {
        std::lock_guard<std::mutex> hold(pack_mutex);
        while (greys.size() < size_t(RAMP_PICTURES)) {
            ASSERT_TRUE(wait_for([&] { return video.peek_frame() != nullptr; }));
            greys.push_back(middle_grey(video, video.peek_frame()));
            video.pop_frame();
        }
        for (int i = 0; i < 20; i++) {
            video.advance();
            EXPECT_TRUE(video.playing());
            EXPECT_EQ(video.peek_frame(), nullptr);
            EXPECT_EQ(video.m_read.load(), size_t(RAMP_PICTURES) % VIDEO_RING);
        }
        EXPECT_FALSE(video.finished());
        EXPECT_EQ(video.m_texture.m_id, INVALID_TEXTURE);   // nothing was uploaded
    }
    expect_greys(greys, ramp_greys());
    ASSERT_TRUE(wait_for([&] { return video.finished(); }));
    video.advance();
    EXPECT_FALSE(video.playing());
}

// The old decoder thread ends before the new headers are read, and the ring
// starts again at slot 0 with the new picture size.
TEST_F(VideoPlayback, PlayDuringPlayRestarts)
{
    open_test_pack({{"ramp.ogv", read_fixture("ramp.ogv")}, {"second.ogv", read_fixture("second.ogv")}});
    Video video;
    play_quietly(video, "ramp.ogv");
    for (int i = 0; i < 5; i++) {
        ASSERT_TRUE(wait_for([&] { return video.peek_frame() != nullptr; }));
        video.pop_frame();
    }
    play_quietly(video, "second.ogv");
    EXPECT_TRUE(video.playing());
    EXPECT_EQ(video.m_width, 32);
    EXPECT_EQ(video.m_height, 32);
    EXPECT_EQ(video.m_read.load(), 0u);
    std::vector<int> red_frames;
    for (;;) {
        const bool finished = video.finished();
        if (const uint8_t* frame = video.peek_frame()) {
            const uint8_t* px = frame + (16 * 32 + 16) * 3;
            EXPECT_GE(px[0], 250);
            EXPECT_LE(px[1], 4);
            EXPECT_LE(px[2], 4);
            red_frames.push_back(px[0]);
            video.pop_frame();
        } else if (finished) {
            break;
        }
    }
    EXPECT_EQ(red_frames.size(), size_t(SECOND_PICTURES));
    // And back to the first video, from its beginning.
    play_quietly(video, "ramp.ogv");
    expect_greys(drain_greys(video), ramp_greys());
    video.stop();
}

TEST_F(VideoPlayback, BrokenFilesFailInPlay)
{
    const std::string ramp = read_fixture("ramp.ogv");
    std::vector<Packet> packets = read_packets(ramp);
    ASSERT_EQ(packets.size(), size_t(HEADER_PACKETS + RAMP_PICTURES));
    // A pack whose only entry claims more bytes than the file holds.
    const std::string short_pack = write_temp_file("POKE 59458,62\ncut.ogv " + std::to_string(ramp.size()) +
                                                   "\nJMP FFFF:0000\n" + ramp.substr(0, 60));
    const struct {
        const char* what;
        std::string contents;
        std::string error;
    } cases[] = {
        {"headers cut short", ramp.substr(0, 120), "Unexpected OGG end of file"},
        {"not an Ogg file", std::string(5000, 'x'), "Unexpected OGG end of file"},
        {"bad identification header", ramp_with_bad_packet(0), "Invalid Theora headers"},
        {"bad setup header", ramp_with_bad_packet(2), "Invalid Theora headers"},
        {"first picture looks like a header", ramp_with_bad_packet(HEADER_PACKETS), "Invalid Theora headers"},
        {"audio stream beside the video", write_packets(packets, 0, vorbis_page()), "Invalid OGG stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open_test_pack({{"bad.ogv", c.contents}, {"ramp.ogv", ramp}});
        Video video;
        EXPECT_EQ(play_error(video, "bad.ogv"), c.error);
        EXPECT_FALSE(video.playing());
        // Nothing of the failed start is left over.
        play_quietly(video, "ramp.ogv");
        expect_greys(drain_greys(video), ramp_greys());
        close_pack();
    }

    open_pack(short_pack.c_str());
    Video video;
    EXPECT_EQ(play_error(video, "cut.ogv"), "Unable to read from pack file");
    EXPECT_EQ(play_error(video, "missing.ogv"), "Can not find missing.ogv");
    EXPECT_FALSE(video.playing());
    std::remove(short_pack.c_str());
}

// A programming error ends the program on the spot.
TEST_F(VideoPlayback, InvariantsAbort)
{
    Video idle;
    EXPECT_DEATH(idle.advance(), "m_ctx != __null");
}

// The ramp with another frame and picture geometry in its identification
// header (frame sizes in 16-pixel blocks, picture in pixels).
static std::string ramp_with_geometry(int frame_blocks_w, int frame_blocks_h, int pic_w, int pic_h, int pic_x = 0)
{
    std::vector<Packet> packets = read_packets(read_fixture("ramp.ogv"));
    std::string& id = packets[0].data;
    const int fields[] = {frame_blocks_w >> 8, frame_blocks_w, frame_blocks_h >> 8, frame_blocks_h,
                          pic_w >> 16,         pic_w >> 8,     pic_w,               pic_h >> 16,
                          pic_h >> 8,          pic_h,          pic_x};
    for (size_t i = 0; i < sizeof fields / sizeof fields[0]; i++)
        id[10 + i] = char(fields[i] & 0xff);
    return write_packets(packets);
}

// A header from outside can not make the ring take gigabytes or feed the
// conversion a picture it does not fit: frames up to 1 M pixels with sides up
// to 8192 pass, 4:2:0 pictures only, filling their frame; the rest are errors
// before the decoder is made.
TEST_F(VideoPlayback, GeometryBoundsAreErrors)
{
    const std::string too_large = "Video too large: v.ogv";
    const std::string unsupported = "Unsupported Theora format: v.ogv";
    const struct {
        const char* what;
        std::string contents;
        std::string error;      // the exact error, or "no error"
        bool within_bounds;     // a bigger header whose pictures do not match: any other outcome
    } cases[] = {
        {"the ramp as it is", ramp_with_geometry(4, 2, 64, 32), "no error", false},
        {"1024 x 1024", ramp_with_geometry(64, 64, 1024, 1024), "", true},
        {"8192 x 128", ramp_with_geometry(512, 8, 8192, 128), "", true},
        {"128 x 8192", ramp_with_geometry(8, 512, 128, 8192), "", true},
        {"1024 x 1040", ramp_with_geometry(64, 65, 1024, 1040), too_large, false},
        {"8208 x 16", ramp_with_geometry(513, 1, 8208, 16), too_large, false},
        {"16 x 8208", ramp_with_geometry(1, 513, 16, 8208), too_large, false},
        {"4096 x 2048", ramp_with_geometry(256, 128, 4096, 2048), too_large, false},
        {"65520 x 65520", ramp_with_geometry(4095, 4095, 65520, 65520), too_large, false},
        {"picture narrower than the frame", ramp_with_geometry(4, 2, 48, 32), unsupported, false},
        {"picture lower than the frame", ramp_with_geometry(4, 2, 64, 16), unsupported, false},
        {"picture off the frame's corner", ramp_with_geometry(4, 2, 48, 32, 16), unsupported, false},
        {"full-resolution chroma", read_fixture("chroma444.ogv"), unsupported, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open_test_pack({{"v.ogv", c.contents}});
        Video video;
        std::string error;
        {
            CapturedStderr quiet;
            error = play_error(video, "v.ogv");
            if (error != "no error") {
                EXPECT_FALSE(video.playing());
            }
            video.stop();
        }
        if (c.within_bounds) {
            EXPECT_NE(error, too_large);
            EXPECT_NE(error, unsupported);
        } else {
            EXPECT_EQ(error, c.error);
        }
        close_pack();
    }
}

// Headers that decode, but describe a stream no decoder can be made for (a
// colour space byte beyond the known ones), are invalid headers.
TEST_F(VideoPlayback, HeadersWithoutADecoderAreInvalid)
{
    std::vector<Packet> packets = read_packets(read_fixture("ramp.ogv"));
    packets[0].data[36] = char(200);
    open_test_pack({{"v.ogv", write_packets(packets)}, {"ramp.ogv", read_fixture("ramp.ogv")}});
    Video video;
    EXPECT_EQ(play_error(video, "v.ogv"), "Invalid Theora headers");
    EXPECT_FALSE(video.playing());
    play_quietly(video, "ramp.ogv");
    expect_greys(drain_greys(video), ramp_greys());
}

// Failures after the first picture happen on the decoder thread: reported on
// standard error, and the video ends after the frames decoded before.
TEST_F(VideoPlayback, DecoderErrorsEndThePlayback)
{
    const std::vector<Packet> packets = read_packets(read_fixture("ramp.ogv"));
    const std::string paged = write_packets(packets);
    ASSERT_GT(paged.size(), 4096u + 200u);
    // Cut 20 bytes into the page of picture 20.
    const size_t cut = page_offsets(paged)[HEADER_PACKETS + 20] + 20;
    // A pack whose entry claims more bytes than the file holds: the first
    // 4096-byte read in play() succeeds, the decoder thread's next one fails.
    const std::string short_pack = write_temp_file("POKE 59458,62\ncut.ogv " + std::to_string(paged.size()) +
                                                   "\nJMP FFFF:0000\n" + paged.substr(0, 4096 + 100));
    const std::vector<int> greys = ramp_greys();
    const struct {
        const char* what;
        std::string pack;         // a pack file, or empty for an entry "cut.ogv"
        std::string contents;
        std::string error;        // empty: a quiet end
        size_t frames;
    } cases[] = {
        {"picture 20 undecodable", "", ramp_with_bad_packet(HEADER_PACKETS + 20),
         "ERROR in video decoder: Unable decode a Theora frame\n", 20},
        {"audio page after picture 14", "", write_packets(packets, HEADER_PACKETS + 14, vorbis_page()),
         "ERROR in video decoder: Invalid OGG stream\n", 15},
        {"file cut inside a page", "", paged.substr(0, cut), "", 20},
        {"pack file ends inside the entry", short_pack, "", "ERROR in video decoder: Unable to read from pack file\n",
         pictures_within(paged, 4096)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.frames, 0u);
        ASSERT_LT(c.frames, greys.size());
        if (c.pack.empty())
            open_test_pack({{"cut.ogv", c.contents}});
        else
            open_pack(c.pack.c_str());
        Video video;
        CapturedStderr errors;
        play_quietly(video, "cut.ogv");
        const std::vector<int> got = drain_greys(video);
        video.advance();   // empty and finished: the video stops like at its end
        EXPECT_FALSE(video.playing());
        EXPECT_EQ(errors.text(), c.error);
        expect_greys(got, std::vector<int>(greys.begin(), greys.begin() + long(c.frames)));
        close_pack();
    }
    std::remove(short_pack.c_str());
}

// ---- with GL: uploads into the texture ----

// N pictures give N uploads, each into the video's texture with its average
// colour; one more advance() stops the video and the last frame stays.
TEST_F(VideoPlayback, EachAdvanceUploadsOneFrame)
{
    NOXA_REQUIRE_GL();
    open_test_pack({{"ramp.ogv", read_fixture("ramp.ogv")}});
    Video video;
    play_quietly(video, "ramp.ogv");
    const std::vector<int> greys = ramp_greys();
    size_t uploads = 0;
    while (video.playing()) {
        const bool finished = video.finished();
        const bool ready = video.peek_frame() != nullptr;
        const size_t read = video.m_read.load();
        video.advance();
        // The decoder may deliver between the peek and advance(): what was
        // uploaded shows in the read index, which only advance() moves.
        const bool uploaded = video.m_read.load() != read;
        EXPECT_TRUE(uploaded || !ready) << "a ready frame was not taken";
        if (uploaded) {
            ASSERT_LT(uploads, greys.size());
            EXPECT_EQ(video.m_read.load(), (read + 1) % VIDEO_RING);
            EXPECT_EQ(video.m_texture.m_width, RAMP_WIDTH);
            EXPECT_EQ(video.m_texture.m_height, RAMP_HEIGHT);
            EXPECT_NEAR(video.m_texture.m_color.r * 255, greys[uploads], 3) << "frame " << uploads;
            EXPECT_NEAR(video.m_texture.m_color.b * 255, greys[uploads], 3) << "frame " << uploads;
            uploads++;
        } else if (finished) {
            EXPECT_FALSE(video.playing());
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(uploads, size_t(RAMP_PICTURES));
    EXPECT_NE(video.m_texture.m_id, INVALID_TEXTURE);
    EXPECT_NEAR(video.m_texture.m_color.g * 255, greys.back(), 3);   // the last frame stays

    // The pixels really are in GL: read the texture back.
    std::vector<uint8_t> pixels(RAMP_WIDTH * RAMP_HEIGHT * 3);
    glBindTexture(GL_TEXTURE_2D, video.m_texture.m_id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_NEAR(pixels[(16 * RAMP_WIDTH + 32) * 3], greys.back(), 3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
