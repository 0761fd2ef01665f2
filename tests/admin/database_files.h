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


}  // namespace dbfiles
