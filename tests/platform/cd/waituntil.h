#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Processes events until `done` holds or `milliseconds` pass; true when it held.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000);

// Without processing events, waits until a running MP3 rip to `file` has its file complete,
// under its temporary name or in place of the `earlier` contents of `file`; false when
// `milliseconds` pass first.
bool waitForCompleteRip(const QString& file, const QByteArray& earlier, int milliseconds = 10000);
