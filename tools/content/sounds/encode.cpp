/*
 * Turns a stereo float buffer into the bytes of an Ogg Vorbis file held in memory. encode_ogg
 * writes the three header packets, feeds the samples in chunks of at most 4096 frames, and after
 * each chunk pulls finished blocks through the encoder into packets, packets into pages and pages
 * into the output vector. Headers must go first, and a zero-length write must end the input before
 * the last drain. The encoder only borrows the vector, which must outlive it.
 */
#include "encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace snd {

namespace {

// Owns the libvorbis and libogg states of one encoding.
struct Encoder {
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_stream_state os;
    std::vector<uint8_t>* out;

    Encoder(float quality, int serial, std::vector<uint8_t>* sink) : out(sink)
    {
        vorbis_info_init(&vi);
        if (vorbis_encode_init_vbr(&vi, 2, RATE, quality) != 0) {
            // A throwing constructor gets no destructor call, so vi is released by hand here.
            vorbis_info_clear(&vi);
            throw std::runtime_error("Vorbis encoder setup failed");
        }
        vorbis_comment_init(&vc);
        vorbis_comment_add_tag(&vc, "ENCODER", "noxa-gen-sounds");
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        ogg_stream_init(&os, serial);
    }
    // Tears down in reverse order of setup, since vb refers to vd and vd to vi.
    ~Encoder()
    {
        ogg_stream_clear(&os);
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void put(const ogg_page& page)
    {
        out->insert(out->end(), page.header, page.header + page.header_len);
        out->insert(out->end(), page.body, page.body + page.body_len);
    }

    void headers()
    {
        ogg_packet id, comment, code;
        vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
        ogg_stream_packetin(&os, &id);
        ogg_stream_packetin(&os, &comment);
        ogg_stream_packetin(&os, &code);
        ogg_page page;
        // The audio must start on a fresh page.
        while (ogg_stream_flush(&os, &page) != 0)
            put(page);
    }

    void drain()
    {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is asked for here because the bitrate layer hands the packets out below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&os, &page) != 0)
                    put(page);
            }
        }
    }
};

}  // namespace

std::vector<uint8_t> encode_ogg(const Buffer& buffer, float quality, int serial)
{
    std::vector<uint8_t> out;
    Encoder enc(quality, serial, &out);
    enc.headers();
    const size_t CHUNK = 4096;
    size_t n = buffer.frames();
    for (size_t at = 0; at < n; at += CHUNK) {
        size_t count = std::min(CHUNK, n - at);
        float** in = vorbis_analysis_buffer(&enc.vd, int(count));
        for (size_t i = 0; i < count; ++i) {
            in[0][i] = std::min(1.0f, std::max(-1.0f, buffer.left[at + i]));
            in[1][i] = std::min(1.0f, std::max(-1.0f, buffer.right[at + i]));
        }
        vorbis_analysis_wrote(&enc.vd, int(count));
        enc.drain();
    }
    // Writing zero frames marks the end of the input, which lets drain take the last partial block
    // and flag its packet as the end of the stream.
    vorbis_analysis_wrote(&enc.vd, 0);
    enc.drain();
    ogg_page page;
    while (ogg_stream_flush(&enc.os, &page) != 0)
        enc.put(page);
    return out;
}

}  // namespace snd
