#pragma once

#include "platform/tags/tagfile.h"

#include <taglib/id3v2.h>
#include <taglib/mpegfile.h>

namespace tags {

class Id3v2Frames;

// An MP3 file: its ID3v2 tag, and for each attribute that the ID3v2 tag lacks, the field
// of its ID3v1 tag. Writing keeps the tag's ID3v2 version (v2.3 for a new tag), adds no
// ID3v1 tag, and keeps an existing ID3v1 tag in step with what was changed; a value that
// only the ID3v1 tag held moves into the ID3v2 tag when it is changed.
class MpegTagFile : public TagFile {
public:
    explicit MpegTagFile(std::unique_ptr<TagLib::IOStream> stream);
    ~MpegTagFile() override;

    QList<TagValue> values(Attribute attribute) override;
    AllValues allValues() override;
    bool replaceValue(Attribute attribute, int position, const QString& text) override;
    bool appendValue(Attribute attribute, const QString& text) override;
    void removeValue(Attribute attribute, int position) override;

    QList<TagPicture> pictures() override;
    qsizetype pictureCount() override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override;
    bool readInFull() const override { return !m_recovered; }

protected:
    const TagLib::File& file() const override { return m_file; }
    bool isValid() override;

private:
    Id3v2Frames id3v2() const;
    QList<TagValue> id3v1Values(Attribute attribute) const;
    void updateId3v1(Attribute attribute);

    TagLib::MPEG::File m_file;
    TagLib::ID3v2::Tag& m_id3v2;
    TagLib::ID3v1::Tag& m_id3v1;
    TagLib::ID3v2::Version m_version;
    // The ID3v2 tag as the file holds it, where TagLib read only part of it.
    std::unique_ptr<TagLib::ID3v2::Tag> m_recovered;
};

} // namespace tags
