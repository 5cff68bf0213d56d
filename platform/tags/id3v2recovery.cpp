#include "platform/tags/id3v2recovery.h"

#include "platform/tags/id3v2layout.h"

#include <QStringDecoder>
#include <taglib/commentsframe.h>
#include <taglib/id3v2extendedheader.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tiostream.h>
#include <taglib/unsynchronizedlyricsframe.h>

#include <algorithm>
#include <optional>

namespace tags {

namespace {

using TagLib::ByteVector;
using TagLib::ID3v2::Frame;

// A tag read from frames given in memory.
class TagFromFrames : public TagLib::ID3v2::Tag {
public:
    TagFromFrames(const ByteVector& header, const ByteVector& frames) {
        this->header()->setData(header);
        parse(frames);
    }
};

// Whether TagLib read the tag to its end: the frames it read, laid end to end, reach the
// padding or the end. Looked at without reading the tag again, as it almost always holds.
bool readToTheEnd(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& parsed) {
    const TagLib::ID3v2::Header& header = *parsed.header();
    // An unsynchronised v2.3 tag is read from a decoded copy, whose positions differ.
    if (header.majorVersion() <= 3 && header.unsynchronisation()) return false;
    const unsigned int headerSize = frameHeaderSize(header.majorVersion());
    unsigned int read = parsed.extendedHeader() ? parsed.extendedHeader()->size() : 0;
    for (const Frame* frame : parsed.frameList())
        read += headerSize + frame->size();
    const unsigned int footer = header.footerPresent() ? TagLib::ID3v2::Header::size() : 0;
    if (read + headerSize + footer >= header.tagSize()) return true;
    stream.seek(TagLib::ID3v2::Header::size() + read);
    return stream.readBlock(1) == ByteVector(1, '\0');
}

// The encoding a frame's text is marked with, for the frames whose fields start with it.
std::optional<TagLib::String::Type> markedEncoding(const Frame* frame) {
    if (const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame))
        return text->textEncoding();
    if (const auto* comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frame))
        return comment->textEncoding();
    if (const auto* lyrics = dynamic_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame))
        return lyrics->textEncoding();
    return std::nullopt;
}

// TagLib reads text that does not decode as empty; such a frame is worth a closer look.
bool looksMisread(const Frame* frame) {
    if (markedEncoding(frame) != TagLib::String::UTF8) return false;
    if (const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame)) {
        for (const TagLib::String& field : text->fieldList())
            if (field.isEmpty()) return true;
        return false;
    }
    return frame->toString().isEmpty();
}

bool isUtf8(const ByteVector& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(QByteArrayView(bytes.data(), bytes.size()));
    return !decoder.hasError();
}

// Gives `frame` the encoding, description and text of `read` when both are of that type.
template <typename DescribedFrame> bool takeDescribedText(Frame* frame, const Frame* read) {
    auto* target = dynamic_cast<DescribedFrame*>(frame);
    const auto* source = dynamic_cast<const DescribedFrame*>(read);
    if (!target || !source) return false;
    target->setTextEncoding(source->textEncoding());
    target->setDescription(source->description());
    target->setText(source->text());
    return true;
}

// Gives `frame` the text of `raw`, the same frame as the file holds it, read as Latin-1.
void readAsLatin1(Frame* frame, const ByteVector& raw, const TagLib::ID3v2::Header& tagHeader) {
    if (!fieldsStandPlain(raw, tagHeader.majorVersion())) return;
    const unsigned int headerSize = frameHeaderSize(tagHeader.majorVersion());
    const ByteVector fields = raw.mid(headerSize);
    if (fields.isEmpty() || isUtf8(fields.mid(1))) return;
    ByteVector asLatin1 = raw;
    asLatin1[headerSize] = 0;
    const std::unique_ptr<Frame> read(
        TagLib::ID3v2::FrameFactory::instance()->createFrame(asLatin1, &tagHeader));
    auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame);
    if (const auto* latin1 = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(read.get());
        text && latin1) {
        text->setTextEncoding(latin1->textEncoding());
        text->setText(latin1->fieldList());
    } else if (!takeDescribedText<TagLib::ID3v2::CommentsFrame>(frame, read.get())) {
        takeDescribedText<TagLib::ID3v2::UnsynchronizedLyricsFrame>(frame, read.get());
    }
}

} // namespace

Id3v2Reading recoverId3v2(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& parsed) {
    Id3v2Reading reading;
    if (readToTheEnd(stream, parsed)) return reading;
    const std::optional<Id3v2Layout> layout = id3v2LayoutOf(stream);
    if (!layout) return reading;
    reading.inFull = layout->complete && !layout->skipped;
    if (!layout->skipped) return reading;
    ByteVector frames;
    for (const ByteVector& frame : layout->frames)
        frames.append(frame);
    reading.recovered = std::make_unique<TagFromFrames>(id3v2Header(layout->version, frames.size()), frames);
    return reading;
}

void readMisencodedText(TagLib::IOStream& stream, TagLib::ID3v2::Tag& tag) {
    const TagLib::ID3v2::FrameList& frames = tag.frameList();
    if (std::none_of(frames.begin(), frames.end(), looksMisread)) return;
    const std::optional<Id3v2Layout> layout = id3v2LayoutOf(stream);
    if (!layout) return;
    // The tag's frames are those of the file from the first on.
    auto raw = layout->frames.begin();
    for (auto frame = frames.begin(); frame != frames.end() && raw != layout->frames.end(); ++frame, ++raw)
        if (looksMisread(*frame) && (*frame)->size() + frameHeaderSize(layout->version) == raw->size())
            readAsLatin1(*frame, *raw, *tag.header());
}

} // namespace tags
