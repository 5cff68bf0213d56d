#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A reading of audio files by a reader that shares no code with the tag layer: mutagen
// (Debian's python3-mutagen) for the tags, a walk of each container of its own for the
// audio (independentreader.py beside this file). The tests judge a write by it, so that a
// blind spot of the writer is not also the judge's.

// One frame, atom, comment field, attribute, picture or RIFF INFO field. The family names
// where the reader found it ("id3", "id3v1", "mp4", "vc", "flac", "asf", "info", "riff");
// a family starting with "~" is a property of the tag (its version), not an item of it.
struct IndependentItem {
    QString family;
    QString name;
    QString value;

    QString shown() const;
    bool operator==(const IndependentItem&) const = default;
};

struct IndependentReading {
    bool read = false;
    // Why the file could not be read.
    QString error;
    QList<IndependentItem> items;
    // The SHA-1 and the length of the audio as the reader bounds it.
    QString audio;
};

// One reading per path, in order; one run of the reader for all of them.
QList<IndependentReading> readIndependently(const QStringList& paths);
IndependentReading readIndependently(const QString& path);

// Whether the item is where a format keeps one of these attributes ("Title", "WM/Picture", …).
bool holdsAttribute(const IndependentItem& item, const QStringList& attributes);

// The items of `before` that `after` lacks, and those it has besides; the items of the
// edited attributes are left out of both, the tag's properties out of the second.
QList<IndependentItem> itemsLost(const IndependentReading& before, const IndependentReading& after,
                                 const QStringList& edited);
QList<IndependentItem> itemsAdded(const IndependentReading& before, const IndependentReading& after,
                                  const QStringList& edited);

// The reading of one file before a write, to judge the file after it.
class IndependentCheck {
public:
    explicit IndependentCheck(const QString& path);

    // Reads the file again: every item but those of the edited attributes is as it was,
    // none is there besides them, and the audio is the same.
    void expectKeptBeside(const QStringList& edited) const;

private:
    QString m_path;
    IndependentReading m_before;
};
