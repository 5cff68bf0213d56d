/*
 * Tests the ripper window's listing stage: opening it on a disc image, filling the track grid,
 * looking up titles from a fake CD database server, giving up on that lookup by timer ticks,
 * refusing bad discs, and building the destination folder. Each test stages images, server replies
 * and prompt answers on the RipperTest fixture before open(), because the window reads the disc
 * and starts its lookup as it opens. Tests then either call settle() to let the titles arrive, or
 * call Timer1_Timer() directly so the tick count is exact.
 */
#include "tests/ripper/ripperfixture.h"

#include "app/form1.h"
#include "platform/cd/cddrive.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "ripper/VarlowRip.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Three tracks of 3, 2 and 4 seconds: disc id 0e000903.
const QList<cd::ImageTrack> threeTracks = {{3 * 75}, {2 * 75}, {4 * 75}};

using Listing = RipperTest;

// Before the lookup finishes, titles are blank, the status reads "Checking..." and Rip and Stop
// stay disabled. After settle(), the disc title is split at " / " into Text2 and Text1, and the
// destination becomes the music folder plus "Artist - Album/". For example, "Mørk Trio / Nätter"
// gives "Mørk Trio", "Nätter" and "…/Mørk Trio - Nätter/".
TEST_F(Listing, ListsTheDiscAndNamesItFromTheServer) {
    images.add("disc", threeTracks);
    serverKnows("M\u00f8rk Trio / N\u00e4tter", {"Intro", "It's here", "Ending"});
    // The main form's rip menu must be enabled before the window can be opened; ASSERT ends the
    // test here otherwise.
    ASSERT_TRUE(forms::get<form1>().mnurip->isEnabled());
    VarlowRip& rip = open();

    EXPECT_TRUE(rip.isVisible());
    EXPECT_EQ(rip.Caption(), "Varlow Ripper");
    EXPECT_EQ(column(rip, Track), QStringList({"01", "02", "03"}));
    // Lengths are shown as mm:ss, so 3 * 75 frames reads "00:03".
    EXPECT_EQ(column(rip, Length), QStringList({"00:03", "00:02", "00:04"}));
    EXPECT_EQ(column(rip, Type), QStringList({"Audio", "Audio", "Audio"}));
    EXPECT_EQ(column(rip, Progress), QStringList({"Ready", "Ready", "Ready"}));
    EXPECT_EQ(checks(rip), QStringList({"x", "x", "x"}));
    EXPECT_EQ(column(rip, Title), QStringList({"", "", ""}));
    EXPECT_EQ(rip.lblID->Caption(), "0e000903");
    EXPECT_EQ(rip.Label4->Caption(), "Checking...");
    EXPECT_EQ(rip.txtdest->Caption(), music());
    EXPECT_TRUE(rip.Timer1->isActive());
    EXPECT_FALSE(rip.cmdRip->isEnabled());
    EXPECT_FALSE(rip.cmdStop->isEnabled());

    // The encoder choices: MP3 at the window's defaults; this machine's one WMA codec
    // is chosen for want of the one the window looks for.
    EXPECT_EQ(rip.Combo1->currentText(), "Standard Album");
    EXPECT_EQ(rip.Combo2->currentText(), "Pop/Rock");
    EXPECT_EQ(rip.Combo2->count(), 39);
    EXPECT_EQ(rip.cboConvertTo->currentText(), "MP3");
    EXPECT_TRUE(rip.froToMP3->isVisibleTo(&rip));
    EXPECT_FALSE(rip.froToWMA->isVisibleTo(&rip));
    EXPECT_EQ(rip.cboMP3Bit->currentText(), "128");
    EXPECT_EQ(rip.cboMP3VBRBit->currentText(), "128");
    EXPECT_EQ(rip.cboQualityMP3->currentText(), "middle");
    EXPECT_TRUE(rip.chkMP3VBR->isChecked());
    EXPECT_EQ(rip.cboWMACodecs->currentIndex(), rip.cboWMACodecs->count() - 1);
    EXPECT_EQ(rip.cboWMAFormat->currentText(), "128 kbps, 44 kHz, stereo (A/V) CBR");
    // Switching the target swaps which options frame is visible. This is checked before settle(),
    // so it does not wait on the lookup.
    rip.cboConvertTo->setCurrentText("WMA");
    EXPECT_FALSE(rip.froToMP3->isVisibleTo(&rip));
    EXPECT_TRUE(rip.froToWMA->isVisibleTo(&rip));

    settle(rip);
    EXPECT_EQ(column(rip, Title), QStringList({"Intro", "It's here", "Ending"}));
    // List2 holds the track numbers as text, in grid order.
    EXPECT_EQ(rip.List2->List(2), "03");
    EXPECT_TRUE(rip.txtAllReceivedData->toPlainText().contains("DTITLE=M\u00f8rk Trio / N\u00e4tter"));
    EXPECT_EQ(rip.Text2->text(), "M\u00f8rk Trio");
    EXPECT_EQ(rip.Text1->text(), "N\u00e4tter");
    EXPECT_EQ(rip.txtdest->Caption(), music() + "/M\u00f8rk Trio - N\u00e4tter/");
    EXPECT_EQ(rip.Label4->Caption(), "Ready");
    EXPECT_FALSE(rip.Timer1->isActive());
    EXPECT_TRUE(rip.cmdRip->isEnabled());
    EXPECT_TRUE(rip.cmdStop->isEnabled());
    // The recorded handshake proves the lookup spoke the CDDB protocol to the fake server.
    EXPECT_TRUE(server.commands.contains("cddb hello clsCDDB localhost clsCDDB v0.5"));
    EXPECT_TRUE(messages().isEmpty());
}

// Each case reopens the window on the same image against a new server reply. Titles go to tracks
// by position, so two titles for three tracks leave the third blank. An empty disc title falls
// back to "Unknown Artist" / "Unknown Album", and both the fields and the path use that fallback.
TEST_F(Listing, TitlesGoToTheTracksInTheOrderTheyCame) {
    struct Case {
        QString discTitle;
        QStringList titles;
        QStringList shown;
        QString artist;
        QString album;
    };
    const Case cases[] = {
        {"A / B", {"One", "Two"}, {"One", "Two", ""}, "A", "B"},
        {"", {"One", "Two", "Three"}, {"One", "Two", "Three"}, "Unknown Artist", "Unknown Album"},
    };
    images.add("disc", threeTracks);
    for (const Case& c : cases) {
        serverKnows(c.discTitle, c.titles);
        VarlowRip& rip = open();
        settle(rip);
        EXPECT_EQ(column(rip, Title), c.shown);
        EXPECT_EQ(rip.Text2->text(), c.artist);
        EXPECT_EQ(rip.Text1->text(), c.album);
        EXPECT_EQ(rip.txtdest->Caption(), music() + "/" + c.artist + " - " + c.album + "/");
        // Unloading between cases makes the next open() build a fresh window with its own lookup.
        forms::Unload(rip);
    }
}

// How long the window waits for titles, by what the lookup's status line reads.
struct GiveUp {
    const char* name;
    QByteArray queryReply; // "" keeps the server silent after its greeting
    // False clears the server's greeting, so the window hears nothing after connecting.
    bool greeting;
    QString status; // what the status line reads while the window waits
    int ticks;      // the tick that gives up
    // The status line after the giving-up tick.
    QString message;
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const GiveUp& c, std::ostream* out) {
    *out << c.name;
}

class GivingUp : public RipperTest, public ::testing::WithParamInterface<GiveUp> {};

// Calls 1 to ticks-1 must leave the status, the timer, the disabled Rip button and the wait cursor
// untouched. Call number ticks gives up: it resets TimerTicks to 0, stops the timer, enables Rip
// and Stop and fills "Track N" titles. For example, "Silent" keeps "Checking..." through five
// calls and shows the failure on the sixth.
TEST_P(GivingUp, GivesUpOnItsTickWithFallbackTitles) {
    const GiveUp& c = GetParam();
    images.add("disc", threeTracks);
    if (!c.greeting) server.greeting.clear();
    server.reply("cddb query", c.queryReply);
    VarlowRip& rip = open();
    // For "Closing", waiting until the real no-match reply has driven the status there ensures no
    // later network event can change it during the tick loop.
    if (c.status == "Closing") {
        ASSERT_TRUE(waitFor([&] { return rip.Label4->Caption() == "Closing"; }));
    }
    // Forces the status, so the give-up threshold under test is chosen by the caption rather than
    // by how far the exchange got.
    rip.Label4->setCaption(c.status);

    for (int tick = 1; tick < c.ticks; ++tick) {
        rip.Timer1_Timer();
        ASSERT_EQ(rip.Label4->Caption(), c.status) << "tick " << tick;
        EXPECT_TRUE(rip.Timer1->isActive());
        EXPECT_FALSE(rip.cmdRip->isEnabled());
        EXPECT_EQ(rip.cursor().shape(), Qt::WaitCursor);
    }
    rip.Timer1_Timer();
    EXPECT_EQ(rip.Label4->Caption(), c.message);
    EXPECT_EQ(rip.TimerTicks, 0);
    EXPECT_FALSE(rip.Timer1->isActive());
    EXPECT_TRUE(rip.cmdRip->isEnabled());
    EXPECT_TRUE(rip.cmdStop->isEnabled());
    EXPECT_EQ(rip.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(column(rip, Title), QStringList({"Track 1", "Track 2", "Track 3"}));
    EXPECT_EQ(rip.txtdest->Caption(), music() + "/Unknown Artist - Unknown Album/");
    EXPECT_TRUE(messages().isEmpty());
}

// Three thresholds: "Closing" gives up on tick 4, "Checking..." on tick 6, and any other status
// (here "Connecting") on tick 9. Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Status, GivingUp,
    ::testing::Values(GiveUp{"NoMatch", "202 No match for disc ID 0e000903.\r\n", true, "Closing", 4,
                             "Track names not found in Database"},
                      GiveUp{"Silent", "", false, "Checking...", 6, "Did Not Connect to FreeDB!"},
                      GiveUp{"OtherStatus", "", false, "Connecting", 9, "Track name retrieval failed."}),
    [](const ::testing::TestParamInfo<GiveUp>& info) { return std::string(info.param.name); });

// The server holds back its answer to the read command, the window gives up after six ticks, and
// only then is the entry sent.
TEST_F(Listing, ALateAnswerDoesNotRenameTheTracksAfterTheWindowGaveUp) {
    images.add("disc", threeTracks);
    serverKnows("Late / Answer", {"One", "Two", "Three"});
    const QByteArray entry =
        "210 rock 0e000903 entry follows\r\nDTITLE=Late / Answer\r\nTTITLE0=One\r\n.\r\n";
    server.reply("cddb read", ""); // held back
    VarlowRip& rip = open();
    // The read must have reached the server, so the lookup is truly in flight when the window
    // gives up.
    ASSERT_TRUE(waitFor([&] { return server.commands.contains("cddb read rock 0e000903"); }));
    for (int tick = 1; tick <= 6; ++tick)
        rip.Timer1_Timer();
    ASSERT_EQ(rip.Label4->Caption(), "Did Not Connect to FreeDB!");

    // The lookup was dropped with its connection: the answer has nowhere to go.
    EXPECT_TRUE(waitFor([&] { return server.clientGone(); }));
    server.send(entry);
    QCoreApplication::processEvents();
    EXPECT_EQ(column(rip, Title), QStringList({"Track 1", "Track 2", "Track 3"}));
    EXPECT_EQ(rip.Text2->text(), "Unknown Artist");
    EXPECT_EQ(rip.Label4->Caption(), "Did Not Connect to FreeDB!");
}

// Three ticks, then Refresh, then five more. If the counter were not reset, the eight ticks in all
// would already have passed the six that "Checking..." allows. The status must survive five ticks
// and fail only on the sixth after Refresh.
TEST_F(Listing, EachLookupCountsItsTicksAfresh) {
    images.add("disc", threeTracks);
    server.greeting.clear();
    VarlowRip& rip = open();
    for (int tick = 1; tick <= 3; ++tick)
        rip.Timer1_Timer();
    rip.Command1_Click(); // "Refresh" asks again
    for (int tick = 1; tick <= 5; ++tick)
        rip.Timer1_Timer();
    EXPECT_EQ(rip.Label4->Caption(), "Checking...");
    rip.Timer1_Timer();
    EXPECT_EQ(rip.Label4->Caption(), "Did Not Connect to FreeDB!");
}

// One bad image together with the single message box it must raise.
struct BadDisc {
    const char* name;
    QList<cd::ImageTrack> tracks; // empty: the image file is missing
    QString message;
    // The prompt buttons and icon value the message box must carry.
    int icon;
    // Whether the conversion combo still gets its two entries and the MP3 frame shows.
    bool encoderChoices;
};

void PrintTo(const BadDisc& c, std::ostream* out) {
    *out << c.name;
}

class BadDiscs : public RipperTest, public ::testing::WithParamInterface<BadDisc> {};

// Each bad image gives exactly one message box titled "Varlow", an empty grid, no running timer
// and disabled Rip and Stop. The fake server must receive no command at all.
TEST_P(BadDiscs, ShowTheirMessageAndOfferNoRip) {
    const BadDisc& c = GetParam();
    if (c.tracks.isEmpty())
        images.addMissing("disc");
    else
        images.add("disc", c.tracks);
    // Queues the OK answer for the message box the window raises while opening.
    prompter->answerMsgBox(prompts::vbOK);
    VarlowRip& rip = open();

    ASSERT_EQ(messages(), QStringList{c.message});
    EXPECT_EQ(prompter->prompts()[0].buttons, c.icon);
    EXPECT_EQ(prompter->prompts()[0].title, "Varlow");
    EXPECT_EQ(rip.lvwTracks->topLevelItemCount(), 0);
    EXPECT_EQ(rip.cboConvertTo->count(), c.encoderChoices ? 2 : 0);
    EXPECT_EQ(rip.froToMP3->isVisibleTo(&rip), c.encoderChoices);
    EXPECT_FALSE(rip.froToWMA->isVisibleTo(&rip));
    EXPECT_FALSE(rip.Timer1->isActive());
    EXPECT_FALSE(rip.cmdRip->isEnabled());
    EXPECT_FALSE(rip.cmdStop->isEnabled());
    // Without a drive to read no lookup starts: the status line keeps saying why.
    if (c.tracks.isEmpty()) {
        EXPECT_EQ(rip.Label4->Caption(), c.message);
    }
    // Runs any queued events, so a connection attempt would have reached the server before it is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.commands.isEmpty());
}

// "Missing" reports with vbInformation and still fills the encoder choices. "Empty" (one
// zero-length track) and "DataOnly" (one data track) report with vbOKOnly and fill none.
INSTANTIATE_TEST_SUITE_P(
    Image, BadDiscs,
    ::testing::Values(
        BadDisc{"Missing", {}, "Please select a legal audio CD drive.", prompts::vbInformation, true},
        BadDisc{"Empty", {{0}}, "No audio tracks found.", prompts::vbOKOnly, false},
        BadDisc{"DataOnly", {{2 * 75, false}}, "No audio tracks found.", prompts::vbOKOnly, false}),
    [](const ::testing::TestParamInfo<BadDisc>& info) { return std::string(info.param.name); });

// The false flag marks the middle track as data: it is listed as "Daten" but is ticked like the
// audio tracks.
TEST_F(Listing, ADataTrackIsListedAndTickedLikeTheOthers) {
    images.add("disc", {{twoSeconds}, {2 * twoSeconds, false}, {twoSeconds}});
    VarlowRip& rip = open();
    EXPECT_EQ(column(rip, Type), QStringList({"Audio", "Daten", "Audio"}));
    EXPECT_EQ(checks(rip), QStringList({"x", "x", "x"}));
}

// Clearing the album field turns it back to "Unknown Album" and updates the destination at once.
// The folder prompt is answered three times: a folder, a cancel (empty string) and "/". The chosen
// folder becomes RipRoot and setting Val6; a cancel changes neither. The root folder gives "/A -
// Unknown Album/" with no doubled slash.
TEST_F(Listing, TheDestinationFollowsTheNamesAndTheChosenFolder) {
    images.add("disc", threeTracks);
    serverKnows("A / B", {"One"});
    VarlowRip& rip = open();
    settle(rip);
    const QString rips = testenv::home() + "/Rips";
    QDir().mkpath(rips);

    rip.Text1->clear();
    EXPECT_EQ(rip.Text1->text(), "Unknown Album");
    EXPECT_EQ(rip.txtdest->Caption(), music() + "/A - Unknown Album/");

    prompter->answerFolder(rips).answerFolder("").answerFolder("/");
    rip.Command4_Click();
    EXPECT_EQ(prompter->prompts().back().title, "Locate the area to save your music files");
    EXPECT_EQ(prompter->prompts().back().startFolder, music());
    EXPECT_EQ(rip.RipRoot, rips);
    EXPECT_EQ(rip.txtdest->Caption(), rips + "/A - Unknown Album/");
    EXPECT_EQ(setting("Val6"), rips);

    rip.Command4_Click(); // cancelled
    EXPECT_EQ(rip.RipRoot, rips);
    EXPECT_EQ(rip.txtdest->Caption(), rips + "/A - Unknown Album/");
    EXPECT_EQ(setting("Val6"), rips);

    rip.Command4_Click(); // the root folder
    EXPECT_EQ(rip.txtdest->Caption(), "/A - Unknown Album/");
    EXPECT_EQ(setting("Val6"), "/");

    // The next opening starts from the folder chosen last.
    forms::Unload(rip);
    // Val6 is set before reopening, and the new window's destination is that folder alone, since
    // no names have arrived yet.
    setSetting("Val6", rips);
    EXPECT_EQ(open().txtdest->Caption(), rips);
}

// "Uncheck all" clears every tick. Refresh then lists the changed disc with all tracks ticked,
// keeps the first device and disables Rip until new titles arrive. Year, album type, genre and
// encoder choices survive the refresh.
TEST_F(Listing, UncheckAllAndRefresh) {
    const QString cue = images.add("disc", threeTracks);
    serverKnows("A / B", {"One", "Two", "Three"});
    VarlowRip& rip = open();
    settle(rip);
    rip.Command2_Click();
    EXPECT_EQ(checks(rip), QStringList({"", "", ""}));

    rip.txtyear->setText("1999");
    rip.Combo1->setCurrentText("Multi-artist compilation");
    rip.Combo2->setCurrentText("Nu Jazz");
    // Rewriting the same cue path stands for a new disc in the same drive.
    ASSERT_TRUE(cd::writeDiscImage(cue, {{twoSeconds}, {twoSeconds}}));
    rip.Command1_Click();
    EXPECT_EQ(column(rip, Track), QStringList({"01", "02"}));
    EXPECT_EQ(checks(rip), QStringList({"x", "x"}));
    EXPECT_EQ(rip.cboDevices->currentIndex(), 0);
    EXPECT_FALSE(rip.cmdRip->isEnabled()); // until the new titles are in
    settle(rip);
    EXPECT_EQ(column(rip, Title), QStringList({"One", "Two"}));
    EXPECT_EQ(rip.txtyear->text(), "1999");
    EXPECT_EQ(rip.Combo1->currentText(), "Multi-artist compilation");
    EXPECT_EQ(rip.Combo2->currentText(), "Nu Jazz");
    EXPECT_EQ(rip.cboConvertTo->count(), 2);
}

} // namespace
