/*
 * Drives a control with Qt input made by hand and reads back what it painted. Each input helper
 * builds one event and delivers it at once through sendEvent, so the control has handled it by the
 * time the call returns. The picture helpers grab the control's rendering and look for a picture's
 * opaque pixels in it.
 */
#include "tests/controls/controlstesting.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace controlstesting {

void mouse(QWidget& control, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers) {
    // The global position is mapped from the control's own, so the event carries both, as one from
    // the window system does.
    QMouseEvent event(type, at, control.mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(&control, &event);
}

void drag(QWidget& control, QPointF at, Qt::MouseButtons held) {
    mouse(control, QEvent::MouseMove, at, Qt::NoButton, held);
}

void click(QWidget& control, QPointF at, Qt::MouseButton button) {
    mouse(control, QEvent::MouseButtonPress, at, button, button);
    mouse(control, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void doubleClick(QWidget& control, QPointF at) {
    click(control, at);
    mouse(control, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    mouse(control, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void key(QWidget& control, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &event);
}

QImage shown(QWidget& control) {
    // In RGB32 every pixel reads back with alpha 255, so it can equal an opaque picture pixel in
    // drawnAt.
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool drawnAt(const QImage& image, const QImage& picture, QPoint at) {
    // Checking the bounds first keeps every pixel read below inside the image.
    if (!image.rect().contains(QRect(at, picture.size()))) return false;
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb want = straight.pixel(x, y);
            // Pixels of the picture that are not fully opaque are skipped.
            if (qAlpha(want) == 255 && image.pixel(at.x() + x, at.y() + y) != want) return false;
        }
    return true;
}

} // namespace controlstesting
