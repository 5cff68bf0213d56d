#include "platform/db/dialect.h"

#include "platform/db/schema.h"
#include "platform/db/sqlfunctions.h"
#include "platform/db/textcompare.h"

#include <QRegularExpression>

namespace db::dialect {

namespace {

constexpr auto caseless = QRegularExpression::CaseInsensitiveOption;

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

bool wordAt(const QString& sql, qsizetype i, QStringView word) {
    const qsizetype end = i + word.size();
    return end <= sql.size() &&
           QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
           (i == 0 || !isWordChar(sql[i - 1])) && (end == sql.size() || !isWordChar(sql[end]));
}

// The first position from `from` on, at the top level (outside literals, quoted names and
// parentheses), where `at` holds; -1 if none.
template <typename Predicate> qsizetype findTopLevelWhere(const QString& sql, qsizetype from, Predicate at) {
    int depth = 0;
    for (qsizetype i = from; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (opensQuote(c)) {
            i = skipQuoted(sql, i);
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && at(i)) {
            return i;
        }
    }
    return -1;
}

// The position of a keyword at the top level, or -1.
qsizetype findTopLevel(const QString& sql, QStringView word, qsizetype from = 0) {
    return findTopLevelWhere(sql, from, [&](qsizetype i) { return wordAt(sql, i, word); });
}

// Where "ORDER BY" starts and where its keys start, or {-1, -1}.
std::pair<qsizetype, qsizetype> findOrderBy(const QString& sql) {
    for (qsizetype at = findTopLevel(sql, u"ORDER"); at >= 0; at = findTopLevel(sql, u"ORDER", at + 1)) {
        qsizetype by = at + 5;
        while (by < sql.size() && sql[by].isSpace())
            ++by;
        if (wordAt(sql, by, u"BY")) return {at, by + 2};
    }
    return {-1, -1};
}

QString withoutTrailingSemicolons(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    return sql;
}

QString quotedLiteral(QString text) {
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The word that ends just before `end` (skipping spaces), or the character there when it
// is no word character; "" at the start of the text.
QString tokenBefore(const QString& sql, qsizetype end) {
    while (end > 0 && sql[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && isWordChar(sql[start - 1]))
        --start;
    return start < end ? sql.mid(start, end - start) : sql.mid(end - 1, end > 0 ? 1 : 0);
}

QString tokenAfter(const QString& sql, qsizetype start) {
    while (start < sql.size() && sql[start].isSpace())
        ++start;
    qsizetype end = start;
    while (end < sql.size() && isWordChar(sql[end]))
        ++end;
    return end > start ? sql.mid(start, end - start) : sql.mid(start, start < sql.size() ? 1 : 0);
}

// Whether "column LIKE 'pattern'" at [start, end) stands as a condition of its own: what
// comes before and after it binds less tightly than LIKE, so that it may be replaced by a
// condition in parentheses. (After "AND" it might be the upper bound of a BETWEEN.)
bool standsAlone(const QString& sql, qsizetype start, qsizetype end) {
    static const QStringList before = {"",    "(",  ",",    "WHERE", "AND",  "OR",
                                       "NOT", "ON", "WHEN", "THEN",  "ELSE", "HAVING"};
    static const QStringList after = {"",      ")",    ";",    "AND",  "OR",  "ORDER", "GROUP",  "HAVING",
                                      "LIMIT", "THEN", "WHEN", "ELSE", "END", "UNION", "EXCEPT", "INTERSECT"};
    const QString previous = tokenBefore(sql, start);
    if (previous.compare(u"AND", Qt::CaseInsensitive) == 0 && sql.contains(u"BETWEEN", Qt::CaseInsensitive))
        return false;
    return before.contains(previous, Qt::CaseInsensitive) &&
           after.contains(tokenAfter(sql, end), Qt::CaseInsensitive);
}

// The condition that answers "column LIKE 'pattern'" through an index on the column: a
// pattern without wildcards is an equality under the library's collation, and one that
// starts with plain ASCII characters before its first wildcard is a range of that
// collation (every text that folds to a start of "abc" sorts from "abc" to before "abd").
// LIKE itself still decides every row; "" when the index cannot help.
QString indexedCondition(const QString& column, const QString& pattern, const QString& like) {
    const QString folded = textcompare::fold(pattern);
    const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(textCollation);
    if (!folded.contains(u'*') && !folded.contains(u'?'))
        return QStringLiteral("(%1 = %2%3 AND %4)").arg(column, quotedLiteral(pattern), collate, like);
    qsizetype fixed = 0;
    while (fixed < folded.size() && folded[fixed].unicode() < 0x7F && folded[fixed] != u'*' &&
           folded[fixed] != u'?')
        ++fixed;
    if (fixed == 0) return {};
    const QString from = folded.left(fixed);
    QString to = from;
    to.back() = QChar(to.back().unicode() + 1);
    return QStringLiteral("(%1 >= %2%3 AND %1 < %4%3 AND %5)")
        .arg(column, quotedLiteral(from), collate, quotedLiteral(to), like);
}

// Every "column LIKE 'pattern'" on a text column of the library's collation that can use an
// index on the column, made to. (Another column would compare a number with the pattern's
// start as a number, or has no index of that collation to use.)
QString likeThroughIndexes(const QString& sql) {
    // Most texts (every write among them) hold no LIKE at all.
    if (!sql.contains(QLatin1String("LIKE"), Qt::CaseInsensitive)) return sql;
    static const QRegularExpression likeOfColumn(
        QStringLiteral(R"(((?:[A-Za-z_]\w*\.)?([A-Za-z_]\w*))\s+LIKE\s+'((?:[^']|'')*)')"), caseless);
    QString result;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (opensQuote(sql[i])) {
            i = skipQuoted(sql, i);
            continue;
        }
        if (i > 0 && (isWordChar(sql[i - 1]) || sql[i - 1] == u'.')) continue;
        const QRegularExpressionMatch match = likeOfColumn.match(
            sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch() || !comparesAsText(match.captured(2)) ||
            !standsAlone(sql, i, match.capturedEnd()))
            continue;
        const QString pattern = match.captured(3).replace(QStringLiteral("''"), QStringLiteral("'"));
        const QString condition = indexedCondition(match.captured(1), pattern, match.captured(0));
        if (condition.isEmpty()) continue;
        result += sql.mid(copied, i - copied) + condition;
        copied = match.capturedEnd();
        i = copied - 1;
    }
    return result + sql.mid(copied);
}

// The parts of a list separated by commas at the top level, trimmed.
QStringList splitTopLevel(const QString& list) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype comma;
         (comma = findTopLevelWhere(list, start, [&](qsizetype i) { return list[i] == u','; })) >= 0;
         start = comma + 1)
        parts << list.mid(start, comma - start).trimmed();
    parts << list.mid(start).trimmed();
    return parts;
}

// Whether the text may begin "DELETE" or "SELECT [DISTINCT] TOP": beyond its LIKEs, only
// such a text is translated. Its first words tell, so that the many texts that are
// neither (every look-up by a name among them) are not parsed at all.
bool mayChange(const QString& sql) {
    qsizetype at = 0;
    const auto next = [&sql, &at](QStringView word) {
        while (at < sql.size() && sql[at].isSpace())
            ++at;
        if (!wordAt(sql, at, word)) return false;
        at += word.size();
        return true;
    };
    if (next(u"DELETE")) return true;
    if (!next(u"SELECT")) return false;
    next(u"DISTINCT");
    return next(u"TOP");
}

// An order key split into its expression and what follows it (" DESC", " ASC NULLS LAST", "").
std::pair<QString, QString> splitDirection(const QString& key) {
    static const QRegularExpression direction(
        QStringLiteral(R"(\s+(?:ASC|DESC)(?:\s+NULLS\s+(?:FIRST|LAST))?$|\s+NULLS\s+(?:FIRST|LAST)$)"),
        caseless);
    const QRegularExpressionMatch match = direction.match(key);
    if (!match.hasMatch()) return {key, QString()};
    return {key.left(match.capturedStart()), u' ' + match.captured().trimmed()};
}

} // namespace

bool opensQuote(QChar c) {
    return c == u'\'' || c == u'"' || c == u'[' || c == u'`';
}

qsizetype skipQuoted(const QString& sql, qsizetype start) {
    const QChar open = sql[start];
    const QChar close = open == u'[' ? QChar(u']') : open;
    for (qsizetype i = start + 1; i < sql.size(); ++i) {
        if (sql[i] != close) continue;
        if (close != u']' && i + 1 < sql.size() && sql[i + 1] == close) {
            ++i; // a doubled quote stands for itself
            continue;
        }
        return i;
    }
    return sql.size();
}

std::optional<Select> parseSelect(const QString& sql) {
    static const QRegularExpression head(QStringLiteral(R"(^\s*SELECT\s+(DISTINCT\s+)?(?:TOP\s+(\d+)\s+)?)"),
                                         caseless);
    const QRegularExpressionMatch match = head.match(sql);
    if (!match.hasMatch()) return std::nullopt;
    Select select;
    select.distinct = match.hasCaptured(1);
    if (match.hasCaptured(2)) select.top = match.captured(2).toInt();

    const QString body = withoutTrailingSemicolons(sql.mid(match.capturedEnd()));
    const qsizetype fromAt = findTopLevel(body, u"FROM");
    select.list = (fromAt < 0 ? body : body.left(fromAt)).trimmed();
    const QString rest = fromAt < 0 ? QString() : body.mid(fromAt);
    const auto [orderAt, keysAt] = findOrderBy(rest);
    select.from = (orderAt < 0 ? rest : rest.left(orderAt)).trimmed();
    if (orderAt >= 0) select.orderBy = rest.mid(keysAt).trimmed();
    select.grouped = findTopLevel(select.from, u"GROUP") >= 0;

    static const QRegularExpression oneTable(
        QStringLiteral(R"(^FROM\s+([A-Za-z_][A-Za-z0-9_]*)(?:\s+(?:WHERE|GROUP|HAVING)\b[\s\S]*)?$)"),
        caseless);
    const QRegularExpressionMatch table = oneTable.match(select.from);
    if (table.hasMatch()) select.table = table.captured(1);
    return select;
}

std::optional<CopyIn> parseCopyIn(const QString& sql) {
    static const QRegularExpression copyIn(
        QStringLiteral(
            R"(^\s*SELECT\s+\*\s+INTO\s+([A-Za-z_]\w*)\s+FROM\s+([A-Za-z_]\w*)\s+IN\s+'((?:[^']|'')*)'\s*;?\s*$)"),
        caseless);
    const QRegularExpressionMatch match = copyIn.match(sql);
    if (!match.hasMatch()) return std::nullopt;
    return CopyIn{match.captured(1), match.captured(2),
                  match.captured(3).replace(QStringLiteral("''"), QStringLiteral("'"))};
}

QString translate(const QString& text, std::optional<TopCut>* cut) {
    if (cut) cut->reset();
    const QString sql = likeThroughIndexes(text);
    if (!mayChange(sql)) return sql;
    static const QRegularExpression deleteAll(QStringLiteral(R"(^\s*DELETE\s+\*\s+FROM\b)"), caseless);
    if (const QRegularExpressionMatch match = deleteAll.match(sql); match.hasMatch())
        return QStringLiteral("DELETE FROM") + sql.mid(match.capturedEnd());

    const std::optional<Select> select = parseSelect(sql);
    if (!select || !select->top) return sql;
    if (select->orderBy.isEmpty() || select->distinct) {
        const QString order =
            select->orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + select->orderBy;
        return QStringLiteral("SELECT %1%2 %3%4 LIMIT %5")
            .arg(select->distinct ? QStringLiteral("DISTINCT ") : QString(), select->list, select->from,
                 order, QString::number(*select->top));
    }
    // Each key becomes a result column that the order refers to by name, so that it is
    // worked out once a row (a random key draws once) and read back to tell the ties.
    const QStringList keys = splitTopLevel(select->orderBy);
    QString list = select->list;
    QStringList order;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto [key, direction] = splitDirection(keys[i]);
        const QString name = QStringLiteral("varlow_key%1").arg(i + 1);
        list += QStringLiteral(", %1 AS %2").arg(key, name);
        order << name + direction;
    }
    if (cut) *cut = TopCut{*select->top, int(keys.size())};
    return QStringLiteral("SELECT %1 %2 ORDER BY %3")
        .arg(list, select->from, order.join(QStringLiteral(", ")));
}

} // namespace db::dialect
