/*
 * Greys disabled pictures with a colour ramp built from the palette's disabled window colour, and
 * keeps each result in a QCache keyed by picture and background. generatedIconPixmap() looks the
 * key up first. On a miss it greys the picture in one pass when the base style is Fusion;
 * otherwise, or for a picture with alpha, it asks the base style, and it caches whichever result
 * it got. useStyle() installs the proxy over the running style.
 */
#include "platform/forms/style.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>

#include <array>

namespace forms {

namespace {

// The cache's cost limit, in the kilobyte units that generatedIconPixmap charges: 32768 KB.
constexpr int keptKilobytes = 32 * 1024;

// The disabled look of each grey level: the background's colour ramp from black through
// the background to white, shifted by the background's intensity.
std::array<QRgb, 256> greyRamp(const QColor& background) {
    const int red = background.red();
    const int green = background.green();
    const int blue = background.blue();
    std::array<uchar, 256> reds{};
    std::array<uchar, 256> greens{};
    std::array<uchar, 256> blues{};
    for (int i = 0; i < 128; ++i) {
        // The lower half of the ramp scales each channel from 0 up towards the background; the
        // upper half adds to the background, capped at 255.
        reds[i] = uchar((red * (i << 1)) >> 8);
        greens[i] = uchar((green * (i << 1)) >> 8);
        blues[i] = uchar((blue * (i << 1)) >> 8);
        reds[i + 128] = uchar(std::min(red + (i << 1), 255));
        greens[i + 128] = uchar(std::min(green + (i << 1), 255));
        blues[i + 128] = uchar(std::min(blue + (i << 1), 255));
    }
    // A strong colour shifts the ramp darker, a dark one lighter, for contrast.
    int intensity = (77 * red + 150 * green + 28 * blue) / 255;
    constexpr int factor = 191;
    if ((red - factor > green && red - factor > blue) || (green - factor > red && green - factor > blue) ||
        (blue - factor > red && blue - factor > green))
        intensity = std::min(255, intensity + 91);
    else if (intensity <= 128)
        intensity -= 51;
    std::array<QRgb, 256> ramp{};
    for (int grey = 0; grey < 256; ++grey) {
        // The index stays within 45..232: intensity lies between -51 and 255, so the offset runs
        // from 147 down to 45, and grey/3 adds at most 85. With an intensity of 77, a grey of 0
        // reads entry 105 and a grey of 255 reads entry 190.
        const int index = grey / 3 + (130 - intensity / 3);
        ramp[grey] = qRgb(reds[index], greens[index], blues[index]);
    }
    return ramp;
}

bool greysInOnePass(const QStyle* style) {
    // Fusion greys as the common style does, which greyed() repeats.
    return style && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

} // namespace

Style::Style(QStyle* base) : QProxyStyle(base) {
    greyedPictures.setMaxCost(keptKilobytes);
}

QPixmap Style::greyed(const QPixmap& pixmap, const QColor& background) {
    QImage picture = pixmap.toImage();
    if (picture.hasAlphaChannel()) return QPixmap();
    // RGB32 makes each scan line an array of QRgb, which the loop reads directly.
    if (picture.format() != QImage::Format_RGB32) picture.convertTo(QImage::Format_RGB32);
    const std::array<QRgb, 256> ramp = greyRamp(background);
    QImage grey(picture.size(), QImage::Format_RGB32);
    grey.setDevicePixelRatio(picture.devicePixelRatio());
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = ramp[qGray(from[x])];
    }
    return QPixmap::fromImage(std::move(grey));
}

QPixmap Style::generatedIconPixmap(QIcon::Mode iconMode, const QPixmap& pixmap,
                                   const QStyleOption* option) const {
    if (iconMode != QIcon::Disabled || !option || pixmap.isNull())
        return QProxyStyle::generatedIconPixmap(iconMode, pixmap, option);
    const QColor background = option->palette.color(QPalette::Disabled, QPalette::Window);
    const Key key{pixmap.cacheKey(), background.rgba()};
    if (const QPixmap* kept = greyedPictures.object(key)) return *kept;
    QPixmap grey = greysInOnePass(baseStyle()) ? greyed(pixmap, background) : QPixmap();
    if (grey.isNull()) grey = QProxyStyle::generatedIconPixmap(iconMode, pixmap, option);
    // Example: a 64×64 pixmap of depth 32 costs 16 KB; anything under a kilobyte still costs 1.
    const qint64 kilobytes = qint64(grey.width()) * grey.height() * grey.depth() / 8 / 1024;
    greyedPictures.insert(key, new QPixmap(grey), std::max<qint64>(1, kilobytes));
    return grey;
}

void useStyle() {
    if (!qApp || qobject_cast<Style*>(QApplication::style())) return;
    // A new instance of the current style, found by name, becomes the base, because setStyle
    // replaces and deletes the style the application holds.
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new Style(base));
}

} // namespace forms
