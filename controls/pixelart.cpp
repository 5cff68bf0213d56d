/*
 * Builds turned copies pixel by pixel in the source's format: a 9 x 20 picture becomes 20 x 9.
 */
#include "controls/pixelart.h"

namespace controls {

QImage transposed(const QImage& picture) {
    QImage turned(picture.height(), picture.width(), picture.format());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            turned.setPixel(y, x, picture.pixel(x, y));
    return turned;
}

QImage standUp(const QImage& picture) {
    // The flip is top to bottom, after the transpose.
    return transposed(picture).mirrored(false, true);
}

} // namespace controls
