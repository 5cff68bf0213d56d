#include "platform/db/sqlfunctions.h"

#include "platform/db/textcompare.h"
#include "platform/random/random.h"

#include <QDateTime>
#include <QString>

#include <cmath>
#include <memory>
#include <sqlite3.h>

namespace db {

namespace {

QString textArgument(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

int collateText(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return textcompare::compareUtf8(static_cast<const char*>(a), sizeA, static_cast<const char*>(b), sizeB);
}

void deletePattern(void* pattern) {
    delete static_cast<textcompare::LikePattern*>(pattern);
}

// "x LIKE y" calls like(y, x). A pattern that stays the same for the whole statement (a
// literal, a bound value) is folded at its first row and kept by SQLite for the rest.
void like(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    std::unique_ptr<textcompare::LikePattern> folded;
    const auto* pattern = static_cast<const textcompare::LikePattern*>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        folded = std::make_unique<textcompare::LikePattern>(textArgument(args[0]));
        pattern = folded.get();
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    sqlite3_result_int(context, pattern->matchesUtf8(text, sqlite3_value_bytes(args[1])) ? 1 : 0);
    if (folded) sqlite3_set_auxdata(context, 0, folded.release(), deletePattern);
}

// The old engine re-seeded its generator from a negative argument; every row here draws
// the next value of the process-wide generator instead, which gives the random order
// that the callers are after.
void rnd(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_double(context, vbrandom::Rnd());
}

void now(sqlite3_context* context, int, sqlite3_value**) {
    const QByteArray text =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The time of day as a fraction of a day, from a date-time or time text or a date number.
void timeValue(sqlite3_context* context, int, sqlite3_value** args) {
    switch (sqlite3_value_type(args[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double days = sqlite3_value_double(args[0]);
        sqlite3_result_double(context, days - std::floor(days));
        return;
    }
    default:
        break;
    }
    const QString text = textArgument(args[0]).trimmed();
    QTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).time();
    if (!time.isValid()) time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) time = QTime::fromString(text, QStringLiteral("HH:mm"));
    if (!time.isValid()) {
        sqlite3_result_error(context, "Data type mismatch in criteria expression.", -1);
        return;
    }
    sqlite3_result_double(context, time.msecsSinceStartOfDay() / 86400000.0);
}

} // namespace

bool registerSqlFunctions(sqlite3* db) {
    const int deterministic = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_collation(db, textCollation, SQLITE_UTF8, nullptr, collateText) == SQLITE_OK &&
           sqlite3_create_function(db, "like", 2, deterministic, nullptr, like, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(db, "Rnd", -1, SQLITE_UTF8, nullptr, rnd, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "Now", 0, SQLITE_UTF8, nullptr, now, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TimeValue", 1, deterministic, nullptr, timeValue, nullptr, nullptr) ==
               SQLITE_OK;
}

bool readAsOlderVersions(sqlite3* db) {
    return sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, collateText) == SQLITE_OK;
}

} // namespace db
