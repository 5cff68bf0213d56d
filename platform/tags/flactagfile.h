#pragma once

#include "platform/tags/xiphtagfile.h"

#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

#include <memory>
#include <optional>
#include <vector>

namespace tags {

// A FLAC file: its Vorbis comment and its picture blocks. A save rewrites only the
// comment's fields that changed and the pictures added: every other field and every other
// block stays as the file held it.
class FlacTagFile : public XiphTagFile {
public:
    explicit FlacTagFile(std::unique_ptr<TagLib::IOStream> stream);

    QList<TagPicture> pictures() override;
    bool canHold(const TagPicture& picture) const override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override;
    bool readInFull() const override { return m_metadata && !m_recovered; }

protected:
    const TagLib::File& file() const override { return m_file; }
    TagLib::Ogg::XiphComment& comment() override {
        return m_recovered ? *m_recovered : *m_file.xiphComment(true);
    }

private:
    // A metadata block as the file holds it: the first byte of its header (its type and the
    // last-block mark), where its content starts and how long it is; for a picture block,
    // the picture TagLib read from it.
    struct Block {
        char header = 0;
        long content = 0;
        unsigned int length = 0;
        const TagLib::FLAC::Picture* picture = nullptr;

        char type() const { return static_cast<char>(header & 0x7F); }
    };
    // The blocks after "fLaC", from the first block's header to the audio.
    struct Metadata {
        std::vector<Block> blocks;
        long start = 0;
        long end = 0;
    };

    std::optional<Metadata> readMetadata();
    std::unique_ptr<TagLib::Ogg::XiphComment> recoverComment();
    TagLib::ByteVector contentOf(const Block& block);
    bool isInTheFile(const TagLib::FLAC::Picture* picture) const;

    TagLib::FLAC::File m_file;
    // The blocks a save keeps, a picture removed taken out; nothing when they cannot be
    // walked to the audio, or a picture block is one TagLib could not read (a save would
    // drop it).
    std::optional<Metadata> m_metadata;
    // The comment as the file holds it, where its block claims fewer bytes than its fields
    // take and TagLib read only the fields within the claim.
    std::unique_ptr<TagLib::Ogg::XiphComment> m_recovered;
};

} // namespace tags
