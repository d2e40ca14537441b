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
    try {
        n = src->file.read(data, len);
    } catch (const std::exception& e) {
        src->error = e.what();
        png_longjmp(png, 1);
    }
    if (n != len) {
        src->error = "Partial PNG";
        png_longjmp(png, 1);
    }
}

}  // namespace

void Texture::load(const char* name, bool mipmap, bool alpha)
{
    std::printf("Loading %s\n", name);
    PngSource src;
    src.file.open(name);
    png_byte sig[8];
    if (src.file.read(sig, 8) != 8 || png_sig_cmp(sig, 0, 8) != 0)
        throw std::runtime_error(std::string("Invalid PNG: ") + name);

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, png_fail, nullptr);
    NOXA_CHECK(png != nullptr);
    png_infop info = png_create_info_struct(png);
    if (!info)
        png_destroy_read_struct(&png, nullptr, nullptr);
    NOXA_CHECK(info != nullptr);

    // Plain pointers: nothing with a destructor may live across the long jump.
    uint8_t* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(pixels);
        std::free(rows);
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error(src.error.empty() ? std::string("Error loading PNG: ") + name : src.error);
    }
    png_set_read_fn(png, &src, png_read);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_packing(png);
    // 16-bit images are reduced to the 8 bits per channel we upload.
    png_set_strip_16(png);
    png_read_update_info(png, info);

    int width = int(png_get_image_width(png, info));
    int height = int(png_get_image_height(png, info));
    int channels = png_get_channels(png, info);
    GLuint format = 0;
    switch (png_get_color_type(png, info)) {
    case PNG_COLOR_TYPE_GRAY:
        format = alpha ? GL_ALPHA : GL_LUMINANCE;
        break;
    case PNG_COLOR_TYPE_RGB:
        format = GL_RGB;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        format = GL_LUMINANCE_ALPHA;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        format = GL_RGBA;
        break;
    default:
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("PNG has unknown color type");
    }
    size_t row_bytes = size_t(width) * channels;
    pixels = static_cast<uint8_t*>(std::calloc(row_bytes * height + 1, 1));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * (height + 1)));
    NOXA_CHECK(pixels != nullptr && rows != nullptr);
    for (int i = 0; i < height; i++)
        rows[i] = pixels + i * row_bytes;
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);

    try {
        load(width, height, format, pixels, mipmap);
    } catch (...) {
        std::free(pixels);
        std::free(rows);
        throw;
    }
    std::free(pixels);
    std::free(rows);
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
