#pragma once

#include "platform/forms/listbox.h"

#include <QTimer>

// A file list box: the files of the folder `Path` whose names match `Pattern` ("*.jpg;
// *.gif"), in name order; hidden files (names starting with "." or listed in the folder's
// ".hidden") are not listed. The list follows a new path or pattern shortly after, so a
// walk that points it at every folder it passes does not list each of them; reading the
// list brings it up to date.
class FileListBox : public forms::ListBox {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString Path() const { return path; }
    void setPath(const QString& folder);
    QString Pattern() const { return pattern; }
    void setPattern(const QString& patterns);

    int ListCount();
    QString List(int index);

private:
    void changed();
    void refresh();

    QString path;
    QString pattern = QStringLiteral("*.*");
    bool stale = false;
    QTimer follow;
};
