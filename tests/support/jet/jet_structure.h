#pragma once
// Jet tables shaped like this system's table definitions, for tests and
// benchmarks that write a Jet database of one of the shared kinds.

#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/recordset.h"
#include "support/jet/jet_writer.h"

namespace vx::testjet {

inline Type jetTypeOf(vx::db::FieldType t)
{
    using vx::db::FieldType;
    switch (t) {
    case FieldType::Boolean: return Type::Bool;
    case FieldType::Byte: return Type::Byte;
    case FieldType::Integer: return Type::Integer;
    case FieldType::Long:
    case FieldType::Counter: return Type::Long;
    case FieldType::Currency: return Type::Currency;
    case FieldType::Single: return Type::Single;
    case FieldType::Double: return Type::Double;
    case FieldType::Date: return Type::Date;
    case FieldType::Text: return Type::Text;
    case FieldType::Memo: return Type::Memo;
    case FieldType::Binary: return Type::Ole;
    }
    return Type::Text;
}

// The columns of def, in its order and types, without rows.
inline Table jetTableOf(const vx::db::TableDef& def)
{
    Table t;
    t.name = def.name;
    for (const vx::db::FieldDef& f : def.fields)
        t.columns.append({f.name, jetTypeOf(f.type), f.type == vx::db::FieldType::Text ? (f.size > 0 ? f.size : 255) : 0,
                          f.type == vx::db::FieldType::Counter});
    return t;
}

// The Propertis table of a shared kind with its marker and version rows.
inline Table jetPropertis(const QString& marker, const QString& version)
{
    Table t;
    t.name = QStringLiteral("Propertis");
    t.columns = {{QStringLiteral("id"), Type::Long}, {QStringLiteral("Value"), Type::Text, 50}};
    t.rows = {{1, marker}, {2, version}};
    return t;
}

// The tables and rows of a SQLite file as Jet tables of the same columns.
inline QList<Table> jetTablesOf(const QString& path)
{
    using vx::testjet::Type;
    QList<Table> out;
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    for (const QString& name : db->tableNames()) {
        Table t = jetTableOf(db->tableDef(name));
        QStringList cols;
        for (const auto& c : t.columns)
            cols << vx::db::sqlName(c.name);
        auto rs = db->openRecordset(QStringLiteral("SELECT %1 FROM %2").arg(cols.join(u','), vx::db::sqlName(name)),
                                    vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList row;
            for (int i = 0; i < t.columns.size(); ++i) {
                const QVariant v = rs->value(i);
                if (v.isNull()) {
                    row << QVariant();
                    continue;
                }
                switch (t.columns[i].type) {
                case Type::Bool: row << v.toBool(); break;
                case Type::Byte:
                case Type::Integer:
                case Type::Long: row << v.toInt(); break;
                case Type::Currency:
                case Type::Single:
                case Type::Double: row << v.toDouble(); break;
                case Type::Text:
                case Type::Memo: row << v.toString(); break;
                default: row << v; break;
                }
            }
            t.rows << row;
        }
        out << t;
    }
    db->closeWhole();
    return out;
}

}  // namespace vx::testjet
