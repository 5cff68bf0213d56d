#include "platform/db/pendingreads.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace db::pendingreads {

namespace {

struct Entry {
    PendingRead* read;
    std::thread::id thread;
};

std::mutex mutex;
std::vector<Entry> entries;
// Writes test this before taking the lock: most of them find nothing pending.
std::atomic<std::size_t> listed = 0;
// Whether this thread's event loop already has a finish coming.
thread_local bool finishPosted = false;

void postFinish() {
    if (finishPosted) return;
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    if (!loop) return;
    finishPosted = true;
    QMetaObject::invokeMethod(
        loop,
        [] {
            finishPosted = false;
            finish();
        },
        Qt::QueuedConnection);
}

} // namespace

void add(PendingRead* read) {
    {
        const std::lock_guard lock(mutex);
        entries.push_back({read, std::this_thread::get_id()});
        listed = entries.size();
    }
    postFinish();
}

void remove(PendingRead* read) {
    if (listed == 0) return;
    const std::lock_guard lock(mutex);
    std::erase_if(entries, [read](const Entry& entry) { return entry.read == read; });
    listed = entries.size();
}

void finish() {
    if (listed == 0) return;
    // The lock is held while the rows are read, so a recordset going on another thread
    // waits for its reading to end.
    const std::lock_guard lock(mutex);
    const std::thread::id self = std::this_thread::get_id();
    const auto others = std::stable_partition(entries.begin(), entries.end(),
                                              [self](const Entry& e) { return e.thread != self; });
    const std::vector<Entry> mine(others, entries.end());
    entries.erase(others, entries.end());
    listed = entries.size();
    for (const Entry& entry : mine)
        entry.read->readRest();
}

} // namespace db::pendingreads
