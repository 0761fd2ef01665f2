#pragma once
// The collectors of the two materials sheets: each reads one report table
// through one grouped query and turns its records into ReportTotal rows.
// The rows are staged here and written to ReportTotal at the sheet's flush
// points, so the merge by code looks in memory, with a case-blind key.

#include "reports/run/report_total.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace vx::db {
class Database;
}

namespace vx::reports::materials_detail {

enum class MaterialsKind {
    Materials,  // sheet "Mat": comments, block letters, robot filter
    Group,      // sheet "MatGrp": none of these; glass packs form the "Z" group
};

struct CollectorContext {
    db::Database& workDb;
    MaterialsKind kind;
    bool byModule = false;
    bool useRawMaterials = false;
    // Caller kind 1 with automatic export: robot modules are left out.
    bool robotFilter = false;
};

class TotalRows {
public:
    explicit TotalRows(db::Database& workDb) : m_db(workDb) {}
    void append(ReportTotalRow row);
    // The first staged row of the code whose units are those given (codes
    // and units compared without letter case), or null.
    ReportTotalRow* findMerge(const QString& code, const QString& calcUnit, const QString& storeUnit);
    // Writes the staged rows to ReportTotal; later rows no longer merge
    // into them.
    void flush();
    int staged() const { return int(m_rows.size()); }

private:
    static QString key(const QString& code, const QString& calcUnit, const QString& storeUnit);
    db::Database& m_db;
    QList<ReportTotalRow> m_rows;
    QHash<QString, int> m_index;
};

// The records of a grouped query, column names in lower case.
QList<QVariantMap> groupedRecords(db::Database& db, const QString& sql, const QVariantList& params = {});
// A value as text: Null and a missing column are an empty text.
QString textOf(const QVariantMap& r, const char* column);
// a23 and a24 of a by-module row from s14, when it holds a "/".
void putModule(ReportTotalRow& row, const QVariant& s14);

// Rows whose module text s14 has no "/" first (they belong to no module),
// the rest in the order given.
QList<ReportTotalRow> moduleRowsFirstWithout(QList<ReportTotalRow> rows);
// The place of a piece, "/" and its raw-material code when raw materials
// are in use and that code differs from the piece's own.
QString placeWithRawMaterial(const QString& place, const QString& code, const QString& raw, bool useRawMaterials);

void Collect_Profiles(const CollectorContext& c, TotalRows& rows);
// One of Report4, Report10, Report5, Report8, Report12, Report14.
void Collect_Accessories(const CollectorContext& c, TotalRows& rows, const QString& table);
void Collect_Kits(const CollectorContext& c, TotalRows& rows);
// One of Report3, Report7, Report11, Report13.
void Collect_Area_Items(const CollectorContext& c, TotalRows& rows, const QString& table);

}  // namespace vx::reports::materials_detail
