/*
 * Tests a network fetcher against a local HTTP server, and a function that turns page bytes into
 * text. The fixture holds one server and one fetcher. Its helper `fetched()` starts a fetch, waits
 * for the single `finished` signal and returns the reply carried by that signal. Every test goes
 * through that helper, so each outcome is checked to arrive from the event loop, never from inside
 * `fetch()`, and the fetcher is checked to be idle once the outcome is reported. The cases cover
 * success, refused schemes, HTTP errors, refused connections, timeouts, the size cap, redirects,
 * abandoning and aborting a fetch, and re-entry from a receiver.
 */
#include "loopbackhttpserver.h"
#include "platform/net/net.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// The server is declared before the fetcher, so the fetcher is destroyed first.
class FetcherTest : public ::testing::Test {
protected:
    // Fetches url and waits for the one outcome.
    net::Reply fetched(const QUrl& url) {
        // The spy is connected before `fetch()` so that an outcome reported at any point
        // afterwards is counted.
        QSignalSpy spy(&fetcher, &net::Fetcher::finished);
        fetcher.fetch(url);
        // Even an address refused at once must report through the event loop; a count above zero
        // here means the signal was emitted synchronously.
        EXPECT_EQ(spy.count(), 0) << "reported from inside fetch()";
        // Waits at most 10 s. On failure the test records it and returns a default `Reply`, so the
        // caller's checks fail instead of crashing.
        if (!spy.wait(10000)) {
            ADD_FAILURE() << "no outcome for " << url.toString().toStdString();
            return {};
        }
        EXPECT_FALSE(fetcher.isBusy());
        // The reply is the first argument of the first emission.
        return spy.takeFirst().at(0).value<net::Reply>();
    }

    LoopbackHttpServer server;
    net::Fetcher fetcher;
};

TEST_F(FetcherTest, DownloadsTheBytesOfAnAddress) {
    // The length is given explicitly because the bytes contain NULs, which would otherwise end the
    // literal early; 4 + 1 + 1 + 4 + 1 + 7 = 18.
    const QByteArray picture("\xFF\xD8\xFF\xE0\0\x10JFIF\0 binary", 18);
    server.respond("/cover.jpg", 200, picture, "Content-Type: image/jpeg\r\n");

    const net::Reply reply = fetched(server.url("/cover.jpg"));

    EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
    EXPECT_EQ(reply.bytes, picture);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "image/jpeg");
    EXPECT_EQ(reply.url, server.url("/cover.jpg"));
}

TEST_F(FetcherTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // The list includes an empty address, a scheme with no host and a bare path, besides the
    // non-web schemes.
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/x", "javascript:alert(1)", "",
                                "http://", "/etc/hostname"}) {
        const net::Reply reply = fetched(QUrl(address));
        EXPECT_FALSE(reply.ok()) << address;
        EXPECT_TRUE(reply.bytes.isEmpty()) << address;
    }
}

TEST_F(FetcherTest, AnHttpErrorIsAFailureWithoutBytes) {
    // The server sends a body with the 404, yet the reply must carry none.
    server.respond("/missing.jpg", 404, "<html>Not Found</html>");

    const net::Reply reply = fetched(server.url("/missing.jpg"));

    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.status, 404);
    EXPECT_TRUE(reply.bytes.isEmpty());
}

TEST_F(FetcherTest, ARefusedConnectionIsAFailure) {
    const QUrl closed = server.url("/x");
    QUrl refused = closed;
    {
        // The probe listens on port 0, so the system picks a free port. The probe closes when the
        // block ends, which leaves that port with no listener.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        refused.setPort(probe.serverPort());
    }
    EXPECT_FALSE(fetched(refused).ok());
}

TEST_F(FetcherTest, ASilentServerTimesOut) {
    server.stall("/slow");
    // 300 ms is far below the 10 s that `fetched()` waits, so the timeout, not the wait, ends the
    // fetch.
    fetcher.setTimeout(300ms);

    const net::Reply reply = fetched(server.url("/slow"));

    EXPECT_FALSE(reply.ok());
    EXPECT_TRUE(reply.error.contains("timed out")) << reply.error.toStdString();
}

TEST_F(FetcherTest, ABodyOverTheCapFails) {
    fetcher.setSizeCap(1000);
    // Announced too large: refused as soon as the headers arrive, without waiting for a body.
    server.respond("/announced", "HTTP/1.1 200 OK\r\nContent-Length: 50000000\r\n\r\n");
    // Not announced: refused once too much has arrived.
    server.respond("/unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'x'));
    // Exactly 1000 bytes against a cap of 1000 is accepted, so the cap is inclusive.
    server.respond("/fits", 200, QByteArray(1000, 'x'));

    for (const char* path : {"/announced", "/unannounced"}) {
        const net::Reply reply = fetched(server.url(path));
        EXPECT_FALSE(reply.ok()) << path;
        EXPECT_TRUE(reply.error.contains("larger")) << reply.error.toStdString();
        EXPECT_TRUE(reply.bytes.isEmpty()) << path;
    }
    EXPECT_EQ(fetched(server.url("/fits")).bytes.size(), 1000);
}

TEST_F(FetcherTest, RedirectsAreFollowedOnlyToWebAddresses) {
    // A relative `Location` is resolved against the server's address.
    server.respond("/moved", "HTTP/1.1 302 Found\r\nLocation: /here\r\nContent-Length: 0\r\n\r\n");
    server.respond("/here", 200, "picture");
    // The redirect target has a `file:` scheme, so following it must be refused just like a first
    // address with that scheme.
    server.respond("/local",
                   "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n");

    EXPECT_EQ(fetched(server.url("/moved")).bytes, "picture");

    const net::Reply local = fetched(server.url("/local"));
    EXPECT_FALSE(local.ok());
    EXPECT_TRUE(local.bytes.isEmpty());
}

TEST_F(FetcherTest, ANewFetchAbandonsTheRunningOne) {
    server.stall("/slow");
    server.respond("/quick", 200, "quick");
    QSignalSpy spy(&fetcher, &net::Fetcher::finished);

    fetcher.fetch(server.url("/slow"));
    // The second fetch starts before the stalled first one can answer.
    fetcher.fetch(server.url("/quick"));
    ASSERT_TRUE(spy.wait(10000));
    // The extra 100 ms gives a late report from the abandoned fetch a chance to arrive and be
    // counted.
    QTest::qWait(100);

    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<net::Reply>().bytes, "quick");
}

TEST_F(FetcherTest, AnAbortedFetchReportsNothing) {
    server.respond("/quick", 200, "quick");
    QSignalSpy spy(&fetcher, &net::Fetcher::finished);

    fetcher.fetch(server.url("/quick"));
    // The fetch is aborted twice: once for a valid address and once for a refused scheme, whose
    // outcome would otherwise be queued at once.
    fetcher.abort();
    fetcher.fetch(QUrl("ftp://nowhere/"));
    fetcher.abort();
    QTest::qWait(200);

    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(fetcher.isBusy());
}

TEST_F(FetcherTest, AReceiverMayStartTheNextFetchOrDeleteTheFetcher) {
    server.respond("/page", 200, "<Url>x</Url>");
    server.respond("/cover.jpg", 200, "picture");
    auto owned = std::make_unique<net::Fetcher>();
    QList<QByteArray> received;
    // On the first reply the receiver starts the next fetch from inside the signal. On the second
    // it destroys the fetcher, again from inside the signal.
    QObject::connect(owned.get(), &net::Fetcher::finished, [&](const net::Reply& reply) {
        received << reply.bytes;
        if (received.size() == 1)
            owned->fetch(server.url("/cover.jpg"));
        else
            owned.reset();
    });

    owned->fetch(server.url("/page"));
    // Polls for up to 100 × 20 ms = 2 s until the receiver has reset the pointer.
    for (int i = 0; i < 100 && owned; ++i)
        QTest::qWait(20);

    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(received, QList<QByteArray>({"<Url>x</Url>", "picture"}));
}

TEST_F(FetcherTest, DestroyingTheFetcherMidDownloadIsSafe) {
    server.stall("/slow");
    {
        net::Fetcher doomed;
        doomed.fetch(server.url("/slow"));
        QTest::qWait(50);
    }
    QTest::qWait(50);
    // The server saw exactly one request, and the destruction of the fetcher mid-download did not
    // end the test.
    EXPECT_EQ(server.requests("/slow"), 1);
}

// The cases are tried in order. First a charset in the header, then a quoted charset, then no
// charset with UTF-8 text. The fourth has no content type and NUL bytes, so its length is
// explicit. Then a `meta` charset inside the page, then an unknown header charset that falls back
// to UTF-8.
TEST(PageTextTest, DecodesByHeaderThenByThePageThenAsUtf8) {
    const struct {
        const char* contentType;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"text/html; charset=ISO-8859-1", "caf\xE9", QString::fromUtf8("café")},
        {"text/html; charset=\"utf-8\"", "caf\xC3\xA9", QString::fromUtf8("café")},
        {"text/plain", "caf\xC3\xA9 <ClickUrl>", QString::fromUtf8("café <ClickUrl>")},
        {"", QByteArray("\xFF\xFE<\0U\0>\0", 8), "<U>"},
        {"text/html", "<meta charset=\"iso-8859-1\">caf\xE9",
         QString::fromUtf8("<meta charset=\"iso-8859-1\">café")},
        {"text/html; charset=x-no-such-thing", "caf\xC3\xA9", QString::fromUtf8("café")},
    };
    // `Reply` is built with designated initializers, leaving every other field at its default.
    for (const auto& c : cases)
        EXPECT_EQ(net::pageText({.bytes = c.bytes, .contentType = c.contentType}), c.text) << c.contentType;
}

} // namespace
