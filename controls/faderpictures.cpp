#include "controls/faderpictures.h"
#include "controls/pixelart.h"

#include <QPainter>

namespace {

const QColor white(0xFF, 0xFF, 0xFF);
const QColor light(0xE4, 0xE4, 0xE4);
const QColor face(0xC8, 0xC8, 0xC8);
const QColor shade(0x88, 0x88, 0x88);
const QColor dark(0x40, 0x40, 0x40);
const QColor black(0x00, 0x00, 0x00);

// A raised knob for the horizontal fader, `width` wide: a bevelled cap with grip ridges
// either side of a black index line in the middle.
QImage horizontalKnob(int width, int ridges) {
    constexpr int height = 20;
    QImage knob(width, height, QImage::Format_RGB32);
    knob.fill(face);
    QPainter painter(&knob);
    painter.setPen(white);
    painter.drawLine(0, 0, width - 2, 0);
    painter.drawLine(0, 0, 0, height - 2);
    painter.setPen(light);
    painter.drawLine(1, 1, width - 3, 1);
    painter.drawLine(1, 1, 1, height - 3);
    painter.setPen(shade);
    painter.drawLine(1, height - 2, width - 2, height - 2);
    painter.drawLine(width - 2, 1, width - 2, height - 2);
    painter.setPen(dark);
    painter.drawLine(0, height - 1, width - 1, height - 1);
    painter.drawLine(width - 1, 0, width - 1, height - 1);

    const int first = (width - 1) / 2; // the index line: one pixel wide, or two on an even width
    const int last = width / 2;
    for (int i = 1; i <= ridges; ++i)
        for (int x : {first - 3 * i, last + 3 * i - 1}) {
            painter.setPen(shade);
            painter.drawLine(x, 4, x, height - 5);
            painter.setPen(white);
            painter.drawLine(x + 1, 4, x + 1, height - 5);
        }
    painter.setPen(black);
    for (int x = first; x <= last; ++x)
        painter.drawLine(x, 3, x, height - 4);
    return knob;
}

FaderPictures draw() {
    FaderPictures pictures;
    pictures.DSH = horizontalKnob(30, 3);
    pictures.DraggerSourceH = horizontalKnob(9, 0);
    pictures.DSV = controls::transposed(pictures.DSH);
    pictures.DraggerSourceV = controls::transposed(pictures.DraggerSourceH);
    return pictures;
}

} // namespace

const FaderPictures& FaderPictures::pristine() {
    static const FaderPictures pictures = draw();
    return pictures;
}
