/*
 * Lists a folder's files that match the pattern, leaving out the names the shell reports hidden.
 * Setting a path or pattern only marks the list stale and starts a single-shot timer. The list is
 * rebuilt when that timer fires, or earlier if ListCount or List reads it first.
 */
#include "library/filelistbox.h"

#include "library/scanrules.h"
#include "platform/shell/shell.h"

#include <QDir>

namespace {

constexpr int followDelayMs = 100;

} // namespace

FileListBox::FileListBox(QWidget* parent) : forms::ListBox(parent) {
    follow.setSingleShot(true);
    follow.setInterval(followDelayMs);
    connect(&follow, &QTimer::timeout, this, &FileListBox::refresh);
}

void FileListBox::setPath(const QString& folder) {
    if (folder == path) return;
    path = folder;
    changed();
}

void FileListBox::setPattern(const QString& patterns) {
    if (patterns == pattern) return;
    pattern = patterns;
    changed();
}

void FileListBox::changed() {
    stale = true;
    // The timer is not restarted while it runs, so a burst of changes rebuilds once, 100 ms after
    // the first change.
    if (!follow.isActive()) follow.start();
}

int FileListBox::ListCount() {
    refresh();
    return forms::ListBox::ListCount();
}

QString FileListBox::List(int index) {
    refresh();
    return forms::ListBox::List(index);
}

void FileListBox::refresh() {
    if (!stale) return;
    stale = false;
    follow.stop();
    QStringList names;
    if (!path.isEmpty()) {
        const QSet<QString> hidden = shell::hiddenNames(path);
        for (const QString& name : QDir(path).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (!hidden.contains(name) && scanrules::MatchSpec(name, pattern)) names << name;
    }
    Clear();
    addItems(names);
}
