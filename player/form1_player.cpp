#include "app/form1.h"

// The player half of the main window. Start-up and the album browser already call these
// in their places; they take effect as the player, the jukebox and the playlists are built.

void form1::player() {}
void form1::RandomSub() {}
void form1::mnujukebox_Click() {}
void form1::playlistsload() {}
void form1::playlistMenuRefresh() {}
void form1::showTrackListing() {}
void form1::Image10_Click() {}
