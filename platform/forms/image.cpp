#include "platform/forms/image.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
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

QImage stretchedImage(const QImage& picture, const QSize& size) {
    QImage stretched = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!stretched.isNull() && !picture.hasAlphaChannel()) stretched.convertTo(QImage::Format_RGB32);
    return stretched;
}

namespace {

// The name under which the stretch of `picture` to `size` is shared in the picture cache.
QString stretchKey(const QPixmap& picture, const QSize& size, qreal pixelRatio) {
    return QStringLiteral("forms-stretch-%1-%2x%3-%4")
        .arg(picture.cacheKey())
        .arg(size.width())
        .arg(size.height())
        .arg(pixelRatio);
}

// `picture` stretched to `size`, one stretch for every control that shows the same
// picture at that size: a page's albums without a cover all show the stand-by picture,
// which is then stretched, and greyed when the window is locked, once and not once a slot.
// Only a stretch the size of a cover is kept for sharing: one the size of a window is
// seldom shown twice, and would push the decoded skin and background pictures out of the
// cache.
QPixmap sharedStretch(const QString& key, const QPixmap& picture, const QSize& size, qreal pixelRatio) {
    QPixmap stretch;
    if (QPixmapCache::find(key, &stretch)) return stretch;
    stretch = QPixmap::fromImage(stretchedImage(picture.toImage(), size));
    stretch.setDevicePixelRatio(pixelRatio);
    constexpr qint64 largestShared = 1024 * 1024;
    if (qint64(size.width()) * size.height() * 4 <= largestShared) QPixmapCache::insert(key, stretch);
    return stretch;
}

} // namespace

Image::Image(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
}

Image::~Image() {
    dropSharedStretch();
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

// A picture that nothing else holds any more (no other control shows it, nor the picture
// loader keeps it) takes its shared stretch out of the cache: no paint can ask for that
// stretch again. Covers shown once (a jukebox shows a new one at every track) would
// otherwise fill the cache with stretches of pictures long gone, and push out the skin
// and background pictures the windows show again and again.
void Image::dropSharedStretch() {
    if (!sharedKey.isEmpty() && sharedFrom.isDetached()) QPixmapCache::remove(sharedKey);
    sharedFrom = QPixmap();
    sharedKey.clear();
}

bool Image::stretchFits() const {
    return !stretched.isNull() && stretchedFrom == pixmap().cacheKey() && stretched.size() == stretchedSize();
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
    if (!stretchFits() && hasScaledContents() && !pixmap().isNull() && !stretchedSize().isEmpty()) {
        dropSharedStretch();
        sharedFrom = pixmap();
        sharedKey = stretchKey(sharedFrom, stretchedSize(), devicePixelRatio());
        stretched = sharedStretch(sharedKey, sharedFrom, stretchedSize(), devicePixelRatio());
        stretchedFrom = sharedFrom.cacheKey();
    }
    if (!stretchFits()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // A disabled control draws its picture greyed, as the label does.
    QStyleOption option;
    option.initFrom(this);
    const QPixmap shown =
        isEnabled() ? stretched : style()->generatedIconPixmap(QIcon::Disabled, stretched, &option);
    // A rectangle at a time: through a clip of many rectangles (a background between the
    // covers of a page) Qt blends the picture span by span and hands the spans to its
    // thread pool, where they wait for the cores that decode the covers; through one
    // rectangle it copies the rows on this thread.
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        painter.drawPixmap(contentsRect().topLeft(), shown);
    }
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
