/*
 * Maps the button bits of a message box to the answers it can give and picks the one that Esc
 * stands for.
 */
#include "platform/prompts/prompter.h"

namespace prompts {

QList<int> possibleAnswers(int buttons) {
    // The icon bits are masked off: vbYesNo + vbQuestion = 36, and 36 & 0x0F = 4 gives Yes, No.
    switch (buttons & 0x0F) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int cancelAnswer(int buttons) {
    const QList<int> answers = possibleAnswers(buttons);
    if (answers.contains(vbCancel)) return vbCancel;
    if (answers.contains(vbNo)) return vbNo;
    return answers.first();
}

} // namespace prompts
