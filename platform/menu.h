// The loading screen and the main menu, both on the main thread.
#pragma once

// Draws the progress screen for loading step 0..LOADING_STEPS-1 when due (at
// most every 10 ms); false when the player pressed Escape.
bool loading_step(int step);
