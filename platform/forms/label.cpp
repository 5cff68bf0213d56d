/*
 * Shows a kept caption through shownCaption and, when fitting is on, wraps it again on every
 * resize or font change, cutting it to the lines the label's height holds. Mouse presses and
 * releases are passed on to QLabel and raised with the old button numbers, while moves and double
 * clicks are accepted here and stop at the label.
 */
#include "platform/forms/label.h"
#include "platform/forms/caption.h"
#include "platform/forms/image.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace forms {

namespace {

// The lines of `text` wrapped to `box`'s width, as many as its height holds, the last
// ended with "…" when text is left over; std::nullopt when the whole text fits.
std::optional<QString> fittedText(const QString& text, const QFont& font, const QSize& box) {
    const QFontMetrics metrics(font);
    // At least one line, even for a box shorter than a line: height 50 with spacing 16 gives 3
    // lines.
    const int most = std::max(1, box.height() / metrics.lineSpacing());
    QTextLayout layout(text, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // On the last line that fits, all the remaining text goes into that one line, with its
        // runs of white space collapsed and the end elided to the box width.
        if (lines.size() + 1 == most) {
            const QString rest = text.mid(line.textStart());
            lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, box.width());
            layout.endLayout();
            // A cut text is returned only when that last wrapped line stops short of the end of
            // the text; when the rest fits on it, the whole text fits.
            return line.textStart() + line.textLength() < text.size() ? std::optional(lines.join(u'\n'))
                                                                      : std::nullopt;
        }
        // Each line is trimmed so that spaces at wrap points are not shown.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // The layout ran out of text before reaching the last allowed line.
    return std::nullopt;
}

} // namespace

Label::Label(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void Label::setCaption(const QString& text) {
    caption = text;
    showCaption();
}

void Label::setFitted(bool fit) {
    fitted = fit;
    // Turning fitting off leaves word wrap as it already was.
    setWordWrap(fit || wordWrap());
    showCaption();
}

void Label::showCaption() {
    const QString shown = shownCaption(caption);
    const auto cut = fitted ? fittedText(shown, font(), contentsRect().size()) : std::nullopt;
    setText(cut.value_or(shown));
    // The tool tip carries the whole caption only while it is cut; it is cleared once the caption
    // fits again.
    if (fitted) setToolTip(cut ? shown : QString());
}

void Label::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (fitted) showCaption();
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (fitted && event->type() == QEvent::FontChange) showCaption();
}

void Label::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit MouseDown(buttonNumber(event->button()));
}

void Label::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit MouseMove();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit MouseUp(buttonNumber(event->button()));
    // A release dragged off the label still raises MouseUp, but it raises no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    // Raises nothing, so that the release that follows gives the double click's second Click.
    event->accept();
}

} // namespace forms
