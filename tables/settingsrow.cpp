#include "tables/settingsrow.h"

#include "platform/db/database.h"

#include <QRegularExpression>

#include <array>

namespace settings {

std::span<const Column> columns() {
    static const std::array<Column, 23> all = {{
        {column::coverSize, &Row::coverSize},
        {column::gap, &Row::gap},
        {column::panelColour, &Row::panelColour},
        {column::noScroll, &Row::noScroll},
        {column::bounce, &Row::bounce},
        {column::background, &Row::background},
        {column::backColour, &Row::backColour},
        {column::textColour, &Row::textColour},
        {column::listFontSize, &Row::listFontSize},
        {column::captionFontSize, &Row::captionFontSize},
        {column::startMode, &Row::startMode},
        {column::jukeRandom, &Row::jukeRandom},
        {column::volume, &Row::volume},
        {column::jukeShuffle, &Row::jukeShuffle},
        {column::skin, &Row::skin},
        {column::panelImage, &Row::panelImage},
        {column::playlistShuffle, &Row::playlistShuffle},
        {column::ownInterface, &Row::ownInterface},
        {column::borders, &Row::borders},
        {column::ripPicture, &Row::ripPicture},
        {column::autoPlay, &Row::autoPlay},
        {column::musicFolder, &Row::musicFolder},
        {column::article, &Row::article},
    }};
    return all;
}

namespace {

// The columns that a query of the row names one by one ("SELECT Setting, Val1 FROM
// Settings"); nothing for any other query.
std::optional<QStringList> namedColumns(const QString& sql) {
    static const QRegularExpression select(
        QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+Settings\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = select.match(sql);
    if (!match.hasMatch() || match.captured(1).trimmed() == u'*') return std::nullopt;
    QStringList names = match.captured(1).split(u',');
    for (QString& name : names)
        name = name.trimmed();
    return names;
}

} // namespace

std::optional<Row> read(db::Database& library, const QString& sql) {
    auto rs = library.OpenRecordset(sql);
    // A library of an older version that could not be brought up to date lacks a column,
    // and a query that names it fails whole: its other columns are then read on their own.
    const std::optional<QStringList> named = rs ? std::nullopt : namedColumns(sql);
    if (named) rs = library.OpenRecordset(row());
    if (!rs || rs->eof()) return std::nullopt;
    Row values;
    // Each column on its own: one that is missing or Null leaves the others readable.
    for (const Column& entry : columns()) {
        if (named && !named->contains(entry.name, Qt::CaseInsensitive)) continue;
        if (const db::Value value = rs->field(entry.name); value && value->canConvert<QString>())
            values.*entry.value = value->toString();
    }
    return values;
}

Changes changed(const Row& before, const Row& after) {
    Changes changes;
    for (const Column& entry : columns()) {
        const std::optional<QString>& value = after.*entry.value;
        if (!value || value == before.*entry.value) continue;
        bool whole = false;
        const int number = value->toInt(&whole);
        const bool numeric = &entry.name == &column::volume || &entry.name == &column::article;
        changes.append({entry.name, numeric && whole ? QVariant(number) : QVariant(*value)});
    }
    return changes;
}

bool write(db::Database& library, const Changes& changes, QString* error, const QString& sql) {
    if (changes.isEmpty()) return true;
    QString reason;
    const auto rs = library.OpenRecordset(sql, &reason);
    bool written = rs && !rs->eof() && rs->Edit();
    for (const auto& [name, value] : changes) {
        if (written && !rs->setField(name, value)) {
            written = false;
            reason = QStringLiteral("The settings have no column %1.").arg(name);
        }
    }
    written = written && rs->Update();
    if (!written && error)
        *error = reason.isEmpty() ? QStringLiteral("The settings row could not be written.") : reason;
    return written;
}

} // namespace settings
