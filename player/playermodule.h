#pragma once

// The player's shared procedures, used by the windows that change what is listed or
// playing.
namespace app {

// Stops the main window's player, puts the position read after the stop (0) into the
// seek bar, shows the transport buttons as stopped and empties the player.
void stopplayer();

// Stops the main window's player where it is, keeping its media: the position goes into
// the seek bar and the transport buttons show that nothing plays.
void stopmedia();

// The transport buttons as while a track plays: play off, pause and stop on.
void playingbuttons();

// The transport buttons as while nothing plays: play on, pause and stop off.
void stoppedbuttons();

// Puts the player's position, in whole seconds, into the seek bar (which keeps it within
// its range), as every stop of the player does.
void positionToSeekBar();

} // namespace app
