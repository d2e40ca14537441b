// The mixer: every sound effect and every music is mixed here into one SDL
// audio stream of 44100 Hz, signed 16-bit, interleaved stereo, in device
// buffers of 1102 frames (about 25 ms).
//
// Sound effects are decoded completely into memory at start-up and never
// freed; musics are streamed from the pack by the audio callback. Both are
// mixed with integer gains (volume x 256), a stereo pan from 0 (left) through
// 1 (centre) to 2 (right), and a small inter-aural delay of up to 49 frames
// on the far channel; every addition saturates at the 16-bit limits.
//
// Threads: everything here is for the main thread, except fill_audio and
// Music::mix, which run on SDL's audio thread with the audio lock held. The
// main thread changes the mixer's playing lists only under the audio lock.
// Lock order: the audio lock, then the pack mutex.
#pragma once

#include "platform/system.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// One stereo frame; the callback's byte buffer is an array of these.
struct Sample {
    int16_t left;
    int16_t right;
};

// Every sound holds at least this many frames; a channel is delayed by at
// most MAX_DELAY - 1 frames.
const size_t MAX_DELAY = 50;

// ---- sound effects ----

class Sound {
public:
    // Decodes the whole named pack entry (stereo, 44100 Hz Ogg Vorbis).
    // Throws "Can not find ", "Invalid vorbis file: ", "Corrupted vorbis file",
    // "Invalid sound format: " (also for fewer than MAX_DELAY frames) or
    // "Sound too long: " (over two minutes).
    void load(const char* name);

    // Adds up to count frames, starting at consumed position pos, into out;
    // returns how many were added (fewer than count once the sound ends).
    // A sound of S frames gives S - MAX_DELAY frames in all.
    size_t mix(size_t pos, Sample* out, size_t count, double volume, double pan) const;

    std::vector<Sample> m_data;  // the whole decoded sound, 44100 Hz frames
};

// Decodes a sound and registers it under its pack name; the registry owns it
// for the life of the process.
void load_sound(const char* name);
// The registered sound. Throws "Sound not found: " + name.
const Sound* find_sound(const char* name);
// Starts one more play of the sound: volume >= 0 (1 = unchanged), pan 0..2.
// There is no handle: a sound plays to its end or until stop_all_audio.
void play_sound(const Sound* sound, double volume, double pan);

// ---- music ----

// A stream from the pack. Owned by its user; the mixer holds a pointer while
// it plays, so a Music must be stopped before it goes away (the destructor
// does it). Not copyable: the decoder reads through m_file by address.
class Music {
public:
    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // (Re)starts the named entry from its beginning with pan at the centre.
    // Throws "Can not find " + name or "Invalid vorbis file: " + name.
    void play(const char* name, bool loop, double volume);
    // Takes the music out of the mixer and closes the stream; harmless when
    // stopped.
    void stop();
    // Moves the stream to the given time (seconds); frames already decoded
    // are still heard first.
    void seek(double seconds);
    // Volume factor >= 0 and pan 0..2; both apply from the next buffer.
    void set_volume(double v);
    void set_pan(double v);
    // False once stopped, and by itself when a non-looping stream has ended.
    bool playing() const;
    // Length of the stream in seconds, as the decoder reported at play.
    double length() const;

    // Audio thread only, with the audio lock held (fill_audio): adds count
    // frames into out. Throws on a broken stream; the music stays listed.
    void mix(Sample* out, size_t count);

private:
    static const size_t BUFFER_FRAMES = 2048;

    void refill();
    void end_of_stream();

    PackFile m_file;                  // the entry; the decoder's data source
    OggVorbis_File m_vf;              // open while playing (datasource set)
    std::atomic<double> m_volume;     // written by the main thread, read per mix
    std::atomic<double> m_pan;        // 0..2, same
    bool m_loop = false;              // start again at the end of the stream
    Sample m_buffer[BUFFER_FRAMES];   // decoded frames not yet mixed, oldest first
    size_t m_buffered = 0;            // valid frames at the start of m_buffer
    double m_length = 0;              // seconds
    std::atomic<bool> m_playing;      // mirrors "decoder open" for the main thread
    bool m_restarted = false;         // looped back, nothing decoded since
};

// ---- the device ----

// Opens the audio device and starts the callback.
// Throws "Can not intialize audio: " + SDL's error text.
void init_audio();
// The SDL audio callback: mixes every playing music, then every playing
// sound, into the buffer. Errors of a music are printed on standard error and
// end that buffer early.
void fill_audio(void* userdata, uint8_t* stream, int len);
// Stops every music and every sound. Main thread.
void stop_all_audio();
