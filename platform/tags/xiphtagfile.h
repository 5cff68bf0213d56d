#pragma once

#include "platform/tags/tagfile.h"

#include <taglib/tstring.h>
#include <taglib/tstringlist.h>

#include <utility>

namespace TagLib::Ogg {
class XiphComment;
}

namespace tags {

// A file whose text attributes are the fields of a Vorbis comment (Ogg Vorbis and FLAC),
// one field per value.
class XiphTagFile : public TagFile {
public:
    using TagFile::TagFile;

    QList<TagValue> values(Attribute attribute) override;
    bool replaceValue(Attribute attribute, int position, const QString& text) override;
    bool appendValue(Attribute attribute, const QString& text) override;
    void removeValue(Attribute attribute, int position) override;

protected:
    virtual TagLib::Ogg::XiphComment& comment() = 0;

private:
    // The field that holds the attribute's value at that position, and its position there.
    std::pair<TagLib::String, int> locate(Attribute attribute, int position);
    void setField(const TagLib::String& field, const TagLib::StringList& values);
};

} // namespace tags
