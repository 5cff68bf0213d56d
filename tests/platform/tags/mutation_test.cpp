/*
 * Builds a tagged file for each of nine fixtures, makes 420 seeded damaged copies of each beside
 * the fixture itself, and for each of two edits runs the write on every copy in forked children.
 * Per case, judge drives it all: mutantsOf makes the copies, readIndependently reads them all
 * before and after, writeAll runs the edits at most three at once under a deadline, and faultsOf
 * sorts each result into causes. Failures are reported once per cause with a count and up to three
 * seeds, and a single seed can be rerun through VARLOW_MUTANT_SEED.
 */
#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/audiopayload.h"
#include "tests/platform/tags/independentreader.h"
#include "tests/platform/tags/tagtestsupport.h"
#include "tests/support/testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using tags::ResultCode;
using tags::TagComponent;

// Every fixture of every format, damaged one byte at a time or cut short, seeded so that a
// damaged file is made again from its seed: a write into it must end, must not crash, and
// must either be refused with the file untouched or leave a file that a reader sharing no
// code with the writer reads with all it read before, the edit, and the same audio.

namespace {

// ---- The fixtures: the blank files tagged as other programs tag them.

QString pathFor(const char* name) {
    // Files are written under the test environment's home folder, named as given.
    return testenv::home() + "/" + name;
}

// Copies a blank fixture to a file of the given name, so TagLib edits the copy.
QString fromFixture(const char* fixture, const char* name) {
    const QString path = pathFor(name);
    writeFile(path, fileBytes(fixturePath(fixture)));
    return path;
}

// Fills the tag with the basic fields plus a TXXX replay-gain frame, a UTF-16 lyrics frame and a
// JPEG front cover; addFrame hands each frame to the tag, which deletes it with itself.
void addId3v2Frames(TagLib::ID3v2::Tag& tag) {
    tag.setTitle("Old title");
    tag.setArtist("Old artist");
    tag.setAlbum("Old album");
    tag.setYear(1999);
    tag.setTrack(3);
    tag.setGenre("Rock");
    tag.setComment("A comment");
    auto* text = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::UTF8);
    text->setDescription("REPLAYGAIN_TRACK_GAIN");
    text->setText("-6.02 dB");
    tag.addFrame(text);
    auto* lyrics = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF16);
    lyrics->setText("La la la");
    tag.addFrame(lyrics);
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/jpeg");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(toBytes(coverJpeg()));
    tag.addFrame(picture);
}

// tags is a TagLib::MPEG::File tag mask; an ID3v1 tag, when asked for, gets a title of its own
// that differs from the ID3v2 one.
QString mp3File(const char* name, TagLib::ID3v2::Version version, int tags) {
    const QString path = fromFixture("blank.mp3", name);
    TagLib::MPEG::File file(encoded(path).constData(), false);
    addId3v2Frames(*file.ID3v2Tag(true));
    if (tags & TagLib::MPEG::File::ID3v1) file.ID3v1Tag(true)->setTitle("Old v1 title");
    // StripNone keeps any tag not named in the mask.
    EXPECT_TRUE(file.save(tags, TagLib::File::StripNone, version));
    return path;
}

QString wmaFile() {
    const QString path = fromFixture("blank.wma", "tagged.wma");
    tagWmaAsAnotherProgram(path, [](TagLib::ASF::Tag& tag) {
        tag.setArtist("Old artist");
        tag.setAttribute("WM/AlbumTitle", TagLib::ASF::Attribute(TagLib::String("Old album")));
    });
    return path;
}

// Fields as "NAME=value" lines, one of them with a lower-case name.
QList<QByteArray> commentFields() {
    return {"TITLE=Old title", "ARTIST=Old artist", "ALBUM=Old album", "mood=calm",
            "REPLAYGAIN_TRACK_GAIN=-6.02 dB"};
}

TagLib::FLAC::Picture* flacPicture() {
    auto* picture = new TagLib::FLAC::Picture;
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType("image/jpeg");
    picture->setData(toBytes(coverJpeg()));
    return picture;
}

// Splits each line at its first "=", so a value may itself hold "="; the false argument adds the
// field beside any of the same name instead of replacing it.
void addCommentFields(TagLib::Ogg::XiphComment& comment) {
    for (const QByteArray& field : commentFields()) {
        const qsizetype equals = field.indexOf('=');
        comment.addField(field.left(equals).constData(), TagLib::String(field.mid(equals + 1).constData()),
                         false);
    }
}

QString vorbisFile() {
    const QString path = fromFixture("blank.ogg", "vorbis.ogg");
    TagLib::Ogg::Vorbis::File file(encoded(path).constData(), false);
    addCommentFields(*file.tag());
    // The comment takes ownership of the picture.
    file.tag()->addPicture(flacPicture());
    EXPECT_TRUE(file.save());
    return path;
}

// Assembled byte by byte with oggStream: a head packet, an "OpusTags" packet holding the same
// comment fields, and one more packet.
QString opusFile() {
    const QString path = pathFor("opus.oga");
    const QByteArray head = QByteArray("OpusHead\x01\x01", 10) + QByteArray("\x38\x01", 2) +
                            littleEndian(48000) + QByteArray(3, '\0');
    writeFile(path, oggStream({head, "OpusTags" + vorbisComment(commentFields()), "\xF8\xFF\xFE"}));
    return path;
}

// The same for Speex: an 80-byte header beginning with the codec's name and padded with zeros, a
// comment packet with no prefix, and ten bytes of 0x55.
QString speexFile() {
    const QString path = pathFor("speex.oga");
    const QByteArray header = QByteArray("Speex   1.2").leftJustified(80, '\0');
    writeFile(path, oggStream({header, vorbisComment(commentFields()), QByteArray(10, '\x55')}));
    return path;
}

// xiphComment(true) creates the comment block when the blank file has none.
QString flacFile() {
    const QString path = fromFixture("blank.flac", "tagged.flac");
    TagLib::FLAC::File file(encoded(path).constData(), false);
    addCommentFields(*file.xiphComment(true));
    file.addPicture(flacPicture());
    EXPECT_TRUE(file.save());
    return path;
}

// Items of several kinds: text, a track pair of 3 of 12, freeform "----" items, a boolean and a
// JPEG cover.
QString m4aFile() {
    const QString path = fromFixture("blank.m4a", "tagged.m4a");
    TagLib::MP4::File file(encoded(path).constData(), false);
    TagLib::MP4::Tag& tag = *file.tag();
    tag.setItem("\251nam", TagLib::StringList("Old title"));
    tag.setItem("\251ART", TagLib::StringList("Old artist"));
    tag.setItem("trkn", TagLib::MP4::Item(3, 12));
    tag.setItem("----:com.apple.iTunes:iTunNORM", TagLib::StringList(" 00000164 0000016A"));
    tag.setItem("----:com.apple.iTunes:replaygain_track_gain", TagLib::StringList("-6.02 dB"));
    tag.setItem("cpil", TagLib::MP4::Item(true));
    tag.setItem("covr", TagLib::MP4::CoverArtList().append(
                            TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::JPEG, toBytes(coverJpeg()))));
    EXPECT_TRUE(file.save());
    return path;
}

QString wavFile() {
    const QString path = fromFixture("blank.wav", "tagged.wav");
    TagLib::RIFF::WAV::File file(encoded(path).constData(), false);
    addId3v2Frames(*file.ID3v2Tag());
    file.InfoTag()->setTitle("Old title");
    file.InfoTag()->setFieldText("ISFT", "Lavf");
    // Writes both the ID3v2 chunk, as v2.4, and the RIFF INFO chunk.
    EXPECT_TRUE(file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v4));
    return path;
}

struct Fixture {
    const char* name;
    std::function<QString()> make;
    // The first seed of its mutants; mutant k has seed firstSeed + k.
    unsigned firstSeed;
};

// Seeds start 100000 apart, far more than the 420 mutants each fixture gets, so no two fixtures
// share a seed.
const Fixture fixtures[] = {
    {"Mp3Id3v23", [] { return mp3File("v23.mp3", TagLib::ID3v2::v3, TagLib::MPEG::File::AllTags); }, 100000},
    {"Mp3Id3v24", [] { return mp3File("v24.mp3", TagLib::ID3v2::v4, TagLib::MPEG::File::ID3v2); }, 200000},
    {"Wma", wmaFile, 300000},
    {"OggVorbis", vorbisFile, 400000},
    {"Opus", opusFile, 500000},
    {"Speex", speexFile, 600000},
    {"Flac", flacFile, 700000},
    {"M4a", m4aFile, 800000},
    {"Wav", wavFile, 900000},
};

// ---- The mutants.

constexpr int changedBytesPerFixture = 360;
// Mutants 1 to 360 change one byte, 361 to 420 cut the file short.
constexpr int truncationsPerFixture = 60;

// what describes the damage in a failure report.
struct Mutant {
    unsigned seed;
    QByteArray bytes;
    QString what;
};

// The ranges of the file that are not audio: where damage reaches the tag reader.
QList<std::pair<qsizetype, qsizetype>> tagRanges(const QString& path, const QByteArray& bytes) {
    const QByteArray audio = audioPayload(path);
    // Audio shorter than 16 bytes is not searched for; audio found in the file leaves as tag
    // ranges everything before and after it.
    const qsizetype at = audio.size() >= 16 ? bytes.indexOf(audio) : -1;
    if (at >= 0) return {{0, at}, {at + audio.size(), bytes.size()}};
    // An Ogg stream: its headers fill the first pages.
    qsizetype third = 0;
    // Otherwise the range is the first three Ogg pages: each search starts one byte past the last
    // page found, so three searches from 0 land on the fourth page; if one fails, the whole file
    // is the range.
    for (int page = 0; page < 3 && third >= 0; ++page)
        third = bytes.indexOf("OggS", third + 1);
    return {{0, third > 0 ? third : bytes.size()}};
}

qsizetype pickOffset(std::mt19937& random, const QList<std::pair<qsizetype, qsizetype>>& ranges,
                     qsizetype size) {
    // Most damage where the tags are, some in the first bytes, where most containers state
    // their sizes, some anywhere.
    switch (random() % 5) {
    case 0:
        return static_cast<qsizetype>(random() % size);
    case 1:
        return static_cast<qsizetype>(random() % std::min<qsizetype>(size, 64));
    }
    // Three draws in five land in the tag ranges, counted as if joined end to end: with ranges
    // 0–100 and 500–600 the total is 200, and a pick of 150 passes the first range and lands at
    // 550.
    qsizetype total = 0;
    for (const auto& [from, to] : ranges)
        total += to - from;
    // The max with 1 keeps the modulo defined when the ranges are empty; the final return 0 serves
    // that case.
    qsizetype pick = static_cast<qsizetype>(random() % std::max<qsizetype>(total, 1));
    for (const auto& [from, to] : ranges) {
        if (pick < to - from) return from + pick;
        pick -= to - from;
    }
    return 0;
}

Mutant mutantOf(const QByteArray& original, const QList<std::pair<qsizetype, qsizetype>>& ranges,
                unsigned seed, bool truncation) {
    // Seeding the generator with the mutant's own seed makes each mutant again from its seed
    // alone.
    std::mt19937 random(seed);
    const qsizetype at = pickOffset(random, ranges, original.size());
    Mutant mutant{seed, original, {}};
    if (truncation) {
        // A cut keeps the bytes before the offset, so an offset of 0 leaves an empty file.
        mutant.bytes.truncate(at);
        mutant.what = QStringLiteral("cut to %1 of %2 bytes").arg(at).arg(original.size());
        return mutant;
    }
    const auto old = static_cast<uchar>(original[at]);
    uchar byte = old;
    // Every branch changes the byte: a bit flip or a step of one always differs, and adding 1 to
    // 255 modulo 256 never gives the old value back.
    switch (random() % 3) {
    case 0: // one bit
        byte ^= static_cast<uchar>(1u << (random() % 8));
        break;
    case 1: // a length off by one
        byte = static_cast<uchar>(random() % 2 ? old + 1 : old - 1);
        break;
    default:
        byte = static_cast<uchar>(old + 1 + random() % 255);
    }
    mutant.bytes[at] = static_cast<char>(byte);
    // E.g. "byte 300 (0x12c) 0x41 -> 0x42".
    mutant.what = QStringLiteral("byte %1 (0x%2) 0x%3 -> 0x%4")
                      .arg(at)
                      .arg(at, 0, 16)
                      .arg(old, 2, 16, QChar('0'))
                      .arg(byte, 2, 16, QChar('0'));
    return mutant;
}

// The fixture itself first, to show that the harness judges a sound file sound; then the
// damaged copies. VARLOW_MUTANT_SEED=<seed> makes only that one.
QList<Mutant> mutantsOf(const QString& path, unsigned firstSeed) {
    const QByteArray original = fileBytes(path);
    const auto ranges = tagRanges(path, original);
    // The fixture itself takes seed 0, outside every fixture's seed range.
    QList<Mutant> mutants{{0, original, QStringLiteral("the fixture itself")}};
    const int count = changedBytesPerFixture + truncationsPerFixture;
    for (int k = 1; k <= count; ++k)
        mutants.append(mutantOf(original, ranges, firstSeed + k, k > changedBytesPerFixture));
    const QByteArray only = qgetenv("VARLOW_MUTANT_SEED");
    // The filter drops the fixture itself too unless the seed asked for is 0, which judge allows
    // for.
    if (!only.isEmpty()) mutants.removeIf([&](const Mutant& mutant) { return mutant.seed != only.toUInt(); });
    return mutants;
}

// ---- The write, in a child process with a deadline.

#if defined(__SANITIZE_ADDRESS__)
constexpr auto deadline = std::chrono::seconds(10);
#else
// Each write gets five seconds, ten when AddressSanitizer is built in.
constexpr auto deadline = std::chrono::seconds(5);
#endif
// At most three children run at once.
constexpr int writersAtOnce = 3;

const QString newTitle = QStringLiteral("Mutant title");

struct Edit {
    const char* name;
    // The attribute it changes.
    const char* attribute;
    // Returns the component's result; holdsIt judges the file afterwards.
    std::function<ResultCode(TagComponent&, const QString&)> write;
    // Whether the reading after the write holds the edit.
    std::function<bool(const IndependentReading&)> holdsIt;
};

// Edits the title the read finds, by its index, or adds one when there is none; the read's own
// result is not checked, so a damaged file still gets the write.
ResultCode writeTitle(TagComponent& component, const QString& path) {
    EventRecorder events(component);
    component.ReadAttributes(path);
    for (const TagEvent& event : events.tags)
        if (event.name == "Title") return component.ModifyAttribute(path, event.index, "Title", newTitle);
    return component.AddAttribute(path, "Title", newTitle);
}

bool holdsTitle(const IndependentReading& reading) {
    return std::any_of(reading.items.begin(), reading.items.end(), [](const IndependentItem& item) {
        // Contains rather than equals, so a value holding the new title among other text still
        // counts.
        return holdsAttribute(item, {"Title"}) && item.value.contains(newTitle);
    });
}

// Text of the form "sha1:<hex>/<size>" for the PNG the picture edit adds; a picture item's value
// must contain it.
QString pictureDigest() {
    const QByteArray png = fileBytes(fixturePath("cover.png"));
    return QStringLiteral("sha1:%1/%2")
        .arg(QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha1).toHex()))
        .arg(png.size());
}

bool holdsPicture(const IndependentReading& reading) {
    // Computed once, on the first call.
    static const QString digest = pictureDigest();
    return std::any_of(reading.items.begin(), reading.items.end(), [](const IndependentItem& item) {
        return holdsAttribute(item, {"WM/Picture"}) && item.value.contains(digest);
    });
}

const Edit edits[] = {
    {"Title", "Title", writeTitle, holdsTitle},
    {"Picture", "WM/Picture",
     [](TagComponent& component, const QString& path) {
         // A PNG, unlike the JPEG cover the fixtures already hold, so the digest tells the new
         // picture apart.
         return component.AddPicture(path, fixturePath("cover.png"), "Mutant cover");
     },
     holdsPicture},
};

struct Outcome {
    // how defaults to Ended and result to Success; status is the raw value from waitpid.
    enum { Ended, TimedOut, Crashed } how = Ended;
    ResultCode result = ResultCode::Success;
    int status = 0;
};

// index is the position of its file in the list, so outcomes land in order however the children
// finish.
struct Writer {
    pid_t pid;
    int pipe;
    std::chrono::steady_clock::time_point started;
    qsizetype index;
};

// Runs the edit in a child, which sends its result through a pipe: a child that dies of a
// fault or of a sanitizer's report sends none.
Writer startWriter(const Edit& edit, const QString& path, qsizetype index) {
    // The child keeps the write end and the parent the read end; the parent closes its copy of the
    // write end so that reading from a dead child that sent nothing returns at once rather than
    // waiting.
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        // The child builds its own component and sends the result as four bytes; _exit ends it
        // without exit handlers or static destructors, and status 3 marks a short send.
        TagComponent component;
        const auto result = static_cast<quint32>(edit.write(component, path));
        const bool sent = ::write(ends[1], &result, sizeof result) == sizeof result;
        ::_exit(sent ? 0 : 3);
    }
    ::close(ends[1]);
    return {pid, ends[0], std::chrono::steady_clock::now(), index};
}

// A timeout wins over everything else; a missing result, an end by signal or a non-zero status
// count as a crash, and result stays 0 when nothing came.
Outcome finish(const Writer& writer, int status, bool timedOut) {
    Outcome outcome;
    quint32 result = 0;
    const bool received = ::read(writer.pipe, &result, sizeof result) == sizeof result;
    ::close(writer.pipe);
    outcome.status = status;
    if (timedOut)
        outcome.how = Outcome::TimedOut;
    else if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        outcome.how = Outcome::Crashed;
    outcome.result = static_cast<ResultCode>(result);
    return outcome;
}

// Writes every file, a few at a time, each killed at the deadline.
QList<Outcome> writeAll(const Edit& edit, const QStringList& paths) {
    QList<Outcome> outcomes(paths.size());
    QList<Writer> running;
    qsizetype next = 0;
    while (next < paths.size() || !running.isEmpty()) {
        while (next < paths.size() && running.size() < writersAtOnce) {
            running.append(startWriter(edit, paths[next], next));
            ++next;
        }
        // Walks backwards so removeAt does not shift children not yet visited.
        for (qsizetype i = running.size() - 1; i >= 0; --i) {
            const Writer writer = running[i];
            int status = 0;
            // A child past the deadline is killed and then reaped with a blocking wait; the others
            // are polled without blocking.
            const bool late = std::chrono::steady_clock::now() - writer.started > deadline;
            if (late) ::kill(writer.pid, SIGKILL);
            if (::waitpid(writer.pid, &status, late ? 0 : WNOHANG) == writer.pid) {
                outcomes[writer.index] = finish(writer, status, late);
                running.removeAt(i);
            }
        }
        // A short pause between sweeps keeps the loop from spinning.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return outcomes;
}

// ---- The judgement.

QString resultText(ResultCode code) {
    // The result code in hex, for a fault's detail.
    return QStringLiteral("0x%1").arg(static_cast<quint32>(code), 0, 16);
}

// One way a write went wrong, and what it did to this file.
struct Fault {
    QString cause;
    QString detail;
};

// Family and name only, each pair once, e.g. "id3 TIT2, id3 APIC".
QString shownNames(const QList<IndependentItem>& items) {
    QStringList names;
    for (const IndependentItem& item : items)
        names << item.family + " " + item.name;
    names.removeDuplicates();
    return names.join(", ");
}

// What went wrong with one mutant's write; nothing when it did right.
QList<Fault> faultsOf(const Edit& edit, const Mutant& mutant, const Outcome& outcome, const QByteArray& after,
                      const IndependentReading& before, const IndependentReading& written) {
    // Checks in order: a timeout or a crash ends the judging; a refusal is right only if the
    // file's bytes are exactly the mutant's; a success on a file read before must read after, keep
    // every item outside the edited attribute, hold the edit and keep the audio. Added items are
    // no fault here.
    if (outcome.how == Outcome::TimedOut) return {{"the write did not end within the deadline", {}}};
    if (outcome.how == Outcome::Crashed)
        return {{"the writer crashed", WIFSIGNALED(outcome.status)
                                           ? QStringLiteral("signal %1").arg(WTERMSIG(outcome.status))
                                           : QStringLiteral("status %1").arg(WEXITSTATUS(outcome.status))}};
    if (outcome.result != ResultCode::Success) {
        if (after == mutant.bytes) return {};
        return {{"refused, and the file changed all the same", resultText(outcome.result)}};
    }
    if (!before.read) return {}; // Only a refusal can be judged in a file no reader reads.
    if (!written.read) return {{"written, and mutagen cannot read the result", written.error}};
    QList<Fault> faults;
    // The edited attribute is left out, so replacing the old title is no loss.
    const QList<IndependentItem> lost = itemsLost(before, written, {edit.attribute});
    if (!lost.isEmpty())
        faults.append(Fault{"written, and what mutagen read before is lost", shownNames(lost)});
    if (!edit.holdsIt(written)) faults.append(Fault{"written, and the edit is not there", {}});
    if (written.audio != before.audio) faults.append(Fault{"written, and the audio changed", {}});
    return faults;
}

struct Failures {
    int count = 0;
    QStringList examples;
};

// With VARLOW_KEEP_MUTANTS=<folder>, each mutant that fails is kept there as it was before
// the write and as the write left it, for a closer look.
void keep(const QString& path, const QByteArray& mutant) {
    // E.g. seed 100005 of an MP3 is kept as 100005.mp3 and 100005-written.mp3.
    const QString folder = qEnvironmentVariable("VARLOW_KEEP_MUTANTS");
    if (folder.isEmpty()) return;
    const QFileInfo file(path);
    writeFile(folder + "/" + file.fileName(), mutant);
    writeFile(folder + "/" + file.completeBaseName() + "-written." + file.suffix(), fileBytes(path));
}

// Each mutant gets its own file, named by its seed, in the home folder's mutants folder, so the
// reading before, the writes and the reading after each go over one list once.
void judge(const Fixture& fixture, const Edit& edit) {
    const QString source = fixture.make();
    const QList<Mutant> mutants = mutantsOf(source, fixture.firstSeed);
    const QString folder = testenv::home() + "/mutants";
    QDir().mkpath(folder);
    const QString suffix = "." + QFileInfo(source).suffix();
    QStringList paths;
    for (const Mutant& mutant : mutants) {
        paths << folder + "/" + QString::number(mutant.seed) + suffix;
        writeFile(paths.last(), mutant.bytes);
    }
    // All files are read before any write starts, in one run of the reader.
    const QList<IndependentReading> before = readIndependently(paths);
    const QList<Outcome> outcomes = writeAll(edit, paths);
    const QList<IndependentReading> after = readIndependently(paths);

    std::map<QString, Failures> failures;
    int unread = 0;
    int written = 0;
    for (qsizetype i = 0; i < mutants.size(); ++i) {
        unread += before[i].read ? 0 : 1;
        written += outcomes[i].how == Outcome::Ended && outcomes[i].result == ResultCode::Success ? 1 : 0;
        const QList<Fault> faults =
            faultsOf(edit, mutants[i], outcomes[i], fileBytes(paths[i]), before[i], after[i]);
        for (const Fault& fault : faults) {
            // Failures are grouped by cause; only the first three files of a cause give examples,
            // the rest add to the count.
            Failures& failure = failures[fault.cause];
            if (++failure.count <= 3)
                failure.examples << QStringLiteral("seed %1: %2%3")
                                        .arg(mutants[i].seed)
                                        .arg(mutants[i].what,
                                             fault.detail.isEmpty() ? "" : "; " + fault.detail);
        }
        if (!faults.isEmpty()) keep(paths[i], mutants[i].bytes);
    }
    // faultsOf judges only refusals in files read as unreadable, so the fixture itself must read;
    // when VARLOW_MUTANT_SEED names another seed it is absent and not checked.
    if (!mutants.isEmpty() && mutants[0].seed == 0) {
        EXPECT_TRUE(before[0].read) << "mutagen cannot read the fixture: " << before[0].error.toStdString();
    }
    // The summary is printed for every case, passing or not.
    std::cout << fixture.name << ", " << edit.name << ": " << mutants.size() << " files, " << unread
              << " of them unread by mutagen before the write; " << written << " written\n";
    // One failure per cause, e.g. "Mp3Id3v23, Title: the writer crashed — 2 of 421 files, e.g."
    // followed by the examples.
    for (const auto& [cause, failure] : failures)
        ADD_FAILURE() << fixture.name << ", " << edit.name << ": " << cause.toStdString() << " — "
                      << failure.count << " of " << mutants.size() << " files, e.g.\n  "
                      << failure.examples.join("\n  ").toStdString();
}

struct Case {
    const Fixture* fixture;
    const Edit* edit;
};

// Every fixture with every edit, 9 times 2, so 18 cases; the pointers are into the static arrays,
// which last as long as the program.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Fixture& fixture : fixtures)
        for (const Edit& edit : edits)
            cases.push_back({&fixture, &edit});
    return cases;
}

// gtest calls this to print a parameter, giving e.g. "Wav, Picture".
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.fixture->name << ", " << c.edit->name;
}

class Mutants : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(Mutants, AWriteEndsAndIsRefusedUntouchedOrKeepsAllThatWasRead) {
    judge(*GetParam().fixture, *GetParam().edit);
}

// Test names join fixture and edit, e.g. "WavPicture".
INSTANTIATE_TEST_SUITE_P(TagWrites, Mutants, testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.fixture->name) + info.param.edit->name;
});
