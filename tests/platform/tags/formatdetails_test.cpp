/*
 * Tests how the tag component handles format details that a plain read and write would miss: the
 * ASF type of a track number, ASF title and description attributes kept beside the content
 * description, the track count in an MP4 "trkn" pair, and a Vorbis "DESCRIPTION" field. Each test
 * copies a blank fixture, works through TagComponent, then opens the file with TagLib directly, so
 * the stored form is judged apart from what the component reports back.
 */
#include "platform/tags/tagcomponent.h"
#include "tests/platform/tags/tagtestsupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <taglib/asffile.h>
#include <taglib/mp4file.h>
#include <taglib/vorbisfile.h>

using tags::ResultCode;
using tags::TagComponent;

namespace {

// Turns a path into the local 8-bit encoding QFile uses for file names, for the TagLib
// constructors that take a char path.
QByteArray fileName(const QString& path) {
    return QFile::encodeName(path);
}

// Reads every attribute while an EventRecorder listens and expects exactly one tag event; with
// none, value(0) gives a default TagEvent, so the failed test still runs to its end.
TagEvent onlyEvent(TagComponent& component, const QString& path) {
    EventRecorder events(component);
    EXPECT_EQ(component.ReadAttributes(path), ResultCode::Success);
    EXPECT_EQ(events.tags.size(), 1);
    return events.tags.value(0);
}

TEST(FormatDetailsTest, AWmaTrackNumberIsANumberAndStaysOne) {
    const QString path = copyFixture("blank.wma");
    TagComponent component;
    // Added as the text "7", the track number must come back reported with the type "DWORD".
    ASSERT_EQ(component.AddAttribute(path, "WM/TrackNumber", "7"), ResultCode::Success);
    const TagEvent track = onlyEvent(component, path);
    EXPECT_EQ(track.value, "7");
    EXPECT_EQ(track.type, "DWORD");

    // The modify uses the index from the read; afterwards the file must hold a single
    // WM/TrackNumber attribute, still a DWORD, so the edit replaced the value rather than adding a
    // second one.
    ASSERT_EQ(component.ModifyAttribute(path, track.index, "WM/TrackNumber", "12"), ResultCode::Success);
    TagLib::ASF::File file(fileName(path).constData(), false);
    const TagLib::ASF::AttributeList stored = file.tag()->attribute("WM/TrackNumber");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().type(), TagLib::ASF::Attribute::DWordType);
    EXPECT_EQ(stored.front().toUInt(), 12u);
}

// Some writers keep the title, artist and comment also as attributes of the same names,
// in any case, and some keep only those: the copy is read when the description is empty,
// takes the value written, and goes when the value is deleted.
TEST(FormatDetailsTest, AWmaTitleKeptTwiceIsReadOnceAndItsCopyFollowsIt) {
    const QString path = copyFixture("blank.wma");
    {
        // The title is held twice, in the content description and as a lower-case "title"
        // attribute; the description is held only as an attribute, with the comment left empty.
        TagLib::ASF::File file(fileName(path).constData(), false);
        file.tag()->setTitle("Old");
        file.tag()->setAttribute("title", TagLib::ASF::Attribute(TagLib::String("Old")));
        file.tag()->setAttribute("Description", TagLib::ASF::Attribute(TagLib::String("Only here")));
        ASSERT_TRUE(file.save());
    }
    TagComponent component;
    EventRecorder events(component);
    ASSERT_EQ(component.ReadAttributes(path), ResultCode::Success);
    // Two events, not three: the doubled title is reported once, and the description comes from
    // the attribute.
    ASSERT_EQ(events.tags.size(), 2);
    EXPECT_EQ(events.tags[0].name, "Title");
    EXPECT_EQ(events.tags[0].value, "Old");
    EXPECT_EQ(events.tags[1].name, "Description");
    EXPECT_EQ(events.tags[1].value, "Only here");

    // Indexes 0 and 1 follow the order of the events read above.
    ASSERT_EQ(component.ModifyAttribute(path, 0, "Title", "New"), ResultCode::Success);
    ASSERT_EQ(component.ModifyAttribute(path, 1, "Description", "Changed"), ResultCode::Success);
    {
        TagLib::ASF::File file(fileName(path).constData(), false);
        EXPECT_EQ(file.tag()->title(), "New");
        EXPECT_EQ(file.tag()->comment(), "Changed");
        EXPECT_EQ(file.tag()->attribute("title").front().toString(), "New");
        EXPECT_EQ(file.tag()->attribute("Description").front().toString(), "Changed");
    }

    // Deleting the title clears both copies, while the description edited above stays.
    ASSERT_EQ(component.DeleteAttribute(path, 0, "Title"), ResultCode::Success);
    TagLib::ASF::File file(fileName(path).constData(), false);
    EXPECT_EQ(file.tag()->title(), "");
    EXPECT_FALSE(file.tag()->contains("title"));
    EXPECT_EQ(file.tag()->comment(), "Changed");
}

TEST(FormatDetailsTest, AnM4aTrackNumberKeepsItsTrackCount) {
    const QString path = copyFixture("blank.m4a");
    TagComponent component;
    ASSERT_EQ(component.AddAttribute(path, "WM/TrackNumber", "3"), ResultCode::Success);
    {
        TagLib::MP4::File file(fileName(path).constData(), false);
        // A track number added alone gets a count of 0 in the pair; the file is then given 7 of 12
        // as another program would.
        EXPECT_EQ(file.tag()->item("trkn").toIntPair().second, 0);
        file.tag()->setItem("trkn", TagLib::MP4::Item(7, 12));
        file.save();
    }
    const TagEvent track = onlyEvent(component, path);
    EXPECT_EQ(track.value, "7");

    // Changing the number to 8 keeps the count 12, and text that is no number is refused with
    // InvalidArgument, leaving 8 in the file.
    ASSERT_EQ(component.ModifyAttribute(path, track.index, "WM/TrackNumber", "8"), ResultCode::Success);
    EXPECT_EQ(component.ModifyAttribute(path, track.index, "WM/TrackNumber", "eight"),
              ResultCode::InvalidArgument);
    TagLib::MP4::File file(fileName(path).constData(), false);
    EXPECT_EQ(file.tag()->item("trkn").toIntPair().first, 8);
    EXPECT_EQ(file.tag()->item("trkn").toIntPair().second, 12);
}

// Some programs keep a comment in "DESCRIPTION" rather than "COMMENT".
TEST(FormatDetailsTest, AVorbisDescriptionFieldIsTheDescription) {
    const QString path = copyFixture("blank.ogg");
    {
        TagLib::Ogg::Vorbis::File file(fileName(path).constData(), false);
        file.tag()->addField("DESCRIPTION", "Theirs");
        file.save();
    }
    TagComponent component;
    const TagEvent description = onlyEvent(component, path);
    EXPECT_EQ(description.name, "Description");
    EXPECT_EQ(description.value, "Theirs");

    // The edit goes back into DESCRIPTION, and no COMMENT field is created beside it.
    ASSERT_EQ(component.ModifyAttribute(path, description.index, "Description", "Mine"), ResultCode::Success);
    TagLib::Ogg::Vorbis::File file(fileName(path).constData(), false);
    EXPECT_EQ(file.tag()->fieldListMap()["DESCRIPTION"], TagLib::StringList("Mine"));
    EXPECT_FALSE(file.tag()->contains("COMMENT"));
    // What the layer does not know stays as it was.
    EXPECT_EQ(file.tag()->fieldListMap()["ENCODER"], TagLib::StringList("Lavc libvorbis"));
}

} // namespace
