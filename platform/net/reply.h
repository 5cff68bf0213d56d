#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>

namespace net {

// The outcome of one download.
struct Reply {
    QUrl url = {};            // the address asked for
    QByteArray bytes = {};    // the body; empty when the download failed
    QString contentType = {}; // the Content-Type header as sent, e.g. "text/html; charset=iso-8859-1"
    int status = 0;           // the HTTP status code, 0 when no response came
    QString error = {};       // empty on success, else why it failed

    bool ok() const { return error.isEmpty(); }
};

// The body of a fetched page as text: decoded by the charset of the Content-Type header,
// else by a byte-order mark, else as UTF-8 (an unknown charset also falls back to UTF-8).
QString pageText(const Reply& reply);

} // namespace net

Q_DECLARE_METATYPE(net::Reply)
