/*
 * Encodes pictures with libtheora and collects the Ogg file in memory. The constructor already
 * writes the stream headers; each picture then passes through the encoder, its packets go into the
 * Ogg stream, and finished pages are appended to the output. Pictures must come in display order,
 * and the one marked last must be the final one, as it closes the stream.
 */
#include "content/videos/theora_writer.h"

#include <cstring>
#include <stdexcept>

TheoraWriter::TheoraWriter(int width, int height, int fps, int quality, uint32_t serial, th_pixel_fmt format)
    : m_width(width), m_height(height), m_chroma_shift(format == TH_PF_444 ? 0 : 1)
{
    if (width % 16 || height % 16)
        throw std::runtime_error("Theora frame size must be a multiple of 16");
    if (format != TH_PF_420 && format != TH_PF_444)
        throw std::runtime_error("Theora writer: 4:2:0 or 4:4:4 only");
    th_info info;
    th_info_init(&info);
    info.frame_width = width;
    info.frame_height = height;
    info.pic_width = width;
    info.pic_height = height;
    info.pic_x = 0;
    info.pic_y = 0;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = format;
    info.fps_numerator = fps;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.target_bitrate = 0;
    info.quality = quality;
    info.keyframe_granule_shift = 6;   // a key frame at least every 64 pictures
    m_enc = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!m_enc)
        throw std::runtime_error("th_encode_alloc failed");

    // Asks for the fastest level the encoder offers, which costs some compression. If the query
    // fails, the default stays.
    int level = 0;
    if (th_encode_ctl(m_enc, TH_ENCCTL_GET_SPLEVEL_MAX, &level, sizeof(level)) == 0)
        th_encode_ctl(m_enc, TH_ENCCTL_SET_SPLEVEL, &level, sizeof(level));

    ogg_stream_init(&m_stream, int(serial));
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    // The encoder hands out its header packets one by one and must be emptied of them before the
    // first picture.
    while (th_encode_flushheader(m_enc, &comment, &packet) > 0) {
        ogg_stream_packetin(&m_stream, &packet);
        // The identification header goes alone on the first page.
        if (first)
            write_pages(true);
        first = false;
    }
    th_comment_clear(&comment);
    // Ends the page after the remaining headers, since Ogg Theora wants picture data to begin on a
    // fresh page.
    write_pages(true);

    // Work space for add_frame(): at 512 x 256 in 4:2:0, 131072 bytes of Y' and 32768 for each
    // chroma plane.
    m_y.resize(size_t(width) * height);
    m_cb.resize(size_t(width >> m_chroma_shift) * (height >> m_chroma_shift));
    m_cr.resize(m_cb.size());
}

TheoraWriter::~TheoraWriter()
{
    th_encode_free(m_enc);
    ogg_stream_clear(&m_stream);
}

void TheoraWriter::add_frame(const uint8_t* rgb, bool last, int dups)
{
    // The conversion yields half-size chroma only, which does not fit a 4:4:4 stream.
    if (m_chroma_shift != 1)
        throw std::runtime_error("Theora writer: RGB frames need 4:2:0");
    rgb_to_ycbcr420(rgb, m_width, m_height, m_y.data(), m_cb.data(), m_cr.data());
    add_planes(m_y.data(), m_cb.data(), m_cr.data(), last, dups);
}

void TheoraWriter::add_planes(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, bool last, int dups)
{
    // The count applies to the next picture submitted, so it is set before that.
    if (dups > 0)
        th_encode_ctl(m_enc, TH_ENCCTL_SET_DUP_COUNT, &dups, sizeof(dups));
    th_ycbcr_buffer buffer;
    const uint8_t* planes[3] = {y, cb, cr};
    for (int i = 0; i < 3; i++) {
        buffer[i].width = i ? m_width >> m_chroma_shift : m_width;
        buffer[i].height = i ? m_height >> m_chroma_shift : m_height;
        buffer[i].stride = buffer[i].width;
        // The libtheora struct has no const pointer; the encoder only reads the planes.
        buffer[i].data = const_cast<uint8_t*>(planes[i]);
    }
    if (th_encode_ycbcr_in(m_enc, buffer) != 0)
        throw std::runtime_error("th_encode_ycbcr_in failed");
    m_frames += 1 + (dups > 0 ? dups : 0);
    drain(last);
}

void TheoraWriter::drain(bool last)
{
    ogg_packet packet;
    // One picture can give several packets, as duplicates have their own. All are taken out before
    // the next picture goes in.
    while (th_encode_packetout(m_enc, last ? 1 : 0, &packet) > 0) {
        ogg_stream_packetin(&m_stream, &packet);
        write_pages(false);
    }
    // Until now a partly filled page was held back; this writes the rest.
    if (last)
        write_pages(true);
}

void TheoraWriter::write_pages(bool flush)
{
    ogg_page page;
    // The page points into the stream's own buffers, so it is copied before the next libogg call.
    // Without flush, only pages that are full enough come out.
    while (flush ? ogg_stream_flush(&m_stream, &page) : ogg_stream_pageout(&m_stream, &page)) {
        m_out.insert(m_out.end(), page.header, page.header + page.header_len);
        m_out.insert(m_out.end(), page.body, page.body + page.body_len);
    }
}

void rgb_to_ycbcr420(const uint8_t* rgb, int width, int height, uint8_t* y, uint8_t* cb, uint8_t* cr)
{
    for (int i = 0; i < width * height; i++) {
        const int r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        // White gives (56100 + 128) >> 8 = 219, plus 16 is 235; black gives 16.
        y[i] = uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    }
    // Sizes must be even, or the last column and row would get no chroma.
    const int cw = width / 2;
    for (int row = 0; row < height / 2; row++) {
        for (int col = 0; col < cw; col++) {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; k++) {
                // k walks the 2 x 2 block: bit 0 picks the column, bit 1 the row.
                const uint8_t* p = rgb + (size_t(2 * row + k / 2) * width + 2 * col + k % 2) * 3;
                r += p[0];
                g += p[1];
                b += p[2];
            }
            // Sums of four pixels: the 2x2 average is folded into the shift.
            cb[row * cw + col] = uint8_t(((-38 * r - 74 * g + 112 * b + 512) >> 10) + 128);
            // Four red pixels sum to r = 1020: (114240 + 512) >> 10 = 112, plus 128 is 240.
            cr[row * cw + col] = uint8_t(((112 * r - 94 * g - 18 * b + 512) >> 10) + 128);
        }
    }
}
