// PNG screenshots of the back buffer (scripted sessions, bug reports).

#include <GL/glew.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system.h"

namespace {

// libpng requires its error callback not to return. The exception carries the message out, by way
// of the catch block in save_screenshot once both structs exist.
void png_fail(png_structp, png_const_charp msg)
{
    throw std::runtime_error(std::string("Can not write screenshot: ") + msg);
}

}  // namespace

void save_screenshot(const char* path)
{
    int w = screen_width, h = screen_height;
    if (w <= 0 || h <= 0)
        throw std::runtime_error("Can not write screenshot: no window");
    std::vector<uint8_t> pixels(size_t(w) * h * 3);
    // Rows must come without padding: at width 5 a row has 15 bytes, which the default alignment
    // of 4 would stretch to 16, overrunning pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    FILE* f = std::fopen(path, "wb");
    if (!f)
        throw std::runtime_error(std::string("Can not write screenshot: ") + path);
    // Closes the file on every way out, including a throw from png_fail.
    std::unique_ptr<FILE, int (*)(FILE*)> file(f, std::fclose);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Also covers a null png, which png_destroy_write_struct tolerates.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("Can not write screenshot: out of memory");
    }
    try {
        png_init_io(png, f);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // GL rows run bottom to top.
        for (int y = h - 1; y >= 0; y--)
            png_write_row(png, pixels.data() + size_t(y) * w * 3);
        png_write_end(png, nullptr);
    } catch (...) {
        // Unlike the file, the two structs have no owning object, so they are freed here before
        // the exception goes on.
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
}
