/*
 * Checks TagComponent's reading and writing of tags and pictures across six audio formats.
 * FormatTest gives each test its own copy of a blank fixture and records its audio first. Each
 * test then changes the file through AddAttribute, ModifyAttribute, DeleteAttribute or AddPicture
 * and reads it back through ReadAttributes or ReadPictures, with an EventRecorder built just
 * before a call to collect the events that call raises. Modify and delete take both an index,
 * which is a position in the reading order, and the name expected there. FailureTest and the last
 * tests cover unusable files, permissions, refused input and handlers that re-enter or destroy the
 * component.
 */
#include "platform/tags/attributenames.h"
#include "platform/tags/descriptor.h"
#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/tagtestsupport.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>


using tags::ResultCode;
using tags::TagComponent;

namespace {

// Passed as the description of every picture added; the m4a cover atom drops it, so reads compare
// against an empty string there.
const QString cover = QStringLiteral("Cover Comment.");

// One value per attribute name, with the characters that tags tend to lose.
const QList<std::pair<QString, QString>> everyAttribute = {
    {"Title", "Don't Stop – Ünïcødé & 日本語"},
    {"Author", "Guns 'n' Roses & Ça"},
    {"WM/AlbumTitle", "Rock & Roll: \"Live\""},
    {"WM/Genre", "Rock & Roll"},
    {"WM/TrackNumber", "7"},
    {"WM/Year", "1999"},
    {"Description", "It's a test & more: ß"},
    {"Copyright", "© 2001 Ærø Records"},
    {"WM/Lyrics", "Line one\nLine two — ÿ"},
    {"WM/EncodedBy", "Encoder's Ω"},
    {"WM/UserWebURL", "http://example.com/?a=1&b='x'"},
    {"WM/OriginalArtist", "Ørig'inal & Co"},
    {"WM/Composer", "Dvořák"},
};

// Drops index and type so that a reading compares, in order, against a list such as
// everyAttribute.
QList<std::pair<QString, QString>> namesAndValues(const QList<TagEvent>& events) {
    QList<std::pair<QString, QString>> pairs;
    for (const TagEvent& event : events)
        pairs.append({event.name, event.value});
    return pairs;
}

// Parameterised by file extension; each test works on a fresh copy of "blank.<ext>", and `audio`
// is the baseline for expectAudioUntouched.
class FormatTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        path = copyFixture(QStringLiteral("blank.") + GetParam());
        audio = audioOf(path);
        // Asserting here ends the test if the fixture has no audio, so a later comparison never
        // passes against an empty baseline.
        ASSERT_FALSE(audio.payload.isEmpty());
        ASSERT_GT(audio.lengthInMilliseconds, 0);
    }

    QList<TagEvent> read() {
        // The recorder exists only for this call, so it holds just the events this one reading
        // raises.
        EventRecorder events(component);
        EXPECT_EQ(component.ReadAttributes(path), ResultCode::Success);
        return events.tags;
    }

    QList<PictureEvent> readPictures() {
        EventRecorder events(component);
        EXPECT_EQ(component.ReadPictures(path), ResultCode::Success);
        return events.pictures;
    }

    // Reads the file again on each call so the index reflects its current state; -1 when the name
    // is absent, which ModifyAttribute and DeleteAttribute refuse.
    int indexOf(const QString& name) {
        for (const TagEvent& event : read())
            if (event.name == name) return event.index;
        return -1;
    }

    void expectAudioUntouched() {
        const AudioCheck now = audioOf(path);
        EXPECT_EQ(now.payload, audio.payload);
        EXPECT_EQ(now.sampleRate, audio.sampleRate);
        EXPECT_EQ(now.lengthInMilliseconds, audio.lengthInMilliseconds);
    }

    // True only for m4a, the format whose picture atom keeps no description.
    bool isM4a() const { return QString(GetParam()) == "m4a"; }

    TagComponent component;
    QString path;
    AudioCheck audio;
};

TEST_P(FormatTest, EveryAttributeIsWrittenAndReadBackExactly) {
    for (const auto& [name, value] : everyAttribute)
        ASSERT_EQ(component.AddAttribute(path, name, value), ResultCode::Success) << name.toStdString();

    const QList<TagEvent> events = read();
    EXPECT_EQ(namesAndValues(events), everyAttribute);
    // Indices run 0, 1, 2… in the order the attributes were added.
    for (int i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].index, i);
    expectAudioUntouched();
}

TEST_P(FormatTest, ModifyingReplacesTheValueAndDeletingRemovesOnlyThatAttribute) {
    ASSERT_EQ(component.AddAttribute(path, "Title", "First"), ResultCode::Success);
    ASSERT_EQ(component.AddAttribute(path, "Author", "Someone"), ResultCode::Success);

    ASSERT_EQ(component.ModifyAttribute(path, indexOf("Title"), "Title", "Second"), ResultCode::Success);
    // indexOf runs again after the first modify; Title keeps index 0, since the later reading
    // still lists Title before Author.
    ASSERT_EQ(component.ModifyAttribute(path, indexOf("Title"), "Title", "Third"), ResultCode::Success);
    EXPECT_EQ(namesAndValues(read()),
              (QList<std::pair<QString, QString>>{{"Title", "Third"}, {"Author", "Someone"}}));

    ASSERT_EQ(component.DeleteAttribute(path, indexOf("Title"), "Title"), ResultCode::Success);
    EXPECT_EQ(namesAndValues(read()), (QList<std::pair<QString, QString>>{{"Author", "Someone"}}));

    // An empty value is no attribute.
    ASSERT_EQ(component.AddAttribute(path, "Title", ""), ResultCode::Success);
    // Setting Author to an empty value removes it, and the empty Title above added nothing, so the
    // file holds no attributes.
    ASSERT_EQ(component.ModifyAttribute(path, indexOf("Author"), "Author", ""), ResultCode::Success);
    EXPECT_TRUE(read().isEmpty());
    expectAudioUntouched();
}

TEST_P(FormatTest, AnIndexThatNoLongerNamesTheExpectedAttributeIsRefused) {
    ASSERT_EQ(component.AddAttribute(path, "Title", "Kept"), ResultCode::Success);
    ASSERT_EQ(component.AddAttribute(path, "Author", "Kept too"), ResultCode::Success);
    const QByteArray before = fileBytes(path);

    // Each pair mismatches the file's order: index 0 is Title, 1 is Author, 2 and -1 are out of
    // range, and no picture sits at 2. Every one must fail and leave the bytes as they were.
    const QList<std::pair<int, QString>> stale = {
        {0, "Author"}, {1, "Title"}, {2, "Title"}, {-1, "Title"}, {2, tags::pictureAttribute}};
    for (const auto& [index, name] : stale) {
        EXPECT_EQ(component.ModifyAttribute(path, index, name, "Changed"), ResultCode::InvalidArgument)
            << index << " " << name.toStdString();
        EXPECT_EQ(component.DeleteAttribute(path, index, name), ResultCode::InvalidArgument)
            << index << " " << name.toStdString();
    }
    EXPECT_EQ(fileBytes(path), before);
}

TEST_P(FormatTest, PicturesAreReadBackInOrderAndDeletingOneLeavesTheOther) {
    const QByteArray jpeg = fileBytes(fixturePath("cover.jpg"));
    const QByteArray png = fileBytes(fixturePath("cover.png"));
    ASSERT_EQ(component.AddAttribute(path, "Title", "With pictures"), ResultCode::Success);
    ASSERT_EQ(component.AddPicture(path, fixturePath("cover.jpg"), cover), ResultCode::Success);
    ASSERT_EQ(component.AddPicture(path, fixturePath("cover.png"), cover), ResultCode::Success);

    const QList<TagEvent> attributes = read();
    ASSERT_EQ(attributes.size(), 3);
    // Pictures are listed among the attributes after Title, at indices 1 and 2, named
    // pictureAttribute with type "BINARY".
    for (int i : {1, 2}) {
        EXPECT_EQ(attributes[i].index, i);
        EXPECT_EQ(attributes[i].name, tags::pictureAttribute);
        EXPECT_EQ(attributes[i].type, "BINARY");
    }

    // A later change elsewhere leaves the pictures' order alone.
    for (const char* title : {"Same pictures", "Same pictures again"}) {
        const QList<PictureEvent> pictures = readPictures();
        ASSERT_EQ(pictures.size(), 2);
        const QString description = isM4a() ? QString() : cover; // the atom keeps none
        EXPECT_EQ(pictures[0].index, 1);
        EXPECT_EQ(pictures[0].data, jpeg);
        EXPECT_EQ(pictures[0].mime, "image/jpeg");
        EXPECT_EQ(pictures[0].description, description);
        EXPECT_EQ(pictures[1].index, 2);
        EXPECT_EQ(pictures[1].data, png);
        EXPECT_EQ(pictures[1].mime, "image/png");
        // The first pass checks before any title change and the second after one, so the check
        // shows a modify elsewhere keeps the pictures' indices and order.
        ASSERT_EQ(component.ModifyAttribute(path, 0, "Title", title), ResultCode::Success);
    }

    // Deleting index 1 removes the JPEG; the PNG then moves down to index 1.
    ASSERT_EQ(component.DeleteAttribute(path, 1, tags::pictureAttribute), ResultCode::Success);
    const QList<PictureEvent> left = readPictures();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].index, 1);
    EXPECT_EQ(left[0].data, png);
    expectAudioUntouched();
}

// One reading gives the attributes and then, when the caller wants them, the pictures as a
// reading of each gives them. The caller is asked once every attribute is in, and only
// about a file that has pictures.
TEST_P(FormatTest, OneReadingGivesThePicturesOnlyWhenTheyAreWanted) {
    ASSERT_EQ(component.AddAttribute(path, "Title", "Pictures later"), ResultCode::Success);
    int asked = 0;
    EventRecorder none(component);
    // With no picture in the file the callback must not be called, so `asked` stays 0.
    EXPECT_EQ(component.ReadAttributes(path, [&asked] { return ++asked > 0; }), ResultCode::Success);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(none.tags.size(), 1);
    EXPECT_TRUE(none.pictures.isEmpty());

    ASSERT_EQ(component.AddPicture(path, fixturePath("cover.png"), cover), ResultCode::Success);
    const QList<TagEvent> attributes = read();
    const QList<PictureEvent> pictures = readPictures();
    ASSERT_EQ(pictures.size(), 1);
    for (const bool wanted : {false, true}) {
        EventRecorder events(component);
        asked = 0;
        // Counts its calls and checks that every attribute event has already arrived before the
        // answer is given.
        const auto answer = [&] {
            ++asked;
            EXPECT_EQ(events.tags.size(), attributes.size());
            return wanted;
        };
        EXPECT_EQ(component.ReadAttributes(path, answer), ResultCode::Success);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(namesAndValues(events.tags), namesAndValues(attributes));
        // Answering false means no picture events at all; true gives the same picture a separate
        // ReadPictures gives.
        ASSERT_EQ(events.pictures.size(), wanted ? 1 : 0);
        if (!wanted) continue;
        EXPECT_EQ(events.pictures[0].index, pictures[0].index);
        EXPECT_EQ(events.pictures[0].data, pictures[0].data);
        EXPECT_EQ(events.pictures[0].mime, pictures[0].mime);
    }
}

TEST_P(FormatTest, BmpAndGifPicturesAreEmbeddedAsJpeg) {
    for (const char* picture : {"cover.bmp", "cover.gif"})
        ASSERT_EQ(component.AddPicture(path, fixturePath(picture), cover), ResultCode::Success);

    const QList<PictureEvent> pictures = readPictures();
    ASSERT_EQ(pictures.size(), 2);
    for (const PictureEvent& picture : pictures) {
        EXPECT_EQ(picture.mime, "image/jpeg");
        // The bytes begin with the JPEG start-of-image marker and decode to an 8×8 image.
        EXPECT_TRUE(picture.data.startsWith("\xFF\xD8\xFF"));
        EXPECT_EQ(QImage::fromData(picture.data).size(), QSize(8, 8));
    }
}

// Reading leaves the file as never written: a file closed after it was opened for writing
// counts as written, and a file manager or desktop search watching the music folder would
// read every file of a scan again.
TEST_P(FormatTest, ReadingOpensTheFileOnlyForReading) {
    ASSERT_EQ(component.AddPicture(path, fixturePath("cover.png"), cover), ResultCode::Success);
    // The watch is added after AddPicture, so that write's close is not seen; IN_NONBLOCK lets the
    // read loop end once the queue is empty.
    const tags::Descriptor watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_GE(watch.get(), 0);
    ASSERT_GE(inotify_add_watch(watch.get(), QFile::encodeName(path).constData(), IN_CLOSE), 0);

    EXPECT_FALSE(read().isEmpty());
    EXPECT_EQ(readPictures().size(), 1);
    EXPECT_EQ(component.ReadAttributes(path, [] { return true; }), ResultCode::Success);
    // An empty value for an absent attribute changes nothing, and it too must not open the file
    // for writing.
    EXPECT_EQ(component.AddAttribute(path, "Title", ""), ResultCode::Success);

    std::vector<uint32_t> closes;
    alignas(inotify_event) char events[4096];
    // Each record is an inotify_event header followed by `len` name bytes, so the cursor steps by
    // both.
    for (ssize_t got; (got = ::read(watch.get(), events, sizeof events)) > 0;)
        for (const char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Keeps only the close bits, distinguishing IN_CLOSE_WRITE from IN_CLOSE_NOWRITE.
            closes.push_back(event->mask & IN_CLOSE);
            at += sizeof(inotify_event) + event->len;
        }
    // Like events in a row arrive as one.
    EXPECT_FALSE(closes.empty());
    EXPECT_EQ(std::count(closes.begin(), closes.end(), IN_CLOSE_WRITE), 0);
}

// The extension becomes the test's name suffix, e.g. Formats/FormatTest.EveryAttribute…/flac.
INSTANTIATE_TEST_SUITE_P(Formats, FormatTest, ::testing::Values("mp3", "wma", "ogg", "flac", "m4a", "wav"),
                         [](const auto& info) { return std::string(info.param); });

// Every operation on a file it cannot use returns the reason and raises no event.
struct FailureCase {
    const char* file;
    // A null array means the file is not created; QByteArray("") is empty but not null, so
    // empty.flac is created with zero bytes.
    QByteArray contents; // none: the file is not made
    ResultCode expected;
};

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, EveryOperationReturnsItsCodeAndRaisesNoEvent) {
    const FailureCase& failure = GetParam();
    const QString path = testenv::home() + "/" + failure.file;
    // isNull, not isEmpty, so that the empty case still creates a file.
    if (!failure.contents.isNull()) writeFile(path, failure.contents);
    TagComponent component;
    EventRecorder events(component);

    EXPECT_EQ(component.ReadAttributes(path), failure.expected);
    EXPECT_EQ(component.ReadPictures(path), failure.expected);
    EXPECT_EQ(component.AddAttribute(path, "Title", "x"), failure.expected);
    EXPECT_EQ(component.ModifyAttribute(path, 0, "Title", "x"), failure.expected);
    EXPECT_EQ(component.DeleteAttribute(path, 0, "Title"), failure.expected);
    EXPECT_EQ(component.AddPicture(path, fixturePath("cover.jpg"), cover), failure.expected);
    EXPECT_TRUE(events.tags.isEmpty());
    EXPECT_TRUE(events.pictures.isEmpty());
    // Every failing call must leave the file's bytes exactly as the case made them.
    EXPECT_EQ(fileBytes(path), failure.contents);
}

// The 30-byte sentence repeated 40 times gives 1200 bytes.
const QByteArray garbage = QByteArray("This is no audio file at all. ").repeated(40);

// The FLAC and WAV cases start with their format's magic bytes, so they fail inside the format's
// parser; a .txt file gets NotImplemented. Dots become underscores because test names take only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, FailureTest,
    ::testing::Values(FailureCase{"missing.mp3", QByteArray(), ResultCode::FailedToOpenFile},
                      FailureCase{"empty.flac", QByteArray(""), ResultCode::InvalidOrCorruptData},
                      FailureCase{"garbage.mp3", garbage, ResultCode::InvalidOrCorruptData},
                      FailureCase{"garbage.wma", garbage, ResultCode::InvalidOrCorruptData},
                      FailureCase{"garbage.ogg", garbage, ResultCode::InvalidOrCorruptData},
                      FailureCase{"garbage.flac", "fLaC" + garbage, ResultCode::InvalidOrCorruptData},
                      FailureCase{"garbage.m4a", garbage, ResultCode::InvalidOrCorruptData},
                      FailureCase{"garbage.wav", "RIFF" + garbage, ResultCode::InvalidOrCorruptData},
                      FailureCase{"notes.txt", garbage, ResultCode::NotImplemented}),
    [](const auto& info) { return QString(info.param.file).replace('.', '_').toStdString(); });

TEST(TagComponentTest, AFolderIsNoFileToOpen) {
    // A directory with an .mp3 name must fail at opening, not be treated as corrupt audio.
    const QString folder = testenv::home() + "/folder.mp3";
    QDir().mkpath(folder);
    TagComponent component;
    EXPECT_EQ(component.ReadAttributes(folder), ResultCode::FailedToOpenFile);
    EXPECT_EQ(component.AddAttribute(folder, "Title", "x"), ResultCode::FailedToOpenFile);
}

// A file the user may read but not write is read like any other, and a change is refused.
TEST(TagComponentTest, AFileWithoutWritePermissionIsReadAndNotWritten) {
    const QString path = copyFixture("blank.mp3");
    TagComponent component;
    ASSERT_EQ(component.AddAttribute(path, "Title", "Kept"), ResultCode::Success);
    // Read-only for the owner and others; the ordinary-user scope below keeps it read-only for the
    // calls that follow.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);
    const QByteArray before = fileBytes(path);
    const testenv::AsOrdinaryUser user;
    EventRecorder events(component);

    EXPECT_EQ(component.ReadAttributes(path), ResultCode::Success);
    EXPECT_EQ(namesAndValues(events.tags), (QList<std::pair<QString, QString>>{{"Title", "Kept"}}));
    // The refused write must also leave the file's bytes unchanged.
    EXPECT_EQ(component.AddAttribute(path, "Author", "x"), ResultCode::ErrorWritingFile);
    EXPECT_EQ(fileBytes(path), before);
}

TEST(TagComponentTest, UnknownNamesAndUnusablePicturesAreRefused) {
    const QString path = copyFixture("blank.mp3");
    const QByteArray before = fileBytes(path);
    writeFile(testenv::home() + "/not-a-picture.jpg", garbage);
    TagComponent component;

    // Names match case-sensitively, so "author" is refused, and the picture attribute can be added
    // only through AddPicture.
    EXPECT_EQ(component.AddAttribute(path, "author", "x"), ResultCode::InvalidArgument);
    EXPECT_EQ(component.AddAttribute(path, tags::pictureAttribute, "x"), ResultCode::InvalidArgument);
    EXPECT_EQ(component.AddPicture(path, testenv::home() + "/missing.jpg", cover),
              ResultCode::BinaryFileNotFound);
    EXPECT_EQ(component.AddPicture(path, testenv::home() + "/not-a-picture.jpg", cover),
              ResultCode::InvalidOrCorruptData);
    EXPECT_EQ(fileBytes(path), before);
}

// The file is closed before the events are raised, so a handler may call back in, and a
// component deleted by a handler raises nothing more.
TEST(TagComponentTest, HandlersMayCallBackInOrDeleteTheComponent) {
    const QString path = copyFixture("blank.flac");
    auto component = std::make_unique<TagComponent>();
    for (const char* title : {"One", "Two", "Three"})
        ASSERT_EQ(component->AddAttribute(path, "Title", title), ResultCode::Success);

    QList<ResultCode> nested;
    // The handler deletes each attribute as it is read. Trace: One(0), Two(1), Three(2); deleting
    // 0 shifts Two to 0 and Three to 1; deleting 1 removes Three; index 2 no longer exists.
    QObject::connect(component.get(), &TagComponent::ReadTags, [&](int index, const QString& name) {
        nested.append(component->DeleteAttribute(path, index, name));
    });
    EXPECT_EQ(component->ReadAttributes(path), ResultCode::Success);
    // The first deletion moves the others down, so the third index no longer exists.
    EXPECT_EQ(nested,
              (QList<ResultCode>{ResultCode::Success, ResultCode::Success, ResultCode::InvalidArgument}));

    TagComponent reader;
    EventRecorder left(reader);
    reader.ReadAttributes(path);
    ASSERT_EQ(left.tags.size(), 1);
    EXPECT_EQ(left.tags[0].value, "Two");

    auto deleted = std::make_unique<TagComponent>();
    ASSERT_EQ(deleted->AddAttribute(path, "Author", "Someone"), ResultCode::Success);
    int raised = 0;
    // Destroying the component inside its own handler must stop further events; with Author added,
    // two attributes exist yet only one event is raised.
    QObject::connect(deleted.get(), &TagComponent::ReadTags, [&] {
        ++raised;
        deleted.reset();
    });
    // The pointer is dereferenced before the call starts; the handler resets it during the call.
    EXPECT_EQ(deleted->ReadAttributes(path), ResultCode::Success);
    EXPECT_EQ(raised, 1);
}

} // namespace
