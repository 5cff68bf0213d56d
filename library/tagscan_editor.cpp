// The tag editor: the album's tracks in a grid, the tags of the track in hand in the
// boxes, and one attribute at a time saved into the file. The file is written first;
// the library row follows through the data control, which writes only what a save (or
// the display-name rule) changed.
#include "library/tagscan.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/datacontrol.h"
#include "library/scanrules.h"
#include "options/skins.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "platform/tags/tagcomponent.h"
#include "tables/song.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>

namespace {

// The grid's columns of the values the editor saves.
enum GridColumn {
    TrackNoColumn = 2,
    AlbumColumn = 3,
    TitleColumn = 4,
    ArtistColumn = 5,
    GenreColumn = 6,
    DatedColumn = 8,
    DisplayNameColumn = 9
};

const QString compilation = QStringLiteral("Compilation");

const QColor editing = forms::colourFromNumber(0xC0FFFF); // light yellow
const QColor saved = forms::colourFromNumber(0xFFFFFF);

// A box being edited or just saved takes its colour; its text, which the window's look
// may have made pale for a dark panel, stays readable on it.
void markBox(QLineEdit* box, const QColor& colour) {
    forms::setBackColor(box, colour);
    app::keepTextReadable(box->parentWidget());
}

} // namespace

void tagscan::Command15_Click() {
    if (!saveAttribute(txtAlbum, QStringLiteral("WM/AlbumTitle"), AlbumColumn)) return;
    markBox(txtAlbum, saved);
    Command11->setEnabled(false);
    checks();
}

void tagscan::Command16_Click() {
    if (!saveAttribute(txtTitle, QStringLiteral("Title"), TitleColumn)) return;
    markBox(txtTitle, saved);
    Command11->setEnabled(false);
}

void tagscan::Command17_Click() {
    if (saveAttribute(cboGenre, QStringLiteral("WM/Genre"), GenreColumn)) Command11->setEnabled(false);
}

void tagscan::Command18_Click() {
    if (saveAttribute(txtTrackNum, QStringLiteral("WM/TrackNumber"), TrackNoColumn))
        Command11->setEnabled(false);
}

void tagscan::Command9_Click() {
    if (saveAttribute(txtyear, QStringLiteral("WM/Year"), DatedColumn)) Command11->setEnabled(false);
}

// The artist's display name is worked out before its grid cell is written.
void tagscan::cmdSaveArtist_Click() {
    if (!writeAttribute(txtArtist, QStringLiteral("Author"))) return;
    ReadTags(txtSourceFile->Caption());
    DBsong->edited(txtArtist);
    checks();
    setGridCell(ArtistColumn, DBsong->filed(txtArtist));
    markBox(txtArtist, saved);
}

// One attribute into the file, then the boxes show what the file now holds (so a second
// save modifies the attribute the first one added), then the grid. The box's column is
// written into the row at the data control's next move.
bool tagscan::saveAttribute(QLineEdit* box, const QString& name, int column) {
    if (!writeAttribute(box, name)) return false;
    ReadTags(txtSourceFile->Caption());
    DBsong->edited(box);
    setGridCell(column, DBsong->filed(box));
    return true;
}

// Modifies the attribute whose index the box holds from this file's last read, or adds
// it. A failure is shown, and the boxes are read again from the file, so that no row
// takes a value the file refused: a box whose attribute the file lacks keeps what was
// typed, unless an earlier save emptied it.
bool tagscan::writeAttribute(QLineEdit* box, const QString& name) {
    const QString file = txtSourceFile->Caption();
    const QString index = Tag(box);
    const QString text = box->text();
    const tags::ResultCode result = index.isEmpty() ? cTags->AddAttribute(file, name, text)
                                                    : cTags->ModifyAttribute(file, index.toInt(), name, text);
    if (result == tags::ResultCode::Success) return true;
    showTagWriteFailure(result, file);
    ReadTags(file);
    if (Tag(box).isEmpty() && DBsong->isEdited(box)) box->clear();
    return false;
}

// A write that failed for want of room says so, as the scanner does, rather than that a
// file could not be written.
void tagscan::showTagWriteFailure(tags::ResultCode result, const QString& file) {
    const QString message = result == tags::ResultCode::ErrorWritingFile && noRoomToRewrite(file)
                                ? QStringLiteral("There is no room left on the disk.")
                                : errortext(static_cast<quint32>(result));
    prompts::MsgBox(message, prompts::vbOKOnly | prompts::vbExclamation, app::apptitle, this);
}

// A tag is written into a copy made beside the file: whether the disk refuses the room
// that copy takes.
bool tagscan::noRoomToRewrite(const QString& file) {
    QTemporaryFile probe(QFileInfo(file).absolutePath() + QStringLiteral("/.varlow-room-XXXXXX"));
    if (!probe.open()) return errno == ENOSPC || errno == EDQUOT;
    const int refused = ::posix_fallocate(probe.handle(), 0, std::max<qint64>(1, QFileInfo(file).size()));
    return refused == ENOSPC || refused == EFBIG || refused == EDQUOT;
}

void tagscan::setGridCell(int column, const QString& text) {
    if (QTableWidgetItem* cell = grid->item(grid->currentRow(), column)) cell->setText(text);
}

// The display name follows artist and album (without a leading "The" when Check4 is
// ticked), or the album alone for a compilation, whose comment the file and the row
// then carry; unticking it turns that comment into "None". The comment goes into the
// file first: when the file refuses it, nothing changes.
bool tagscan::checks() {
    const QString before = txtDescription->text();
    if (Check1->isChecked())
        txtDescription->setText(compilation);
    else if (before == compilation)
        txtDescription->setText(QStringLiteral("None"));
    if (!savecomment()) {
        txtDescription->setText(before);
        return false;
    }
    DBsong->edited(txtDescription);
    DBsong->setText(Combotxt, scanrules::displayName(txtArtist->text(), txtAlbum->text(), Check1->isChecked(),
                                                     Check4->isChecked()));
    setGridCell(DisplayNameColumn, Combotxt->text());
    return true;
}

// An added comment, or one emptied (which removes it from the file), changes the
// numbering of the file's attributes: the boxes are read again then.
bool tagscan::savecomment() {
    const bool renumbers = Tag(txtDescription).isEmpty() || txtDescription->text().isEmpty();
    if (!writeAttribute(txtDescription, QStringLiteral("Description"))) return false;
    if (renumbers) ReadTags(txtSourceFile->Caption());
    return true;
}

void tagscan::Check1_Click() {
    filingBoxClicked(Check1);
}

void tagscan::Check4_Click() {
    filingBoxClicked(Check4);
}

// A filing box the user changed holds for every track shown after it (grid_Click); one
// whose comment the file refuses goes back as it was.
void tagscan::filingBoxClicked(QCheckBox* box) {
    if (checks()) {
        filingTicked = true;
        return;
    }
    const QSignalBlocker quiet(box);
    box->setChecked(!box->isChecked());
}

void tagscan::txtAlbum_Click() {
    markBox(txtAlbum, editing);
}

void tagscan::txtTitle_Click() {
    markBox(txtTitle, editing);
}

void tagscan::txtArtist_Click() {
    markBox(txtArtist, editing);
}

// Another track chosen in the grid (by mouse or keys): the row in hand is written, the
// new track's row and tags are shown, and the display-name boxes preview the rule for it.
// The preview writes nothing unless the user has changed a filing box since the editor
// opened: each track shown is then filed as the boxes say, as the tick filed the first.
void tagscan::grid_Click() {
    const QTableWidgetItem* id = grid->item(grid->currentRow(), 1);
    if (!id || id->text() == Label16->Caption()) return;
    if (const auto standBy = forms::LoadPicture(shell::assetPath(QStringLiteral("files/nocover.jpg"))))
        LocImage->setPixmap(*standBy);
    setCursor(Qt::WaitCursor);
    DBsong->FindFirst(songs::idIs(id->text()));
    ReadTags(txtSourceFile->Caption());
    unsetCursor();
    LocalImage();
    const QString filed =
        scanrules::displayName(txtArtist->text(), txtAlbum->text(), Check1->isChecked(), Check4->isChecked());
    const bool refiled =
        filed != Combotxt->text() || Check1->isChecked() != (txtDescription->text() == compilation);
    if (filingTicked && refiled) {
        checks();
        return;
    }
    Combotxt->setText(filed);
    if (Check1->isChecked())
        txtDescription->setText(compilation);
    else if (txtDescription->text() == compilation)
        txtDescription->clear();
}

// Writes the row in hand and lists the album's tracks again; when none is left under the
// album's name (its display name was changed), the track in hand alone.
void tagscan::fresher() {
    const int shownRow = grid->currentRow();
    const QString id = Label16->Caption();
    DBsong->Refresh();
    if (grid->rowCount() < 1 && !id.isEmpty()) {
        DBsong->setRecordSource(songs::rowById(id));
        DBsong->Refresh();
    }
    if (QTableWidgetItem* top = grid->item(shownRow, TitleColumn))
        grid->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

void tagscan::Command3_Click() {
    fresher();
    DBsong->Close();
    form1& main = forms::get<form1>();
    ImgCover->setPixmap(main.ImageBank1->pixmap());
    if (main.LblPlaying->Caption() == app::selalbum) main.SongsTidy->Clear();
    updater();
}

void tagscan::Command11_Click() {
    forms::Unload(*this);
}

void tagscan::Combotxt_Change() {
    showDisplayNamePreview();
}

void tagscan::showDisplayNamePreview() {
    Label4->setCaption(Check1->isChecked()
                           ? QStringLiteral("Album is marked as a Multi-artist Compilation:  It will be "
                                            "displayed as:   ") +
                                 Combotxt->text()
                           : QStringLiteral("Album will be displayed as:   ") + Combotxt->text());
}
