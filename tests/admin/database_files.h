#pragma once
// Small databases of the shared kinds for the administration program's copy
// and import tests, made from the layouts of their versions, and what the
// tests read back from them.

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/jet/jet_structure.h"
#include "support/jet/jet_writer.h"

#include <QVariantMap>
#include <functional>

namespace dbfiles {

using vx::database::DbKind;


using Fill = std::function<void(vx::db::Database&)>;

inline void addRow(vx::db::Database& db, const QString& table, const QVariantMap& row)
{
    QStringList cols, marks;
    QVariantList values;
    for (auto it = row.begin(); it != row.end(); ++it) {
        cols << vx::db::sqlName(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(vx::db::sqlName(table), cols.join(u','), marks.join(u',')),
               values);
}

// A database in the layout of (kind, layout) with its kind and version rows.
inline void makeDb(const QString& path, DbKind kind, double layout, const QString& marker, const QString& version,
            const Fill& fill = {})
{
    const auto& s = vx::database::builtInStructure(kind, layout);
    auto db = vx::db::Database::create(path);
    {
        auto tx = db->transaction();
        for (const auto& t : s.tables)
            db->createTable(t);
        db->execute(QStringLiteral("INSERT INTO propertis (id, Value) VALUES (1, ?)"), {marker});
        db->execute(QStringLiteral("INSERT INTO propertis (id, Value) VALUES (2, ?)"), {version});
        if (fill)
            fill(*db);
        tx.commit();
    }
    db->closeWhole();
}

inline QString oldMarker(DbKind kind)
{
    switch (kind) {
    case DbKind::Catalog: return QStringLiteral("Vexlan");
    case DbKind::Offers: return QStringLiteral("Offerts");
    case DbKind::Glazing: return QStringLiteral("Glasses");
    default: return QStringLiteral("Sklad");
    }
}

// The one keyed row each test puts in a kind's database: table, key column, key.
struct Probe {
    QString table;
    QString key;
    QVariant value;
};

inline Probe probeOf(DbKind kind)
{
    switch (kind) {
    case DbKind::Catalog: return {"Accessories", "Id", "A1"};
    case DbKind::Offers: return {"Offerta_propertis", "Offerta_id", 1};
    case DbKind::Glazing: return {"glasses", "Id", "G1"};
    default: return {"nomen", "nom_N", "N1"};
    }
}

inline void addProbe(vx::db::Database& db, DbKind kind, const QVariant& key)
{
    const Probe p = probeOf(kind);
    addRow(db, p.table, {{p.key, key}});
}

inline QVariant scalar(const QString& path, const QString& sql, const QVariantList& params = {})
{
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    return db->scalar(sql, params);
}

inline int count(const QString& path, const QString& table)
{
    return scalar(path, QStringLiteral("SELECT COUNT(*) FROM %1").arg(vx::db::sqlName(table))).toInt();
}

// Every row of every table, as text: what "unchanged" is measured by.
inline QString contents(const QString& path)
{
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    QString out;
    for (const QString& t : db->tableNames()) {
        out += t + u'\n';
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(vx::db::sqlName(t)),
                                    vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            for (int i = 0; i < rs->fieldCount(); ++i)
                out += (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->value(i).toString()) + u'|';
            out += u'\n';
        }
    }
    return out;
}

// The tables and rows of a SQLite file as Jet tables of the same columns.
inline QList<vx::testjet::Table> jetTablesOf(const QString& path)
{
    using vx::testjet::Type;
    QList<vx::testjet::Table> out;
    auto db = vx::db::Database::open(path, vx::db::Database::OpenMode::ReadOnly);
    for (const QString& name : db->tableNames()) {
        vx::testjet::Table t = vx::testjet::jetTableOf(db->tableDef(name));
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
                default: row << v.toString(); break;
                }
            }
            t.rows << row;
        }
        out << t;
    }
    return out;
}

}  // namespace dbfiles
