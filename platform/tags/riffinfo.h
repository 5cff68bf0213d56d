#pragma once

#include "platform/tags/tagfile.h"

#include <taglib/tbytevector.h>

#include <vector>

namespace tags {

// The fields of a WAV file's INFO list (a "LIST" chunk of type "INFO"), each a chunk of its
// own holding a text ("INAM" the title, "IART" the artist, ...). Text is read as UTF-8, or
// as Latin-1 where it is no UTF-8; it is written as UTF-8, as TagLib and FFmpeg write it,
// unless the list already holds Latin-1 (as older Windows programs wrote it) and the text
// fits. Every field that a change did not touch stays as the file held it.
class RiffInfo {
public:
    // An empty list, for a file that has none.
    RiffInfo() = default;
    // `data`: the list chunk's data, its type first.
    explicit RiffInfo(const TagLib::ByteVector& data);

    // Whether the fields tile the list, so that it can be written back whole.
    bool whole() const { return m_whole; }
    bool changed() const { return m_changed; }

    // The text of the attribute's first field, when the list holds one.
    QList<TagValue> values(Attribute attribute) const;
    // Gives every field of the attribute that the list holds the text, or removes them for
    // an empty text. No field is added: the list keeps to the fields it had.
    void update(Attribute attribute, const QString& text);

    // The list chunk's data.
    TagLib::ByteVector render() const;

private:
    struct Field {
        TagLib::ByteVector id;
        TagLib::ByteVector text;
        // The field as the file holds it, header and pad byte included; empty once changed.
        TagLib::ByteVector asRead;
    };

    TagLib::ByteVector m_type;
    std::vector<Field> m_fields;
    bool m_whole = true;
    bool m_changed = false;
    // Whether a text of the list is no UTF-8.
    bool m_latin1 = false;
};

} // namespace tags
