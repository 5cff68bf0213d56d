#include "platform/tags/id3v2frames.h"

#include "platform/tags/id3v2layout.h"
#include "platform/tags/id3v2splice.h"
#include "platform/tags/tagtext.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <memory>

namespace tags {

namespace {

using TagLib::ID3v2::Frame;

constexpr std::array<const char*, attributeCount> frameIds = {
    "TIT2", "TPE1", "TALB", "TCON", "TRCK", "TDRC", "COMM", "TCOP", "USLT", "TENC", "WXXX", "TOPE", "TCOM",
};

const TagLib::ByteVector& frameId(Attribute attribute) {
    static const std::array<TagLib::ByteVector, attributeCount> ids = [] {
        std::array<TagLib::ByteVector, attributeCount> made;
        for (Attribute each : allAttributes)
            made[slot(each)] = TagLib::ByteVector(frameIds[slot(each)]);
        return made;
    }();
    return ids[slot(attribute)];
}

// A v2.4 tag should hold the year as a date, but some hold the older year frame.
const TagLib::ByteVector olderYearId("TYER");

// The frames that hold a date in parts besides the year (those of v2.2 among them).
constexpr std::array<const char*, 4> datePartIds = {"TDAT", "TIME", "TDA", "TIM"};

// TagLib keeps an encrypted frame as an unknown frame: its bytes as they stand, and no
// value.
bool isUndecoded(const Frame* frame) {
    return FrameHeaderAccess::of(frame)->encryption();
}

// The attribute whose frames have this id, told from the id's four letters.
std::optional<Attribute> attributeOfFrame(const TagLib::ByteVector& id) {
    if (id.size() != 4) return std::nullopt;
    const char* letters = id.data();
    for (Attribute attribute : allAttributes)
        if (std::memcmp(letters, frameIds[slot(attribute)], 4) == 0) return attribute;
    return std::nullopt;
}

// Comments and user links carry a description; only those without one are the plain
// comment and web address (the others belong to players and taggers). Frames of any other
// id have no description to look at. A frame not decoded holds no value to show.
bool isPlainFrame(const TagLib::ByteVector& id, const Frame* frame) {
    if (isUndecoded(frame)) return false;
    static const TagLib::ByteVector commentId("COMM");
    static const TagLib::ByteVector linkId("WXXX");
    if (id == commentId)
        if (const auto* comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frame))
            return comment->description().isEmpty();
    if (id == linkId)
        if (const auto* link = dynamic_cast<const TagLib::ID3v2::UserUrlLinkFrame*>(frame))
            return link->description().isEmpty();
    return true;
}

// A genre may be stored as its number in the old genre list.
QString genreName(const TagLib::String& field) {
    // A name (most genres are) is no number.
    if (!field.isEmpty() && std::iswalpha(static_cast<wint_t>(field[0]))) return toQString(field);
    bool numeric = false;
    const int number = toQString(field).toInt(&numeric);
    const TagLib::String name = numeric ? TagLib::ID3v1::genre(number) : TagLib::String();
    return toQString(name.isEmpty() ? field : name);
}

QString textOf(const Frame* frame) {
    const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame);
    if (!text) {
        if (const auto* link = dynamic_cast<const TagLib::ID3v2::UserUrlLinkFrame*>(frame))
            return toQString(link->url());
        return toQString(frame->toString());
    }
    static const TagLib::ByteVector genreId("TCON");
    const bool genre = frame->frameID() == genreId;
    auto valueOf = [genre](const TagLib::String& field) {
        return genre ? genreName(field) : toQString(field);
    };
    const TagLib::StringList fields = text->fieldList();
    if (fields.size() == 1) return valueOf(fields.front());
    // Several texts in one frame are shown together, each once.
    QStringList values;
    for (const TagLib::String& field : fields) {
        const QString value = valueOf(field);
        if (!values.contains(value)) values << value;
    }
    return values.join(QStringLiteral(" / "));
}

std::unique_ptr<Frame> newFrame(Attribute attribute) {
    switch (attribute) {
    case Attribute::Description: {
        auto comment = std::make_unique<TagLib::ID3v2::CommentsFrame>();
        comment->setLanguage("eng");
        return comment;
    }
    case Attribute::Lyrics: {
        auto lyrics = std::make_unique<TagLib::ID3v2::UnsynchronizedLyricsFrame>();
        lyrics->setLanguage("eng");
        return lyrics;
    }
    case Attribute::UserWebURL:
        return std::make_unique<TagLib::ID3v2::UserUrlLinkFrame>();
    default:
        return std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(frameId(attribute));
    }
}

// A web address frame holds Latin-1 only; other text would come back garbled.
bool fits(Attribute attribute, const QString& text) {
    return attribute != Attribute::UserWebURL || toTagString(text).isLatin1();
}

} // namespace

Id3v2Frames::Id3v2Frames(TagLib::ID3v2::Tag& tag, Id3v2Splice* splice) : m_tag(tag), m_splice(splice) {}

QList<Frame*> Id3v2Frames::frames(Attribute attribute) const {
    QList<Frame*> plain = framesWithId(frameId(attribute));
    if (plain.isEmpty() && attribute == Attribute::Year) plain = framesWithId(olderYearId);
    return plain;
}

QList<Frame*> Id3v2Frames::framesWithId(const TagLib::ByteVector& id) const {
    QList<Frame*> plain;
    const auto found = m_tag.frameListMap().find(id);
    if (found == m_tag.frameListMap().end()) return plain;
    for (Frame* frame : found->second)
        if (isPlainFrame(id, frame)) plain.append(frame);
    return plain;
}

QList<TagValue> Id3v2Frames::values(Attribute attribute) const {
    QList<TagValue> values;
    for (const Frame* frame : frames(attribute))
        values.append({textOf(frame), QStringLiteral("STRING")});
    return values;
}

TagFile::AllValues Id3v2Frames::allValues() const {
    TagFile::AllValues all;
    QList<TagValue> olderYears;
    for (const auto& [id, frames] : m_tag.frameListMap()) {
        const std::optional<Attribute> attribute = attributeOfFrame(id);
        QList<TagValue>* values = attribute           ? &all[slot(*attribute)]
                                  : id == olderYearId ? &olderYears
                                                      : nullptr;
        if (!values) continue;
        for (const Frame* frame : frames)
            if (isPlainFrame(id, frame)) values->append({textOf(frame), QStringLiteral("STRING")});
    }
    QList<TagValue>& years = all[slot(Attribute::Year)];
    if (years.isEmpty()) years = olderYears;
    return all;
}

// A change of an attribute would replace a frame of it not decoded, or add a value beside
// one that no one has seen: only an attribute whose frames are all decoded is changed. A
// new year replaces the older year frame and the date's parts too.
bool Id3v2Frames::canChange(Attribute attribute) const {
    QList<TagLib::ByteVector> ids = {frameId(attribute)};
    if (attribute == Attribute::Year) {
        ids.append(olderYearId);
        for (const char* id : datePartIds)
            ids.append(id);
    }
    const TagLib::ID3v2::FrameListMap& byId = m_tag.frameListMap();
    return std::none_of(ids.begin(), ids.end(), [&](const TagLib::ByteVector& id) {
        const auto found = byId.find(id);
        return found != byId.end() && std::any_of(found->second.begin(), found->second.end(), isUndecoded);
    });
}

void Id3v2Frames::remove(Frame* frame) {
    if (m_splice) m_splice->forget(frame);
    m_tag.removeFrame(frame);
}

// The older frames hold a date in parts: the year in one, the day and the time in others
// (those of v2.2 among them). A new year replaces the whole date, so no reader puts the
// old day beside it.
void Id3v2Frames::removeDateParts() {
    for (const char* id : datePartIds)
        for (Frame* frame : framesWithId(id))
            remove(frame);
}

bool Id3v2Frames::replaceValue(Attribute attribute, int position, const QString& text) {
    if (!fits(attribute, text)) return false;
    if (attribute == Attribute::Year) removeDateParts();
    Frame* frame = frames(attribute)[position];
    if (m_splice) m_splice->forget(frame);
    frame->setText(toTagString(text));
    return true;
}

bool Id3v2Frames::appendValue(Attribute attribute, const QString& text) {
    if (!fits(attribute, text)) return false;
    if (attribute == Attribute::Year) removeDateParts();
    std::unique_ptr<Frame> frame = newFrame(attribute);
    frame->setText(toTagString(text));
    m_tag.addFrame(frame.release());
    return true;
}

void Id3v2Frames::removeValue(Attribute attribute, int position) {
    if (attribute == Attribute::Year) removeDateParts();
    remove(frames(attribute)[position]);
}

QList<TagLib::ID3v2::AttachedPictureFrame*> Id3v2Frames::pictureFrames() const {
    static const TagLib::ByteVector pictureId("APIC");
    QList<TagLib::ID3v2::AttachedPictureFrame*> pictures;
    const auto found = m_tag.frameListMap().find(pictureId);
    if (found == m_tag.frameListMap().end()) return pictures;
    for (Frame* frame : found->second)
        if (auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame))
            pictures.append(picture);
    return pictures;
}

QList<TagPicture> Id3v2Frames::pictures() const {
    QList<TagPicture> pictures;
    for (const auto* frame : pictureFrames())
        pictures.append(
            {toQByteArray(frame->picture()), toQString(frame->mimeType()), toQString(frame->description())});
    return pictures;
}

void Id3v2Frames::appendPicture(const TagPicture& picture) {
    auto frame = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    frame->setMimeType(toTagString(picture.mime));
    frame->setDescription(toTagString(picture.description));
    frame->setPicture(toByteVector(picture.data));
    m_tag.addFrame(frame.release());
}

void Id3v2Frames::removePicture(int position) {
    remove(pictureFrames()[position]);
}

TagLib::ID3v2::Version Id3v2Frames::versionToWrite(bool readFromFile) const {
    return readFromFile && m_tag.header()->majorVersion() == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3;
}

} // namespace tags
