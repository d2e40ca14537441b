// The loading screen and the main menu, both on the main thread.
#pragma once

// Draws the progress screen for loading step 0..LOADING_STEPS-1 when due (at
// most every 10 ms); false when the player pressed Escape.
bool loading_step(int step);

// Runs the menu until the player chooses: true for "Play", false for "Quit"
// or Escape.
bool main_menu();
// The menu's 3D background; flags 1 for the glow pass, 0 for the normal pass.
void draw_menu_scene(int flags);
