#include "platform/tags/flactagfile.h"

#include "platform/tags/flacpictures.h"

#include <taglib/id3v2framefactory.h>

namespace tags {

namespace {

constexpr char vorbisCommentBlock = 4;

// A little-endian 32-bit number read from the stream; nothing at the end of the file.
std::optional<unsigned int> readNumber(TagLib::File& file) {
    const TagLib::ByteVector bytes = file.readBlock(4);
    if (bytes.size() != 4) return std::nullopt;
    return bytes.toUInt(false);
}

// The bytes of a comment that starts at the file's position, as many as its fields take;
// `fields` is the number of fields it declares.
TagLib::ByteVector commentAt(TagLib::File& file, unsigned int& fields) {
    const long start = file.tell();
    const long end = file.length();
    const auto skip = [&](std::optional<unsigned int> size) {
        if (!size || *size > end - file.tell()) return false;
        file.seek(*size, TagLib::File::Current);
        return true;
    };
    if (!skip(readNumber(file))) return {}; // the vendor
    const std::optional<unsigned int> declared = readNumber(file);
    fields = declared.value_or(0);
    for (unsigned int field = 0; field < fields; ++field)
        if (!skip(readNumber(file))) break;
    const long length = file.tell() - start;
    file.seek(start);
    return file.readBlock(static_cast<unsigned long>(length));
}

} // namespace

FlacTagFile::FlacTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : XiphTagFile(std::move(stream)), m_file(this->stream(), TagLib::ID3v2::FrameFactory::instance(), false),
      m_recovered(recoverComment()) {}

// Finds the comment block as TagLib does and reads its fields past the block's end when
// the block claims too few bytes for them.
std::unique_ptr<TagLib::Ogg::XiphComment> FlacTagFile::recoverComment() {
    TagLib::Ogg::XiphComment* const parsed = m_file.xiphComment();
    if (!m_file.isValid() || !parsed) return nullptr;
    const long flac = m_file.find("fLaC");
    if (flac < 0) return nullptr;
    m_file.seek(flac + 4);
    for (;;) {
        const TagLib::ByteVector header = m_file.readBlock(4);
        if (header.size() != 4) return nullptr;
        if ((header[0] & 0x7F) == vorbisCommentBlock) break;
        if (header[0] & 0x80) return nullptr;
        m_file.seek(header.toUInt(1U, 3U), TagLib::File::Current);
    }
    unsigned int declared = 0;
    const TagLib::ByteVector whole = commentAt(m_file, declared);
    if (parsed->fieldCount() + parsed->pictureList().size() >= declared) return nullptr;
    return std::make_unique<TagLib::Ogg::XiphComment>(whole);
}

QList<TagPicture> FlacTagFile::pictures() {
    return flacpictures::toTagPictures(m_file.pictureList());
}

// A metadata block states its length in 24 bits.
bool FlacTagFile::canHold(const TagPicture& picture) const {
    constexpr unsigned int largestBlock = 0xFFFFFF;
    return flacpictures::toFlacPicture(picture)->render().size() <= largestBlock;
}

void FlacTagFile::appendPicture(const TagPicture& picture) {
    m_file.addPicture(flacpictures::toFlacPicture(picture).release());
}

void FlacTagFile::removePicture(int position) {
    // The copy of the list that pictureList returns must be gone before the file's own list
    // changes: the last copy of a TagLib list of pointers deletes what they point to.
    TagLib::FLAC::Picture* const picture = m_file.pictureList()[position];
    m_file.removePicture(picture);
}

} // namespace tags
