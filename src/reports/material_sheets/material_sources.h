#pragma once
// The twelve report tables the specification sheet and the production-line
// files gather from, with each one's family, section letter, filters and
// file kind, and the grouped read both use. One table, so the sheet and
// the files can never disagree on which rows a source holds.

#include <QList>
#include <QString>
#include <QVariant>

namespace vx::db {
class Database;
}

namespace vx::reports {

enum class SourceFamily {
    Profile,    // Report1: cut lengths, pieces in a5
    Accessory,  // an item with its size a0 and unit s2, quantity a3
    Sized,      // panes and nets: width a7 x height a8, quantity a2
};

// The production-line file a source goes into.
enum class LineKind { Blinds, Glazing, Hardware, Materials, Mosquitos };

struct MaterialSource {
    const char* table;
    SourceFamily family;
    const char* letter;        // the sheet's section letter
    const char* sheetFilter;   // rows the sheet takes ("" all)
    const char* lineFilter;    // rows the production-line files take ("" all)
    LineKind kind;
    bool groupColumn;          // s9 is written (not for kits)
    bool rawMaterialRule;      // the position names another raw material
    bool longTextOwn;          // the sheet's long text is the source's s17 (else the whole name)
    bool lineNameCut;          // the production line gets the short name
};

// In the order both read them.
const QList<MaterialSource>& materialSources();

// One group of a grouped read. Texts are never Null: a missing value reads
// as an empty text.
struct MaterialGroup {
    QString s0, s1, s2, s3, s8, s9, s14, s17;
    QString raw;       // s10 of profiles, s11 of accessories
    QVariant a0, a7, a8;  // Null stays Null: the files leave such a field empty
    double quantity = 0;  // the sum, through ValNum (0 for an all-Null sum)
};

enum class SourceUse { Sheet, ProductionLine };

// The source's rows grouped as that use groups them (the sheet also by its
// long text), in ascending order of the grouping columns. Throws db::DbError.
QList<MaterialGroup> readMaterialGroups(db::Database& workDb, const MaterialSource& source, SourceUse use);

}  // namespace vx::reports
