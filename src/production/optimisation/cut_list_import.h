#pragma once
// The pieces workbook (Optima_Pieces_Workbook): the pieces to cut read from
// the first sheet of a spreadsheet (.xlsx, .ods, .csv or .xls), one kind of
// piece a row from the first row down, in place of those gathered from the
// bill of materials.
//
// Columns: A profile code (the list ends at the first blank A), B count,
// C length in mm, D and E the cut angles, F the piece's text. Numbers are
// read with either decimal separator, 0 when no number, to whole numbers
// half to even.

#include "production/optimisation/cut_list.h"

#include <QList>
#include <QString>

namespace vx::office {
class Workbook;
}

namespace vx::production {

struct PiecesImportResult {
    bool ok = false;
    QString error;                 // the failure, naming the file, when not ok
    int imported = 0;              // Report6 rows stored
    QList<LeftOutPiece> leftOut;   // length 0 or below, a negative count, or a number cell that is no number
};

// Empties Report6 and Report60 and stores the workbook's pieces in Report6.
// fileName names the source of left-out pieces. Throws db::DbError, or
// vb::OverflowError for a number no 32-bit whole number holds.
QList<LeftOutPiece> Load_grid(db::Database& work, const office::Workbook& book, const QString& fileName);

// Reads the workbook at path and replaces the pieces in one transaction: an
// unreadable workbook, one that gives no piece to cut (leftOut names its
// rows) or a failure changes nothing. Pieces are stored as the
// workbook lists them; no pairs are made (Report60 stays empty).
PiecesImportResult importPiecesWorkbook(db::Database& work, const QString& path,
                                        const QString& legacyCodePage = QStringLiteral("windows-1251"));

}  // namespace vx::production
