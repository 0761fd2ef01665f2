#pragma once
// A test hook: makes one write of the layer fail as a full disk or a lost
// file would, so that tests can show that every operation which writes
// leaves its data as it was when any one of its writes fails. A write is one
// data-changing statement step (insert, update, delete, structure change);
// reads and transaction control are not counted. Off unless a test sets it.

#include "platform/db/db_types.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace vx::db {

// From now on, the n-th write (1 = the next one) throws DbError of the kind
// (Io: a lost file, DiskFull: a full disk); 0 turns the hook off. The count
// restarts with each call.
void failNthWrite(int64_t n, DbError::Kind kind = DbError::Kind::Io);
// From now on, every write to a database whose file is path, or lies in the
// folder path (a disk that is full), throws DbError of the kind with the text
// the layer gives such a failure; an empty path turns it off. Counted as
// storage failures, as real ones are.
void failWritesUnder(const QString& path, DbError::Kind kind = DbError::Kind::DiskFull);
// The writes counted since the last failNthWrite.
int64_t writesCounted();
// Called before each write with its number (empty: none). A crash test uses
// it to stop a program in the middle of an operation. A DbError it throws
// fails that write; a full disk or a lost file is counted as a storage
// failure, as real ones are.
void observeWrites(std::function<void(int64_t)> observer);

}  // namespace vx::db
