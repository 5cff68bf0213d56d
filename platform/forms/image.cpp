#include "platform/forms/image.h"

#include <QMouseEvent>

#include <utility>

namespace forms {

int buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

Image::Image(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
}

void Image::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit MouseDown(buttonNumber(event->button()));
}

void Image::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit MouseMove();
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    if (!std::exchange(doubleClicking, false)) emit Click();
}

void Image::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    doubleClicking = true;
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove();
    QFrame::mouseMoveEvent(event);
}

} // namespace forms
