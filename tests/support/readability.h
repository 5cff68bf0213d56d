#pragma once

#include <QColor>
#include <QString>

#include <vector>

class QWidget;

// What a person sees of a window's texts, judged by the contrast ratio of the usual
// guideline (relative luminance), apart from the program's own colouring code.
namespace readability {

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double contrast(const QColor& one, const QColor& other);

struct ShownText {
    QString what;  // the control and its text, for a failure message
    QColor colour; // as drawn: a half-transparent colour mixed with what lies behind it
    QColor behind;
    double least; // 4.5 for text; 3 for the greyed caption of a button that cannot be used now
};

// Every text on show in `window`: labels, check boxes, captions of buttons (as they are and,
// for a button, also greyed as when it cannot be used), text boxes' texts or, when empty,
// their hints, combo boxes, list headings and lists.
std::vector<ShownText> shownTexts(const QWidget* window);

// One line for each text of `window` that does not stand out enough; "" when all do.
QString unreadable(const QWidget* window);

} // namespace readability
