#pragma once

#include "platform/tags/tagfile.h"

#include <taglib/asffile.h>
#include <taglib/asftag.h>

namespace tags {

// A WMA file, whose attributes carry the attribute names themselves: "Title", "Author",
// "Copyright" and "Description" in its content description, the others as named
// attributes. A number stored as a number keeps its type when it is changed, and the
// values of a name keep their order from one save to the next.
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

protected:
    const TagLib::File& file() const override { return m_file; }

private:
    TagLib::ASF::Tag& tag() const { return *m_file.tag(); }
    void setAttributes(const TagLib::String& name, const TagLib::ASF::AttributeList& attributes);

    TagLib::ASF::File m_file;
};

} // namespace tags
