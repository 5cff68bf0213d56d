/*
 * Makes common controls in one call. Each function creates the control as a child of `parent` and
 * sets its caption, text or entries. It then passes the design's twips to place(), which converts
 * them to pixels and clamps a negative width or height to 0.
 */
#include "platform/forms/builders.h"

#include "platform/forms/controls.h"
#include "platform/forms/label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace forms {

QPushButton* newButton(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    place(button, left, top, width, height);
    return button;
}

// Builds on the one-argument newLabel, which sets the caption through Label::setCaption. The
// caption is then aligned to the top-left corner.
Label* newLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                bool wrap) {
    Label* label = newLabel(parent, caption);
    place(label, left, top, width, height);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLineEdit* newBox(QWidget* parent, int left, int top, int width, const QString& text, int height) {
    auto* box = new QLineEdit(text, parent);
    place(box, left, top, width, height);
    return box;
}

QCheckBox* newCheck(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* check = new QCheckBox(caption, parent);
    place(check, left, top, width, height);
    return check;
}

QComboBox* newCombo(QWidget* parent, const QStringList& entries, int left, int top, int width, int height) {
    auto* combo = new QComboBox(parent);
    combo->addItems(entries);
    place(combo, left, top, width, height);
    return combo;
}

} // namespace forms
