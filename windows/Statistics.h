#pragma once

#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"

#include <QString>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
namespace forms {
class Label;
class ListBox;
} // namespace forms

// The statistics window: the numbers of tracks, artists and albums, the ten most played
// artists with a cover each (one cover changes every four seconds), the 30 most played
// tracks and the five largest genres; its buttons write and open the report pages.
class Statistics : public forms::Form {
    Q_OBJECT
public:
    Statistics();

    // Loads the window, or brings it forward when it is open, modeless above `owner`.
    // A window loaded afresh shows "Loading..." while it gathers its figures.
    static Statistics& open(forms::Form& owner);
    // Colours the window from the colour values and the background picture.
    void applyLook();

    void Timer1_Timer();
    void Command1_Click(); // "Done"
    void Command2_Click(); // "Top 30 Artists"
    void Command3_Click(); // "Top 100 Tracks"
    void Command4_Click(); // "All Albums"
    void Command5_Click(); // "All Genres"

    QFrame* Picture1 = nullptr; // content panel
    QLabel* Image2 = nullptr;   // background picture
    QFrame* Picture3 = nullptr;
    QFrame* Picture4 = nullptr;
    QFrame* Picture5 = nullptr;
    forms::Label* Label2 = nullptr; // "Tracks: "
    forms::Label* Label3 = nullptr; // "Artists: "
    forms::Label* Label4 = nullptr; // "Albums: "
    forms::Label* Label7 = nullptr;
    QFrame* Picture2 = nullptr;                                // the ten artist slots
    std::unique_ptr<forms::ControlArray<QLabel>> Image1;       // artist covers
    std::unique_ptr<forms::ControlArray<forms::Label>> Label1; // artist names
    forms::Label* Label5 = nullptr;
    forms::ListBox* List2 = nullptr; // top genres
    forms::Label* Label6 = nullptr;
    forms::ListBox* List1 = nullptr; // top tracks
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Picture6 = nullptr; // "Loading..." panel
    forms::Label* Label8 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createSlots();
    void createButtons();
    void fill();
    void fillTopArtists();
    void showCover(int slot);
    bool hasArtist(int slot) const;

    bool fillPending = false;
};
