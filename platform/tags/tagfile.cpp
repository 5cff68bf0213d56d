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

std::unique_ptr<TagFile> fileOfFormat(std::unique_ptr<TagLib::IOStream> stream, const QString& formatOf) {
    const QStringView suffix = QStringView(formatOf).mid(formatOf.lastIndexOf('.') + 1);
    auto is = [suffix](QLatin1String name) { return suffix.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(QLatin1String("mp3"))) return std::make_unique<MpegTagFile>(std::move(stream));
    if (is(QLatin1String("wma")) || is(QLatin1String("asf")))
        return std::make_unique<AsfTagFile>(std::move(stream));
    if (is(QLatin1String("ogg")) || is(QLatin1String("oga"))) return oggFile(std::move(stream));
    if (is(QLatin1String("flac"))) return std::make_unique<FlacTagFile>(std::move(stream));
    if (is(QLatin1String("m4a")) || is(QLatin1String("m4b")) || is(QLatin1String("mp4")))
        return std::make_unique<Mp4TagFile>(std::move(stream));
    if (is(QLatin1String("wav"))) return std::make_unique<WavTagFile>(std::move(stream));
    return nullptr;
}

} // namespace

TagFile::TagFile(std::unique_ptr<TagLib::IOStream> stream) : m_stream(std::move(stream)) {}

TagFile::~TagFile() = default;

std::unique_ptr<TagFile> TagFile::open(const QString& path, ResultCode& result) {
    return open(std::make_unique<CheckedStream>(path, CheckedStream::Opening::ReadOnly), path, result);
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
    constexpr qsizetype largestId3v2Tag = 0x0FFFFFFF;
    // The frame's header and fields besides the texts.
    constexpr qsizetype frameOverhead = 64;
    return picture.data.size() + picture.mime.toUtf8().size() + picture.description.toUtf8().size() +
               frameOverhead <=
           largestId3v2Tag;
}

bool TagFile::isWritable() const {
    return !file().readOnly();
}

bool TagFile::isValid() {
    return file().isValid();
}

} // namespace tags
