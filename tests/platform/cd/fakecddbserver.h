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
    bool clientGone() const { return !client_ || client_->state() != QAbstractSocket::ConnectedState; }

    QByteArray greeting = "201 fake CDDBP server v1.5 ready at Mon Jan 01 00:00:00 2024\r\n";
    QStringList commands;

private:
    void onConnection();
    void onCommands();

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QMap<QString, QByteArray> replies_;
};
