#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/twips.h"

#include <QAbstractButton>
#include <QImageReader>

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

} // namespace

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

std::optional<QPixmap> LoadPicture(const QString& path, const QSize& atMost) {
    const auto image = LoadImage(path, atMost);
    if (!image)
        return std::nullopt;
    return QPixmap::fromImage(*image);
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
