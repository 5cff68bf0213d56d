/*
 * Serves canned HTTP responses to local test clients. The constructor listens on a loopback port
 * picked by the system, and hands every accepted socket to answer on each readyRead. answer
 * buffers the request until its headers end, counts it once per path, and writes the stored bytes
 * if the path has any. respond and stall edit the path-to-response table that answer reads.
 */
#include "loopbackhttpserver.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer() {
    server.listen(QHostAddress::LocalHost, 0);
    connect(&server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            // Parenting the socket to the server keeps it alive after the peer closes, until the
            // server itself is destroyed.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

void LoopbackHttpServer::respond(const QString& path, const QByteArray& rawResponse) {
    responses.insert(path, rawResponse);
}

void LoopbackHttpServer::respond(const QString& path, int status, const QByteArray& body,
                                 const QByteArray& headers) {
    respond(path, "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + headers + "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

void LoopbackHttpServer::stall(const QString& path) {
    responses.remove(path);
}

QUrl LoopbackHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
}

void LoopbackHttpServer::answer(QTcpSocket* socket) {
    // Headers can arrive over several readyRead signals, so the bytes received so far are kept in
    // a property on the socket itself.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // The answered flag stops a socket that sends more bytes after its headers from being counted
    // or answered twice.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
    socket->setProperty("answered", true);
    // The path is the second space-separated token of the request line, so "GET /a.jpg HTTP/1.1"
    // gives "/a.jpg".
    const QString path = QString::fromLatin1(request.left(request.indexOf("\r\n")).split(' ').value(1));
    ++served[path];
    // A stalled path is still counted by requests(), and its socket is left open with no reply.
    if (!responses.contains(path)) return;
    socket->write(responses.value(path));
    socket->disconnectFromHost();
}
