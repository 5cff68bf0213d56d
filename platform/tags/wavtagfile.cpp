/*
 * Reads and writes the tags of a WAV file. The constructor walks the chunk layout once, reads the
 * first ID3 chunk's data into an ID3v2 tag and the INFO list into a RiffInfo. Reads take the tag's
 * values and fall back to the INFO fields attribute by attribute. Each change goes through the
 * tag's splice and then copies the tag's first value into the INFO list. A save writes the ID3
 * chunk only once an edit has started the splice, and the INFO list only when it changed; each
 * goes through storeChunk.
 */
#include "platform/tags/wavtagfile.h"

#include "platform/tags/id3v2frames.h"
#include "platform/tags/id3v2splice.h"

#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/tbytevectorstream.h>

namespace tags {

namespace {

using TagLib::ByteVector;

// The name FFmpeg gives the chunk, and the only one some readers know.
const ByteVector newId3v2Chunk = "id3 ";
// A LIST chunk holds the INFO fields only when its data starts with this type; infoChunkOf checks
// both names.
const ByteVector listChunk = "LIST";
const ByteVector infoList = "INFO";

// An ID3v2 tag read from the data of a chunk that holds it whole.
class ChunkTag : public TagLib::ID3v2::Tag {
public:
    // Only built from data that holdsTagWhole accepted, so the stated tag size fits in it; a tag
    // size of zero leaves the tag empty without parsing.
    explicit ChunkTag(const ByteVector& data) {
        header()->setData(data.mid(0, TagLib::ID3v2::Header::size()));
        if (header()->tagSize() != 0) parse(data.mid(TagLib::ID3v2::Header::size(), header()->tagSize()));
    }
};

// Bytes after the complete tag size are allowed; a tag cut short, or data too short for a header,
// is refused.
bool holdsTagWhole(const ByteVector& data) {
    return data.startsWith(TagLib::ID3v2::Header::fileIdentifier()) &&
           data.size() >= TagLib::ID3v2::Header::size() &&
           TagLib::ID3v2::Header(data.mid(0, TagLib::ID3v2::Header::size())).completeTagSize() <= data.size();
}

// The stream goes unused; it is taken so that this and infoChunkOf share the signature storeChunk
// expects. The first chunk of either spelling wins, so a later ID3 chunk is neither read nor
// written.
std::optional<std::size_t> id3v2ChunkOf(TagLib::IOStream&, const WavLayout& layout) {
    for (std::size_t i = 0; i < layout.chunks.size(); ++i)
        if (layout.chunks[i].id == "ID3 " || layout.chunks[i].id == "id3 ") return i;
    return std::nullopt;
}

// The list type is read from the stream: the first four data bytes, eight past the chunk's offset.
// Lists of any other type, and LIST chunks too short to hold one, are passed over.
std::optional<std::size_t> infoChunkOf(TagLib::IOStream& stream, const WavLayout& layout) {
    for (std::size_t i = 0; i < layout.chunks.size(); ++i) {
        const WavChunk& chunk = layout.chunks[i];
        if (chunk.id != listChunk || chunk.size < infoList.size()) continue;
        stream.seek(static_cast<long>(chunk.offset + 8));
        if (stream.readBlock(infoList.size()) == infoList) return i;
    }
    return std::nullopt;
}

} // namespace

// m_file is declared before m_layout and so built first, on the same stream, with TagLib not
// reading audio properties.
WavTagFile::WavTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : TagFile(std::move(stream)), m_file(this->stream(), false), m_layout(wavLayoutOf(*this->stream())) {
    ByteVector id3v2;
    if (m_layout) {
        if (const std::optional<std::size_t> chunk = id3v2ChunkOf(*this->stream(), *m_layout))
            id3v2 = chunkData(*this->stream(), m_layout->chunks[*chunk]);
        if (const std::optional<std::size_t> chunk = infoChunkOf(*this->stream(), *m_layout))
            m_info = RiffInfo(chunkData(*this->stream(), m_layout->chunks[*chunk]));
    }
    // Called in every case, so m_id3v2 is never null, even for a stream that is no WAV file.
    readId3v2(id3v2);
}

WavTagFile::~WavTagFile() = default;

void WavTagFile::readId3v2(const ByteVector& chunk) {
    m_id3v2Chunk = chunk;
    // No chunk counts as readable, since nothing is lost; a chunk with a cut-short tag gets an
    // empty tag and makes readInFull false.
    m_id3v2Readable = chunk.isEmpty() || holdsTagWhole(chunk);
    if (chunk.isEmpty() || !m_id3v2Readable) {
        m_id3v2 = std::make_unique<TagLib::ID3v2::Tag>();
        return;
    }
    m_id3v2 = std::make_unique<ChunkTag>(chunk);
    // Kept so that writeId3v2 writes the tag back in the version the file held.
    m_version = m_id3v2->header()->majorVersion();
    TagLib::ByteVectorStream bytes(chunk);
    // When recovery yields its own tag, id3v2Tag returns that one from here on, so the
    // misencoded-text pass and every edit work on it.
    m_reading = recoverId3v2(bytes, *m_id3v2);
    readMisencodedText(bytes, id3v2Tag());
}

// TagLib takes any RIFF file; a WAV file says so in its first twelve bytes.
bool WavTagFile::isValid() {
    return m_layout.has_value();
}

bool WavTagFile::readInFull() const {
    return m_layout && m_layout->whole && m_id3v2Readable && m_reading.inFull && m_info.whole();
}

TagLib::ID3v2::Tag& WavTagFile::id3v2Tag() const {
    return m_reading.recovered ? *m_reading.recovered : *m_id3v2;
}

Id3v2Frames WavTagFile::id3v2() const {
    return Id3v2Frames(id3v2Tag());
}

Id3v2Frames WavTagFile::editableId3v2() {
    // Created on the first edit, bound to the tag id3v2Tag returns then; save writes the tag only
    // when this exists.
    if (!m_splice) m_splice = std::make_unique<Id3v2Splice>(id3v2Tag());
    return Id3v2Frames(id3v2Tag(), m_splice.get());
}

// The value that only the INFO list holds moves into the tag before it changes.
Id3v2Frames WavTagFile::editableValues(Attribute attribute) {
    Id3v2Frames tag = editableId3v2();
    // Example: INFO holds artist "A" and the tag none; "A" is copied in, so position 0 of the edit
    // is the value values() showed.
    if (tag.values(attribute).isEmpty())
        for (const TagValue& value : m_info.values(attribute))
            tag.appendValue(attribute, value.text);
    return tag;
}

void WavTagFile::updateInfo(Attribute attribute) {
    // The INFO field gets the tag's first value; with none left, value(0) gives a default
    // TagValue, whose text is empty.
    m_info.update(attribute, id3v2().values(attribute).value(0).text);
}

QList<TagValue> WavTagFile::values(Attribute attribute) {
    const QList<TagValue> own = id3v2().values(attribute);
    return own.isEmpty() ? m_info.values(attribute) : own;
}

bool WavTagFile::replaceValue(Attribute attribute, int position, const QString& text) {
    // updateInfo runs only after a change that succeeded; removeValue has no result and updates
    // INFO in every case.
    if (!editableValues(attribute).replaceValue(attribute, position, text)) return false;
    updateInfo(attribute);
    return true;
}

bool WavTagFile::appendValue(Attribute attribute, const QString& text) {
    if (!editableValues(attribute).appendValue(attribute, text)) return false;
    updateInfo(attribute);
    return true;
}

void WavTagFile::removeValue(Attribute attribute, int position) {
    editableValues(attribute).removeValue(attribute, position);
    updateInfo(attribute);
}

bool WavTagFile::canChange(Attribute attribute) const {
    return id3v2().canChange(attribute);
}

QList<TagPicture> WavTagFile::pictures() {
    return id3v2().pictures();
}

qsizetype WavTagFile::pictureCount() {
    return id3v2().pictureCount();
}

void WavTagFile::appendPicture(const TagPicture& picture) {
    editableId3v2().appendPicture(picture);
}

void WavTagFile::removePicture(int position) {
    editableId3v2().removePicture(position);
}

bool WavTagFile::save() {
    // A failed tag write skips the INFO write.
    return (!m_splice || writeId3v2()) && (!m_info.changed() || writeInfo());
}

bool WavTagFile::writeId3v2() {
    // The stream starts from the chunk's bytes as the file held them, so the splice rewrites only
    // touched frames; the result is read back from chunk.data().
    TagLib::ByteVectorStream chunk(m_id3v2Chunk);
    return m_splice->write(chunk, id3v2Tag(), m_version) &&
           storeChunk(id3v2ChunkOf, newId3v2Chunk, *chunk.data());
}

bool WavTagFile::writeInfo() {
    return storeChunk(infoChunkOf, listChunk, m_info.render());
}

// Writes the chunk that `find` finds, or a new one, and reads the file again: it must still
// be whole, with the chunk holding what was written.
bool WavTagFile::storeChunk(std::optional<std::size_t> (*find)(TagLib::IOStream&, const WavLayout&),
                            const ByteVector& newId, const ByteVector& data) {
    const std::optional<WavLayout> layout = wavLayoutOf(*stream());
    // The layout is walked again rather than m_layout reused, since the tag write of the same save
    // may have moved the chunks.
    if (!layout || !layout->whole) return false;
    const std::optional<std::size_t> index = find(*stream(), *layout);
    if (!index && data.isEmpty()) return true;
    // An existing chunk keeps its own spelling; only a new chunk gets newId.
    const ByteVector id = index ? layout->chunks[*index].id : newId;
    if (!writeChunk(*stream(), *layout, index, id, data)) return false;

    const std::optional<WavLayout> written = wavLayoutOf(*stream());
    if (!written || !written->whole) return false;
    // A removal must leave exactly one chunk fewer.
    if (data.isEmpty()) return written->chunks.size() + 1 == layout->chunks.size();
    // A new chunk goes after the last one: with 3 chunks before, it must stand at index 3 of 4.
    const std::size_t at = index.value_or(layout->chunks.size());
    return written->chunks.size() == layout->chunks.size() + (index ? 0 : 1) &&
           written->chunks[at].id == id && chunkData(*stream(), written->chunks[at]) == data;
}

} // namespace tags
