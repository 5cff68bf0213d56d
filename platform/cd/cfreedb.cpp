#include "platform/cd/cfreedb.h"

#include "platform/cd/cddbentry.h"
#include "platform/cd/cddrive.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>

namespace {

const QString checking = QStringLiteral("Checking...");
const QString closing = QStringLiteral("Closing");
// The most a lookup takes from a server: a disc's entry is a few kilobytes, so a server
// that sends more than this is not answering the question.
constexpr qint64 longestReply = 1 << 20;

QString& defaultServer() {
    static QString server = QStringLiteral("gnudb.gnudb.org");
    return server;
}

// A word of the greeting: the protocol separates words by blanks.
QString word(const QString& value) {
    const QString cleaned =
        value.trimmed().replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral("_"));
    return cleaned.isEmpty() ? QStringLiteral("unknown") : cleaned;
}

int codeOf(const QString& line) {
    bool isNumber = false;
    const int code = line.left(3).toInt(&isNumber);
    return isNumber ? code : 0;
}

} // namespace

cFreeDB::cFreeDB(QObject* parent) : QObject(parent), Server(DefaultServer()) {
    // Unread bytes beyond a whole reply are not taken from the network at all.
    socket_.setReadBufferSize(longestReply + 1);
    connect(&socket_, &QTcpSocket::connected, this, &cFreeDB::onConnected);
    connect(&socket_, &QTcpSocket::readyRead, this, &cFreeDB::onReadyRead);
    connect(&socket_, &QTcpSocket::disconnected, this, &cFreeDB::onSocketGone);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &cFreeDB::onSocketGone);
}

cFreeDB::~cFreeDB() {
    CancelQuery();
}

QString cFreeDB::DefaultServer() {
    return defaultServer();
}

void cFreeDB::SetDefaultServer(const QString& server) {
    defaultServer() = server;
}

void cFreeDB::SetDrive(const QString& driveName) {
    // A lookup still running asks about the disc being replaced here.
    CancelQuery();
    toc_.reset();
    if (const std::optional<cd::CdDrive> drive = cd::CdDrive::open(driveName)) toc_ = drive->readToc();
    discId_ = toc_ ? toc_->discId() : QString();
    emit DiscId(discId_);
}

std::pair<QString, quint16> cFreeDB::address() const {
    const QStringList parts = Server.trimmed().split(QLatin1Char(':'));
    if (parts.size() == 2) {
        bool isNumber = false;
        const int port = parts[1].toInt(&isNumber);
        if (isNumber && port > 0 && port < 65536) return {parts[0], static_cast<quint16>(port)};
    }
    return {Server.trimmed(), static_cast<quint16>(Port)};
}

bool cFreeDB::IsOnline() const {
    const QString host = address().first;
    if (QHostAddress(host).isLoopback() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const auto up = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        const auto flags = networkInterface.flags();
        if ((flags & up) == up && !flags.testFlag(QNetworkInterface::IsLoopBack) &&
            !networkInterface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

void cFreeDB::Query() {
    CancelQuery();
    if (discId_.isEmpty()) {
        emit StatusText(closing);
        return;
    }
    step_ = Step::Connecting;
    utf8_ = false;
    category_.clear();
    matchId_.clear();
    received_ = 0;
    emit StatusText(checking);
    const auto [host, port] = address();
    socket_.connectToHost(host, port);
}

void cFreeDB::CancelQuery() {
    step_ = Step::Idle;
    socket_.abort();
    entry_ = QStringList();
}

void cFreeDB::CloseConnection() {
    CancelQuery();
}

void cFreeDB::onConnected() {
    if (step_ == Step::Connecting) step_ = Step::Greeting;
}

void cFreeDB::onSocketGone() {
    // A server that was never reached leaves the status at "Checking...", which the
    // window reads as no connection; one that hangs up midway ends the lookup.
    const bool reached = step_ != Step::Idle && step_ != Step::Connecting;
    step_ = Step::Idle;
    if (reached) emit StatusText(closing);
}

void cFreeDB::onReadyRead() {
    while (step_ != Step::Idle && socket_.canReadLine()) {
        const QByteArray raw = socket_.readLine();
        received_ += raw.size();
        if (received_ > longestReply) return giveUp();
        QString line = utf8_ ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        handle(line);
    }
    if (step_ != Step::Idle && received_ + socket_.bytesAvailable() > longestReply) giveUp();
}

void cFreeDB::handle(const QString& line) {
    const int code = codeOf(line);
    switch (step_) {
    case Step::Greeting:
        if (code != 200 && code != 201) return finish();
        send(QStringLiteral("cddb hello %1 %2 %3 %4")
                 .arg(word(HelloUser), word(HelloHost), word(ClientName), word(ClientVersion)));
        step_ = Step::Hello;
        return;
    case Step::Hello:
        if (code != 200 && code != 402) // 402: already greeted
            return finish();
        send(QStringLiteral("proto 6"));
        step_ = Step::Proto;
        return;
    case Step::Proto: {
        // 201: now at level 6; 502: already there. Otherwise the server stays at a level
        // without UTF-8 and sends ISO-8859-1.
        utf8_ = code == 201 || code == 502;
        QStringList query{QStringLiteral("cddb query"), discId_, QString::number(toc_->trackCount())};
        for (const cd::TocTrack& track : toc_->tracks())
            query.append(QString::number(track.start));
        query.append(QString::number(toc_->totalSeconds()));
        send(query.join(QLatin1Char(' ')));
        step_ = Step::Query;
        return;
    }
    case Step::Query:
        if (code == 210 || code == 211) { // several exact or inexact matches follow
            step_ = Step::Matches;
            return;
        }
        if (code != 200 || !takeMatch(line.mid(4))) return finish();
        return requestEntry();
    case Step::Matches:
        if (line != QLatin1String("."))
            takeMatch(line);
        else if (category_.isEmpty())
            finish();
        else
            requestEntry();
        return;
    case Step::Read:
        if (code != 210) return finish();
        step_ = Step::Entry;
        return;
    case Step::Entry:
        if (line != QLatin1String(".")) {
            entry_.append(line);
            return;
        }
        deliver();
        return finish();
    case Step::Idle:
    case Step::Connecting:
        return;
    }
}

void cFreeDB::requestEntry() {
    send(QStringLiteral("cddb read %1 %2").arg(category_, matchId_));
    step_ = Step::Read;
}

// Keeps the first match offered: "category discid title".
bool cFreeDB::takeMatch(const QString& match) {
    if (!category_.isEmpty()) return true;
    const QStringList words = match.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) return false;
    category_ = words[0];
    matchId_ = words[1];
    return true;
}

void cFreeDB::send(const QString& command) {
    socket_.write(command.toUtf8() + "\r\n");
}

void cFreeDB::deliver() {
    const cd::CddbEntry entry = cd::CddbEntry::parse(entry_);
    emit DataReceived(entry_.join(QLatin1Char('\n')));
    emit ArtistFound(entry.artist);
    emit AlbumFound(entry.album);
    for (const cd::CddbEntry::Track& track : entry.tracks) {
        // An inexact match may name more tracks than this disc has.
        if (track.number <= toc_->trackCount()) emit TrackFound(discId_, track.number, track.title);
    }
}

void cFreeDB::finish() {
    step_ = Step::Idle;
    entry_ = QStringList();
    send(QStringLiteral("quit"));
    socket_.disconnectFromHost();
    emit StatusText(closing);
}

// Ends a lookup whose server sends without end: what it sent is dropped, unread ones too.
void cFreeDB::giveUp() {
    CancelQuery();
    emit StatusText(closing);
}
