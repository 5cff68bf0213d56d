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
