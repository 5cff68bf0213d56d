#pragma once

#include "platform/forms/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace forms {
class Label;
}

// The genre window: limits the main window's albums (and its random play) to one genre,
// or to the genres holding a word, or lifts that limit again.
class Genres : public forms::Form {
    Q_OBJECT
public:
    Genres();

    // Loads the window, or brings it forward when it is open, modeless above `owner`.
    static Genres& open(forms::Form& owner);

    forms::Label* Label3 = nullptr;  // "Select from top 20 genres found:"
    QComboBox* Combo2 = nullptr;     // the largest genres
    forms::Label* Label2 = nullptr;  // "Select from all genres found:"
    QComboBox* Combo1 = nullptr;     // every genre
    forms::Label* Label1 = nullptr;  // "Where genre contains the word:"
    QLineEdit* Text1 = nullptr;      // a word
    QPushButton* Command1 = nullptr; // "Okay"
    QPushButton* Command2 = nullptr; // "Cancel"
    QPushButton* Command3 = nullptr; // "Back to all Songs"

    void Combo1_Click();
    void Combo2_Click();
    void Text1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // Colours the window's own controls from the current colour texts.
    void applyLook();

    // The genre name of a combo entry: the text before its "  [Found: n]" count, or the
    // whole text when it has no count.
    static QString genreOf(const QString& entry);

protected:
    void Form_Load() override;

private:
    void applyFilter();
};
