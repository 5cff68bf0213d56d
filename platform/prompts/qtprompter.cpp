/*
 * Shows each prompt as a modal Qt dialog parented by parentFor() and maps the result back to
 * Prompter answers: message boxes through possibleAnswers() and cancelAnswer(), file dialogs
 * through nameFilters() and existingFolderOrHome(). A cancelled dialog gives nullopt or "", as the
 * interface requires.
 */
#include "platform/prompts/qtprompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace prompts {
namespace {

// A dialog stands centred over its parent; one whose window is not on screen yet (a
// message while the main window loads) would place it wherever that hidden window lies,
// so it is centred on the screen instead.
QWidget* parentFor(QWidget* owner) {
    // With no owner and no active window, the dialog gets no parent.
    QWidget* parent = owner ? owner : QApplication::activeWindow();
    return parent && parent->window()->isVisible() ? parent : nullptr;
}

QMessageBox::StandardButton standardButton(int answer) {
    switch (answer) {
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    default:
        // vbOK and any unknown answer become Ok.
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon icon(int buttons) {
    // For example, vbYesNo + vbExclamation = 52, and 52 & 0x70 = 48 gives Warning; a value that
    // matches no constant, such as 80, gives no icon.
    switch (buttons & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString existingFolderOrHome(const QString& folder) {
    // An empty path, or one that is not a directory, falls back to the home folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// Qt's own file dialog: its name filters match without regard to letter case (the old
// filters write "*.JPG" for files named "x.jpg"), and it behaves alike on every desktop.
void useQtFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}

} // namespace

int QtPrompter::msgBox(QWidget* owner, const QString& prompt, int buttons, const QString& title) {
    QMessageBox box(parentFor(owner));
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    box.setIcon(icon(buttons));
    const QList<int> answers = possibleAnswers(buttons);
    for (const int answer : answers)
        box.addButton(standardButton(answer));
    // The first button shown is the default, e.g. Yes for Yes/No.
    box.setDefaultButton(standardButton(answers.first()));
    box.setEscapeButton(box.button(standardButton(cancelAnswer(buttons))));
    box.exec();
    for (const int answer : answers)
        if (box.clickedButton() == box.button(standardButton(answer))) return answer;
    // Reached when clickedButton() matches none of the added buttons; the cancel-like answer
    // stands in.
    return cancelAnswer(buttons);
}

std::optional<QString> QtPrompter::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                            const QString& defaultText) {
    QInputDialog dialog(parentFor(owner));
    dialog.setWindowTitle(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    // Every label in the dialog is switched to plain text, so the prompt is never read as rich
    // text.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(defaultText);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString QtPrompter::openFile(QWidget* owner, const QString& title, const QString& filter,
                             const QString& startFolder) {
    // An empty title becomes "Open".
    QFileDialog dialog(parentFor(owner), title.isEmpty() ? QStringLiteral("Open") : title,
                       existingFolderOrHome(startFolder));
    useQtFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(filter);
    // A filter that yields no pairs leaves the dialog's default filter in place.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted) return QString();
    // value(0) gives "" if no file is selected.
    return dialog.selectedFiles().value(0);
}

std::optional<QColor> QtPrompter::chooseColour(QWidget* owner, const QColor& initial) {
    QColorDialog dialog(initial, parentFor(owner));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> QtPrompter::chooseFont(QWidget* owner, const QFont& initial) {
    QFontDialog dialog(initial, parentFor(owner));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedFont();
}

QString QtPrompter::browseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
    QFileDialog dialog(parentFor(owner), title, existingFolderOrHome(startFolder));
    useQtFileDialog(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QString folder = dialog.selectedFiles().value(0);
    // cleanPath drops a trailing "/" and resolves "." and "..", so "/home/a/b/../" becomes
    // "/home/a".
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QStringList nameFilters(const QString& oldFilter) {
    // Matches only a last bracketed group with nothing but blanks after it.
    static const QRegularExpression ownPatterns(R"(\s*\([^()]*\)\s*$)");
    const QStringList parts = oldFilter.split('|');
    QStringList filters;
    // The parts are read in pairs of description and patterns; a last description with no pattern
    // part is ignored. For "JPG files (*.jpg)|*.JPG" the pair gives "JPG files (*.jpg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts))
            if (!pattern.trimmed().isEmpty()) patterns << pattern.trimmed().toLower();
        // A pair whose pattern part is empty or only blanks adds no filter.
        if (patterns.isEmpty()) continue;
        QString description = parts[i].trimmed().remove(ownPatterns);
        // A blank description, as in "|*.TXT;*.LOG", borrows the patterns: "*.txt *.log (*.txt
        // *.log)".
        if (description.isEmpty()) description = patterns.join(' ');
        filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

} // namespace prompts
