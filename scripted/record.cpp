// Session recordings: the input a person gives, written as a script.

#include <cstring>
#include <stdexcept>
#include <string>

#include "scripted/script.h"

namespace {

// A key is written by its SDL name only when reading the name back gives
// the same key: a name SDL uses twice, or one holding the comment sign,
// would replay as another key or as nothing.
std::string key_name(int sym)
{
    if (sym <= SDLK_FIRST || sym >= SDLK_LAST)
        return "";
    const char* name = SDL_GetKeyName(SDLKey(sym));
    if (!name || !*name || std::strchr(name, '#'))
        return "";
    try {
        if (key_by_name(name, 0) != sym)
            return "";
    } catch (const std::runtime_error&) {
        return "";
    }
    return name;
}

}  // namespace

// An empty result means the event can't be written as a script line; capture_input then withholds
// it from the game too, so play and replay stay alike.
std::string event_command(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        std::string name = key_name(e.key.keysym.sym);
        if (name.empty())
            return "";
        return (e.type == SDL_KEYDOWN ? "keydown " : "keyup ") + name;
    }
    case SDL_MOUSEMOTION:
        // The limits here and below match those of the script parser, which rejects the whole file
        // for one bad line. The coordinates are unsigned, so only the upper bound needs a test.
        if (e.motion.x > 16384 || e.motion.y > 16384)
            return "";
        return "move " + std::to_string(e.motion.x) + " " + std::to_string(e.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button < 1 || e.button.button > 8)
            return "";
        return (e.type == SDL_MOUSEBUTTONDOWN ? "buttondown " : "buttonup ") + std::to_string(e.button.button);
    case SDL_VIDEORESIZE:
        if (e.resize.w < 1 || e.resize.h < 1 || e.resize.w > 16384 || e.resize.h > 16384)
            return "";
        return "resize " + std::to_string(e.resize.w) + " " + std::to_string(e.resize.h);
    case SDL_QUIT:
        return "close";
    default:
        return "";
    }
}

void Recorder::begin(unsigned seed)
{
    std::fprintf(m_file, "# A session recorded with NOXA_RECORD; NOXA_SCRIPT=FILE plays it again.\nseed %u\n", seed);
    m_dirty = true;
    flush();
}

// Only marks the file dirty; capture_input flushes once per frame.
void Recorder::line(unsigned long frame, const std::string& command)
{
    std::fprintf(m_file, "%lu %s\n", frame, command.c_str());
    m_dirty = true;
}

// A replay keeps a step until the next change, so repeats are left out: after 16, advances of 20,
// 20, 35 at frames 4 to 6 give "4 step 20" and "6 step 35".
void Recorder::step(unsigned long frame, uint32_t ms)
{
    if (ms == m_step_ms)
        return;
    m_step_ms = ms;
    line(frame, "step " + std::to_string(ms));
}

void Recorder::event(unsigned long frame, const SDL_Event& e)
{
    std::string command = event_command(e);
    if (!command.empty())
        line(frame, command);
}

void Recorder::focus(unsigned long frame, bool has_focus)
{
    if (has_focus == m_focus)
        return;
    m_focus = has_focus;
    line(frame, has_focus ? "focus on" : "focus off");
}

void Recorder::report(unsigned long frame)
{
    line(frame, "report");
    m_reported = true;
    m_last_report = frame;
}

// Input may have been captured in a frame that never finished: with 11 finished last and 12
// captured, this writes "11 report", then "12 end". The caller closes the file afterwards.
void Recorder::end(unsigned long report_frame, unsigned long last)
{
    if (!reported(report_frame))
        report(report_frame);
    line(last, "end");
    flush();
}

void Recorder::flush()
{
    if (m_dirty)
        std::fflush(m_file);
    m_dirty = false;
}
