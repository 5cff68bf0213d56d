#include "platform/tags/flactagfile.h"

#include "platform/tags/flacpictures.h"
#include "platform/tags/vorbiscomment.h"

#include <taglib/id3v2framefactory.h>

#include <algorithm>

namespace tags {

namespace {

constexpr char paddingBlock = 1;
constexpr char vorbisCommentBlock = 4;
constexpr char pictureBlock = 6;
constexpr unsigned char lastBlockMark = 0x80;
// A metadata block states its length in 24 bits.
constexpr unsigned int largestBlock = 0xFFFFFF;
// The padding TagLib gives metadata that has outgrown its room.
constexpr long defaultPadding = 4096;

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

// Appends a block of that type and content, not marked last; false when the content is
// longer than a block can state.
bool appendBlock(TagLib::ByteVector& blocks, char type, const TagLib::ByteVector& content) {
    if (content.size() > largestBlock) return false;
    TagLib::ByteVector header = TagLib::ByteVector::fromUInt(content.size());
    header[0] = type;
    blocks.append(header).append(content);
    return true;
}

// The last block: padding that fills the `room` the blocks before it left, so that the
// audio stays in place, unless that room is too short or larger than 1% of the file (as
// TagLib pads).
TagLib::ByteVector padding(long room, long fileLength) {
    const long fits = room - 4;
    const long largest = std::min<long>(std::max(defaultPadding, fileLength / 100), largestBlock);
    const long length = fits < 0 || fits > largest ? defaultPadding : fits;
    TagLib::ByteVector block = TagLib::ByteVector::fromUInt(static_cast<unsigned int>(length));
    block[0] = static_cast<char>(paddingBlock | lastBlockMark);
    block.resize(static_cast<unsigned int>(4 + length));
    return block;
}

} // namespace

FlacTagFile::FlacTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : XiphTagFile(std::move(stream)), m_file(this->stream(), TagLib::ID3v2::FrameFactory::instance(), false),
      m_metadata(readMetadata()), m_recovered(recoverComment()) {}

// The blocks as TagLib walks them, from the "fLaC" it finds to the block marked last.
std::optional<FlacTagFile::Metadata> FlacTagFile::readMetadata() {
    const long flac = m_file.isValid() ? m_file.find("fLaC") : -1;
    if (flac < 0) return std::nullopt;
    Metadata metadata{{}, flac + 4, flac + 4};
    const long length = m_file.length();
    for (bool last = false; !last;) {
        m_file.seek(metadata.end);
        const TagLib::ByteVector header = m_file.readBlock(4);
        if (header.size() != 4) return std::nullopt;
        const Block block{header[0], metadata.end + 4, header.toUInt(1U, 3U)};
        if (block.length > length - block.content) return std::nullopt;
        metadata.blocks.push_back(block);
        metadata.end = block.content + block.length;
        last = (static_cast<unsigned char>(header[0]) & lastBlockMark) != 0;
    }
    // TagLib keeps the pictures it reads in the order of their blocks, and drops a block it
    // cannot read.
    const TagLib::List<TagLib::FLAC::Picture*> pictures = m_file.pictureList();
    auto picture = pictures.begin();
    for (Block& block : metadata.blocks) {
        if (block.type() != pictureBlock) continue;
        if (picture == pictures.end()) return std::nullopt;
        block.picture = *picture++;
    }
    if (picture != pictures.end()) return std::nullopt;
    return metadata;
}

// Reads the comment's fields past the block's end when the block claims too few bytes
// for them.
std::unique_ptr<TagLib::Ogg::XiphComment> FlacTagFile::recoverComment() {
    TagLib::Ogg::XiphComment* const parsed = m_file.xiphComment();
    if (!m_metadata || !parsed) return nullptr;
    const auto& blocks = m_metadata->blocks;
    const auto block = std::find_if(blocks.begin(), blocks.end(),
                                    [](const Block& block) { return block.type() == vorbisCommentBlock; });
    if (block == blocks.end()) return nullptr;
    m_file.seek(block->content);
    unsigned int declared = 0;
    const TagLib::ByteVector whole = commentAt(m_file, declared);
    if (parsed->fieldCount() + parsed->pictureList().size() >= declared) return nullptr;
    return std::make_unique<TagLib::Ogg::XiphComment>(whole);
}

TagLib::ByteVector FlacTagFile::contentOf(const Block& block) {
    m_file.seek(block.content);
    return m_file.readBlock(block.length);
}

bool FlacTagFile::isInTheFile(const TagLib::FLAC::Picture* picture) const {
    return std::any_of(m_metadata->blocks.begin(), m_metadata->blocks.end(),
                       [&](const Block& block) { return block.picture == picture; });
}

// TagLib would write every block afresh: a picture from its reading (a MIME type that is
// not UTF-8 changes), the comment without the fields it does not take (empty values,
// legacy "COVERART" pictures). The blocks are written here instead, each as the file holds
// it, the comment with only its changed names rewritten, the pictures added after them.
bool FlacTagFile::save() {
    if (!m_metadata || m_file.readOnly()) return false;
    TagLib::ByteVector blocks;
    bool commented = false;
    for (const Block& block : m_metadata->blocks) {
        if (block.type() == paddingBlock) continue;
        TagLib::ByteVector content = contentOf(block);
        if (content.size() != block.length) return false;
        // TagLib reads the first comment block only: any other is kept as it is.
        if (block.type() == vorbisCommentBlock && !commented) {
            content = vorbiscomment::merged(content, comment());
            if (content.isEmpty()) return false;
            commented = true;
        }
        if (!appendBlock(blocks, block.type(), content)) return false;
    }
    if (!commented && !comment().isEmpty() &&
        !appendBlock(blocks, vorbisCommentBlock, comment().render(false)))
        return false;
    for (const TagLib::FLAC::Picture* picture : m_file.pictureList())
        if (!isInTheFile(picture) && !appendBlock(blocks, pictureBlock, picture->render())) return false;
    const long room = m_metadata->end - m_metadata->start;
    blocks.append(padding(room - static_cast<long>(blocks.size()), m_file.length()));
    m_file.insert(blocks, static_cast<unsigned long>(m_metadata->start), static_cast<unsigned long>(room));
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
    // Its block goes before the picture does: a picture added later may take its address.
    if (m_metadata)
        std::erase_if(m_metadata->blocks, [&](const Block& block) { return block.picture == picture; });
    m_file.removePicture(picture);
}

} // namespace tags
