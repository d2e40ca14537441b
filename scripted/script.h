// Scripted sessions and session recordings.
//
// A script is text, one command per line (docs/scripting.md).
// parse_script turns it into commands sorted by frame; the Recorder writes a
// played session back in the same language, so that a recording played as a
// script gives the game the same input, seed and clock frame by frame.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>
#include <vector>

enum CommandKind {
    CMD_KEYDOWN,
    CMD_KEYUP,
    CMD_MOVE,
    CMD_BUTTONDOWN,
    CMD_BUTTONUP,
    CMD_RESIZE,
    CMD_CLOSE,
    CMD_FOCUS,     // a: 1 the window has the input focus, 0 it lost it
    CMD_SHOT,
    CMD_REPORT,
    CMD_MEASURE,
    CMD_WALK,
    CMD_BOT,
    CMD_END
};

struct Command {
    unsigned long frame;
    CommandKind kind;
    int a = 0, b = 0;     // key symbol or button, or coordinates / size
    float x = 0, z = 0;   // walking goal
    std::string file;     // screenshot path
};

// A change of the clock step: from frame `frame` on, each frame's program
// time is `ms` milliseconds after the previous frame's.
struct StepChange {
    unsigned long frame;
    uint32_t ms;
};

struct ScriptText {
    std::vector<Command> commands;     // sorted by frame, file order kept within a frame
    std::vector<StepChange> steps;     // sorted the same way
    uint32_t step_ms = 20;             // the step before the first change
    bool has_seed = false;
    unsigned seed = 0;
    unsigned long last_frame = 0;      // the frame of the last command
};

// Reads a whole script. Throws std::runtime_error naming the first bad line.
ScriptText parse_script(std::istream& in);

// Whether a scripted walk with the player at (x, z) on the ground plane has
// arrived at its goal: closer than 10 units to it, height not counting.
bool walk_arrived(float x, float z, float goal_x, float goal_z);

// The SDL key a script names (SDL's own key names: "a", "escape", "left
// shift"); throws for a name SDL does not have.
int key_by_name(const std::string& name, int line);

// The script command (without its frame) that gives the game this event as
// a script would, or "" for an event a script can not give (and the game
// does not read): focus and expose events, keys without a usable name.
std::string event_command(const SDL_Event& event);

// Writes a session as a script while it is played. Every line names the
// frame in which the game read it; the clock's advance is written only where
// it differs from the frame before, and the focus only where it changes.
class Recorder {
public:
    explicit Recorder(std::FILE* file) : m_file(file) {}
    // The first lines: how the recording was made and its seed.
    void begin(unsigned seed);
    // The program clock advanced ms milliseconds from frame - 1 to frame.
    void step(unsigned long frame, uint32_t ms);
    // An input event the game reads in frame (ignored when event_command
    // has no command for it).
    void event(unsigned long frame, const SDL_Event& e);
    void focus(unsigned long frame, bool has_focus);
    void report(unsigned long frame);
    // The last lines: a report of the last finished frame (unless one was
    // written for it) and the end after frame `last`. Flushes the file.
    void end(unsigned long report_frame, unsigned long last);
    // True when report(frame) was written.
    bool reported(unsigned long frame) const { return m_reported && m_last_report == frame; }
    void flush();

private:
    void line(unsigned long frame, const std::string& command);

    std::FILE* m_file;
    uint32_t m_step_ms = 20;           // the step a replay uses until told otherwise
    bool m_focus = true;               // a replay starts with the focus
    bool m_reported = false;
    unsigned long m_last_report = 0;
    bool m_dirty = false;              // written since the last flush
};

// ---- the session a script or a recording drives ----

// Thrown by the frame end after the last frame of a script; the entry point
// ends the program normally when it arrives.
struct ScriptEnd {};

// Loads the script named by NOXA_SCRIPT, if set, and opens the recording
// named by NOXA_RECORD, if set; either takes over the clock and input of the
// frames to come. Throws on a bad script or an unwritable file.
void script_init();
// The seed the random generator was given before script_init (a recording
// starts with it).
void set_session_seed(unsigned seed);
// Ends the recording, if one is made: its last report and its end are
// written and the file is closed. Call once, when the program stops.
void script_end_recording();
// True while a script file plays.
bool script_active();

// Scripted input as a person would give it: events and the state the game
// reads.
void script_key(int sym, bool down);
void script_button(int button, bool down);
void script_pointer(int x, int y);
