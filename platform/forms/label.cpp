#include "platform/forms/label.h"
#include "platform/forms/caption.h"

#include <QMouseEvent>

namespace forms {

Label::Label(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void Label::setCaption(const QString& text) {
    caption = text;
    setText(shownCaption(text));
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace forms
