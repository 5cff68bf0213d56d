/*
 * Polls a condition until it holds or a QDeadlineTimer runs out. One loop pumps the Qt event queue
 * between checks. The other only sleeps, and judges a rip complete when the target's bytes differ
 * from an earlier snapshot or when the file named by cd::partFile carries a non-empty ID3 title,
 * read through TagLib.
 */
#include "tests/platform/cd/waituntil.h"

#include "platform/cd/riptrack.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <chrono>
#include <thread>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty array, so a missing file equals an empty earlier snapshot.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ripper tags a file last: one that carries a title is complete.
bool titled(const QString& path) {
    if (!QFileInfo::exists(path)) return false;
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData());
    return mp3.isValid() && mp3.tag() && !mp3.tag()->title().isEmpty();
}

} // namespace

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        // The deadline is tested after done, so the condition is always tried at least once, even
        // with zero milliseconds.
        if (deadline.hasExpired()) return false;
        // WaitForMoreEvents blocks up to 20 ms on an empty queue, so the loop waits instead of
        // spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

bool waitForCompleteRip(const QString& file, const QByteArray& earlier, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (contents(file) == earlier && !titled(cd::partFile(file))) {
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
