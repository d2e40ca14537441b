// Music streamed from the pack and mixed by the audio callback.
#include "audio/sfx_local.h"

#include "platform/check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

Music::Music() : m_volume(1.0), m_pan(1.0), m_buffer(), m_playing(false)
{
    memset(&m_vf, 0, sizeof m_vf);
}

Music::~Music()
{
    stop();
}

void Music::play(const char* name, bool loop, double volume)
{
    stop();
    printf("Playing %s\n", name);
    // Not listed now, so the callback cannot reach the decoder while it opens.
    m_file.open(name);
    clear_pack_read_error();
    if (ov_open_callbacks(&m_file, &m_vf, nullptr, 0, pack_callbacks()) < 0)
        throw std::runtime_error(std::string("Invalid vorbis file: ") + name);
    m_volume.store(volume);
    m_pan.store(1.0);
    m_buffered = 0;
    m_loop = loop;
    m_length = ov_time_total(&m_vf, -1);
    m_restarted = false;
    m_playing.store(true);

    std::list<Music*> entry(1, this);
    AudioLock lock;
    playing_music().splice(playing_music().end(), entry);
}

void Music::stop()
{
    {
        AudioLock lock;
        playing_music().remove(this);
    }
    // Out of the list, the callback can no longer reach the decoder.
    if (m_vf.datasource)
        ov_clear(&m_vf);
    m_playing.store(false);
}

void Music::seek(double seconds)
{
    AudioLock lock;
    if (!m_vf.datasource)
        return;
    ov_time_seek(&m_vf, seconds);
    m_restarted = false;
}

void Music::set_volume(double v)
{
    NOXA_CHECK(v >= 0);
    m_volume.store(v);
}

void Music::set_pan(double v)
{
    NOXA_CHECK(v >= 0 && v <= 2);
    m_pan.store(v);
}

bool Music::playing() const
{
    return m_playing.load();
}

double Music::length() const
{
    return m_length;
}

void Music::mix(Sample* out, size_t count)
{
    NOXA_CHECK(m_vf.datasource != NULL);
    PanGains gains = pan_gains(m_volume.load(), m_pan.load());
    for (;;) {
        // The last MAX_DELAY frames stay behind as look-ahead for the
        // delayed channel until later frames are decoded after them.
        while (m_buffered <= MAX_DELAY) {
            if (!m_vf.datasource)
                return;  // the stream ended during this call
            refill();
        }
        size_t chunk = std::min(count, m_buffered - MAX_DELAY);
        mix_frames(out, m_buffer, chunk, gains);
        m_buffered -= chunk;
        memmove(m_buffer, m_buffer + chunk, m_buffered * sizeof(Sample));
        if (chunk == count)
            return;
        out += chunk;
        count -= chunk;
    }
}

void Music::refill()
{
    while (m_buffered < BUFFER_FRAMES) {
        clear_pack_read_error();
        long n = decode_frames(m_vf, m_buffer + m_buffered, BUFFER_FRAMES - m_buffered);
        if (n < 0)
            throw_decode_error();
        if (n == 0) {
            // A stream that gives nothing even from its start would make the
            // callback spin; it ends like a stream that does not loop.
            if (m_loop && !m_restarted) {
                ov_time_seek(&m_vf, 0);
                m_restarted = true;
                return;
            }
            end_of_stream();
            return;
        }
        if (!is_output_format(m_vf))
            throw std::runtime_error("Invalid music format");
        m_buffered += size_t(n) / sizeof(Sample);
        m_restarted = false;
    }
}

// The callback already holds the audio lock here.
void Music::end_of_stream()
{
    playing_music().remove(this);
    ov_clear(&m_vf);
    m_playing.store(false);
}
