/*
 * Runs one GET at a time through a QNetworkAccessManager and turns its progress into a single
 * Reply. fetch() starts the request and wires the reply's header, data and finished signals to a
 * size check, readAvailable() and complete(). The deadline timer and every failure go through
 * fail() to finish(). finish() calls abort() before emitting, so the generation has moved on, the
 * reply is let go and busy is false before any receiver runs.
 */
#include "platform/net/fetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace net {
namespace {

// An address with no host, such as "http:page", is refused even though its scheme is http.
bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
}

} // namespace

Fetcher::Fetcher(QObject* parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {
    qRegisterMetaType<net::Reply>();
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] { fail(QStringLiteral("The download timed out")); });
}

Fetcher::~Fetcher() {
    abort();
}

void Fetcher::setTimeout(std::chrono::milliseconds limit) {
    timeout = limit;
}

void Fetcher::setSizeCap(qint64 bytes) {
    sizeCap = bytes;
}

void Fetcher::fetch(const QUrl& url) {
    abort();
    pending = Reply{.url = url};
    busy = true;
    // The generation is captured, so a later fetch() or abort() drops this queued failure
    // unreported.
    if (!isWebAddress(url)) {
        // Reported from the event loop like every other outcome.
        QTimer::singleShot(0, this, [this, generation = generation] {
            if (generation == this->generation)
                fail(QStringLiteral("Only http and https addresses can be downloaded"));
        });
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed, except one from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    running = manager->get(request);
    connect(running, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = running->header(QNetworkRequest::ContentLengthHeader);
        // A declared Content-Length over the cap fails at once, before any body is read.
        if (length.isValid() && length.toLongLong() > sizeCap)
            fail(QStringLiteral("The download is larger than %1 bytes").arg(sizeCap));
    });
    connect(running, &QNetworkReply::readyRead, this, &Fetcher::readAvailable);
    connect(running, &QNetworkReply::finished, this, &Fetcher::complete);
    // A zero or negative timeout leaves the download with no deadline.
    if (timeout.count() > 0) deadline.start(timeout);
}

void Fetcher::abort() {
    ++generation;
    busy = false;
    deadline.stop();
    if (QNetworkReply* reply = running) {
        running = nullptr;
        reply->disconnect(this);
        // Deleting a reply cancels its request; abort() here could meet an error report
        // the reply has already queued for itself.
        reply->deleteLater();
    }
}

bool Fetcher::isBusy() const {
    return busy;
}

void Fetcher::readAvailable() {
    pending.bytes += running->readAll();
    if (pending.bytes.size() > sizeCap)
        fail(QStringLiteral("The download is larger than %1 bytes").arg(sizeCap));
}

void Fetcher::complete() {
    QNetworkReply* reply = running;
    // Bytes that readAvailable() has not yet taken are read here, before the size check.
    pending.bytes += reply->readAll();
    pending.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    pending.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (reply->error() != QNetworkReply::NoError)
        fail(reply->errorString());
    else if (pending.bytes.size() > sizeCap)
        fail(QStringLiteral("The download is larger than %1 bytes").arg(sizeCap));
    else
        finish(std::move(pending));
}

void Fetcher::fail(const QString& why) {
    // What was gathered so far (url, status, content type) is kept; only the body is dropped.
    Reply result = std::move(pending);
    result.bytes.clear();
    result.error = why;
    finish(std::move(result));
}

void Fetcher::finish(Reply result) {
    abort();
    // Last: a receiver may start the next download or delete this object.
    emit finished(result);
}

} // namespace net
