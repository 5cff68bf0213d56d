#pragma once

#include <QString>

namespace testenv {

// Writes a WAV file of a mono 16-bit 440 Hz tone at 8 kHz lasting `seconds`; false when
// the file cannot be written.
bool writeTone(const QString& path, double seconds);

} // namespace testenv
