/*
 * Checks the glue between the tag component and the tagscan window. ReadTags fills boxes from a
 * file's attributes and records each attribute's index in the box's Tag; it also counts picture
 * attributes, shows one of them and returns a tags::ResultCode. The Glue fixture loads the scanner
 * window after startWithOneTrack, and tests set txtSourceFile before calling ReadTags.
 * cTags_ReadTags is also driven directly with single events, and errortext is checked against a
 * table of result codes.
 */
#include "tests/library/scannertest.h"

#include "library/tagscan.h"
#include "platform/forms/label.h"
#include "platform/tags/resultcode.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class Glue : public ScannerTest {
protected:
    tagscan& scanner() {
        startWithOneTrack();
        return forms::get<tagscan>();
    }
    // Returns the colour of pixel (8, 8) of the label's pixmap, which tells the red and blue
    // pictures apart.
    static QRgb shownColour(const QLabel* image) { return image->pixmap().toImage().pixel(8, 8); }
};

TEST_F(Glue, TagsFillTheirBoxesWithTheirIndices) {
    tagscan& window = scanner();
    const QString file = music(QStringLiteral("one.mp3"));
    makeTrack(file, {{QStringLiteral("Title"), QStringLiteral("Don't & Stop")},
                     {QStringLiteral("Author"), QStringLiteral("Zoë")},
                     {QStringLiteral("WM/TrackNumber"), QStringLiteral("3/12")},
                     {QStringLiteral("WM/Lyrics"), QStringLiteral("la la")},
                     {QStringLiteral("WM/Composer"), QStringLiteral("Someone")}});
    // The album box is given text first, to show that an attribute missing from the file leaves
    // its box alone.
    window.txtAlbum->setText(QStringLiteral("kept"));
    window.txtSourceFile->setCaption(file);

    EXPECT_EQ(window.ReadTags(file), tags::ResultCode::Success);

    EXPECT_EQ(window.txtTitle->text(), QStringLiteral("Don't & Stop"));
    EXPECT_EQ(window.txtArtist->text(), QStringLiteral("Zoë"));
    EXPECT_EQ(window.txtTrackNum->text(), QStringLiteral("3/12"));
    EXPECT_EQ(window.txtlyric->toPlainText(), QStringLiteral("la la"));
    EXPECT_EQ(window.txtComposer->text(), QStringLiteral("Someone"));
    EXPECT_EQ(window.txtAlbum->text(),
              QStringLiteral("kept")); // the file has no album: the box keeps its text
    EXPECT_EQ(tagscan::Tag(window.txtAlbum), QString());
    // Indices in the component's numbering: Title, Author, ..., TrackNumber, ..., Lyrics, ..., Composer.
    EXPECT_EQ(tagscan::Tag(window.txtTitle), QStringLiteral("0"));
    EXPECT_EQ(tagscan::Tag(window.txtArtist), QStringLiteral("1"));
    EXPECT_EQ(tagscan::Tag(window.txtTrackNum), QStringLiteral("2"));
    EXPECT_EQ(tagscan::Tag(window.txtlyric), QStringLiteral("3"));
    EXPECT_EQ(tagscan::Tag(window.txtComposer), QStringLiteral("4"));
    // The file holds no picture attribute, so the count is zero and hasPicture stays false.
    EXPECT_EQ(window.lblnumofpics->Caption(), QStringLiteral("0 picture tags."));
    EXPECT_FALSE(window.hasPicture);
}

TEST_F(Glue, TwoPicturesAreCountedAndTheSecondIsShown) {
    tagscan& window = scanner();
    const QString file = music(QStringLiteral("two.mp3"));
    // Red comes first and blue second, so a blue pixel shows that the second picture is the one
    // displayed.
    makeTrack(file, {{QStringLiteral("Title"), QStringLiteral("T")}},
              {picture(Qt::red), picture(Qt::blue, "PNG")});
    window.txtSourceFile->setCaption(file);

    window.ReadTags(file);

    EXPECT_TRUE(window.hasPicture);
    EXPECT_EQ(window.pictureCount, 2);
    EXPECT_EQ(window.lblnumofpics->Caption(), QStringLiteral("2 picture tags."));
    EXPECT_EQ(qBlue(shownColour(window.ImgCover)), 255);
    EXPECT_EQ(qRed(shownColour(window.ImgCover)), 0);
    EXPECT_EQ(tagscan::Tag(window.ImgCover), QStringLiteral("2")); // after the one text attribute
    // Showing the picture leaves no temporary cover file in programFolder.
    EXPECT_TRUE(QDir(programFolder).entryList({QStringLiteral("tmp_cover_pic*")}).isEmpty());

    // Reading a file without pictures empties the picture again.
    const QString plain = music(QStringLiteral("plain.mp3"));
    makeTrack(plain);
    window.txtSourceFile->setCaption(plain);
    window.ReadTags(plain);
    // Reading a file with no pictures clears the image and resets the count.
    EXPECT_TRUE(window.ImgCover->pixmap().isNull());
    EXPECT_EQ(window.lblnumofpics->Caption(), QStringLiteral("0 picture tags."));
}

TEST_F(Glue, EventValues) {
    tagscan& window = scanner();
    window.cTags_ReadTags(1, QStringLiteral("Author"), QStringLiteral("STRING"), QStringLiteral("Band"));
    // A second event named "author" in lower case leaves "Band" in place, and an unknown attribute
    // fills no box.
    window.cTags_ReadTags(1, QStringLiteral("author"), QStringLiteral("STRING"), QStringLiteral("other"));
    window.cTags_ReadTags(9, QStringLiteral("WM/Unknown"), QStringLiteral("STRING"), QStringLiteral("x"));
    EXPECT_EQ(window.txtArtist->text(), QStringLiteral("Band"));
    EXPECT_EQ(tagscan::Tag(window.txtArtist), QStringLiteral("1"));

    window.cTags_ReadTags(4, QStringLiteral("WM/TrackNumber"), QStringLiteral("DWORD"), QStringLiteral("7"));
    EXPECT_EQ(window.txtTrackNum->text(), QStringLiteral("7"));
    // A DWORD value keeps only the part before the comma ("8,0" gives "8"), while a STRING keeps
    // "9,1" whole.
    window.cTags_ReadTags(4, QStringLiteral("WM/TrackNumber"), QStringLiteral("DWORD"),
                          QStringLiteral("8,0"));
    EXPECT_EQ(window.txtTrackNum->text(), QStringLiteral("8"));
    window.cTags_ReadTags(4, QStringLiteral("WM/TrackNumber"), QStringLiteral("STRING"),
                          QStringLiteral("9,1"));
    EXPECT_EQ(window.txtTrackNum->text(), QStringLiteral("9,1"));

    // A picture counts only when its type is BINARY; a STRING event with that name does not set
    // hasPicture.
    window.cTags_ReadTags(5, QStringLiteral("WM/Picture"), QStringLiteral("STRING"), QString());
    EXPECT_FALSE(window.hasPicture);
    window.cTags_ReadTags(5, QStringLiteral("WM/Picture"), QStringLiteral("BINARY"), QString());
    EXPECT_TRUE(window.hasPicture);
}

TEST_F(Glue, UnreadableFilesGiveTheirCodeAndNoValues) {
    tagscan& window = scanner();
    const QString corrupt = music(QStringLiteral("corrupt.mp3"));
    // The corrupt file is 2000 bytes of 'x' with an audio extension, and notes.txt is a type with
    // no tag reader.
    writeFile(corrupt, QByteArray(2000, 'x'));
    const QString other = music(QStringLiteral("notes.txt"));
    writeFile(other, "text");
    struct Case {
        QString file;
        tags::ResultCode code;
    };
    const Case cases[] = {{music(QStringLiteral("missing.mp3")), tags::ResultCode::FailedToOpenFile},
                          {corrupt, tags::ResultCode::InvalidOrCorruptData},
                          {other, tags::ResultCode::NotImplemented}};
    for (const Case& c : cases) {
        window.txtTitle->setText(QStringLiteral("before"));
        window.txtSourceFile->setCaption(c.file);
        EXPECT_EQ(window.ReadTags(c.file), c.code) << c.file.toStdString();
        // No failed read touches the boxes or the picture count.
        EXPECT_EQ(window.txtTitle->text(), QStringLiteral("before"));
        EXPECT_EQ(window.lblnumofpics->Caption(), QStringLiteral("0 picture tags."));
    }
}

// Each code in the table maps to its message, and codes absent from it give an empty string.
TEST(ErrorText, EveryResultCode) {
    const std::pair<quint32, const char*> table[] = {
        {0, "Success."},
        {12, "Binary file not found."},
        {0x80000001, "Function is not yet implemented."},
        {0x80000003, "Invalid argument sent to a function."},
        {0x80000008, "Unspecified error."},
        {0x8000FFFF, "Unspecified error."},
        {0x80004003, "Invalid pointer."},
        {0x8007000E, "Not enough memory to complete the task."},
        {0xC00D0018, "Error writing to a file.."},
        {0xC00D001D, "Failed to open a file."},
        {0xC00D0025, "The requested resource is in use."},
        {0xC00D002B, "The request is not valid in the current state."},
        {0xC00D002F, "Invalid or corrupt data was encountered."},
        {0xC00D0BBB, "The output media format is invalid."},
        {0xC00D0BBC, "The object must be fully configured before audio samples can be processed."},
        {0xC00D0BC6, "The profile is not valid."},
        {0xC00D0BCF, "There are no more samples in the current range."},
        {0xC00D1B5E, "No matching element is found in the list."},
        {0xC00D0BC1, "The picture is too large for this file's tag."},
        {1, ""},
        {0x80000002, ""},
        {0xFFFFFFFF, ""},
    };
    for (const auto& [code, text] : table)
        EXPECT_EQ(tagscan::errortext(code), QString::fromLatin1(text)) << std::hex << code;
}

} // namespace
