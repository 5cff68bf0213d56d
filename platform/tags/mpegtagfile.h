#pragma once

#include "platform/tags/id3v2recovery.h"
#include "platform/tags/tagfile.h"

#include <taglib/id3v2.h>
#include <taglib/mpegfile.h>

#include <set>

namespace tags {

class Id3v2Frames;
class Id3v2Splice;

// An MP3 file: its ID3v2 tag, and for each attribute that the ID3v2 tag lacks, the item of
// its APEv2 tag or else the field of its ID3v1 tag. Writing keeps the tag's ID3v2 version
// (v2.3 for a new tag) and every frame that the change did not touch as it was, adds no
// other tag, and keeps an existing APEv2 or ID3v1 tag in step with what was changed; a
// value that only those held moves into the ID3v2 tag when it is changed.
class MpegTagFile : public TagFile {
public:
    explicit MpegTagFile(std::unique_ptr<TagLib::IOStream> stream);
    ~MpegTagFile() override;

    QList<TagValue> values(Attribute attribute) override;
    AllValues allValues() override;
    bool replaceValue(Attribute attribute, int position, const QString& text) override;
    bool appendValue(Attribute attribute, const QString& text) override;
    void removeValue(Attribute attribute, int position) override;
    bool canChange(Attribute attribute) const override;

    QList<TagPicture> pictures() override;
    qsizetype pictureCount() override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override;
    bool readInFull() const override { return m_reading.inFull; }

protected:
    const TagLib::File& file() const override { return m_file; }
    bool isValid() override;

private:
    TagLib::ID3v2::Tag& id3v2Tag() const;
    Id3v2Frames id3v2() const;
    // The tag to change: the first change starts to keep track of the frames it touches.
    Id3v2Frames editableId3v2();
    Id3v2Frames editableValues(Attribute attribute);
    QList<TagValue> otherTagValues(Attribute attribute) const;
    QList<TagValue> apeValues(Attribute attribute) const;
    QList<TagValue> id3v1Values(Attribute attribute) const;
    void updateOtherTags(Attribute attribute);
    void updateId3v1(Attribute attribute);
    bool writeId3v1();

    TagLib::MPEG::File m_file;
    TagLib::ID3v2::Tag& m_id3v2;
    TagLib::ID3v1::Tag& m_id3v1;
    // The file's APEv2 tag, if it has one.
    TagLib::APE::Tag* m_ape;
    // The major version of the file's ID3v2 tag, 3 for a new one.
    unsigned int m_version;
    // Holds the ID3v2 tag as the file holds it, where TagLib read only part of it.
    Id3v2Reading m_reading;
    std::unique_ptr<Id3v2Splice> m_splice;
    // The attributes whose ID3v1 fields have changed.
    std::set<Attribute> m_id3v1Changed;
};

} // namespace tags
