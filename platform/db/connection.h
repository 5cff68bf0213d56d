#pragma once

#include <QString>

#include <memory>

struct sqlite3;

namespace db {

// One open SQLite connection with the old engine's functions and collation registered;
// closed when the last owner (the Database or one of its recordsets) lets it go.
class Connection {
    struct Key {
        explicit Key() = default;
    };

public:
    enum class Mode {
        Existing, // the file must exist; never created
        Create,   // the file must not exist yet
    };

    // Through open() or openInMemory() only: Key is theirs.
    Connection(Key, sqlite3* db);

    static std::shared_ptr<Connection> open(const QString& path, Mode mode, QString* error);
    static std::shared_ptr<Connection> openInMemory();

    sqlite3* handle() const { return db.get(); }

    // Runs one statement, or (script) every statement of the text in turn.
    bool execute(const QString& sql, QString* error);
    bool executeScript(const QString& sql, QString* error);
    bool hasTable(const QString& table, const QString& schema = QStringLiteral("main"));
    // The last failure, by its cause where that is one a user can act on.
    QString lastError() const;
    // Whether SQLite could open the file for reading only (the user may not write it).
    bool readOnly() const;
    qint64 lastInsertRowid() const;
    // Whether it is as a fresh connection would be: no transaction, no statement, no other
    // file attached.
    bool idle() const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db;
};

// A "file:" URI for sqlite3_open_v2 and ATTACH: any character of the path is safe in it.
QByteArray fileUri(const QString& path, const char* mode);

} // namespace db
