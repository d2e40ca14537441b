// Ogg Theora playback into a texture.
//
// A video is one pack entry: an Ogg file with exactly one logical stream,
// Theora, 4:2:0, whose picture fills the whole coded frame, with power-of-two
// width and height (frames are uploaded with Texture::load). There is no
// audio inside and no clock: the caller sets the pace by calling advance()
// once per picture (the game does so 24 times per second of game time).
//
// Threads: play() decodes the headers and the first picture on the calling
// (main) thread, then a decoder thread of its own reads pages, decodes and
// converts pictures to packed RGB and queues them in a ring of VIDEO_RING
// frame buffers, running up to VIDEO_RING - 1 frames ahead. The ring is a
// lock-free single-producer single-consumer queue: only the decoder thread
// writes m_write and the slot it designates, only the main thread writes
// m_read. play, advance, stop, playing and the reads of m_texture belong to
// the main thread; GL is touched only there.
//
// A decoder error on the thread ("ERROR in video decoder: %s" on standard
// error) ends playback like the end of the stream: the frames already queued
// are still shown, then the video stops on its last frame.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <SDL/SDL_thread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system.h"
#include "render/gfx.h"

const size_t VIDEO_RING = 32;   // frame slots; at most VIDEO_RING - 1 are queued

class Video {
public:
    Video();
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // Stops any current video, opens the named entry, decodes its headers and
    // first picture and starts the decoder thread. Prints "Playing %s".
    // Throws "Can not find " + name, "Unexpected OGG end of file",
    // "Invalid Theora headers", "Invalid OGG stream", "Video too large: " +
    // name (over 1 M pixels or a side over 8192), "Unsupported Theora
    // format: " + name (not 4:2:0, or a picture smaller than its frame) and
    // the decode errors.
    void play(const char* name);
    // Uploads the next queued frame into m_texture, at most one per call;
    // with nothing queued and the stream finished, stops the video. With
    // nothing queued yet, a call that must not skip (wait_for_frame: a
    // session that replays exactly) waits for the decoder.
    void advance(bool wait_for_frame = false);
    // Ends the decoder thread and frees the decoder. The frame buffers and the
    // texture stay, so the texture keeps showing the last uploaded frame.
    void stop();
    bool playing() const { return m_ctx != nullptr; }

    // The consumer side of the ring without GL (advance = upload + pop):
    // the oldest queued frame (m_width x m_height x 3 bytes) or null when the
    // ring is empty, and the release of that frame's slot. Main thread.
    const uint8_t* peek_frame() const;
    void pop_frame();
    // True once the decoder thread has reached the end of the stream (or
    // given up on an error); frames may still be queued.
    bool finished() const { return m_finished.load(std::memory_order_acquire); }

    // Decoder steps, shared by play() and the decoder thread.
    bool get_packet(ogg_packet* packet);
    void decode_frame(ogg_packet* packet);
    void decode_loop();

    ogg_sync_state m_sync;
    ogg_stream_state m_stream;        // zeroed while uninitialised
    th_dec_ctx* m_ctx = nullptr;      // non-null while a video is open
    PackFile m_file;
    std::vector<uint8_t> m_ring[VIDEO_RING];   // packed RGB frames
    std::atomic<size_t> m_write{0};   // next slot the decoder fills; decoder thread writes
    std::atomic<size_t> m_read{0};    // next slot advance() uploads; main thread writes
    int m_width = 0;                  // picture size in pixels
    int m_height = 0;
    std::atomic<bool> m_finished{false};   // decoder thread -> main thread
    std::atomic<bool> m_quit{false};       // main thread -> decoder thread
    SDL_Thread* m_thread = nullptr;
    Texture m_texture;                // the most recently uploaded frame
};
