/*
 * Tests that app::ripskin paints the ripper window from the colour and picture settings held in
 * app. Each test sets those globals, calls ripskin and reads the resulting palettes back. TearDown
 * clears the settings, so no later test inherits a look. The last test walks every theme and hands
 * the opened ripper to the readability checker.
 */
#include "tests/ripper/ripperfixture.h"

#include "app/modules.h"
#include "controls/slider.h"
#include "options/skins.h"
#include "options/themes.h"
#include "platform/forms/label.h"
#include "platform/forms/twips.h"
#include "ripper/VarlowRip.h"
#include "tests/support/readability.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class RipSkin : public RipperTest {
protected:
    void SetUp() override {
        RipperTest::SetUp();
        // A single disc image with one short track gives the ripper a drive.
        images.add("disc", {{twoSeconds}});
        // Panel yellow, window green, text blue, as colour numbers &H00BBGGRR: the text
        // reads on both.
        app::panelcolour = "65535";
        app::backcolour = "65280";
        app::textcolour = "16711680";
        // With no picture path, the track list should have no texture, which the first test
        // checks.
        app::rippicpath.clear();
    }
    void TearDown() override {
        // These settings are app globals and outlive the test, so they are emptied before the base
        // teardown closes the forms.
        app::panelcolour.clear();
        app::backcolour.clear();
        app::textcolour.clear();
        app::rippicpath.clear();
        RipperTest::TearDown();
    }
    static QColor colour(const QWidget* control, QPalette::ColorRole role) {
        return control->palette().color(role);
    }
};

TEST_F(RipSkin, ColoursTheRipperFromTheLook) {
    app::ripskin();
    const VarlowRip& rip = forms::get<VarlowRip>();
    // The expected colours follow from SetUp's numbers: the window as green, the panel as yellow,
    // the text as blue.
    EXPECT_EQ(colour(&rip, QPalette::Window), QColor(Qt::green));
    for (const QWidget* control :
         std::initializer_list<const QWidget*>{rip.Text1, rip.cboDevices, rip.txtdest}) {
        EXPECT_EQ(colour(control, QPalette::Base), QColor(Qt::yellow));
        EXPECT_EQ(colour(control, QPalette::Text), QColor(Qt::blue));
    }
    EXPECT_EQ(colour(rip.lblMP3Bit, QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(colour(rip.froToWMA, QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(colour(rip.cmdRip, QPalette::Button), QColor(Qt::yellow));
    // Command1 takes the window colour, while cmdRip takes the panel colour.
    EXPECT_EQ(colour(rip.Command1, QPalette::Button), QColor(Qt::green));
    // The progress bars are compared as raw colour numbers, through their ForeColor and BackColor
    // accessors rather than palettes.
    EXPECT_EQ(rip.Progc->ForeColor(), 65535);
    EXPECT_EQ(rip.PrgTotal->ForeColor2(), 16711680);
    EXPECT_EQ(rip.PrgTotal->BackColor(), 65280);
    EXPECT_EQ(colour(rip.lvwTracks, QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(colour(rip.lvwTracks, QPalette::Text), QColor(Qt::blue));
    // A null texture image means the track list has no picture brush.
    EXPECT_TRUE(rip.lvwTracks->palette().brush(QPalette::Base).textureImage().isNull());
}

TEST_F(RipSkin, ABlackPanelGivesTheTrackListTheTooltipColour) {
    // Only the panel colour changes here: the text boxes still take it as black, while the track
    // list does not.
    app::panelcolour = "0";
    app::ripskin();
    const VarlowRip& rip = forms::get<VarlowRip>();
    EXPECT_EQ(colour(rip.lvwTracks, QPalette::Base), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(colour(rip.Text1, QPalette::Base), QColor(Qt::black));
}

TEST_F(RipSkin, TheTrackListShowsTheRipperPicture) {
    app::rippicpath = testenv::home() + "/rip.png";
    // The picture is a single colour, so whichever texture pixel is sampled reads yellow if the
    // picture was loaded.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(app::rippicpath));
    app::ripskin();
    const QBrush brush = forms::get<VarlowRip>().lvwTracks->palette().brush(QPalette::Base);
    EXPECT_EQ(brush.textureImage().pixelColor(1, 1), QColor(Qt::yellow));
}

// Every label, box and caption of the ripper reads in each theme, on the theme's picture
// behind the track list; "Rip !" and "Stop", which wait for the titles, show greyed but legible.
TEST_F(RipSkin, EveryTextReadsInEveryTheme) {
    VarlowRip& rip = open();
    // The button must still be disabled while the themes are tried, so its greyed caption is among
    // the texts judged.
    ASSERT_FALSE(rip.cmdRip->isEnabled());
    for (const options::Theme& theme : options::themes()) {
        SCOPED_TRACE(theme.caption.toStdString());
        // Each theme goes through the same string settings, and ripskin runs again on the one open
        // window, so each pass repaints over the previous look.
        app::panelcolour = QString::number(theme.panel);
        app::textcolour = QString::number(theme.text);
        app::backcolour = QString::number(theme.window);
        // The theme's ripper picture is named relative to the copied program folder.
        app::rippicpath = programFolder + '/' + theme.ripper;
        app::ripskin();
        // Comparing against "" puts every unreadable text into the failure message, one per line.
        EXPECT_EQ(readability::unreadable(&rip).toStdString(), "");
    }
}

} // namespace
