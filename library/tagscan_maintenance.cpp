// Album maintenance: deleting an album or a track from the library (and, when asked, its
// files to the desktop's trash), setting an album's genre and renaming an album. These
// change the library only: never the tags, the cover files, the folders or playlists.
#include "library/tagscan.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/scanrules.h"
#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "player/playermodule.h"
#include "tables/song.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

namespace {

bool startsWithThe(const QString& text) {
    return text.left(4).toLower() == QLatin1String("the ");
}

} // namespace

// The trash never asks, so there is nothing to confirm.
bool tagscan::MoveToRecycleBin(const QString& FileSpec, bool NoConfirm) {
    Q_UNUSED(NoConfirm);
    return shell::moveToTrash(FileSpec);
}

void tagscan::Command12_Click() {
    const bool fromDisk = Check5->isChecked();
    const std::optional<QString> answer =
        fromDisk
            ? prompts::InputBox(QStringLiteral("Are you sure?  This will remove your target from Varlow and "
                                               "your disk! You must type \"yes\" to confirm..."),
                                app::apptitle, QString(), this)
            : prompts::InputBox(QStringLiteral("Are you sure?  This will remove your target from Varlow (but "
                                               "not delete it from your disk)"),
                                app::apptitle, QStringLiteral("yes"), this);
    if (!answer || answer->isEmpty()) return;
    form1& main = forms::get<form1>();
    if (*answer == QLatin1String("yes")) {
        if (main.tagmode != QLatin1String("Delete")) {
            deleteTrack(fromDisk);
            return;
        }
        deleteAlbum(fromDisk);
        if (main.LblPlaying->Caption() == app::selalbum) {
            main.SongsTidy->Clear();
            if (const auto noCover =
                    forms::LoadPicture(shell::assetPath(QStringLiteral("files/nocover.jpg"))))
                main.ImagePic->setPixmap(*noCover);
            main.LblPlaying->setCaption(QStringLiteral("Album deleted"));
        }
    }
    updater();
}

// The first row with the track's path goes (a second row of the same file stays); the
// main window keeps its track list until the album is clicked again.
void tagscan::deleteTrack(bool fromDisk) {
    const QString path = forms::shownCaption(Label3->Caption());
    QStringList stayed;
    {
        auto library = app::openLibrary();
        auto row = library ? library->OpenRecordset(fromDisk ? songs::trackFileToDelete(path)
                                                             : songs::trackToDelete(path))
                           : nullptr;
        if (row && !row->eof()) {
            if (fromDisk) {
                const QString file = row->text(1);
                if (!MoveToRecycleBin(file, true) && QFileInfo::exists(file)) stayed << file;
            }
            row->Delete();
        }
    }
    tellTrashFailures(stayed);
    prompts::MsgBox(QStringLiteral("Removed. Click on the Album Cover to refresh the Tracks list"),
                    prompts::vbOKOnly, app::apptitle, this);
    forms::Unload(*this);
}

// Every row of the album goes, each file to the trash first when asked; a row goes
// even when its file could not be trashed.
void tagscan::deleteAlbum(bool fromDisk) {
    if (fromDisk) app::stopplayer();
    QStringList stayed;
    {
        auto library = app::openLibrary();
        auto rows = library ? library->OpenRecordset(fromDisk ? songs::albumPathsToDelete(app::selalbum)
                                                              : songs::albumRowsToDelete(app::selalbum))
                            : nullptr;
        for (; rows && !rows->eof(); rows->MoveNext()) {
            if (fromDisk) {
                const QString file = rows->text(1);
                if (!MoveToRecycleBin(file, true) && QFileInfo::exists(file)) stayed << file;
            }
            rows->Delete();
        }
    }
    tellTrashFailures(stayed);
}

void tagscan::tellTrashFailures(const QStringList& stayed) {
    if (stayed.isEmpty()) return;
    prompts::MsgBox(
        QStringLiteral("These files could not be moved to the trash and are still on your disk:\n\n") +
            stayed.join(u'\n'),
        prompts::vbOKOnly | prompts::vbExclamation, app::apptitle, this);
}

// The genre of every track of the album, in the library only; the grid stays on its page.
void tagscan::Command23_Click() {
    {
        auto library = app::openLibrary();
        auto rows = library ? library->OpenRecordset(songs::albumGenres(app::selalbum)) : nullptr;
        const QString genre = Combo2->currentText();
        for (; rows && !rows->eof(); rows->MoveNext()) {
            rows->Edit();
            rows->setField(QStringLiteral("Genre"), genre.isEmpty() ? QVariant() : QVariant(genre));
            rows->Update();
        }
    }
    rebuildGridKeepingPage();
    hide();
    forms::Unload(*this);
}

void tagscan::Command24_Click() {
    hide();
    forms::Unload(*this);
}

// A new album name for every track of the album, in the library only: each row takes its
// own artist (less a leading "The", unless the album's display name starts with one),
// or the name alone for a compilation. The name is filed as the scan files album names,
// so that it makes a caption and a cover file name as any other album's does.
void tagscan::OKButton_Click() {
    {
        auto library = app::openLibrary();
        auto rows = library ? library->OpenRecordset(songs::albumNamesToRename(app::selalbum)) : nullptr;
        const bool compilation = Check8->isChecked();
        const QString name = scanrules::filedAlbum(Text2->text());
        for (; rows && !rows->eof(); rows->MoveNext()) {
            rows->Edit();
            QString artist = rows->text(QStringLiteral("Artist"));
            if (!startsWithThe(app::selalbum) && startsWithThe(artist)) artist = artist.mid(4);
            if (compilation) {
                rows->setField(QStringLiteral("DisplayName"), name);
                rows->setField(QStringLiteral("Comment"), QStringLiteral("Compilation"));
            } else {
                rows->setField(QStringLiteral("DisplayName"), artist + QStringLiteral(" - ") + name);
            }
            rows->Update();
        }
    }
    updater();
}
