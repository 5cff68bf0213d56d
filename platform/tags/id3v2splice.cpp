#include "platform/tags/id3v2splice.h"

#include "platform/tags/id3v2layout.h"

#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/tiostream.h>

#include <algorithm>
#include <map>
#include <optional>

namespace tags {

namespace {

using TagLib::ByteVector;
using TagLib::ID3v2::Frame;

// The ids of v2.2 for the frames an edit may render.
const std::map<ByteVector, ByteVector>& version22Ids() {
    static const std::map<ByteVector, ByteVector> ids = {
        {"TIT2", "TT2"}, {"TPE1", "TP1"}, {"TALB", "TAL"}, {"TCON", "TCO"}, {"TRCK", "TRK"}, {"TYER", "TYE"},
        {"TDAT", "TDA"}, {"TIME", "TIM"}, {"COMM", "COM"}, {"TCOP", "TCR"}, {"USLT", "ULT"}, {"TENC", "TEN"},
        {"WXXX", "WXX"}, {"TOPE", "TOA"}, {"TCOM", "TCM"}, {"APIC", "PIC"},
    };
    return ids;
}

// A v2.2 picture names its format in three letters where v2.3 gives a MIME type.
ByteVector version22PictureFields(const ByteVector& fields) {
    const int mimeEnd = fields.find('\0', 1);
    if (mimeEnd < 0) return fields;
    const ByteVector mime = fields.mid(1, static_cast<unsigned int>(mimeEnd) - 1);
    const ByteVector format = mime.find("png") >= 0 ? "PNG" : mime.find("gif") >= 0 ? "GIF" : "JPG";
    return fields.mid(0, 1) + format + fields.mid(static_cast<unsigned int>(mimeEnd) + 1);
}

// A frame rendered for v2.3 as v2.2 holds it: the text fields are the same.
std::optional<ByteVector> asVersion22(const ByteVector& frame) {
    const ByteVector id = frame.mid(0, 4);
    const auto found = version22Ids().find(id);
    if (found == version22Ids().end()) return std::nullopt;
    ByteVector fields = frame.mid(frameHeaderSize(3));
    if (id == "APIC") fields = version22PictureFields(fields);
    return found->second + ByteVector::fromUInt(fields.size()).mid(1) + fields;
}

// The frame as a tag of that shape holds it: a v2.3 tag holds a date as year, day and time
// frames, v2.2 knows only three-letter ids, and some v2.4 tags state plain frame sizes.
// Nothing when TagLib renders it as nothing.
std::optional<ByteVector> rendered(Frame* frame, const Id3v2Shape& shape) {
    // The flag asks a tagger to drop the frame when it changes the tag without knowing the
    // frame; this one is changed on purpose, and TagLib would render it as nothing.
    FrameHeaderAccess::of(frame)->setTagAlterPreservation(false);
    TagLib::ID3v2::Tag scratch;
    scratch.addFrame(frame);
    const ByteVector tag = scratch.render(shape.version == 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3);
    scratch.removeFrame(frame, false);
    const std::vector<ByteVector> each = framesOf(tag);
    if (each.empty()) return std::nullopt;
    ByteVector frames;
    for (const ByteVector& one : each) {
        const std::optional<ByteVector> inVersion = shape.version == 2 ? asVersion22(one) : one;
        if (!inVersion) return std::nullopt;
        frames.append(inShape(*inVersion, shape));
    }
    return frames;
}

} // namespace

Id3v2Splice::Id3v2Splice(const TagLib::ID3v2::Tag& tag)
    : m_asRead(tag.frameList().begin(), tag.frameList().end()) {
    for (const Frame* frame : m_asRead)
        m_sizesAsRead.push_back(frame->size());
}

void Id3v2Splice::forget(const Frame* frame) {
    std::replace(m_asRead.begin(), m_asRead.end(), frame, static_cast<const Frame*>(nullptr));
}

// The frames read are those the file's tag holds, one for one, each of its size there.
bool Id3v2Splice::readFrom(const std::vector<ByteVector>& asFiled, unsigned int version) const {
    if (asFiled.size() != m_sizesAsRead.size()) return false;
    for (std::size_t i = 0; i < asFiled.size(); ++i)
        if (asFiled[i].size() != frameHeaderSize(version) + m_sizesAsRead[i]) return false;
    return true;
}

bool Id3v2Splice::write(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& tag, unsigned int version) const {
    const std::optional<Id3v2Layout> layout = id3v2LayoutOf(stream);
    // The file's tag must be read whole, and be the one these frames were read from.
    if (layout && (!layout->complete || layout->skipped || layout->shape.version != version)) return false;
    if (!readFrom(layout ? layout->frames : std::vector<ByteVector>(), version)) return false;
    std::map<const Frame*, const ByteVector*> kept;
    for (std::size_t i = 0; i < m_asRead.size(); ++i)
        if (m_asRead[i]) kept[m_asRead[i]] = &layout->frames[i];

    const unsigned int inFile = layout ? layout->sizeInFile : 0;
    // A tag with no frame left is no tag.
    if (tag.frameList().isEmpty()) {
        if (inFile > 0) stream.removeBlock(0, inFile);
        return true;
    }
    Id3v2Shape shape = layout ? layout->shape : Id3v2Shape();
    shape.version = version;
    ByteVector frames;
    for (Frame* frame : tag.frameList()) {
        if (const auto found = kept.find(frame); found != kept.end()) {
            frames.append(*found->second);
        } else if (const std::optional<ByteVector> made = rendered(frame, shape)) {
            frames.append(*made);
        } else {
            return false;
        }
    }
    stream.insert(id3v2Tag(shape, frames, inFile), 0, inFile);
    return true;
}

} // namespace tags
