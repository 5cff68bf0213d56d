/*
 * Holds the helpers that every window shares: text formatting, first-run screen sizing, the exit
 * guard, lenient value conversions, library access and colour numbers kept as text. Every library
 * helper opens its own database for a single call, so callers never share a connection. The
 * conversions return std::nullopt where they cannot read a value, so the caller keeps the value it
 * had. Saving settings reports any failure to the user itself rather than leaving it to the
 * caller.
 */
#include "app/modules.h"

#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/prompts/prompts.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace app {

QString timeformat(double seconds) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12)
        return QStringLiteral("0:00");
    // Minutes are truncated and the rest is floored. For example, 125.7 gives 2 minutes and
    // floor(5.7) = 5, so the result is "2:05". The 1e12 bound keeps the casts to long long in
    // range.
    const long long minutes = static_cast<long long>(std::trunc(seconds / 60));
    const long long rest = static_cast<long long>(std::floor(seconds - 60.0 * static_cast<double>(minutes)));
    const QString secondsText = rest < 10 ? QStringLiteral("0%1").arg(rest) : QString::number(rest);
    return QString::number(minutes) + u':' + secondsText;
}

QString plainName(const QString& storedName) {
    // Most names hold no "&": they are shared as they are, not copied (lists show hundreds).
    if (!storedName.contains(u'&')) return storedName;
    // The replace works on a copy: "Tom && Jerry" becomes "Tom & Jerry".
    return QString(storedName).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

std::optional<QString> multireplace(const QString& text, int compare, const QStringList& pairs) {
    if (pairs.size() % 2 != 0)
        return std::nullopt;
    // Any compare value other than 1 matches exactly.
    const Qt::CaseSensitivity sensitivity = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result = text;
    // Pairs apply in order, so a later pair sees the output of earlier ones. With pairs a→b then
    // b→c, "a" becomes "c". A pair whose search entry is empty is skipped.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        if (!pairs[i].isEmpty())
            result.replace(pairs[i], pairs[i + 1], sensitivity);
    return result;
}

void screenfit() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    // Gives the screen size as text such as "1920-1080". With no primary screen, QSize() gives
    // "-1--1", which matches no case below.
    const QString resolution = QString::number(size.width()) + u'-' + QString::number(size.height());

    // Any resolution not listed keeps these values, which are the same as for 1024-768.
    int coverSize = 2300;
    int gap = 140;
    if (resolution == QLatin1String("1680-1050")) {
        coverSize = 2600;
        gap = 180;
    } else if (resolution == QLatin1String("800-600")) {
        prompts::MsgBox(QStringLiteral("Sorry - screen resolutions of less than 1024x768 are not supported!"),
                        prompts::vbOKOnly, apptitle);
        // Only exactly 800-600 is refused. The return skips the message and the save, so nothing
        // is stored.
        forms::End();
        return;
    } else if (resolution == QLatin1String("1440-900")) {
        coverSize = 2100;
        gap = 160;
    } else if (resolution == QLatin1String("1024-768")) {
        coverSize = 2300;
        gap = 140;
    } else if (resolution == QLatin1String("1280-1024")) {
        coverSize = 2450;
        gap = 240;
    }

    prompts::MsgBox(QStringLiteral("Varlow has attempted to adjust the album cover size to fit your screen "
                                   "resolution of ") +
                        resolution +
                        QStringLiteral(" : - you can change this quickly and easily on the Settings Screen "
                                       "(click on \"Options\").  It is strongly recommended that you restart "
                                       "this program before continuing"),
                    prompts::vbOKOnly, apptitle);

    // Writes to the row that settings::rowAtScreenFit opens. With no owner window, any error box
    // has no parent.
    saveSettings({{settings::column::coverSize, QString::number(coverSize)},
                  {settings::column::gap, QString::number(gap)}},
                 nullptr, settings::rowAtScreenFit());
}

namespace {

// Released at process end, after every window is gone.
struct ExitGuard {
    ~ExitGuard() { exitguard(); }
};

} // namespace

void initcontrols() {
    // The static guard is built on the first call only. It is destroyed at static destruction
    // after main returns, which runs exitguard.
    static bool armed = false;
    if (!armed) {
        armed = true;
        static ExitGuard guard;
    }
}

long exitguard() {
    // Linux shows no system fault dialog for a process that fails in its final
    // teardown, so there is nothing to switch off here.
    return 0;
}

std::optional<QString> CStr(const db::Value& value) {
    // A Null field gives std::nullopt, not an empty string.
    if (!value)
        return std::nullopt;
    return value->toString();
}

std::optional<int> CInt(const db::Value& value) {
    return CInt(CStr(value));
}

std::optional<bool> CBool(const db::Value& value) {
    return CBool(CStr(value));
}

std::optional<int> CInt(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    bool ok = false;
    // The text is parsed as a double, so " 7 " and "3.5" are accepted. Rounding halves to even
    // makes 2.5 give 2 and 3.5 give 4. Values outside the int range give std::nullopt.
    const double number = text->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(number)); // halves to the even neighbour
}

std::optional<bool> CBool(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    // "True" and "False" are matched in any case first. Otherwise any number counts, nonzero being
    // true: "-1" gives true, "0" false and "yes" std::nullopt.
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number != 0;
}

std::unique_ptr<db::Database> openLibrary() { return db::Database::OpenDatabase(dbpathvar); }

std::unique_ptr<db::Recordset> openQuery(const QString& sql) {
    const auto library = openLibrary();
    return library ? library->OpenRecordset(sql, db::Recordset::Type::Snapshot) : nullptr;
}

std::optional<settings::Row> readSettings(const QString& sql) {
    auto library = openLibrary();
    return library ? settings::read(*library, sql) : std::nullopt;
}

bool saveSettings(const settings::Changes& changes, QWidget* owner, const QString& sql) {
    // An empty change list succeeds without opening the library.
    if (changes.isEmpty()) return true;
    QString error;
    // Unlike openLibrary, this asks for the error text so the message can show why the open or
    // write failed. The path is always shown; the error text only when one was given.
    auto library = db::Database::OpenDatabase(dbpathvar, &error);
    if (library && settings::write(*library, changes, &error, sql)) return true;
    prompts::MsgBox(QStringLiteral("Varlow could not keep its settings in its library:\n\n") + dbpathvar +
                        (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error),
                    prompts::vbExclamation, apptitle, owner);
    return false;
}

std::optional<long long> colourNumber(const QString& text) {
    bool ok = false;
    // Only decimal text is read, with surrounding spaces allowed: " 255 " gives 255, while
    // hexadecimal notation gives nothing.
    const long long value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

QColor colourFromText(const QString& text) {
    const auto number = colourNumber(text);
    return number ? forms::colourFromNumber(*number) : QColor();
}

} // namespace app
