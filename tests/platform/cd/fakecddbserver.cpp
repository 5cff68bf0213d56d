/*
 * Answers a CDDB client over one localhost socket. It sends the greeting on connection, records
 * each command line and replies with the text stored for the first matching prefix. A command can
 * start an endless stream, which is topped up as the client takes the bytes, and "quit" closes the
 * socket.
 */
#include "tests/platform/cd/fakecddbserver.h"

#include <QHostAddress>

FakeCddbServer::FakeCddbServer() {
    // The default replies let the handshake succeed at level 6 and let quit say goodbye, so tests
    // only script the query and the read.
    reply("cddb hello", "200 Hello and welcome clsCDDB@localhost running clsCDDB v0.5.\r\n");
    reply("proto", "201 OK, CDDB protocol level now: 6\r\n");
    reply("quit", "230 fake Closing connection.  Goodbye.\r\n");
    // Listening with no port given picks a free one, which address() reports.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, &FakeCddbServer::onConnection);
}

QString FakeCddbServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort());
}

void FakeCddbServer::send(const QByteArray& text) {
    if (client_) client_->write(text);
}

void FakeCddbServer::streamAfter(const QString& command, const QByteArray& text) {
    streamCommand_ = command;
    stream_ = text;
}

void FakeCddbServer::onConnection() {
    // Only the newest connection is kept. Commands and replies always go to it.
    client_ = server_.nextPendingConnection();
    connect(client_, &QTcpSocket::readyRead, this, &FakeCddbServer::onCommands);
    connect(client_, &QTcpSocket::bytesWritten, this, &FakeCddbServer::keepStreaming);
    send(greeting);
}

// Keeps some kilobytes on their way, as a server that never stops would.
void FakeCddbServer::keepStreaming() {
    // The loop fills the socket until 64 KiB are queued. Each bytesWritten then tops it up again,
    // so the stream goes on until the client leaves.
    while (streaming_ && !clientGone() && client_->bytesToWrite() < (1 << 16)) {
        client_->write(stream_);
        sent += stream_.size();
    }
}

void FakeCddbServer::onCommands() {
    // client_ is a QPointer and becomes null if the socket is deleted, which ends the loop.
    while (client_ && client_->canReadLine()) {
        const QString command = QString::fromUtf8(client_->readLine()).trimmed();
        commands.append(command);
        // QMap iterates in key order, so when two keys are prefixes of the command, the smaller
        // key answers. An empty reply sends nothing.
        for (auto reply = replies_.cbegin(); reply != replies_.cend(); ++reply) {
            if (command.startsWith(reply.key())) {
                send(reply.value());
                break;
            }
        }
        // The stream starts after the command's reply has been written, so it follows the entry's
        // status line.
        if (!streamCommand_.isEmpty() && command.startsWith(streamCommand_)) {
            streaming_ = true;
            keepStreaming();
        }
        // The goodbye reply is written before the disconnect.
        if (command == "quit") client_->disconnectFromHost();
    }
}
