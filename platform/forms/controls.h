#pragma once

#include "platform/forms/image.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

// Placement and looks of controls in the old toolkit's terms: twips, colour numbers,
// pictures loaded from files.
namespace forms {

int Left(const QWidget* control);
int Top(const QWidget* control);
int Width(const QWidget* control);
int Height(const QWidget* control);
void setLeft(QWidget* control, int twips);
void setTop(QWidget* control, int twips);
void setWidth(QWidget* control, int twips);
void setHeight(QWidget* control, int twips);
void place(QWidget* control, int left, int top, int width, int height);

QColor BackColor(const QWidget* control);
void setBackColor(QWidget* control, const QColor& colour);
void setForeColor(QWidget* control, const QColor& colour);
// Gives every text of `window` (labels, check and option boxes, frame titles, list
// headings) that hardly stands out from what lies behind it the colour `preferred`, or
// black or white when that does not stand out either.
void keepTextReadable(QWidget* window, const QColor& preferred);

// A picture file as a picture; std::nullopt when it cannot be read. With `atMost`, a
// larger picture is decoded straight at that size (stretched, as the image controls
// show it), which is far quicker than decoding it whole. A file that has not changed
// since it was read gives the picture read then.
std::optional<QPixmap> LoadPicture(const QString& path, const QSize& atMost = QSize());
// The same as an image, which unlike a picture may be decoded on any thread.
std::optional<QImage> LoadImage(const QString& path, const QSize& atMost = QSize());

// An image control (see image.h).
Image* newImage(QWidget* parent);
// A label showing `caption` as plain text, "&" read as the old mnemonic marker.
class Label;
Label* newLabel(QWidget* parent, const QString& caption);
// A picture box or frame (see image.h).
PictureBox* newPictureBox(QWidget* parent);

} // namespace forms
