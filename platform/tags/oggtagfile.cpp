#include "platform/tags/oggtagfile.h"

#include "platform/tags/flacpictures.h"
#include "platform/tags/oggpages.h"
#include "platform/tags/vorbiscomment.h"

#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <utility>

namespace tags {

namespace {

constexpr char flacCommentBlock = 4;

template <typename CodecFile>
std::pair<std::unique_ptr<TagLib::Ogg::File>, TagLib::Ogg::XiphComment*> opened(TagLib::IOStream* stream) {
    auto file = std::make_unique<CodecFile>(stream, false);
    TagLib::Ogg::XiphComment* const comment = file->tag();
    return {std::move(file), comment};
}

// Where the comment sits: its packet, and the bytes of that packet before the comment.
struct Place {
    unsigned int packet = 0;
    unsigned int header = 0;
};

// FLAC in Ogg keeps its metadata blocks one to a packet after the first.
std::optional<Place> flacCommentPlace(TagLib::Ogg::File& file) {
    for (unsigned int packet = 1;; ++packet) {
        const TagLib::ByteVector bytes = file.packet(packet);
        if (bytes.isEmpty()) return std::nullopt;
        if ((bytes[0] & 0x7F) == flacCommentBlock) return Place{packet, 4};
        if (bytes[0] & 0x80) return std::nullopt;
    }
}

std::optional<Place> commentPlace(TagLib::Ogg::File& file, OggTagFile::Codec codec) {
    switch (codec) {
    case OggTagFile::Codec::Vorbis:
        return Place{1, 7}; // "\x03vorbis"
    case OggTagFile::Codec::Opus:
        return Place{1, 8}; // "OpusTags"
    case OggTagFile::Codec::Speex:
        return Place{1, 0};
    case OggTagFile::Codec::Flac:
        return flacCommentPlace(file);
    }
    return std::nullopt;
}

// The first page: its header of 27 bytes and its table of segment sizes, then the
// codec's first packet, which names the codec.
TagLib::ByteVector firstPage(TagLib::IOStream& stream) {
    stream.seek(0);
    const TagLib::ByteVector page = stream.readBlock(27 + 255 + 8);
    stream.seek(0);
    return page;
}

} // namespace

bool OggTagFile::isOgg(TagLib::IOStream& stream) {
    return firstPage(stream).startsWith("OggS");
}

std::optional<OggTagFile::Codec> OggTagFile::codecOf(TagLib::IOStream& stream) {
    const TagLib::ByteVector page = firstPage(stream);
    if (page.size() < 28 || !page.startsWith("OggS")) return std::nullopt;
    const TagLib::ByteVector packet = page.mid(27 + static_cast<unsigned char>(page[26]));
    if (packet.startsWith("\x01vorbis")) return Codec::Vorbis;
    if (packet.startsWith("OpusHead")) return Codec::Opus;
    if (packet.startsWith("Speex   ")) return Codec::Speex;
    if (packet.startsWith("\177FLAC")) return Codec::Flac;
    return std::nullopt;
}

OggTagFile::OggTagFile(std::unique_ptr<TagLib::IOStream> stream, Codec codec)
    : XiphTagFile(std::move(stream)), m_codec(codec) {
    switch (codec) {
    case Codec::Vorbis:
        std::tie(m_file, m_comment) = opened<TagLib::Ogg::Vorbis::File>(this->stream());
        break;
    case Codec::Opus:
        std::tie(m_file, m_comment) = opened<TagLib::Ogg::Opus::File>(this->stream());
        break;
    case Codec::Speex:
        std::tie(m_file, m_comment) = opened<TagLib::Ogg::Speex::File>(this->stream());
        break;
    case Codec::Flac:
        std::tie(m_file, m_comment) = opened<TagLib::Ogg::FLAC::File>(this->stream());
        break;
    }
}

QList<TagPicture> OggTagFile::pictures() {
    return flacpictures::toTagPictures(comment().pictureList());
}

void OggTagFile::appendPicture(const TagPicture& picture) {
    comment().addPicture(flacpictures::toFlacPicture(picture).release());
}

void OggTagFile::removePicture(int position) {
    // The copy of the list that pictureList returns must be gone before the comment's own
    // list changes: the last copy of a TagLib list of pointers deletes what they point to.
    TagLib::FLAC::Picture* const picture = comment().pictureList()[position];
    comment().removePicture(picture);
}

// The comment's packet is rebuilt from the packet as the file holds it, not rendered
// afresh as TagLib would, which would drop or convert the fields it does not take.
bool OggTagFile::save() {
    const std::optional<Place> place = commentPlace(*m_file, m_codec);
    if (!place) return false;
    const TagLib::ByteVector packet = m_file->packet(place->packet);
    if (packet.size() < place->header) return false;
    const TagLib::ByteVector merged = vorbiscomment::merged(packet.mid(place->header), comment());
    // FLAC in Ogg keeps its comment as a metadata block, whose header states its length.
    const TagLib::ByteVector rewritten = m_codec == Codec::Flac ? vorbiscomment::asFlacBlock(packet, merged)
                                                                : packet.mid(0, place->header) + merged;
    if (merged.isEmpty() || rewritten.size() <= place->header) return false;
    m_file->setPacket(place->packet, rewritten);
    // Read back, the file must be whole and hold the packet as it was meant.
    return m_file->TagLib::Ogg::File::save() && oggPagesWhole(*stream()) &&
           m_file->packet(place->packet) == rewritten;
}

bool OggTagFile::readInFull() const {
    return oggPagesWhole(*stream());
}

} // namespace tags
