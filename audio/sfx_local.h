// Internals shared by the mixer, the sound effects and the music streams.
#pragma once

#include "audio/sfx.h"

#include <cstdint>
#include <list>

// One play of a sound effect.
struct PlayingSound {
    const Sound* sound;
    size_t pos;       // frames consumed so far
    double volume;    // >= 0, 1 = unchanged
    double pan;       // 0 left, 1 centre, 2 right
};

// The mixer's two lists, in start order. Both are touched only under the
// audio lock (the callback runs entirely under it). They are never destroyed,
// so a Music that outlives the module's statics can still stop itself.
std::list<PlayingSound>& playing_sounds();
std::list<Music*>& playing_music();

// SDL's audio lock for one scope. Without an open device it does nothing,
// which lets tests drive fill_audio by hand.
class AudioLock {
public:
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

// Delays (frames, 0..MAX_DELAY-1) and integer gains (x 256) of one pan and
// volume: the near channel reads MAX_DELAY - 1 frames ahead, the far one
// earlier by its attenuation.
struct PanGains {
    size_t d_left;
    size_t d_right;
    int64_t g_left;
    int64_t g_right;
};

PanGains pan_gains(double volume, double pan);

// out[i] += src[i + delay] x gain / 256 per channel, saturating; src must hold
// n + MAX_DELAY - 1 frames.
void mix_frames(Sample* out, const Sample* src, size_t n, const PanGains& g);

// ---- the decoder's view of a PackFile ----

// Read, seek and tell on a PackFile data source; no close.
const ov_callbacks& pack_callbacks();

// A pack read error cannot be thrown through the decoder's C code; the read
// callback keeps its text (per thread) and the decoder sees a failed read.
// Call before a decoder operation, then on a negative result:
void clear_pack_read_error();
// Throws the kept pack error, or "Corrupted vorbis file".
[[noreturn]] void throw_decode_error();

// ov_read of 16-bit signed little-endian interleaved frames into out (at most
// frames x 4 bytes); returns bytes, 0 at the end, negative on errors.
long decode_frames(OggVorbis_File& vf, Sample* out, size_t frames);
// True when the decoder's current stream is stereo at 44100 Hz.
bool is_output_format(OggVorbis_File& vf);
