/*
 * Edits the text attributes of a Vorbis comment that a subclass supplies through comment(). Each
 * attribute maps to one or more fields; values lists them field by field in that order, and locate
 * turns a position in that combined list back into a field and an index in it. Replacing and
 * removing copy the field's whole list, edit it and write it back through setField; appending adds
 * to the attribute's first field.
 */
#include "platform/tags/xiphtagfile.h"

#include "platform/tags/tagtext.h"

#include <taglib/xiphcomment.h>

#include <array>
#include <iterator>
#include <vector>

namespace tags {

namespace {

// The fields that hold an attribute's values; a value is added to the first. A comment
// is written to "COMMENT" by most programs, to "DESCRIPTION" by some.
const std::vector<TagLib::String>& fieldsOf(Attribute attribute) {
    // Rows are indexed by slot(attribute), so their order must follow it.
    static const std::array<std::vector<TagLib::String>, attributeCount> fields = {{
        {"TITLE"},
        {"ARTIST"},
        {"ALBUM"},
        {"GENRE"},
        {"TRACKNUMBER"},
        {"DATE"},
        {"COMMENT", "DESCRIPTION"},
        {"COPYRIGHT"},
        {"LYRICS"},
        {"ENCODEDBY"},
        {"WEBSITE"},
        {"ORIGINALARTIST"},
        {"COMPOSER"},
    }};
    return fields[slot(attribute)];
}

} // namespace

QList<TagValue> XiphTagFile::values(Attribute attribute) {
    QList<TagValue> values;
    const TagLib::Ogg::FieldListMap& map = comment().fieldListMap();
    for (const TagLib::String& field : fieldsOf(attribute))
        if (const auto found = map.find(field); found != map.end())
            for (const TagLib::String& value : found->second)
                values.append({toQString(value), QStringLiteral("STRING")});
    return values;
}

std::pair<TagLib::String, int> XiphTagFile::locate(Attribute attribute, int position) {
    const TagLib::Ogg::FieldListMap& map = comment().fieldListMap();
    for (const TagLib::String& field : fieldsOf(attribute)) {
        const auto found = map.find(field);
        const int count = found != map.end() ? static_cast<int>(found->second.size()) : 0;
        // Example: COMMENT holds 2 values and DESCRIPTION 1; position 2 skips COMMENT (2 < 2
        // fails, position becomes 0) and gives {"DESCRIPTION", 0}.
        if (position < count) return {field, position};
        position -= count;
    }
    return {};
}

void XiphTagFile::setField(const TagLib::String& field, const TagLib::StringList& values) {
    // The field is cleared, then each value is added with replace false, so the list is written
    // back whole in its order.
    comment().removeFields(field);
    for (const TagLib::String& value : values)
        comment().addField(field, value, false);
}

bool XiphTagFile::replaceValue(Attribute attribute, int position, const QString& text) {
    const auto [field, index] = locate(attribute, position);
    TagLib::StringList values = comment().fieldListMap()[field];
    values[index] = toTagString(text);
    setField(field, values);
    return true;
}

bool XiphTagFile::appendValue(Attribute attribute, const QString& text) {
    // Replace false: the value joins any the first field already holds.
    comment().addField(fieldsOf(attribute).front(), toTagString(text), false);
    return true;
}

void XiphTagFile::removeValue(Attribute attribute, int position) {
    const auto [field, index] = locate(attribute, position);
    TagLib::StringList values = comment().fieldListMap()[field];
    values.erase(std::next(values.begin(), index));
    setField(field, values);
}

} // namespace tags
