#pragma once

#include "platform/tags/tagfile.h"

#include <taglib/id3v2.h>
#include <taglib/id3v2frame.h>

namespace TagLib::ID3v2 {
class AttachedPictureFrame;
class Tag;
} // namespace TagLib::ID3v2

namespace tags {

// The attributes of an ID3v2 tag, one frame per value, as MP3 and WAV files hold them.
class Id3v2Frames {
public:
    explicit Id3v2Frames(TagLib::ID3v2::Tag& tag);

    QList<TagValue> values(Attribute attribute) const;
    // The values of every attribute, from one pass over the tag's frames.
    TagFile::AllValues allValues() const;
    bool replaceValue(Attribute attribute, int position, const QString& text);
    bool appendValue(Attribute attribute, const QString& text);
    void removeValue(Attribute attribute, int position);

    QList<TagPicture> pictures() const;
    qsizetype pictureCount() const { return pictureFrames().size(); }
    void appendPicture(const TagPicture& picture);
    void removePicture(int position);

    // The version to write: that of a tag read from the file, v2.3 for a new one.
    TagLib::ID3v2::Version versionToWrite(bool readFromFile) const;

private:
    QList<TagLib::ID3v2::Frame*> frames(Attribute attribute) const;
    QList<TagLib::ID3v2::Frame*> framesWithId(const TagLib::ByteVector& id) const;
    QList<TagLib::ID3v2::AttachedPictureFrame*> pictureFrames() const;
    TagLib::ID3v2::Tag& m_tag;
};

} // namespace tags
