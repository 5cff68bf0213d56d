/*
 * Turns the key=value lines of a CD database entry into artist, album and numbered titles: parse
 * joins repeated DTITLE and TTITLEn values first and only then unescapes and trims them, so
 * escapes and blanks split across lines survive.
 */
#include "platform/cd/cddbentry.h"

#include <QMap>

namespace cd {
namespace {

// The most tracks a disc can hold; TTITLE indices run from 0 to one less.
constexpr int mostTracks = 99;

// A backslash before n or t gives a newline or tab, and before anything else gives that character,
// so two backslashes become one; a backslash that ends the value is kept as it is.
QString unescaped(const QString& value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else
            text += next;
    }
    return text;
}

} // namespace

CddbEntry CddbEntry::parse(const QStringList& lines) {
    QString discTitle;
    // QMap keeps the indices sorted, so tracks come out in ascending order whatever order the
    // lines arrived in.
    QMap<int, QString> titles;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("DTITLE")) {
            discTitle += value;
        } else if (key.startsWith(QLatin1String("TTITLE"))) {
            bool isNumber = false;
            // "TTITLE12" gives 12; a bare "TTITLE" or "TTITLEx" fails toInt and is dropped.
            const int index = key.mid(6).toInt(&isNumber);
            if (isNumber && index >= 0 && index < mostTracks) titles[index] += value;
        }
    }

    CddbEntry entry;
    discTitle = unescaped(discTitle).trimmed();
    // "A / B / C" gives artist "A" and album "B / C".
    const qsizetype slash = discTitle.indexOf(QLatin1String(" / "));
    entry.artist = slash < 0 ? discTitle : discTitle.left(slash).trimmed();
    entry.album = slash < 0 ? discTitle : discTitle.mid(slash + 3).trimmed();
    for (auto title = titles.cbegin(); title != titles.cend(); ++title)
        entry.tracks.append({title.key() + 1, unescaped(title.value()).trimmed()});
    return entry;
}

} // namespace cd
