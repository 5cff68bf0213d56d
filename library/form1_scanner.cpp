// The main window's side of the scanner: the openers of its tasks, and the covers it shows anew.
#include "app/form1.h"

#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "player/playermodule.h"

// Every task opens alike: the task named in `tagmode`, its page arranged by the scanner,
// the window shown over this one. While a walk runs the scanner keeps the task it has.
void form1::openScannerTask(const QString& task, const std::function<void(tagscan&)>& arrange) {
    if (forms::isLoaded<tagscan>() && forms::get<tagscan>().walking()) return;
    tagmode = task;
    tagscan& scanner = forms::get<tagscan>();
    arrange(scanner);
    scanner.Show(this);
}

void form1::mnuaddnew_Click() {
    openScannerTask(QStringLiteral("TagNew"), [this](tagscan& scanner) {
        scanner.showAddPage(ListAlbums->ListCount() == 0, markedAlbum());
    });
}

// The tag editor on the album last clicked; refused in jukebox mode. The album playing is
// stopped first when it is the one to be edited.
void form1::tagger() {
    if (Mode == app::mode::Jukemode) {
        prompts::MsgBox(QStringLiteral("Sorry - can't edit tags in JukeBox Mode!"), prompts::vbOKOnly,
                        app::apptitle, this);
        return;
    }
    openScannerTask(QStringLiteral("Tag"), [this](tagscan& scanner) {
        scanner.showEditorPage();
        if (LblPlaying->Caption() == markedAlbum()) app::stopplayer();
    });
}

void form1::mnualbumtags_Click() {
    tagger();
}

void form1::mnutagedit_Click() {
    tagger();
}

void form1::muncover_Click() {
    openScannerTask(QStringLiteral("Cover"), [](tagscan& scanner) { scanner.showCoverPage(); });
}

void form1::mnudelalb_Click() {
    openScannerTask(QStringLiteral("Delete"), [](tagscan& scanner) { scanner.showDeletePage(false); });
}

// The track selected in the track list.
void form1::mnudelsong_Click() {
    openScannerTask(QStringLiteral("DeleteSong"), [](tagscan& scanner) { scanner.showDeletePage(true); });
}

void form1::mnuren_Click() {
    openScannerTask(QStringLiteral("Rename"),
                    [this](tagscan& scanner) { scanner.showRenamePage(markedAlbum()); });
}

void form1::mnugenre_Click() {
    openScannerTask(QStringLiteral("Genre"),
                    [this](tagscan& scanner) { scanner.showGenrePage(markedAlbum()); });
}

void form1::cleantagscan() {
    forms::get<tagscan>().hidePanels();
}

// The slot last clicked shows the album, unless the grid has paged on since: the album's
// own slot, wherever it is, gets the picture.
void form1::coverChanged(const QString& album, const QString& coverFile) {
    for (int slot = 0; slot < X; ++slot) {
        const forms::Label* caption = (*Label1)[slot];
        forms::Image* cover = (*Image1)[slot];
        if (!caption || !cover || caption->Caption() != album) continue;
        if (const auto picture = forms::LoadPicture(coverFile, cover->size() * cover->devicePixelRatio()))
            cover->setPixmap(*picture);
    }
    if (LblPlaying->Caption() == album) {
        if (const auto picture =
                forms::LoadPicture(coverFile, ImagePic->size() * ImagePic->devicePixelRatio()))
            ImagePic->setPixmap(*picture);
    }
}
