#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace prompts {

// Buttons and icons of a message box, added together as the old constants were.
enum : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64
};

// The button that closed a message box.
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The answers a message box with these buttons (icon bits ignored) can give, in the
// order its buttons are shown; an unknown button set is OK only.
QList<int> possibleAnswers(int buttons);
// The answer of a message box closed by Esc or its close button.
int cancelAnswer(int buttons);

// Every question the program asks a person goes through one Prompter, so tests can
// answer them without a person.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Returns one of vbOK..vbNo. Closing the box by Esc or its close button gives the
    // cancel-like answer (vbCancel, vbNo for Yes/No, vbOK for OK only, vbAbort for
    // Abort/Retry/Ignore).
    virtual int msgBox(QWidget* owner, const QString& prompt, int buttons, const QString& title) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // filter in the old form "JPG files (*.jpg)|*.JPG|GIF files (*.gif)|*.GIF"; patterns
    // match without regard to letter case. Only an existing file can be chosen.
    // "" when cancelled.
    virtual QString openFile(QWidget* owner, const QString& title, const QString& filter,
                             const QString& startFolder) = 0;
    // nullopt when cancelled.
    virtual std::optional<QColor> chooseColour(QWidget* owner, const QColor& initial) = 0;
    // nullopt when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) = 0;
    // Existing folders only; "" when cancelled. No trailing "/".
    virtual QString browseForFolder(QWidget* owner, const QString& title, const QString& startFolder) = 0;
};

} // namespace prompts
