#pragma once

#include <QImage>

// The controls draw their vertical pictures from the horizontal ones.
namespace controls {

// Rows become columns: the top row becomes the left column, the left column the top row.
QImage transposed(const QImage& picture);

// A picture of the horizontal track turned for the vertical track, whose low end is at
// the bottom: across-the-track rows become columns as in `transposed`, and the left
// (low) end comes to the bottom.
QImage standUp(const QImage& picture);

} // namespace controls
