#pragma once

// Queries that a recordset has not yet read to their end.
//
// A recordset reads its rows as the caller moves to them, so that opening a large query to
// test it for rows or read its first one costs one row. While such a query has rows left,
// SQLite holds a read lock on the library file, and the rows a later step returns could
// show writes made after the recordset opened. So the rest is read at once before anything
// writes through this layer on the same thread (the rows stay those of the moment the
// recordset opened, and a write on another connection is not kept waiting by our own
// reader), and when the thread's event loop next runs (a recordset kept open while the user
// works, as the data controls keep theirs, holds no lock).
//
// A recordset is used by one thread at a time: the one on which its query read its first row.
namespace db {

class PendingRead {
public:
    // Reads every row still to come and lets the query go.
    virtual void readRest() = 0;

protected:
    ~PendingRead() = default;
};

namespace pendingreads {

// `read` has rows left; the calling thread is the one that reads them.
void add(PendingRead* read);
// `read` has read its rows or is going; harmless when it is not listed.
void remove(PendingRead* read);
// Reads the rest of every query of the calling thread that has rows left.
void finish();

} // namespace pendingreads

} // namespace db
