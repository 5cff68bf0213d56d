#include "platform/db/recordset.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/pendingreads.h"
#include "platform/db/statement.h"
#include "platform/db/support.h"
#include "platform/db/textcompare.h"

#include <algorithm>
#include <map>
#include <vector>

namespace db {

namespace {

struct Column {
    QString name;   // as the query names it
    QString origin; // the table column it comes from; "" for an expression
};

// Whether every row of the query is one row of one table, column for column (no DISTINCT,
// GROUP BY, TOP, aggregate or expression), so that it can be written back.
bool isEditable(const std::optional<dialect::Select>& select, const Statement& query) {
    if (!select || select->distinct || select->top || select->grouped || select->table.isEmpty())
        return false;
    if (query.columnCount() == 0) return false;
    for (int i = 0; i < query.columnCount(); ++i) {
        if (query.columnTable(i).compare(select->table, Qt::CaseInsensitive) != 0 ||
            query.columnOrigin(i).isEmpty())
            return false;
    }
    return true;
}

// Whether two order keys put their rows at the same place, as SQLite orders them: Nulls
// together, numbers by value, texts by the key column's collation (any but BINARY is the
// library's caseless comparison).
bool tied(const Value& a, const Value& b, bool caseless) {
    if (!a || !b) return !a && !b;
    const int typeA = a->typeId();
    const int typeB = b->typeId();
    const bool numberA = typeA == QMetaType::LongLong || typeA == QMetaType::Double;
    const bool numberB = typeB == QMetaType::LongLong || typeB == QMetaType::Double;
    if (numberA || numberB) {
        if (!numberA || !numberB) return false;
        if (typeA == QMetaType::LongLong && typeB == QMetaType::LongLong)
            return a->toLongLong() == b->toLongLong();
        return a->toDouble() == b->toDouble();
    }
    if (typeA != typeB) return false;
    if (typeA == QMetaType::QString && caseless)
        return textcompare::compare(a->toString(), b->toString()) == 0;
    return *a == *b;
}

// The end of a "TOP n ... ORDER BY": the first n rows and those tied with the n-th,
// told by the order keys in the query's last columns.
class TopRows {
public:
    TopRows(const dialect::TopCut& cut, const Statement& query) : cut(cut) {
        for (int i = query.columnCount() - cut.keys; i < query.columnCount(); ++i) {
            const QString collation = query.columnCollation(i);
            caseless.push_back(!collation.isEmpty() &&
                               collation.compare(u"BINARY", Qt::CaseInsensitive) != 0);
        }
    }

    // Whether the row the query is on, the `taken`-th from 0, is kept. Once one is not,
    // none after it is.
    bool keeps(qsizetype taken, const Statement& query) {
        const int first = query.columnCount() - cut.keys;
        if (taken < cut.rows) {
            if (taken == cut.rows - 1) {
                last.clear();
                for (int i = 0; i < cut.keys; ++i)
                    last.push_back(query.column(first + i));
            }
            return true;
        }
        if (last.empty()) return false; // TOP 0
        for (int i = 0; i < cut.keys; ++i) {
            if (!tied(query.column(first + i), last[size_t(i)], caseless[size_t(i)])) return false;
        }
        return true;
    }

private:
    dialect::TopCut cut;
    std::vector<bool> caseless;
    std::vector<Value> last; // the keys of the n-th row
};

} // namespace

struct Recordset::Impl final : PendingRead {
    enum class Editing { None, Edit, AddNew };

    std::shared_ptr<Connection> connection;
    std::vector<Column> columns;
    // The query while it has rows left to read: the rows are read as moves reach them.
    std::optional<Statement> reader;
    // Where a "TOP n ... ORDER BY" ends its rows.
    std::optional<TopRows> top;
    // A read-only recordset holds its values...
    std::vector<std::vector<Value>> rows;
    // ...an editable one the rowids of its table's rows, and reads the current one.
    QString table;
    std::vector<qint64> keys;
    std::vector<bool> deleted;
    std::optional<Statement> fetch;
    std::optional<std::vector<Value>> current;
    // The values of the row a move has just read, kept while the query runs: it holds the
    // file, and anything that writes first reads the rest and lets the query go, so they
    // are what a read by rowid would give. The current row when the move lands there.
    std::optional<std::pair<qsizetype, std::vector<Value>>> taken;
    // Writes prepared once and run again for every row (the scanner adds thousands), by
    // the columns they set.
    std::map<std::vector<int>, Statement> inserts;
    std::map<std::vector<int>, Statement> updates;

    qsizetype pos = 0;
    Editing editing = Editing::None;
    // The values set since Edit or AddNew, by column (none: not set), and the columns set,
    // in the order of the columns.
    std::vector<std::optional<QVariant>> pending;
    std::vector<int> pendingColumns;

    ~Impl() {
        if (reader) pendingreads::remove(this);
    }

    bool editable() const { return fetch.has_value(); }
    // The rows read so far.
    qsizetype size() const { return editable() ? qsizetype(keys.size()) : qsizetype(rows.size()); }

    std::vector<Value> valuesRead() const {
        std::vector<Value> row;
        row.reserve(columns.size());
        for (int i = 0; i < int(columns.size()); ++i)
            row.push_back(reader->column(i));
        return row;
    }

    // Steps the query and keeps the row it reaches (and for an editable recordset, when
    // `moving` there, its values as taken); false at its end or on a failure.
    bool take(bool moving) {
        if (!reader->next()) return false;
        if (top && !top->keeps(size(), *reader)) return false;
        if (editable()) {
            keys.push_back(reader->column(reader->columnCount() - 1).value_or(QVariant()).toLongLong());
            deleted.push_back(false);
            if (moving) taken.emplace(size() - 1, valuesRead());
        } else {
            rows.push_back(valuesRead());
        }
        return true;
    }

    // Reads the query's next row; false at its end, where the query is let go. A failure
    // past the first row ends the rows as the end would.
    bool readRow(bool moving) {
        if (!reader) return false;
        if (take(moving)) return true;
        reader.reset();
        taken.reset();
        return false;
    }

    void readRest() override {
        while (readRow(false)) {
        }
    }

    // Whether row i is there, reading up to it if need be.
    bool has(qsizetype i) {
        if (i < 0) return false;
        while (i >= size() && reader) {
            if (!readRow(true)) pendingreads::remove(this);
        }
        return i < size();
    }

    void readAll() {
        if (!reader) return;
        pendingreads::remove(this);
        readRest();
    }

    bool live(qsizetype i) { return has(i) && !(editable() && deleted[i]); }

    // The first row from i on (step 1) or back (step -1) that is not deleted; -1 or the
    // end if none.
    qsizetype nextLive(qsizetype i, int step) {
        while (has(i) && !live(i))
            i += step;
        return i;
    }

    void moveTo(qsizetype i) {
        pos = i;
        current.reset();
        cancelEdit();
    }

    void cancelEdit() {
        editing = Editing::None;
        for (const int column : pendingColumns)
            pending[column].reset();
        pendingColumns.clear();
    }

    int indexOf(const QString& name) const {
        for (size_t i = 0; i < columns.size(); ++i) {
            // Names of another length differ whatever their case: most columns are passed over
            // without comparing them letter by letter; a name spelt as the query spells it
            // is found without folding either.
            const QString& column = columns[i].name;
            if (column.size() == name.size() &&
                (column == name || column.compare(name, Qt::CaseInsensitive) == 0))
                return int(i);
        }
        return -1;
    }

    const std::vector<Value>& currentRow() {
        static const std::vector<Value> none;
        if (!live(pos)) return none;
        if (!editable()) return rows[pos];
        if (!current && taken && taken->first == pos) {
            current = std::move(taken->second);
            taken.reset();
        }
        if (!current) {
            current.emplace();
            fetch->bind(1, keys[pos]);
            if (fetch->next()) {
                for (size_t i = 0; i < columns.size(); ++i)
                    current->push_back(fetch->column(int(i)));
            }
            fetch->reset();
        }
        return *current;
    }

    Value value(int index) {
        if (index < 0 || index >= int(columns.size())) return std::nullopt;
        if (size_t(index) < pending.size() && pending[index]) {
            return pending[index]->isValid() ? Value(*pending[index]) : std::nullopt;
        }
        if (editing == Editing::AddNew) return std::nullopt;
        const std::vector<Value>& row = currentRow();
        return size_t(index) < row.size() ? row[index] : std::nullopt;
    }

    // Reads the first row, so that EOF is known; the query keeps the rest until asked.
    bool start(Statement&& query, QString* error) {
        reader.emplace(std::move(query));
        if (take(true)) {
            pendingreads::add(this);
            return true;
        }
        const QString failure = reader->error();
        reader.reset();
        setError(error, failure);
        return failure.isEmpty();
    }

    bool startKeys(const dialect::Select& select, QString* error) {
        const QString order =
            select.orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + select.orderBy;
        Statement query(connection->handle(),
                        QStringLiteral("SELECT %1, rowid %2%3").arg(select.list, select.from, order));
        fetch.emplace(
            connection->handle(),
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(select.list, quoteName(select.table)));
        if (!query.valid() || !fetch->valid()) {
            setError(error, query.valid() ? fetch->error() : query.error());
            return false;
        }
        table = select.table;
        return start(std::move(query), error);
    }

    void set(int column, const QVariant& value) {
        if (pending.size() < columns.size()) pending.resize(columns.size());
        if (!pending[column])
            pendingColumns.insert(std::upper_bound(pendingColumns.begin(), pendingColumns.end(), column),
                                  column);
        pending[column] = value;
    }

    Statement& prepared(std::map<std::vector<int>, Statement>& cache, const QString& format) {
        if (const auto found = cache.find(pendingColumns); found != cache.end()) return found->second;
        QStringList names;
        for (const int column : pendingColumns)
            names << quoteName(columns[column].origin);
        QString sql;
        if (editing == Editing::Edit) {
            sql = format.arg(quoteName(table), names.join(QStringLiteral(" = ?, ")));
        } else if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(table));
        } else {
            sql = format.arg(quoteName(table), names.join(u", "),
                             QStringList(names.size(), QStringLiteral("?")).join(u", "));
        }
        return cache.emplace(pendingColumns, Statement(connection->handle(), sql)).first->second;
    }

    bool write() {
        Statement& statement = editing == Editing::Edit
                                   ? prepared(updates, QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?"))
                                   : prepared(inserts, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)"));
        int index = 1;
        for (const int column : pendingColumns)
            statement.bind(index++, *pending[column]);
        if (editing == Editing::Edit) statement.bind(index, keys[pos]);
        const bool written = statement.run();
        statement.reset();
        return written;
    }
};

Recordset::Recordset(Key, std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::open(const std::shared_ptr<Connection>& connection, const QString& text,
                                           const std::optional<dialect::TopCut>& cut, Type type,
                                           QString* error) {
    Statement query(connection->handle(), text);
    if (!query.valid()) {
        setError(error, query.error());
        return nullptr;
    }
    if (!query.readOnly()) {
        setError(error, QStringLiteral("Only a query can be opened as a recordset."));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->connection = connection;
    if (cut) impl->top.emplace(*cut, query);
    const int visible = query.columnCount() - (cut ? cut->keys : 0);
    for (int i = 0; i < visible; ++i)
        impl->columns.push_back({query.columnName(i), query.columnOrigin(i)});

    const std::optional<dialect::Select> select =
        type == Type::Dynaset && !cut ? dialect::parseSelect(text) : std::nullopt;
    const bool started =
        isEditable(select, query) ? impl->startKeys(*select, error) : impl->start(std::move(query), error);
    if (!started) return nullptr;
    return std::make_unique<Recordset>(Key(), std::move(impl));
}

bool Recordset::eof() const {
    return !d->has(0) || (d->pos >= 0 && !d->has(d->pos));
}

bool Recordset::bof() const {
    return !d->has(0) || d->pos < 0;
}

void Recordset::MoveNext() {
    if (d->pos < 0 || d->has(d->pos)) d->moveTo(d->nextLive(d->pos + 1, 1));
}

void Recordset::MovePrevious() {
    if (d->pos >= 0) d->moveTo(d->nextLive(d->pos - 1, -1));
}

void Recordset::MoveFirst() {
    const qsizetype first = d->nextLive(0, 1);
    if (d->has(first)) d->moveTo(first);
}

void Recordset::MoveLast() {
    d->readAll();
    const qsizetype last = d->nextLive(d->size() - 1, -1);
    if (last >= 0) d->moveTo(last);
}

int Recordset::RecordCount() const {
    d->readAll();
    if (!d->editable()) return int(d->rows.size());
    return int(std::count(d->deleted.begin(), d->deleted.end(), false));
}

Value Recordset::field(const QString& name) const {
    return d->value(d->indexOf(name));
}

Value Recordset::field(int index) const {
    return d->value(index);
}

QString Recordset::text(const QString& name) const {
    return field(name).value_or(QVariant()).toString();
}

QString Recordset::text(int index) const {
    return field(index).value_or(QVariant()).toString();
}

int Recordset::fieldCount() const {
    return int(d->columns.size());
}

QString Recordset::fieldName(int index) const {
    return index >= 0 && index < fieldCount() ? d->columns[index].name : QString();
}

bool Recordset::Edit() {
    if (!d->editable() || !d->live(d->pos)) return false;
    d->cancelEdit();
    d->editing = Impl::Editing::Edit;
    return true;
}

bool Recordset::AddNew() {
    if (!d->editable()) return false;
    d->cancelEdit();
    d->editing = Impl::Editing::AddNew;
    return true;
}

bool Recordset::setField(const QString& name, const QVariant& value) {
    const int index = d->indexOf(name);
    if (d->editing == Impl::Editing::None || index < 0) return false;
    d->set(index, value);
    return true;
}

bool Recordset::Update() {
    if (d->editing == Impl::Editing::None) return false;
    if (d->editing == Impl::Editing::Edit && !d->live(d->pos)) return false;
    // Every write reads the rows still to come first (see pendingreads.h): an added row
    // then comes after all of them.
    d->readAll();
    if (!(d->editing == Impl::Editing::Edit && d->pendingColumns.empty()) && !d->write()) return false;
    if (d->editing == Impl::Editing::AddNew) {
        const bool atEnd = d->pos >= d->size();
        d->keys.push_back(d->connection->lastInsertRowid());
        d->deleted.push_back(false);
        if (atEnd) d->pos = d->size();
    }
    d->cancelEdit();
    d->current.reset();
    return true;
}

bool Recordset::Delete() {
    if (!d->editable() || !d->live(d->pos)) return false;
    Statement statement(d->connection->handle(),
                        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteName(d->table)));
    statement.bind(1, d->keys[d->pos]);
    if (!statement.run()) return false;
    d->cancelEdit();
    d->deleted[d->pos] = true;
    d->current.reset();
    return true;
}

bool Recordset::FindFirst(const QString& criteria) {
    if (!d->editable()) return false;
    Statement find(
        d->connection->handle(),
        QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND (%2)").arg(quoteName(d->table), criteria));
    for (qsizetype i = d->nextLive(0, 1); find.valid() && d->has(i); i = d->nextLive(i + 1, 1)) {
        find.bind(1, d->keys[i]);
        const bool found = find.next();
        find.reset();
        if (found) {
            d->moveTo(i);
            return true;
        }
    }
    return false;
}

void Recordset::Close() {
    d = std::make_unique<Impl>();
}

} // namespace db
