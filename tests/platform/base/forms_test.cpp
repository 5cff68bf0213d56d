#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/style.h"
#include "platform/forms/twips.h"
#include "tests/support/readability.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {

TEST(Captions, ShownAsTheOldToolkitShowedThem) {
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"&File", "File"},
                 {"Rock && Roll", "Rock & Roll"},
                 {"a&&&b", "a&b"},
                 {"trailing&", "trailing"},
                 {"<b>bold</b>", "<b>bold</b>"},
                 {"", ""},
                 {"R&&B && &Soul", "R&B & Soul"}};
    for (const auto& c : cases)
        EXPECT_EQ(forms::shownCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown)) << c.caption;
    EXPECT_EQ(forms::literalCaption(QStringLiteral("R&B")), QStringLiteral("R&&B"));
}

TEST(Twips, FifteenToThePixel) {
    EXPECT_EQ(forms::px(15), 1);
    EXPECT_EQ(forms::px(2300), 153);
    EXPECT_EQ(forms::px(-100), -7);
    EXPECT_EQ(forms::px(7), 0);
    EXPECT_EQ(forms::px(8), 1);
    EXPECT_EQ(forms::twips(100), 1500);
}

TEST(ColourNumbers, BlueGreenRedOrder) {
    EXPECT_EQ(forms::colourFromNumber(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(forms::colourFromNumber(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(forms::colourFromNumber(12556358), QColor(0x46, 0x98, 0xBF));
    EXPECT_EQ(forms::numberFromColour(QColor(0x46, 0x98, 0xBF)), 12556358);
    EXPECT_EQ(forms::colourFromNumber(0x8000000F), QApplication::palette().color(QPalette::Button));
}

TEST(ControlPlacement, InTwips) {
    QWidget parent;
    QWidget child(&parent);
    forms::place(&child, 150, 300, 1500, 450);
    EXPECT_EQ(child.geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(forms::Left(&child), 150);
    forms::setWidth(&child, -30); // a negative size is no size
    EXPECT_EQ(child.width(), 0);
}

// A button painted in a colour on which its caption would not stand out gets a black or
// white caption; a caption that stands out, and any label, keep theirs.
TEST(ControlColours, ButtonCaptionsStayReadable) {
    const struct {
        QColor back;
        QColor fore; // as set before; invalid: the style's own
        QColor caption;
    } cases[] = {
        {Qt::black, QColor(), Qt::white},
        // a dark red
        {QColor(0x25, 0x06, 0x01), QColor(), Qt::white},
        {Qt::white, Qt::blue, Qt::blue},
        {Qt::yellow, Qt::yellow, Qt::black},
        {Qt::black, Qt::yellow, Qt::yellow},
    };
    for (const auto& c : cases) {
        QPushButton button;
        button.setPalette(QApplication::palette());
        QPalette dark = button.palette();
        dark.setColor(QPalette::ButtonText, Qt::black);
        button.setPalette(dark);
        forms::setForeColor(&button, c.fore);
        forms::setBackColor(&button, c.back);
        EXPECT_EQ(button.palette().color(QPalette::ButtonText), c.caption) << qPrintable(c.back.name());
        EXPECT_EQ(forms::BackColor(&button), c.back);
    }
    // A button that cannot be used keeps a caption apart from the one it has when it can,
    // painted while it is disabled or not.
    for (const bool enabled : {false, true}) {
        for (const QColor& back : {QColor(Qt::black), QColor(0x48, 0x96, 0xC8)}) {
            QPushButton button;
            button.setPalette(QApplication::palette());
            button.setEnabled(enabled);
            forms::setBackColor(&button, back);
            const QPalette painted = button.palette();
            EXPECT_NE(painted.color(QPalette::Disabled, QPalette::ButtonText),
                      painted.color(QPalette::Active, QPalette::ButtonText))
                << qPrintable(back.name()) << enabled;
        }
    }
    QLabel label;
    forms::setForeColor(&label, Qt::black);
    forms::setBackColor(&label, Qt::black);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::black));
}

// A mouse event of `type` with `button` at the control's centre, sent as the window
// system would (an event the control ignores goes on to its parent).
void mouse(QWidget* control, QEvent::Type type, Qt::MouseButton button = Qt::NoButton) {
    const QPointF centre = QRectF(control->rect()).center();
    QMouseEvent event(type, centre, control->mapToGlobal(centre), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QApplication::sendEvent(control, &event);
}

TEST(MouseSignals, PicturesRaiseTheirOwnEventsAndTheSecondClickOfADoubleClickIsNone) {
    forms::PictureBox panel;
    forms::place(&panel, 0, 0, 3000, 3000);
    forms::Image* image = forms::newImage(&panel);
    forms::place(image, 0, 0, 1500, 1500);
    // Moves without a button reach only controls that track the mouse, as the window's do.
    panel.setMouseTracking(true);
    image->setMouseTracking(true);
    QSignalSpy downs(image, &forms::Image::MouseDown), clicks(image, &forms::Image::Click),
        moves(image, &forms::Image::MouseMove), panelMoves(&panel, &forms::PictureBox::MouseMove);

    mouse(image, QEvent::MouseMove);
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(panelMoves.size(), 0) << "a move over the picture is no move over the panel";
    mouse(&panel, QEvent::MouseMove);
    EXPECT_EQ(panelMoves.size(), 1);

    mouse(image, QEvent::MouseButtonPress, Qt::RightButton);
    mouse(image, QEvent::MouseButtonRelease, Qt::RightButton);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 2);
    EXPECT_EQ(clicks.size(), 0);

    // A double click: press, release, double click, release.
    mouse(image, QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(image, QEvent::MouseButtonRelease, Qt::LeftButton);
    mouse(image, QEvent::MouseButtonDblClick, Qt::LeftButton);
    mouse(image, QEvent::MouseButtonRelease, Qt::LeftButton);
    ASSERT_EQ(downs.size(), 2);
    EXPECT_EQ(downs[1][0].toInt(), 1);
    EXPECT_EQ(clicks.size(), 1);
    mouse(image, QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(image, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 2);
}

TEST(MouseSignals, LabelsRaiseDownUpMoveAndClick) {
    forms::PictureBox panel;
    forms::place(&panel, 0, 0, 3000, 3000);
    forms::Label* label = forms::newLabel(&panel, QStringLiteral("Rock"));
    forms::place(label, 0, 0, 1500, 300);
    panel.setMouseTracking(true);
    label->setMouseTracking(true);
    QSignalSpy downs(label, &forms::Label::MouseDown), ups(label, &forms::Label::MouseUp),
        clicks(label, &forms::Label::Click), moves(label, &forms::Label::MouseMove),
        panelMoves(&panel, &forms::PictureBox::MouseMove);
    mouse(label, QEvent::MouseMove);
    mouse(label, QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(label, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(panelMoves.size(), 0);
    ASSERT_EQ(downs.size(), 1);
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(ups[0][0].toInt(), 1);
    EXPECT_EQ(clicks.size(), 1);
}

// A fitted label keeps a long caption inside its area: whole lines that fit its width, no
// more of them than its height holds, the last one ended with "…", the whole caption as
// the tool tip. A caption that fits shows as it is.
TEST(FittedLabel, LongCaptionWrapsThenEnds) {
    forms::PictureBox panel;
    panel.show();
    forms::Label* label = forms::newLabel(&panel, QString());
    forms::place(label, 120, 4600, 3735, 540);
    label->setAlignment(Qt::AlignCenter);
    label->setFitted(true);
    label->show();
    const QString name = QStringLiteral("Amélie Poulain && Les Éléphants - ") +
                         QStringLiteral("Chansons d'été élégantes à écouter près de la rivière ").repeated(2);
    label->setCaption(name);
    const QStringList lines = label->text().split(u'\n');
    const QFontMetrics metrics(label->font());
    EXPECT_GE(lines.size(), 1);
    EXPECT_LE(lines.size() * metrics.lineSpacing(), label->contentsRect().height());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Amélie Poulain & Les")));
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    EXPECT_EQ(label->toolTip(), forms::shownCaption(name));

    label->setCaption(QStringLiteral("Amélie - Short"));
    EXPECT_EQ(label->text(), QStringLiteral("Amélie - Short"));
    EXPECT_EQ(label->toolTip(), QString());

    label->setCaption(name); // a larger box takes more of the name
    const int before = label->text().size();
    forms::place(label, 120, 4600, 3735, 2000);
    EXPECT_GT(label->text().size(), before);
}

// Texts that hardly stand out from what lies behind them take the preferred colour, or
// black or white when that does not stand out either; readable ones keep theirs. A check
// box's box stands out from its panel.
TEST(ReadableText, DarkOnDarkAndPaleOnPaleAreRecoloured) {
    struct Case {
        QColor panel, fore, preferred, expected;
    };
    const Case cases[] = {
        {Qt::black, QColor(0x40, 0x00, 0x40), QColor(0xC0, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xC0)},
        {Qt::black, Qt::black, QColor(0x10, 0x10, 0x10), Qt::white},
        {QColor(0xFF, 0xF8, 0xDC), QColor(0xC0, 0xC0, 0xC0), QColor(0xE0, 0xE0, 0xE0), Qt::black},
        {Qt::black, Qt::yellow, Qt::white, Qt::yellow}, // readable already
    };
    for (const Case& c : cases) {
        QWidget window;
        forms::PictureBox panel(&window);
        panel.setAutoFillBackground(true);
        forms::setBackColor(&panel, c.panel);
        QLabel label(QStringLiteral("Rip To:"), &panel);
        QCheckBox box(QStringLiteral("VBR"), &panel);
        QTableWidget table(1, 1, &panel);
        QLineEdit edit(QStringLiteral("Band"), &panel);
        for (QWidget* control : std::initializer_list<QWidget*>{&box, &table, &edit})
            forms::setBackColor(control, c.panel);
        for (QWidget* text : std::initializer_list<QWidget*>{&label, &box, &table, &edit})
            forms::setForeColor(text, c.fore);
        forms::keepTextReadable(&window, c.preferred);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), c.expected) << c.fore.name().toStdString();
        EXPECT_EQ(box.palette().color(QPalette::WindowText), c.expected) << c.fore.name().toStdString();
        EXPECT_EQ(table.horizontalHeader()->palette().color(QPalette::ButtonText), c.expected)
            << c.fore.name().toStdString();
        EXPECT_EQ(edit.palette().color(QPalette::Text), c.expected) << c.fore.name().toStdString();
        // The box of the check box stands out from the panel, its mark from the box.
        EXPECT_NE(box.palette().color(QPalette::Base), c.panel);
        EXPECT_NE(box.palette().color(QPalette::Text), box.palette().color(QPalette::Base));
    }
}

// A panel painted with a gradient is judged by its colours: white text on pale greys is
// not readable.
TEST(ReadableText, APanelsGradientIsWhatLiesBehind) {
    QWidget window;
    forms::PictureBox panel(&window);
    panel.setAutoFillBackground(true);
    QLinearGradient grey(0, 0, 0, 1);
    grey.setColorAt(0, QColor(0xF2, 0xF2, 0xF2));
    grey.setColorAt(1, QColor(0xB8, 0xB8, 0xB8));
    QPalette palette = panel.palette();
    palette.setBrush(QPalette::Window, grey);
    panel.setPalette(palette);
    QLabel label(QStringLiteral("Finished!"), &panel);
    forms::setForeColor(&label, Qt::white);
    forms::keepTextReadable(&window, Qt::white);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::black));
}

// The panel colours of the seven themes, and black and white.
const QColor themePanels[] = {
    QColor(0x0C, 0x68, 0xAC), QColor(0xE6, 0x18, 0x04), Qt::black, QColor(0xA8, 0xA8, 0xA8),
    QColor(0x00, 0x00, 0xB0), QColor(0x46, 0x98, 0xBF), Qt::white};

// The hint of an empty text box, like its text, reads on the box (4.5:1).
TEST(ReadableText, HintsReadOnTheirBox) {
    for (const QColor& panel : themePanels) {
        QWidget window;
        forms::PictureBox picture(&window);
        forms::setBackColor(&picture, panel);
        QLineEdit line(&picture);
        line.setPlaceholderText(QStringLiteral("Composer"));
        QPlainTextEdit lyrics(&picture);
        lyrics.setPlaceholderText(QStringLiteral("Lyrics"));
        forms::keepTextReadable(&window, Qt::white);
        for (const QWidget* box : std::initializer_list<const QWidget*>{&line, &lyrics}) {
            const QPalette& palette = box->palette();
            const QColor base = palette.color(QPalette::Base);
            EXPECT_EQ(base, panel);
            const QColor hint = palette.color(QPalette::PlaceholderText);
            EXPECT_GE(readability::contrast(hint, base), 4.5) << qPrintable(panel.name());
            EXPECT_EQ(hint.alpha(), 255) << qPrintable(panel.name());
            EXPECT_GE(readability::contrast(palette.color(QPalette::Text), base), 4.5)
                << qPrintable(panel.name());
        }
    }
}

// A button that cannot be used shows its caption greyed, apart from the caption it has
// when it can be used and still legible (3:1) on the button, whichever colour the button
// takes, also when a caption colour is given after it.
TEST(ControlColours, GreyedCaptionsStayLegible) {
    for (const QColor& back : themePanels) {
        const QColor readableFore =
            readability::contrast(Qt::white, back) > readability::contrast(Qt::black, back) ? Qt::white
                                                                                            : Qt::black;
        for (const QColor& fore : {QColor(), readableFore}) {
            QPushButton button(QStringLiteral("Rip !"));
            button.setPalette(QApplication::palette());
            forms::setBackColor(&button, back);
            forms::setForeColor(&button, fore);
            const QPalette& palette = button.palette();
            const QColor greyed = palette.color(QPalette::Disabled, QPalette::ButtonText);
            const QColor caption = palette.color(QPalette::Active, QPalette::ButtonText);
            EXPECT_GE(readability::contrast(greyed, back), 3.0)
                << qPrintable(back.name() + ' ' + fore.name());
            EXPECT_NE(greyed, caption) << qPrintable(back.name() + ' ' + fore.name());
        }
        QPushButton button(QStringLiteral("Stop"));
        button.setPalette(QApplication::palette());
        forms::setBackColor(&button, back);
        EXPECT_GE(readability::contrast(button.palette().color(QPalette::Active, QPalette::ButtonText), back),
                  4.5)
            << qPrintable(back.name());
    }
}

TEST(Pictures, UnreadableFileGivesNothing) {
    EXPECT_FALSE(forms::LoadPicture(QString()).has_value());
    EXPECT_FALSE(forms::LoadPicture(QStringLiteral("/no/such/picture.jpg")).has_value());
}

// A picture file read again gives the picture it holds now: one that has not changed
// since it was first read is not decoded again, one rewritten in place, even at its old
// size and with its old modification time (as a copy that keeps times makes it), is.
TEST(Pictures, APictureReadAgainIsTheFileAsItIsNow) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("background.bmp"));
    const QByteArray onDisk = QFile::encodeName(path);
    auto write = [&path](const QColor& colour) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(path, "BMP"));
    };
    write(Qt::red);
    struct stat written {};
    ASSERT_EQ(stat(onDisk.constData(), &written), 0);
    // Only a file left unchanged for a moment is kept: a file being written may change
    // again within one tick of the clock that stamps it.
    QThread::sleep(2);
    const auto first = forms::LoadPicture(path);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(forms::LoadPicture(path)->cacheKey(), first->cacheKey());
    EXPECT_EQ(forms::LoadPicture(path, QSize(4, 4))->size(), QSize(4, 4));

    write(Qt::blue);
    struct stat rewritten {};
    ASSERT_EQ(stat(onDisk.constData(), &rewritten), 0);
    ASSERT_EQ(rewritten.st_ino, written.st_ino);
    ASSERT_EQ(rewritten.st_size, written.st_size);
    const timespec times[2] = {written.st_atim, written.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, onDisk.constData(), times, 0), 0);
    EXPECT_EQ(forms::LoadPicture(path)->toImage().pixelColor(0, 0), QColor(Qt::blue));
    QThread::sleep(2);
    EXPECT_EQ(forms::LoadPicture(path)->toImage().pixelColor(0, 0), QColor(Qt::blue));
}

// A picture given with its stretch paints that stretch as it is (greyed when the control
// is disabled); a control resized since, or a picture set otherwise, paints the picture
// stretched afresh.
TEST(Pictures, AStretchMadeBeforehandIsPaintedAsItIs) {
    forms::Image image;
    image.resize(20, 20);
    QPixmap red(40, 40);
    red.fill(Qt::red);
    QPixmap blue(image.stretchedSize()); // stands for the stretch, told apart from the picture
    blue.fill(Qt::blue);
    image.setPicture(red, blue);
    EXPECT_EQ(image.pixmap().cacheKey(), red.cacheKey());
    auto centre = [&image] { return image.grab().toImage().pixelColor(10, 10); };
    EXPECT_EQ(centre(), QColor(Qt::blue));
    image.setEnabled(false); // the stretch greyed, as the label greys its picture
    QStyleOption option;
    option.initFrom(&image);
    const QPixmap grey = image.style()->generatedIconPixmap(QIcon::Disabled, blue, &option);
    EXPECT_EQ(centre(), grey.toImage().pixelColor(0, 0));
    EXPECT_NE(centre(), QColor(Qt::blue));
    image.setEnabled(true);
    image.resize(30, 30);
    EXPECT_EQ(centre(), QColor(Qt::red));
    QPixmap green(40, 40);
    green.fill(Qt::green);
    image.setPixmap(green);
    EXPECT_EQ(centre(), QColor(Qt::green));
}

// A picture set without its stretch is stretched as a label with scaled contents
// stretches it, enabled or greyed, and a second control showing it at that size paints
// the same.
TEST(Pictures, APictureSetPlainlyIsStretchedAsTheLabelStretchesIt) {
    QImage gradient(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 6, y * 8, 255 - x * 3));
    const QPixmap picture = QPixmap::fromImage(gradient);
    QLabel label;
    label.setScaledContents(true);
    label.setPixmap(picture);
    forms::Image first;
    forms::Image second;
    first.setPixmap(picture);
    second.setPixmap(picture);
    for (QWidget* control : std::initializer_list<QWidget*>{&label, &first, &second})
        control->resize(17, 23);
    for (const bool enabled : {true, false}) {
        for (QWidget* control : std::initializer_list<QWidget*>{&label, &first, &second})
            control->setEnabled(enabled);
        const QImage expected = label.grab().toImage();
        EXPECT_EQ(first.grab().toImage(), expected) << "enabled " << enabled;
        EXPECT_EQ(second.grab().toImage(), expected) << "enabled " << enabled;
    }
}

// A picture painted through a region of several rectangles (the background between a
// page's covers) shows each part as the whole picture has it there, frame included, and
// nothing outside the region.
TEST(Pictures, APicturePaintedInPartsIsThePictureWhereverItShows) {
    QImage gradient(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 4, y * 6, 255 - x * 2));
    forms::Image image;
    image.setFrameShape(QFrame::Box);
    image.resize(60, 40);
    image.setPixmap(QPixmap::fromImage(gradient));
    const QImage whole = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRegion parts = QRegion(0, 0, 10, 7) + QRegion(20, 15, 25, 9) + QRegion(45, 2, 15, 38);
    QImage painted(image.size(), QImage::Format_RGB32);
    painted.fill(Qt::black);
    image.render(&painted, QPoint(), parts);
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            ASSERT_EQ(painted.pixel(x, y), parts.contains(QPoint(x, y)) ? whole.pixel(x, y) : qRgb(0, 0, 0))
                << x << "," << y;
}

// An image whose picture has no transparency covers what lies beneath it, so the window
// need not paint that first; any other picture lets it show through, however it was set.
TEST(Pictures, OnlyAnOpaquePictureHidesWhatLiesBeneath) {
    QWidget panel;
    panel.resize(40, 40);
    panel.setAutoFillBackground(true);
    QPalette yellow;
    yellow.setColor(QPalette::Window, Qt::yellow);
    panel.setPalette(yellow);
    auto* image = new forms::Image(&panel);
    image->setGeometry(10, 10, 20, 20);
    QPixmap red(20, 20);
    red.fill(Qt::red);
    QPixmap clear(20, 20);
    clear.fill(Qt::transparent);
    auto centre = [&panel] { return panel.grab().toImage().pixelColor(20, 20); };

    image->setPixmap(red);
    EXPECT_TRUE(image->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(centre(), QColor(Qt::red));
    image->setPixmap(clear);
    EXPECT_FALSE(image->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(centre(), QColor(Qt::yellow));
    image->setPicture(red, red);
    EXPECT_TRUE(image->testAttribute(Qt::WA_OpaquePaintEvent));
    image->QLabel::setPixmap(clear); // past the image: found out when it is next painted
    centre();
    EXPECT_FALSE(image->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(centre(), QColor(Qt::yellow));
    image->setPixmap(red);
    image->setPixmap(QPixmap());
    EXPECT_FALSE(image->testAttribute(Qt::WA_OpaquePaintEvent));
}

// The disabled look is the base style's to the pixel, whatever the background colour
// (plain, strong or dark shift the ramp differently), and it follows the picture and the
// palette: a changed picture or another colour is greyed afresh, not taken from before.
TEST(Style, GreysDisabledPicturesAsTheBaseStyleDoes) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    forms::Style style(QStyleFactory::create(QStringLiteral("fusion")));
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    QPixmap pixmap = QPixmap::fromImage(picture);
    QImage translucent(16, 16, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 40, 90, 120));
    const QPixmap withAlpha = QPixmap::fromImage(translucent);
    const QColor backgrounds[] = {QColor(239, 239, 239), QColor(250, 20, 10), QColor(10, 230, 20),
                                  QColor(0, 0, 255),     QColor(30, 30, 40),  QColor(128, 128, 128),
                                  QColor(Qt::white)};
    for (const QColor& background : backgrounds) {
        QStyleOption option;
        option.palette.setColor(QPalette::Disabled, QPalette::Window, background);
        for (const QPixmap& shown : {pixmap, withAlpha}) {
            const QImage expected = fusion->generatedIconPixmap(QIcon::Disabled, shown, &option).toImage();
            const QImage greyed = style.generatedIconPixmap(QIcon::Disabled, shown, &option).toImage();
            EXPECT_EQ(greyed.format(), expected.format()) << background.name().toStdString();
            EXPECT_EQ(greyed, expected) << background.name().toStdString();
        }
    }
    QStyleOption option;
    const QImage before = style.generatedIconPixmap(QIcon::Disabled, pixmap, &option).toImage();
    pixmap.fill(Qt::black);
    EXPECT_EQ(style.generatedIconPixmap(QIcon::Disabled, pixmap, &option).toImage(),
              fusion->generatedIconPixmap(QIcon::Disabled, pixmap, &option).toImage());
    EXPECT_NE(style.generatedIconPixmap(QIcon::Disabled, pixmap, &option).toImage(), before);
}

// A window that counts its life-cycle events.
class Counted : public forms::Form {
public:
    int loads = 0;
    int activations = 0;
    int unloads = 0;
    bool refuse = false;

protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    void Form_Unload(int& Cancel) override {
        ++unloads;
        Cancel = refuse ? 1 : 0;
    }
};
class Other : public Counted {};

class FormLife : public ::testing::Test {
protected:
    void TearDown() override {
        forms::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::setEndHandler({});
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(FormLife, TouchLoadsOnceAndUnloadStartsAfresh) {
    Counted& first = forms::get<Counted>();
    EXPECT_EQ(first.loads, 1);
    EXPECT_EQ(&forms::get<Counted>(), &first);
    EXPECT_TRUE(forms::isLoaded<Counted>());

    forms::Unload(first);
    EXPECT_EQ(first.unloads, 1); // still alive until the event loop turns
    EXPECT_FALSE(forms::isLoaded<Counted>());

    Counted& second = forms::get<Counted>();
    EXPECT_EQ(second.loads, 1);
    EXPECT_EQ(forms::loadedForms().size(), 1u);
}

TEST_F(FormLife, CancelKeepsTheWindow) {
    Counted& window = forms::get<Counted>();
    window.refuse = true;
    forms::Unload(window);
    EXPECT_TRUE(forms::isLoaded<Counted>());
}

TEST_F(FormLife, ModalShowReturnsWhenUnloaded) {
    Counted& owner = forms::get<Counted>();
    Other& dialog = forms::get<Other>();
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = dialog.isModal() && dialog.isVisible();
        forms::Unload(dialog);
    });
    dialog.ShowModal(&owner);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(forms::isLoaded<Other>());
}

TEST_F(FormLife, ModalShowReturnsWhenHidden) {
    Other& dialog = forms::get<Other>();
    QTimer::singleShot(0, [&] { dialog.hide(); });
    dialog.ShowModal();
    EXPECT_TRUE(forms::isLoaded<Other>());
    EXPECT_FALSE(dialog.isModal());
}

// Window managers keep a window above its owner only when it is marked transient for it,
// which Qt does for dialog-type windows; a window shown again stays visible.
TEST_F(FormLife, AnOwnedWindowStaysAboveItsOwner) {
    Counted& owner = forms::get<Counted>();
    Other& owned = forms::get<Other>();
    owner.Show();
    owned.show();
    owned.Show(&owner);
    EXPECT_EQ(owned.windowType(), Qt::Dialog);
    ASSERT_NE(owned.windowHandle(), nullptr);
    EXPECT_EQ(owned.windowHandle()->transientParent(), owner.windowHandle());
    EXPECT_TRUE(owned.isVisible());
    EXPECT_EQ(owner.windowType(), Qt::Window);
}

TEST_F(FormLife, TitleBarCloseUnloads) {
    Counted& window = forms::get<Counted>();
    window.show();
    window.close();
    EXPECT_EQ(window.unloads, 1);
    EXPECT_FALSE(forms::isLoaded<Counted>());
}

TEST_F(FormLife, ActivationComesOnlyFromAnotherWindowOfOurs) {
    Counted& first = forms::get<Counted>();
    Other& second = forms::get<Other>();
    first.Show();
    settle();
    ASSERT_TRUE(first.isActiveWindow()) << "the platform gives no activation";
    EXPECT_EQ(first.activations, 1);

    second.Show(&first);
    settle();
    first.activateWindow();
    settle();
    EXPECT_EQ(first.activations, 2); // back from another window of ours

    QMessageBox box;
    box.show();
    box.activateWindow();
    settle();
    box.hide();
    first.activateWindow();
    settle();
    EXPECT_EQ(first.activations, 2); // back from a message box: no activation
}

TEST_F(FormLife, EndIsRecordedInTests) {
    int ended = 0;
    forms::setEndHandler([&] { ++ended; });
    forms::End();
    EXPECT_EQ(ended, 1);
}

} // namespace
