/*
 * Checks the session script in both directions: text parsed into commands and clock steps, and SDL
 * events and clock calls written back as text. Small builders make the events, and recorded runs a
 * recorder on a temporary file and returns what it wrote. Round trips then feed that text to the
 * parser and expect the same session. The clock test loads a script file in a child process,
 * because loading changes state that lasts as long as the process. Tests that deal with key names
 * need SDL's video part, which their fixture starts first.
 */
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

#include "scripted/script.h"
#include "platform/system_local.h"

namespace {

// SDL knows its key names only once its video part is up; without a
// display its dummy driver does.
class SdlKeyNames : public ::testing::Test {
protected:
    // Runs once for each suite built on this class. The first one starts SDL video and the others
    // return at once, since nothing here shuts it down again.
    static void SetUpTestSuite()
    {
        if (SDL_WasInit(SDL_INIT_VIDEO))
            return;
        const char* display = std::getenv("DISPLAY");
        // A DISPLAY that is set but empty counts as no display.
        bool dummy = !display || !*display;
        // The driver choice has to be in the environment before SDL starts, and is taken out again
        // afterwards so that later code and child processes don't inherit it.
        if (dummy)
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SDL_WasInit(0) returns the mask of all running parts. If some are already up, video is
        // added to them, otherwise SDL is started with it.
        int status = SDL_WasInit(0) ? SDL_InitSubSystem(SDL_INIT_VIDEO) : SDL_Init(SDL_INIT_VIDEO);
        if (dummy)
            unsetenv("SDL_VIDEODRIVER");
        ASSERT_EQ(status, 0) << SDL_GetError();
    }
};

using ScriptParse = SdlKeyNames;
using RecordedEvent = SdlKeyNames;
using RecorderText = SdlKeyNames;

// Errors pass through as exceptions, which the tests of bad lines catch.
ScriptText parse(const std::string& text)
{
    std::istringstream in(text);
    return parse_script(in);
}

// The step changes, as (frame, ms) pairs in the script's order.
std::vector<std::pair<unsigned long, uint32_t>> steps_of(const ScriptText& script)
{
    std::vector<std::pair<unsigned long, uint32_t>> out;
    for (const StepChange& s : script.steps)
        out.emplace_back(s.frame, s.ms);
    return out;
}

SDL_Event key_event(bool down, int sym)
{
    // SDL_Event is a union, so all of it is zeroed before the fields of one event type are filled
    // in. The other builders do the same.
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = SDLKey(sym);
    return e;
}

SDL_Event motion_event(int x, int y)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    // SDL 1.2 keeps motion coordinates in 16 bits. The out-of-range test value 16385 still fits,
    // so it reaches the code under test unchanged.
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    return e;
}

SDL_Event button_event(bool down, int button)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = Uint8(button);
    return e;
}

SDL_Event resize_event(int w, int h)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_VIDEORESIZE;
    e.resize.w = w;
    e.resize.h = h;
    return e;
}

SDL_Event plain_event(int type)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = Uint8(type);
    return e;
}

// The text a recorder wrote through calls made by fill.
template <typename F>
std::string recorded(F fill)
{
    // The system deletes a tmpfile by itself when it is closed, so there is no name to clean up.
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file)
        return "";
    Recorder recorder(file);
    fill(recorder);
    // Output the recorder still holds must reach the file before it is read back from the start.
    recorder.flush();
    std::rewind(file);
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    // The recorder is destroyed after this close, so its destructor must not touch the file.
    std::fclose(file);
    return text;
}

// The recording's lines without its opening comment.
std::string without_comments(const std::string& text)
{
    std::istringstream in(text);
    std::string line, out;
    // Drops lines that begin with #, wherever they stand, and keeps empty ones. getline removes
    // the newline, so it is put back, which also gives one to a last line that had none.
    while (std::getline(in, line))
        if (line.empty() || line[0] != '#')
            out += line + "\n";
    return out;
}

TEST_F(ScriptParse, InputCommandsTheRecorderWrites)
{
    struct Case {
        const char* line;
        CommandKind kind;
        int a, b;
    };
    // A key name runs to the end of the line or to a comment, with runs of spaces read as one:
    // "right   ctrl" is the right control key. Arguments a command doesn't use are 0, and focus
    // stores on as 1 and off as 0.
    const Case cases[] = {
        {"7 keydown w", CMD_KEYDOWN, SDLK_w, 0},
        {"7 keyup escape", CMD_KEYUP, SDLK_ESCAPE, 0},
        {"7 keydown left shift", CMD_KEYDOWN, SDLK_LSHIFT, 0},
        {"7 keyup  right   ctrl  # spaces between words do not matter", CMD_KEYUP, SDLK_RCTRL, 0},
        {"7 keydown left", CMD_KEYDOWN, SDLK_LEFT, 0},
        {"7 move 0 16384", CMD_MOVE, 0, 16384},
        {"7 buttondown 8", CMD_BUTTONDOWN, 8, 0},
        {"7 buttonup 1", CMD_BUTTONUP, 1, 0},
        {"7 resize 320 256", CMD_RESIZE, 320, 256},
        {"7 close", CMD_CLOSE, 0, 0},
        {"7 focus on", CMD_FOCUS, 1, 0},
        {"7 focus off", CMD_FOCUS, 0, 0},
    };
    for (const Case& c : cases) {
        ScriptText script = parse(c.line);
        // Stops the test here, because the next line reads the first command.
        ASSERT_EQ(script.commands.size(), 1u) << c.line;
        const Command& got = script.commands[0];
        EXPECT_EQ(got.frame, 7u) << c.line;
        EXPECT_EQ(got.kind, c.kind) << c.line;
        EXPECT_EQ(got.a, c.a) << c.line;
        EXPECT_EQ(got.b, c.b) << c.line;
        EXPECT_TRUE(script.steps.empty()) << c.line;
        EXPECT_EQ(script.last_frame, 7u) << c.line;
    }
}

TEST_F(ScriptParse, FrameStepsChangeTheClockInFrameOrder)
{
    // A step without a frame sets the starting step. Steps with a frame are sorted by it, and two
    // for the same frame keep their written order, so frame 10 lists 4294967295 and then 16. That
    // is the largest 32-bit value, and 0 is allowed too. The last frame, 40, comes from the
    // report.
    ScriptText script = parse("step 50\n"
                              "30 step 0\n"
                              "10 step 4294967295\n"
                              "10 step 16\n"
                              "40 report\n");
    EXPECT_EQ(script.step_ms, 50u);
    const std::vector<std::pair<unsigned long, uint32_t>> expected = {{10, 4294967295u}, {10, 16}, {30, 0}};
    EXPECT_EQ(steps_of(script), expected);
    EXPECT_EQ(script.last_frame, 40u);
    // A step change is a command: the session lasts until its frame.
    EXPECT_EQ(parse("60 step 20\n5 report\n").last_frame, 60u);
}

TEST_F(ScriptParse, SeedAndFirstStep)
{
    ScriptText script = parse("seed 4294967295\nstep 1000\n");
    EXPECT_TRUE(script.has_seed);
    EXPECT_EQ(script.seed, 4294967295u);
    EXPECT_EQ(script.step_ms, 1000u);
    ScriptText plain = parse("3 report\n");
    EXPECT_FALSE(plain.has_seed);
    // Without a step line a session runs at 20 ms a frame. The recorder tests depend on this
    // default too.
    EXPECT_EQ(plain.step_ms, 20u);
}

TEST_F(ScriptParse, BadLinesNameTheirNumber)
{
    // The starting step must lie in 1 to 1000, while a step with a frame may be anything from 0 to
    // 4294967295. Other entries sit just outside a limit: button 9 after 8, position 16385 after
    // 16384, width 0 before 1. The rest have missing, extra or unreadable words.
    const char* cases[] = {
        "5 step -1",
        "5 step 4294967296",
        "5 step 12ms",
        "5 step",
        "5 step 10 20",
        "step 0",
        "step 1001",
        "5 focus",
        "5 focus yes",
        "5 focus on off",
        "5 keydown",
        "5 keydown left nokey",
        "5 buttondown 9",
        "5 resize 0 10",
        "5 move 16385 0",
    };
    for (const char* line : cases) {
        try {
            // A valid line goes first, so the error has to give number 2. A parser that didn't
            // count lines would be caught.
            parse(std::string("1 report\n") + line + "\n");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const std::runtime_error& e) {
            // Searching backwards from position 0 can match only at the start, so this checks the
            // beginning of the message and leaves its ending open.
            EXPECT_EQ(std::string(e.what()).rfind("Invalid script line 2: ", 0), 0u) << e.what();
        }
    }
}

TEST_F(RecordedEvent, CommandsForWhatTheGameReads)
{
    struct Case {
        SDL_Event event;
        const char* command;
    };
    // An empty command means the event is not recorded. The limits match the parser's, so what
    // gets written can be read back: 16384 is kept and 16385 dropped, buttons 1 to 8 are kept, and
    // 0 and 9 dropped.
    const Case cases[] = {
        {key_event(true, SDLK_w), "keydown w"},
        {key_event(false, SDLK_ESCAPE), "keyup escape"},
        {key_event(true, SDLK_LSHIFT), "keydown left shift"},
        {key_event(true, SDLK_F7), "keydown f7"},
        {key_event(true, SDLK_HASH), ""},      // "#" would start a comment
        {key_event(true, SDLK_UNKNOWN), ""},
        {motion_event(0, 799), "move 0 799"},
        {motion_event(16384, 3), "move 16384 3"},
        {motion_event(16385, 3), ""},
        {button_event(true, 1), "buttondown 1"},
        {button_event(false, 3), "buttonup 3"},
        {button_event(true, 8), "buttondown 8"},
        {button_event(true, 9), ""},
        {button_event(true, 0), ""},
        {resize_event(320, 256), "resize 320 256"},
        {resize_event(0, 256), ""},
        {resize_event(16385, 256), ""},
        {plain_event(SDL_QUIT), "close"},
        {plain_event(SDL_ACTIVEEVENT), ""},
        {plain_event(SDL_VIDEOEXPOSE), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(event_command(c.event), c.command) << c.command << " (event type " << int(c.event.type) << ")";
}

TEST_F(RecordedEvent, EveryNamedKeyReadsBackAsItself)
{
    // Counts the keys that produced a command. Without it the loop would also pass if no key had a
    // name.
    int written = 0;
    for (int sym = SDLK_FIRST; sym < SDLK_LAST; sym++) {
        std::string command = event_command(key_event(true, sym));
        if (command.empty())
            continue;
        written++;
        ScriptText script = parse("4 " + command + "\n");
        ASSERT_EQ(script.commands.size(), 1u) << command;
        // Two keys written under one name would fail here, because that name can read back as just
        // one of them.
        EXPECT_EQ(script.commands[0].a, sym) << command;
    }
    // Letters, digits, function keys, arrows, modifiers at least.
    EXPECT_GT(written, 100);
}

TEST_F(RecorderText, WritesOnlyChanges)
{
    std::string text = recorded([](Recorder& r) {
        // Only differences from the last known state are written. The step starts at 20, so frame
        // 1 is silent, frame 2 writes 16 and frame 3 repeats it silently. Going back to 20 at
        // frame 7 is written, because 0 was in force by then. Focus starts on, so the call at
        // frame 4 is silent, frame 5 writes off and frame 6 adds nothing. Frame 7 is already
        // reported, so the end adds just its own line.
        r.begin(42);
        r.step(1, 20);   // a replay's own default: nothing to say
        r.step(2, 16);
        r.step(3, 16);
        r.step(4, 0);
        r.event(4, key_event(true, SDLK_w));
        r.event(4, plain_event(SDL_ACTIVEEVENT));
        r.focus(4, true);
        r.focus(5, false);
        r.focus(6, false);
        r.event(6, motion_event(160, 128));
        r.step(7, 20);
        r.report(7);
        r.end(7, 8);
    });
    EXPECT_EQ(text.rfind("# ", 0), 0u);
    EXPECT_EQ(without_comments(text),
              "seed 42\n"
              "2 step 16\n"
              "4 step 0\n"
              "4 keydown w\n"
              "5 focus off\n"
              "6 move 160 128\n"
              "7 step 20\n"
              "7 report\n"
              "8 end\n");
}

TEST_F(RecorderText, EndReportsTheLastFrameOnce)
{
    std::string text = recorded([](Recorder& r) {
        r.begin(0);
        r.report(3);
        EXPECT_TRUE(r.reported(3));
        EXPECT_FALSE(r.reported(9));
        // Frame 9 has no report yet, so end writes one before its own line at frame 10.
        r.end(9, 10);
    });
    EXPECT_EQ(without_comments(text), "seed 0\n3 report\n9 report\n10 end\n");
}

TEST_F(RecorderText, ARecordingReadsBackAsTheSameSession)
{
    // Mixes clock steps, input, focus and closing, several of them within one frame, so the order
    // inside a frame is tested along with the values.
    std::string text = recorded([](Recorder& r) {
        r.begin(1797392363);
        r.step(1, 996);
        r.event(1, motion_event(850, 320));
        r.event(2, key_event(true, SDLK_LSHIFT));
        r.event(2, button_event(true, 1));
        r.step(3, 12);
        r.event(3, resize_event(320, 256));
        r.focus(3, false);
        r.event(3, button_event(false, 1));
        r.event(4, key_event(false, SDLK_LSHIFT));
        r.event(4, plain_event(SDL_QUIT));
        r.end(4, 5);
    });
    ScriptText script = parse(text);
    EXPECT_TRUE(script.has_seed);
    EXPECT_EQ(script.seed, 1797392363u);
    // The recorder writes no starting step, so the reader keeps its default and the 996 comes back
    // as a change at frame 1.
    EXPECT_EQ(script.step_ms, 20u);
    const std::vector<std::pair<unsigned long, uint32_t>> expected_steps = {{1, 996}, {3, 12}};
    EXPECT_EQ(steps_of(script), expected_steps);
    struct Expected {
        unsigned long frame;
        CommandKind kind;
        int a, b;
    };
    // Step changes are kept apart in steps and don't appear here. The report at frame 4 has no
    // call of its own above; it comes from end. Within a frame the order is that of the calls.
    const Expected expected[] = {
        {1, CMD_MOVE, 850, 320},       {2, CMD_KEYDOWN, SDLK_LSHIFT, 0}, {2, CMD_BUTTONDOWN, 1, 0},
        {3, CMD_RESIZE, 320, 256},     {3, CMD_FOCUS, 0, 0},             {3, CMD_BUTTONUP, 1, 0},
        {4, CMD_KEYUP, SDLK_LSHIFT, 0}, {4, CMD_CLOSE, 0, 0},           {4, CMD_REPORT, 0, 0},
        {5, CMD_END, 0, 0},
    };
    // Must stop the test on a mismatch, since the loop below indexes expected by the number of
    // commands parsed.
    ASSERT_EQ(script.commands.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < script.commands.size(); i++) {
        const Command& c = script.commands[i];
        EXPECT_EQ(c.frame, expected[i].frame) << i;
        EXPECT_EQ(c.kind, expected[i].kind) << i;
        EXPECT_EQ(c.a, expected[i].a) << i;
        EXPECT_EQ(c.b, expected[i].b) << i;
    }
    EXPECT_EQ(script.last_frame, 5u);
}

// Plays the clock of the script at path for a few frames; exits with 0 when
// each frame's program time is right.
[[noreturn]] void play_clock(const char* path)
{
    // The environment is set before script_init, and a recording setting inherited from the caller
    // is removed so that this run only plays.
    setenv("NOXA_SCRIPT", path, 1);
    unsetenv("NOXA_RECORD");
    script_init();
    // Frame 0 at 0, then each frame the step in force from that frame on.
    const uint32_t expected[] = {0, 30, 35, 40, 40, 1040, 2040, 3040};
    for (uint32_t want : expected) {
        if (get_ticks() != want) {
            std::fprintf(stderr, "frame %lu at %u ms, expected %u\n", frame_number(), get_ticks(), want);
            std::exit(1);
        }
        // Moves the session on to the next frame. Eight frames are played, so the script's end at
        // frame 20 is not reached.
        session_after_frame();
    }
    std::exit(0);
}

// A scripted walk has arrived once the player is closer than 10 units to its
// goal on the ground plane, in any direction.
TEST(ScriptWalk, ArrivesCloserThanTenUnitsFromTheGoal)
{
    // Offsets from the goal. The pair (7.5, -7.5) is under 10 on both axes but 10.6 away, so a
    // test of each axis alone would wrongly accept it. (-6, 7.9) is 9.92 away and counts as
    // arrived.
    const struct {
        float x, z;
        bool arrived;
    } cases[] = {
        {0, 0, true},
        {9.9f, 0, true},
        {0, -9.9f, true},
        {7, 7, true},          // 9.9 away on the diagonal
        {-6, 7.9f, true},
        {10, 0, false},        // exactly 10: not closer
        {0, 10.1f, false},
        {-10.1f, 0, false},
        {6, 8.1f, false},      // 10.06 away, less than 10 along either axis
        {7.5f, -7.5f, false},
        {25, 0, false},
    };
    // A goal away from the origin makes sure that differences are measured, not bare coordinates.
    const float goal_x = -770, goal_z = -145;
    for (const auto& c : cases) {
        EXPECT_EQ(walk_arrived(goal_x + c.x, goal_z + c.z, goal_x, goal_z), c.arrived) << c.x << " " << c.z;
        // Swapping player and goal must not change the answer, because distance is the same both
        // ways.
        EXPECT_EQ(walk_arrived(goal_x, goal_z, goal_x + c.x, goal_z + c.z), c.arrived) << "goal " << c.x << " " << c.z;
    }
}

// The program clock a script gives each frame, with step changes on the
// way. It runs in a child process: a loaded script stays loaded.
TEST(ScriptClockDeathTest, StepChangesApplyFromTheirFrame)
{
    // mkstemp writes the unique name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/noxa_clock_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The line for frame 0 stands near the end on purpose: it must be sorted to the front and not
    // replace the step of 1000 set for frame 5.
    const char text[] = "step 30\n2 step 5\n4 step 0\n5 step 1000\n0 step 30\n20 end\n";
    // The size leaves out the literal's closing null, which doesn't belong in the script.
    ASSERT_EQ(write(fd, text, sizeof text - 1), ssize_t(sizeof text - 1));
    close(fd);
    // The child reports through its exit code: 0 when all the times matched, 1 at the first wrong
    // one. The file has to exist until the child is done, so the parent removes it afterwards.
    EXPECT_EXIT(play_clock(path), ::testing::ExitedWithCode(0), "");
    std::remove(path);
}

}  // namespace
