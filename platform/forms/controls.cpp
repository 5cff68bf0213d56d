#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmapCache>
#include <QRadioButton>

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

// How far apart two colours stand in brightness, from 1 (the same) to 21 (black and white).
double contrast(const QColor& one, const QColor& other) {
    auto luminance = [](const QColor& colour) {
        auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return a > b ? a / b : b / a;
}

// A brush's colour; a gradient's is the mean of its stops.
QColor brushColour(const QBrush& brush) {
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

// The colour a control's text is drawn on: a heading's or a text box's own, or that of the
// nearest of the control and its parents that paints its background.
QColor backgroundBehind(const QWidget* control) {
    if (qobject_cast<const QHeaderView*>(control)) return control->palette().color(QPalette::Button);
    if (qobject_cast<const QLineEdit*>(control)) return control->palette().color(QPalette::Base);
    for (const QWidget* widget = control; widget; widget = widget->parentWidget())
        if (widget->autoFillBackground() || widget->isWindow())
            return brushColour(widget->palette().brush(widget->backgroundRole()));
    return control->palette().color(QPalette::Window);
}

QPalette::ColorRole textRole(const QWidget* control) {
    if (qobject_cast<const QHeaderView*>(control)) return QPalette::ButtonText;
    if (qobject_cast<const QLineEdit*>(control)) return QPalette::Text;
    return control->foregroundRole();
}

bool showsText(const QWidget* control) {
    // A label without text yet is coloured too: its caption may be given after the look.
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->pixmap().isNull();
    return qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control) ||
           qobject_cast<const QGroupBox*>(control) || qobject_cast<const QHeaderView*>(control) ||
           qobject_cast<const QLineEdit*>(control);
}

// Below this a text is hard to make out; above it the window's own choice of colour stands.
constexpr double readable = 2.0;

QColor farthestFrom(const QColor& colour) {
    return contrast(colour, Qt::black) >= contrast(colour, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

// The box of a check or option box, drawn in its base colour, stands out from the panel,
// and its mark from the box.
void keepIndicatorVisible(QWidget* box, const QColor& back) {
    QPalette palette = box->palette();
    if (contrast(palette.color(QPalette::Base), back) >= readable &&
        contrast(palette.color(QPalette::Text), palette.color(QPalette::Base)) >= readable)
        return;
    const QColor inside = farthestFrom(back);
    palette.setColor(QPalette::Base, inside);
    palette.setColor(QPalette::Text, farthestFrom(inside));
    box->setPalette(palette);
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
    // A button's caption stays readable on whatever colour the button takes, and a button
    // that cannot be used still shows its caption faded.
    if (qobject_cast<QAbstractButton*>(control) &&
        contrast(palette.color(QPalette::Active, QPalette::ButtonText), colour) < 3.0) {
        const QColor caption =
            contrast(colour, Qt::black) >= contrast(colour, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
        palette.setColor(QPalette::Active, QPalette::ButtonText, caption);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                         QColor((caption.red() + colour.red()) / 2, (caption.green() + colour.green()) / 2,
                                (caption.blue() + colour.blue()) / 2));
    }
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void setForeColor(QWidget* control, const QColor& colour) {
    if (!colour.isValid())
        return;
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, colour);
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
