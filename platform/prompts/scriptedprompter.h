#pragma once

#include "platform/prompts/prompter.h"

#include <QStringList>

#include <deque>
#include <variant>
#include <vector>

namespace prompts {

// A prompter for tests: records every prompt and answers from a queue of scripted
// answers, in order. A prompt that finds the queue empty, or an answer of another
// kind at its head, is recorded in unexpected() and answered like a cancel, so a
// test never hangs on a dialog. Does not depend on any test framework.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { MsgBox, InputBox, OpenFile, ChooseColour, ChooseFont, BrowseForFolder };

    struct Prompt {
        Kind kind = Kind::MsgBox;
        QString text = {}; // the prompt of a message or input box
        QString title = {};
        int buttons = 0;          // message box: buttons + icon as passed
        QString defaultText = {}; // input box
        QString filter = {};      // open-file
        QString startFolder = {}; // open-file, folder picker
        QColor colour = {};       // initial colour
        QFont font = {};          // initial font
        const QWidget* owner = nullptr;
    };

    // Queue the answer of the next prompt of that kind.
    ScriptedPrompter& answerMsgBox(int result);
    ScriptedPrompter& answerInputBox(std::optional<QString> text); // nullopt = Cancel
    ScriptedPrompter& answerOpenFile(const QString& path);         // "" = Cancel
    ScriptedPrompter& answerColour(std::optional<QColor> colour);
    ScriptedPrompter& answerFont(std::optional<QFont> font);
    ScriptedPrompter& answerFolder(const QString& path); // "" = Cancel

    const std::vector<Prompt>& prompts() const { return asked; }
    // One line per prompt that had no matching answer; empty when all went as scripted.
    const QStringList& unexpected() const { return surprises; }
    // Answers queued but never asked for.
    int pendingAnswers() const { return static_cast<int>(answers.size()); }

    int msgBox(QWidget* owner, const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString openFile(QWidget* owner, const QString& title, const QString& filter,
                     const QString& startFolder) override;
    std::optional<QColor> chooseColour(QWidget* owner, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) override;
    QString browseForFolder(QWidget* owner, const QString& title, const QString& startFolder) override;

private:
    using Value =
        std::variant<int, std::optional<QString>, QString, std::optional<QColor>, std::optional<QFont>>;
    struct Answer {
        Kind kind;
        Value value;
    };

    ScriptedPrompter& queue(Kind kind, Value value);
    std::optional<Value> take(const Prompt& prompt);

    std::deque<Answer> answers;
    std::vector<Prompt> asked;
    QStringList surprises;
};

// Installs a fresh ScriptedPrompter as the current prompter and returns it; it stays
// installed until prompts::install() replaces it.
ScriptedPrompter& installScripted();

} // namespace prompts
