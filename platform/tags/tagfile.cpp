#include "platform/tags/tagfile.h"

#include "platform/tags/asftagfile.h"
#include "platform/tags/checkedstream.h"
#include "platform/tags/flactagfile.h"
#include "platform/tags/mp4tagfile.h"
#include "platform/tags/mpegtagfile.h"
#include "platform/tags/oggtagfile.h"
#include "platform/tags/wavtagfile.h"

#include <QFile>
#include <QFileInfo>
#include <taglib/tfile.h>

#include <algorithm>

namespace tags {

namespace {

// Ogg files are told apart by their content: the extension does not name the codec. A
// file that is not Ogg at all is taken as Vorbis, which finds it corrupt; Ogg of another
// codec (video, say) is not handled.
std::unique_ptr<TagFile> oggFile(std::unique_ptr<TagLib::IOStream> stream) {
    if (const std::optional<OggTagFile::Codec> codec = OggTagFile::codecOf(*stream))
        return std::make_unique<OggTagFile>(std::move(stream), *codec);
    if (OggTagFile::isOgg(*stream)) return nullptr;
    return std::make_unique<OggTagFile>(std::move(stream), OggTagFile::Codec::Vorbis);
}

// An MP3 file read for its tags, seen only where its tags can lie: an ID3v2 tag at its
// start with the first frames after it, and the ID3v1 and APE tags at its end. TagLib looks
// for the first frame through the whole file, which for a large file that holds no audio
// (a disk image named ".mp3") takes minutes; here a read that begins between those regions
// finds the file's end, so the search ends after a bounded read and the file is found to
// be no MP3 file.
class TagRegions : public TagLib::IOStream {
public:
    explicit TagRegions(std::unique_ptr<TagLib::IOStream> file) : m_file(std::move(file)) {
        if (!m_file->isOpen()) return;
        const long length = m_file->length();
        m_headEnd = id3v2End() + frameSearch;
        m_tailStart = length - apeTagSize() - endTags;
        m_file->seek(0);
    }

    TagLib::FileName name() const override { return m_file->name(); }
    TagLib::ByteVector readBlock(unsigned long length) override {
        const long position = m_file->tell();
        if (position >= m_headEnd && position < m_tailStart) return {};
        return m_file->readBlock(length);
    }
    void writeBlock(const TagLib::ByteVector& data) override { m_file->writeBlock(data); }
    void insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace) override {
        m_file->insert(data, start, replace);
    }
    void removeBlock(unsigned long start, unsigned long length) override {
        m_file->removeBlock(start, length);
    }
    bool readOnly() const override { return m_file->readOnly(); }
    bool isOpen() const override { return m_file->isOpen(); }
    void seek(long offset, Position p) override { m_file->seek(offset, p); }
    void clear() override { m_file->clear(); }
    long tell() const override { return m_file->tell(); }
    long length() override { return m_file->length(); }
    void truncate(long length) override { m_file->truncate(length); }

private:
    // How far past the ID3v2 tag the first frame is looked for: a frame is found where the
    // tag ends, or after its padding.
    static constexpr long frameSearch = 1 << 20;
    // The ID3v1 tag and the APE tag's footer and header, with room to spare.
    static constexpr long endTags = 64 << 10;

    // Where an ID3v2 tag at the file's start ends (header, body, footer); 0 without one.
    long id3v2End() {
        m_file->seek(0);
        const TagLib::ByteVector header = m_file->readBlock(10);
        if (header.size() < 10 || !header.startsWith("ID3")) return 0;
        long size = 0;
        for (int i = 6; i < 10; ++i)
            size = (size << 7) | (static_cast<unsigned char>(header[i]) & 0x7f);
        const bool footer = (static_cast<unsigned char>(header[5]) & 0x10) != 0;
        return 10 + size + (footer ? 10 : 0);
    }

    // The size an APE tag's footer gives, just before the ID3v1 tag or at the file's end.
    long apeTagSize() {
        for (const long fromEnd : {32L, 128L + 32L}) {
            if (m_file->length() < fromEnd) continue;
            m_file->seek(-fromEnd, End);
            const TagLib::ByteVector footer = m_file->readBlock(32);
            if (footer.size() == 32 && footer.startsWith("APETAGEX")) return footer.toUInt(12, false);
        }
        return 0;
    }

    std::unique_ptr<TagLib::IOStream> m_file;
    long m_headEnd = 0;
    long m_tailStart = 0;
};

template <typename Format> std::unique_ptr<TagFile> make(std::unique_ptr<TagLib::IOStream> stream) {
    return std::make_unique<Format>(std::move(stream));
}

using Maker = std::unique_ptr<TagFile> (*)(std::unique_ptr<TagLib::IOStream>);

// What opens a file of this name's extension; nothing for a format whose tags are not handled.
Maker makerFor(const QString& name) {
    static const std::pair<QLatin1String, Maker> formats[] = {
        {QLatin1String("mp3"), make<MpegTagFile>}, {QLatin1String("wma"), make<AsfTagFile>},
        {QLatin1String("asf"), make<AsfTagFile>},  {QLatin1String("ogg"), oggFile},
        {QLatin1String("oga"), oggFile},           {QLatin1String("flac"), make<FlacTagFile>},
        {QLatin1String("m4a"), make<Mp4TagFile>},  {QLatin1String("m4b"), make<Mp4TagFile>},
        {QLatin1String("mp4"), make<Mp4TagFile>},  {QLatin1String("wav"), make<WavTagFile>},
    };
    const QStringView suffix = QStringView(name).mid(name.lastIndexOf('.') + 1);
    for (const auto& [extension, maker] : formats)
        if (suffix.compare(extension, Qt::CaseInsensitive) == 0) return maker;
    return nullptr;
}

std::unique_ptr<TagFile> fileOfFormat(std::unique_ptr<TagLib::IOStream> stream, const QString& formatOf) {
    const Maker maker = makerFor(formatOf);
    return maker ? maker(std::move(stream)) : nullptr;
}

} // namespace

bool TagFile::isOfAHandledFormat(const QString& name) {
    return makerFor(name) != nullptr;
}

TagFile::TagFile(std::unique_ptr<TagLib::IOStream> stream) : m_stream(std::move(stream)) {}

TagFile::~TagFile() = default;

std::unique_ptr<TagFile> TagFile::open(const QString& path, ResultCode& result) {
    std::unique_ptr<TagLib::IOStream> file =
        std::make_unique<CheckedStream>(path, CheckedStream::Opening::ReadOnly);
    if (makerFor(path) == make<MpegTagFile>) file = std::make_unique<TagRegions>(std::move(file));
    return open(std::move(file), path, result);
}

std::unique_ptr<TagFile> TagFile::openWritable(const QString& path, ResultCode& result) {
    return open(std::make_unique<CheckedStream>(path, CheckedStream::Opening::ReadWriteWherePermitted), path,
                result);
}

std::unique_ptr<TagFile> TagFile::open(std::unique_ptr<TagLib::IOStream> stream, const QString& formatOf,
                                       ResultCode& result) {
    const QByteArray name(stream->name());
    std::unique_ptr<TagFile> tagFile = fileOfFormat(std::move(stream), formatOf);
    auto isFile = [&name] { return QFileInfo(QFile::decodeName(name)).isFile(); };
    if (!tagFile)
        result = isFile() ? ResultCode::NotImplemented : ResultCode::FailedToOpenFile;
    else if (tagFile->file().isOpen() && tagFile->isValid())
        result = ResultCode::Success;
    else
        // TagLib opens a folder too, and then finds nothing in it.
        result = tagFile->file().isOpen() && isFile() ? ResultCode::InvalidOrCorruptData
                                                      : ResultCode::FailedToOpenFile;
    if (result != ResultCode::Success) tagFile.reset();
    return tagFile;
}

TagFile::AllValues TagFile::allValues() {
    AllValues all;
    for (Attribute attribute : allAttributes)
        all[slot(attribute)] = values(attribute);
    return all;
}

// The tightest limit of the formats without a tighter one of their own: an ID3v2 tag states
// its size in 28 bits. Those of the others (MP4 atoms, ASF objects, Ogg comment fields)
// have 32 bits.
bool TagFile::canHold(const TagPicture& picture) const {
    // The frame's header and fields besides the texts.
    constexpr qsizetype frameOverhead = 64;
    return picture.data.size() + picture.mime.toUtf8().size() + picture.description.toUtf8().size() +
               frameOverhead <=
           largestTag;
}

bool TagFile::isWritable() const {
    return !file().readOnly();
}

bool TagFile::isValid() {
    return file().isValid();
}

} // namespace tags
