/*
 * Runs cFreeDB through whole lookups against a FakeCddbServer on localhost. Each test writes a
 * three-track disc image with DiscImages, and a Lookup connects the client's signals to an ordered
 * log. The test scripts the server's replies by command prefix, and run() then waits until the
 * client has said "Closing" and the server has heard "quit". The cases cover exact and listed
 * matches, error replies, an unreachable server, cancelling, changing drive, an old protocol
 * level, an endless stream and an empty drive.
 */
#include "platform/cd/cfreedb.h"

#include "tests/platform/cd/discimages.h"
#include "tests/platform/cd/fakecddbserver.h"
#include "tests/platform/cd/waituntil.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Three tracks of 3, 2 and 4 seconds: starts 150, 375 and 525, lead-out at 11 s.
// Digit sums 2 + 5 + 7 = 14, playing time 11 - 2 = 9 s, three tracks.
const QString discId = "0e000903";
// The query carries the disc id, the track count, each start frame and the disc length in seconds:
// the lead-out at frame 825 divided by 75 gives 11.
const QString queryCommand = "cddb query 0e000903 3 150 375 525 11";

// The read reply splits TTITLE1 over two lines, and the client must join them. TTITLE3 names a
// fourth track the disc does not have, and namedDisc shows it is not reported.
const QByteArray entry = "210 rock 0e000903 CD database entry follows (until terminating `.')\r\n"
                         "# xmcd CD database file\r\n"
                         "DISCID=0e000903\r\n"
                         "DTITLE=M\xc3\xb8rk Trio / N\xc3\xa4tter\r\n"
                         "DYEAR=1999\r\n"
                         "TTITLE0=Intro\r\n"
                         "TTITLE1=A long title that the server sen\r\n"
                         "TTITLE1=t on two lines\r\n"
                         "TTITLE2=Ending's \"Song\"\r\n"
                         "TTITLE3=A track this disc does not have\r\n"
                         ".\r\n";

// This is the log of a lookup that succeeds. It has no "id:" entry, because the Lookup constructor
// has already taken that one off. Track numbers here are 1-based.
const QStringList namedDisc = {
    "status:Checking...",
    "data",
    "artist:M\u00f8rk Trio",
    "album:N\u00e4tter",
    "track:0e000903:1:Intro",
    "track:0e000903:2:A long title that the server sent on two lines",
    "track:0e000903:3:Ending's \"Song\"",
    "status:Closing",
};

// A client pointed at a fake server, with the disc of `cue` set and everything it
// reports logged in order as short texts.
struct Lookup {
    // The signals are connected before SetDrive so that the DiscId it reports is caught in the
    // log.
    explicit Lookup(const QString& cue) {
        QObject::connect(&client, &cFreeDB::DiscId, [this](const QString& id) { log.append("id:" + id); });
        QObject::connect(&client, &cFreeDB::StatusText,
                         [this](const QString& text) { log.append("status:" + text); });
        QObject::connect(&client, &cFreeDB::ArtistFound,
                         [this](const QString& text) { log.append("artist:" + text); });
        QObject::connect(&client, &cFreeDB::AlbumFound,
                         [this](const QString& text) { log.append("album:" + text); });
        QObject::connect(&client, &cFreeDB::DataReceived, [this](const QString& text) {
            log.append("data");
            data = text;
        });
        QObject::connect(&client, &cFreeDB::TrackFound,
                         [this](const QString& id, int number, const QString& title) {
                             log.append(QString("track:%1:%2:%3").arg(id).arg(number).arg(title));
                         });
        client.Server = server.address();
        client.SetDrive(cue);
        // Taking the first entry moves the disc id report out of the log, so the log starts at the
        // lookup itself.
        discReported = log.takeFirst();
    }
    // Runs the lookup until the client has said "Closing" and the server has heard "quit".
    bool run() {
        // run() gives back waitUntil's result, so a lookup that never closes fails the test's
        // ASSERT.
        client.Query();
        return waitUntil(
            [this] { return log.contains("status:Closing") && server.commands.contains("quit"); });
    }

    FakeCddbServer server;
    cFreeDB client;
    QString discReported;
    QStringList log;
    QString data;
};

class FreeDbTest : public ::testing::Test {
protected:
    DiscImages images;
    // 75 frames make a second, so these tracks last 225, 150 and 300 frames: 3, 2 and 4 seconds.
    const QString cue = images.add("disc", {{3 * 75}, {2 * 75}, {4 * 75}});
};

} // namespace

TEST_F(FreeDbTest, ExactMatchNamesTheDiscOverTheProtocol) {
    Lookup lookup(cue);
    EXPECT_EQ(lookup.discReported, "id:" + discId);
    // A 200 reply is one exact match, and its category and id make up the read command.
    lookup.server.reply("cddb query", "200 rock 0e000903 M\xc3\xb8rk Trio / N\xc3\xa4tter\r\n");
    lookup.server.reply("cddb read", entry);
    ASSERT_TRUE(lookup.run());

    // The client sends its handshake and asks for protocol level 6 before the query, and it ends
    // with quit.
    EXPECT_EQ(lookup.server.commands, QStringList({"cddb hello clsCDDB localhost clsCDDB v0.5", "proto 6",
                                                   queryCommand, "cddb read rock 0e000903", "quit"}));
    EXPECT_EQ(lookup.log, namedDisc);
    // The data signal carries the entry without its status line, and its CRLF line ends become LF.
    EXPECT_TRUE(lookup.data.startsWith("# xmcd CD database file\nDISCID=0e000903\nDTITLE=M\u00f8rk Trio"));
}

TEST_F(FreeDbTest, MatchListsReadTheFirstMatch) {
    struct Case {
        QByteArray queryReply;
        QString readCommand;
    };
    // The client reads the first listed match, both from a 211 close-match list and from a 210
    // list of exact matches.
    const Case cases[] = {
        {"211 close matches found\r\nblues 0e000904 Other / One\r\nrock 0e000905 Second / Two\r\n.\r\n",
         "cddb read blues 0e000904"},
        {"210 Found exact matches, list follows (until terminating `.')\r\njazz 0e000903 X / Y\r\n"
         "rock 0e000903 X / Y\r\n.\r\n",
         "cddb read jazz 0e000903"},
    };
    for (const Case& c : cases) {
        Lookup lookup(cue);
        lookup.server.reply("cddb query", c.queryReply);
        lookup.server.reply("cddb read", entry);
        ASSERT_TRUE(lookup.run()) << c.queryReply.constData();
        // The command at index 3 is the fourth one sent, the read after hello, proto and query.
        EXPECT_EQ(lookup.server.commands.value(3), c.readCommand);
        EXPECT_EQ(lookup.log, namedDisc);
    }
}

TEST_F(FreeDbTest, LookupsWithoutTitlesEndWithClosing) {
    struct Case {
        const char* command;
        QByteArray reply;
    };
    // These are the failures: no match, an empty match list, a query error, a read error and a
    // refused handshake. Each one must still close without reporting titles.
    const Case cases[] = {
        {"cddb query", "202 No match for disc ID 0e000903.\r\n"},
        {"cddb query", "211 close matches found\r\n.\r\n"},
        {"cddb query", "403 Database entry is corrupt.\r\n"},
        {"cddb read", "401 rock 0e000903 No such CD entry in database.\r\n"},
        {"cddb hello", "431 Handshake not successful, closing connection.\r\n"},
    };
    for (const Case& c : cases) {
        Lookup lookup(cue);
        // replies_ is a map, so when the case's command is also "cddb query", its reply replaces
        // this default.
        lookup.server.reply("cddb query", "200 rock 0e000903 X / Y\r\n");
        lookup.server.reply(c.command, c.reply);
        ASSERT_TRUE(lookup.run()) << c.reply.constData();
        EXPECT_EQ(lookup.log, QStringList({"status:Checking...", "status:Closing"})) << c.reply.constData();
    }

    Lookup refused(cue);
    // The server refuses the client in its greeting, before any command is sent.
    refused.server.greeting = "432 No connections allowed: permission denied.\r\n";
    ASSERT_TRUE(refused.run());
    EXPECT_EQ(refused.log, QStringList({"status:Checking...", "status:Closing"}));
}

TEST_F(FreeDbTest, AServerThatCannotBeReachedLeavesTheLookupChecking) {
    Lookup lookup(cue);
    // Listening and then closing gives a local port that nothing answers on.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    lookup.client.Server = QString("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    lookup.client.Query();
    // The condition is never true, so this only waits out the timeout to let late signals arrive.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(lookup.log, QStringList({"status:Checking..."}));
}

TEST_F(FreeDbTest, ACancelledLookupDropsTheLateAnswerAndANewOneStillWorks) {
    Lookup lookup(cue);
    // An empty reply holds back the query's answer so the lookup can be cancelled while it waits.
    lookup.server.reply("cddb query", "");
    lookup.client.Query();
    ASSERT_TRUE(waitUntil([&] { return lookup.server.commands.contains(queryCommand); }));
    lookup.client.CancelQuery();
    // The answer comes after the cancel. The client must drop the connection without reading the
    // entry.
    lookup.server.send("200 rock 0e000903 X / Y\r\n");
    ASSERT_TRUE(waitUntil([&] { return lookup.server.clientGone(); }));
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(lookup.log, QStringList({"status:Checking..."}));
    EXPECT_FALSE(lookup.server.commands.contains("cddb read rock 0e000903"));

    // The same client then runs a full lookup again, which shows the cancel left it usable.
    lookup.log.clear();
    lookup.server.commands.clear();
    lookup.server.reply("cddb query", "200 rock 0e000903 X / Y\r\n");
    lookup.server.reply("cddb read", entry);
    ASSERT_TRUE(lookup.run());
    EXPECT_EQ(lookup.log, namedDisc);
}

TEST_F(FreeDbTest, ChoosingAnotherDriveDropsTheRunningLookup) {
    Lookup lookup(cue);
    lookup.server.reply("cddb hello", ""); // held back
    lookup.client.Query();
    ASSERT_TRUE(waitUntil([&] { return !lookup.server.commands.isEmpty(); }));
    // Switching to a drive with no image reports an empty id and drops the lookup while the hello
    // is unanswered.
    lookup.client.SetDrive(images.addMissing("empty drive"));
    lookup.server.send("200 Hello and welcome clsCDDB@localhost running clsCDDB v0.5.\r\n");
    EXPECT_TRUE(waitUntil([&] { return lookup.server.clientGone(); }));
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(lookup.server.commands, QStringList{"cddb hello clsCDDB localhost clsCDDB v0.5"});
    EXPECT_EQ(lookup.log, QStringList({"status:Checking...", "id:"}));
}

TEST_F(FreeDbTest, AServerBelowLevelSixIsReadAsLatin1) {
    Lookup lookup(cue);
    // With level 6 refused, the query still follows as the third command. The later replies are
    // decoded as Latin-1 rather than UTF-8.
    lookup.server.reply("proto", "501 Illegal protocol level.\r\n");
    lookup.server.reply("cddb query", "200 rock 0e000903 Caf\xe9 / Cr\xe8me\r\n");
    lookup.server.reply("cddb read", "210 rock 0e000903 CD database entry follows\r\n"
                                     "DTITLE=Caf\xe9 / Cr\xe8me\r\nTTITLE0=D\xe9j\xe0 vu\r\n.\r\n");
    ASSERT_TRUE(lookup.run());
    EXPECT_EQ(lookup.server.commands.value(2), queryCommand);
    EXPECT_EQ(lookup.log, QStringList({"status:Checking...", "data", "artist:Caf\u00e9", "album:Cr\u00e8me",
                                       "track:0e000903:1:D\u00e9j\u00e0 vu", "status:Closing"}));
}

// A server that never stops sending is cut off once a whole reply's worth has come: the
// lookup ends without titles and the connection is dropped.
TEST_F(FreeDbTest, AServerThatSendsWithoutEndIsCutOff) {
    // The first case sends entry lines that never reach the closing ".". The second sends one line
    // with no line break at all.
    struct Case {
        const char* what;
        QByteArray stream;
    };
    const Case cases[] = {
        {"an entry without end", "TTITLE0=" + QByteArray(100, 'x') + "\r\n"},
        {"a line without end", QByteArray(4096, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lookup lookup(cue);
        lookup.server.reply("cddb query", "200 rock 0e000903 X / Y\r\n");
        lookup.server.reply("cddb read", "210 rock 0e000903 CD database entry follows\r\n");
        lookup.server.streamAfter("cddb read", c.stream);
        lookup.client.Query();
        ASSERT_TRUE(waitUntil([&] { return lookup.log.contains("status:Closing"); }));
        EXPECT_EQ(lookup.log, QStringList({"status:Checking...", "status:Closing"}));
        EXPECT_TRUE(waitUntil([&] { return lookup.server.clientGone(); }));
        // The client must cut the stream off well before 8 << 20 bytes, which is 8 MiB, have been
        // sent.
        EXPECT_LT(lookup.server.sent, 8 << 20);
    }
}

// Without a disc image there is no id, and Query says "Closing" at once with no "Checking..."
// step.
TEST_F(FreeDbTest, NoDiscMeansNoIdAndNoConnection) {
    Lookup lookup(images.addMissing("nothing"));
    EXPECT_EQ(lookup.discReported, "id:");
    lookup.client.Query();
    EXPECT_EQ(lookup.log, QStringList({"status:Closing"}));
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(lookup.server.commands.isEmpty());
}

// Server also takes a "host:port" form. SetDefaultServer changes the Server of clients built
// later, so the end of the test restores the default.
TEST(FreeDbSettings, DefaultsAndOnlineCheck) {
    cFreeDB client;
    EXPECT_EQ(cFreeDB::DefaultServer(), "gnudb.gnudb.org");
    EXPECT_EQ(client.Server, "gnudb.gnudb.org");
    EXPECT_EQ(client.Port, 8880);
    client.Server = "127.0.0.1:1234";
    EXPECT_TRUE(client.IsOnline());

    cFreeDB::SetDefaultServer("127.0.0.1:4321");
    EXPECT_EQ(cFreeDB().Server, "127.0.0.1:4321");
    cFreeDB::SetDefaultServer("gnudb.gnudb.org");
}
