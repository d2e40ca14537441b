#include <gtest/gtest.h>

#include "shell/menu.h"
#include "platform/system.h"

namespace {

struct HitCase {
    int screen;
    int width, height;
    int x, y;
    int item;   // expected, -1 for none
};

void expect_hits(const HitCase* cases, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        const HitCase& c = cases[i];
        EXPECT_EQ(menu_item_at(c.screen, c.x, c.y, c.width, c.height), c.item)
            << "screen " << c.screen << " window " << c.width << " x " << c.height << " pointer (" << c.x
            << ", " << c.y << ")";
    }
}

}  // namespace

// The five main items are 50-pixel bands every 100 pixels from 500 above the
// bottom, answering from 300 left of the right edge.
TEST(MenuItems, MainScreenBandsAtTheDefaultWindow)
{
    const HitCase cases[] = {
        {MENU_MAIN, 1000, 800, 700, 300, 0},   // top left corner of "Play"
        {MENU_MAIN, 1000, 800, 699, 300, -1},  // one pixel too far left
        {MENU_MAIN, 1000, 800, 850, 299, -1},  // one pixel above
        {MENU_MAIN, 1000, 800, 850, 349, 0},   // last row of the band
        {MENU_MAIN, 1000, 800, 850, 350, -1},  // the gap between items
        {MENU_MAIN, 1000, 800, 850, 399, -1},
        {MENU_MAIN, 1000, 800, 850, 400, 1},
        {MENU_MAIN, 1000, 800, 850, 525, 2},
        {MENU_MAIN, 1000, 800, 999, 649, 3},
        {MENU_MAIN, 1000, 800, 700, 700, 4},
        {MENU_MAIN, 1000, 800, 850, 749, 4},
        {MENU_MAIN, 1000, 800, 850, 750, -1},  // below "Quit"
        {MENU_MAIN, 1000, 800, 850, 799, -1},  // where a sixth item would be
        {MENU_MAIN, 1000, 800, 100, 525, -1},  // the left of the window
    };
    expect_hits(cases, sizeof cases / sizeof cases[0]);
}

// The three settings items are contiguous 50-pixel bands from 300 above the
// bottom, answering from 400 left of the right edge.
TEST(MenuItems, SettingsScreenBandsAtTheDefaultWindow)
{
    const HitCase cases[] = {
        {MENU_SETTINGS, 1000, 800, 600, 500, 0},
        {MENU_SETTINGS, 1000, 800, 599, 500, -1},
        {MENU_SETTINGS, 1000, 800, 800, 499, -1},
        {MENU_SETTINGS, 1000, 800, 800, 549, 0},
        {MENU_SETTINGS, 1000, 800, 800, 550, 1},
        {MENU_SETTINGS, 1000, 800, 800, 599, 1},
        {MENU_SETTINGS, 1000, 800, 800, 600, 2},
        {MENU_SETTINGS, 1000, 800, 800, 649, 2},
        {MENU_SETTINGS, 1000, 800, 800, 650, -1},
        {MENU_SETTINGS, 1000, 800, 650, 300, -1},  // where "Play" is on the main screen
    };
    expect_hits(cases, sizeof cases / sizeof cases[0]);
}

// The columns follow the window's bottom right corner.
TEST(MenuItems, ItemsFollowTheWindowSize)
{
    const HitCase cases[] = {
        {MENU_MAIN, 480, 520, 180, 20, 0},
        {MENU_MAIN, 480, 520, 179, 20, -1},
        {MENU_MAIN, 480, 520, 330, 19, -1},
        {MENU_MAIN, 480, 520, 330, 469, 4},
        {MENU_MAIN, 1280, 1024, 980, 824, 3},
        {MENU_MAIN, 1280, 1024, 979, 824, -1},
        {MENU_MAIN, 1280, 1024, 1100, 874, -1},
        {MENU_SETTINGS, 480, 520, 80, 220, 0},
        {MENU_SETTINGS, 480, 520, 79, 220, -1},
        {MENU_SETTINGS, 480, 520, 300, 369, 2},
        {MENU_SETTINGS, 1280, 1024, 880, 800, 1},
        {MENU_SETTINGS, 1280, 1024, 879, 800, -1},
    };
    expect_hits(cases, sizeof cases / sizeof cases[0]);
}

// The text screens have no items: a click anywhere on them just goes back.
TEST(MenuItems, TextScreensHaveNoItems)
{
    for (int screen : {MENU_HELP, MENU_CREDITS})
        for (int y : {300, 525, 700})
            EXPECT_EQ(menu_item_at(screen, 850, y, 1000, 800), -1) << "screen " << screen << " y " << y;
}

// The settings items show the quality one higher than it is stored, so the
// player counts levels from 1.
TEST(MenuItems, SettingsLabelsShowTheCurrentSettings)
{
    const int saved_quality = quality;
    const bool saved_aa = antialiasing;
    struct Case {
        int quality;
        bool aa;
        const char* quality_text;
        const char* aa_text;
    } cases[] = {
        {0, false, "Quality level: 1", "Antialiasing (needs restart): no"},
        {1, true, "Quality level: 2", "Antialiasing (needs restart): yes"},
        {2, false, "Quality level: 3", "Antialiasing (needs restart): no"},
    };
    for (const Case& c : cases) {
        quality = c.quality;
        antialiasing = c.aa;
        EXPECT_EQ(settings_item_text(0), c.quality_text);
        EXPECT_EQ(settings_item_text(1), c.aa_text);
        EXPECT_EQ(settings_item_text(2), "Back to main menu");
    }
    quality = saved_quality;
    antialiasing = saved_aa;
}
