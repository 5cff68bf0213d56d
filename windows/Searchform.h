#pragma once

#include "platform/forms/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace forms {
class Image;
class Label;
class ListBox;
} // namespace forms

// The search window: finds the tracks whose artist or title holds a word and, on a double
// click, turns the main window's grid to the hit's album or, opened in jukebox mode,
// queues the hit.
class Searchform : public forms::Form {
    Q_OBJECT
public:
    Searchform();

    // Loads the window, or brings it forward when it is open, modeless above `owner`.
    // Opened while the main window is in jukebox mode, its caption says so and its hits
    // go to the queue.
    static Searchform& open(forms::Form& owner);

    forms::Image* Image1 = nullptr;  // background picture
    forms::Label* Label1 = nullptr;  // hints and the outcome of a search
    QLineEdit* Text3 = nullptr;      // the search text
    QComboBox* Combo1 = nullptr;     // "Search Artists" or "Search Tracks"
    QPushButton* Command1 = nullptr; // "Find"
    forms::ListBox* List3 = nullptr; // one line per hit: title - album
    forms::ListBox* List2 = nullptr; // hidden: the album of each hit
    forms::ListBox* List1 = nullptr; // hidden: the file of each hit

    void finder();
    void Command1_Click();
    void Text3_KeyDown(int KeyCode, int Shift);
    void List3_DblClick();
    // Colours the window's own controls from the current colour texts.
    void applyLook();

protected:
    void Form_Load() override;

private:
    void jukeboxRoad();
    void albumRoad();
};
