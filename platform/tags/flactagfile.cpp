#include "platform/tags/flactagfile.h"

#include "platform/tags/flacpictures.h"
#include "platform/tags/vorbiscomment.h"

#include <taglib/id3v2framefactory.h>

namespace tags {

namespace {

constexpr char vorbisCommentBlock = 4;
// A metadata block states its length in 24 bits.
constexpr unsigned int largestBlock = 0xFFFFFF;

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

// Where the comment block's header starts, found as TagLib finds it.
std::optional<long> FlacTagFile::commentBlock() {
    const long flac = m_file.find("fLaC");
    if (flac < 0) return std::nullopt;
    m_file.seek(flac + 4);
    for (;;) {
        const long at = m_file.tell();
        const TagLib::ByteVector header = m_file.readBlock(4);
        if (header.size() != 4) return std::nullopt;
        if ((header[0] & 0x7F) == vorbisCommentBlock) return at;
        if (header[0] & 0x80) return std::nullopt;
        m_file.seek(header.toUInt(1U, 3U), TagLib::File::Current);
    }
}

// Reads the comment's fields past the block's end when the block claims too few bytes
// for them.
std::unique_ptr<TagLib::Ogg::XiphComment> FlacTagFile::recoverComment() {
    TagLib::Ogg::XiphComment* const parsed = m_file.xiphComment();
    if (!m_file.isValid() || !parsed) return nullptr;
    const std::optional<long> block = commentBlock();
    if (!block) return nullptr;
    m_file.seek(*block + 4);
    unsigned int declared = 0;
    const TagLib::ByteVector whole = commentAt(m_file, declared);
    if (parsed->fieldCount() + parsed->pictureList().size() >= declared) return nullptr;
    return std::make_unique<TagLib::Ogg::XiphComment>(whole);
}

// TagLib writes the comment afresh, leaving out the fields it does not take (empty
// values, legacy "COVERART" pictures): the block it wrote is then replaced by the file's
// own comment with only the changed names rewritten.
bool FlacTagFile::save() {
    const std::optional<long> before = commentBlock();
    TagLib::ByteVector original;
    if (before) {
        m_file.seek(*before);
        original = m_file.readBlock(m_file.readBlock(4).toUInt(1U, 3U));
    }
    if (!m_file.save()) return false;
    if (!before) return true;
    const std::optional<long> after = commentBlock();
    if (!after) return false;
    m_file.seek(*after);
    const TagLib::ByteVector header = m_file.readBlock(4);
    const TagLib::ByteVector block =
        vorbiscomment::asFlacBlock(header, vorbiscomment::merged(original, *m_file.xiphComment()));
    if (block.size() <= 4) return false;
    m_file.insert(block, static_cast<unsigned long>(*after), 4 + header.toUInt(1U, 3U));
    return true;
}

QList<TagPicture> FlacTagFile::pictures() {
    return flacpictures::toTagPictures(m_file.pictureList());
}

bool FlacTagFile::canHold(const TagPicture& picture) const {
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
