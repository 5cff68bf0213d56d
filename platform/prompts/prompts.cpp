/*
 * Holds the process-wide Prompter in a function-local static, built as a QtPrompter on first use.
 * Each shortcut forwards to it, with the owner moved to the last, defaulted argument.
 */
#include "platform/prompts/prompts.h"

#include "platform/prompts/qtprompter.h"

namespace prompts {
namespace {

std::unique_ptr<Prompter>& installed() {
    static std::unique_ptr<Prompter> prompter = std::make_unique<QtPrompter>();
    return prompter;
}

} // namespace

Prompter& current() {
    return *installed();
}

void install(std::unique_ptr<Prompter> prompter) {
    // A null argument never leaves the slot empty, so current() can always dereference it; the
    // replaced prompter is destroyed here, and references to it become invalid.
    installed() = prompter ? std::move(prompter) : std::make_unique<QtPrompter>();
}

int MsgBox(const QString& prompt, int buttons, const QString& title, QWidget* owner) {
    return current().msgBox(owner, prompt, buttons, title);
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                QWidget* owner) {
    return current().inputBox(owner, prompt, title, defaultText);
}

QString OpenFile(const QString& title, const QString& filter, const QString& startFolder, QWidget* owner) {
    return current().openFile(owner, title, filter, startFolder);
}

std::optional<QColor> ChooseColour(const QColor& initial, QWidget* owner) {
    return current().chooseColour(owner, initial);
}

std::optional<QFont> ChooseFont(const QFont& initial, QWidget* owner) {
    return current().chooseFont(owner, initial);
}

QString BrowseForFolder(const QString& title, const QString& startFolder, QWidget* owner) {
    return current().browseForFolder(owner, title, startFolder);
}

} // namespace prompts
