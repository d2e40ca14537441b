// Text for the videos: FreeType renders a line of a DejaVu face into an
// 8-bit coverage mask that the effects colour and composite themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TextMask {
    int width = 0;
    int height = 0;   // ascent + descent of the face at that size
    int baseline = 0; // rows from the top to the baseline
    std::vector<uint8_t> alpha;   // width x height, 0..255

    int at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[size_t(y) * width + x];
    }
};

class TextFace {
public:
    // file: a font in /usr/share/fonts/truetype/dejavu/. Throws when missing.
    explicit TextFace(const char* file);
    ~TextFace();
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    // One line at the given pixel size (em height), letter spacing in pixels.
    TextMask render(const std::string& text, int size_px, int spacing_px = 0) const;

private:
    void* m_library = nullptr;   // FT_Library
    void* m_face = nullptr;      // FT_Face
};
