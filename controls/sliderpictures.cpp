#include "controls/sliderpictures.h"
#include "controls/pixelart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int trackHeight = 20;
constexpr int leftWidth = 11;
constexpr int rightWidth = 14;
constexpr int handleWidth = 19;
constexpr int handleHeight = 10;

// A raised grey plate across the track, lit from the top.
QColor plateShade(int row) {
    if (row == 0) return QColor(0xFF, 0xFF, 0xFF);
    if (row == trackHeight - 1) return QColor(0x80, 0x80, 0x80);
    const int grey = 0xEE - (0xEE - 0xC2) * (row - 1) / (trackHeight - 3);
    return QColor(grey, grey, grey);
}

// The whole horizontal track in miniature: the low end cap, one strip column and the high
// end cap side by side, so that caps and strips match. The plate carries a sunken groove
// with rounded ends whose inside (the colour band) is left transparent: the caps let the
// strips show through it.
QImage miniatureTrack() {
    constexpr int width = leftWidth + 1 + rightWidth;
    QImage track(width, trackHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < trackHeight; ++y)
        for (int x = 0; x < width; ++x)
            track.setPixelColor(x, y, plateShade(y));

    QPainter painter(&track);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The groove's rim: shadow along the top, light along the bottom.
    const QRectF rim(3, 4, width - 3 - 6, 11);
    QLinearGradient rimShade(0, rim.top(), 0, rim.bottom());
    rimShade.setColorAt(0.045, QColor(0x86, 0x86, 0x86));
    rimShade.setColorAt(0.136, QColor(0x44, 0x44, 0x44));
    rimShade.setColorAt(0.864, QColor(0xD6, 0xD6, 0xD6));
    rimShade.setColorAt(0.955, QColor(0xFF, 0xFF, 0xFF));
    painter.setBrush(rimShade);
    painter.drawRoundedRect(rim, rim.height() / 2, rim.height() / 2);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    const QRectF band = rim.adjusted(2, 2, -2, -2);
    painter.drawRoundedRect(band, band.height() / 2, band.height() / 2);
    return track;
}

// The end of the plate along the track: lit at the left (horizontal) or top (vertical)
// end, in shadow at the other.
void bevelEnd(QImage& picture, bool alongX, int index, const QColor& colour) {
    const int across = alongX ? picture.height() : picture.width();
    for (int i = 0; i < across; ++i) {
        if (alongX)
            picture.setPixelColor(index, i, colour);
        else
            picture.setPixelColor(i, index, colour);
    }
}

// One strip column of the track with its colour band black, as before any colour is set.
QImage strip(const QImage& track) {
    QImage column = track.copy(leftWidth, 0, 1, trackHeight).convertToFormat(QImage::Format_RGB32);
    for (int y = SliderPictures::bandFirst; y <= SliderPictures::bandLast; ++y)
        column.setPixelColor(0, y, Qt::black);
    return column;
}

// A small raised pill with a grip in the middle.
QImage handle() {
    QImage picture(handleWidth, handleHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, handleHeight);
    body.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    body.setColorAt(1, QColor(0xB4, 0xB4, 0xB4));
    painter.setBrush(body);
    painter.setPen(QPen(QColor(0x4A, 0x4A, 0x4A), 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, handleWidth - 1, handleHeight - 1), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int x : {6, 9, 12}) {
        painter.setPen(QColor(0x78, 0x78, 0x78));
        painter.drawLine(x, 3, x, 6);
        painter.setPen(QColor(0xFF, 0xFF, 0xFF));
        painter.drawLine(x + 1, 3, x + 1, 6);
    }
    return picture;
}

SliderPictures draw() {
    const QImage track = miniatureTrack();
    const QColor lit = plateShade(0);
    const QColor shadow = plateShade(trackHeight - 1);
    SliderPictures pictures;

    QImage left = track.copy(0, 0, leftWidth, trackHeight);
    QImage right = track.copy(leftWidth + 1, 0, rightWidth, trackHeight);
    pictures.PicLeft = left;
    bevelEnd(pictures.PicLeft, true, 0, lit);
    pictures.PicRight = right;
    bevelEnd(pictures.PicRight, true, rightWidth - 1, shadow);
    pictures.PicDown = controls::standUp(left);
    bevelEnd(pictures.PicDown, false, leftWidth - 1, shadow);
    pictures.PicUp = controls::standUp(right);
    bevelEnd(pictures.PicUp, false, 0, lit);

    pictures.PicHandle = handle();
    pictures.PicHandle2 = controls::standUp(pictures.PicHandle);
    pictures.PicFullFill = strip(track);
    pictures.PicEmptyFill = pictures.PicFullFill;
    pictures.PicFullFill2 = controls::standUp(pictures.PicFullFill);
    pictures.PicEmptyFill2 = pictures.PicFullFill2;
    return pictures;
}

} // namespace

const SliderPictures& SliderPictures::pristine() {
    static const SliderPictures pictures = draw();
    return pictures;
}
