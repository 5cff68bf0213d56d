#pragma once

#include <QCache>
#include <QPixmap>
#include <QProxyStyle>

#include <utility>

namespace forms {

// The application's style as it was, with one difference in how it works, not in what it
// draws: a disabled picture is greyed in one pass over its pixels, and the greyed copy is
// kept, so that a window locked for a while (the main window during a folder walk) is not
// greyed again at each repaint. A copy belongs to one picture (its cache key changes with
// any change to it) and one background colour, so a resized window, a new skin or new
// content is greyed afresh.
class Style : public QProxyStyle {
    Q_OBJECT
public:
    explicit Style(QStyle* base);

    QPixmap generatedIconPixmap(QIcon::Mode iconMode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;

    // Greys an opaque picture as the base style does for disabled pictures, given the
    // disabled window colour of the palette; a null pixmap for a picture with an alpha
    // channel, which is left to the base style.
    static QPixmap greyed(const QPixmap& pixmap, const QColor& background);

private:
    using Key = std::pair<qint64, QRgb>;         // the picture's cache key, the background colour
    mutable QCache<Key, QPixmap> greyedPictures; // cost in kilobytes
};

// Makes the application use Style over the style it has, once.
void useStyle();

} // namespace forms
