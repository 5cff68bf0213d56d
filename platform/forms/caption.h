#pragma once

#include <QString>

namespace forms {

// A caption as the old toolkit showed it: a single "&" marks the mnemonic and is not
// shown, "&&" shows one "&". The result is meant for plain-text display only.
QString shownCaption(const QString& caption);

// A text to be shown literally on a control that reads "&" as a mnemonic (buttons,
// menu items): every "&" doubled.
QString literalCaption(const QString& text);

} // namespace forms
