#pragma once
// The pieces to cut: Report6 (cut one at a time) and Report60 (cut two at a
// time), gathered from the bill-of-materials tables and then tidied so that
// whatever a paired machine group can cut in pairs moves to Report60.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace vx::db {
class Database;
}

namespace vx::production {

// The eight "/"-joined fields of a bill-of-materials row that label a piece
// on the machining centres; empty when the row's s15 is empty.
struct MachiningCodeSource {
    QVariant s15, a19, a16, a17, a18, a20, a21, a22;
};
QString Piece_Machining_Code(const MachiningCodeSource& row);

struct LoadGridOptions {
    bool restrict = false;          // the window has been opened once
    bool automaticExport = false;   // "AutomaticExport" = 1
    bool useRawMaterials = false;   // "Use raw materials" = 1
};

// A bill-of-materials row left out because it cannot be cut.
struct LeftOutPiece {
    QString table;   // source table
    QString s0;      // profile code
    QString s3;      // position text
    double length = 0;  // millimetres
    double count = 0;
    QString reason;  // a cell that is no number: its row, column and text; else empty
};

struct PieceFillResult {
    bool ok = false;
    QString error;                    // the failure, when not ok
    QList<LeftOutPiece> leftOut;      // length 0 or below, or a negative count
};

// Decides whether a row's machine-group text (s25) belongs to a group that
// cuts in pairs.
using PairedGroupTest = std::function<bool(const QString& s25)>;

// Group2 of the catalogue: the group id before the first ";" names a row
// whose "Optim2pc", read as a number and rounded half to even, is 1.
PairedGroupTest pairedGroupsOf(db::Database& catalog);

// Empties Report6 and Report60 and gathers the pieces of the bill of
// materials (profiles, then the accessory tables, then the pairs).
// Throws db::DbError on a database failure; see fillPieces for the whole.
QList<LeftOutPiece> Load_grid(db::Database& work, const LoadGridOptions& options);

// Merges equal Report6 rows, moves even counts and pairs of equal single
// pieces of paired groups to Report60. Throws db::DbError on a failure.
void Report6_2_Report60(db::Database& work, const PairedGroupTest& paired);

// Gathering and pairing as one transaction: a failure changes nothing.
PieceFillResult fillPieces(db::Database& work, const LoadGridOptions& options, const PairedGroupTest& paired);

}  // namespace vx::production
