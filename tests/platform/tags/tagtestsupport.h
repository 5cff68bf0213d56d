#pragma once

#include "platform/tags/resultcode.h"
#include "platform/tags/tagcomponent.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <taglib/tbytevector.h>

#include <functional>
#include <ostream>

namespace TagLib::ASF {
class Tag;
}

// What the tag component's two events raised, one entry per event.
struct TagEvent {
    int index;
    QString name;
    QString type;
    QString value;
};

struct PictureEvent {
    int index;
    QString name;
    QByteArray data;
    QString mime;
    QString description;
};

// Records the events of a component while it lives.
class EventRecorder {
public:
    explicit EventRecorder(tags::TagComponent& component);
    QList<TagEvent> tags;
    QList<PictureEvent> pictures;

private:
    QObject m_connections;
};

// A copy of a fixture from tests/data/tags in the test's own folder. The blank files are half
// a second of a 440 Hz tone at 8 kHz without tags, made once with ffmpeg
// (-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.5 -ac 1 -map_metadata -1
// -fflags +bitexact, codecs libmp3lame, wmav2, libvorbis, flac, aac, pcm_s16le); the
// covers are 8x8 single-colour pictures.
QString copyFixture(const QString& name);
QString fixturePath(const QString& name);
QByteArray fileBytes(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// A path as the file system spells it, and bytes as TagLib holds them.
QByteArray encoded(const QString& path);
TagLib::ByteVector toBytes(const QByteArray& bytes);
// The fixtures' cover, a JPEG.
QByteArray coverJpeg();
// Tags the WMA file at `path` as another program would, through TagLib: title "Old title",
// copyright "(c) Someone", mood "calm", a rating of 50 and coverJpeg() as the front cover,
// and what `more` sets besides.
void tagWmaAsAnotherProgram(const QString& path, const std::function<void(TagLib::ASF::Tag&)>& more = {});
// A number as the formats store it: little-endian (RIFF, ASF, Ogg) or big-endian (MP4, ID3).
QByteArray littleEndian(quint32 value);
QByteArray littleEndian64(quint64 value);
QByteArray bigEndian(quint32 value);

// A Vorbis comment of these fields ("NAME=value"), as a codec's header packet holds it
// after its own signature.
QByteArray vorbisComment(const QList<QByteArray>& fields);
// An Ogg stream of one codec: these packets, one page each, their checksums right.
QByteArray oggStream(const QList<QByteArray>& packets);

// Every attribute the component reads from the file, as "name=value".
QStringList attributesRead(tags::TagComponent& component, const QString& path);

// The audio of a file as a player would meet it: the payload bytes and what TagLib makes
// of the stream.
struct AudioCheck {
    QByteArray payload;
    int sampleRate = 0;
    int lengthInMilliseconds = 0;
};
AudioCheck audioOf(const QString& path);

void PrintTo(const QString& text, std::ostream* out);
namespace tags {
void PrintTo(ResultCode code, std::ostream* out);
}
