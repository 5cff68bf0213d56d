#include "windows/reportpages.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "tables/song.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace app {
namespace {

// The three row layouts: artists and genres (name and value), songs (a wider name
// cell), albums (a name only).
enum class Layout { Ranked, Songs, Albums };

// A colour text as the page writes it; nothing when the text is no colour number.
std::optional<QString> pageColour(const QString& text) {
    const auto number = colourNumber(text);
    if (!number) return std::nullopt;
    return htmlcolour(static_cast<qint32>(*number));
}

// An artist or album name (or a play count) as page text: the doubled "&" that the
// library keeps for captions is undone, then the text is escaped so that it cannot add
// markup.
QString shown(const QString& text) {
    return app::plainName(text).toHtmlEscaped();
}

QString today() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

class Page {
public:
    explicit Page(Layout layout)
        : layout(layout), B(pageColour(backcolour)), P(pageColour(panelcolour)), T(pageColour(textcolour)) {}

    // The page's head: the logo, the title and, on the albums page, the counts.
    void head(const QString& title, const QString& counts = QString()) {
        add(B, QStringLiteral("<BODY bgcolor="), QStringLiteral(">"));
        add(P, QStringLiteral(R"(<TABLE WIDTH="598" align="center" CELLPADDING="2" BGCOLOR=)"),
            QStringLiteral(R"(><TR><TD WIDTH="150" VALIGN=TOP>)"));
        lines << QStringLiteral(R"(<IMG SRC=")") +
                     shell::assetPath(QStringLiteral("files/logo.jpg")).toHtmlEscaped() +
                     QStringLiteral(R"(">)");
        const QString titleCell =
            QStringLiteral(R"(</TD><TD WIDTH="450"  VALIGN=TOP><FONT FACE="Verdana" FONT COLOR=)");
        add(T, titleCell, QStringLiteral(">"));
        lines << title + today();
        add(T, titleCell, QStringLiteral(">"));
        if (!counts.isNull()) lines << counts;
        lines << QStringLiteral("</TD></TR></TABLE><BR>");
    }

    // One row block: its number n, the name and (but on the albums page) the value,
    // both already in page text.
    void row(int n, const QString& name, const QString& value = QString()) {
        add(B,
            QStringLiteral(
                R"(<TABLE WIDTH="600" ALIGN="Center" CELLPADDING="2" CELLSPACING="0" BORDER="0" BGCOLOR=)"),
            QStringLiteral(" >"));
        add(P,
            QStringLiteral(
                R"(<TR><TD WIDTH="75" VALIGN=TOP><P><TABLE WIDTH="100%" CELLPADDING="2" CELLSPACING="0" BORDER="0" BGCOLOR=)"),
            QStringLiteral(">"));
        add(T,
            QStringLiteral(
                R"(<TR><TD WIDTH="100%" VALIGN=TOP>  <FONT FACE="Arial,Helvetica,Monaco" FONT COLOR=)"),
            QStringLiteral(" > ") + QString::number(n));
        const QString nameWidth = layout == Layout::Albums ? QStringLiteral("525") : QStringLiteral("450");
        add(P,
            QStringLiteral(R"(</TD></TR></TABLE></TD><TD WIDTH=")") + nameWidth +
                QStringLiteral(R"(" VALIGN=TOP><P><TABLE WIDTH="100%" BGCOLOR=)"),
            QStringLiteral(R"( CELLPADDING="2" CELLSPACING="0" BORDER="0"><TR>)"));
        const QString nameCell = layout == Layout::Ranked ? QStringLiteral("60%") : QStringLiteral("100%");
        add(T,
            QStringLiteral(R"(<TD WIDTH=")") + nameCell +
                QStringLiteral(R"(" VALIGN=TOP>   <FONT FACE="Arial,Helvetica,Monaco" FONT COLOR=)"),
            QStringLiteral(">"));
        lines << name;
        if (layout == Layout::Albums) {
            lines << QStringLiteral("</FONT></TD></TR></TABLE></TD></TR></TABLE>");
            return;
        }
        lines << QStringLiteral("</FONT></TD></TR></TABLE></TD>");
        lines << (layout == Layout::Songs ? QStringLiteral(R"(<TD WIDTH="75" VALIGN=TOP><P>)")
                                          : QStringLiteral(R"(<TD WIDTH="75" VALIGN=TOP>)"));
        add(P, QStringLiteral(R"(<TABLE WIDTH="100%" BGCOLOR = )"),
            QStringLiteral(R"( CELLPADDING = "2" CELLSPACING = "0" border = "0" <TR>)"));
        const QString valueWidth = layout == Layout::Songs ? QStringLiteral("75") : QStringLiteral("20");
        add(T,
            QStringLiteral(R"(<TD WIDTH=")") + valueWidth +
                QStringLiteral(R"(" VALIGN=TOP> <FONT FACE="Arial, Helvetica, Monaco" FONT COLOR=)"),
            QStringLiteral(">"));
        lines << value;
        lines << QStringLiteral("</FONT></TD></TR></TABLE></TD>");
        lines << QStringLiteral("</TR></TABLE>");
    }

    // Replaces the page file at once with the whole page, then opens it. A page that
    // cannot be written is reported and not opened.
    bool save(const QString& fileName) {
        lines << QStringLiteral(" </P></BODY>");
        const QString path = SpecialFolderPath(shell::CSIDL_COMMON_DOCUMENTS) + u'/' + fileName;
        // The byte-order mark tells every browser that the page is UTF-8.
        QByteArray bytes("\xEF\xBB\xBF");
        for (const QString& line : lines)
            bytes += line.toUtf8() + "\r\n";
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            prompts::MsgBox(QStringLiteral("The report page could not be written:\n\n") +
                                QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + file.errorString(),
                            prompts::vbExclamation, apptitle);
            return false;
        }
        shell::openExternally(path);
        return true;
    }

private:
    // A line that carries a colour drops out of the page when the colour is unusable.
    void add(const std::optional<QString>& colour, const QString& before, const QString& after) {
        if (colour) lines << before + *colour + after;
    }

    Layout layout;
    std::optional<QString> B, P, T;
    QStringList lines;
};

// The number of rows of a query, as text; "" when it fails.
QString rowCount(const QString& sql) {
    const auto library = openLibrary();
    const auto count = library ? library->CountRows(sql) : std::nullopt;
    return count ? QString::number(*count) : QString();
}

// A play count as a value cell: the number with a blank on each side.
QString countCell(const QString& number) {
    return u' ' + number.toHtmlEscaped() + u' ';
}

} // namespace

LibraryCounts libraryCounts() {
    return {rowCount(songs::everyRowToCount()), rowCount(songs::artistNames()),
            rowCount(songs::albumNamesUnsorted())};
}

QString htmlcolour(qint32 colour) {
    const QString s = QStringLiteral("%1").arg(quint32(colour) & 0xFFFFFFu, 6, 16, QChar(u'0')).toUpper();
    return u'#' + s.mid(4, 2) + s.mid(2, 2) + s.mid(0, 2);
}

bool topartistspage() {
    const form1& main = forms::get<form1>();
    if (main.Artistcount->ListCount() == 0) return false;
    Page page(Layout::Ranked);
    page.head(QStringLiteral(
        "List of top 30 played artists (list will be shorter if fewer than 30 artists have been "
        "played!) - "));
    // The lists run in descending order of plays: the first artist without plays ends them.
    for (int n = 1; n <= 30 && n <= main.Artistcount->ListCount(); ++n) {
        const QString plays = main.artist2->List(n - 1);
        bool number = false;
        const double count = plays.trimmed().toDouble(&number);
        if (!number || count == 0) break;
        page.row(n, shown(main.Artistcount->List(n - 1)), shown(plays));
    }
    return page.save(QStringLiteral("topartists.htm"));
}

bool topgenrespage() {
    const auto genres = openQuery(songs::genreCounts());
    Page page(Layout::Ranked);
    page.head(QStringLiteral("List of Genres found in Collection - "));
    for (int n = 1; genres && !genres->eof(); ++n, genres->MoveNext()) {
        const db::Value genre = genres->field(0);
        page.row(n, genre ? genre->toString().toHtmlEscaped() : QStringLiteral("No Genre"),
                 countCell(genres->text(1)));
    }
    return page.save(QStringLiteral("topgenres.htm"));
}

bool albumspage() {
    if (forms::get<form1>().ListAlbums->ListCount() == 0) return false;
    const LibraryCounts counts = libraryCounts();
    Page page(Layout::Albums);
    page.head(QStringLiteral("This inventory was generated by Varlow on: "),
              QStringLiteral("Artists found: ") + counts.artists + QStringLiteral("<BR>Albums found: ") +
                  counts.albums + QStringLiteral("<BR>Tracks found: ") + counts.tracks);
    const auto names = openQuery(songs::albumNamesUnsorted());
    for (int n = 1; names && !names->eof(); ++n, names->MoveNext())
        page.row(n, shown(names->text(0)));
    return page.save(QStringLiteral("albums.htm"));
}

bool topsongspage() {
    Page page(Layout::Songs);
    page.head(
        QStringLiteral("List of top 100 played songs (list will be shorter if fewer than 100 songs have been "
                       "played!) - "));
    const auto tracks = openQuery(songs::tracksByPlays());
    // Unplayed tracks (a Null count) sort last: the first of them ends the list.
    for (int n = 1; n <= 100 && tracks && !tracks->eof() && tracks->field(2); ++n, tracks->MoveNext())
        page.row(n, shown(tracks->text(0) + QStringLiteral("  (") + tracks->text(1) + u')'),
                 countCell(tracks->text(2)));
    return page.save(QStringLiteral("topsongs.htm"));
}

} // namespace app
