// The main window's side of the scanner: the openers of its tasks, and the covers it shows anew.
#include "app/form1.h"

#include "library/tagscan.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"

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

void form1::cleantagscan() {
    forms::get<tagscan>().hidePanels();
}

// The slot last clicked shows the album, unless the grid has paged on since: the album's
// own slot, wherever it is, gets the picture.
void form1::coverChanged(const QString& album, const QString& coverFile) {
    for (int slot = 0; slot < X; ++slot) {
        const forms::Label* caption = (*Label1)[slot];
        QLabel* cover = (*Image1)[slot];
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
