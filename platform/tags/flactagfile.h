#pragma once

#include "platform/tags/xiphtagfile.h"

#include <taglib/flacfile.h>

namespace tags {

// A FLAC file: its Vorbis comment and its picture blocks.
class FlacTagFile : public XiphTagFile {
public:
    explicit FlacTagFile(std::unique_ptr<TagLib::IOStream> stream);

    QList<TagPicture> pictures() override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override { return m_file.save(); }

protected:
    const TagLib::File& file() const override { return m_file; }
    TagLib::Ogg::XiphComment& comment() override { return *m_file.xiphComment(true); }

private:
    TagLib::FLAC::File m_file;
};

} // namespace tags
