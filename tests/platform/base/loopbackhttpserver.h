#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// A tiny HTTP server on 127.0.0.1 that answers each path with canned bytes.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    LoopbackHttpServer();

    // A whole response ("HTTP/1.1 200 OK\r\n…"); the connection is closed after it.
    void respond(const QString& path, const QByteArray& rawResponse);
    // A complete response with these headers (besides Content-Length and Connection).
    void respond(const QString& path, int status, const QByteArray& body, const QByteArray& headers = {});
    // Accepts the request and never answers.
    void stall(const QString& path);

    QUrl url(const QString& path) const;
    int requests(const QString& path) const { return served.value(path); }

private:
    void answer(QTcpSocket* socket);

    QTcpServer server;
    QHash<QString, QByteArray> responses; // a path missing here stalls
    QHash<QString, int> served;
};
