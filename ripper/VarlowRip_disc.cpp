// Reading the disc and naming its tracks from the CD database.

#include "ripper/VarlowRip.h"

#include "app/modules.h"
#include "platform/cd/caudiocdripper.h"
#include "platform/cd/cfreedb.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Timer1_Timer compares the status line with checking and closing to tell how far the lookup got.
// cFreeDB1_StatusText writes that line, so these texts must match what the lookup reports.
const QString checking = QStringLiteral("Checking...");
const QString closing = QStringLiteral("Closing");
const QString notConnected = QStringLiteral("Did Not Connect to FreeDB!");
const QString noDrive = QStringLiteral("Please select a legal audio CD drive.");

// Pads to width 2 with '0', so 7 gives "07" and 12 gives "12". A number of three digits or more is
// not cut.
QString twoDigits(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Selects the first entry named `name`, or the last entry when none is; nothing in an
// empty list.
void pick(QComboBox* combo, const QString& name) {
    // The loop never tests the last entry, so that entry is chosen whether or not it matches. With
    // entries A, B, C and name "B", i stops at 1.
    const int last = combo->count() - 1;
    int i = 0;
    while (i < last && combo->itemText(i) != name)
        ++i;
    if (last >= 0) combo->setCurrentIndex(i);
}

} // namespace

void VarlowRip::allinfo() {
    FillDrives();
    // The old table of contents is dropped first, so if the drive cannot be selected,
    // discUnchanged later refuses to rip.
    listedToc.reset();
    if (cAudioCDRipper1->SelectDrive(cboDevices->currentIndex())) {
        if (!cAudioCDRipper1->DiscInDrive()) return noDisc();
        // The table of contents is kept even when no track is ready, and cmdRip_Click compares the
        // disc with it.
        listedToc = cAudioCDRipper1->DiscToc();
        if (cAudioCDRipper1->DiscReady()) {
            for (int n = 1; n <= cAudioCDRipper1->TrackCount(); ++n) {
                auto* track = new QTreeWidgetItem(lvwTracks);
                track->setText(colTrack, twoDigits(n));
                track->setText(colLength, cAudioCDRipper1->TrackLength(n));
                track->setText(colType, cAudioCDRipper1->IsAudioTrack(n) ? QStringLiteral("Audio")
                                                                         : QStringLiteral("Daten"));
                track->setText(colProgress, QStringLiteral("Ready"));
                // Every track starts ticked, data tracks too; RipTracks passes over the ones whose
                // type is not "Audio".
                track->setCheckState(colTrack, Qt::Checked);
            }
        } else {
            prompts::MsgBox(QStringLiteral("No audio tracks found."), prompts::vbOKOnly, app::apptitle, this);
        }
        // A disc without tracks ends here: no encoder choices and no lookup.
        if (lvwTracks->topLevelItemCount() == 0) return;
        item(1)->setSelected(false);
    }
    // This runs even when the drive cannot be selected, so the encoder choices are filled either
    // way.
    identify();
}

// The drive opened but holds no disc.
void VarlowRip::noDisc() {
    prompts::MsgBox(QStringLiteral("There is no CD in the drive."), prompts::vbInformation, app::apptitle,
                    this);
    CDPresent = false;
    Label4->setCaption(QStringLiteral("Ready..."));
    identify();
}

void VarlowRip::identify() {
    cboConvertTo->addItems({QStringLiteral("MP3"), QStringLiteral("WMA")});
    FillWMACodecs();
    pick(cboWMACodecs, QStringLiteral("Windows Media Audio 9.2"));
    pick(cboWMAFormat, QStringLiteral("128 kbps, 44 kHz, stereo (A/V) CBR"));
    cboMP3Bit->setCurrentText(QStringLiteral("128"));
    cboQualityMP3->setCurrentIndex(4);
    cboMP3VBRBit->setCurrentText(QStringLiteral("128"));
    chkMP3VBR->setChecked(true);
    cboConvertTo->setCurrentText(QStringLiteral("MP3"));

    // lblID holds the id that cFreeDB1_DiscId reported. Empty or "0" means there is no id to look
    // up.
    if (lblID->Caption().isEmpty() || lblID->Caption() == QLatin1String("0")) {
        prompts::MsgBox(noDrive, prompts::vbInformation, app::apptitle, this);
        // No lookup starts: the status line keeps saying why, not "Checking...".
        Label4->setCaption(noDrive);
        return;
    }
    prepareLookup();
    if (!cFreeDB1->IsOnline()) return offline();
    // The count starts again for each query, so the give-up limits in Timer1_Timer measure this
    // lookup only.
    TimerTicks = 0;
    cFreeDB1->Query();
    // Without a disc the timer does not start, so no fallback titles follow and Rip is not enabled
    // from here.
    if (CDPresent) Timer1->start();
}

void VarlowRip::prepareLookup() {
    // The lookup's server and greeting are set again before every query.
    cFreeDB1->Server = cFreeDB::DefaultServer();
    cFreeDB1->Port = 8880;
    cFreeDB1->HelloUser = QStringLiteral("clsCDDB");
    cFreeDB1->HelloHost = QStringLiteral("localhost");
    cFreeDB1->ClientName = QStringLiteral("clsCDDB");
    cFreeDB1->ClientVersion = QStringLiteral("v0.5");
}

void VarlowRip::offline() {
    prompts::MsgBox(QStringLiteral("There is no internet connection to find track data..."),
                    prompts::vbInformation, app::apptitle, this);
    // The names are settled before the fallback titles are put in, the same order giveUp uses.
    settleNames();
    if (CDPresent) enableRip();
    Label4->setCaption(notConnected);
    TimerTicks = 0;
    fallbackTitles();
}

// Polls once per tick until the first title arrives in List1, and any title ends the wait.
// Example: status "Closing" at tick 4 gives up with "not found", status "Checking..." at tick 6
// gives up as not connected, and any status at tick 9 gives up as failed.
void VarlowRip::Timer1_Timer() {
    setCursor(Qt::WaitCursor);
    ++TimerTicks;
    if (List1->ListCount() > 0) {
        Timer1->stop();
        fillTitles();
        settleNames();
        Label4->setCaption(QStringLiteral("Ready"));
        enableRip();
        unsetCursor();
        return;
    }
    // Each give-up zeroes the count, so at most one of these fires in a tick.
    if (Label4->Caption() == closing && TimerTicks > 3)
        giveUp(QStringLiteral("Track names not found in Database"));
    if (Label4->Caption() == checking && TimerTicks > 5) giveUp(notConnected);
    if (TimerTicks > 8) giveUp(QStringLiteral("Track name retrieval failed."));
}

// The lookup is over without titles: a late answer must not rename the tracks after
// the fallback titles are in.
void VarlowRip::giveUp(const QString& message) {
    Timer1->stop();
    cFreeDB1->CancelQuery();
    settleNames();
    enableRip();
    Label4->setCaption(message);
    TimerTicks = 0;
    fallbackTitles();
    unsetCursor();
}

void VarlowRip::enableRip() {
    cmdRip->setEnabled(true);
    cmdStop->setEnabled(true);
}

// Adds "Track 1" to "Track N" for the N listed tracks and selects the first entry, so fillTitles
// starts from it. giveUp runs only while List1 is empty, so these are then the only entries.
void VarlowRip::fallbackTitles() {
    for (int n = 1; n <= lvwTracks->topLevelItemCount(); ++n)
        List1->AddItem(QStringLiteral("Track ") + QString::number(n));
    List1->setListIndex(0);
    fillTitles();
}

// The titles go to the tracks by the order in which they came, from List1's selected entry on.
void VarlowRip::fillTitles() {
    // ListIndex is -1 when nothing is selected, and then no title is set.
    const int first = List1->ListIndex();
    if (first < 0) return;
    // Entry i names row i+1, and the loop stops at the shorter list. Example: 12 titles and 10
    // tracks name rows 1 to 10, and titles 11 and 12 are dropped.
    for (int i = first; i < List1->ListCount() && i < lvwTracks->topLevelItemCount(); ++i)
        item(i + 1)->setText(colTitle, List1->List(i));
}

void VarlowRip::cFreeDB1_StatusText(const QString& text) {
    Label4->setCaption(text);
}

void VarlowRip::cFreeDB1_DiscId(const QString& id) {
    lblID->setCaption(id);
}

void VarlowRip::cFreeDB1_ArtistFound(const QString& artist) {
    Text2->setText(artist);
}

void VarlowRip::cFreeDB1_AlbumFound(const QString& album) {
    Text1->setText(album);
}

void VarlowRip::cFreeDB1_TrackFound(const QString& discId, int number, const QString& title) {
    (void)discId;
    // Titles go in the order they arrive, and each one moves the selection back to entry 0 so
    // fillTitles starts from the first.
    List1->AddItem(title);
    List2->AddItem(twoDigits(number));
    List1->setListIndex(0);
}

void VarlowRip::cFreeDB1_DataReceived(const QString& text) {
    txtAllReceivedData->setPlainText(text);
}
