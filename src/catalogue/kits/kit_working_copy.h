#pragma once
// Kit_Working_Copy: the one kit a kit window edits, held in a pair of Kits /
// Kit_types tables apart from the catalogue (the kit window's in the work
// database; the kit import window has a pair of its own, so neither replaces
// what the other is editing). Loading, emptying and saving move a kit
// between the pair and the catalogue; each is one transaction, so a failure
// leaves both sides as they were.

#include "catalogue/kits/kit_tables.h"

namespace vx::catalogue::kits {

class KitWorkingCopy {
public:
    KitWorkingCopy(vx::db::Database& db, QString kitsTable = QStringLiteral("Kits"),
                   QString typesTable = QStringLiteral("Kit_types"));

    vx::db::Database& database() const { return m_db; }
    const QString& kitsTable() const { return m_kits; }
    const QString& typesTable() const { return m_types; }

    // ClearKitTables: empties both tables.
    void ClearKitTables();
    // Empties the pair and copies the catalogue kit into it: the Kits row
    // without Variables and del_flag (the window keeps those), every cell
    // with its ten fields. False when the catalogue has no such kit (the
    // pair is left as it was).
    bool loadKit(vx::db::Database& catalog, const QString& kitName);

    // The working Kits row (the first when there are several).
    std::optional<KitRow> kitRow() const;
    // Replaces every working Kits row by this one.
    void writeKitRow(const KitRow& kit);
    // Stores one range list in the working Kits row; false when there is no row.
    bool writeRangeList(bool widths, const QString& list);
    // Every working cell in storage order, whatever its Kit_name.
    QList<KitCell> cells() const;
    // The working cells with these bounds under that Kit_name.
    QList<KitCell> cellsAt(const QString& kitName, const CellBounds& b) const;

private:
    vx::db::Database& m_db;
    QString m_kits;
    QString m_types;
};

// Save_All_inVexlan: the catalogue's kit under id becomes the working copy's
// kit: its former row and cells go, the working row and the cells whose
// bounds are 0 or breaks of the row's own lists come in under id (other
// cells, left behind by a moved or removed break, are dropped). Throws and
// leaves the catalogue unchanged when any write fails.
void Save_All_inVexlan(const KitWorkingCopy& copy, vx::db::Database& catalog, const QString& id);

// Whether the cell's bounds are 0 or breaks of the lists.
bool boundsOnBreaks(const CellBounds& b, const QString& R_L, const QString& R_H);

// The purge when the kit window closes: every kit whose del_flag is 1, with
// its cells. Returns the number of kits removed.
int purgeMarkedKits(vx::db::Database& catalog);

}  // namespace vx::catalogue::kits
