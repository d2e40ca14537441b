// Helpers shared by the content generators.
//
// Every generator is a small program that takes one argument, its output
// folder, empties it and writes asset files into it under their pack names.
// noxa-pack then packs all generator folders into noxa.dat. Generators must be
// deterministic: the same sources give byte-identical files, so every random
// choice comes from a ContentRng with a fixed seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Parses the command line of a generator and prepares its output folder
// (created, emptied of earlier files). Returns the folder; exits with a
// usage message on a bad command line.
std::string begin(int argc, char** argv, const char* generator);

// Writes one asset file into the output folder. Throws std::runtime_error.
void write_file(const std::string& dir, const std::string& name, const std::vector<uint8_t>& data);
void write_text(const std::string& dir, const std::string& name, const std::string& text);

// Encodes 8-bit pixels as PNG. channels: 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA.
// Rows top to bottom, tightly packed.
std::vector<uint8_t> encode_png(int width, int height, int channels, const uint8_t* pixels);

// Small deterministic generator (xorshift64*), the same on every platform.
class ContentRng {
public:
    explicit ContentRng(uint64_t seed) : m_state(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    uint32_t next();
    double frac();                        // 0 <= frac() < 1
    double range(double lo, double hi);   // lo <= x < hi
    int below(int n);                     // 0 <= x < n
private:
    uint64_t m_state;
};

}  // namespace content
