// The tag editor's pictures: the track's tag picture and the album's cover file, each
// with a menu of its own to change it.
#include "library/tagscan.h"

#include "app/modules.h"
#include "library/coverfile.h"
#include "library/datacontrol.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "platform/tags/tagcomponent.h"
#include "tables/song.h"

#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QMenu>

namespace {

const QString pictureName = QStringLiteral("WM/Picture");

} // namespace

void tagscan::createPictureMenus() {
    imgmnu = new QMenu(QStringLiteral("ImagesMenu"), this);
    mnuimgtag = imgmnu->addAction(QStringLiteral("Add an Image to Tag"));
    mnudeltag = imgmnu->addAction(QStringLiteral("Delete an Image from tag"));
    mnusavetag = imgmnu->addAction(QStringLiteral("Save Tag Image to Disk"));
    mnuimg2 = new QMenu(QStringLiteral("image2mnu"), this);
    mnueditimg = mnuimg2->addAction(QStringLiteral("Add/Edit Image"));

    connect(ImgCover, &forms::Image::Click, this, &tagscan::ImgCover_Click);
    connect(LocImage, &forms::Image::Click, this, &tagscan::LocImage_Click);
    connect(mnuimgtag, &QAction::triggered, this, &tagscan::mnuimgtag_Click);
    connect(mnudeltag, &QAction::triggered, this, &tagscan::mnudeltag_Click);
    connect(mnusavetag, &QAction::triggered, this, &tagscan::mnusavetag_Click);
    connect(mnueditimg, &QAction::triggered, this, &tagscan::mnueditimg_Click);
}

void tagscan::ImgCover_Click() {
    imgmnu->popup(QCursor::pos());
}

void tagscan::LocImage_Click() {
    mnuimg2->popup(QCursor::pos());
}

void tagscan::showPictureFailure(const QString& message) {
    prompts::MsgBox(message, prompts::vbOKOnly | prompts::vbExclamation, app::apptitle, this);
}

// The chosen picture goes into the track's tags; the tag picture then shown becomes the
// album's hidden cover file, the one the folder walk makes from the tags, and the track's
// row names it.
void tagscan::mnuimgtag_Click() {
    const QString track = txtSourceFile->Caption();
    if (track.isEmpty()) return;
    const QString chosen = prompts::OpenFile(QString(), pictureFilter(), rootpath->text(), this);
    if (chosen.isEmpty()) return;
    const tags::ResultCode added = cTags->AddPicture(track, chosen, QStringLiteral("Cover Comment."));
    // Finding the row shows its filed values in the bound boxes; the tags read after it
    // show what the file holds again, as a move in the grid does.
    const bool found = DBsong->FindFirst(songs::pathIs(track));
    ReadTags(track);
    if (added != tags::ResultCode::Success) {
        showTagWriteFailure(added, track);
        return;
    }
    if (!found || coverData.isEmpty()) return;
    const QString cover =
        rootpath->text() + QStringLiteral("ZZZ_") + Combotxt->text() + QStringLiteral(".jpg");
    if (!writeCoverFile(cover, coverData)) return;
    DBsong->setText(textimg, cover);
    showLocalImage(cover);
}

// The album's cover file and its rows stay as they are.
void tagscan::mnudeltag_Click() {
    const QString index = Tag(ImgCover);
    if (index.isEmpty()) return;
    const QString track = txtSourceFile->Caption();
    const tags::ResultCode deleted = cTags->DeleteAttribute(track, index.toInt(), pictureName);
    clearPicture();
    ReadTags(track);
    if (deleted != tags::ResultCode::Success) showTagWriteFailure(deleted, track);
}

// A copy of the tag picture beside the album's tracks, under a number no file there has.
void tagscan::mnusavetag_Click() {
    if (coverData.isEmpty()) return;
    const QString stem = rootpath->text() + QStringLiteral("ZZZ_") + Combotxt->text();
    const QString copy = coverfile::freeNumberedName(stem, 100);
    if (copy.isEmpty() || !coverfile::write(copy, coverData))
        showPictureFailure(QStringLiteral("The tag picture could not be saved in ") + rootpath->text());
}

// The chosen picture replaces the one in the album's cover file, which keeps its name;
// an album without a cover file gets the hidden one the folder walk would make, and all
// its rows name it. The preview shows the picture once the file holds it.
void tagscan::mnueditimg_Click() {
    const QString chosen = prompts::OpenFile(QString(), pictureFilter(), rootpath->text(), this);
    if (chosen.isEmpty()) return;
    const QByteArray picture = coverfile::readPicture(chosen);
    if (picture.isEmpty()) {
        showPictureFailure(chosen + QStringLiteral(" is no picture that can be read."));
        return;
    }

    auto library = app::openLibrary();
    auto first = library ? library->OpenRecordset(songs::albumFolderAndCover(app::selalbum)) : nullptr;
    if (!first || first->eof()) return;
    const QString folder = first->text(0);
    QString cover = first->text(1);
    first.reset();
    const bool named = coverfile::isCoverFile(cover);
    if (!named) cover = folder + QStringLiteral("ZZZ_") + app::selalbum + QStringLiteral(".jpg");
    if (!writeCoverFile(cover, picture)) return;
    showLocalImage(cover);
    if (!named && !setAlbumCover(*library, cover)) {
        showPictureFailure(QStringLiteral("The album's tracks could not be given the cover file ") + cover);
        return;
    }
    DBsong->setText(textimg, cover);
}

// A cover file, hidden as the folder walk makes them (one that cannot be hidden is still
// used); the user hears of one that cannot be written.
bool tagscan::writeCoverFile(const QString& path, const QByteArray& picture) {
    if (coverfile::write(path, picture)) {
        shell::setHidden(path, true);
        return true;
    }
    showPictureFailure(QStringLiteral("The cover file ") + path + QStringLiteral(" could not be written."));
    return false;
}
