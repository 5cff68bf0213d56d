#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

// The pictures and pages that ship beside the program, checked where the build puts them.

// Sizes read as "150x150" in failure messages.
void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << 'x' << size.height();
}

namespace {

const QString programDir = QStringLiteral(VARLOW_PROGRAM_DIR);

struct Picture {
    QString path; // relative to the program folder, or a resource path
    QSize size;
};

QList<Picture> namedPictures() {
    return {
        {"files/logo.jpg", {150, 150}},       {"files/case.jpg", {300, 300}},
        {"files/nocover.jpg", {300, 300}},    {"files/vis.jpg", {1600, 1000}},
        {"files/aqua.jpg", {1600, 1000}},     {"files/drape.jpg", {1600, 1000}},
        {"files/gradient.jpg", {1600, 1000}}, {"files/fill1.jpg", {1280, 800}},
        {"files/marble.jpg", {1280, 800}},    {"files/metal.jpg", {1280, 800}},
        {":/dialogstart.png", {160, 160}},
    };
}

const QStringList skinFolders = {"Default",   "Black-Vista", "Base-Line", "Metal-Bar",
                                 "Grey-Face", "Warm",        "Rainbow",   "Clear-Blue",
                                 "Purple",    "Red-Fire",    "Chrome",    "Green-Thing"};

// The button pictures are drawn at the size of the image controls that show them.
const QList<std::pair<QString, QSize>> skinButtons = {
    {"mode", {150, 30}}, {"options", {150, 30}}, {"left", {75, 30}}, {"right", {75, 30}}, {"q", {30, 30}}};

QImage load(const QString& path) {
    return QImage(path.startsWith(':') ? path : programDir + '/' + path);
}

QSize resourceSize(const QVariant& resource) {
    if (resource.typeId() == QMetaType::QPixmap) return resource.value<QPixmap>().size();
    if (resource.typeId() == QMetaType::QImage) return resource.value<QImage>().size();
    return {};
}

TEST(Assets, EveryPictureBesideTheProgramLoadsAtItsSize) {
    for (const auto& picture : namedPictures()) {
        SCOPED_TRACE(picture.path.toStdString());
        const QImage image = load(picture.path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), picture.size);
    }
    EXPECT_LE(QFileInfo(programDir + "/files/vis.jpg").size(), 150 * 1024);

    for (const auto& folder : skinFolders) {
        for (const auto& [stem, size] : skinButtons) {
            SCOPED_TRACE((folder + '/' + stem).toStdString());
            const QImage up = load("skins/" + folder + '/' + stem + "-up.gif");
            const QImage down = load("skins/" + folder + '/' + stem + "-dn.gif");
            ASSERT_FALSE(up.isNull());
            ASSERT_FALSE(down.isNull());
            EXPECT_EQ(up.size(), size);
            EXPECT_EQ(down.size(), size);
            // the panel colour shows round the button, and the button changes under the mouse
            EXPECT_EQ(up.pixelColor(0, 0).alpha(), 0);
            EXPECT_EQ(down.pixelColor(0, 0).alpha(), 0);
            EXPECT_NE(up, down);
        }
    }
    // The themes write some skin names in other cases; each must find exactly one folder.
    const QStringList shipped = QDir(programDir + "/skins").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QStringList themeSkins = {"Base-line", "Red-fire",    "Black-Vista", "metal-bar",
                                    "default",   "black-vista", "base-line"};
    for (const QString& name : themeSkins) {
        const auto folders = std::count_if(shipped.begin(), shipped.end(), [&](const QString& folder) {
            return folder.compare(name, Qt::CaseInsensitive) == 0;
        });
        EXPECT_EQ(folders, 1) << name.toStdString();
    }
    // A "User" folder would make the settings window offer a skin that nobody installed.
    EXPECT_FALSE(shipped.contains("User", Qt::CaseInsensitive));
}

struct Page {
    QString name;
    std::optional<int> fitsIn; // the square in pixels the page is shown in, when it is that small
};

TEST(Assets, LocalPagesRenderWithEveryReferenceResolved) {
    const QString files = programDir + "/files/";
    const QList<Page> pages = {{"help.htm", {}}, {"copy.htm", {}}, {"scan1.htm", 230}, {"scan2.htm", 230}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name.toStdString());
        QFile file(files + page.name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_FALSE(html.contains("<script", Qt::CaseInsensitive));

        QTextDocument document;
        document.setBaseUrl(QUrl::fromLocalFile(files));
        document.setHtml(html);
        EXPECT_FALSE(document.toPlainText().trimmed().isEmpty());

        QSet<QString> anchors;
        QStringList links;
        int images = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat()) {
                    const QString source = format.toImageFormat().name();
                    EXPECT_TRUE(
                        resourceSize(document.resource(QTextDocument::ImageResource, QUrl(source))).isValid())
                        << "missing picture " << source.toStdString();
                    ++images;
                }
                for (const QString& name : format.anchorNames())
                    anchors.insert(name);
                if (!format.anchorHref().isEmpty()) links.append(format.anchorHref());
            }
        }
        EXPECT_GT(images, 0);
        // Only links within the page: the help window is no web browser.
        for (const QString& link : links) {
            EXPECT_TRUE(link.startsWith('#') && anchors.contains(link.mid(1))) << link.toStdString();
        }
        if (page.fitsIn) {
            document.setTextWidth(*page.fitsIn);
            EXPECT_LE(document.size().height(), *page.fitsIn);
        }
    }
}

} // namespace
