#pragma once

#include "platform/tags/tagfile.h"

#include <taglib/id3v2.h>
#include <taglib/id3v2frame.h>

namespace TagLib::ID3v2 {
class AttachedPictureFrame;
class Tag;
} // namespace TagLib::ID3v2

namespace tags {

class Id3v2Splice;

// The attributes of an ID3v2 tag, one frame per value, as MP3 and WAV files hold them.
class Id3v2Frames {
public:
    // A change to a frame is told to `splice` first, where the tag is written through one.
    explicit Id3v2Frames(TagLib::ID3v2::Tag& tag, Id3v2Splice* splice = nullptr);

    QList<TagValue> values(Attribute attribute) const;
    // The values of every attribute, from one pass over the tag's frames.
    TagFile::AllValues allValues() const;
    bool replaceValue(Attribute attribute, int position, const QString& text);
    bool appendValue(Attribute attribute, const QString& text);
    void removeValue(Attribute attribute, int position);
    // Whether every frame a change of the attribute touches was decoded.
    bool canChange(Attribute attribute) const;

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
    void remove(TagLib::ID3v2::Frame* frame);
    void removeDateParts();

    TagLib::ID3v2::Tag& m_tag;
    Id3v2Splice* m_splice;
};

} // namespace tags
