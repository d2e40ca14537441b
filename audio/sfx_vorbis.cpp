// Ogg Vorbis decoding from the pack: the decoder's stream callbacks.
#include "audio/sfx_local.h"

#include "platform/check.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// Text of the last pack read failure on this thread; empty when none.
thread_local std::string pack_read_error;

size_t read_cb(void* buffer, size_t size, size_t count, void* source)
{
    PackFile* file = static_cast<PackFile*>(source);
    if (size == 0)
        return 0;
    try {
        return file->read(buffer, size * count) / size;
    } catch (const std::exception& e) {
        // The decoder reports a read that returns nothing with errno set.
        pack_read_error = e.what();
        errno = EIO;
        return 0;
    }
}

int seek_cb(void* source, ogg_int64_t offset, int whence)
{
    PackFile* file = static_cast<PackFile*>(source);
    ogg_int64_t target = 0;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = ogg_int64_t(file->m_pos) + offset; break;
    case SEEK_END: target = ogg_int64_t(file->m_size) + offset; break;
    default: NOXA_CHECK(0);
    }
    // A broken stream can ask for any offset; refuse it rather than abort.
    if (target < 0 || target > ogg_int64_t(file->m_size))
        return -1;
    file->seek(size_t(target));
    return int(file->m_pos);
}

long tell_cb(void* source)
{
    return long(static_cast<PackFile*>(source)->m_pos);
}

const ov_callbacks PACK_CALLBACKS = { read_cb, seek_cb, nullptr, tell_cb };

} // namespace

const ov_callbacks& pack_callbacks()
{
    return PACK_CALLBACKS;
}

void clear_pack_read_error()
{
    pack_read_error.clear();
}

void throw_decode_error()
{
    if (!pack_read_error.empty())
        throw std::runtime_error(pack_read_error);
    throw std::runtime_error("Corrupted vorbis file");
}

long decode_frames(OggVorbis_File& vf, Sample* out, size_t frames)
{
    size_t bytes = frames * sizeof(Sample);
    if (bytes > size_t(INT_MAX))
        bytes = size_t(INT_MAX) / sizeof(Sample) * sizeof(Sample);
    int bitstream = 0;
    return ov_read(&vf, reinterpret_cast<char*>(out), int(bytes), 0, 2, 1, &bitstream);
}

bool is_output_format(OggVorbis_File& vf)
{
    const vorbis_info* info = ov_info(&vf, -1);
    return info && info->channels == 2 && info->rate == 44100;
}
