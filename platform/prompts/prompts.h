#pragma once

#include "platform/prompts/prompter.h"

#include <memory>

// The program's questions to the user: the Prompter in use, and shortcuts that forward
// to it.
namespace prompts {

// The Qt prompter unless a test installed another.
Prompter& current();
// Installs a prompter (tests); nullptr restores the Qt one.
void install(std::unique_ptr<Prompter> prompter);

int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString(),
           QWidget* owner = nullptr);
std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString(), QWidget* owner = nullptr);
QString OpenFile(const QString& title, const QString& filter, const QString& startFolder = QString(),
                 QWidget* owner = nullptr);
std::optional<QColor> ChooseColour(const QColor& initial, QWidget* owner = nullptr);
std::optional<QFont> ChooseFont(const QFont& initial, QWidget* owner = nullptr);
QString BrowseForFolder(const QString& title, const QString& startFolder = QString(),
                        QWidget* owner = nullptr);

} // namespace prompts
