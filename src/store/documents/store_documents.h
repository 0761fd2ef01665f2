#pragma once
// Saving, numbering, loading and deleting store documents, without widgets.
// A save or a delete is one transaction: the reversal of the stored lines,
// the header, the lines, the posting and the purge of empty remnant rows
// commit together or not at all. A document is saved over only when it is
// still as the window loaded it.

#include "store/documents/stock_posting.h"
#include "store/tables/store_tables.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::store {

// A stored document as a window loaded it: what a later save or delete
// expects to find.
struct DocSnapshot {
    DocHeader header;
    QList<DocLine> lines;
    bool operator==(const DocSnapshot& o) const;
};

// The document's stored state; nullopt when it has no header.
std::optional<DocSnapshot> readSnapshot(db::Database& db, DocKind kind, int32_t number);

// The largest number of the kind's headers + 1 (1 for none); 0 when the
// next number would pass the 32-bit range.
int32_t nextDocNumber(db::Database& db, DocKind kind);

// A stored line with its item's flag and name, as the line grid shows it.
struct LoadedLine {
    DocLine line;
    int16_t f_razb = 0;
    QString Name;
};

// Whether a line shows its count (the window's count cell, the print's
// count column): an item kept in pieces, or a count other than 1 whatever
// the item is kept as now (a plan's bars of an ordinary item, an item no
// longer cut), since a save writes 1 for an empty count.
bool showsCount(int f_razb, double Col);

// Whether a typed text is a number as ValNum reads it (either decimal
// separator, the whole text), rather than one it gives 0 for.
bool isTypedNumber(const QString& text);

struct LoadedDocument {
    std::optional<DocSnapshot> stored;
    QList<LoadedLine> lines;
    QStringList recreated;  // nom_N of the items made for lines that had none
    QString recreateError;  // why the missing items could not be made (none made)
};

// The bar length and the shortest piece, in mm, of an item made for a line.
struct StickLengths {
    int32_t stick = 6000;
    int32_t minStick = 300;
};

// Loads a document's lines; an item a line names that nomen lacks is made
// (empty name, f_razb 1 for the units "m" and "mm", the stick lengths
// given), in one transaction; when the store refuses them, or the lengths
// cannot be had, the lines still come back, with recreateError set. The
// lengths are asked for only when an item is made. Throws DbError on a
// failed read.
LoadedDocument loadDocument(db::Database& db, DocKind kind, int32_t number,
                            const std::function<StickLengths()>& stickLengths);

enum class WriteStatus {
    Done,
    Changed,   // the document was changed elsewhere since it was loaded
    Gone,      // the document no longer exists
    Locked,    // the store is locked or read-only: nothing written
    NoNumber,  // no number is left in the 32-bit range
    Inexact,   // a line's amount is one stock cannot hold exactly: nothing written
    Failed,    // a write failed: everything rolled back
};

struct SaveRequest {
    DocKind kind = DocKind::In;
    bool isNew = true;
    int32_t number = 0;                 // of a stored document
    std::optional<DocSnapshot> loaded;  // as the window loaded it (stored documents)
    QString date;                       // "dd.mm.yyyy"
    QString comment;
    QList<DocLine> lines;               // their numbers are set by the save
};

struct WriteOutcome {
    WriteStatus status = WriteStatus::Failed;
    int32_t number = 0;                // the number saved or deleted
    QList<StockBelowZero> belowZero;   // stock taken below zero
    QString error;                     // the failure's description
    DocLine refused;                   // Inexact: the line, as the save would store it
    std::optional<DocSnapshot> stored; // the document as saved
};

// Lines saved as they are stored, or that round to a stored line, stay as
// they are and move no stock; the others are rounded as stock keeps them
// (stockLine), stored and posted, and the stored lines no longer saved are
// taken back.
WriteOutcome saveDocument(db::Database& db, const SaveRequest& request);
// Deletes document number: reverses its stored lines, marks and purges it.
// With loaded set, a document changed since is refused.
WriteOutcome deleteDocument(db::Database& db, DocKind kind, int32_t number,
                            const std::optional<DocSnapshot>& loaded);

}  // namespace vx::store
