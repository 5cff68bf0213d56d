#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The common controls of a window, made and placed in one call: positions and sizes in
// twips, as the window's design gives them.
namespace forms {

class Label;

QPushButton* newButton(QWidget* parent, const QString& caption, int left, int top, int width,
                       int height = 420);
// A label whose caption stands at its top-left corner, wrapped within its width when `wrap`.
Label* newLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height = 255,
                bool wrap = false);
QLineEdit* newBox(QWidget* parent, int left, int top, int width, const QString& text = QString(),
                  int height = 315);
QCheckBox* newCheck(QWidget* parent, const QString& caption, int left, int top, int width, int height = 300);
QComboBox* newCombo(QWidget* parent, const QStringList& entries, int left, int top, int width,
                    int height = 330);

} // namespace forms
