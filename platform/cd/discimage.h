#pragma once

#include <QList>
#include <QString>

namespace cd {

// One track of a generated disc image.
struct ImageTrack {
    int frames = 0; // length in frames (1/75 s, 2352 bytes each)
    bool audio = true;
    double toneHz = 440; // the audio's main tone
};

// Writes a CUE sheet and, beside it with the same base name, its BIN file holding the
// tracks one after another: audio tracks carry a chord of two tones with a little
// noise, data tracks zeros. The stand-in for a drive in tests and benchmarks.
bool writeDiscImage(const QString& cuePath, const QList<ImageTrack>& tracks);

} // namespace cd
