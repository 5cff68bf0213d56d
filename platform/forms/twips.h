#pragma once

#include <QColor>
#include <QRgb>

// The windows were laid out in twips and colours stored as &H00BBGGRR numbers; these
// helpers keep those numbers as they stand in the code and convert them at the edge.
namespace forms {

inline constexpr int twipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
constexpr int px(int twips) {
    return twips >= 0 ? (twips + twipsPerPixel / 2) / twipsPerPixel : -((-twips + twipsPerPixel / 2) / twipsPerPixel);
}
constexpr int twips(int pixels) { return pixels * twipsPerPixel; }

// A colour number &H00BBGGRR (or a system colour &H800000xx) as a QColor.
QColor colourFromNumber(long long number);
// A QColor as the colour number &H00BBGGRR.
long long numberFromColour(const QColor& colour);

} // namespace forms
