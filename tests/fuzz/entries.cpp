#include "fuzz/entries.h"

#include <unistd.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "audio/sfx.h"
#include "platform/system.h"
#include "render/gfx.h"
#include "support/test_pack.h"
#include "video/video.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NOXA_LEAK_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NOXA_LEAK_CHECKS 1
#endif
#ifdef NOXA_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace fuzz {

namespace {

// A 16 x 8 white grey-scale PNG: the strip of the fuzzed fonts and the
// texture of the fuzzed materials.
const char STRIP_PNG[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00\x00\x08\x08\x00\x00"
    "\x00\x00\xd5\x1d\x20\x4b\x00\x00\x00\x0f\x49\x44\x41\x54\x78\xda\x63\xf8\x8f\x06\x18\x06\x46\x00\x00\xe0\x77"
    "\x7f\x81\xda\xbe\x02\xcc\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// The materials every fuzzed OBJ can name; fuzz.sh points the seeds' mtllib
// and usemtl lines at them.
const char FUZZ_MTL[] =
    "newmtl a\nKd 1 0.5 0.25\nnewmtl b\nmap_Kd fuzz.png\nnewmtl c\nKd 0 0 0\n";

const size_t MUSIC_BUFFERS = 80;     // two seconds of output: past the end of a seed
const size_t MUSIC_FRAMES = 1102;    // the device's buffer
const size_t VIDEO_FRAMES = 12;      // pictures taken from the ring

std::string bytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The pack of one run: opened for the parser, closed again whatever happens.
class Pack {
public:
    explicit Pack(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // A pack holds no empty entries: an empty input becomes one zero
        // byte, which no parser takes for anything either.
        std::vector<std::pair<std::string, std::string>> nonempty = entries;
        for (auto& e : nonempty)
            if (e.second.empty())
                e.second = std::string(1, '\0');
        open_test_pack(nonempty);
    }
    ~Pack() { close_pack(); }
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;
};

// A texture name that material files may use, registered for one run.
class FuzzTexture {
public:
    FuzzTexture() { textures["fuzz.png"] = &m_texture; }
    ~FuzzTexture() { textures.erase("fuzz.png"); }
    FuzzTexture(const FuzzTexture&) = delete;
    FuzzTexture& operator=(const FuzzTexture&) = delete;

private:
    Texture m_texture;
};

// Frees the materials a mesh read; the game keeps them forever, a fuzzer
// reading millions of meshes can not.
class MeshOwner {
public:
    ~MeshOwner()
    {
        for (auto& m : mesh.materials)
            delete m.second;
    }
    Mesh mesh;
};

// libvorbisfile 1.3.7 leaks when a chained stream (links of several serial
// numbers one after another) has a later link with broken headers: the
// seekable open's scan of the links returns the error without freeing that
// link's serial-number list and header records, which never reach the
// caller. For such inputs the leak checker looks away; every other input
// stays checked, so a decoder our code forgets to clear is still found.
class ChainedStreamLeaksIgnored {
public:
    ChainedStreamLeaksIgnored(const uint8_t* data, size_t size)
    {
        uint32_t first = 0;
        bool seen = false;
        for (size_t i = 0; i + 18 <= size; i++) {
            if (std::memcmp(data + i, "OggS", 4) != 0 || !(data[i + 5] & 2))
                continue;
            uint32_t serial = uint32_t(data[i + 14]) | uint32_t(data[i + 15]) << 8 | uint32_t(data[i + 16]) << 16 |
                              uint32_t(data[i + 17]) << 24;
            if (seen && serial != first)
                m_chained = true;
            first = seen ? first : serial;
            seen = true;
        }
#ifdef NOXA_LEAK_CHECKS
        if (m_chained)
            __lsan_disable();
#endif
    }
    ~ChainedStreamLeaksIgnored()
    {
#ifdef NOXA_LEAK_CHECKS
        if (m_chained)
            __lsan_enable();
#endif
    }
    ChainedStreamLeaksIgnored(const ChainedStreamLeaksIgnored&) = delete;
    ChainedStreamLeaksIgnored& operator=(const ChainedStreamLeaksIgnored&) = delete;

private:
    bool m_chained = false;
};

}  // namespace

void pack(const uint8_t* data, size_t size)
{
    std::string path = write_temp_file(bytes(data, size), ".dat");
    struct Cleanup {
        std::string path;
        ~Cleanup()
        {
            close_pack();
            std::remove(path.c_str());
        }
    } cleanup{path};
    open_pack(path.c_str());
    std::vector<uint8_t> buf(4096);
    for (const std::string& name : pack_names()) {
        PackFile file;
        file.open(name.c_str());
        // Reads of growing lengths, then from the middle and the end.
        size_t len = 1;
        while (file.read(buf.data(), len) == len)
            len = len * 2 > buf.size() ? buf.size() : len * 2;
        file.seek(file.m_size / 2);
        file.read(buf.data(), buf.size());
        file.seek(file.m_size);
        if (file.read(buf.data(), 1) != 0)
            throw std::logic_error("read past the end of " + name);
    }
}

void settings(const uint8_t* data, size_t size)
{
    // "noxa.cfg" is read from the working folder: a fresh folder per run.
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/noxa_fuzz_cfg_XXXXXX";
    char old[4096];
    if (!mkdtemp(&dir[0]) || !getcwd(old, sizeof old) || chdir(dir.c_str()) != 0)
        throw std::logic_error("can not enter a folder for noxa.cfg");
    const int old_quality = quality;
    const bool old_antialiasing = antialiasing;
    if (FILE* f = std::fopen("noxa.cfg", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    read_settings();
    quality = old_quality;
    antialiasing = old_antialiasing;
    std::remove("noxa.cfg");
    const bool back = chdir(old) == 0;
    rmdir(dir.c_str());
    if (!back)
        throw std::logic_error("can not return to the working folder");
}

void line_reader(const uint8_t* data, size_t size)
{
    Pack pack({{"text.txt", bytes(data, size)}});
    LineReader reader("text.txt");
    while (char* line = reader.next()) {
        if (std::strlen(line) > 255)
            throw std::logic_error("line longer than the reader's window");
        const char* p = line;
        if (match_keyword(&p, "v") || match_keyword(&p, "glyph") || match_keyword(&p, "newmtl"))
            read_word(&p);
        while (!read_word(&p).empty()) {
        }
    }
}

void obj(const uint8_t* data, size_t size)
{
    Pack pack({{"fuzz.obj", bytes(data, size)}, {"fuzz.mtl", FUZZ_MTL}});
    FuzzTexture texture;
    MeshOwner owner;
    load_mesh(&owner.mesh, "fuzz.obj", 2.0);
}

void mtl(const uint8_t* data, size_t size)
{
    Pack pack({{"fuzz.mtl", bytes(data, size)}});
    FuzzTexture texture;
    MeshOwner owner;
    load_mtl(&owner.mesh, "fuzz.mtl");
}

void font(const uint8_t* data, size_t size)
{
    const std::string strip(STRIP_PNG, sizeof STRIP_PNG - 1);
    Pack pack({{"fuzz.fnt", bytes(data, size)},
               {"small.png", strip},
               {"large.png", strip},
               {"orderfont.png", strip},
               {"todofont.png", strip}});
    Font f;
    f.read("fuzz.fnt", false);
    // The widest text any screen of the game draws is a few hundred bytes.
    std::string text;
    for (int c = 32; c < 127; c++)
        text += char(c);
    text += "\n" + text + text + "\n\t\xff";
    f.width(text.c_str());
}

void png(const uint8_t* data, size_t size)
{
    Pack pack({{"fuzz.png", bytes(data, size)}});
    Image image = decode_png("fuzz.png", false);
    const size_t channels = image.format == GL_RGBA ? 4 : image.format == GL_RGB ? 3
                            : image.format == GL_LUMINANCE_ALPHA ? 2 : 1;
    if (image.pixels.size() != size_t(image.width) * image.height * channels)
        throw std::logic_error("pixel buffer of the wrong size");
}

void sound(const uint8_t* data, size_t size)
{
    Pack pack({{"fuzz.ogg", bytes(data, size)}});
    ChainedStreamLeaksIgnored chained(data, size);
    Sound s;
    s.load("fuzz.ogg");
    if (s.m_data.size() < MAX_DELAY)
        throw std::logic_error("a sound shorter than the mixer's delay");
    Sample out[MUSIC_FRAMES] = {};
    s.mix(0, out, MUSIC_FRAMES, 1.0, 0.5);
}

void music(const uint8_t* data, size_t size)
{
    Pack pack({{"fuzz.ogg", bytes(data, size)}});
    ChainedStreamLeaksIgnored chained(data, size);
    Music m;
    m.play("fuzz.ogg", true, 1.0);
    Sample out[MUSIC_FRAMES];
    for (size_t i = 0; i < MUSIC_BUFFERS && m.playing(); i++) {
        if (i == MUSIC_BUFFERS / 2)
            m.seek(m.length() / 2);
        m.mix(out, MUSIC_FRAMES);
    }
    m.stop();
}

void video(const uint8_t* data, size_t size)
{
    Pack pack({{"fuzz.ogv", bytes(data, size)}});
    // One video for the whole run, as in the game: its frame buffers stay
    // from one play to the next.
    static Video v;
    v.play("fuzz.ogv");
    for (size_t taken = 0; taken < VIDEO_FRAMES;) {
        if (v.peek_frame()) {
            v.pop_frame();
            taken++;
        } else if (v.finished() && !v.peek_frame()) {
            break;
        } else {
            SDL_Delay(1);
        }
    }
    v.stop();
}

const std::vector<Target>& targets()
{
    static const std::vector<Target> all = {
        {"pack", pack}, {"settings", settings}, {"line_reader", line_reader}, {"obj", obj},
        {"mtl", mtl},        {"font", font},         {"png", png},                 {"sound", sound},
        {"music", music},    {"video", video},
    };
    return all;
}

}  // namespace fuzz
