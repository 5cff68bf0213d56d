#pragma once

#include "platform/tags/xiphtagfile.h"

#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

#include <memory>
#include <optional>

namespace tags {

// A FLAC file: its Vorbis comment and its picture blocks. A save rewrites only the
// comment's fields that changed: every other field stays as the file held it.
class FlacTagFile : public XiphTagFile {
public:
    explicit FlacTagFile(std::unique_ptr<TagLib::IOStream> stream);

    QList<TagPicture> pictures() override;
    bool canHold(const TagPicture& picture) const override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override;
    bool readInFull() const override { return !m_recovered; }

protected:
    const TagLib::File& file() const override { return m_file; }
    TagLib::Ogg::XiphComment& comment() override {
        return m_recovered ? *m_recovered : *m_file.xiphComment(true);
    }

private:
    std::optional<long> commentBlock();
    std::unique_ptr<TagLib::Ogg::XiphComment> recoverComment();

    TagLib::FLAC::File m_file;
    // The comment as the file holds it, where its block claims fewer bytes than its fields
    // take and TagLib read only the fields within the claim.
    std::unique_ptr<TagLib::Ogg::XiphComment> m_recovered;
};

} // namespace tags
