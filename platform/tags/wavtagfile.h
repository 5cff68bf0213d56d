#pragma once

#include "platform/tags/id3v2recovery.h"
#include "platform/tags/riffinfo.h"
#include "platform/tags/tagfile.h"
#include "platform/tags/wavlayout.h"

#include <taglib/wavfile.h>

#include <optional>

namespace TagLib::ID3v2 {
class Tag;
}

namespace tags {

class Id3v2Frames;
class Id3v2Splice;

// A WAV file, RIFF or RF64: the ID3v2 tag of its first "ID3 " chunk and, for each attribute
// that tag lacks, the field of its INFO list. A save writes those two chunks and no other,
// a second ID3 chunk left as it is: the tag as an MP3 file's (every frame that the change
// did not touch stays as the file held it; a value that only the INFO list held moves into
// the tag when it is changed), and the INFO fields of a changed attribute with the tag's
// new value, so that no player reading them shows the old one. A file whose chunks do not
// tile it is not written, nor one whose tag or list cannot be read whole.
class WavTagFile : public TagFile {
public:
    explicit WavTagFile(std::unique_ptr<TagLib::IOStream> stream);
    ~WavTagFile() override;

    QList<TagValue> values(Attribute attribute) override;
    bool replaceValue(Attribute attribute, int position, const QString& text) override;
    bool appendValue(Attribute attribute, const QString& text) override;
    void removeValue(Attribute attribute, int position) override;
    bool canChange(Attribute attribute) const override;

    QList<TagPicture> pictures() override;
    qsizetype pictureCount() override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override;
    bool readInFull() const override;

protected:
    const TagLib::File& file() const override { return m_file; }
    bool isValid() override;

private:
    void readId3v2(const TagLib::ByteVector& chunk);
    TagLib::ID3v2::Tag& id3v2Tag() const;
    Id3v2Frames id3v2() const;
    // The tag to change: the first change starts to keep track of the frames it touches.
    Id3v2Frames editableId3v2();
    Id3v2Frames editableValues(Attribute attribute);
    void updateInfo(Attribute attribute);
    bool writeId3v2();
    bool writeInfo();
    bool storeChunk(std::optional<std::size_t> (*find)(TagLib::IOStream&, const WavLayout&),
                    const TagLib::ByteVector& newId, const TagLib::ByteVector& data);

    TagLib::RIFF::WAV::File m_file;
    // Nothing when the file is no WAV file.
    std::optional<WavLayout> m_layout;
    // The data of the ID3 chunk as the file holds it; empty when there is none.
    TagLib::ByteVector m_id3v2Chunk;
    std::unique_ptr<TagLib::ID3v2::Tag> m_id3v2;
    // Whether the chunk holds an ID3v2 tag whole, or there is none.
    bool m_id3v2Readable = true;
    Id3v2Reading m_reading;
    // The major version of the tag, 3 for a new one.
    unsigned int m_version = 3;
    std::unique_ptr<Id3v2Splice> m_splice;
    RiffInfo m_info;
};

} // namespace tags
