#include "platform/tags/tagfile.h"

#include "platform/tags/asftagfile.h"
#include "platform/tags/flactagfile.h"
#include "platform/tags/mp4tagfile.h"
#include "platform/tags/mpegtagfile.h"
#include "platform/tags/vorbistagfile.h"
#include "platform/tags/wavtagfile.h"

#include <QFile>
#include <QFileInfo>
#include <taglib/tfile.h>
#include <taglib/tfilestream.h>

namespace tags {

namespace {

std::unique_ptr<TagFile> fileOfFormat(std::unique_ptr<TagLib::IOStream> stream, const QString& formatOf) {
    const QString suffix = formatOf.mid(formatOf.lastIndexOf('.') + 1).toLower();
    if (suffix == "mp3") return std::make_unique<MpegTagFile>(std::move(stream));
    if (suffix == "wma" || suffix == "asf") return std::make_unique<AsfTagFile>(std::move(stream));
    if (suffix == "ogg") return std::make_unique<VorbisTagFile>(std::move(stream));
    if (suffix == "flac") return std::make_unique<FlacTagFile>(std::move(stream));
    if (suffix == "m4a" || suffix == "m4b" || suffix == "mp4")
        return std::make_unique<Mp4TagFile>(std::move(stream));
    if (suffix == "wav") return std::make_unique<WavTagFile>(std::move(stream));
    return nullptr;
}

} // namespace

TagFile::TagFile(std::unique_ptr<TagLib::IOStream> stream) : m_stream(std::move(stream)) {}

TagFile::~TagFile() = default;

std::unique_ptr<TagFile> TagFile::open(const QString& path, ResultCode& result) {
    return open(std::make_unique<TagLib::FileStream>(QFile::encodeName(path).constData()), path, result);
}

std::unique_ptr<TagFile> TagFile::open(std::unique_ptr<TagLib::IOStream> stream, const QString& formatOf,
                                       ResultCode& result) {
    const QString path = QFile::decodeName(stream->name());
    std::unique_ptr<TagFile> tagFile = fileOfFormat(std::move(stream), formatOf);
    if (!tagFile)
        result = QFileInfo(path).isFile() ? ResultCode::NotImplemented : ResultCode::FailedToOpenFile;
    else if (tagFile->file().isOpen() && tagFile->isValid())
        result = ResultCode::Success;
    else
        // TagLib opens a folder too, and then finds nothing in it.
        result = tagFile->file().isOpen() && QFileInfo(path).isFile() ? ResultCode::InvalidOrCorruptData
                                                                      : ResultCode::FailedToOpenFile;
    if (result != ResultCode::Success) tagFile.reset();
    return tagFile;
}

bool TagFile::isWritable() const {
    return !file().readOnly();
}

bool TagFile::isValid() {
    return file().isValid();
}

} // namespace tags
