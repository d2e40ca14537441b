/*
 * Prepares a generator's output folder, stores assets in it, encodes pixels to PNG in memory and
 * draws repeatable random numbers. begin has to run before the writers, because it deletes
 * whatever the folder holds. The bytes from encode_png touch no disk until they are handed to
 * write_file. Write and encoding failures are thrown, while a wrong argument count ends the
 * process.
 */
#include "content.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace content {

std::string begin(int argc, char** argv, const char* generator)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", generator);
        std::exit(2);
    }
    namespace fs = std::filesystem;
    fs::path dir(argv[1]);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    return dir.string();
}

void write_file(const std::string& dir, const std::string& name, const std::vector<uint8_t>& data)
{
    // Slashes and whitespace are refused, so a subfolder has to be part of dir, not of name.
    if (name.empty() || name.find('/') != std::string::npos || name.find_first_of(" \t\r\n") != std::string::npos)
        throw std::runtime_error("Bad asset name: " + name);
    std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("Can not write " + path);
    // Empty data skips fwrite and still succeeds with a zero-byte file, as 0 == data.size().
    size_t n = data.empty() ? 0 : std::fwrite(data.data(), 1, data.size(), f);
    bool ok = n == data.size();
    // fclose comes first in the expression so the file is closed even after a short write; it can
    // also report buffered bytes that failed to reach the disk.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        throw std::runtime_error("Can not write " + path);
}

void write_text(const std::string& dir, const std::string& name, const std::string& text)
{
    write_file(dir, name, std::vector<uint8_t>(text.begin(), text.end()));
}

namespace {

void png_write_cb(png_structp png, png_bytep data, png_size_t len)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}

void png_flush_cb(png_structp) {}

// libpng requires that an error handler never returns; the throw unwinds to the catch in
// encode_png, which frees the structs.
void png_error_cb(png_structp, png_const_charp msg)
{
    throw std::runtime_error(std::string("PNG encoding failed: ") + msg);
}

}  // namespace

std::vector<uint8_t> encode_png(int width, int height, int channels, const uint8_t* pixels)
{
    // Indexed by channel count, so slot 0 is only filler and 3 picks RGB.
    static const int types[5] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                 PNG_COLOR_TYPE_RGBA};
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4)
        throw std::runtime_error("encode_png: bad image shape");
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_cb, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("encode_png: out of memory");
    }
    try {
        png_set_write_fn(png, &out, png_write_cb, png_flush_cb);
        png_set_IHDR(png, info, width, height, 8, types[channels], PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        for (int y = 0; y < height; y++)
            png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * width * channels));
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

uint32_t ContentRng::next()
{
    // A zero state would stay zero forever; the constructor replaces a zero seed.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return uint32_t((m_state * 0x2545F4914F6CDD1Dull) >> 32);
}

double ContentRng::frac()
{
    // Dividing by 2^32 keeps the largest draw, 4294967295, just below 1.
    return next() / 4294967296.0;
}

double ContentRng::range(double lo, double hi)
{
    return lo + (hi - lo) * frac();
}

int ContentRng::below(int n)
{
    // For n <= 0 no number is drawn, so the sequence does not advance.
    return n <= 0 ? 0 : int(next() % uint32_t(n));
}

}  // namespace content
