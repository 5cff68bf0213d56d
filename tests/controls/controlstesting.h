#pragma once

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QWidget>

// Input and pictures for the control tests: mouse events with the buttons held, key
// presses, and what a control shows.
namespace controlstesting {

void mouse(QWidget& control, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A move with the given buttons held.
void drag(QWidget& control, QPointF at, Qt::MouseButtons held = Qt::LeftButton);
// Press and release of one button.
void click(QWidget& control, QPointF at, Qt::MouseButton button = Qt::LeftButton);
// The events of a double click as the window system delivers them: press, release,
// double-click press, release.
void doubleClick(QWidget& control, QPointF at);
void key(QWidget& control, int key);

QImage shown(QWidget& control);
// Whether `picture` is drawn on `image` with its top left corner at `at` (its opaque
// pixels, that is).
bool drawnAt(const QImage& image, const QImage& picture, QPoint at);

// The names of the signals a control raised, in order.
class Recorder {
public:
    template <class Control, class Signal> void listen(Control* control, Signal signal, const QString& name) {
        QObject::connect(control, signal, control, [this, name] { names << name; });
    }
    QStringList names;
};

} // namespace controlstesting
