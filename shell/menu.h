// The loading screen and the main menu, both on the main thread.
#pragma once

#include <string>

// Draws the progress screen for loading step 0..LOADING_STEPS-1 when due (at
// most every 10 ms); false when the player pressed Escape.
bool loading_step(int step);

// Runs the menu until the player chooses: true for "Play", false for "Quit"
// or Escape.
bool main_menu();
// The menu's 3D background; flags 1 for the glow pass, 0 for the normal pass.
void draw_menu_scene(int flags);

// The screens of the menu.
enum MenuScreen {
    MENU_MAIN,       // the five items
    MENU_HELP,       // help text; any click goes back
    MENU_SETTINGS,   // quality, antialiasing, back
    MENU_CREDITS     // credits text; any click goes back
};

// The item under the pointer at (x, y) in a width x height window: 0..4 on
// the main screen, 0..2 on the settings screen, -1 for none and on the text
// screens. The items hang from the bottom right corner, so they stay in
// reach whatever the window size.
int menu_item_at(int screen, int x, int y, int width, int height);
// The label of settings item 0..2 for the current settings; the quality
// level shows as 1..3.
std::string settings_item_text(int item);
