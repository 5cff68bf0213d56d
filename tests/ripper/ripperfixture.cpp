/*
 * Builds the ripper fixture. Each test gets a library holding one extra song, and the lookup's
 * default server points at the fixture's own server until TearDown puts the old one back. A test
 * scripts the server's answers with serverKnows, opens the ripper through the main window's menu,
 * waits for titles with settle and runs a rip with ripAndWait. The remaining helpers read results
 * back for assertions: the track list, a folder, the library rows, a file's tags and the message
 * boxes.
 */
#include "tests/ripper/ripperfixture.h"

#include "app/form1.h"
#include "platform/cd/cfreedb.h"
#include "platform/db/database.h"
#include "platform/forms/listbox.h"
#include "platform/tags/tagcomponent.h"
#include "ripper/VarlowRip.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

void RipperTest::SetUp() {
    UiTest::SetUp();
    prepareLibrary();
    // The library starts with one song of its own, so the ripper adds to a library that is not
    // empty.
    addSong({QStringLiteral("Other - Album"),
             QStringLiteral("Song"),
             QStringLiteral("01"),
             {},
             QStringLiteral("No Picture"),
             {}});
    // Saved so TearDown can restore it; otherwise whatever runs after this test would still ask
    // this fixture's server.
    defaultServer = cFreeDB::DefaultServer();
    cFreeDB::SetDefaultServer(server.address());
}

void RipperTest::TearDown() {
    // The base teardown closes the forms first, so no window is left when the default server goes
    // back.
    UiTest::TearDown();
    cFreeDB::SetDefaultServer(defaultServer);
}

void RipperTest::serverKnows(const QString& discTitle, const QStringList& titles) {
    // Both replies are keyed by the command the client sends: a query gets one match with code
    // 200, and a read gets an xmcd entry ended by a line holding only a dot.
    server.reply("cddb query", "200 rock 0e000903 " + discTitle.toUtf8() + "\r\n");
    QByteArray entry = "210 rock 0e000903 CD database entry follows (until terminating `.')\r\n"
                       "# xmcd CD database file\r\n";
    // An empty discTitle leaves DTITLE out of the entry; titles {"A","B"} add TTITLE0=A and
    // TTITLE1=B.
    if (!discTitle.isEmpty()) entry += "DTITLE=" + discTitle.toUtf8() + "\r\n";
    for (int i = 0; i < titles.size(); ++i)
        entry += QStringLiteral("TTITLE%1=%2\r\n").arg(i).arg(titles[i]).toUtf8();
    server.reply("cddb read", entry + ".\r\n");
}

VarlowRip& RipperTest::open() {
    form1& main = forms::get<form1>();
    // Triggering the menu action runs the main window's own handler, as a user's click would; the
    // ripper form is then fetched from the forms registry.
    main.mnurip->trigger();
    VarlowRip& rip = forms::get<VarlowRip>();
    // With an hour's interval the timer never fires during a test, so only explicit Timer1_Timer
    // calls, as in settle, move the lookup on.
    rip.Timer1->setInterval(3600 * 1000);
    return rip;
}

void RipperTest::settle(VarlowRip& rip) {
    // The titles arrive through the event loop, so this waits up to waitFor's five seconds. ASSERT
    // only returns from this helper, so a caller that must stop checks HasFatalFailure.
    ASSERT_TRUE(waitFor([&] { return rip.List1->ListCount() > 0; })) << "no titles came";
    rip.Timer1_Timer();
}

void RipperTest::ripAndWait(VarlowRip& rip) {
    rip.cmdRip_Click();
    // The end of a run is taken from the button being enabled again.
    ASSERT_TRUE(waitFor([&] { return rip.cmdRip->isEnabled(); })) << "the run did not end";
}

QStringList RipperTest::column(const VarlowRip& rip, int column) {
    QStringList texts;
    // Only top-level items are read, in the tree's order; column is one of Track, Title, Length,
    // Type or Progress.
    for (int i = 0; i < rip.lvwTracks->topLevelItemCount(); ++i)
        texts << rip.lvwTracks->topLevelItem(i)->text(column);
    return texts;
}

QStringList RipperTest::checks(const VarlowRip& rip) {
    QStringList marks;
    for (int i = 0; i < rip.lvwTracks->topLevelItemCount(); ++i)
        marks << (rip.lvwTracks->topLevelItem(i)->checkState(0) == Qt::Checked ? "x" : "");
    return marks;
}

QStringList RipperTest::files(const QString& folder) {
    // Dot files are listed too.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QList<QMap<QString, QString>> RipperTest::rows(const QString& album) const {
    QList<QMap<QString, QString>> found;
    auto library = db::Database::OpenDatabase(libraryPath());
    // The album goes straight into the SQL text, so it is quoted with SqlQuote; ordering by
    // TrackNo and then ID keeps rows that share a number in a fixed order.
    auto songs = library ? library->OpenRecordset("SELECT * FROM Song WHERE Album = '" + db::SqlQuote(album) +
                                                  "' ORDER BY TrackNo, ID")
                         : nullptr;
    // EXPECT rather than ASSERT, so a missing library records a failure and still returns an empty
    // list.
    EXPECT_TRUE(songs);
    for (; songs && !songs->eof(); songs->MoveNext()) {
        QMap<QString, QString> row;
        for (int i = 0; i < songs->fieldCount(); ++i)
            row[songs->fieldName(i)] = songs->field(i) ? songs->text(i) : QStringLiteral("<null>");
        found << row;
    }
    return found;
}

QMap<QString, QString> RipperTest::tagsOf(const QString& path) {
    QMap<QString, QString> tags;
    tags::TagComponent component;
    QObject::connect(&component, &tags::TagComponent::ReadTags,
                     [&](int, const QString& name, const QString&, const QString& value) {
                         // An attribute reported more than once keeps only its first value.
                         if (!tags.contains(name)) tags[name] = value;
                     });
    // The connection is made before ReadAttributes, because the values come through the ReadTags
    // signal during that call.
    EXPECT_EQ(component.ReadAttributes(path), tags::ResultCode::Success) << path.toStdString();
    return tags;
}

QStringList RipperTest::messages() const {
    QStringList texts;
    for (const auto& prompt : prompter->prompts())
        texts << prompt.text;
    return texts;
}

QString RipperTest::music() const {
    // This folder lies under the per-test home that testenv's listener creates fresh for each
    // test.
    return testenv::home() + QStringLiteral("/Music");
}
