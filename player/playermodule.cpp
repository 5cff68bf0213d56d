#include "player/playermodule.h"

#include "app/form1.h"
#include "controls/slider.h"
#include "platform/media/player.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace app {

void stopplayer() {
    form1& main = forms::get<form1>();
    main.media1->stop();
    positionToSeekBar();
    main.media1->setURL(QString());
}

void playingbuttons() {
    form1& main = forms::get<form1>();
    main.Command1->setEnabled(false);
    main.Command2->setEnabled(true);
}

void positionToSeekBar() {
    form1& main = forms::get<form1>();
    const double seconds = std::clamp(main.media1->currentPosition(), 0.0, 1e6);
    main.Slider1->setValue(static_cast<qint32>(std::nearbyint(seconds)));
}

} // namespace app
