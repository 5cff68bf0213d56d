#pragma once

// The player's shared procedures, used by the windows that change what is listed or
// playing.
namespace app {

// Stops the main window's player, puts the position read after the stop (0) into the
// seek bar and empties the player. The transport buttons are left as they are.
void stopplayer();

// The transport buttons as while a track plays: play off, pause on.
void playingbuttons();

// Puts the player's position, in whole seconds, into the seek bar (which keeps it within
// its range), as every stop of the player does.
void positionToSeekBar();

} // namespace app
