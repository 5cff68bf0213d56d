#pragma once

#include <QByteArray>
#include <QString>

// The audio data of a file, found by walking the container's own structure and leaving
// every tag out, so that a test can tell that writing tags left the audio alone.
QByteArray audioPayload(const QString& path);
