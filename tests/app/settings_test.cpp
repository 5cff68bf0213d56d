// Writing the settings row from the windows: one policy, a failed write is reported.
#include "app/modules.h"
#include "tests/support/uitest.h"

namespace {

using SaveSettings = UiTest;

// musicFolder lands in Val6 and article in Article; the apostrophe in the value must survive the
// write, and success brings no message.
TEST_F(SaveSettings, WritesTheChangedColumnsWithoutAWord) {
    prepareLibrary();
    app::dbpathvar = libraryPath();
    EXPECT_TRUE(app::saveSettings(
        {{settings::column::musicFolder, QStringLiteral("/music/Bob's/")}, {settings::column::article, 1}}));
    EXPECT_EQ(setting(QStringLiteral("Val6")), QStringLiteral("/music/Bob's/"));
    EXPECT_EQ(setting(QStringLiteral("Article")), QStringLiteral("1"));
    EXPECT_TRUE(prompter->prompts().empty());
}

TEST_F(SaveSettings, AWriteThatFailsIsReportedNeverDropped) {
    prepareLibrary();
    app::apptitle = QStringLiteral("Varlow");
    // One case points at a library file that does not exist, the other names a column the Settings
    // row lacks.
    const struct {
        const char* name;
        QString library;
        QString column;
    } cases[] = {
        {"missing library", libraryPath() + QStringLiteral(".gone"), settings::column::musicFolder},
        {"column the row lacks", libraryPath(), QStringLiteral("NoSuchColumn")},
    };
    // prompts() keeps every message of the test, so the expected count grows by one for each case.
    size_t asked = 0;
    for (const auto& [name, library, column] : cases) {
        SCOPED_TRACE(name);
        app::dbpathvar = library;
        // An answer is queued per case, for the message that a failed write must show.
        prompter->answerMsgBox(prompts::vbOK);
        EXPECT_FALSE(app::saveSettings({{column, QStringLiteral("/music/")}}));
        ASSERT_EQ(prompter->prompts().size(), ++asked);
        EXPECT_TRUE(prompter->prompts().back().text.startsWith(
            QStringLiteral("Varlow could not keep its settings in its library:\n\n") + library));
        EXPECT_EQ(prompter->prompts().back().title, QStringLiteral("Varlow"));
    }
    // The path is set back to the real library to read Val6, which stays empty: neither failed
    // call wrote the folder there.
    app::dbpathvar = libraryPath();
    EXPECT_EQ(setting(QStringLiteral("Val6")), QString());
}

} // namespace
