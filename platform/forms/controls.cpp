#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace forms {

int Left(const QWidget* control) { return twips(control->x()); }
int Top(const QWidget* control) { return twips(control->y()); }
int Width(const QWidget* control) { return twips(control->width()); }
int Height(const QWidget* control) { return twips(control->height()); }
void setLeft(QWidget* control, int value) { control->move(px(value), control->y()); }
void setTop(QWidget* control, int value) { control->move(control->x(), px(value)); }
void setWidth(QWidget* control, int value) { control->resize(std::max(0, px(value)), control->height()); }
void setHeight(QWidget* control, int value) { control->resize(control->width(), std::max(0, px(value))); }

void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
}

QColor BackColor(const QWidget* control) { return control->palette().color(control->backgroundRole()); }

namespace {

// How far apart two colours stand in brightness, from 1 (the same) to 21 (black and white):
// the ratio of their relative luminances, each plus 0.05.
double contrast(const QColor& one, const QColor& other) {
    auto luminance = [](const QColor& colour) {
        auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return a > b ? a / b : b / a;
}

// Text at least this far from what lies behind it reads well (the usual guideline for
// body text); the window's own choice of colour stands above it.
constexpr double readable = 4.5;
// A greyed caption (a button that cannot be used now) and the box of a check box need
// only be made out, not read at length.
constexpr double discernible = 3.0;

// `colour` drawn over `back`: a half-transparent text colour is seen mixed with what lies
// behind it.
QColor seenOn(const QColor& colour, const QColor& back) {
    const double alpha = colour.alphaF();
    auto mix = [alpha](double front, double behind) {
        return static_cast<float>(front * alpha + behind * (1 - alpha));
    };
    return QColor::fromRgbF(mix(colour.redF(), back.redF()), mix(colour.greenF(), back.greenF()),
                            mix(colour.blueF(), back.blueF()));
}

// The colour a part `share` of the way from `from` to `to`.
QColor between(const QColor& from, const QColor& to, double share) {
    auto mix = [share](double a, double b) { return static_cast<float>(a + (b - a) * share); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()));
}

QColor farthestFrom(const QColor& colour) {
    return contrast(colour, Qt::black) >= contrast(colour, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

// `text` faded toward `back` as a hint or a greyed caption is, at most half way and no
// further than keeps it `least` apart from `back`.
QColor faded(const QColor& text, const QColor& back, double least) {
    for (int twentieths = 10; twentieths > 0; --twentieths)
        if (const QColor colour = between(text, back, twentieths / 20.0); contrast(colour, back) >= least)
            return colour;
    return text;
}

// A brush's colour; a gradient's is the mean of its stops, a picture's the mean of its pixels.
QColor brushColour(const QBrush& brush) {
    if (brush.style() == Qt::TexturePattern) {
        const QImage picture = brush.textureImage();
        return picture.isNull()
                   ? brush.color()
                   : picture.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    }
    const QGradient* gradient = brush.gradient();
    if (!gradient || gradient->stops().isEmpty()) return brush.color();
    double red = 0, green = 0, blue = 0;
    for (const QGradientStop& stop : gradient->stops()) {
        red += stop.second.redF();
        green += stop.second.greenF();
        blue += stop.second.blueF();
    }
    const double count = static_cast<double>(gradient->stops().size());
    return QColor::fromRgbF(static_cast<float>(red / count), static_cast<float>(green / count),
                            static_cast<float>(blue / count));
}

bool drawsOnButton(const QWidget* control) {
    return qobject_cast<const QHeaderView*>(control) || qobject_cast<const QComboBox*>(control);
}

// Controls that draw their text on their own base colour: text boxes and lists.
bool drawsOnBase(const QWidget* control) {
    return !drawsOnButton(control) &&
           (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractItemView*>(control) ||
            qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control));
}

// The colour a control's text is drawn on: a heading's, a button's or a text box's own, or
// that of the nearest of the control and its parents that paints its background.
QColor backgroundBehind(const QWidget* control) {
    if (drawsOnButton(control)) return control->palette().color(QPalette::Button);
    if (drawsOnBase(control)) return brushColour(control->palette().brush(QPalette::Base));
    for (const QWidget* widget = control; widget; widget = widget->parentWidget())
        if (widget->autoFillBackground() || widget->isWindow())
            return brushColour(widget->palette().brush(widget->backgroundRole()));
    return control->palette().color(QPalette::Window);
}

QPalette::ColorRole textRole(const QWidget* control) {
    if (drawsOnButton(control)) return QPalette::ButtonText;
    if (drawsOnBase(control)) return QPalette::Text;
    return control->foregroundRole();
}

bool showsText(const QWidget* control) {
    // A label without text yet is coloured too: its caption may be given after the look.
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->pixmap().isNull();
    return qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control) ||
           qobject_cast<const QGroupBox*>(control) || drawsOnButton(control) || drawsOnBase(control);
}

// The box of a check or option box, drawn in its base colour, can be made out on the
// panel, and its mark read in the box.
void keepIndicatorVisible(QWidget* box, const QColor& back) {
    QPalette palette = box->palette();
    if (contrast(palette.color(QPalette::Base), back) >= discernible &&
        contrast(palette.color(QPalette::Text), palette.color(QPalette::Base)) >= readable)
        return;
    const QColor inside = farthestFrom(back);
    palette.setColor(QPalette::Base, inside);
    palette.setColor(QPalette::Text, farthestFrom(inside));
    box->setPalette(palette);
}

// A text box's hint (shown while it is empty) reads as a hint: its text colour faded, as
// far as it stays readable.
void keepHintReadable(QWidget* box, const QColor& back) {
    QPalette palette = box->palette();
    if (contrast(seenOn(palette.color(QPalette::PlaceholderText), back), back) >= readable) return;
    palette.setColor(QPalette::PlaceholderText, faded(palette.color(QPalette::Text), back, readable));
    box->setPalette(palette);
}

// A button that cannot be used shows its caption greyed, yet legible on the button.
void greyWhenDisabled(QPalette& palette) {
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     faded(palette.color(QPalette::Active, QPalette::ButtonText),
                           palette.color(QPalette::Active, QPalette::Button), discernible));
}

// A button's caption reads on the button's colour.
void keepCaptionReadable(QPalette& palette) {
    const QColor back = palette.color(QPalette::Active, QPalette::Button);
    if (contrast(palette.color(QPalette::Active, QPalette::ButtonText), back) < readable) {
        const QColor caption = farthestFrom(back);
        palette.setColor(QPalette::Active, QPalette::ButtonText, caption);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
    }
    greyWhenDisabled(palette);
}

} // namespace

void keepTextReadable(QWidget* window, const QColor& preferred) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!showsText(control)) continue;
        const QColor back = backgroundBehind(control);
        if (contrast(control->palette().color(textRole(control)), back) < readable)
            setForeColor(control, preferred.isValid() && contrast(preferred, back) >= readable
                                      ? preferred
                                      : farthestFrom(back));
        if (drawsOnBase(control)) keepHintReadable(control, back);
        if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
            keepIndicatorVisible(control, back);
    }
}

void setBackColor(QWidget* control, const QColor& colour) {
    if (!colour.isValid())
        return;
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, colour);
    if (qobject_cast<QAbstractButton*>(control)) keepCaptionReadable(palette);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void setForeColor(QWidget* control, const QColor& colour) {
    if (!colour.isValid())
        return;
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, colour);
    if (qobject_cast<QAbstractButton*>(control)) greyWhenDisabled(palette);
    control->setPalette(palette);
}

std::optional<QImage> LoadImage(const QString& path, const QSize& atMost) {
    if (path.isEmpty())
        return std::nullopt;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize full = reader.size();
    if (atMost.isValid() && full.isValid() && (full.width() > atMost.width() || full.height() > atMost.height()))
        reader.setScaledSize(atMost);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

namespace {

// The name under which a picture file read at a size is kept, made from what changes when
// the file does; "" for a file not to keep (see shell::fileStamp).
QString keptPictureName(const QString& path, const QSize& atMost) {
    const std::optional<QString> stamp = shell::fileStamp(path);
    if (!stamp) return QString();
    return QStringLiteral("forms.LoadPicture ") + path + u'\n' + QString::number(atMost.width()) + u'x' +
           QString::number(atMost.height()) + u' ' + *stamp;
}

} // namespace

// The windows show the same skin and background pictures again at each rebuild of their
// look; a picture whose file has not changed is decoded once and kept in the application's
// picture cache.
std::optional<QPixmap> LoadPicture(const QString& path, const QSize& atMost) {
    const QString name = path.isEmpty() ? QString() : keptPictureName(path, atMost);
    QPixmap picture;
    if (!name.isEmpty() && QPixmapCache::find(name, &picture)) return picture;
    const auto image = LoadImage(path, atMost);
    if (!image)
        return std::nullopt;
    picture = QPixmap::fromImage(*image);
    if (!name.isEmpty()) QPixmapCache::insert(name, picture);
    return picture;
}

Image* newImage(QWidget* parent) {
    return new Image(parent);
}

Label* newLabel(QWidget* parent, const QString& caption) {
    auto* label = new Label(parent);
    label->setCaption(caption);
    return label;
}

PictureBox* newPictureBox(QWidget* parent) {
    return new PictureBox(parent);
}

} // namespace forms
