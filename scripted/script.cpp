// Scripted sessions: a text file named by NOXA_SCRIPT drives the program
// with input at given frame numbers, takes screenshots, and replaces the
// clock with a fixed step per frame so that a run repeats exactly.
//
//   step MS                    clock step per frame in milliseconds (default 20)
//   seed N                     seeds the random generator with N instead of
//                              the clock (NOXA_SEED does the same)
//   FRAME key NAME             key press at FRAME, release at FRAME + 1
//   FRAME keydown NAME         key press (NAME as SDL names keys: a, escape, f7, space, up)
//   FRAME keyup NAME
//   FRAME move X Y             pointer moves to (X, Y)
//   FRAME click BUTTON         button press at FRAME, release at FRAME + 1 (1 left, 3 right)
//   FRAME buttondown BUTTON
//   FRAME buttonup BUTTON
//   FRAME resize W H
//   FRAME close                the window's close button
//   FRAME focus on|off         the window gains or loses the input focus
//                              (a script starts with it)
//   FRAME step MS              from FRAME on, each frame's clock is MS
//                              (0 or more) after the previous frame's
//   FRAME shot FILE.png        save frame FRAME as a PNG
//   FRAME report               print "report: " and the game's state
//   FRAME walk X Z             walk to (X, Z) turning with the pointer and
//                              holding W; commands of later frames wait until
//                              the player is there ("walk: X Z arrived STATE").
//                              A player who stops getting closer ends the
//                              session ("walk: X Z stuck STATE").
//   FRAME bot LEVEL            a scripted player plays the game through the
//                              same input until the level index reaches
//                              LEVEL (0: the whole game); commands of later
//                              frames wait, like after a walk
//   FRAME end                  end the session after frame FRAME
//
// FRAME counts finished frames from 0 (loading screen frames included),
// not counting the frames spent walking.
// The session ends after the frame of its last command.
//
// NOXA_RECORD=FILE writes the session being played as such a script: the
// seed, each frame's clock advance and the input read in each frame.

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/game.h"
#include "game/game_view.h"
#include "platform/system.h"
#include "render/gfx.h"
#include "scripted/bot.h"
#include "scripted/script.h"

namespace {

// The game reads input and time through this file whenever a script plays
// or a session is recorded: then held keys and the pointer follow the events
// the game was given, and the clock moves only from one frame to the next.
bool active = false;
bool scripted = false;             // a script file plays (NOXA_SCRIPT)
std::vector<Command> commands;     // sorted by frame, stable
std::vector<StepChange> steps;     // clock step changes, sorted by frame
size_t next_step = 0;              // first step change not yet applied
size_t next_command = 0;           // first command not yet injected
size_t next_shot = 0;              // first screenshot not yet taken
unsigned long last_frame = 0;      // the session ends after this frame
uint32_t step_ms = 20;
unsigned session_seed = 0;         // what the random generator was seeded with

// Recording (NOXA_RECORD): the events of a frame are taken from SDL once,
// at the frame's first poll, written down and handed to the game from this
// list, so that the game reads exactly what a replay will give it.
std::FILE* record_file = nullptr;
Recorder* recorder = nullptr;
std::vector<SDL_Event> frame_events;
size_t next_frame_event = 0;
unsigned long captured_frame = ~0ul;   // the last frame whose events were taken
uint32_t real_ticks = 0;           // SDL's ticks at the last frame end (recording without a script)
std::string shown_state;           // the game's state as the last frame showed it
unsigned long injected_frame = ~0ul;
unsigned long walking_frames = 0;  // frames the commands waited for a walk

// The walk in progress.
struct Pilot {
    bool active = false;
    float goal_x = 0, goal_z = 0;
    bool forward = false;          // W is held
    double best = 1e30;            // closest distance so far
    unsigned long since_best = 0;  // frames without getting 1 unit closer
} pilot;

// Closer than this to the goal counts as there.
const double WALK_REACHED = 10;
// Frames without progress after which the walker is stuck.
const unsigned long WALK_PATIENCE = 250;
// The most the pointer moves in one frame (LOOK_RADIANS_PER_PIXEL each).
const int WALK_MAX_TURN = 40;

// Timing summary of a scripted run (real time).
uint32_t last_frame_ticks = 0;
double frame_ms_sum = 0, frame_ms_worst = 0;
unsigned long timed_frames = 0;
// The first game played: its frames are those in which the game tells us
// how to steer its player. Its first and last frames are marked with the
// real time and the processor time of the whole process (every thread).
struct FrameMark {
    unsigned long frame = 0;
    uint32_t ticks = 0;
    std::clock_t cpu = 0;
};
enum GamePhase { GAME_NOT_YET, GAME_ON, GAME_OVER } game_phase = GAME_NOT_YET;
FrameMark game_first, game_last;
// The frames from a `measure` command to the end, marked the same way.
bool measure_pending = false, measuring = false;
FrameMark measure_first, measure_last;

}  // namespace

int key_by_name(const std::string& name, int line)
{
    for (int k = SDLK_FIRST; k < SDLK_LAST; k++) {
        const char* n = SDL_GetKeyName(SDLKey(k));
        if (n && name == n && std::strcmp(n, "unknown key") != 0)
            return k;
    }
    throw std::runtime_error("Invalid script line " + std::to_string(line) + ": unknown key " + name);
}

namespace {

// Scripted input goes into SDL's queue; while recording it goes straight
// into the frame's list (and the recording), beside the person's input.
void post_event(SDL_Event& e)
{
    if (recorder) {
        recorder->event(frame_number(), e);
        frame_events.push_back(e);
        return;
    }
    SDL_PushEvent(&e);
}

void push_key(int sym, bool down)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLKey(sym);
    e.key.keysym.unicode = (sym >= 32 && sym < 127) ? Uint16(sym) : 0;
    post_event(e);
}

void push_button(int button, bool down)
{
    DrivenInput& in = driven_input();
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = Uint8(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = Uint16(in.mouse_x);
    e.button.y = Uint16(in.mouse_y);
    post_event(e);
}

// The pointer moves to (x, y): an event, and the position the game reads.
void move_pointer(int x, int y)
{
    DrivenInput& in = driven_input();
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    e.motion.xrel = Sint16(x - in.mouse_x);
    e.motion.yrel = Sint16(y - in.mouse_y);
    e.motion.state = in.buttons;
    post_event(e);
    in.mouse_x = x;
    in.mouse_y = y;
}

// The person's input of this frame, given to the game in the form a replay
// gives it: the pointer's position moves with each motion, held keys and
// buttons follow the key and button events, and the focus is read once.
void capture_input()
{
    DrivenInput& in = driven_input();
    captured_frame = frame_number();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
        // The game reads nothing of what a script can not say.
        if (event_command(e).empty())
            continue;
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            push_key(e.key.keysym.sym, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            move_pointer(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            push_button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        default:
            post_event(e);
            break;
        }
    }
    if (!scripted)
        in.focus = (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0;
    recorder->focus(frame_number(), in.focus);
    recorder->flush();
}

void finish()
{
    if (timed_frames > 0)
        std::printf("timedemo: %lu frames, %.2f ms average, %.2f ms worst, %.1f fps\n", timed_frames,
                    frame_ms_sum / timed_frames, frame_ms_worst, 1000.0 * timed_frames / std::max(frame_ms_sum, 1e-9));
    unsigned long game_frames = game_last.frame - game_first.frame;
    if (game_frames > 0) {
        double cpu_ms = 1000.0 * double(game_last.cpu - game_first.cpu) / CLOCKS_PER_SEC;
        double wall_ms = std::max(double(game_last.ticks - game_first.ticks), 1.0);
        std::printf("timedemo: first game frame after %lu ms, %lu more game frames at %.1f fps, %.2f ms processor "
                    "time each\n",
                    (unsigned long)game_first.ticks, game_frames, 1000.0 * game_frames / wall_ms, cpu_ms / game_frames);
    }
    unsigned long measured = measure_last.frame - measure_first.frame;
    if (measuring && measured > 0) {
        double cpu_ms = 1000.0 * double(measure_last.cpu - measure_first.cpu) / CLOCKS_PER_SEC;
        double wall_ms = std::max(double(measure_last.ticks - measure_first.ticks), 1.0);
        std::printf("timedemo: measured %lu frames at %.1f fps, %.2f ms processor time each\n", measured,
                    1000.0 * measured / wall_ms, cpu_ms / measured);
    }
    std::fflush(stdout);
    throw ScriptEnd();
}

// The frame number the commands are scheduled by.
unsigned long script_frame()
{
    return frame_number() - walking_frames;
}

// The program time of the frame just begun: a script's step, or, while a
// person plays a recorded session, the time the last frame really took.
void advance_clock()
{
    while (next_step < steps.size() && steps[next_step].frame <= script_frame())
        step_ms = steps[next_step++].ms;
    uint32_t advance = step_ms;
    if (!scripted) {
        uint32_t now = SDL_GetTicks();
        advance = now - real_ticks;
        real_ticks = now;
    }
    driven_input().clock_ms += advance;
    if (recorder)
        recorder->step(frame_number(), advance);
}

std::string state()
{
    return report_state();
}

void end_walk(const char* how)
{
    std::printf("walk: %g %g %s %s\n", double(pilot.goal_x), double(pilot.goal_z), how, state().c_str());
    std::fflush(stdout);
    if (pilot.forward)
        push_key(SDLK_w, false);
    pilot.active = false;
}

// One frame of walking: turn towards the goal with the pointer, walk while
// facing it, and tell when the player is there or stopped getting closer.
void steer()
{
    PilotView v;
    bool playing = pilot_view(&v);
    double dx = pilot.goal_x - v.x, dz = pilot.goal_z - v.z;
    double distance = std::sqrt(dx * dx + dz * dz);
    if (playing && walk_arrived(v.x, v.z, pilot.goal_x, pilot.goal_z)) {
        end_walk("arrived");
        return;
    }
    // Waiting for a game that does not come counts as no progress too.
    if (playing && distance < pilot.best - 1) {
        pilot.best = distance;
        pilot.since_best = 0;
    } else if (++pilot.since_best > WALK_PATIENCE) {
        end_walk("stuck");
        finish();
    }
    if (!playing)
        return;
    double angle = std::atan2(dx * v.right_x + dz * v.right_z, dx * v.forward_x + dz * v.forward_z);
    long turn = std::lround(angle / LOOK_RADIANS_PER_PIXEL);
    turn = std::max<long>(-WALK_MAX_TURN, std::min<long>(WALK_MAX_TURN, turn));
    move_pointer(v.centre_x + int(turn), v.centre_y);
    bool forward = std::fabs(angle) < 0.5;
    if (forward != pilot.forward)
        push_key(SDLK_w, forward);
    pilot.forward = forward;
}

// ---- reading a script ----

// Reads an unsigned decimal of at most 32 bits, with nothing after it.
bool read_u32(const std::string& word, uint32_t* out)
{
    if (word.empty() || word[0] == '-')
        return false;
    char* tail = nullptr;
    unsigned long value = std::strtoul(word.c_str(), &tail, 10);
    if (*tail || value > 0xffffffffUL)
        return false;
    *out = uint32_t(value);
    return true;
}

// "seed N": the random generator's seed.
bool parse_seed(std::istringstream& ls, ScriptText* script)
{
    std::string word, extra;
    uint32_t seed;
    if (!(ls >> word) || !read_u32(word, &seed) || (ls >> extra))
        return false;
    script->has_seed = true;
    script->seed = seed;
    return true;
}

// "step MS": the clock step before the first change.
bool parse_first_step(std::istringstream& ls, ScriptText* script)
{
    long ms;
    if (!(ls >> ms) || ms < 1 || ms > 1000)
        return false;
    script->step_ms = uint32_t(ms);
    return true;
}

// The parsers of a frame command's arguments: each reads what follows the
// verb into c and is false for a bad line.
typedef bool (*ArgParser)(std::istringstream& ls, int line_no, Command* c);

bool no_args(std::istringstream&, int, Command*)
{
    return true;
}

bool key_arg(std::istringstream& ls, int line_no, Command* c)
{
    // Some keys' names are two words ("left shift").
    std::string name, word;
    while (ls >> word)
        name += (name.empty() ? "" : " ") + word;
    if (name.empty())
        return false;
    c->a = key_by_name(name, line_no);
    return true;
}

bool button_arg(std::istringstream& ls, int, Command* c)
{
    return (ls >> c->a) && c->a >= 1 && c->a <= 8;
}

bool point_args(std::istringstream& ls, int, Command* c)
{
    return (ls >> c->a >> c->b) && c->a >= 0 && c->b >= 0 && c->a <= 16384 && c->b <= 16384;
}

bool size_args(std::istringstream& ls, int line_no, Command* c)
{
    return point_args(ls, line_no, c) && c->a >= 1 && c->b >= 1;
}

bool focus_arg(std::istringstream& ls, int, Command* c)
{
    std::string arg;
    if (!(ls >> arg) || (arg != "on" && arg != "off"))
        return false;
    c->a = arg == "on";
    return true;
}

bool file_arg(std::istringstream& ls, int, Command* c)
{
    return bool(ls >> c->file);
}

bool goal_args(std::istringstream& ls, int, Command* c)
{
    return (ls >> c->x >> c->z) && std::fabs(c->x) < 1e6f && std::fabs(c->z) < 1e6f;
}

bool level_arg(std::istringstream& ls, int, Command* c)
{
    return (ls >> c->a) && c->a >= 0 && c->a <= LEVELS;
}

// A frame command: its verb, the command it gives and how its arguments
// read; "key" and "click" also give the release at the next frame.
struct Verb {
    const char* name;
    CommandKind kind;
    ArgParser args;
    bool released_next_frame = false;
    CommandKind release = CMD_KEYUP;
};
const Verb VERBS[] = {
    {"key", CMD_KEYDOWN, key_arg, true, CMD_KEYUP},
    {"keydown", CMD_KEYDOWN, key_arg},
    {"keyup", CMD_KEYUP, key_arg},
    {"click", CMD_BUTTONDOWN, button_arg, true, CMD_BUTTONUP},
    {"buttondown", CMD_BUTTONDOWN, button_arg},
    {"buttonup", CMD_BUTTONUP, button_arg},
    {"move", CMD_MOVE, point_args},
    {"resize", CMD_RESIZE, size_args},
    {"close", CMD_CLOSE, no_args},
    {"focus", CMD_FOCUS, focus_arg},
    {"shot", CMD_SHOT, file_arg},
    {"walk", CMD_WALK, goal_args},
    {"bot", CMD_BOT, level_arg},
    {"report", CMD_REPORT, no_args},
    {"measure", CMD_MEASURE, no_args},
    {"end", CMD_END, no_args},
};

const Verb* find_verb(const std::string& name)
{
    for (const Verb& v : VERBS)
        if (name == v.name)
            return &v;
    return nullptr;
}

// "FRAME step MS": a recorded clock, any advance, none included.
bool parse_step_change(std::istringstream& ls, unsigned long frame, ScriptText* script)
{
    std::string word;
    uint32_t ms;
    if (!(ls >> word) || !read_u32(word, &ms))
        return false;
    script->steps.push_back({frame, ms});
    return true;
}

// "FRAME VERB ARGS": one command, or a press and its release.
bool parse_frame_command(const std::string& first, std::istringstream& ls, int line_no, ScriptText* script)
{
    char* end = nullptr;
    unsigned long frame = std::strtoul(first.c_str(), &end, 10);
    if (!end || *end || first[0] == '-')
        return false;
    std::string verb;
    if (!(ls >> verb))
        return false;
    if (verb == "step") {
        if (!parse_step_change(ls, frame, script))
            return false;
    } else {
        const Verb* row = find_verb(verb);
        if (!row)
            return false;
        Command c;
        c.frame = frame;
        c.kind = row->kind;
        if (!row->args(ls, line_no, &c))
            return false;
        script->commands.push_back(c);
        if (row->released_next_frame) {
            Command up = c;
            up.kind = row->release;
            up.frame = frame + 1;
            script->commands.push_back(up);
        }
    }
    std::string extra;
    if (ls >> extra)
        return false;
    script->last_frame = std::max(script->last_frame, frame);
    return true;
}

// One line without its comment; false when it is not a valid command.
bool parse_line(const std::string& text, int line_no, ScriptText* script)
{
    std::istringstream ls(text);
    std::string first;
    if (!(ls >> first))
        return true;
    if (first == "seed")
        return parse_seed(ls, script);
    if (first == "step")
        return parse_first_step(ls, script);
    return parse_frame_command(first, ls, line_no, script);
}

}  // namespace

bool walk_arrived(float x, float z, float goal_x, float goal_z)
{
    double dx = goal_x - x, dz = goal_z - z;
    return std::sqrt(dx * dx + dz * dz) < WALK_REACHED;
}

ScriptText parse_script(std::istream& in)
{
    ScriptText script;
    std::string text;
    int line_no = 0;
    while (std::getline(in, text)) {
        line_no++;
        size_t hash = text.find('#');
        if (hash != std::string::npos)
            text.resize(hash);
        if (!parse_line(text, line_no, &script))
            throw std::runtime_error("Invalid script line " + std::to_string(line_no) + ": " + text);
    }
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const StepChange& a, const StepChange& b) { return a.frame < b.frame; });
    for (const Command& c : script.commands)
        script.last_frame = std::max(script.last_frame, c.frame);
    return script;
}

namespace {

// The session driver: the script's and the recorder's part of every frame.

void begin_frame()
{
    if (!active || injected_frame == frame_number())
        return;
    injected_frame = frame_number();
    if (recorder) {
        // What the game left unread stays first in line, as in SDL's queue.
        frame_events.erase(frame_events.begin(), frame_events.begin() + long(next_frame_event));
        next_frame_event = 0;
    }
    if (pilot.active)
        steer();
    if (bot_running())
        bot_frame();
    for (; !pilot.active && !bot_running() && next_command < commands.size() && commands[next_command].frame <= script_frame();
         next_command++) {
        const Command& c = commands[next_command];
        switch (c.kind) {
        case CMD_KEYDOWN:
            push_key(c.a, true);
            break;
        case CMD_KEYUP:
            push_key(c.a, false);
            break;
        case CMD_MOVE:
            move_pointer(c.a, c.b);
            break;
        case CMD_BUTTONDOWN:
            push_button(c.a, true);
            break;
        case CMD_BUTTONUP:
            push_button(c.a, false);
            break;
        case CMD_RESIZE: {
            SDL_Event e;
            std::memset(&e, 0, sizeof e);
            e.type = SDL_VIDEORESIZE;
            e.resize.w = c.a;
            e.resize.h = c.b;
            post_event(e);
            break;
        }
        case CMD_CLOSE: {
            SDL_Event e;
            std::memset(&e, 0, sizeof e);
            e.type = SDL_QUIT;
            post_event(e);
            break;
        }
        case CMD_FOCUS:
            driven_input().focus = c.a != 0;
            break;
        case CMD_WALK:
            pilot = Pilot();
            pilot.active = true;
            pilot.goal_x = c.x;
            pilot.goal_z = c.z;
            steer();
            break;
        case CMD_BOT:
            bot_start(c.a);
            bot_frame();
            break;
        case CMD_SHOT:
        case CMD_REPORT:
        case CMD_MEASURE:
        case CMD_END:
            break;
        }
    }
    if (recorder)
        capture_input();
}

bool next_event(SDL_Event& event)
{
    if (!recorder)
        return SDL_PollEvent(&event) != 0;
    if (next_frame_event >= frame_events.size())
        return false;
    event = frame_events[next_frame_event++];
    return true;
}

void before_swap()
{
    if (!active)
        return;
    // Kept for the recording's last report: the game may be gone by the
    // time the session ends.
    if (recorder)
        shown_state = state();
    while (next_shot < commands.size()) {
        const Command& c = commands[next_shot];
        if (c.frame > script_frame())
            break;
        if (c.kind == CMD_SHOT && c.frame == script_frame())
            save_screenshot(c.file.c_str());
        if (c.kind == CMD_MEASURE && c.frame == script_frame())
            measure_pending = true;
        if (c.kind == CMD_REPORT && c.frame == script_frame()) {
            std::printf("report: %lu %s\n", c.frame, state().c_str());
            std::fflush(stdout);
            if (recorder)
                recorder->report(frame_number());
        }
        next_shot++;
    }
}

void after_frame()
{
    if (!active)
        return;
    if (pilot.active || bot_running())
        walking_frames++;
    advance_clock();
    uint32_t now = SDL_GetTicks();
    double ms = now - last_frame_ticks;
    last_frame_ticks = now;
    frame_ms_sum += ms;
    frame_ms_worst = std::max(frame_ms_worst, ms);
    timed_frames++;
    if (measure_pending || measuring) {
        measure_last = {frame_number(), now, std::clock()};
        if (measure_pending)
            measure_first = measure_last;
        measure_pending = false;
        measuring = true;
    }
    if (game_running() && game_phase != GAME_OVER) {
        game_last = {frame_number(), now, std::clock()};
        if (game_phase == GAME_NOT_YET)
            game_first = game_last;
        game_phase = GAME_ON;
    } else if (game_phase == GAME_ON) {
        game_phase = GAME_OVER;
    }
    if (scripted && !pilot.active && !bot_running() && script_frame() > last_frame)
        finish();
}

}  // namespace

void set_session_seed(unsigned seed)
{
    session_seed = seed;
}

void script_init()
{
    const char* path = std::getenv("NOXA_SCRIPT");
    if (path && *path) {
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error(std::string("Can not open ") + path);
        ScriptText script = parse_script(in);
        if (script.has_seed) {
            seed_rand(script.seed);
            session_seed = script.seed;
        }
        commands = std::move(script.commands);
        steps = std::move(script.steps);
        step_ms = script.step_ms;
        last_frame = script.last_frame;
        scripted = true;
    }
    const char* record_path = std::getenv("NOXA_RECORD");
    if (record_path && *record_path) {
        record_file = std::fopen(record_path, "w");
        if (!record_file)
            throw std::runtime_error(std::string("Can not write ") + record_path);
        static Recorder session_recorder(record_file);
        recorder = &session_recorder;
        recorder->begin(session_seed);
        std::printf("Recording to %s\n", record_path);
        std::fflush(stdout);
    }
    if (!scripted && !recorder)
        return;
    active = true;
    static const SessionDriver driver = {begin_frame, next_event, before_swap, after_frame};
    DrivenInput start;
    start.real_pointer = !scripted;
    drive_session(driver, start);
    last_frame_ticks = SDL_GetTicks();
    real_ticks = last_frame_ticks;
}

bool script_active()
{
    return scripted;
}

void script_end_recording()
{
    if (!recorder)
        return;
    // The last finished frame's state, printed here as a replay prints it.
    unsigned long report_frame = frame_number() > 0 ? frame_number() - 1 : 0;
    if (!recorder->reported(report_frame)) {
        std::printf("report: %lu %s\n", report_frame, shown_state.empty() ? state().c_str() : shown_state.c_str());
        std::fflush(stdout);
    }
    unsigned long last = captured_frame == ~0ul ? report_frame : std::max(report_frame, captured_frame);
    recorder->end(report_frame, last);
    recorder = nullptr;
    std::fclose(record_file);
    record_file = nullptr;
}

void script_key(int sym, bool down)
{
    push_key(sym, down);
}

void script_button(int button, bool down)
{
    push_button(button, down);
}

void script_pointer(int x, int y)
{
    move_pointer(x, y);
}

