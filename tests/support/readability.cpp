/*
 * Checks that a window's texts stand out from what they are drawn on, using relative luminance and
 * the contrast ratio. shownTexts walks each child widget visible to the window and, by kind,
 * records the colour its text is drawn in, the colour behind it and the least ratio it must reach.
 * unreadable then measures each pair and lists those that fall short. Backgrounds that are
 * gradients or pictures are first reduced to their mean colour, and a half-transparent hint colour
 * is mixed over its box's base.
 */
#include "tests/support/readability.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cmath>

namespace readability {

namespace {

// A text passes when its ratio is at least its threshold.
constexpr double forText = 4.5;
constexpr double forGreyed = 3.0;

double luminance(const QColor& colour) {
    // Turns a gamma-encoded channel from 0 to 1 into linear light, which is a straight line below
    // 0.04045; for example, 0.5 becomes about 0.214.
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so white gives 1 and black gives 0, with green weighing most.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The mean colour of a brush: its colour, its gradient's stops or its picture's pixels.
QColor meanColour(const QBrush& brush) {
    // Smooth scaling down to one pixel blends every pixel of the picture into one mean.
    if (!brush.textureImage().isNull())
        return brush.textureImage()
            .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .pixelColor(0, 0);
    const QGradient* gradient = brush.gradient();
    // A brush with neither picture nor gradient gives its own colour.
    if (!gradient) return brush.color();
    double red = 0, green = 0, blue = 0;
    // Each stop counts equally, whatever its position, and the stops' alpha is left out of the
    // mean.
    for (const auto& [position, colour] : gradient->stops()) {
        red += colour.redF();
        green += colour.greenF();
        blue += colour.blueF();
    }
    const auto count = static_cast<double>(gradient->stops().size());
    return QColor::fromRgbF(static_cast<float>(red / count), static_cast<float>(green / count),
                            static_cast<float>(blue / count));
}

// Source-over mixing gives an opaque result: a black colour at alpha 0.5 over a white back gives
// 0.5 in each channel.
QColor over(const QColor& colour, const QColor& back) {
    const double alpha = colour.alphaF();
    auto mix = [alpha](double front, double behind) {
        return static_cast<float>(front * alpha + behind * (1 - alpha));
    };
    return QColor::fromRgbF(mix(colour.redF(), back.redF()), mix(colour.greenF(), back.greenF()),
                            mix(colour.blueF(), back.blueF()));
}

// What a control without a background of its own is drawn on: the nearest painted parent.
QColor panelBehind(const QWidget* control) {
    // The search starts at the control itself. The first widget that fills its background, or else
    // the top window, supplies the mean of its background-role brush; for example, a label in a
    // group box that does not fill, inside a frame that does, gets the frame's colour.
    for (const QWidget* widget = control; widget; widget = widget->parentWidget())
        if (widget->autoFillBackground() || widget->isWindow())
            return meanColour(widget->palette().brush(widget->backgroundRole()));
    return control->palette().color(QPalette::Window);
}

QPalette::ColorGroup group(const QWidget* control) {
    // Disabled widgets are judged by their Disabled palette colours, which is how greyed text is
    // drawn.
    return control->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

QString name(const QWidget* control, const QString& text) {
    // The failure label is the class name, the object name if there is one, and the quoted text,
    // for example QLabel lblTitle "Album".
    return QString::fromLatin1(control->metaObject()->className()) + u' ' +
           (control->objectName().isEmpty() ? QString() : control->objectName() + u' ') + u'"' + text + u'"';
}

void addBoxText(std::vector<ShownText>& texts, const QWidget* box, const QString& text, const QString& hint) {
    // The base may be a picture or gradient, so its mean is used; the hint is judged only when the
    // box is empty, since only then is it drawn.
    const QColor base = meanColour(box->palette().brush(QPalette::Base));
    if (!text.isEmpty())
        texts.push_back({name(box, text), box->palette().color(group(box), QPalette::Text), base, forText});
    else if (!hint.isEmpty())
        texts.push_back({name(box, hint) + QStringLiteral(" (hint)"),
                         over(box->palette().color(group(box), QPalette::PlaceholderText), base), base,
                         forText});
}

void addButton(std::vector<ShownText>& texts, const QAbstractButton* button) {
    const QPalette& palette = button->palette();
    // A button is judged twice against its active button colour, whatever its current state: its
    // normal caption at 4.5 and its disabled caption at 3.
    const QColor back = palette.color(QPalette::Active, QPalette::Button);
    texts.push_back(
        {name(button, button->text()), palette.color(QPalette::Active, QPalette::ButtonText), back, forText});
    texts.push_back({name(button, button->text()) + QStringLiteral(" (greyed)"),
                     palette.color(QPalette::Disabled, QPalette::ButtonText), back, forGreyed});
}

} // namespace

double contrast(const QColor& one, const QColor& other) {
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    // Adding 0.05 to each luminance keeps black from giving a zero divisor; white against black
    // gives 1.05 / 0.05 = 21.
    return std::max(a, b) / std::min(a, b);
}

std::vector<ShownText> shownTexts(const QWidget* window) {
    std::vector<ShownText> texts;
    // findChildren is recursive, so nested controls count. isVisibleTo judges visibility against
    // the window, so the texts of a window not yet shown are still checked.
    for (const QWidget* control : window->findChildren<const QWidget*>()) {
        if (!control->isVisibleTo(window)) continue;
        const double least = control->isEnabled() ? forText : forGreyed;
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            if (!label->text().isEmpty())
                texts.push_back({name(label, label->text()),
                                 label->palette().color(group(label), QPalette::WindowText),
                                 panelBehind(label), least});
        } else if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
            const auto* box = static_cast<const QAbstractButton*>(control);
            if (!box->text().isEmpty())
                texts.push_back({name(box, box->text()),
                                 box->palette().color(group(box), QPalette::WindowText), panelBehind(box),
                                 least});
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            // Other buttons with a caption get both entries from addButton, which ignores least.
            if (!button->text().isEmpty()) addButton(texts, button);
        } else if (const auto* line = qobject_cast<const QLineEdit*>(control)) {
            addBoxText(texts, line, line->text(), line->placeholderText());
        } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
            addBoxText(texts, plain, plain->toPlainText(), plain->placeholderText());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
            // Only a non-editable combo's text is judged on the button colour; an editable combo's
            // line edit is a child and is judged as a text box.
            if (!combo->isEditable() && !combo->currentText().isEmpty())
                texts.push_back({name(combo, combo->currentText()),
                                 combo->palette().color(group(combo), QPalette::ButtonText),
                                 combo->palette().color(QPalette::Button), least});
        } else if (const auto* heading = qobject_cast<const QHeaderView*>(control)) {
            // Headings are judged on the Button role, without looking at whether the header shows
            // any text.
            texts.push_back({name(heading, QStringLiteral("heading")),
                             heading->palette().color(group(heading), QPalette::ButtonText),
                             heading->palette().color(QPalette::Button), least});
        } else if (const auto* list = qobject_cast<const QAbstractItemView*>(control)) {
            // A list with no rows shows no items and is skipped; its text is judged on the mean of
            // its base brush, which may be a picture.
            if (list->model() && list->model()->rowCount() > 0)
                texts.push_back({name(list, QStringLiteral("items")),
                                 list->palette().color(group(list), QPalette::Text),
                                 meanColour(list->palette().brush(QPalette::Base)), least});
        }
    }
    return texts;
}

QString unreadable(const QWidget* window) {
    QString found;
    for (const ShownText& text : shownTexts(window)) {
        const double ratio = contrast(text.colour, text.behind);
        // A ratio exactly equal to least passes.
        if (ratio < text.least)
            found += QStringLiteral("%1: %2 on %3, %4 < %5\n")
                         .arg(text.what, text.colour.name(), text.behind.name())
                         .arg(ratio, 0, 'f', 2)
                         .arg(text.least);
    }
    return found;
}

} // namespace readability
