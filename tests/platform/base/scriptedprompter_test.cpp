/*
 * Tests for prompts: which answers each MsgBox buttons value allows and which one counts as
 * cancel, and ScriptedPrompter, which installScripted puts in place of the default QtPrompter.
 * Each prompt then takes the next queued answer of its own kind and is recorded with its
 * arguments. A prompt with no such answer, or one whose answer is no button of the box, is
 * reported in unexpected() and given the cancel result. The fixture installs nullptr after each
 * test, which puts the QtPrompter back, so a script never outlives its test.
 */
#include "platform/prompts/prompts.h"
#include "platform/prompts/qtprompter.h"
#include "platform/prompts/scriptedprompter.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using prompts::ScriptedPrompter;
using Kind = ScriptedPrompter::Kind;

class ScriptedPrompterTest : public ::testing::Test {
protected:
    void TearDown() override { prompts::install(nullptr); }
};

// Icon flags such as vbQuestion or vbCritical added to a buttons value change neither the answers
// nor the cancel one, and the unlisted value 9 gives the same as vbOKOnly.
TEST(PromptAnswers, ButtonSetsGiveTheirAnswersAndACancelLikeOne) {
    using namespace prompts;
    const struct {
        int buttons;
        QList<int> answers;
        int cancel;
    } cases[] = {
        {vbOKOnly, {vbOK}, vbOK},
        {vbOKCancel, {vbOK, vbCancel}, vbCancel},
        {vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}, vbAbort},
        {vbYesNoCancel, {vbYes, vbNo, vbCancel}, vbCancel},
        {vbYesNo + vbQuestion, {vbYes, vbNo}, vbNo},
        {vbRetryCancel + vbCritical, {vbRetry, vbCancel}, vbCancel},
        {vbInformation, {vbOK}, vbOK},
        {9, {vbOK}, vbOK},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(possibleAnswers(c.buttons), c.answers) << c.buttons;
        EXPECT_EQ(cancelAnswer(c.buttons), c.cancel) << c.buttons;
    }
}

TEST_F(ScriptedPrompterTest, AnswersInOrderAndRecordsEveryPrompt) {
    ScriptedPrompter& script = prompts::installScripted();
    // Answers are queued in call order, one per prompt below; std::nullopt scripts an input box
    // the user cancelled.
    script.answerMsgBox(prompts::vbCancel)
        .answerInputBox(QString("Party Mix"))
        .answerInputBox(std::nullopt)
        .answerOpenFile("/music/cover.jpg")
        .answerColour(QColor(Qt::red))
        .answerFont(QFont("DejaVu Sans", 12))
        .answerFolder("/music");
    QWidget owner;

    EXPECT_EQ(prompts::MsgBox("Are you sure?", prompts::vbOKCancel, "Varlow", &owner), prompts::vbCancel);
    EXPECT_EQ(prompts::InputBox("Enter a name", "Varlow", "yes"), "Party Mix");
    EXPECT_EQ(prompts::InputBox("Again"), std::nullopt);
    EXPECT_EQ(prompts::OpenFile("", "JPG files (*.jpg)|*.JPG", "/music/a"), "/music/cover.jpg");
    EXPECT_EQ(prompts::ChooseColour(Qt::blue), QColor(Qt::red));
    EXPECT_EQ(prompts::ChooseFont(QFont("Arial", 9))->pointSize(), 12);
    EXPECT_EQ(prompts::BrowseForFolder("Locate the area that contains your music files"), "/music");

    // Every queued answer has been used, none reported and none left; each record keeps what its
    // prompt was called with: owner, default text, filter, start folder, starting colour and font.
    EXPECT_TRUE(script.unexpected().isEmpty());
    EXPECT_EQ(script.pendingAnswers(), 0);
    const auto& asked = script.prompts();
    ASSERT_EQ(asked.size(), 7u);
    EXPECT_EQ(asked[0].kind, Kind::MsgBox);
    EXPECT_EQ(asked[0].text, "Are you sure?");
    EXPECT_EQ(asked[0].title, "Varlow");
    EXPECT_EQ(asked[0].buttons, prompts::vbOKCancel);
    EXPECT_EQ(asked[0].owner, &owner);
    EXPECT_EQ(asked[1].defaultText, "yes");
    EXPECT_EQ(asked[3].filter, "JPG files (*.jpg)|*.JPG");
    EXPECT_EQ(asked[3].startFolder, "/music/a");
    EXPECT_EQ(asked[4].colour, QColor(Qt::blue));
    EXPECT_EQ(asked[5].font.family(), "Arial");
    EXPECT_EQ(asked[6].kind, Kind::BrowseForFolder);
    EXPECT_EQ(asked[6].title, "Locate the area that contains your music files");
}

TEST_F(ScriptedPrompterTest, APromptWithoutAnswerIsReportedAndCancelled) {
    ScriptedPrompter& script = prompts::installScripted();

    // With nothing queued, each prompt gets its cancel result: vbNo for a yes/no box, vbOK for an
    // OK-only one, nullopt for input, colour and font, an empty path for files and folders; all
    // seven are reported and still recorded.
    EXPECT_EQ(prompts::MsgBox("Delete?", prompts::vbYesNo), prompts::vbNo);
    EXPECT_EQ(prompts::MsgBox("Done", prompts::vbOKOnly), prompts::vbOK);
    EXPECT_EQ(prompts::InputBox("Name?"), std::nullopt);
    EXPECT_EQ(prompts::OpenFile("", "", ""), "");
    EXPECT_EQ(prompts::ChooseColour(Qt::blue), std::nullopt);
    EXPECT_EQ(prompts::ChooseFont(QFont()), std::nullopt);
    EXPECT_EQ(prompts::BrowseForFolder(""), "");

    EXPECT_EQ(script.unexpected().size(), 7);
    EXPECT_TRUE(script.unexpected().first().contains("Delete?"));
    EXPECT_EQ(script.prompts().size(), 7u);
}

TEST_F(ScriptedPrompterTest, AnAnswerOfAnotherKindIsNotTakenByTheWrongPrompt) {
    ScriptedPrompter& script = prompts::installScripted();
    script.answerInputBox(QString("yes"));

    // The queued input-box answer is not spent on the message box, which is reported and gets
    // vbCancel; the next input box still receives "yes".
    EXPECT_EQ(prompts::MsgBox("Removed.", prompts::vbOKCancel), prompts::vbCancel);
    ASSERT_EQ(script.unexpected().size(), 1);
    EXPECT_TRUE(script.unexpected().first().contains("input box"));

    EXPECT_EQ(prompts::InputBox("Are you sure?"), "yes");
    EXPECT_EQ(script.unexpected().size(), 1);
}

TEST_F(ScriptedPrompterTest, AnAnswerThatIsNoButtonOfTheBoxIsReported) {
    ScriptedPrompter& script = prompts::installScripted();
    script.answerMsgBox(prompts::vbYes);

    // vbYes is no button of an OK-only box, so the box is reported and answered vbOK.
    EXPECT_EQ(prompts::MsgBox("Track not found!", prompts::vbOKOnly), prompts::vbOK);
    EXPECT_EQ(script.unexpected().size(), 1);
}

TEST_F(ScriptedPrompterTest, InstallingNothingRestoresTheQtPrompter) {
    // Before anything is installed, current() is a QtPrompter.
    EXPECT_NE(dynamic_cast<prompts::QtPrompter*>(&prompts::current()), nullptr);
    ScriptedPrompter& script = prompts::installScripted();
    EXPECT_EQ(&prompts::current(), &script);
    prompts::install(nullptr);
    EXPECT_NE(dynamic_cast<prompts::QtPrompter*>(&prompts::current()), nullptr);
}

} // namespace
