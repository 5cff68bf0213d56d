#pragma once

#include "platform/forms/form.h"

class QMenu;
namespace forms {
class Label;
class ListBox;
class MenuArray;
} // namespace forms

// The track-listing window: the tracks of one album, any of which a click adds to a user
// playlist.
class Form3 : public forms::Form {
    Q_OBJECT
public:
    Form3();

    // Shows the window, owned by `owner`, for the album `album` (its display name).
    void showAlbum(const QString& album, forms::Form* owner);

    // Lists the album's tracks (once per window) and builds the playlist menu anew.
    void Form_Activate() override;
    void List1_Click();
    void mnuplaylists_Click(int Index);

    forms::Label* Label1 = nullptr;           // the album's display name
    forms::ListBox* List1 = nullptr;          // "track number - title"
    forms::ListBox* List3 = nullptr;          // hidden: the bare title of each entry of List1
    QMenu* mnuOpt3 = nullptr;                 // "Options", popped up over a clicked track
    QMenu* mnuaddtofs = nullptr;              // "Add to Playlist"
    forms::MenuArray* mnuplaylists = nullptr; // one item per playlist

protected:
    void Form_Load() override;

private:
    void listTracks();

    bool listed = false;
};
