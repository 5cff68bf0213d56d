/*
 * Tests for the Help window: it shows files/help.htm from the program folder in a non-modal
 * window, and when that file is missing it writes a notice into the page without any message box.
 */
#include "tests/windows/statstest.h"

#include "app/form1.h"
#include "platform/shell/shell.h"
#include "windows/Help.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>

namespace {

using HelpWindow = StatsTest;

TEST_F(HelpWindow, ShowsTheHelpPageBesideTheProgram) {
    addTracks({{"A", "One"}});

    Help& help = Help::open(start());

    EXPECT_EQ(help.Caption(), QStringLiteral("Varlow Help"));
    EXPECT_TRUE(help.isVisible());
    EXPECT_FALSE(help.isModal());
    EXPECT_EQ(help.WebBrowser1->source(),
              QUrl::fromLocalFile(programFolder + QStringLiteral("/files/help.htm")));
    EXPECT_TRUE(help.WebBrowser1->toPlainText().contains(QStringLiteral("Getting started")));
    // Opening it a second time returns the same window instead of a new one.
    EXPECT_EQ(&Help::open(start()), &help);
}

TEST_F(HelpWindow, MissingHelpPageIsSaidInTheWindow) {
    addTracks({{"A", "One"}});
    ASSERT_TRUE(QFile::remove(programFolder + QStringLiteral("/files/help.htm")));

    Help& help = Help::open(start());

    EXPECT_TRUE(help.WebBrowser1->toPlainText().startsWith(QStringLiteral("Help page not found")));
    EXPECT_TRUE(prompter->prompts().empty());
}

} // namespace
