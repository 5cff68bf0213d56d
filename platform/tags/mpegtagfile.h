#pragma once

#include "platform/tags/tagfile.h"

#include <taglib/id3v2.h>
#include <taglib/mpegfile.h>

namespace tags {

class Id3v2Frames;

// An MP3 file: its ID3v2 tag, or its ID3v1 tag when that is the only one. Writing keeps
// the tag's ID3v2 version (v2.3 for a new tag), adds no ID3v1 tag, and keeps an existing
// ID3v1 tag in step with what was changed.
class MpegTagFile : public TagFile {
public:
    explicit MpegTagFile(std::unique_ptr<TagLib::IOStream> stream);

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
    bool isValid() override;

private:
    Id3v2Frames id3v2() const;
    QList<TagValue> id3v1Values(Attribute attribute) const;
    Id3v2Frames editableId3v2();
    void updateId3v1(Attribute attribute);

    TagLib::MPEG::File m_file;
    TagLib::ID3v2::Tag& m_id3v2;
    TagLib::ID3v1::Tag& m_id3v1;
    TagLib::ID3v2::Version m_version;
    // An ID3v1 tag is read only while it is the file's only tag.
    bool m_readsId3v1;
};

} // namespace tags
