/*
 * Tests the ripping run: ticked tracks are encoded to MP3 or WMA files under the music folder's
 * "Artist - Album" folder, each file gets a Song row in the library database and tags, and the
 * main form's album grid gains the album. Most tests use Ripping::openFiveTracks() to open a named
 * five-track disc. They pick tracks with tick() and queue message-box answers on the prompter
 * before starting, because each run ends with a prompt. A run counts as finished once cmdRip is
 * enabled again. Other tests cover name cleaning, stopping, database and read errors, data tracks,
 * swapped discs, drive choice and closing mid-run.
 */
#include "tests/ripper/ripperfixture.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/slider.h"
#include "platform/cd/caudiocdripper.h"
#include "platform/db/database.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/media/mpvbackend.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "ripper/VarlowRip.h"
#include "tests/platform/cd/waituntil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The expected album folder name and DisplayName value: artist, " - ", album.
const QString album = "M\u00f8rk Trio - N\u00e4tter";

// The length of a file as the player reports it once it plays, or -1 when it does not play.
double playedLength(const QString& path) {
    // Plays the file through a Player on an MpvBackend made with "null". Reaching Ready without
    // Playing counts as not playable and returns -1. Otherwise it waits for a positive duration
    // and returns it; if that wait times out, whatever duration the player reports is returned.
    media::Player player(std::make_unique<media::MpvBackend>("null"));
    int state = 0;
    QObject::connect(&player, &media::Player::PlayStateChange, [&](int newState) { state = newState; });
    player.setURL(path);
    if (!waitUntil([&] { return state == media::Playing || state == media::Ready; }) ||
        state != media::Playing)
        return -1;
    waitUntil([&] { return player.duration() > 0; });
    return player.duration();
}

class Ripping : public RipperTest {
protected:
    // Five tracks of two seconds, named by the server; the window is open with the titles in.
    VarlowRip& openFiveTracks() {
        images.add("disc", {{twoSeconds, true, 330},
                            {twoSeconds, true, 440},
                            {twoSeconds, true, 550},
                            {twoSeconds, true, 660},
                            {twoSeconds, true, 770}});
        serverKnows("M\u00f8rk Trio / N\u00e4tter", {"Intro", "It's here", "Three", "Four", "Five"});
        VarlowRip& rip = open();
        settle(rip);
        return rip;
    }
    // Clears every tick with Command2_Click, then ticks tracks by their 1-based number; for
    // example, track 5 is grid item 4.
    static void tick(VarlowRip& rip, const QList<int>& tracks) {
        rip.Command2_Click();
        for (int track : tracks)
            rip.lvwTracks->topLevelItem(track - 1)->setCheckState(0, Qt::Checked);
    }
    // Ends with a slash, as txtdest shows it.
    QString folder() const { return music() + "/" + album + "/"; }
};

// Right after cmdRip_Click, the status names the first track, only row 1 reads "Ripping...", and
// Rip, Refresh, the device list and the folder button are locked while Stop stays enabled. After
// the run there is one vbInformation message, a file only for each ticked track, Done only on
// ticked rows, PrgTotal at 3 of 3 and Progc at 100.
TEST_F(Ripping, RipsTheTickedTracksToMp3AndCataloguesThem) {
    VarlowRip& rip = openFiveTracks();
    form1& main = forms::get<form1>();
    main.X = 0; // the grid is rebuilt all the same
    tick(rip, {1, 2, 5});
    rip.txtyear->setText("1999");
    rip.Combo2->setCurrentText("Nu Jazz");
    prompter->answerMsgBox(prompts::vbOK);

    rip.cmdRip_Click();
    EXPECT_EQ(rip.Label4->Caption(), "Ripping:01.  Intro...");
    EXPECT_EQ(column(rip, Progress), QStringList({"Ripping...", "Ready", "Ready", "Ready", "Ready"}));
    for (QWidget* locked :
         std::initializer_list<QWidget*>{rip.cmdRip, rip.Command1, rip.cboDevices, rip.Command4})
        EXPECT_FALSE(locked->isEnabled());
    EXPECT_TRUE(rip.cmdStop->isEnabled());
    ASSERT_TRUE(waitFor([&] { return rip.cmdRip->isEnabled(); }));

    ASSERT_EQ(messages(), QStringList{"Track(s) successfully ripped and catalogued..."});
    EXPECT_EQ(prompter->prompts()[0].buttons, prompts::vbInformation);
    EXPECT_EQ(prompter->prompts()[0].title, "Varlow");
    EXPECT_EQ(files(folder()), QStringList({"01.  Intro.mp3", "02.  It's here.mp3", "05.  Five.mp3"}));
    EXPECT_EQ(column(rip, Progress), QStringList({"Done", "Done", "Ready", "Ready", "Done"}));
    EXPECT_EQ(rip.PrgTotal->Value(), 3);
    EXPECT_EQ(rip.PrgTotal->Max(), 3);
    EXPECT_EQ(rip.Progc->Value(), 100);
    EXPECT_EQ(rip.Label4->Caption(), "Done.");
    for (QWidget* control : std::initializer_list<QWidget*>{rip.Command1, rip.cboDevices, rip.Command4})
        EXPECT_TRUE(control->isEnabled());

    // Rows are fetched by album, in track order. The Comment column holds Combo1's album type,
    // Path joins the folder with "NN.  Title.mp3" (two spaces), and Rank and Skip are expected to
    // read "<null>".
    const auto songs = rows("N\u00e4tter");
    ASSERT_EQ(songs.size(), 3);
    const QStringList numbers = {"01", "02", "05"};
    const QStringList titles = {"Intro", "It's here", "Five"};
    for (int i = 0; i < 3; ++i) {
        const QMap<QString, QString> expected = {
            {"TrackNo", numbers[i]},
            {"Album", "N\u00e4tter"},
            {"Title", titles[i]},
            {"Artist", "M\u00f8rk Trio"},
            {"Genre", "Nu Jazz"},
            {"Comment", "Standard Album"},
            {"Dated", "1999"},
            {"DisplayName", album},
            {"AlbumArt", "No Picture"},
            {"RootPath", folder()},
            {"Path", folder() + numbers[i] + ".  " + titles[i] + ".mp3"},
            {"Rank", "<null>"},
            {"Skip", "<null>"},
        };
        // Streaming the key makes a failure name the field and the row.
        for (auto field = expected.cbegin(); field != expected.cend(); ++field)
            EXPECT_EQ(songs[i].value(field.key()), field.value())
                << field.key().toStdString() << " of row " << i;
    }

    const QMap<QString, QString> tags = tagsOf(folder() + "02.  It's here.mp3");
    EXPECT_EQ(tags.value("Title"), "It's here");
    EXPECT_EQ(tags.value("Author"), "M\u00f8rk Trio");
    EXPECT_EQ(tags.value("WM/AlbumTitle"), "N\u00e4tter");
    EXPECT_EQ(tags.value("WM/Genre"), "Nu Jazz");
    EXPECT_EQ(tags.value("WM/Year"), "1999");
    EXPECT_EQ(tags.value("WM/TrackNumber"), "2");
    // A "Standard Album" writes no Description tag, whereas a "Multi-artist compilation" writes
    // "Compilation", as the later test shows.
    EXPECT_FALSE(tags.contains("Description"));
    // A length of about two seconds shows the encoded audio spans the whole track.
    EXPECT_NEAR(playedLength(folder() + "05.  Five.mp3"), 2.0, 0.1);

    // The grid now shows the new album beside the old one.
    EXPECT_EQ(main.ListAlbums->Items().count(album), 1);
    EXPECT_EQ(main.X, 2);
}

// Only the extension and codec change for WMA. The genre stays at the "Pop/Rock" default because
// it is not changed here, and rows come back in track order, so songs[1] is track 3.
TEST_F(Ripping, RipsToWma) {
    VarlowRip& rip = openFiveTracks();
    tick(rip, {2, 3});
    rip.cboConvertTo->setCurrentText("WMA");
    prompter->answerMsgBox(prompts::vbOK);
    ripAndWait(rip);

    EXPECT_EQ(files(folder()), QStringList({"02.  It's here.wma", "03.  Three.wma"}));
    const auto songs = rows("N\u00e4tter");
    ASSERT_EQ(songs.size(), 2);
    EXPECT_EQ(songs[1].value("Path"), folder() + "03.  Three.wma");
    const QMap<QString, QString> tags = tagsOf(folder() + "03.  Three.wma");
    EXPECT_EQ(tags.value("Title"), "Three");
    EXPECT_EQ(tags.value("Author"), "M\u00f8rk Trio");
    EXPECT_EQ(tags.value("WM/AlbumTitle"), "N\u00e4tter");
    EXPECT_EQ(tags.value("WM/Genre"), "Pop/Rock");
    EXPECT_EQ(tags.value("WM/TrackNumber"), "3");
    EXPECT_NEAR(playedLength(folder() + "03.  Three.wma"), 2.0, 0.1);
}

// With Article set to 1, the disc title splits at " / " into "The Mørk/Trio" and "Live/Loud", and
// the leading "The" is dropped. Slashes become "-" only in the folder and file names, while the
// fields, rows and tags keep them.
TEST_F(Ripping, KeepsNamesAsTypedAndSlashesOutOfThePath) {
    setSetting("Article", 1);
    images.add("disc", {{twoSeconds}});
    serverKnows("The M\u00f8rk/Trio / Live/Loud", {"It's/Here"});
    VarlowRip& rip = open();
    settle(rip);
    rip.Combo1->setCurrentText("Multi-artist compilation");
    prompter->answerMsgBox(prompts::vbOK);
    ripAndWait(rip);

    EXPECT_EQ(rip.Text2->text(), "M\u00f8rk/Trio");
    const QString folder = music() + "/M\u00f8rk-Trio - Live-Loud/";
    EXPECT_EQ(rip.txtdest->Caption(), folder);
    EXPECT_EQ(files(folder), QStringList{"01.  It's-Here.mp3"});
    const auto songs = rows("Live/Loud");
    ASSERT_EQ(songs.size(), 1);
    EXPECT_EQ(songs[0].value("Artist"), "M\u00f8rk/Trio");
    EXPECT_EQ(songs[0].value("Title"), "It's/Here");
    EXPECT_EQ(songs[0].value("DisplayName"), "Live/Loud");
    EXPECT_EQ(songs[0].value("Comment"), "Multi-artist compilation");
    EXPECT_EQ(songs[0].value("RootPath"), folder);
    EXPECT_EQ(songs[0].value("Path"), folder + "01.  It's-Here.mp3");
    const QMap<QString, QString> tags = tagsOf(folder + "01.  It's-Here.mp3");
    EXPECT_EQ(tags.value("Title"), "It's/Here");
    EXPECT_EQ(tags.value("Author"), "M\u00f8rk/Trio");
    EXPECT_EQ(tags.value("WM/AlbumTitle"), "Live/Loud");
    EXPECT_EQ(tags.value("Description"), "Compilation");
}

// Names longer than a file name may be, or holding a NUL, still give one file in one
// album folder; the tags and the library keep the names whole.
TEST_F(Ripping, LongOrBrokenNamesStillRip) {
    const QString artist = QString(200, QChar(0x00e4));                  // 400 bytes in UTF-8
    const QString title = QString(90, QChar(0x97f3)) + QChar(0) + "/.."; // 270 bytes and more
    images.add("disc", {{twoSeconds}});
    serverKnows(artist + " / Album", {"One"});
    VarlowRip& rip = open();
    settle(rip);
    // Overrides the server's title in the grid after the lookup, so the typed text is what gets
    // ripped.
    rip.lvwTracks->topLevelItem(0)->setText(Title, title);
    prompter->answerMsgBox(prompts::vbOK);
    ripAndWait(rip);

    ASSERT_EQ(messages(), QStringList{"Track(s) successfully ripped and catalogued..."});
    const auto songs = rows("Album");
    ASSERT_EQ(songs.size(), 1);
    const QString path = songs[0].value("Path");
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(path.contains(QChar(0)));
    // RootPath ends with a slash, so its dir() is the album folder itself; equal names mean the
    // file lies directly in that folder.
    EXPECT_EQ(QFileInfo(path).dir().dirName(), QFileInfo(songs[0].value("RootPath")).dir().dirName());
    // Each path component must fit 255 bytes in the file system's encoding, even though the artist
    // alone is 400 bytes.
    for (const QString& name : {QFileInfo(path).fileName(), QFileInfo(path).dir().dirName()})
        EXPECT_LE(QFile::encodeName(name).size(), 255) << name.toStdString();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("01.  "));
    EXPECT_TRUE(path.endsWith(".mp3"));
    EXPECT_EQ(songs[0].value("Title"), title);
    EXPECT_EQ(songs[0].value("Artist"), artist);
}

// With Article set to 1, a leading "The" followed by a word is dropped regardless of case. "Theory
// Trio" is kept because the word continues, and a lone "The" is kept too; with Article set to 0,
// nothing changes. The renaming happens when a run starts, so each case starts a run and stops it
// at once.
TEST_F(Ripping, TheArticleOptionDropsALeadingThe) {
    struct Case {
        int article;
        QString artist;
        QString filed;
    };
    const Case cases[] = {
        {1, "The Band", "Band"}, {1, "THE band", "band"},     {1, "Theory Trio", "Theory Trio"},
        {1, "The", "The"},       {0, "The Band", "The Band"},
    };
    VarlowRip& rip = openFiveTracks();
    tick(rip, {1});
    for (const Case& c : cases) {
        setSetting("Article", c.article);
        rip.Text2->setText(c.artist);
        prompter->answerMsgBox(prompts::vbOK);
        rip.cmdRip_Click();
        rip.cmdStop_Click();
        ASSERT_TRUE(waitFor([&] { return rip.cmdRip->isEnabled(); }));
        EXPECT_EQ(rip.Text2->text(), c.filed) << c.artist.toStdString();
        EXPECT_EQ(rip.txtdest->Caption(), music() + "/" + c.filed + " - N\u00e4tter/");
    }
}

// An immediate stop leaves no file and no row, resets every row to "Ready" and shows "Stopped." in
// a vbOKOnly box. A second run, stopped after track 1, keeps that track's file and row.
TEST_F(Ripping, StopEndsTheRunWithoutAPartialFileOrRow) {
    VarlowRip& rip = openFiveTracks();
    form1& main = forms::get<form1>();
    const int albums = main.ListAlbums->ListCount();
    tick(rip, {1, 2});
    // One OK for each of the two runs' "Stopped." messages.
    prompter->answerMsgBox(prompts::vbOK).answerMsgBox(prompts::vbOK);

    rip.cmdRip_Click();
    rip.cmdStop_Click();
    ASSERT_TRUE(waitFor([&] { return rip.cmdRip->isEnabled(); }));
    EXPECT_EQ(messages(), QStringList{"Stopped."});
    EXPECT_EQ(prompter->prompts()[0].buttons, prompts::vbOKOnly);
    EXPECT_EQ(prompter->prompts()[0].title, "Varlow");
    EXPECT_EQ(rip.Label4->Caption(), "Stopped.");
    EXPECT_EQ(files(folder()), QStringList());
    EXPECT_TRUE(rows("N\u00e4tter").isEmpty());
    EXPECT_EQ(column(rip, Progress), QStringList({"Ready", "Ready", "Ready", "Ready", "Ready"}));

    // Stopped once the first track is in: that one stays, the second leaves nothing.
    rip.cmdRip_Click();
    // Stopping only after row 1 reads "Done" guarantees that file and row are complete before the
    // stop.
    ASSERT_TRUE(waitFor([&] { return column(rip, Progress)[0] == "Done"; }));
    rip.cmdStop_Click();
    ASSERT_TRUE(waitFor([&] { return rip.cmdRip->isEnabled(); }));
    EXPECT_EQ(messages(), QStringList({"Stopped.", "Stopped."}));
    EXPECT_EQ(files(folder()), QStringList{"01.  Intro.mp3"});
    EXPECT_EQ(rows("N\u00e4tter").size(), 1);
    EXPECT_EQ(column(rip, Progress), QStringList({"Done", "Ready", "Ready", "Ready", "Ready"}));
    // No end message and no new grid after a stop.
    EXPECT_EQ(main.ListAlbums->ListCount(), albums);
}

// A re-rip stopped when its file is complete but before the window has heard of it:
// the first rip's file, which its row names, stays; the stopped one leaves nothing.
TEST_F(Ripping, AStopAsAReripCompletesKeepsTheFirstFile) {
    VarlowRip& rip = openFiveTracks();
    tick(rip, {1});
    prompter->answerMsgBox(prompts::vbOK).answerMsgBox(prompts::vbOK);
    ripAndWait(rip);
    const QString file = folder() + "01.  Intro.mp3";
    // The first rip's bytes, kept so the later compare proves the stopped re-rip left that file
    // untouched.
    const QByteArray first = [&] {
        QFile stored(file);
        return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    }();
    ASSERT_FALSE(first.isEmpty());

    rip.txtyear->setText("2001"); // the second file differs from the first
    rip.cmdRip_Click();
    ASSERT_TRUE(waitForCompleteRip(file, first));
    rip.cmdStop_Click();
    ASSERT_TRUE(waitFor([&] { return rip.cmdRip->isEnabled(); }));

    EXPECT_EQ(messages().last(), "Stopped.");
    EXPECT_EQ(files(folder()), QStringList{"01.  Intro.mp3"});
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), first);
    const auto songs = rows("N\u00e4tter");
    ASSERT_EQ(songs.size(), 1);
    EXPECT_EQ(songs[0].value("Path"), file);
}

// A row that cannot be written is told, and the run ends without claiming success; the
// complete file stays where the message says.
TEST_F(Ripping, ARowThatCannotBeWrittenIsReported) {
    // A trigger makes every insert into Song abort. The first track's file is written, its row
    // fails, and a vbCritical box titled with the application name gives the file's path. The run
    // stops and every row reads "Ready".
    VarlowRip& rip = openFiveTracks();
    tick(rip, {1, 2});
    {
        auto library = db::Database::OpenDatabase(libraryPath());
        ASSERT_TRUE(library);
        ASSERT_TRUE(library->Execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON Song BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    prompter->answerMsgBox(prompts::vbOK);
    ripAndWait(rip);

    const QString file = folder() + "01.  Intro.mp3";
    ASSERT_EQ(messages(),
              QStringList{"The track was ripped to " + file + ", but it could not be added to the library."});
    EXPECT_EQ(prompter->prompts()[0].buttons, prompts::vbCritical);
    EXPECT_EQ(prompter->prompts()[0].title, app::apptitle);
    EXPECT_EQ(files(folder()), QStringList{"01.  Intro.mp3"});
    EXPECT_EQ(rip.Label4->Caption(), "Stopped.");
    EXPECT_EQ(column(rip, Progress), QStringList({"Ready", "Ready", "Ready", "Ready", "Ready"}));
}

// A damaged disc whose data ends inside the second track: the first rips, the second
// fails and ends the run.
TEST_F(Ripping, AnErrorEndsTheRunLikeStop) {
    const QString cue = images.add("disc", {{twoSeconds}, {twoSeconds}, {twoSeconds}});
    // Cuts the raw image to one and a half tracks of 2352-byte sectors, so the data ends halfway
    // through track 2. chopped(4) swaps the ".cue" ending for ".bin".
    ASSERT_TRUE(QFile::resize(cue.chopped(4) + ".bin", (twoSeconds + twoSeconds / 2) * 2352LL));
    serverKnows("M\u00f8rk Trio / N\u00e4tter", {"One", "Two", "Three"});
    VarlowRip& rip = open();
    settle(rip);
    prompter->answerMsgBox(prompts::vbOK);
    ripAndWait(rip);

    ASSERT_EQ(prompter->prompts().size(), 1u);
    // The read error's code appears in parentheses at the end of the message.
    EXPECT_TRUE(messages()[0].endsWith("(" + QString::number(cd::RipReadFailed) + ")"))
        << messages()[0].toStdString();
    EXPECT_EQ(prompter->prompts()[0].buttons, prompts::vbCritical);
    EXPECT_EQ(prompter->prompts()[0].title, "Varlow");
    EXPECT_EQ(rip.Label4->Caption(), "Stopped.");
    EXPECT_EQ(files(folder()), QStringList{"01.  One.mp3"});
    EXPECT_EQ(rows("N\u00e4tter").size(), 1);
    EXPECT_EQ(column(rip, Progress), QStringList({"Done", "Ready", "Ready"}));
    for (QWidget* control : std::initializer_list<QWidget*>{rip.Command1, rip.cboDevices, rip.Command4})
        EXPECT_TRUE(control->isEnabled());
}

// A ticked data track holds no music: it is passed over with a note, the run goes on,
// and its end is told and shown in the grid as ever.
TEST_F(Ripping, ADataTrackIsPassedOverWithANote) {
    // The middle track is data: it gets "Passed over (data)", still counts in PrgTotal (3 of 3)
    // and does not stop the success message or the grid update.
    images.add("disc", {{twoSeconds}, {2 * twoSeconds, false}, {twoSeconds}});
    serverKnows("M\u00f8rk Trio / N\u00e4tter", {"One", "Data", "Three"});
    VarlowRip& rip = open();
    settle(rip);
    prompter->answerMsgBox(prompts::vbOK);
    ripAndWait(rip);

    EXPECT_EQ(messages(), QStringList{"Track(s) successfully ripped and catalogued..."});
    EXPECT_EQ(files(folder()), QStringList({"01.  One.mp3", "03.  Three.mp3"}));
    EXPECT_EQ(rows("N\u00e4tter").size(), 2);
    EXPECT_EQ(column(rip, Progress), QStringList({"Done", "Passed over (data)", "Done"}));
    EXPECT_EQ(rip.PrgTotal->Value(), 3);
    EXPECT_EQ(forms::get<form1>().ListAlbums->Items().count(album), 1);

    // Only the data track ticked: nothing to rip, and no word of success.
    rip.Command2_Click();
    rip.lvwTracks->topLevelItem(1)->setCheckState(0, Qt::Checked);
    prompter->answerMsgBox(prompts::vbOK);
    ripAndWait(rip);
    // The second message is the one for this run; the row count shows nothing was added.
    EXPECT_EQ(messages().value(1), "None of the ticked tracks is an audio track, so nothing was ripped.");
    EXPECT_EQ(rows("N\u00e4tter").size(), 2);
}

// Control characters from the CD database (here a tab and a newline) stay in the tags and
// the library but become "-" in the folder and file names.
TEST_F(Ripping, ControlCharactersStayOutOfThePath) {
    images.add("disc", {{twoSeconds}});
    // The doubled backslashes send the escapes "\t" and "\n" as text, which the window turns into
    // a real tab and newline, as the grid check shows.
    serverKnows("Tab\\tBand / New\\nLine", {"Tab\\tTitle"});
    VarlowRip& rip = open();
    settle(rip);
    ASSERT_EQ(rip.lvwTracks->topLevelItem(0)->text(Title), "Tab\tTitle");
    prompter->answerMsgBox(prompts::vbOK);
    ripAndWait(rip);

    // The expected folder replaces each control character with "-", the way the window does for
    // paths.
    const QString folder = music() + "/" + rip.Text2->text().replace(u'\t', u'-') + " - " +
                           rip.Text1->text().replace(u'\n', u'-') + "/";
    EXPECT_EQ(rip.txtdest->Caption(), folder);
    EXPECT_FALSE(folder.contains(u'\t') || folder.contains(u'\n')) << folder.toStdString();
    EXPECT_EQ(files(folder), QStringList{"01.  Tab-Title.mp3"});
    const auto songs = rows(rip.Text1->text());
    ASSERT_EQ(songs.size(), 1);
    EXPECT_EQ(songs[0].value("Title"), "Tab\tTitle");
    EXPECT_EQ(tagsOf(folder + "01.  Tab-Title.mp3").value("Title"), "Tab\tTitle");
}

// The listed disc is replaced by one whose first track has the same length. Rip refuses with the
// Refresh message, creates no folder and no row, and leaves Rip enabled with the status "Ready",
// so the check looks beyond the first track's length.
TEST_F(Ripping, ASwappedDiscIsNotRipped) {
    VarlowRip& rip = openFiveTracks();
    // Another disc whose first track is as long as the listed one's.
    ASSERT_TRUE(cd::writeDiscImage(rip.cboDevices->itemText(0), {{twoSeconds}, {2 * twoSeconds}}));
    prompter->answerMsgBox(prompts::vbOK);
    rip.cmdRip_Click();

    EXPECT_EQ(
        messages(),
        QStringList{"It looks like this CD is no longer present - please hit Refresh to get new data."});
    EXPECT_FALSE(QDir(folder()).exists());
    EXPECT_TRUE(rows("N\u00e4tter").isEmpty());
    EXPECT_TRUE(rip.cmdRip->isEnabled());
    EXPECT_EQ(rip.Label4->Caption(), "Ready");
}

// Each image becomes one entry in cboDevices. Choosing entry 1 (the same disc) rips from that
// drive, and the ripper's DeviceIndex follows the choice. Choosing entry 2 (another disc) is
// refused, and the selection is not reset.
TEST_F(Ripping, TheChosenDriveStaysChosen) {
    // The listed disc, the same disc in a second drive, and another disc in a third.
    images.add("disc", {{twoSeconds}, {twoSeconds}});
    images.add("same", {{twoSeconds, true, 200}, {twoSeconds, true, 300}});
    images.add("other", {{twoSeconds}});
    serverKnows("M\u00f8rk Trio / N\u00e4tter", {"Intro", "Two"});
    VarlowRip& rip = open();
    settle(rip);
    tick(rip, {1});

    rip.cboDevices->setCurrentIndex(1);
    prompter->answerMsgBox(prompts::vbOK);
    ripAndWait(rip);
    EXPECT_EQ(rip.cboDevices->currentIndex(), 1);
    EXPECT_EQ(rip.cAudioCDRipper1->DeviceIndex, 1);
    EXPECT_EQ(files(folder()), QStringList{"01.  Intro.mp3"});

    rip.cboDevices->setCurrentIndex(2);
    prompter->answerMsgBox(prompts::vbOK);
    rip.cmdRip_Click();
    EXPECT_EQ(rip.cboDevices->currentIndex(), 2);
    EXPECT_EQ(messages().last(),
              "It looks like this CD is no longer present - please hit Refresh to get new data.");
}

// A second run writes the same file again but adds a second row with the same path; PrgTotal
// restarts for each run.
TEST_F(Ripping, RippingTwiceAddsSecondRows) {
    VarlowRip& rip = openFiveTracks();
    tick(rip, {1});
    prompter->answerMsgBox(prompts::vbOK).answerMsgBox(prompts::vbOK);
    ripAndWait(rip);
    ripAndWait(rip);
    const auto songs = rows("N\u00e4tter");
    ASSERT_EQ(songs.size(), 2);
    EXPECT_EQ(songs[0].value("Path"), songs[1].value("Path"));
    EXPECT_EQ(files(folder()), QStringList{"01.  Intro.mp3"});
    EXPECT_EQ(rip.PrgTotal->Value(), 1); // each run counts from the start
}

// Unloading right after the start, with all five tracks still ticked, must leave no file, no row
// and no message.
TEST_F(Ripping, ClosingTheWindowDuringARunLeavesNothingBehind) {
    VarlowRip& rip = openFiveTracks();
    rip.cmdRip_Click();
    forms::Unload(rip);
    QCoreApplication::processEvents();
    EXPECT_EQ(files(folder()), QStringList());
    EXPECT_TRUE(rows("N\u00e4tter").isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

// With nothing ticked, the window shows a message, creates no folder and leaves Rip enabled.
TEST_F(Ripping, NothingTickedRipsNothing) {
    VarlowRip& rip = openFiveTracks();
    rip.Command2_Click();
    prompter->answerMsgBox(prompts::vbOK);
    rip.cmdRip_Click();
    EXPECT_EQ(messages(), QStringList{"No Tracks are selected!"});
    EXPECT_FALSE(QDir(folder()).exists());
    EXPECT_TRUE(rip.cmdRip->isEnabled());
}

} // namespace
