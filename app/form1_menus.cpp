// The main window's menu entries and buttons that open the other windows, and the album
// menu's "Explore Folder".
#include "app/form1.h"

#include "app/modules.h"
#include "options/Options.h"
#include "platform/forms/caption.h"
#include "platform/forms/label.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "tables/song.h"
#include "windows/Genres.h"
#include "windows/Help.h"
#include "windows/Searchform.h"
#include "windows/Statistics.h"

#include <QFileInfo>

std::optional<QString> form1::markedAlbum() const {
    const forms::Label* clicked = (*Label1)[marker];
    return clicked ? std::optional<QString>(clicked->Caption()) : std::nullopt;
}

void form1::mnuOpt_Click() {
    forms::get<Options>().open();
}

void form1::mnusearch_Click() {
    Searchform::open(*this);
}

void form1::mnugenreplay_Click() {
    Genres::open(*this);
}

void form1::mnustats_Click() {
    Statistics::open(*this);
}

void form1::mnuhelp_Click() {
    Help::open(*this);
}

void form1::Image10_Click() {
    Help::open(*this);
}

// The desktop's file manager on the album's folder, the folder handed over as one
// argument. An album whose folder the library does not name, or whose folder is gone,
// opens nothing: the user is told instead, as when the desktop has no file manager to start.
void form1::mnuexp_Click() {
    const QString album = markedAlbum().value_or(QString());
    QString folder;
    if (auto rows = app::openQuery(songs::albumFolder(album)); rows && !rows->eof()) folder = rows->text(0);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        prompts::MsgBox(QStringLiteral("Varlow cannot find the folder of \"%1\".").arg(album) +
                            (folder.isEmpty() ? QString() : QStringLiteral("\n\n") + folder),
                        prompts::vbOKOnly, app::apptitle, this);
        return;
    }
    if (!shell::openExternally(folder))
        prompts::MsgBox(QStringLiteral("Varlow could not start a file manager on the folder of \"%1\".\n\n")
                                .arg(forms::shownCaption(album)) +
                            folder,
                        prompts::vbOKOnly, app::apptitle, this);
}
