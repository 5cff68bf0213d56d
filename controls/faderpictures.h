#pragma once

#include <QImage>

// The fader's four knobs, drawn once per process.
struct FaderPictures {
    QImage DSH;            // 30 x 20, large knob of the horizontal fader
    QImage DSV;            // 20 x 30, large knob of the vertical fader
    QImage DraggerSourceV; // 20 x 9, small knob of the vertical fader
    QImage DraggerSourceH; // 9 x 20, small knob of the horizontal fader

    static const FaderPictures& pristine();
};
