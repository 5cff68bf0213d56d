#include "platform/tags/wavtagfile.h"

#include "platform/tags/id3v2frames.h"

#include <taglib/id3v2tag.h>

namespace tags {

WavTagFile::WavTagFile(std::unique_ptr<TagLib::IOStream> stream)
    : TagFile(std::move(stream)), m_file(this->stream(), false),
      m_version(id3v2().versionToWrite(m_file.hasID3v2Tag())) {}

// TagLib takes any RIFF file; a WAV file says so in its first twelve bytes.
bool WavTagFile::isValid() {
    m_file.seek(8);
    return m_file.isValid() && m_file.readBlock(4) == "WAVE";
}

Id3v2Frames WavTagFile::id3v2() const {
    return Id3v2Frames(*m_file.ID3v2Tag());
}

QList<TagValue> WavTagFile::values(Attribute attribute) {
    return id3v2().values(attribute);
}

bool WavTagFile::replaceValue(Attribute attribute, int position, const QString& text) {
    return id3v2().replaceValue(attribute, position, text);
}

bool WavTagFile::appendValue(Attribute attribute, const QString& text) {
    return id3v2().appendValue(attribute, text);
}

void WavTagFile::removeValue(Attribute attribute, int position) {
    id3v2().removeValue(attribute, position);
}

QList<TagPicture> WavTagFile::pictures() {
    return id3v2().pictures();
}

qsizetype WavTagFile::pictureCount() {
    return id3v2().pictureCount();
}

void WavTagFile::appendPicture(const TagPicture& picture) {
    id3v2().appendPicture(picture);
}

void WavTagFile::removePicture(int position) {
    id3v2().removePicture(position);
}

bool WavTagFile::save() {
    return m_file.save(TagLib::RIFF::WAV::File::ID3v2, TagLib::File::StripNone, m_version);
}

} // namespace tags
