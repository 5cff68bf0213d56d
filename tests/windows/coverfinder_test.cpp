/*
 * Tests for the cover-finding window PicForm. Each test writes coverless albums into the test
 * library and points the window's service variable at a loopback HTTP server that answers
 * image-search queries and serves pictures. It then drives the window through coverscan, its Start
 * button and its poll handler. finish() calls Timer1_Timer itself and pumps the event loop, so the
 * albums are handled one after another without waiting on the real timer. The checks read the
 * album-art column, the cover files beside the tracks and how often the server was asked.
 */
#include "tests/platform/base/loopbackhttpserver.h"
#include "tests/support/testenv.h"
#include "tests/support/uitest.h"
#include "tests/windows/trackrows.h"

#include "app/form1.h"
#include "controls/slider.h"
#include "options/Options.h"
#include "platform/forms/controls.h"
#include "platform/forms/listbox.h"
#include "platform/net/net.h"
#include "platform/shell/shell.h"
#include "windows/PicForm.h"
#include "windows/coverscan.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

// A small picture of one colour, as PNG bytes.
QByteArray picture(const QColor& colour) {
    // The picture is a 40x40 image of a single colour; later checks encode picture(colour) again
    // and compare it byte for byte with the stored file, so the same colour must give the same
    // bytes.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The QBuffer writes straight into `bytes`, and it has to be open for writing before save is
    // called.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The stand-in service's answer with one result whose picture is at `address`.
QByteArray resultFor(const QString& address) {
    // Url comes before ClickUrl, and both carry the same address; the hostile-reply cases show
    // that a Url placed after ClickUrl is not taken.
    return ("<ResultSet totalResultsAvailable=\"1\">\n<Result>\n<Title>cover.jpg</Title>\n<Url>" + address +
            "</Url>\n<ClickUrl>" + address + "</ClickUrl>\n</Result>\n</ResultSet>\n")
        .toUtf8();
}

// The total is zero and there is no Result element, so the album stays at "No Picture" and no file
// is written.
const QByteArray noResult = "<ResultSet totalResultsAvailable=\"0\">\n</ResultSet>\n";

class CoverFinder : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        prepareLibrary();
        // Album folders are made under this folder, and folderOf builds its paths from it.
        music = testenv::home() + QStringLiteral("/Music/");
        // The service address is the server's base URL with an empty path, so the window's queries
        // arrive at exactly the paths requestPath builds.
        qputenv(PicForm::serviceVariable, server.url(QString()).toString().toUtf8());
    }
    void TearDown() override {
        qunsetenv(PicForm::serviceVariable);
        UiTest::TearDown();
    }

    // An album of two tracks in a folder of its own (or in `folder`) without a cover.
    void album(const QString& name, const QString& folder = QString()) {
        // When `folder` is given, the tracks go there but keep the album name, so folderOf(name)
        // no longer points at them; the slash test builds its path by hand for this reason.
        const QString root = music + (folder.isEmpty() ? name : folder) + u'/';
        QDir().mkpath(root);
        // Both rows start at "No Picture" in the album's folder, so a found cover should reach
        // both tracks One and Two.
        addTracks(libraryPath(), {{name, "One", "Artist", QVariant(), "No Picture", root},
                                  {name, "Two", "Artist", QVariant(), "No Picture", root}});
    }
    QString folderOf(const QString& name) const { return music + name + u'/'; }
    // The server answers only this exact path. The whole name is percent-encoded, so "Alpha - One"
    // is sent as "Alpha%20-%20One"; if the window's query changes, these requests no longer match.
    static QString requestPath(const QString& name) {
        return QStringLiteral("/ImageSearchService/V1/imageSearch?appid=Oixg-QR-PL&query=") +
               QString::fromLatin1(QUrl::toPercentEncoding(name)) + QStringLiteral("&results=2&output=txt");
    }
    // The service finds the picture at `picturePath` for the album.
    void finds(const QString& name, const QString& picturePath) {
        // The result points back at an absolute URL on the same server, so the picture download is
        // served by the same server.
        server.respond(requestPath(name), 200, resultFor(server.url(picturePath).toString()),
                       "Content-Type: text/plain\r\n");
    }
    void findsNothing(const QString& name) {
        server.respond(requestPath(name), 200, noResult, "Content-Type: text/plain\r\n");
    }
    void servesPicture(const QString& path, const QColor& colour) {
        server.respond(path, 200, picture(colour), "Content-Type: image/png\r\n");
    }
    QString albumArt(const QString& name, const QString& title = QStringLiteral("One")) const {
        // Tracks are looked up as <folder><title>.mp3, which is how the rows in album() are laid
        // out.
        return albumArtOf(libraryPath(), folderOf(name) + title + QStringLiteral(".mp3"));
    }

    PicForm& start() {
        // coverscan runs with the main window loaded and loads PicForm only when it has albums to
        // search; NothingToDoOpensNoWindow covers the other case.
        forms::get<form1>();
        app::coverscan();
        EXPECT_TRUE(forms::isLoaded<PicForm>());
        PicForm& finder = forms::get<PicForm>();
        // Start sends the search for the first album in List2.
        finder.Command2->click();
        return finder;
    }
    // Lets the scan run to its end as the poll timer would, one album after another.
    static void finish(PicForm& finder) {
        // The loop is capped at 50 albums so that a scan that never ends fails instead of hanging.
        // A scan is over when the window unloads or Start turns off.
        for (int album = 0; album < 50 && forms::isLoaded<PicForm>() && finder.Command2->isEnabled();
             ++album) {
            // An album counts as done once List2 gets shorter or Start is disabled.
            const int left = finder.List2->ListCount();
            const auto moved = [&] {
                return finder.List2->ListCount() != left || !finder.Command2->isEnabled();
            };
            // First wait until the reply text is in Text1, unless the album has already moved on.
            ASSERT_TRUE(waitFor([&] { return !finder.Text1.isEmpty() || moved(); })) << "no reply";
            // Give each album at most five polls, one per Timer1_Timer call, and stop early once
            // it moves or the timer stops. A no-result reply only drops the album on its fifth
            // poll.
            for (int poll = 0; poll < 5 && !moved() && finder.Timer1->isActive(); ++poll)
                finder.Timer1_Timer();
            // Downloading and storing the picture happens asynchronously while the timer rests, so
            // keep waiting after the polls.
            ASSERT_TRUE(waitFor(moved)) << "stuck at " << finder.List2->Text().toStdString();
        }
    }

    LoopbackHttpServer server;
    QString music;
};

TEST_F(CoverFinder, FillsTheAlbumsFoundAndSkipsTheOneWithoutAResult) {
    for (const char* name : {"Alpha - One", "Beta - Two", "Delta - Four", "Gamma - Three"})
        album(QString::fromLatin1(name));
    finds("Alpha - One", "/a.png");
    finds("Beta - Two", "/b.png");
    findsNothing("Delta - Four");
    finds("Gamma - Three", "/c.png");
    servesPicture("/a.png", Qt::red);
    servesPicture("/b.png", Qt::green);
    servesPicture("/c.png", Qt::blue);
    form1& main = forms::get<form1>();

    PicForm& finder = start();
    // Slider1's maximum is the number of albums to search, here four.
    EXPECT_EQ(finder.Slider1->Max(), 4);
    finish(finder);

    const std::pair<const char*, QColor> found[] = {
        {"Alpha - One", Qt::red}, {"Beta - Two", Qt::green}, {"Gamma - Three", Qt::blue}};
    for (const auto& [name, colour] : found) {
        // The cover is named "zzz_" plus the album name plus ".jpg" and sits in the album's
        // folder, although the bytes are the served PNG unchanged.
        const QString cover = folderOf(name) + QStringLiteral("zzz_") + name + QStringLiteral(".jpg");
        EXPECT_EQ(albumArt(name), cover);
        EXPECT_EQ(albumArt(name, QStringLiteral("Two")), cover);
        QFile file(cover);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll(), picture(colour)) << name;
        EXPECT_TRUE(shell::isHidden(cover)) << name;
        // Each album's query is sent exactly once.
        EXPECT_EQ(server.requests(requestPath(name)), 1) << name;
    }
    EXPECT_EQ(albumArt("Delta - Four"), QStringLiteral("No Picture"));
    EXPECT_FALSE(QFile::exists(folderOf("Delta - Four") + QStringLiteral("zzz_Delta - Four.jpg")));
    // The slider's value counts the albums that got a cover: three of the four.
    EXPECT_EQ(finder.Slider1->Value(), 3);
    EXPECT_FALSE(finder.Command2->isEnabled());
    // At the end the page changes from scan1.htm to scan2.htm, the browser moves to x=300, and the
    // window stays loaded.
    EXPECT_EQ(finder.WebBrowser1->source().fileName(), QStringLiteral("scan2.htm"));
    EXPECT_EQ(forms::Left(finder.WebBrowser1), 300);
    EXPECT_TRUE(forms::isLoaded<PicForm>());
    // The grid was rebuilt and shows the covers found: Alpha's red first.
    EXPECT_EQ((*main.Image1)[0]->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(CoverFinder, TheNameIsSentWholeAndNamesTheFileWithoutASlash) {
    // The name holds a slash, an ampersand, a hash, a percent sign, a question mark, a plus and
    // accented letters; the query sends all of it percent-encoded.
    const QString name = QStringLiteral("AC/DC & Friends - #1 50% Hits? + été");
    // The tracks sit in the folder "acdc", because a slash cannot be part of a folder name.
    album(name, QStringLiteral("acdc"));
    finds(name, "/acdc.png");
    servesPicture("/acdc.png", Qt::yellow);

    finish(start());

    // Only the slash is replaced in the file name: "AC/DC" becomes "AC-DC", and every other
    // character is kept.
    const QString cover = music + QStringLiteral("acdc/zzz_AC-DC & Friends - #1 50% Hits? + été.jpg");
    EXPECT_TRUE(QFile::exists(cover));
    EXPECT_EQ(albumArtOf(libraryPath(), music + QStringLiteral("acdc/One.mp3")), cover);
}

TEST_F(CoverFinder, AHostileReplyGivesTheAlbumUp) {
    struct Case {
        const char* name;
        QByteArray reply;   // the service's answer; "" = a result pointing at /picture/<index>
        QByteArray picture; // the raw HTTP answer at /picture/<index>; "" = no answer at all
    };
    const QByteArray png = picture(Qt::red);
    // The "url not on the web" and "redirect to a file" cases point at this real PNG through a
    // file: address; neither may copy it into an album folder.
    const QString elsewhere = testenv::home() + QStringLiteral("/elsewhere.png");
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }
    // This builds a full raw HTTP/1.1 response with its own Content-Length and Connection: close,
    // which server.respond sends exactly as given.
    const auto http = [](const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
        return "HTTP/1.1 " + status + "\r\n" + headers +
               "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    };
    // The first four cases break the search reply itself; the rest return a valid result but a bad
    // picture answer. The "oversized" case declares a Content-Length one byte over
    // PicForm::pictureSizeCap yet sends only the PNG. The "slow" case registers no picture answer,
    // so that download ends on Inet1's timeout.
    const Case cases[] = {
        {"no url", "<Result><ClickUrl>http://127.0.0.1/x.png</ClickUrl></Result>", {}},
        {"url after the result",
         "<Result><ClickUrl>x</ClickUrl><Url>http://127.0.0.1/x.png</Url></Result>",
         {}},
        {"url not on the web",
         "<Result><Url>file://" + elsewhere.toUtf8() + "</Url><ClickUrl>x</ClickUrl></Result>",
         {}},
        {"empty url", "<Result><Url></Url><ClickUrl>x</ClickUrl></Result>", {}},
        {"not a picture", "", http("200 OK", "Content-Type: image/png\r\n", "<html>No picture here</html>")},
        {"empty picture", "", http("200 OK", "Content-Type: image/png\r\n", "")},
        {"not found", "", http("404 Not Found", "Content-Type: image/png\r\n", png)},
        {"no success", "", http("300 Multiple Choices", "Content-Type: image/png\r\n", png)},
        {"redirect to a file", "", http("302 Found", "Location: file://" + elsewhere.toUtf8() + "\r\n", "")},
        {"oversized", "",
         "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
             QByteArray::number(PicForm::pictureSizeCap + 1) + "\r\nConnection: close\r\n\r\n" + png},
        {"slow", "", {}},
    };
    // The index gives each case its own album name ("Case 0 - no url", ...) and its own picture
    // path.
    int index = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Case %1 - %2").arg(index).arg(QLatin1String(c.name));
        album(name);
        const QString picturePath = QStringLiteral("/picture/%1").arg(index);
        // An empty reply means the default result pointing at /picture/<index>; any other reply is
        // sent as written.
        server.respond(requestPath(name), 200,
                       c.reply.isEmpty() ? resultFor(server.url(picturePath).toString()) : c.reply);
        // Only "slow" and the cases that never reach a picture are left without an answer here.
        if (!c.picture.isEmpty()) server.respond(picturePath, c.picture);
        ++index;
    }
    // A good album last: the same run does store a cover.
    album(QStringLiteral("Zulu - Good"));
    finds(QStringLiteral("Zulu - Good"), "/good.png");
    servesPicture("/good.png", Qt::red);

    forms::get<form1>();
    app::coverscan();
    PicForm& finder = forms::get<PicForm>();
    // The 300 ms timeout lets the slow case give up within finish()'s waits.
    finder.Inet1->setTimeout(300ms);
    finder.Command2->click();
    finish(finder);

    index = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Case %1 - %2").arg(index++).arg(QLatin1String(c.name));
        EXPECT_EQ(albumArt(name), QStringLiteral("No Picture")) << c.name;
        // The folder must end up with no file at all, hidden ones included, so a half-done
        // download leaves nothing behind.
        EXPECT_EQ(QDir(folderOf(name)).entryList(QDir::Files | QDir::Hidden), QStringList()) << c.name;
    }
    EXPECT_EQ(albumArt(QStringLiteral("Zulu - Good")),
              folderOf(QStringLiteral("Zulu - Good")) + QStringLiteral("zzz_Zulu - Good.jpg"));
    // Only the good album is counted on the slider.
    EXPECT_EQ(finder.Slider1->Value(), 1);
}

TEST_F(CoverFinder, EachAlbumHasItsFivePolls) {
    album(QStringLiteral("Alpha - One"));
    album(QStringLiteral("Beta - Two"));
    finds("Alpha - One", "/a.png");
    servesPicture("/a.png", Qt::red);
    findsNothing("Beta - Two");

    PicForm& finder = start();
    // Two polls before the reply is in, then the third finds it.
    finder.Timer1_Timer();
    finder.Timer1_Timer();
    EXPECT_EQ(finder.timecovervar, 2);
    ASSERT_TRUE(waitFor([&] { return !finder.Text1.isEmpty(); }));
    // This poll sees the reply, fetches the picture and pauses the timer until the picture is
    // stored.
    finder.Timer1_Timer();
    EXPECT_FALSE(finder.Timer1->isActive()) << "the timer rests while the picture is stored";
    // Once the cover is stored, the next album comes up by itself, with its poll count back at
    // zero and the timer running again.
    ASSERT_TRUE(waitFor([&] { return finder.List2->Text() == QStringLiteral("Beta - Two"); }));
    EXPECT_EQ(finder.timecovervar, 0);
    EXPECT_TRUE(finder.Timer1->isActive());

    ASSERT_TRUE(waitFor([&] { return !finder.Text1.isEmpty(); }));
    // Four polls over a no-result reply leave Beta in place; its count is now 4.
    for (int poll = 1; poll <= 4; ++poll)
        finder.Timer1_Timer();
    EXPECT_EQ(finder.List2->Text(), QStringLiteral("Beta - Two"));
    // Pressing "Start" again asks again for the same album and keeps the count.
    finder.Command2->click();
    EXPECT_EQ(finder.timecovervar, 4);
    ASSERT_TRUE(waitFor([&] { return !finder.Text1.isEmpty(); }));
    // This is Beta's fifth poll: the album is dropped and the list is empty. Beta was asked twice,
    // because of the second Start, and it gets no cover.
    finder.Timer1_Timer();
    EXPECT_EQ(finder.List2->ListCount(), 0);
    EXPECT_EQ(server.requests(requestPath("Beta - Two")), 2);
    EXPECT_EQ(albumArt("Beta - Two"), QStringLiteral("No Picture"));
}

TEST_F(CoverFinder, AReplyCountsOnlyForItsOwnRequest) {
    album(QStringLiteral("Alpha - One"));
    // The search for Alpha is never answered here, so anything in Text1 can only be left over from
    // an earlier request.
    server.stall(requestPath("Alpha - One"));
    forms::get<form1>();
    app::coverscan();
    PicForm& finder = forms::get<PicForm>();
    // What an earlier request left behind.
    finder.Text1 = QString::fromUtf8(resultFor(server.url("/a.png").toString()));
    finder.Command2->click();
    // The leftover reply is ignored: this poll counts as one without a reply, and its picture
    // address is never fetched.
    finder.Timer1_Timer();
    EXPECT_EQ(finder.timecovervar, 1);
    EXPECT_EQ(server.requests("/a.png"), 0);
    EXPECT_EQ(finder.List2->Text(), QStringLiteral("Alpha - One"));
}

TEST_F(CoverFinder, WithoutAServiceStartSaysSoOnce) {
    // This removes the service address that SetUp set.
    qunsetenv(PicForm::serviceVariable);
    album(QStringLiteral("Alpha - One"));
    // The scripted prompter answers the single box with OK; prompts() records every box shown.
    prompter->answerMsgBox(prompts::vbOK);

    PicForm& finder = start();

    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(
        prompter->prompts()[0].text,
        QStringLiteral("No image-search service is configured. Set VARLOW_IMAGE_SEARCH to the address of one "
                       "(for example http://localhost:8080) and start Varlow again."));
    // With no service, nothing runs: the timer stays off, no reply is loading, and the album stays
    // listed.
    EXPECT_FALSE(finder.Timer1->isActive());
    EXPECT_FALSE(finder.replyLoader->isBusy());
    EXPECT_EQ(finder.List2->ListCount(), 1);
}

TEST_F(CoverFinder, OnlyTheAlbumsOwnCoverlessTracksTakeTheCover) {
    const QString shared = music + QStringLiteral("shared/");
    QDir().mkpath(shared);
    // Three albums share one folder. Only A1 lacks art inside the album that gets a result. A2 and
    // B1 keep the art they already have, and C finds nothing.
    addTracks(libraryPath(), {
                                 {"Same - A", "A1", "A", QVariant(), "No Picture", shared},
                                 {"Same - A", "A2", "A", QVariant(), shared + "own.jpg", shared},
                                 {"Same - B", "B1", "B", QVariant(), shared + "b.jpg", shared},
                                 {"Same - C", "C1", "C", QVariant(), "No Picture", shared},
                             });
    finds("Same - A", "/a.png");
    findsNothing("Same - C");
    servesPicture("/a.png", Qt::red);

    finish(start());

    EXPECT_EQ(albumArtOf(libraryPath(), shared + "A1.mp3"), shared + QStringLiteral("zzz_Same - A.jpg"));
    EXPECT_EQ(albumArtOf(libraryPath(), shared + "A2.mp3"), shared + QStringLiteral("own.jpg"));
    EXPECT_EQ(albumArtOf(libraryPath(), shared + "B1.mp3"), shared + QStringLiteral("b.jpg"));
    EXPECT_EQ(albumArtOf(libraryPath(), shared + "C1.mp3"), QStringLiteral("No Picture"));
}

TEST_F(CoverFinder, TheUnnamedAlbumGetsTheStandByPicture) {
    // The album carries the names used for an unnamed artist and album.
    const QString name = QStringLiteral("No Artist Specified - Not Specified");
    album(name);
    finds(name, "/x.png");
    servesPicture("/x.png", Qt::red);

    finish(start());

    EXPECT_TRUE(QFile::exists(folderOf(name) + QStringLiteral("zzz_") + name + QStringLiteral(".jpg")));
    // The cover file is still written, but the tracks point at the program's nocover.jpg asset
    // instead.
    EXPECT_EQ(albumArt(name), shell::assetPath(QStringLiteral("files/nocover.jpg")));
}

TEST_F(CoverFinder, NothingToDoOpensNoWindow) {
    // The only track already has art, so coverscan only shows one message.
    addTracks(libraryPath(), {{"Alpha - One", "One", "A", QVariant(), "/covers/a.jpg"}});
    prompter->answerMsgBox(prompts::vbOK);
    forms::get<form1>();
    app::coverscan();
    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text, QStringLiteral("All recoverable covers appear to be filled"));
    EXPECT_FALSE(forms::isLoaded<PicForm>());
}

TEST_F(CoverFinder, TheSettingsWindowOpensItAndStaysOpen) {
    album(QStringLiteral("Alpha - One"));
    forms::get<form1>();
    Options& settings = forms::get<Options>();
    // Command4 in the settings window opens the finder as a visible window, and the settings
    // window stays loaded.
    settings.Command4->click();
    EXPECT_TRUE(forms::isLoaded<PicForm>());
    EXPECT_TRUE(forms::get<PicForm>().isVisible());
    EXPECT_TRUE(forms::isLoaded<Options>());
}

TEST_F(CoverFinder, CancelRebuildsTheGridAndCloses) {
    album(QStringLiteral("Alpha - One"));
    form1& main = forms::get<form1>();
    app::coverscan();
    PicForm& finder = forms::get<PicForm>();
    // Before Start the browser shows scan1.htm.
    EXPECT_EQ(finder.WebBrowser1->source().fileName(), QStringLiteral("scan1.htm"));
    // Beta is added after the window opened, so it reaches ListAlbums only if the grid is rebuilt.
    album(QStringLiteral("Beta - Two"));
    ASSERT_EQ(main.ListAlbums->ListCount(), 1);

    // Cancel unloads the window and rebuilds the grid, which brings in Beta.
    finder.Command1->click();

    EXPECT_FALSE(forms::isLoaded<PicForm>());
    EXPECT_EQ(main.ListAlbums->ListCount(), 2);
}

TEST_F(CoverFinder, CancelWhileAPictureIsOnItsWayStoresNothing) {
    album(QStringLiteral("Alpha - One"));
    finds("Alpha - One", "/slow.png");
    server.stall("/slow.png");

    PicForm& finder = start();
    ASSERT_TRUE(waitFor([&] { return !finder.Text1.isEmpty(); }));
    finder.Timer1_Timer();
    // The picture download has started and the timer is resting.
    ASSERT_TRUE(waitFor([&] { return server.requests("/slow.png") == 1; }));
    EXPECT_FALSE(finder.Timer1->isActive());
    // "Start" meanwhile asks nothing more: the next album follows by itself.
    finder.Command2->click();
    EXPECT_FALSE(finder.Timer1->isActive());
    finder.Command1->click();
    EXPECT_FALSE(forms::isLoaded<PicForm>());
    // The picture is answered only after the window is gone, and processEvents delivers that late
    // reply; the album must keep "No Picture".
    server.respond("/slow.png", 200, picture(Qt::red));
    QCoreApplication::processEvents();
    EXPECT_EQ(albumArt("Alpha - One"), QStringLiteral("No Picture"));
}

TEST_F(CoverFinder, ClosingByTheTitleBarStopsWithoutRebuildingTheGrid) {
    album(QStringLiteral("Alpha - One"));
    server.stall(requestPath("Alpha - One"));
    form1& main = forms::get<form1>();
    PicForm& finder = start();
    album(QStringLiteral("Beta - Two"));

    // Closing from the title bar unloads the window but does not rebuild the grid, so Beta stays
    // out of the list.
    finder.close();

    EXPECT_FALSE(forms::isLoaded<PicForm>());
    EXPECT_EQ(main.ListAlbums->ListCount(), 1);
}

} // namespace
