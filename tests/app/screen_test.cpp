// Tests that depend on the screen's size. Each suite runs in its own process with the
// offscreen screen of the size its name gives (see tests/CMakeLists.txt).
#include "tests/support/uitest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/db/database.h"
#include "platform/forms/label.h"
#include "platform/prompts/prompts.h"
#include "windows/DialogStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// Runs screenfit on this process's screen; returns the message it showed.
class ScreenFit : public UiTest {
protected:
    // screenfit reads the library path and title from these globals, so they are set first; OK is
    // queued for its message, and the last message is returned, or an empty string if there was
    // none.
    QString fit() {
        prepareLibrary();
        app::dbpathvar = libraryPath();
        app::apptitle = QStringLiteral("Varlow");
        prompter->answerMsgBox(prompts::vbOK);
        app::screenfit();
        return prompter->prompts().empty() ? QString() : prompter->prompts().back().text;
    }
    // The resolution appears as width and height joined by a hyphen; the cover size lands in the
    // Setting column and the gap in Val1, and ended must stay 0.
    void expectFit(const char* resolution, const char* size, const char* gap) {
        const QString message = fit();
        EXPECT_TRUE(message.contains(QStringLiteral("screen resolution of %1 : - you can").arg(resolution)))
            << message.toStdString();
        EXPECT_EQ(setting(QStringLiteral("Setting")), QString::fromLatin1(size));
        EXPECT_EQ(setting(QStringLiteral("Val1")), QString::fromLatin1(gap));
        EXPECT_EQ(ended, 0);
    }
};

using Screen_1680x1050 = ScreenFit;
// Each alias gives the suite its own name, and that name decides the screen size the process runs
// with.
TEST_F(Screen_1680x1050, CoverSizeAndGap) { expectFit("1680-1050", "2600", "180"); }
using Screen_1440x900 = ScreenFit;
TEST_F(Screen_1440x900, CoverSizeAndGap) { expectFit("1440-900", "2100", "160"); }
using Screen_1024x768 = ScreenFit;
TEST_F(Screen_1024x768, CoverSizeAndGap) { expectFit("1024-768", "2300", "140"); }
using Screen_1280x1024 = ScreenFit;
TEST_F(Screen_1280x1024, CoverSizeAndGap) { expectFit("1280-1024", "2450", "240"); }
using Screen_1366x768 = ScreenFit;
// 1366x768 is not among the listed sizes and gets the same 2300 and 140 as 1024x768.
TEST_F(Screen_1366x768, UnlistedScreenGetsTheDefault) { expectFit("1366-768", "2300", "140"); }

using Screen_800x600 = ScreenFit;
// Setting is set to 3000 beforehand, so the final check shows that the refusal wrote nothing over
// it.
TEST_F(Screen_800x600, SmallScreenIsRefusedAndNothingStored) {
    prepareLibrary();
    app::dbpathvar = libraryPath();
    app::apptitle = QStringLiteral("Varlow");
    setSetting(QStringLiteral("Setting"), QStringLiteral("3000"));
    prompter->answerMsgBox(prompts::vbOK);

    app::screenfit();

    ASSERT_EQ(prompter->prompts().size(), 1u);
    EXPECT_EQ(prompter->prompts()[0].text,
              QStringLiteral("Sorry - screen resolutions of less than 1024x768 are not supported!"));
    EXPECT_EQ(prompter->prompts()[0].title, QStringLiteral("Varlow"));
    // ended counts one request to end the program after the refusal.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(setting(QStringLiteral("Setting")), QStringLiteral("3000"));
}

// The genre banner is hidden on screens narrower than 1190 pixels.
class Banner : public UiTest {
protected:
    // One track is added, so the main window is built over a library that is not empty before
    // Label4's visibility is read.
    bool bannerHidden() {
        prepareLibrary();
        addSong({QStringLiteral("A - B"), QStringLiteral("One")});
        return forms::get<form1>().Label4->isHidden();
    }
};
using Screen_1189x900 = Banner;
// 1189 and 1190 pixels sit on each side of the threshold, so the pair pins its exact value.
TEST_F(Screen_1189x900, BannerHidden) { EXPECT_TRUE(bannerHidden()); }
using Screen_1190x900 = Banner;
TEST_F(Screen_1190x900, BannerKept) { EXPECT_FALSE(bannerHidden()); }

} // namespace
