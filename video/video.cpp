#include "video/video.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <SDL/SDL_timer.h>

#include "platform/check.h"
#include "video/video_local.h"

namespace {

const size_t PAGE_READ_BYTES = 4096;   // pack bytes handed to the Ogg sync per read
const uint32_t RING_FULL_WAIT_MS = 10;  // decoder's poll period while the ring is full
// Every ring slot holds a whole RGB frame, so the ring takes VIDEO_RING x 3
// bytes per pixel. The game's videos are 512 x 256; a frame of at most 1 M
// pixels (eight times that, 96 MB of ring) and a side no longer than a
// texture's (8192) keeps a damaged header from claiming gigabytes.
const uint64_t MAX_VIDEO_PIXELS = 1024 * 1024;
const uint32_t MAX_VIDEO_SIDE = 8192;

int decoder_thread(void* data)
{
    static_cast<Video*>(data)->decode_loop();
    return 0;
}

}  // namespace

// What the ring, the conversion and the upload take: 4:2:0 pictures that
// fill the whole coded frame, within the size bounds above.
void check_video_format(const th_info& info, const char* name)
{
    if (info.frame_width > MAX_VIDEO_SIDE || info.frame_height > MAX_VIDEO_SIDE ||
        uint64_t(info.frame_width) * info.frame_height > MAX_VIDEO_PIXELS)
        throw std::runtime_error(std::string("Video too large: ") + name);
    if (info.pixel_fmt != TH_PF_420 || info.pic_x != 0 || info.pic_y != 0 || info.pic_width != info.frame_width ||
        info.pic_height != info.frame_height)
        throw std::runtime_error(std::string("Unsupported Theora format: ") + name);
}

Video::Video()
{
    memset(&m_sync, 0, sizeof(m_sync));
    memset(&m_stream, 0, sizeof(m_stream));
}

Video::~Video()
{
    stop();
}

// ---- main thread ----

void Video::play(const char* name)
{
    stop();
    printf("Playing %s\n", name);
    m_file.open(name);
    ogg_sync_init(&m_sync);

    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    try {
        // Header packets until the first picture packet, which is kept.
        ogg_packet packet;
        for (;;) {
            if (!get_packet(&packet))
                throw std::runtime_error("Unexpected OGG end of file");
            const int result = th_decode_headerin(&info, &comment, &setup, &packet);
            if (result < 0)
                throw std::runtime_error("Invalid Theora headers");
            if (result == 0)
                break;
        }
        check_video_format(info, name);
        m_ctx = th_decode_alloc(&info, setup);
        if (!m_ctx)
            throw std::runtime_error("Invalid Theora headers");
        m_width = int(info.pic_width);
        m_height = int(info.pic_height);
        th_setup_free(setup);
        setup = nullptr;
        th_comment_clear(&comment);
        th_info_clear(&info);

        m_write.store(0, std::memory_order_relaxed);
        m_read.store(0, std::memory_order_relaxed);
        decode_frame(&packet);
    } catch (...) {
        // Nothing of a failed start survives: the next play() begins clean.
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (m_ctx) {
            th_decode_free(m_ctx);
            m_ctx = nullptr;
        }
        if (ogg_stream_check(&m_stream) == 0)
            ogg_stream_clear(&m_stream);
        ogg_sync_clear(&m_sync);
        throw;
    }

    m_finished.store(false, std::memory_order_relaxed);
    m_quit.store(false, std::memory_order_relaxed);
    // Thread creation publishes everything written above to the new thread.
    m_thread = SDL_CreateThread(decoder_thread, this);
    NOXA_CHECK(m_thread != __null);
}

const uint8_t* Video::peek_frame() const
{
    const size_t read = m_read.load(std::memory_order_relaxed);
    if (read == m_write.load(std::memory_order_acquire))
        return nullptr;
    return m_ring[read].data();
}

void Video::pop_frame()
{
    const size_t read = m_read.load(std::memory_order_relaxed);
    NOXA_CHECK(read != m_write.load(std::memory_order_acquire));
    m_read.store((read + 1) % VIDEO_RING, std::memory_order_release);
}

void Video::advance(bool wait_for_frame)
{
    NOXA_CHECK(m_ctx != __null);
    for (;;) {
        // Read the flag before looking at the ring: the decoder sets it only
        // after publishing its last frame, so a set flag with an empty ring
        // really means that every frame has been shown.
        const bool finished = m_finished.load(std::memory_order_acquire);
        if (const uint8_t* frame = peek_frame()) {
            m_texture.load(m_width, m_height, GL_RGB, frame, false);
            pop_frame();
            return;
        }
        if (finished) {
            stop();
            return;
        }
        if (!wait_for_frame)
            return;
        // The decoder always finishes, at the stream's end or on an error.
        SDL_Delay(1);
    }
}

void Video::stop()
{
    if (m_ctx) {
        m_quit.store(true, std::memory_order_release);
        SDL_WaitThread(m_thread, nullptr);
        m_thread = nullptr;
        th_decode_free(m_ctx);
        if (ogg_stream_check(&m_stream) == 0)
            ogg_stream_clear(&m_stream);   // zeroes it: uninitialised again
        ogg_sync_clear(&m_sync);
    }
    m_ctx = nullptr;
}

// ---- decoder steps (main thread in play(), then the decoder thread) ----

bool Video::get_packet(ogg_packet* packet)
{
    for (;;) {
        // A gap (-1) counts as no packet: the next page goes in first.
        if (ogg_stream_check(&m_stream) == 0 && ogg_stream_packetout(&m_stream, packet) == 1)
            return true;

        ogg_page page;
        for (;;) {
            const int result = ogg_sync_pageout(&m_sync, &page);
            if (result == 1)
                break;
            if (result < 0)
                continue;   // skipped bytes that were no page; look again
            char* buf = ogg_sync_buffer(&m_sync, PAGE_READ_BYTES);
            const size_t got = m_file.read(buf, PAGE_READ_BYTES);
            if (got == 0)
                return false;
            ogg_sync_wrote(&m_sync, long(got));
        }

        // The first page decides which logical stream is decoded.
        if (ogg_stream_check(&m_stream) != 0) {
            const int result = ogg_stream_init(&m_stream, ogg_page_serialno(&page));
            NOXA_CHECK(result == 0);
        }
        if (ogg_stream_pagein(&m_stream, &page) != 0)
            throw std::runtime_error("Invalid OGG stream");
    }
}

void Video::decode_frame(ogg_packet* packet)
{
    // A duplicate frame (TH_DUPFRAME) leaves the previous picture in the
    // decoder's output, which is converted again: one ring frame per packet.
    if (th_decode_packetin(m_ctx, packet, nullptr) < 0)
        throw std::runtime_error("Unable decode a Theora frame");

    th_ycbcr_buffer buffer;
    th_decode_ycbcr_out(m_ctx, buffer);
    // play() let only 4:2:0 pictures as large as their frame through.
    if (buffer[0].width != m_width || buffer[0].height != m_height || buffer[1].width * 2 != m_width ||
        buffer[1].height * 2 != m_height || buffer[2].width * 2 != m_width || buffer[2].height * 2 != m_height)
        throw std::runtime_error("Unable decode a Theora frame");

    const size_t write = m_write.load(std::memory_order_relaxed);
    std::vector<uint8_t>& slot = m_ring[write];
    slot.resize(size_t(m_width) * m_height * 3);
    convert_frame(buffer, m_width, m_height, slot.data());
    m_write.store((write + 1) % VIDEO_RING, std::memory_order_release);
}

void Video::decode_loop()
{
    try {
        while (!m_quit.load(std::memory_order_acquire)) {
            const size_t write = m_write.load(std::memory_order_relaxed);
            if ((write + 1) % VIDEO_RING == m_read.load(std::memory_order_acquire)) {
                SDL_Delay(RING_FULL_WAIT_MS);
                continue;
            }
            ogg_packet packet;
            if (get_packet(&packet)) {
                decode_frame(&packet);
            } else {
                m_finished.store(true, std::memory_order_release);
                return;
            }
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "ERROR in video decoder: %s\n", e.what());
        m_finished.store(true, std::memory_order_release);
    } catch (...) {
        fprintf(stderr, "ERROR in video decoder: %s\n", "unknown error");
        m_finished.store(true, std::memory_order_release);
    }
}
