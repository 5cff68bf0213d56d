/*
 * Tests for cAudioCDRipper against disc images that DiscImages presents as drives. They cover
 * listing drives, discs and track lengths, telling a swapped disc by its table of contents, naming
 * the WMA codecs and formats, ripping one track to a tagged MP3 (VBR or CBR) or WMA, stopping and
 * shutting down mid-rip, and the RipError codes of failed rips. A rip starts with StartRip and
 * ends with one of TrackRipped, RipStopped or RipError, which Events records and waits for; each
 * test then checks which files the album folder holds. Track lengths are given in frames, 75 to a
 * second.
 */
#include "platform/cd/caudiocdripper.h"

#include "tests/platform/cd/discimages.h"
#include "tests/platform/cd/waituntil.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <taglib/asffile.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

namespace {

// to8Bit(true) gives UTF-8, so tags such as "Nätter" come back as the same QString.
QString text(const TagLib::String& value) {
    return QString::fromStdString(value.to8Bit(true));
}

// The tests pick this format by its name, looking its index up in GetWMAFormats(0).
const QString defaultWmaFormat = "128 kbps, 44 kHz, stereo (A/V) CBR";

// A ripper set to rip track `track` of the first drive to `file` with the tags the
// window would give it; MP3 with the window's defaults unless changed.
void prepare(cAudioCDRipper& ripper, int track, const QString& file) {
    ripper.DeviceIndex = 0;
    ripper.TrackNumber = track;
    ripper.OutputFormat = cAudioCDRipper::FormatMP3;
    ripper.MP3Bitrate = 128;
    ripper.MP3VBRMax = 128;
    ripper.MP3VBR = true;
    ripper.MP3VBRQuality = 4;
    ripper.OutputFile = file;
    // Non-ASCII letters and quotes in the tags check that they are written and read back whole.
    ripper.TagAlbum = "N\u00e4tter";
    ripper.TagArtist = "M\u00f8rk Trio";
    ripper.TagCompilation = "Compilation";
    ripper.TagGenre = "Pop/Rock";
    ripper.TagYear = "1999";
    ripper.TagTitle = "Ending's \"Song\"";
    // Zero-padded to two digits, e.g. track 1 gives "01", which the MP3 test reads back as the
    // number 1.
    ripper.TagTrack = QString("%1").arg(track, 2, 10, QLatin1Char('0'));
}

// The events of a ripper, recorded.
struct Events {
    // The spies connect at construction, so an Events must exist before StartRip to see the rip's
    // signals.
    explicit Events(cAudioCDRipper& ripper)
        : progress(&ripper, &cAudioCDRipper::RipProgress), ripped(&ripper, &cAudioCDRipper::TrackRipped),
          stopped(&ripper, &cAudioCDRipper::RipStopped), errors(&ripper, &cAudioCDRipper::RipError) {}
    // Counts every kind of end, so a test can check that exactly one end came.
    int ends() const { return ripped.count() + stopped.count() + errors.count(); }
    bool waitForEnd() {
        return waitUntil([this] { return ends() > 0; });
    }

    QSignalSpy progress;
    QSignalSpy ripped;
    QSignalSpy stopped;
    QSignalSpy errors;
};

class RipperTest : public ::testing::Test {
protected:
    // The files in the album folder.
    QStringList files() const { return QDir(album).entryList(QDir::Files); }

    DiscImages images;
    cAudioCDRipper ripper;
    // The album folder is made when the fixture is built; files() lists only files in it, so a
    // leftover file of any name would show.
    const QString album = [] {
        const QString folder = testenv::home() + "/Music/M\u00f8rk Trio - N\u00e4tter";
        QDir().mkpath(folder);
        return folder;
    }();
};

} // namespace

TEST_F(RipperTest, ListsTheDrivesAndTheirDiscs) {
    struct Case {
        QString drive;
        bool opens;
        bool discInDrive;
        bool discReady;
        QStringList lengths;
        QList<bool> audio;
    };
    // Each added image becomes a drive in GetDrives, in the order added; 61 * 75 + 74 frames gives
    // "01:01", so spare frames are dropped.
    const QList<Case> cases = {
        {images.add("mixed", {{3 * 75}, {61 * 75 + 74, false}, {2 * 75 + 40}}),
         true,
         true,
         true,
         {"00:03", "01:01", "00:02"},
         {true, false, true}},
        {images.addMissing("missing"), false, false, false, {}, {}},
        {images.add("empty", {{0}}), true, true, false, {"00:00"}, {true}},
        {images.add("data", {{75, false}}), true, true, false, {"00:01"}, {false}},
    };
    QStringList names;
    for (const Case& c : cases)
        names.append(c.drive);
    EXPECT_EQ(ripper.GetDrives(), names);

    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string what = c.drive.toStdString();
        EXPECT_EQ(ripper.SelectDrive(static_cast<int>(i)), c.opens) << what;
        EXPECT_EQ(ripper.DiscInDrive(), c.discInDrive) << what;
        EXPECT_EQ(ripper.DiscReady(), c.discReady) << what;
        ASSERT_EQ(ripper.TrackCount(), c.lengths.size()) << what;
        for (int track = 1; track <= ripper.TrackCount(); ++track) {
            EXPECT_EQ(ripper.TrackLength(track), c.lengths[track - 1]) << what << " track " << track;
            EXPECT_EQ(ripper.IsAudioTrack(track), c.audio[track - 1]) << what << " track " << track;
        }
        // A track past the last one has an empty length.
        EXPECT_EQ(ripper.TrackLength(ripper.TrackCount() + 1), "") << what;
    }
    // A drive index off the list, high or negative, fails and leaves no tracks.
    EXPECT_FALSE(ripper.SelectDrive(static_cast<int>(cases.size())));
    EXPECT_FALSE(ripper.SelectDrive(-1));
    EXPECT_EQ(ripper.TrackCount(), 0);
}

TEST_F(RipperTest, ASwappedDiscHasAnotherTableOfContents) {
    images.add("disc", {{3 * 75}, {2 * 75}});
    ASSERT_TRUE(ripper.SelectDrive(0));
    const std::optional<cd::Toc> before = ripper.DiscToc();
    ASSERT_TRUE(ripper.SelectDrive(0));
    // Selecting the same disc again gives an equal table of contents.
    EXPECT_EQ(ripper.DiscToc(), before);

    // Same first track, another second one: only the whole table tells them apart.
    ASSERT_TRUE(cd::writeDiscImage(ripper.GetDrives().first(), {{3 * 75}, {4 * 75}}));
    ASSERT_TRUE(ripper.SelectDrive(0));
    EXPECT_EQ(ripper.TrackLength(1), "00:03");
    EXPECT_NE(ripper.DiscToc(), before);
}

TEST_F(RipperTest, NamesTheWmaCodecsAndFormatsOfThisMachine) {
    // Only one codec is expected, and codec index 1, which has no codec, gives no formats.
    const QStringList codecs = ripper.GetWMACodecs();
    ASSERT_EQ(codecs.size(), 1);
    EXPECT_EQ(codecs.first(), "Windows Media Audio 2");
    const QStringList formats = ripper.GetWMAFormats(0);
    EXPECT_TRUE(formats.contains(defaultWmaFormat)) << formats.join(" | ").toStdString();
    EXPECT_TRUE(formats.contains("64 kbps, 44 kHz, mono (A/V) CBR"));
    EXPECT_TRUE(ripper.GetWMAFormats(1).isEmpty());
}

TEST_F(RipperTest, RipsToATaggedVbrMp3) {
    images.add("disc", {{3 * 75}, {2 * 75}});
    const QString file = album + "/01.  Ending's \"Song\".mp3";
    prepare(ripper, 1, file);
    Events events(ripper);
    ASSERT_TRUE(ripper.StartRip());
    ASSERT_TRUE(events.waitForEnd());
    // When the rip failed, the message of the first RipError, its second argument, is printed.
    ASSERT_EQ(events.ripped.count(), 1)
        << (events.errors.isEmpty() ? "" : events.errors[0][1].toString().toStdString());
    // The last progress value is 100, and only the final file is left, with no file of another
    // name beside it.
    EXPECT_EQ(events.progress.last().first().toInt(), 100);
    EXPECT_EQ(files(), QStringList({"01.  Ending's \"Song\".mp3"}));

    TagLib::MPEG::File mp3(QFile::encodeName(file).constData());
    ASSERT_TRUE(mp3.isValid());
    EXPECT_FALSE(mp3.hasID3v1Tag());
    ASSERT_TRUE(mp3.hasID3v2Tag());
    const TagLib::Tag* tag = mp3.tag();
    EXPECT_EQ(text(tag->title()), "Ending's \"Song\"");
    EXPECT_EQ(text(tag->artist()), "M\u00f8rk Trio");
    EXPECT_EQ(text(tag->album()), "N\u00e4tter");
    EXPECT_EQ(text(tag->genre()), "Pop/Rock");
    // TagCompilation is written as the comment.
    EXPECT_EQ(text(tag->comment()), "Compilation");
    EXPECT_EQ(tag->year(), 1999u);
    EXPECT_EQ(tag->track(), 1u);
    // The first track is 3 * 75 frames, so about 3000 ms.
    EXPECT_NEAR(mp3.audioProperties()->lengthInMilliseconds(), 3000, 150);
    EXPECT_TRUE(mp3.audioProperties()->xingHeader()); // the VBR header players take the length from
}

TEST_F(RipperTest, RipsAtAConstantBitRateWhenVbrIsOff) {
    images.add("disc", {{3 * 75}});
    const QString file = album + "/01.  Cbr.mp3";
    prepare(ripper, 1, file);
    ripper.MP3VBR = false;
    ripper.MP3Bitrate = 320;
    Events events(ripper);
    ASSERT_TRUE(ripper.StartRip());
    ASSERT_TRUE(events.waitForEnd());
    ASSERT_EQ(events.ripped.count(), 1);
    TagLib::MPEG::File mp3(QFile::encodeName(file).constData());
    // With VBR off the file runs at MP3Bitrate; the 8 kbps slack allows for the tags counting in
    // the average.
    EXPECT_NEAR(mp3.audioProperties()->bitrate(), 320, 8); // the tags count in the average
    EXPECT_NEAR(mp3.audioProperties()->lengthInMilliseconds(), 3000, 150);
}

TEST_F(RipperTest, RipsToATaggedWma) {
    images.add("disc", {{2 * 75}, {3 * 75}});
    const QString file = album + "/02.  Ending's \"Song\".wma";
    // Track 2 is ripped so that its 3 s length, not the 2 s of track 1, shows the right track was
    // read, and its tag number is 2.
    prepare(ripper, 2, file);
    ripper.OutputFormat = cAudioCDRipper::FormatWMA;
    ripper.WMACodecIndex = 0;
    ripper.WMAFormatIndex = static_cast<int>(ripper.GetWMAFormats(0).indexOf(defaultWmaFormat));
    Events events(ripper);
    ASSERT_TRUE(ripper.StartRip());
    ASSERT_TRUE(events.waitForEnd());
    ASSERT_EQ(events.ripped.count(), 1)
        << (events.errors.isEmpty() ? "" : events.errors[0][1].toString().toStdString());
    EXPECT_EQ(files(), QStringList({"02.  Ending's \"Song\".wma"}));

    TagLib::ASF::File wma(QFile::encodeName(file).constData());
    ASSERT_TRUE(wma.isValid());
    TagLib::ASF::Tag* tag = wma.tag();
    EXPECT_EQ(text(tag->title()), "Ending's \"Song\"");
    EXPECT_EQ(text(tag->artist()), "M\u00f8rk Trio");
    EXPECT_EQ(text(tag->album()), "N\u00e4tter");
    EXPECT_EQ(text(tag->genre()), "Pop/Rock");
    EXPECT_EQ(text(tag->comment()), "Compilation");
    EXPECT_EQ(tag->year(), 1999u);
    EXPECT_EQ(tag->track(), 2u);
    EXPECT_TRUE(tag->contains("WM/AlbumTitle"));
    // The only codec on the list, index 0, gives WMA2 audio.
    EXPECT_EQ(wma.audioProperties()->codec(), TagLib::ASF::Properties::WMA2);
    EXPECT_NEAR(wma.audioProperties()->lengthInMilliseconds(), 3000, 200);
    EXPECT_NEAR(wma.audioProperties()->bitrate(), 128, 8);
}

TEST_F(RipperTest, StopMidRipLeavesNoFileAndTheNextRipReplacesAnOldFile) {
    images.add("disc", {{20 * 75}, {1 * 75}});
    const QString file = album + "/01.  Long.mp3";
    prepare(ripper, 1, file);
    Events events(ripper);
    // StopRip on the first progress event ends the rip with RipStopped alone and leaves no file,
    // finished or partial.
    QObject::connect(&ripper, &cAudioCDRipper::RipProgress, &ripper, [this] { ripper.StopRip(); });
    ASSERT_TRUE(ripper.StartRip());
    ASSERT_TRUE(events.waitForEnd());
    EXPECT_EQ(events.stopped.count(), 1);
    EXPECT_EQ(events.ripped.count(), 0);
    EXPECT_TRUE(files().isEmpty()) << files().join(", ").toStdString();

    // The same name again, over an old file: the old file goes only when the new one is complete.
    QObject::disconnect(&ripper, &cAudioCDRipper::RipProgress, &ripper, nullptr);
    {
        // The disconnect above keeps the second rip from being stopped; this file stands for an
        // older rip under the same name.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    prepare(ripper, 2, file);
    ASSERT_TRUE(ripper.StartRip());
    ASSERT_TRUE(waitUntil([&] { return events.ripped.count() == 1; }));
    EXPECT_EQ(files(), QStringList({"01.  Long.mp3"}));
    TagLib::MPEG::File mp3(QFile::encodeName(file).constData());
    // The 1 s of track 2 shows that the new rip replaced "old".
    EXPECT_NEAR(mp3.audioProperties()->lengthInMilliseconds(), 1000, 150);
}

// A re-rip whose track is complete, but whose event has not been handled yet, is
// stopped or abandoned: the earlier file of that name stays as it was, and no new or
// partial file is left.
TEST_F(RipperTest, AStopOrShutdownAsTheTrackCompletesKeepsTheEarlierFile) {
    images.add("disc", {{75}});
    const QString file = album + "/01.  Short.mp3";
    // The same rip is run once ending in StopRip and once in Shutdown, each over an old file
    // holding "old".
    for (const bool shutdown : {false, true}) {
        const std::string what = shutdown ? "shutdown" : "stop";
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly)) << what;
            old.write("old");
        }
        prepare(ripper, 1, file);
        Events events(ripper);
        ASSERT_TRUE(ripper.StartRip()) << what;
        // Without handling events: the new file is complete under one name or the other.
        ASSERT_TRUE(waitForCompleteRip(file, "old")) << what;
        if (shutdown) {
            ripper.Shutdown();
            // The condition never holds, so this runs out its 100 ms, giving a late end signal
            // time to show up; Shutdown must send none.
            waitUntil([] { return false; }, 100);
            EXPECT_EQ(events.ends(), 0) << what;
        } else {
            ripper.StopRip();
            ASSERT_TRUE(events.waitForEnd()) << what;
            EXPECT_EQ(events.stopped.count(), 1) << what;
            EXPECT_EQ(events.ripped.count(), 0) << what;
        }
        EXPECT_EQ(files(), QStringList{"01.  Short.mp3"}) << what;
        QFile kept(file);
        // Either way the file still holds "old" and no second file is left.
        EXPECT_EQ(kept.open(QIODevice::ReadOnly) ? kept.readAll() : "(none)", "old") << what;
    }
}

TEST_F(RipperTest, FailuresRaiseRipErrorAndLeaveNoFile) {
    images.add("disc", {{75}, {75, false}});
    struct Case {
        const char* what;
        std::function<void(cAudioCDRipper&)> change;
        int code;
    };
    // Each case changes one setting on a fresh ripper; StartRip still returns true, and the
    // failure comes as a single RipError carrying its code and a message. A data track, a missing
    // track or an unknown drive fail to read, a missing folder fails to write, and a missing
    // format, WMA format 99 or an empty output file are bad settings.
    const Case cases[] = {
        {"a data track", [](cAudioCDRipper& r) { r.TrackNumber = 2; }, cd::RipReadFailed},
        {"a track off the disc", [](cAudioCDRipper& r) { r.TrackNumber = 3; }, cd::RipReadFailed},
        {"a drive off the list", [](cAudioCDRipper& r) { r.DeviceIndex = 4; }, cd::RipReadFailed},
        {"a missing folder", [this](cAudioCDRipper& r) { r.OutputFile = album + "/gone/01.  X.mp3"; },
         cd::RipWriteFailed},
        {"no output format", [](cAudioCDRipper& r) { r.OutputFormat = 0; }, cd::RipBadSettings},
        {"a WMA format off the list",
         [](cAudioCDRipper& r) {
             r.OutputFormat = cAudioCDRipper::FormatWMA;
             r.WMAFormatIndex = 99;
         },
         cd::RipBadSettings},
        {"no output file", [](cAudioCDRipper& r) { r.OutputFile.clear(); }, cd::RipBadSettings},
    };
    for (const Case& c : cases) {
        cAudioCDRipper failing;
        prepare(failing, 1, album + "/01.  X.mp3");
        c.change(failing);
        Events events(failing);
        ASSERT_TRUE(failing.StartRip()) << c.what;
        ASSERT_TRUE(events.waitForEnd()) << c.what;
        ASSERT_EQ(events.errors.count(), 1) << c.what;
        EXPECT_EQ(events.errors[0][0].toInt(), c.code) << c.what;
        EXPECT_FALSE(events.errors[0][1].toString().isEmpty()) << c.what;
        EXPECT_EQ(events.ends(), 1) << c.what;
        EXPECT_TRUE(files().isEmpty()) << c.what;
    }
}

// An image whose data ends inside the second track: that track and the third, as the
// disc lists them, are not there whole, so each fails; neither rips another track's audio.
TEST_F(RipperTest, ADamagedImageFailsTheTracksItDoesNotHold) {
    // Each track is listed as 300 frames.
    const QString cue = images.add("disc", {{300, true, 330}, {300, true, 440}, {300, true, 550}});
    ASSERT_TRUE(QFile::resize(cue.chopped(4) + ".bin", 450LL * 2352));
    ASSERT_TRUE(ripper.SelectDrive(0));
    // Track 2 still lists 300 frames, "00:04", but track 3 lists "00:00"; both must fail to read,
    // with the track's number in the message.
    EXPECT_EQ(ripper.TrackLength(2), "00:04");
    EXPECT_EQ(ripper.TrackLength(3), "00:00");
    for (int track : {2, 3}) {
        cAudioCDRipper failing;
        prepare(failing, track, album + QStringLiteral("/0%1.  X.mp3").arg(track));
        Events events(failing);
        ASSERT_TRUE(failing.StartRip()) << track;
        ASSERT_TRUE(events.waitForEnd()) << track;
        ASSERT_EQ(events.errors.count(), 1) << track;
        EXPECT_EQ(events.errors[0][0].toInt(), cd::RipReadFailed) << track;
        EXPECT_TRUE(events.errors[0][1].toString().contains(QString::number(track))) << track;
        EXPECT_TRUE(files().isEmpty()) << track;
    }
    // Track 1 lies wholly inside the data and still rips.
    prepare(ripper, 1, album + "/01.  Whole.mp3");
    Events events(ripper);
    ASSERT_TRUE(ripper.StartRip());
    ASSERT_TRUE(events.waitForEnd());
    EXPECT_EQ(events.ripped.count(), 1);
    EXPECT_EQ(files(), QStringList{"01.  Whole.mp3"});
}

TEST_F(RipperTest, ShutdownAbandonsARipSilentlyAndTheRipperStaysUsable) {
    images.add("disc", {{20 * 75}, {75}});
    prepare(ripper, 1, album + "/01.  Long.mp3");
    Events events(ripper);
    ASSERT_TRUE(ripper.StartRip());
    // A second StartRip while a rip runs fails.
    EXPECT_FALSE(ripper.StartRip()); // one track at a time
    ASSERT_TRUE(events.progress.wait(10000));
    ripper.Shutdown();
    // The condition never holds, so this waits the full 100 ms; no end signal and no file may
    // appear.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(events.ends(), 0);
    EXPECT_TRUE(files().isEmpty());

    // After Shutdown no tracks are listed, yet the next rip still succeeds, since it uses
    // DeviceIndex rather than a selected drive.
    EXPECT_EQ(ripper.TrackCount(), 0);
    prepare(ripper, 2, album + "/02.  Short.mp3");
    ASSERT_TRUE(ripper.StartRip());
    ASSERT_TRUE(events.waitForEnd());
    EXPECT_EQ(events.ripped.count(), 1);
    EXPECT_EQ(files(), QStringList({"02.  Short.mp3"}));
}
