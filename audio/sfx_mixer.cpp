// The audio callback, the playing lists, and sound effects.
#include "audio/sfx_local.h"

#include "platform/check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

const int OUTPUT_RATE_HZ = 44100;
const int OUTPUT_BUFFER_FRAMES = 1102;  // about 25 ms
const size_t FIRST_DECODE_FRAMES = 4096;
// Sounds are decoded whole into memory. The longest effect, the crowd, is
// 24 s; two minutes (21 MB) is room enough for any effect, and a few bytes
// of Vorbis can claim hours of silence.
const size_t MAX_SOUND_FRAMES = 120 * size_t(OUTPUT_RATE_HZ);

// Pack name to sound; filled at start-up, read-only afterwards, so lookups
// take no lock. Never destroyed: sounds live as long as the process.
std::unordered_map<std::string, Sound*>& sound_registry()
{
    static auto* registry = new std::unordered_map<std::string, Sound*>;
    return *registry;
}

// Every sound ever loaded, including those whose name was registered again
// later: a replaced sound may still be playing, so it is kept, not freed.
std::vector<std::unique_ptr<Sound>>& loaded_sounds()
{
    static auto* sounds = new std::vector<std::unique_ptr<Sound>>;
    return *sounds;
}

int16_t saturate(int64_t v)
{
    return int16_t(std::min<int64_t>(32767, std::max<int64_t>(-32768, v)));
}

// Closes a decoder when its reader goes out of scope.
class VorbisCloser {
public:
    explicit VorbisCloser(OggVorbis_File& vf) : m_vf(vf) {}
    ~VorbisCloser() { ov_clear(&m_vf); }
    VorbisCloser(const VorbisCloser&) = delete;
    VorbisCloser& operator=(const VorbisCloser&) = delete;
private:
    OggVorbis_File& m_vf;
};

} // namespace

std::list<PlayingSound>& playing_sounds()
{
    static auto* list = new std::list<PlayingSound>;
    return *list;
}

std::list<Music*>& playing_music()
{
    static auto* list = new std::list<Music*>;
    return *list;
}

PanGains pan_gains(double volume, double pan)
{
    const size_t FAR = MAX_DELAY - 1;
    double l = 2 - pan;
    PanGains g;
    // Conversions to integers cut toward zero, which is the rounding wanted.
    g.d_left = l > 1 ? FAR : size_t(FAR * l);
    g.g_left = int64_t(std::min(l, 1.0) * volume * 256);
    g.d_right = pan > 1 ? FAR : size_t(FAR * pan);
    g.g_right = int64_t(std::min(pan, 1.0) * volume * 256);
    return g;
}

void mix_frames(Sample* out, const Sample* src, size_t n, const PanGains& g)
{
    const Sample* left = src + g.d_left;
    const Sample* right = src + g.d_right;
    for (size_t i = 0; i < n; i++) {
        // Division of the integer product truncates toward zero.
        out[i].left = saturate(out[i].left + g.g_left * left[i].left / 256);
        out[i].right = saturate(out[i].right + g.g_right * right[i].right / 256);
    }
}

// ---- sound effects ----

void Sound::load(const char* name)
{
    printf("Loading %s\n", name);
    PackFile file;
    file.open(name);
    OggVorbis_File vf;
    clear_pack_read_error();
    if (ov_open_callbacks(&file, &vf, nullptr, 0, pack_callbacks()) < 0)
        throw std::runtime_error(std::string("Invalid vorbis file: ") + name);
    VorbisCloser closer(vf);

    m_data.resize(FIRST_DECODE_FRAMES);
    size_t decoded = 0;
    for (;;) {
        if (decoded == m_data.size())
            m_data.resize(std::min(2 * decoded, MAX_SOUND_FRAMES + 1));
        clear_pack_read_error();
        long n = decode_frames(vf, m_data.data() + decoded, m_data.size() - decoded);
        if (n < 0)
            throw_decode_error();
        if (n == 0)
            break;
        if (!is_output_format(vf))
            throw std::runtime_error(std::string("Invalid sound format: ") + name);
        decoded += size_t(n) / sizeof(Sample);
        if (decoded > MAX_SOUND_FRAMES)
            throw std::runtime_error(std::string("Sound too long: ") + name);
    }
    m_data.resize(decoded);
    // Mixing reads MAX_DELAY frames ahead: a shorter sound is a broken file.
    if (decoded < MAX_DELAY)
        throw std::runtime_error(std::string("Invalid sound format: ") + name);
}

size_t Sound::mix(size_t pos, Sample* out, size_t count, double volume, double pan) const
{
    NOXA_CHECK(pan >= 0 && pan <= 2);
    NOXA_CHECK(pos <= m_data.size() - MAX_DELAY);
    size_t n = std::min(count, m_data.size() - MAX_DELAY - pos);
    mix_frames(out, m_data.data() + pos, n, pan_gains(volume, pan));
    return n;
}

void load_sound(const char* name)
{
    auto sound = std::make_unique<Sound>();
    sound->load(name);
    sound_registry()[name] = sound.get();
    loaded_sounds().push_back(std::move(sound));
}

const Sound* find_sound(const char* name)
{
    auto it = sound_registry().find(name);
    if (it == sound_registry().end())
        throw std::runtime_error(std::string("Sound not found: ") + name);
    return it->second;
}

void play_sound(const Sound* sound, double volume, double pan)
{
    NOXA_CHECK(sound != nullptr);
    NOXA_CHECK(volume >= 0);
    // The entry is allocated here so that the lock covers only the splice.
    std::list<PlayingSound> entry;
    entry.push_back(PlayingSound{ sound, 0, volume, pan });
    AudioLock lock;
    playing_sounds().splice(playing_sounds().end(), entry);
}

// ---- the device ----

void init_audio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        throw std::runtime_error(std::string("Can not intialize audio: ") + SDL_GetError());
    SDL_AudioSpec want;
    memset(&want, 0, sizeof want);
    want.freq = OUTPUT_RATE_HZ;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = OUTPUT_BUFFER_FRAMES;
    want.callback = fill_audio;
    want.userdata = nullptr;
    // No obtained spec: SDL converts when the device wants another format.
    if (SDL_OpenAudio(&want, nullptr) < 0)
        throw std::runtime_error(std::string("Can not intialize audio: ") + SDL_GetError());
    SDL_PauseAudio(0);
}

void fill_audio(void*, uint8_t* stream, int len)
{
    NOXA_CHECK(len % sizeof(Sample) == 0);
    size_t count = size_t(len) / sizeof(Sample);
    Sample* out = reinterpret_cast<Sample*>(stream);
    memset(stream, 0, size_t(len));

    // A music removes itself at the end of its stream, so step before mixing.
    std::list<Music*>& musics = playing_music();
    for (auto it = musics.begin(); it != musics.end();) {
        auto next = std::next(it);
        try {
            (*it)->mix(out, count);
        } catch (const std::exception& e) {
            fprintf(stderr, "ERROR in audio fill: %s\n", e.what());
            return;
        } catch (...) {
            fprintf(stderr, "ERROR in audio fill: %s\n", "unknown error");
            return;
        }
        it = next;
    }

    std::list<PlayingSound>& sounds = playing_sounds();
    for (auto it = sounds.begin(); it != sounds.end();) {
        size_t n = it->sound->mix(it->pos, out, count, it->volume, it->pan);
        it->pos += n;
        if (n < count)
            it = sounds.erase(it);
        else
            ++it;
    }
}

void stop_all_audio()
{
    std::list<Music*> musics;
    std::list<PlayingSound> sounds;
    {
        AudioLock lock;
        musics.swap(playing_music());
        sounds.swap(playing_sounds());
    }
    // Music::stop takes the audio lock itself.
    for (Music* music : musics)
        music->stop();
}
