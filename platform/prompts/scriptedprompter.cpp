/*
 * Answers each Prompter call from a queue that the answer* methods fill; those methods return the
 * prompter, so calls chain. Every call builds a Prompt and passes it to take(). take() records the
 * prompt and checks the head of the queue against its kind. It then either hands back the stored
 * value, or logs a line in surprises and returns nullopt, which the caller turns into that
 * dialog's cancel result.
 */
#include "platform/prompts/scriptedprompter.h"

#include "platform/prompts/prompts.h"

namespace prompts {
namespace {

QString kindName(ScriptedPrompter::Kind kind) {
    switch (kind) {
    case ScriptedPrompter::Kind::MsgBox:
        return QStringLiteral("message box");
    case ScriptedPrompter::Kind::InputBox:
        return QStringLiteral("input box");
    case ScriptedPrompter::Kind::OpenFile:
        return QStringLiteral("open-file dialog");
    case ScriptedPrompter::Kind::ChooseColour:
        return QStringLiteral("colour dialog");
    case ScriptedPrompter::Kind::ChooseFont:
        return QStringLiteral("font dialog");
    case ScriptedPrompter::Kind::BrowseForFolder:
        return QStringLiteral("folder picker");
    }
    // Reached only for a value outside the enumerators; no kind is named then.
    return QString();
}

QString describe(const ScriptedPrompter::Prompt& prompt) {
    // For example: message box "Save?" (title "Editor").
    return QStringLiteral("%1 \"%2\" (title \"%3\")").arg(kindName(prompt.kind), prompt.text, prompt.title);
}

} // namespace

ScriptedPrompter& ScriptedPrompter::answerMsgBox(int result) {
    return queue(Kind::MsgBox, result);
}

ScriptedPrompter& ScriptedPrompter::answerInputBox(std::optional<QString> text) {
    return queue(Kind::InputBox, std::move(text));
}

ScriptedPrompter& ScriptedPrompter::answerOpenFile(const QString& path) {
    return queue(Kind::OpenFile, path);
}

ScriptedPrompter& ScriptedPrompter::answerColour(std::optional<QColor> colour) {
    return queue(Kind::ChooseColour, colour);
}

ScriptedPrompter& ScriptedPrompter::answerFont(std::optional<QFont> font) {
    return queue(Kind::ChooseFont, std::move(font));
}

ScriptedPrompter& ScriptedPrompter::answerFolder(const QString& path) {
    return queue(Kind::BrowseForFolder, path);
}

ScriptedPrompter& ScriptedPrompter::queue(Kind kind, Value value) {
    answers.push_back({kind, std::move(value)});
    return *this;
}

std::optional<ScriptedPrompter::Value> ScriptedPrompter::take(const Prompt& prompt) {
    // The prompt is recorded before any check, so prompts() lists unexpected prompts too.
    asked.push_back(prompt);
    if (answers.empty()) {
        surprises << QStringLiteral("unexpected %1: no answer left").arg(describe(prompt));
        return std::nullopt;
    }
    // A mismatched answer is not consumed: it stays at the head and waits for a later prompt of
    // its kind, while the prompts in between are cancelled.
    if (answers.front().kind != prompt.kind) {
        surprises << QStringLiteral("unexpected %1: the next answer is for a %2")
                         .arg(describe(prompt), kindName(answers.front().kind));
        return std::nullopt;
    }
    // The kind matches, so the variant holds the alternative that this kind's answer method
    // queued, which each caller reads with std::get.
    Value value = std::move(answers.front().value);
    answers.pop_front();
    return value;
}

int ScriptedPrompter::msgBox(QWidget* owner, const QString& prompt, int buttons, const QString& title) {
    const Prompt asking{
        .kind = Kind::MsgBox, .text = prompt, .title = title, .buttons = buttons, .owner = owner};
    const std::optional<Value> answer = take(asking);
    // A missing or mismatched answer closes the box as Esc would: vbCancel, vbNo, vbOK or vbAbort,
    // depending on the buttons.
    if (!answer) return cancelAnswer(buttons);
    const int result = std::get<int>(*answer);
    // An answer that is not a button of this box, say vbYes for vbOKCancel, is consumed but still
    // replaced by the cancel answer, here vbCancel.
    if (!possibleAnswers(buttons).contains(result)) {
        surprises << QStringLiteral("answer %1 is no button of %2").arg(result).arg(describe(asking));
        return cancelAnswer(buttons);
    }
    return result;
}

std::optional<QString> ScriptedPrompter::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                                  const QString& defaultText) {
    const Prompt asking{
        .kind = Kind::InputBox, .text = prompt, .title = title, .defaultText = defaultText, .owner = owner};
    const std::optional<Value> answer = take(asking);
    // A queued nullopt and a missing answer both read as Cancel.
    return answer ? std::get<std::optional<QString>>(*answer) : std::nullopt;
}

QString ScriptedPrompter::openFile(QWidget* owner, const QString& title, const QString& filter,
                                   const QString& startFolder) {
    const Prompt asking{
        .kind = Kind::OpenFile, .title = title, .filter = filter, .startFolder = startFolder, .owner = owner};
    const std::optional<Value> answer = take(asking);
    // "" means Cancel here, whether it was queued or came from a missing answer.
    return answer ? std::get<QString>(*answer) : QString();
}

std::optional<QColor> ScriptedPrompter::chooseColour(QWidget* owner, const QColor& initial) {
    const Prompt asking{.kind = Kind::ChooseColour, .colour = initial, .owner = owner};
    const std::optional<Value> answer = take(asking);
    return answer ? std::get<std::optional<QColor>>(*answer) : std::nullopt;
}

std::optional<QFont> ScriptedPrompter::chooseFont(QWidget* owner, const QFont& initial) {
    const Prompt asking{.kind = Kind::ChooseFont, .font = initial, .owner = owner};
    const std::optional<Value> answer = take(asking);
    return answer ? std::get<std::optional<QFont>>(*answer) : std::nullopt;
}

QString ScriptedPrompter::browseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
    const Prompt asking{
        .kind = Kind::BrowseForFolder, .title = title, .startFolder = startFolder, .owner = owner};
    const std::optional<Value> answer = take(asking);
    return answer ? std::get<QString>(*answer) : QString();
}

ScriptedPrompter& installScripted() {
    auto prompter = std::make_unique<ScriptedPrompter>();
    // The reference is taken before the move, since the unique_ptr is empty afterwards; it stays
    // valid until install() destroys this prompter.
    ScriptedPrompter& installedPrompter = *prompter;
    install(std::move(prompter));
    return installedPrompter;
}

} // namespace prompts
