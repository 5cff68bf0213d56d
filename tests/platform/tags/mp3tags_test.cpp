#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/tagtestsupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using tags::ResultCode;
using tags::TagComponent;

namespace {

QByteArray field(const QByteArray& text, int size) {
    return text.leftJustified(size, '\0', true);
}

// A 128-byte ID3v1.1 tag: title, artist, album, year, comment, track 5 and genre 17 (Rock).
QByteArray id3v1Block() {
    return "TAG" + field("Old Title", 30) + field("Old Artist", 30) + field("Old Album", 30) + "1987" +
           field("Old comment", 28) + QByteArray(1, '\0') + QByteArray(1, 5) + QByteArray(1, 17);
}

// An ID3v1.0 tag, whose comment takes all thirty bytes and which has no track number.
QByteArray id3v10Block() {
    return id3v1Block().left(97) + "A comment of thirty characters" + QByteArray(1, 17);
}

int id3v2Version(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    return bytes.startsWith("ID3") ? bytes[3] : 0;
}

bool hasId3v1(const QString& path) {
    return fileBytes(path).right(128).startsWith("TAG");
}

class Mp3Test : public ::testing::Test {
protected:
    void SetUp() override { path = copyFixture("blank.mp3"); }

    QList<TagEvent> read() {
        EventRecorder events(component);
        EXPECT_EQ(component.ReadAttributes(path), ResultCode::Success);
        return events.tags;
    }

    QString valueOf(const QString& name) {
        for (const TagEvent& event : read())
            if (event.name == name) return event.value;
        return {};
    }

    int indexOf(const QString& name) {
        for (const TagEvent& event : read())
            if (event.name == name) return event.index;
        return -1;
    }

    // Gives the file tags straight through TagLib, as another program would have.
    void tagWithTagLib(int tags, TagLib::ID3v2::Version version) {
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        file.tag()->setTitle("Their Title");
        file.tag()->setArtist("Their Artist");
        file.save(tags, TagLib::File::StripNone, version);
    }

    TagComponent component;
    QString path;
};

TEST_F(Mp3Test, AnId3v1TagThatIsTheOnlyTagIsReported) {
    writeFile(path, fileBytes(path) + id3v1Block());
    const QList<TagEvent> events = read();
    QStringList names;
    for (const TagEvent& event : events)
        names << event.name + "=" + event.value;
    EXPECT_EQ(names,
              (QStringList{"Title=Old Title", "Author=Old Artist", "WM/AlbumTitle=Old Album", "WM/Genre=Rock",
                           "WM/TrackNumber=5", "WM/Year=1987", "Description=Old comment"}));
}

TEST_F(Mp3Test, ChangingAnId3v1OnlyFileKeepsItsOtherValuesAndTheId3v1TagInStep) {
    writeFile(path, fileBytes(path) + id3v1Block());
    const AudioCheck audio = audioOf(path);

    ASSERT_EQ(component.ModifyAttribute(path, indexOf("Title"), "Title", "New Title"), ResultCode::Success);

    EXPECT_EQ(id3v2Version(path), 3);
    EXPECT_EQ(valueOf("Title"), "New Title");
    EXPECT_EQ(valueOf("Author"), "Old Artist");
    EXPECT_EQ(valueOf("WM/TrackNumber"), "5");
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    ASSERT_TRUE(file.hasID3v1Tag());
    EXPECT_EQ(file.ID3v1Tag()->title(), "New Title");
    EXPECT_EQ(file.ID3v1Tag()->album(), "Old Album");
    EXPECT_EQ(audioOf(path).payload, audio.payload);
}

TEST_F(Mp3Test, ANewTagIsId3v23AndNoId3v1IsAdded) {
    ASSERT_EQ(component.AddAttribute(path, "Title", "Fresh"), ResultCode::Success);
    EXPECT_EQ(id3v2Version(path), 3);
    EXPECT_FALSE(hasId3v1(path));
}

TEST_F(Mp3Test, AnId3v24TagStaysId3v24) {
    tagWithTagLib(TagLib::MPEG::File::ID3v2, TagLib::ID3v2::v4);
    ASSERT_EQ(id3v2Version(path), 4);

    ASSERT_EQ(component.ModifyAttribute(path, indexOf("Title"), "Title", "Mine"), ResultCode::Success);
    EXPECT_EQ(id3v2Version(path), 4);
    EXPECT_FALSE(hasId3v1(path));
    EXPECT_EQ(valueOf("Title"), "Mine");
}

TEST_F(Mp3Test, AnExistingId3v1TagFollowsOnlyTheChangedAttribute) {
    tagWithTagLib(TagLib::MPEG::File::ID3v2 | TagLib::MPEG::File::ID3v1, TagLib::ID3v2::v3);
    {
        // The ID3v1 tag says something else about the title than the ID3v2 tag.
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        file.ID3v1Tag()->setTitle("Short Title");
        file.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripNone);
    }

    ASSERT_EQ(component.ModifyAttribute(path, indexOf("Author"), "Author", "My Artist"), ResultCode::Success);
    ASSERT_EQ(component.AddAttribute(path, "WM/Year", "2004"), ResultCode::Success);

    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    ASSERT_TRUE(file.hasID3v1Tag());
    EXPECT_EQ(file.ID3v1Tag()->artist(), "My Artist");
    EXPECT_EQ(file.ID3v1Tag()->year(), 2004u);
    EXPECT_EQ(file.ID3v1Tag()->title(), "Short Title");
    EXPECT_EQ(id3v2Version(path), 3);
}

// A genre an ID3v2 tag holds as its number in the old list reads as the genre's name; a
// name, or a number outside the list, reads as it stands.
TEST_F(Mp3Test, AGenreStoredAsItsNumberReadsAsItsName) {
    const std::pair<const char*, const char*> cases[] = {
        {"17", "Rock"}, {"Rock", "Rock"}, {"Trip-Hop", "Trip-Hop"}, {"999", "999"}, {"80s Pop", "80s Pop"}};
    for (const auto& [stored, read] : cases) {
        {
            TagLib::MPEG::File file(QFile::encodeName(path).constData());
            file.ID3v2Tag(true)->setGenre(stored);
            file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4);
        }
        EXPECT_EQ(valueOf("WM/Genre"), QString::fromLatin1(read)) << stored;
    }
}

TEST_F(Mp3Test, TheEmbeddedPictureIsTheFrontCover) {
    ASSERT_EQ(component.AddPicture(path, fixturePath("cover.jpg"), "Cover Comment."), ResultCode::Success);
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    const TagLib::ID3v2::FrameList frames = file.ID3v2Tag()->frameListMap()["APIC"];
    ASSERT_EQ(frames.size(), 1u);
    const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frames.front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->type(), TagLib::ID3v2::AttachedPictureFrame::FrontCover);
}

// An ID3v2 web address holds Latin-1 only: other text is refused rather than garbled.
TEST_F(Mp3Test, AWebAddressOutsideLatin1IsRefused) {
    EXPECT_EQ(component.AddAttribute(path, "WM/UserWebURL", "http://example.com/日本"),
              ResultCode::InvalidArgument);
    EXPECT_EQ(component.AddAttribute(path, "WM/UserWebURL", "http://example.com/café"), ResultCode::Success);
    EXPECT_EQ(valueOf("WM/UserWebURL"), "http://example.com/café");
}

// An ID3v1 tag holds Latin-1 only. A text beyond it keeps there what Latin-1 can hold: a
// letter with a mark Latin-1 lacks as the plain letter, any other character as "?".
TEST_F(Mp3Test, AnId3v1FieldOutsideLatin1KeepsWhatLatin1CanHold) {
    writeFile(path, fileBytes(path) + id3v1Block());
    struct Case {
        const char* name;
        int offset;
        QString value;
        QString inId3v1;
    };
    const Case cases[] = {
        {"Title", 3, QString::fromUtf8("Tïtel ünd Ñame"), QString::fromUtf8("Tïtel ünd Ñame")},
        {"Title", 3, QString::fromUtf8("Őrült Ćevapi"), QString::fromUtf8("Orült Cevapi")},
        {"Author", 33, QString::fromUtf8("Ágætis byrjun 日本"), QString::fromUtf8("Ágætis byrjun ??")},
        {"WM/AlbumTitle", 63, QString::fromUtf8("日本の歌"), "????"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        ASSERT_EQ(component.ModifyAttribute(path, indexOf(c.name), c.name, c.value), ResultCode::Success);
        EXPECT_EQ(valueOf(c.name), c.value);
        const QByteArray id3v1 = fileBytes(path).right(128);
        EXPECT_TRUE(id3v1.mid(c.offset, 30) == c.inId3v1.toLatin1().leftJustified(30, '\0'));
    }
}

// An ID3v1 tag is written back in its own layout with only the edited field changed: a
// v1.0 tag's comment keeps its thirty bytes and no track number is put in its last two.
TEST_F(Mp3Test, AnId3v1TagKeepsItsLayoutAndChangesOnlyTheEditedField) {
    struct Case {
        const char* what;
        QByteArray tag;
        const char* name;
        QByteArray value;
        // Where the edited field lies in the tag, and its bytes after the edit; none where
        // the tag has no field for it.
        int offset;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"v1.0, the title", id3v10Block(), "Title", "New Title", 3, field("New Title", 30)},
        {"v1.0, the comment", id3v10Block(), "Description", "Thirty characters, once again.", 97,
         "Thirty characters, once again."},
        {"v1.0, a short comment", id3v10Block(), "Description", "Short", 97, field("Short", 30)},
        {"v1.0, the track", id3v10Block(), "WM/TrackNumber", "7", 0, {}},
        {"v1.1, the track", id3v1Block(), "WM/TrackNumber", "7", 125, QByteArray("\0\x07", 2)},
        {"v1.1, the comment", id3v1Block(), "Description", "Thirty characters, once again.", 97,
         "Thirty characters, once agai"},
    };
    const QByteArray audio = fileBytes(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, audio + c.tag);
        const int index = indexOf(c.name);
        ASSERT_EQ(index < 0 ? component.AddAttribute(path, c.name, c.value)
                            : component.ModifyAttribute(path, index, c.name, c.value),
                  ResultCode::Success);
        EXPECT_EQ(valueOf(c.name), c.value);
        const QByteArray expected = QByteArray(c.tag).replace(c.offset, c.bytes.size(), c.bytes);
        EXPECT_EQ(fileBytes(path).right(128).toHex().toStdString(), expected.toHex().toStdString());
    }
}

} // namespace
