// Textures: uploads from pixels (the video player) or from PNG entries of the
// pack, decoded with libpng. Every upload records the average colour, which
// emissive materials use as the colour of their light.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "render/gfx.h"

std::unordered_map<std::string, Texture*> textures;

void Texture::load(int width, int height, GLuint format, const uint8_t* data, bool mipmap)
{
    if ((width & (width - 1)) > 0 || (height & (height - 1)) > 0)
        throw std::runtime_error("Non-power-of-two texture");
    m_width = width;
    m_height = height;
    m_color = {0, 0, 0, 1};
    int bpp = format == GL_RGBA ? 4 : 3;
    if ((format == GL_RGB || format == GL_RGBA) && width > 0 && height > 0) {
        float r = 0, g = 0, b = 0;
        size_t count = size_t(width) * height;
        for (size_t i = 0; i < count; i++) {
            const uint8_t* p = data + i * bpp;
            r = float(double(r) + p[0] / 255.0);
            g = float(double(g) + p[1] / 255.0);
            b = float(double(b) + p[2] / 255.0);
        }
        m_color = {float(r * (1.0 / count)), float(g * (1.0 / count)), float(b * (1.0 / count)), 1.0f};
    }
    if (m_id == INVALID_TEXTURE) {
        glGenTextures(1, &m_id);
        NOXA_CHECK(m_id != INVALID_TEXTURE);
    }
    glBindTexture(GL_TEXTURE_2D, m_id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmap ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmap ? 1 : 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, data);
    if (width > 0 && height > 0) {
        int w = width, h = height;
        graphics_memory += uint64_t(w) * h * bpp;
        if (mipmap) {
            while ((w >>= 1) > 0 && (h >>= 1) > 0)
                graphics_memory += uint64_t(w) * h * bpp;
        }
    }
}

namespace {

// The tallest atlases of the game are 64 x 8192 (128 cells of 64 x 64) and
// its largest pictures 2048 x 1024: a side of 8192 and 16 M pixels (64 MB of
// RGBA, eight times the largest picture) leave room for new art while a
// damaged header can not ask for more memory than a texture may take.
const png_uint_32 MAX_TEXTURE_SIDE = 8192;
const uint64_t MAX_TEXTURE_PIXELS = 4096 * 4096;
// Deflate never packs more than 1032 bytes into one, so an entry of n bytes
// holds at most about 1032 x n bytes of rows; a header that claims more
// describes data that is not there.
const uint64_t MAX_DEFLATE_RATIO = 1032;

struct PngSource {
    PackFile file;
    std::string error;   // the first failure; reported after the long jump
};

void png_fail(png_structp png, png_const_charp msg)
{
    auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
    if (src->error.empty())
        src->error = std::string("Error loading PNG: ") + msg;
    png_longjmp(png, 1);
}

void png_read(png_structp png, png_bytep data, png_size_t len)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    size_t n = 0;
    bool failed = false;
    try {
        n = src->file.read(data, len);
    } catch (const std::exception& e) {
        src->error = e.what();
        failed = true;
    }
    // The jump leaves the handler first, so the exception is finished with.
    if (failed)
        png_longjmp(png, 1);
    if (n != len) {
        src->error = "Partial PNG";
        png_longjmp(png, 1);
    }
}

// The libpng part of decode_png. Nothing with a destructor lives in this
// frame, so the long jump of a libpng error skips nothing; the image and the
// row pointers belong to the caller. Returns false with src->error set.
bool read_png(PngSource* src, const char* name, bool alpha, Image* image, std::vector<png_bytep>* rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, src, png_fail, nullptr);
    NOXA_CHECK(png != nullptr);
    png_infop info = png_create_info_struct(png);
    if (!info)
        png_destroy_read_struct(&png, nullptr, nullptr);
    NOXA_CHECK(info != nullptr);

    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (src->error.empty())
            src->error = std::string("Error loading PNG: ") + name;
        return false;
    }
    png_set_read_fn(png, src, png_read);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    // Bounds before the pixels are allocated.
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE || uint64_t(width) * height > MAX_TEXTURE_PIXELS) {
        src->error = std::string("PNG too large: ") + name;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    uint64_t stored_bytes = uint64_t(png_get_rowbytes(png, info) + 1) * height;
    if (stored_bytes > uint64_t(src->file.m_size) * MAX_DEFLATE_RATIO) {
        src->error = "Partial PNG";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    png_set_expand(png);
    png_set_packing(png);
    // 16-bit images are reduced to the 8 bits per channel we upload.
    png_set_strip_16(png);
    png_read_update_info(png, info);

    int channels = png_get_channels(png, info);
    switch (png_get_color_type(png, info)) {
    case PNG_COLOR_TYPE_GRAY:
        image->format = alpha ? GL_ALPHA : GL_LUMINANCE;
        break;
    case PNG_COLOR_TYPE_RGB:
        image->format = GL_RGB;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        image->format = GL_LUMINANCE_ALPHA;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        image->format = GL_RGBA;
        break;
    default:
        src->error = "PNG has unknown color type";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    image->width = int(width);
    image->height = int(height);
    size_t row_bytes = size_t(width) * channels;
    image->pixels.assign(row_bytes * height, 0);
    rows->resize(height);
    for (png_uint_32 i = 0; i < height; i++)
        (*rows)[i] = image->pixels.data() + i * row_bytes;
    png_read_image(png, rows->data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

Image decode_png(const char* name, bool alpha)
{
    PngSource src;
    src.file.open(name);
    png_byte sig[8];
    if (src.file.read(sig, 8) != 8 || png_sig_cmp(sig, 0, 8) != 0)
        throw std::runtime_error(std::string("Invalid PNG: ") + name);
    Image image;
    std::vector<png_bytep> rows;
    if (!read_png(&src, name, alpha, &image, &rows))
        throw std::runtime_error(src.error);
    return image;
}

void Texture::load(const char* name, bool mipmap, bool alpha)
{
    std::printf("Loading %s\n", name);
    Image image = decode_png(name, alpha);
    load(image.width, image.height, image.format, image.pixels.data(), mipmap);
}

void Texture::bind() const
{
    NOXA_CHECK(m_id != INVALID_TEXTURE);
    glBindTexture(GL_TEXTURE_2D, m_id);
}

void Texture::draw() const
{
    GLState state;
    state.enable(GL_TEXTURE_2D);
    state.enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0, 0, 0);
    glTexCoord2f(0, 1);
    glVertex3f(0, float(m_height), 0);
    glTexCoord2f(1, 1);
    glVertex3f(float(m_width), float(m_height), 0);
    glTexCoord2f(1, 0);
    glVertex3f(float(m_width), 0, 0);
    glEnd();
}

void load_texture(const char* name, bool mipmap, bool alpha)
{
    Texture* t = new Texture;
    try {
        t->load(name, mipmap, alpha);
    } catch (...) {
        delete t;
        throw;
    }
    textures[name] = t;
}

Texture* get_texture(const char* name)
{
    auto it = textures.find(name);
    if (it == textures.end())
        throw std::runtime_error(std::string("Texture not found: ") + name);
    return it->second;
}
