#pragma once

#include <QFrame>
#include <QLabel>
#include <QStringList>

namespace forms {

// The mouse button as the old controls' events number it: left 1, right 2, middle 4.
int buttonNumber(Qt::MouseButton button);

// `picture` stretched to `size` as an image control paints it: smoothly, and opaque when
// the picture is (a stretch has an alpha channel otherwise, and is greyed more slowly).
QImage stretchedImage(const QImage& picture, const QSize& size);

// An image control: the picture stretched to the control, as the old image with Stretch
// set drew it. Its mouse events are its own, as the old controls' were: a move or a
// click over it does not also reach the control beneath, and the second click of a
// double click is no click of its own. With setAcceptDrops(true) it takes files dropped
// from the desktop, always as a copy: the files dragged stay where they are.
class Image : public QLabel {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);
    ~Image() override;

    // Shows `picture`, stretched as it is painted. Hides QLabel's own, so that the control
    // knows whether it covers what lies beneath it; set a picture through an Image.
    void setPixmap(const QPixmap& picture);
    // Shows `picture` (what pixmap() gives back) as `stretched`: the picture already
    // stretched to the control's contents where that costs the window nothing (on a worker
    // thread), so painting stretches nothing. A picture set with setPixmap, or a stretch
    // that no longer fits the control, is stretched as it is painted, once for all the
    // controls that show it at that size.
    void setPicture(const QPixmap& picture, const QPixmap& stretched);
    // The size a stretch made for setPicture must have.
    QSize stretchedSize() const;

signals:
    void MouseDown(int Button);
    void MouseMove();
    // A left-button release that began over the control.
    void Click();
    // Files dropped onto the control: the local paths of the dropped file list, in its
    // order (addresses that name no local file are left out).
    void OLEDragDrop(const QStringList& files);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether painting the picture covers every pixel of the control, so that nothing
    // beneath it needs painting first: a picture without transparency, stretched to fit.
    bool coversItself() const;
    void updateOpacity();
    // Whether `stretched` is one of the picture shown, at the size painting needs.
    bool stretchFits() const;
    void dropSharedStretch();

    bool doubleClicking = false;
    QPixmap stretched;
    qint64 stretchedFrom = 0; // the cache key of the picture it was made from
    QPixmap sharedFrom;       // the picture of the stretch shared through the cache, if any
    QString sharedKey;        // and the stretch's name there
};

// A picture box or frame: a plain container that paints its back colour and raises
// MouseMove when the mouse moves over it (with mouse tracking on, also without a button).
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

signals:
    void MouseMove();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace forms
