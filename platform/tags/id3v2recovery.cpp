#include "platform/tags/id3v2recovery.h"

#include "platform/tags/id3v2layout.h"

#include <QStringDecoder>
#include <taglib/commentsframe.h>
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
// end or padding that holds zeros alone (TagLib looks at its first byte only). Looked at
// without walking the tag again, as it almost always holds; not where TagLib's reading of
// the layout is known to fall short.
bool readToTheEnd(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& parsed) {
    const TagLib::ID3v2::Header& header = *parsed.header();
    // An unsynchronised v2.3 tag is read from a decoded copy, whose positions differ;
    // TagLib reads a v2.3 extended header by the rule of v2.4, and stops short of the end
    // of a tag with an extended header or a footer.
    if ((header.majorVersion() <= 3 && header.unsynchronisation()) || header.extendedHeader() ||
        header.footerPresent())
        return false;
    const unsigned int headerSize = frameHeaderSize(header.majorVersion());
    unsigned int read = 0;
    for (const Frame* frame : parsed.frameList())
        read += headerSize + frame->size();
    if (read > header.tagSize()) return false;
    stream.seek(TagLib::ID3v2::Header::size() + read);
    const ByteVector rest = stream.readBlock(header.tagSize() - read);
    return rest.size() == header.tagSize() - read &&
           std::all_of(rest.begin(), rest.end(), [](char byte) { return byte == '\0'; });
}

// Whether the frames TagLib read are those of the layout, one for one, each of its size.
bool sameFrames(const TagLib::ID3v2::Tag& tag, const Id3v2Layout& layout) {
    const TagLib::ID3v2::FrameList& read = tag.frameList();
    if (read.size() != layout.frames.size()) return false;
    const unsigned int headerSize = frameHeaderSize(layout.shape.version);
    auto raw = layout.frames.begin();
    return std::all_of(read.begin(), read.end(),
                       [&](const Frame* frame) { return headerSize + frame->size() == (raw++)->size(); });
}

// The encoding byte of a frame's text, for the frames whose fields start with it. TagLib
// keeps the byte as its type whatever its value; it is taken as a number at once, for a
// byte past the types is no value of it.
std::optional<int> markedEncoding(const Frame* frame) {
    if (const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame))
        return static_cast<int>(text->textEncoding());
    if (const auto* comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frame))
        return static_cast<int>(comment->textEncoding());
    if (const auto* lyrics = dynamic_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame))
        return static_cast<int>(lyrics->textEncoding());
    return std::nullopt;
}

// Text marked with an encoding that ID3v2 does not define cannot be read.
bool hasUnknownEncoding(const TagLib::ID3v2::Tag& tag) {
    const TagLib::ID3v2::FrameList& frames = tag.frameList();
    return std::any_of(frames.begin(), frames.end(), [](const Frame* frame) {
        const std::optional<int> encoding = markedEncoding(frame);
        return encoding && (*encoding < TagLib::String::Latin1 || *encoding > TagLib::String::UTF8);
    });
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

// The tag TagLib reads from the frames of the layout alone.
std::unique_ptr<TagLib::ID3v2::Tag> tagOf(const Id3v2Layout& layout) {
    ByteVector frames;
    for (const ByteVector& frame : framesForTagLib(layout))
        frames.append(frame);
    return std::make_unique<TagFromFrames>(id3v2Header(layout.shape.version, frames.size()), frames);
}

} // namespace

Id3v2Reading recoverId3v2(TagLib::IOStream& stream, const TagLib::ID3v2::Tag& parsed) {
    Id3v2Reading reading;
    if (!readToTheEnd(stream, parsed)) {
        if (const std::optional<Id3v2Layout> layout = id3v2LayoutOf(stream)) {
            reading.inFull = layout->complete && !layout->skipped;
            if (layout->skipped || (layout->complete && !sameFrames(parsed, *layout))) {
                reading.recovered = tagOf(*layout);
                reading.inFull = reading.inFull && sameFrames(*reading.recovered, *layout);
            }
        }
    }
    if (hasUnknownEncoding(reading.recovered ? *reading.recovered : parsed)) reading.inFull = false;
    return reading;
}

void readMisencodedText(TagLib::IOStream& stream, TagLib::ID3v2::Tag& tag) {
    const TagLib::ID3v2::FrameList& frames = tag.frameList();
    if (std::none_of(frames.begin(), frames.end(), looksMisread)) return;
    const std::optional<Id3v2Layout> layout = id3v2LayoutOf(stream);
    if (!layout) return;
    // The tag's frames are those of the file from the first on.
    const std::vector<ByteVector> raws = framesForTagLib(*layout);
    const unsigned int headerSize = frameHeaderSize(layout->shape.version);
    auto raw = raws.begin();
    for (auto frame = frames.begin(); frame != frames.end() && raw != raws.end(); ++frame, ++raw)
        if (looksMisread(*frame) && (*frame)->size() + headerSize == raw->size())
            readAsLatin1(*frame, *raw, *tag.header());
}

} // namespace tags
