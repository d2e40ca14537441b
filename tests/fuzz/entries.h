// One entry function per asset parser, shared by the libFuzzer targets and
// the regression test that replays the inputs kept in tests/fuzz/regressions.
//
// Each function puts the input where its parser reads from (a pack entry, the
// pack file itself or "noxa.cfg"), runs the parser as the game does, and
// leaves nothing behind: the pack is closed and globals are restored. Bad
// input must end in a std::runtime_error, which the functions let through;
// anything else (a crash, a sanitizer report, another exception) is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

using Entry = void (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;   // also the folder of its regression inputs
    Entry run;
};

void pack(const uint8_t* data, size_t size);     // the whole pack: index, then every entry read
void settings(const uint8_t* data, size_t size);      // "noxa.cfg"
void line_reader(const uint8_t* data, size_t size);   // lines and words of a text entry
void obj(const uint8_t* data, size_t size);           // an OBJ entry; its "mtllib fuzz.mtl" exists
void mtl(const uint8_t* data, size_t size);           // an MTL entry; "map_Kd fuzz.png" exists
void font(const uint8_t* data, size_t size);          // a ".fnt" entry; the game's strip names exist
void png(const uint8_t* data, size_t size);           // a PNG entry, decoded without GL
void sound(const uint8_t* data, size_t size);         // a Vorbis sound effect
void music(const uint8_t* data, size_t size);         // a Vorbis music stream, mixed for a while
void video(const uint8_t* data, size_t size);         // a Theora video, decoded for a while

const std::vector<Target>& targets();

}  // namespace fuzz
