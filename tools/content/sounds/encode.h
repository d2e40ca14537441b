// Ogg Vorbis encoding of finished buffers (stereo, 44100 Hz, VBR).
#pragma once

#include "synth.h"

#include <cstdint>
#include <vector>

namespace snd {

// Encodes the whole buffer; samples are clamped to -1..1. The stream serial
// number is fixed so that the same buffer always gives the same bytes.
// Decoding returns exactly buffer.frames() frames.
std::vector<uint8_t> encode_ogg(const Buffer& buffer, float quality, int serial);

}  // namespace snd
