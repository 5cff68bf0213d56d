#pragma once

#include "platform/tags/xiphtagfile.h"

#include <taglib/vorbisfile.h>

namespace tags {

// An Ogg Vorbis file: its Vorbis comment, pictures included.
class VorbisTagFile : public XiphTagFile {
public:
    explicit VorbisTagFile(std::unique_ptr<TagLib::IOStream> stream);

    QList<TagPicture> pictures() override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override { return m_file.save(); }

protected:
    const TagLib::File& file() const override { return m_file; }
    TagLib::Ogg::XiphComment& comment() override { return *m_file.tag(); }

private:
    TagLib::Ogg::Vorbis::File m_file;
};

} // namespace tags
