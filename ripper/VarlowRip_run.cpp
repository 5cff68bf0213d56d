// The rip run: the ticked tracks one after another, each file catalogued once complete.

#include "ripper/VarlowRip.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/slider.h"
#include "platform/cd/caudiocdripper.h"
#include "platform/forms/label.h"
#include "platform/prompts/prompts.h"
#include "tables/song.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QString compilation = QStringLiteral("Multi-artist compilation");

} // namespace

void VarlowRip::cmdRip_Click() {
    const int ticked = tickedCount();
    if (ticked == 0) {
        prompts::MsgBox(QStringLiteral("No Tracks are selected!"), prompts::vbOKOnly, app::apptitle, this);
        return;
    }
    // The drive list is read again; the drive the user chose stays chosen.
    const QString chosen = cboDevices->currentText();
    cboDevices->clear();
    FillDrives();
    if (const int index = cboDevices->findText(chosen); index >= 0) cboDevices->setCurrentIndex(index);
    if (!discUnchanged()) {
        prompts::MsgBox(
            QStringLiteral(
                "It looks like this CD is no longer present - please hit Refresh to get new data."),
            prompts::vbOKOnly, app::apptitle, this);
        return;
    }
    stripArticle();
    QDir().mkpath(destination());
    cAudioCDRipper1->DeviceIndex = cboDevices->currentIndex();
    PrgTotal->setMax(ticked);
    PrgTotal->setValue(0); // each run counts from the start
    CurrentTrack = 1;
    rippedThisRun = 0;
    Label4->setCaption(QStringLiteral("Please wait..."));
    setRunning(true);
    RipTracks();
}

// The drive is opened again and its whole table of contents compared with the one
// listed: a disc swapped for one with the same first track is told apart too.
bool VarlowRip::discUnchanged() {
    return listedToc && cAudioCDRipper1->SelectDrive(cboDevices->currentIndex()) &&
           cAudioCDRipper1->DiscToc() == listedToc;
}

// With the article option on, "The Band" is filed as "Band".
void VarlowRip::stripArticle() {
    const auto stored = app::readSettings();
    const std::optional<int> article = stored ? app::CInt(stored->article) : std::nullopt;
    if (article == 1 && Text2->text().left(4).toLower() == QLatin1String("the "))
        Text2->setText(Text2->text().mid(4));
}

// What would change the disc or the destination under a running rip is locked.
void VarlowRip::setRunning(bool running) {
    for (QWidget* control : std::initializer_list<QWidget*>{cmdRip, Command1, cboDevices, Command4})
        control->setEnabled(!running);
}

// The next ticked track, from CurrentTrack on. A data track holds no music: it is passed
// over with a note and the run goes on.
void VarlowRip::RipTracks() {
    for (int i = CurrentTrack; i <= lvwTracks->topLevelItemCount(); ++i) {
        if (item(i)->checkState(colTrack) != Qt::Checked) continue;
        PrgTotal->setValue(PrgTotal->Value() + 1);
        if (item(i)->text(colType) != QLatin1String("Audio")) {
            setProgress(i, QStringLiteral("Passed over (data)"));
            continue;
        }
        CurrentTrack = i;
        setProgress(i, QStringLiteral("Ripping..."));
        ConvertTask(i);
        return;
    }
    setRunning(false);
    if (rippedThisRun == 0) {
        Label4->setCaption(QStringLiteral("Ready"));
        prompts::MsgBox(QStringLiteral("None of the ticked tracks is an audio track, so nothing was ripped."),
                        prompts::vbInformation, app::apptitle, this);
        return;
    }
    prompts::MsgBox(QStringLiteral("Track(s) successfully ripped and catalogued..."), prompts::vbInformation,
                    app::apptitle, this);
    forms::get<form1>().libraryChanged();
}

// Sets the ripper's format and its settings from the encoder choices; returns the file
// extension of that format ("" for none, which the ripper refuses).
QString VarlowRip::chooseFormat() {
    if (cboConvertTo->currentText() == QLatin1String("MP3")) {
        cAudioCDRipper1->OutputFormat = cAudioCDRipper::FormatMP3;
        cAudioCDRipper1->MP3Bitrate = cboMP3Bit->currentText().toInt();
        cAudioCDRipper1->MP3VBRMax = cboMP3VBRBit->currentText().toInt();
        cAudioCDRipper1->MP3VBR = chkMP3VBR->isChecked();
        cAudioCDRipper1->MP3VBRQuality = cboQualityMP3->currentIndex();
        return QStringLiteral(".mp3");
    }
    if (cboConvertTo->currentText() == QLatin1String("WMA")) {
        cAudioCDRipper1->OutputFormat = cAudioCDRipper::FormatWMA;
        cAudioCDRipper1->WMACodecIndex = cboWMACodecs->currentIndex();
        cAudioCDRipper1->WMAFormatIndex = cboWMAFormat->currentIndex();
        return QStringLiteral(".wma");
    }
    cAudioCDRipper1->OutputFormat = 0;
    return QString();
}

void VarlowRip::ConvertTask(int track) {
    QTreeWidgetItem* entry = item(track);
    lvwTracks->setCurrentItem(entry);
    cAudioCDRipper1->TrackNumber = track;
    const QString extension = chooseFormat();
    const QString number = entry->text(colTrack);
    const QString title = entry->text(colTitle);
    cAudioCDRipper1->OutputFile = trackFile(entry, extension);
    Label4->setCaption(QStringLiteral("Ripping:") + number + QStringLiteral(".  ") + title +
                       QStringLiteral("..."));

    const bool isCompilation = Combo1->currentText() == compilation;
    cAudioCDRipper1->TagAlbum = Text1->text();
    cAudioCDRipper1->TagArtist = Text2->text();
    cAudioCDRipper1->TagCompilation = isCompilation ? QStringLiteral("Compilation") : QString();
    cAudioCDRipper1->TagGenre = Combo2->currentText();
    cAudioCDRipper1->TagYear = txtyear->text();
    cAudioCDRipper1->TagTitle = title;
    cAudioCDRipper1->TagTrack = number;
    rippingRow = {number,
                  Text1->text(),
                  title,
                  Text2->text(),
                  Combo2->currentText(),
                  Combo1->currentText(),
                  txtyear->text(),
                  isCompilation ? Text1->text() : Text2->text() + QStringLiteral(" - ") + Text1->text(),
                  destination(),
                  cAudioCDRipper1->OutputFile};
    cAudioCDRipper1->StartRip();
}

void VarlowRip::setProgress(int track, const QString& text) {
    if (QTreeWidgetItem* entry = item(track)) entry->setText(colProgress, text);
}

bool VarlowRip::addSong(const SongRow& row) {
    auto library = app::openLibrary();
    auto rows = library ? library->OpenRecordset(songs::everyRowToAdd()) : nullptr;
    if (!rows || !rows->AddNew()) return false;
    const std::pair<const char*, QString> fields[] = {
        {"TrackNo", row.trackNo},
        {"Album", row.album},
        {"Title", row.title},
        {"Artist", row.artist},
        {"Genre", row.genre},
        {"Comment", row.comment},
        {"Dated", row.dated},
        {"DisplayName", row.displayName},
        {"AlbumArt", songs::noPicture},
        {"RootPath", row.rootPath},
        {"Path", row.path},
    };
    for (const auto& [column, value] : fields)
        rows->setField(QString::fromLatin1(column), value);
    return rows->Update();
}

void VarlowRip::cmdStop_Click() {
    cAudioCDRipper1->StopRip();
}

void VarlowRip::cAudioCDRipper1_RipProgress(int percent) {
    Progc->setValue(percent);
}

void VarlowRip::cAudioCDRipper1_TrackRipped() {
    // The file is complete but the library does not know it: the run ends, and the
    // user is told where the file is rather than that all went well.
    if (!addSong(rippingRow)) {
        endRun(QStringLiteral("The track was ripped to ") + rippingRow.path +
                   QStringLiteral(", but it could not be added to the library."),
               prompts::vbCritical);
        return;
    }
    setProgress(CurrentTrack, QStringLiteral("Done"));
    Label4->setCaption(QStringLiteral("Done."));
    ++rippedThisRun;
    ++CurrentTrack;
    RipTracks();
}

void VarlowRip::cAudioCDRipper1_RipStopped() {
    endRun(QStringLiteral("Stopped."), prompts::vbOKOnly);
}

void VarlowRip::cAudioCDRipper1_RipError(int code, const QString& text) {
    endRun(text + u'(' + QString::number(code) + u')', prompts::vbCritical);
}

// Ends the run with a message; the tracks done so far stay. A stopped or failed track
// has left no file and no row.
void VarlowRip::endRun(const QString& message, int icon) {
    setProgress(CurrentTrack, QStringLiteral("Ready"));
    Label4->setCaption(QStringLiteral("Stopped."));
    setRunning(false);
    prompts::MsgBox(message, icon, app::apptitle, this);
}
