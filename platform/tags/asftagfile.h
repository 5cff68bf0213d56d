#pragma once

#include "platform/tags/asfheader.h"
#include "platform/tags/tagfile.h"

#include <taglib/asffile.h>
#include <taglib/asftag.h>

#include <optional>

namespace tags {

// A WMA file, whose attributes carry the attribute names themselves: "Title", "Author",
// "Copyright" and "Description" in its content description, the others as named
// attributes. A number stored as a number keeps its type when it is changed, and the
// values of a name keep their order from one save to the next. A save writes the header
// anew with only the changed fields and attributes rendered again, each where it was
// stored; everything else keeps its bytes and its place. A header that cannot be read
// whole is not written.
class AsfTagFile : public TagFile {
public:
    explicit AsfTagFile(std::unique_ptr<TagLib::IOStream> stream);

    QList<TagValue> values(Attribute attribute) override;
    bool replaceValue(Attribute attribute, int position, const QString& text) override;
    bool appendValue(Attribute attribute, const QString& text) override;
    void removeValue(Attribute attribute, int position) override;

    QList<TagPicture> pictures() override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override;
    bool readInFull() const override;

protected:
    const TagLib::File& file() const override { return m_file; }

private:
    TagLib::ASF::Tag& tag() const { return *m_file.tag(); }
    void setAttributes(const TagLib::String& name, const TagLib::ASF::AttributeList& attributes);

    TagLib::ASF::File m_file;
    // The header as stored, and the tag as read from it: a save writes the differences.
    std::optional<AsfHeader> m_header;
    TagLib::ASF::AttributeListMap m_read;
    std::array<TagLib::String, 5> m_readDescription;
};

} // namespace tags
