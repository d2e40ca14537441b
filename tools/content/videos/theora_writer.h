// Theora encoding for the video generator (and the video test fixtures):
// packed RGB frames in, one Ogg file with a single Theora stream out.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstdint>
#include <vector>

class TheoraWriter {
public:
    // width and height: multiples of 16 (the game wants powers of two).
    // quality: libtheora's 0..63. Picture = frame, fps frames/s. The game
    // plays 4:2:0 only; 4:4:4 exists for the tests of that rule.
    TheoraWriter(int width, int height, int fps, int quality, uint32_t serial,
                 th_pixel_fmt format = TH_PF_420);
    ~TheoraWriter();
    TheoraWriter(const TheoraWriter&) = delete;
    TheoraWriter& operator=(const TheoraWriter&) = delete;

    // Encodes one frame (width x height x 3 bytes, rows top to bottom),
    // followed by dups duplicate-frame packets. last marks the stream end.
    void add_frame(const uint8_t* rgb, bool last, int dups = 0);
    // Same with ready Y'CbCr planes in the writer's format (tight strides).
    void add_planes(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, bool last, int dups = 0);
    // The finished file; call after the frame marked last.
    const std::vector<uint8_t>& data() const { return m_out; }
    int frames() const { return m_frames; }

private:
    void drain(bool last);
    void write_pages(bool flush);

    int m_width, m_height;
    int m_chroma_shift;   // 1 for 4:2:0, 0 for 4:4:4
    th_enc_ctx* m_enc = nullptr;
    ogg_stream_state m_stream;
    std::vector<uint8_t> m_out;
    std::vector<uint8_t> m_y, m_cb, m_cr;
    int m_frames = 0;   // pictures submitted, duplicates included
};

// Studio-range BT.601 conversion of packed RGB to 4:2:0 planes.
void rgb_to_ycbcr420(const uint8_t* rgb, int width, int height, uint8_t* y, uint8_t* cb, uint8_t* cr);
