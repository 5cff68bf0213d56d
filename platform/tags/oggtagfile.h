#pragma once

#include "platform/tags/xiphtagfile.h"

#include <taglib/oggfile.h>

#include <memory>
#include <optional>

namespace tags {

// An Ogg file whose comment is a Vorbis comment: Vorbis, Opus, Speex or FLAC in Ogg, told
// apart by the stream's first packet. The comment holds the pictures too. A save rewrites
// only the fields that changed: every other field stays as the file held it.
class OggTagFile : public XiphTagFile {
public:
    enum class Codec { Vorbis, Opus, Speex, Flac };
    // The codec of the stream, when it is one of those.
    static std::optional<Codec> codecOf(TagLib::IOStream& stream);
    static bool isOgg(TagLib::IOStream& stream);

    OggTagFile(std::unique_ptr<TagLib::IOStream> stream, Codec codec);

    QList<TagPicture> pictures() override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override;
    // Whether the file's pages can be read whole: TagLib renumbers every page after those
    // it rewrites.
    bool readInFull() const override;

protected:
    const TagLib::File& file() const override { return *m_file; }
    TagLib::Ogg::XiphComment& comment() override { return *m_comment; }

private:
    Codec m_codec;
    std::unique_ptr<TagLib::Ogg::File> m_file;
    TagLib::Ogg::XiphComment* m_comment = nullptr;
};

} // namespace tags
