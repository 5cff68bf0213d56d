#pragma once

#include "platform/tags/tagfile.h"

#include <taglib/id3v2.h>
#include <taglib/wavfile.h>

namespace tags {

class Id3v2Frames;

// A WAV file: the ID3v2 tag in its "ID3 " chunk. Its INFO chunk is left as it is.
class WavTagFile : public TagFile {
public:
    explicit WavTagFile(std::unique_ptr<TagLib::IOStream> stream);

    QList<TagValue> values(Attribute attribute) override;
    bool replaceValue(Attribute attribute, int position, const QString& text) override;
    bool appendValue(Attribute attribute, const QString& text) override;
    void removeValue(Attribute attribute, int position) override;

    QList<TagPicture> pictures() override;
    qsizetype pictureCount() override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override;

protected:
    const TagLib::File& file() const override { return m_file; }
    bool isValid() override;

private:
    Id3v2Frames id3v2() const;

    TagLib::RIFF::WAV::File m_file;
    TagLib::ID3v2::Version m_version;
};

} // namespace tags
