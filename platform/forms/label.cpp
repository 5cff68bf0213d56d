#include "platform/forms/label.h"
#include "platform/forms/caption.h"
#include "platform/forms/image.h"

#include <QMouseEvent>

namespace forms {

Label::Label(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void Label::setCaption(const QString& text) {
    caption = text;
    setText(shownCaption(text));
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace forms
