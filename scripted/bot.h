// The scripted player (a script's "bot" command): it plays the game through
// the scripted input, seeing only what bot_view shows.
#pragma once

// Plays until the level index reaches last_level (a whole game when 0).
void bot_start(int last_level);
bool bot_running();
// One frame of play, before the frame's events are read.
void bot_frame();
