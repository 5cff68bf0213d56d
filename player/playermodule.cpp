#include "player/playermodule.h"

#include "app/form1.h"
#include "controls/slider.h"
#include "platform/media/player.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace app {

void stopplayer() {
    stopmedia();
    forms::get<form1>().media1->setURL(QString());
}

// A stop raises no new state once the player counts itself stopped (a track that has just
// ended, a media emptied), so the buttons are set here rather than left to the state.
void stopmedia() {
    forms::get<form1>().media1->stop();
    positionToSeekBar();
    stoppedbuttons();
}

void playingbuttons() {
    form1& main = forms::get<form1>();
    main.Command1->setEnabled(false);
    main.Command2->setEnabled(true);
    main.Command4->setEnabled(true);
}

void stoppedbuttons() {
    form1& main = forms::get<form1>();
    main.Command2->setEnabled(false);
    main.Command4->setEnabled(false);
    main.Command1->setEnabled(true);
}

void positionToSeekBar() {
    form1& main = forms::get<form1>();
    const double seconds = std::clamp(main.media1->currentPosition(), 0.0, 1e6);
    main.Slider1->setValue(static_cast<qint32>(std::nearbyint(seconds)));
}

} // namespace app
