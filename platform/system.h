// The platform layer: asset pack, settings, window and GL context, the event
// pump, the end of a frame and the program clock.
//
// Everything here runs on the main thread, except PackFile::read, which the
// audio callback and the video decoder thread call too: every positioning and
// read of the shared pack file handle happens under pack_mutex. Lock order:
// the audio lock before the pack mutex; nothing else while it is held.
#pragma once

#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/session.h"   // the clock and input the game reads

// ---- asset pack ----

// One entry of the pack: a plain value holding an offset, a size and the read
// position. Copying it copies the position. Used by one thread at a time.
class PackFile {
public:
    // Points this reader at the named entry. Throws "Can not find " + name.
    void open(const char* name);
    // Copies up to len bytes; fewer only at the end of the entry, 0 there.
    // Throws "Unable to read from pack file" when the file ends early.
    size_t read(void* buf, size_t len);
    // Moves the read position; off <= m_size.
    void seek(size_t off);

    size_t m_pos = 0;      // read position within the entry, 0..m_size
    size_t m_offset = 0;   // absolute file offset of the entry's first byte
    size_t m_size = 0;     // entry size in bytes
};

struct PackEntry {
    size_t offset;   // from the start of the data area
    size_t size;     // bytes, > 0
};

// Opens the pack and builds its index; called once, before any PackFile use.
// Throws "Can not open " + path or "Invalid pack file: " + path.
void open_pack(const char* path);
// Closes the pack and empties the index (tests and tools reopen packs).
void close_pack();
// True when the index holds the name.
bool pack_has(const std::string& name);
// Every name of the index, in byte order.
std::vector<std::string> pack_names();

extern std::mutex pack_mutex;

// ---- settings ----

extern int quality;          // 0, 1 or 2; -1 until start-up chooses one
extern bool antialiasing;    // multisampling requested at window creation

void read_settings();        // reads "noxa.cfg"; silent when missing
void write_settings();       // replaces "noxa.cfg" atomically; silent on failure

// ---- window, events, frames ----

extern int screen_width;          // drawable size in pixels
extern int screen_height;
extern bool show_info;            // F7 statistics line
extern unsigned long faces_drawn; // primitives since the last frame end
extern uint64_t graphics_memory;  // bytes of textures and buffers, only grows

// Opens the window with its GL context, prints the GL facts and loads the
// four fonts. Throws "Can not create a window: ..." and the buffer errors.
void open_window(bool windowed);
// Next event the caller should see; false when none is pending. Handles
// closing ("Window closed" is thrown), resizing and F4 to F7 itself.
bool poll_event(SDL_Event& event);
// Frame statistics, the F7 line, buffer swap and the GL checks.
void end_frame();

// Saves the current back buffer as a PNG (before the swap). Throws on failure.
void save_screenshot(const char* path);
