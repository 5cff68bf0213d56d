#pragma once

#include "platform/prompts/prompter.h"

#include <QStringList>

namespace prompts {

// The prompts as Qt dialogs, modal over their owner (over the active window when no
// owner is given). Texts are always shown as plain text.
class QtPrompter : public Prompter {
public:
    int msgBox(QWidget* owner, const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString openFile(QWidget* owner, const QString& title, const QString& filter,
                     const QString& startFolder) override;
    std::optional<QColor> chooseColour(QWidget* owner, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) override;
    QString browseForFolder(QWidget* owner, const QString& title, const QString& startFolder) override;
};

// The old filter text "JPG files (*.jpg)|*.JPG|GIF files (*.gif)|*.GIF" as Qt name
// filters: {"JPG files (*.jpg)", "GIF files (*.gif)"}. The patterns are written in lower
// case, since the dialog matches them without regard to case; a description's own
// pattern list in brackets is replaced by the real one.
QStringList nameFilters(const QString& oldFilter);

} // namespace prompts
