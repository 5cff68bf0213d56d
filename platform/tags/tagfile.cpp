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

namespace tags {

namespace {

std::unique_ptr<TagFile> fileOfFormat(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const QString suffix = path.mid(path.lastIndexOf('.') + 1).toLower();
    if (suffix == "mp3") return std::make_unique<MpegTagFile>(name.constData());
    if (suffix == "wma" || suffix == "asf") return std::make_unique<AsfTagFile>(name.constData());
    if (suffix == "ogg") return std::make_unique<VorbisTagFile>(name.constData());
    if (suffix == "flac") return std::make_unique<FlacTagFile>(name.constData());
    if (suffix == "m4a" || suffix == "m4b" || suffix == "mp4")
        return std::make_unique<Mp4TagFile>(name.constData());
    if (suffix == "wav") return std::make_unique<WavTagFile>(name.constData());
    return nullptr;
}

} // namespace

std::unique_ptr<TagFile> TagFile::open(const QString& path, ResultCode& result) {
    std::unique_ptr<TagFile> tagFile = fileOfFormat(path);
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
