#include "platform/forms/twips.h"

#include <QApplication>
#include <QPalette>

namespace forms {
namespace {

// The old toolkit's system colours, by index, mapped onto the palette's roles.
QColor systemColour(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 0x05: return palette.color(QPalette::Base);            // window background
    case 0x08: return palette.color(QPalette::Text);            // window text
    case 0x0D: return palette.color(QPalette::Highlight);       // highlight
    case 0x0E: return palette.color(QPalette::HighlightedText); // highlighted text
    case 0x0F: return palette.color(QPalette::Button);          // button face
    case 0x12: return palette.color(QPalette::ButtonText);      // button text
    case 0x10: return palette.color(QPalette::Dark);            // button shadow
    case 0x14: return palette.color(QPalette::Light);           // button highlight
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor colourFromNumber(long long number) {
    if ((number & 0xFFFFFF00LL) == 0x80000000LL)
        return systemColour(static_cast<int>(number & 0xFF));
    const int red = static_cast<int>(number & 0xFF);
    const int green = static_cast<int>((number >> 8) & 0xFF);
    const int blue = static_cast<int>((number >> 16) & 0xFF);
    return QColor(red, green, blue);
}

long long numberFromColour(const QColor& colour) {
    return static_cast<long long>(colour.red()) | (static_cast<long long>(colour.green()) << 8) |
           (static_cast<long long>(colour.blue()) << 16);
}

} // namespace forms
