/*
 * Returns the SQL texts on the one-row table Settings as fixed strings. Each caller keeps its own
 * spelling of the same whole-row query. copyFrom is the only one that takes a value, and it quotes
 * that value.
 */
#include "tables/settings.h"

#include "platform/db/database.h"

namespace settings {

QString row() {
    return QStringLiteral("SELECT * from Settings");
}
QString rowAtScreenFit() {
    return QStringLiteral("SELECT * from settings");
}
QString rowAtShutDown() {
    return QStringLiteral("SELECT  * FROM Settings");
}
QString rowOfOptions() {
    return QStringLiteral("SELECT * From Settings");
}

// The columns are named one by one, so settings::read falls back to row() when a column is missing
// and then keeps only the ones listed here.
QString thumbsColumns() {
    return QStringLiteral(
        "SELECT Setting, Val1, Val2, Val3, Val4, Val5, Colours, Fonts, v12, v13, v14, v15, v16, v17, "
        "v18, v19, v20, wmp, spare, sp2 FROM Settings");
}

QString backgroundColumn() {
    return QStringLiteral("SELECT val5 from Settings");
}
QString startModeColumn() {
    return QStringLiteral("SELECT v14 FROM Settings");
}

// The file name is passed through db::SqlQuote inside the single quotes that IN needs.
QString copyFrom(const QString& file) {
    return QStringLiteral("SELECT * INTO Settings FROM Settings IN '") + db::SqlQuote(file) +
           QStringLiteral("';");
}

} // namespace settings
