#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A CDDB server on 127.0.0.1 that answers each command from a table of replies by the
// command's first words, and records the commands it received.
class FakeCddbServer : public QObject {
public:
    FakeCddbServer();

    // "127.0.0.1:port", for cFreeDB::Server.
    QString address() const;
    // The reply to commands starting with `command`; an empty reply holds the answer back.
    void reply(const QString& command, const QByteArray& text) { replies_[command] = text; }
    // Sends bytes to the connected client now.
    void send(const QByteArray& text);
    // After the reply to commands starting with `command`, sends `text` again and again
    // for as long as the client stays; `sent` counts the bytes.
    void streamAfter(const QString& command, const QByteArray& text);
    qint64 sent = 0;
    bool clientGone() const { return !client_ || client_->state() != QAbstractSocket::ConnectedState; }

    QByteArray greeting = "201 fake CDDBP server v1.5 ready at Mon Jan 01 00:00:00 2024\r\n";
    QStringList commands;

private:
    void onConnection();
    void onCommands();
    void keepStreaming();

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QMap<QString, QByteArray> replies_;
    QString streamCommand_;
    QByteArray stream_;
    bool streaming_ = false;
};
