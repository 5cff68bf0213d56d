#include "platform/forms/image.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QUrl>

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

void Image::setPixmap(const QPixmap& picture) {
    QLabel::setPixmap(picture);
    updateOpacity();
}

void Image::setPicture(const QPixmap& picture, const QPixmap& stretch) {
    setPixmap(picture);
    stretched = stretch;
    stretched.setDevicePixelRatio(devicePixelRatio());
    stretchedFrom = picture.cacheKey();
}

bool Image::coversItself() const {
    const QPixmap picture = pixmap();
    return hasScaledContents() && !picture.isNull() && !picture.hasAlphaChannel();
}

// An opaque control spares the window painting the panel, background picture and shadow
// beneath it, which is most of the cost of showing a page of covers.
void Image::updateOpacity() {
    setAttribute(Qt::WA_OpaquePaintEvent, coversItself());
}

QSize Image::stretchedSize() const {
    return contentsRect().size() * devicePixelRatio();
}

void Image::paintEvent(QPaintEvent* event) {
    if (testAttribute(Qt::WA_OpaquePaintEvent) != coversItself()) {
        // The picture was changed through QLabel: what lies beneath may not have been
        // painted this time, so paint once more, beneath included.
        updateOpacity();
        update();
    }
    if (!stretched.isNull() && pixmap().cacheKey() != stretchedFrom) stretched = QPixmap(); // another picture
    if (stretched.isNull() || stretched.size() != stretchedSize()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // A disabled control draws its picture greyed, as the label does.
    QStyleOption option;
    option.initFrom(this);
    painter.drawPixmap(contentsRect().topLeft(),
                       isEnabled() ? stretched
                                   : style()->generatedIconPixmap(QIcon::Disabled, stretched, &option));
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

// Only a file list is taken, and only as a copy.
void Image::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void Image::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void Image::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit OLEDragDrop(files);
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove();
    QFrame::mouseMoveEvent(event);
}

} // namespace forms
