// The to-do list: which entries the state calls for, at each condition's
// threshold, and how they are laid out on the paper.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game.h"

namespace {

// The expected texts are written out again, so a changed wording or line break in the game fails
// here. The line breaks matter for the layout too: a two-line entry takes 70 pixels and a one-line
// entry 40.
const char* const LIGHTS = "Get all lights and\nspeakers turned off.";
const char* const SPEAKERS = "Get all speakers turned\noff (not lights).";
const char* const MINUTE = "ONE MINUTE LEFT!";
const char* const BURGER = "Work at ZAP burger\nto earn some money.";
const char* const PIZZA = "Intership at Kruvo\nfor income.";
const char* const SECURITY = "Help the security crew\non second floor.";
const char* const AMIGA = "Talk to the Amiga guy\nto upgrade weapons.";
const char* const BATHROOM = "Find a bathroom.";
const char* const SUCCESS = "Talk to security to\nimprove your success!";
const char* const TIRED = "You feel tired.\nDrink some ES!";
const char* const SAUNA = "Visit sauna to\nwash the sweat off.";
const char* const SKIP = "P skips the wait, but\nthe desks stay on!";

const int PAPER_PX = 512;   // "todo.png"
const int FAST_MUSIC = 1;   // a compo that leaves the lights on
const int FAST_GRAPHICS = 2;   // a compo that wants darkness

// Nothing due: a level past the first, before the switch-off window, no
// jobs, no credits, every need full.
void quiet_state()
{
    // The reset comes first because the lines below override what it sets.
    reset_game_state();
    // Level 0 would add the skip hint, so the quiet state needs a later level.
    game().level.index = FAST_GRAPHICS;
    game().level.timer = 400;
    game().work.task_burger = game().work.task_pizza = game().work.task_security = false;
    game().tools.credits = 0;
    for (double& n : game().needs.value)
        n = 100;
}

// Copies the texts into strings so that the lists are compared by content, not by address.
std::vector<std::string> due_texts()
{
    std::vector<std::string> texts;
    for (const TodoEntry& e : todo_entries())
        texts.push_back(e.text);
    return texts;
}

// Each case changes the quiet state in one respect and names the full list expected, so an extra
// entry fails as surely as a missing one. The bounds are strict: the switch-off entry is due below
// 320 and above 20, the minute entry below 80 and above 20, and a need only below 10. At exactly
// 320, 80, 20 or 10 the entry in question is not due.
TEST(PureTodo, EachEntryAtItsThreshold)
{
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<std::string> due;
    } cases[] = {
        {"quiet", [] {}, {}},
        {"lights at 320", [] { game().level.timer = 320; }, {}},
        {"lights just under 320", [] { game().level.timer = 319.99; }, {LIGHTS}},
        {"lights at 80", [] { game().level.timer = 80; }, {LIGHTS}},
        {"lights and a minute just under 80", [] { game().level.timer = 79.99; }, {LIGHTS, MINUTE}},
        {"just over 20", [] { game().level.timer = 20.01; }, {LIGHTS, MINUTE}},
        {"at 20", [] { game().level.timer = 20; }, {}},
        {"compo over", [] { game().level.timer = 5; }, {}},
        {"speakers just under 320",
         [] {
             // This compo leaves the lights on, so the same window calls for the speakers text
             // instead.
             game().level.index = FAST_MUSIC;
             game().level.timer = 319.99;
         },
         {SPEAKERS}},
        {"speakers at 320",
         [] {
             game().level.index = FAST_MUSIC;
             game().level.timer = 320;
         },
         {}},
        {"speakers and a minute",
         [] {
             game().level.index = FAST_MUSIC;
             game().level.timer = 20.01;
         },
         {SPEAKERS, MINUTE}},
        {"burger", [] { game().work.task_burger = true; }, {BURGER}},
        {"pizza", [] { game().work.task_pizza = true; }, {PIZZA}},
        {"security", [] { game().work.task_security = true; }, {SECURITY}},
        {"one credit", [] { game().tools.credits = 1; }, {AMIGA}},
        {"bladder at 10", [] { game().needs.value[NEED_BLADDER] = 10; }, {}},
        {"bladder below 10", [] { game().needs.value[NEED_BLADDER] = 9.99; }, {BATHROOM}},
        {"success at 10", [] { game().needs.value[NEED_SUCCESS] = 10; }, {}},
        {"success below 10", [] { game().needs.value[NEED_SUCCESS] = 9.99; }, {SUCCESS}},
        {"sleep at 10", [] { game().needs.value[NEED_SLEEP] = 10; }, {}},
        {"sleep below 10", [] { game().needs.value[NEED_SLEEP] = 9.99; }, {TIRED}},
        {"hygiene at 10", [] { game().needs.value[NEED_HYGIENE] = 10; }, {}},
        {"hygiene below 10", [] { game().needs.value[NEED_HYGIENE] = 9.99; }, {SAUNA}},
        {"skip hint in the first level", [] { game().level.index = 0; }, {SKIP}},
        {"skip hint just over 20",
         [] {
             // In the first level the hint joins the list at the end, and it goes away at 20
             // together with the switch-off entries.
             game().level.index = 0;
             game().level.timer = 20.01;
         },
         {LIGHTS, MINUTE, SKIP}},
        {"no skip hint at 20",
         [] {
             game().level.index = 0;
             game().level.timer = 20;
         },
         {}},
        {"every job and need in the list's order",
         [] {
             game().work.task_burger = game().work.task_pizza = game().work.task_security = true;
             // Two credits still make a single entry, just as one does.
             game().tools.credits = 2;
             for (double& n : game().needs.value)
                 n = 0;
         },
         {BURGER, PIZZA, SECURITY, AMIGA, BATHROOM, SUCCESS, TIRED, SAUNA}},
    };
    for (const Case& c : cases) {
        // Restoring the quiet state before every case keeps one case's changes out of the next.
        quiet_state();
        c.set();
        EXPECT_EQ(due_texts(), c.due) << c.what;
    }
}

// All four entries fit: 70 + 40 + 70 + 40 = 220 pixels below the top margin of 120 end at 340 of
// 512. Nothing is dropped, so the lines keep the order of the list.
TEST(PureTodo, AFewEntriesKeepTheirSpacing)
{
    quiet_state();
    game().level.timer = 50;
    game().needs.value[NEED_BLADDER] = 5;
    game().work.task_pizza = true;
    std::vector<TodoLine> lines = layout_todo(todo_entries(), PAPER_PX);
    // Stops before the loop, which would otherwise index texts and ys past their four elements.
    ASSERT_EQ(lines.size(), 4u);
    const char* texts[] = {LIGHTS, MINUTE, PIZZA, BATHROOM};
    const int ys[] = {120, 190, 230, 300};   // 70 after two lines, 40 after one
    for (size_t i = 0; i < lines.size(); i++) {
        EXPECT_STREQ(lines[i].text, texts[i]);
        EXPECT_EQ(lines[i].y_px, ys[i]);
    }
}

// All eleven entries would need 120 + 710 = 830 pixels, so some must go. The six kept end at 410 +
// 70 = 480, and even a one-line entry more would reach 520, past the paper's 512. The kept lines
// close up: the bathroom entry follows the minute entry directly, with no gap where the jobs
// stood.
TEST(PureTodo, AFullListKeepsTheMostUrgentOnThePaper)
{
    quiet_state();
    game().level.index = 0;
    game().level.timer = 50;
    game().work.task_burger = game().work.task_pizza = game().work.task_security = true;
    game().tools.credits = 1;
    for (double& n : game().needs.value)
        n = 1;
    ASSERT_EQ(todo_entries().size(), 11u);
    std::vector<TodoLine> lines = layout_todo(todo_entries(), PAPER_PX);
    // The compo and the needs; jobs, the Amiga guy and the hint wait.
    const char* texts[] = {LIGHTS, MINUTE, BATHROOM, SUCCESS, TIRED, SAUNA};
    const int ys[] = {120, 190, 230, 270, 340, 410};
    ASSERT_EQ(lines.size(), 6u);
    for (size_t i = 0; i < lines.size(); i++) {
        EXPECT_STREQ(lines[i].text, texts[i]);
        EXPECT_EQ(lines[i].y_px, ys[i]);
    }
}

// Every combination of jobs, credits and low needs, in and out of the
// switch-off window and the last minute, on papers of several heights.
TEST(PureTodo, EveryListStaysOnItsPaper)
{
    // One timer for each stage: before the switch-off window, inside it, and inside the last
    // minute as well.
    const double timers[] = {400, 200, 50};
    // The three papers press differently. At 300 only 180 pixels remain below the margin, two long
    // entries and a short one; at 1024 even the longest list, 830 pixels, fits, so nothing may be
    // dropped.
    for (int paper : {PAPER_PX, 300, 1024})
        for (int level : {0, FAST_MUSIC})
            for (double timer : timers)
                for (int mask = 0; mask < 256; mask++) {
                    // The mask is eight switches: bits 0 to 2 for the jobs, bit 3 for a credit and
                    // bits 4 to 7 for the needs. Mask 37 = 32 + 4 + 1 gives burger, security and
                    // the second need at 0.
                    quiet_state();
                    game().level.index = level;
                    game().level.timer = timer;
                    game().work.task_burger = mask & 1;
                    game().work.task_pizza = mask & 2;
                    game().work.task_security = mask & 4;
                    game().tools.credits = (mask & 8) ? 1 : 0;
                    for (int k = 0; k < NEED_COUNT; k++)
                        game().needs.value[k] = (mask & (16 << k)) ? 0 : 100;
                    std::vector<TodoEntry> due = todo_entries();
                    std::vector<TodoLine> lines = layout_todo(due, paper);
                    SCOPED_TRACE(testing::Message() << "paper " << paper << " level " << level << " timer "
                                                    << timer << " mask " << mask);
                    int total = 0;
                    for (const TodoEntry& e : due)
                        total += e.step_px;
                    // The walk below accepts omissions, so only this check catches an entry
                    // dropped without need.
                    if (TODO_TOP_PX + total <= paper) {
                        EXPECT_EQ(lines.size(), due.size());   // nothing left out while all fit
                    }
                    // Walks both lists at once. next moves only forward, so the lines must be a
                    // subsequence of the due entries: a line that is repeated, reordered or not
                    // due runs next to the end.
                    size_t next = 0;
                    int y = TODO_TOP_PX;
                    for (const TodoLine& line : lines) {
                        while (next < due.size() && due[next].text != line.text)
                            next++;
                        // Has to be fatal, because due[next] is read just below.
                        ASSERT_LT(next, due.size()) << "not due, or out of order: " << line.text;
                        EXPECT_EQ(line.y_px, y);
                        y += due[next].step_px;
                        // y is now the bottom of this line's step, so the entry has to fit in
                        // full, not merely begin on the paper.
                        EXPECT_LE(y, paper) << line.text;
                        next++;
                    }
                }
}

}  // namespace
