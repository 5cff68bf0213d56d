/*
 * Rebuilds a Vorbis comment so that an edit rewrites only the fields whose names it changed. parse
 * splits the original into vendor, fields and tail, and classes each field by TagLib's reading of
 * it alone. merged checks that those readings add up to TagLib's reading of the whole comment. It
 * then copies untouched fields, writes touched names at their first field, drops removed pictures
 * and appends new ones. asFlacBlock frames the result.
 */
#include "platform/tags/vorbiscomment.h"

#include <taglib/flacpicture.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace tags::vorbiscomment {

namespace {

using TagLib::ByteVector;
using TagLib::Ogg::FieldListMap;
using TagLib::Ogg::XiphComment;

const TagLib::String legacyPicture = "COVERART";
const TagLib::String legacyPictureMime = "COVERARTMIME";

ByteVector number(unsigned int value) {
    return ByteVector::fromUInt(value, false);
}

// One field as the file holds it, and what TagLib makes of it.
struct Field {
    // Other is a field that gives neither a picture nor a text in TagLib's reading; merged copies
    // it unchanged.
    enum class Kind { Text, Picture, Other };
    ByteVector bytes; // "NAME=value"
    Kind kind = Kind::Other;
    TagLib::String name;  // a text's or picture's name as TagLib files it
    TagLib::String value; // a text's value
    ByteVector picture;   // a picture as a picture block
};

struct Comment {
    ByteVector vendor; // with its length
    std::vector<Field> fields;
    ByteVector tail; // whatever follows the last field: the framing bit, padding
};

// TagLib's reading of the field taken alone: the rules are its own, whatever they are.
Field fieldOf(const ByteVector& bytes) {
    // Builds a one-field comment: an empty vendor string (length 0), a count of 1, then the
    // field's length and bytes.
    XiphComment alone(number(0) + number(1) + number(bytes.size()) + bytes);
    Field field;
    field.bytes = bytes;
    if (const TagLib::List<TagLib::FLAC::Picture*> pictures = alone.pictureList(); !pictures.isEmpty()) {
        field.kind = Field::Kind::Picture;
        // The name is the bytes before '=', upper-cased, so a lower-case coverart field still
        // equals legacyPicture.
        field.name =
            TagLib::String(bytes.mid(0, static_cast<unsigned int>(bytes.find('='))), TagLib::String::UTF8)
                .upper();
        field.picture = pictures.front()->render();
    } else if (!alone.fieldListMap().isEmpty()) {
        field.kind = Field::Kind::Text;
        field.name = alone.fieldListMap().begin()->first;
        field.value = alone.fieldListMap().begin()->second.front();
    }
    return field;
}

std::optional<Comment> parse(const ByteVector& data) {
    // Refuses data too short for the vendor length and the field count, or whose vendor length
    // leaves no room for the count; for example, 20 bytes allow a vendor of at most 12.
    if (data.size() < 8 || data.toUInt(0U, false) > data.size() - 8) return std::nullopt;
    unsigned int position = 4 + data.toUInt(0U, false);
    Comment comment;
    comment.vendor = data.mid(0, position);
    const unsigned int count = data.toUInt(position, false);
    position += 4;
    // Stops at the stated count or when fewer than four bytes remain for a length; a field longer
    // than what remains also stops the list, and everything unread becomes the tail.
    for (unsigned int field = 0; field < count && data.size() - position >= 4; ++field) {
        const unsigned int length = data.toUInt(position, false);
        if (length > data.size() - position - 4) break;
        comment.fields.push_back(fieldOf(data.mid(position + 4, length)));
        position += 4 + length;
    }
    comment.tail = data.mid(position);
    return comment;
}

TagLib::StringList valuesOf(const FieldListMap& fields, const TagLib::String& name) {
    const auto found = fields.find(name);
    return found != fields.end() ? found->second : TagLib::StringList();
}

bool sameFields(const FieldListMap& one, const FieldListMap& other) {
    if (one.size() != other.size()) return false;
    for (const auto& [name, values] : one)
        if (valuesOf(other, name) != values) return false;
    return true;
}

// Which of the comment's pictures `pictures` keeps: pictures are only added at the end or
// removed, so the kept ones come in order.
std::vector<bool> keptPictures(const Comment& comment, const std::vector<ByteVector>& pictures) {
    std::vector<bool> kept;
    std::size_t next = 0;
    for (const Field& field : comment.fields) {
        if (field.kind != Field::Kind::Picture) continue;
        // Matches in order: a field is kept only if it equals the next unmatched changed picture.
        // With original pictures A,B,C and changed A,C,D, the flags are true,false,true, and D is
        // left as new.
        kept.push_back(next < pictures.size() && pictures[next] == field.picture);
        if (kept.back()) ++next;
    }
    return kept;
}

// The ranks of the legacy "COVERART" pictures dropped: each one's MIME type is the
// "COVERARTMIME" field of the same rank, which goes with it.
std::set<std::size_t> droppedLegacyPictures(const Comment& comment, const std::vector<bool>& kept) {
    std::set<std::size_t> dropped;
    std::size_t picture = 0;
    std::size_t legacy = 0;
    for (const Field& field : comment.fields) {
        if (field.kind != Field::Kind::Picture) continue;
        if (field.name == legacyPicture) {
            if (!kept[picture]) dropped.insert(legacy);
            ++legacy;
        }
        ++picture;
    }
    return dropped;
}

std::vector<ByteVector> renderedPictures(XiphComment& comment) {
    std::vector<ByteVector> rendered;
    for (const TagLib::FLAC::Picture* picture : comment.pictureList())
        rendered.push_back(picture->render());
    return rendered;
}

} // namespace

ByteVector merged(const ByteVector& original, XiphComment& changed) {
    const std::optional<Comment> comment = parse(original);
    if (!comment) return {};
    // What TagLib read from the whole comment must be what it reads field by field, or the
    // fields cannot be told apart.
    FieldListMap before;
    std::size_t picturesBefore = 0;
    for (const Field& field : comment->fields) {
        if (field.kind == Field::Kind::Text) before[field.name].append(field.value);
        if (field.kind == Field::Kind::Picture) ++picturesBefore;
    }
    XiphComment whole(original);
    if (!sameFields(before, whole.fieldListMap()) || whole.pictureList().size() != picturesBefore) return {};

    const FieldListMap& after = changed.fieldListMap();
    // A name is touched when its list of values differs in any way, order included; then every
    // field of that name is rewritten.
    const auto touched = [&](const TagLib::String& name) {
        return valuesOf(before, name) != valuesOf(after, name);
    };
    const std::vector<ByteVector> pictures = renderedPictures(changed);
    const std::vector<bool> kept = keptPictures(*comment, pictures);
    const std::set<std::size_t> droppedLegacy = droppedLegacyPictures(*comment, kept);
    std::size_t picture = 0;
    std::size_t legacyMime = 0;
    std::vector<ByteVector> fields;
    std::set<TagLib::String> placed;
    // place writes a name's current values once, under the spelling given. Later fields of the
    // same name add nothing, and a name left with no values writes nothing, which deletes it.
    const auto place = [&](const ByteVector& spelling, const TagLib::String& name) {
        if (!placed.insert(name).second) return;
        for (const TagLib::String& value : valuesOf(after, name))
            fields.push_back(spelling + ByteVector("=") + value.data(TagLib::String::UTF8));
    };
    for (const Field& field : comment->fields) {
        switch (field.kind) {
        case Field::Kind::Other:
            fields.push_back(field.bytes);
            break;
        case Field::Kind::Picture:
            if (kept[picture++]) fields.push_back(field.bytes);
            break;
        case Field::Kind::Text:
            // legacyMime counts only COVERARTMIME fields, so the Nth pairs with the Nth COVERART
            // picture. A dropped pair's MIME field goes even when its name was not touched.
            if (field.name == legacyPictureMime && droppedLegacy.count(legacyMime++) > 0) break;
            if (!touched(field.name))
                fields.push_back(field.bytes);
            else
                place(field.bytes.mid(0, static_cast<unsigned int>(field.bytes.find('='))), field.name);
            break;
        }
    }
    // Names not placed yet, those new to the comment, follow the original fields in the map's
    // order, spelled as TagLib files them.
    for (const auto& [name, values] : after)
        if (touched(name)) place(name.data(TagLib::String::UTF8), name);
    // Pictures past the kept count are the added ones; with 2 kept and 3 pictures, only
    // pictures[2] is appended, in base64.
    for (auto added = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), true));
         added < pictures.size(); ++added)
        fields.push_back(ByteVector("METADATA_BLOCK_PICTURE=") + pictures[added].toBase64());

    ByteVector data = comment->vendor + number(static_cast<unsigned int>(fields.size()));
    for (const ByteVector& field : fields)
        data.append(number(field.size()) + field);
    return data + comment->tail;
}

ByteVector asFlacBlock(const ByteVector& header, const ByteVector& comment) {
    constexpr unsigned int largestBlock = 0xFFFFFF;
    if (header.isEmpty() || comment.size() > largestBlock) return {};
    // fromUInt writes big-endian, so the length fills bytes 1 to 3, and byte 0 then takes the
    // header's type and last-block flag. For example, a 300-byte comment gives 00 00 01 2C before
    // byte 0 is replaced.
    ByteVector block = ByteVector::fromUInt(comment.size()) + comment;
    block[0] = header[0];
    return block;
}

} // namespace tags::vorbiscomment
