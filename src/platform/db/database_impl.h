#pragma once
// Internal: what a Database holds, for the layer's own classes.

#include "platform/db/database.h"
#include "platform/db/db_internal.h"

namespace vx::db {

struct Database::Impl {
    std::shared_ptr<detail::Conn> conn;
};

namespace detail {
// Exact name of a user table, or an empty text when there is none.
QString resolveTable(Conn& c, const QString& name);
// The SQLite names of a table's own indexes, by the former engine's index name.
QList<QPair<QString, QString>> indexSqlNames(Conn& c, const QString& table);
}  // namespace detail

}  // namespace vx::db
