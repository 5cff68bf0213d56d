#pragma once

#include "platform/cd/toc.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <optional>
#include <utility>

// The CD database client: identifies the disc in a drive and asks a CDDB server
// (protocol level 6, UTF-8) for its artist, album and track titles. A lookup runs in
// the background on the owner's event loop and reports through the events.
class cFreeDB : public QObject {
    Q_OBJECT

public:
    explicit cFreeDB(QObject* parent = nullptr);
    ~cFreeDB() override;

    // Drops a running lookup and reads the disc in the named drive (or CUE image); DiscId
    // follows before it returns, "" when there is no disc with a length.
    void SetDrive(const QString& driveName);
    // Whether a lookup can reach Server: a loopback server always, any other while a
    // network interface is up.
    bool IsOnline() const;
    // Starts the lookup of the disc of the last SetDrive; StatusText reads "Checking..."
    // at once. A lookup that reached the server ends with StatusText "Closing", after the
    // titles when the server knew the disc; one that never reached it stays at
    // "Checking...". A server that sends more than a reply can hold (1 MiB) ends the
    // lookup without titles. A running lookup is cancelled first.
    void Query();
    // Drops the running lookup: nothing it would still have received is reported.
    void CancelQuery();
    void CloseConnection();

    // The host the next client asks; "host:port" names a port as well.
    static QString DefaultServer();
    static void SetDefaultServer(const QString& server);

    // Set before each query. A port in Server ("host:port") wins over Port.
    QString Server;
    int Port = 8880;
    QString HelloUser = QStringLiteral("clsCDDB");
    QString HelloHost = QStringLiteral("localhost");
    QString ClientName = QStringLiteral("clsCDDB");
    QString ClientVersion = QStringLiteral("v0.5");

signals:
    void StatusText(const QString& text);
    void DiscId(const QString& id);
    void ArtistFound(const QString& artist);
    void AlbumFound(const QString& album);
    // Once per named track, in track order; `number` is 1-based.
    void TrackFound(const QString& discId, int number, const QString& title);
    // The database entry as the server sent it, one line per line.
    void DataReceived(const QString& text);

private:
    enum class Step { Idle, Connecting, Greeting, Hello, Proto, Query, Matches, Read, Entry };

    std::pair<QString, quint16> address() const;
    void onConnected();
    void onReadyRead();
    void onSocketGone();
    void handle(const QString& line);
    bool takeMatch(const QString& match);
    void requestEntry();
    void send(const QString& command);
    void deliver();
    void finish();
    void giveUp();

    QTcpSocket socket_;
    Step step_ = Step::Idle;
    std::optional<cd::Toc> toc_;
    QString discId_;
    bool utf8_ = false;
    QString category_;
    QString matchId_;
    QStringList entry_;
    // Bytes the server sent in this lookup.
    qint64 received_ = 0;
};
