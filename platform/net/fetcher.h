#pragma once

#include "platform/net/reply.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace net {

// Downloads one address at a time, http and https only, without blocking the thread
// it lives on. Every fetch() ends in exactly one finished() (unless abandoned by a
// later fetch(), abort() or destruction), always from the event loop, never from
// inside fetch().
class Fetcher : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30000};
    static constexpr qint64 defaultSizeCap = 16 * 1024 * 1024;

    explicit Fetcher(QObject* parent = nullptr);
    ~Fetcher() override;

    // The whole download, redirects included, must end within this time.
    void setTimeout(std::chrono::milliseconds timeout);
    // A body larger than this many bytes fails the download.
    void setSizeCap(qint64 bytes);

    // Starts downloading url; a download still running is abandoned first. An address
    // that is not http or https fails (reported through finished()).
    void fetch(const QUrl& url);
    // Abandons the running download; no finished() follows for it.
    void abort();
    bool isBusy() const;

signals:
    void finished(const net::Reply& reply);

private:
    void readAvailable();
    void complete();
    void fail(const QString& why);
    void finish(Reply result);

    QNetworkAccessManager* manager;
    QPointer<QNetworkReply> running;
    QTimer deadline;
    Reply pending;
    quint64 generation = 0; // tells a stale queued report from the current download
    bool busy = false;
    std::chrono::milliseconds timeout = defaultTimeout;
    qint64 sizeCap = defaultSizeCap;
};

} // namespace net
