#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The audio data of a file, found by walking the container's own structure and leaving
// every tag out, so that a test can tell that writing tags left the audio alone.
QByteArray audioPayload(const QString& path);

// The packets of an Ogg stream of one codec, joined across its pages.
QList<QByteArray> oggPackets(const QByteArray& bytes);
