#pragma once
// Recordset: a cursor over a table or query with the former engine's moves,
// finds, edits and bookmarks. Field names compare without letter case.
//
// What each type sees of changes:
//   Snapshot: the rows as they were at open (or requery); read-only.
//   Dynaset: its rows are fixed at open and their values read when visited,
//     so changed values show; a row deleted elsewhere gives NoCurrentRecord
//     ("Record is deleted."); rows added through it show at the end, rows
//     added elsewhere after requery().
//   Table: the whole table in the order of the current index (or of entry
//     when none is set); rows added, changed or deleted by anyone take their
//     place at the next move or Seek.
// Bookmarks of a snapshot end with requery (they name places, not rows).
// Positions: after moveNext past the last row eof() is true; moveNext at eof,
// movePrevious at bof and moveFirst/moveLast on an empty set throw
// NoCurrentRecord; an empty set has bof() and eof() both true. A failed find
// sets noMatch() and keeps the current row (the former engine left it
// undefined). A failed Seek sets noMatch() and leaves no current row: reading
// a field throws NoCurrentRecord, moveNext goes to the first key after the
// sought one, movePrevious to the last before it. A move, find or Seek cancels
// a pending edit. Bookmarks belong to the recordset that gave them.

#include "platform/db/database.h"

namespace vx::db {

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    RecordsetType type() const;

    // --- position ---
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount() const;  // all rows of the set (no need to move last first)
    int absolutePosition() const;  // 0-based, -1 at BOF/EOF

    QByteArray bookmark() const;             // NoCurrentRecord
    void setBookmark(const QByteArray& bm);  // NoCurrentRecord when the row is gone

    // --- finds (Dynaset, Snapshot): condition is a WHERE clause with ? parameters ---
    void findFirst(const QString& condition, const QVariantList& params = {});
    void findLast(const QString& condition, const QVariantList& params = {});
    void findNext(const QString& condition, const QVariantList& params = {});
    void findPrevious(const QString& condition, const QVariantList& params = {});
    bool noMatch() const;

    // --- table cursor ---
    void setIndex(const QString& indexName);  // NoSuchIndex; "PrimaryKey" names the primary key
    QString index() const;
    // Compares the leading fields of the current index with keys.
    void seek(SeekOp op, const QVariantList& keys);

    // --- fields ---
    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;  // -1 when absent
    QVariant value(const QString& name) const;  // NoSuchField; Null is QVariant() of the field's type
    QVariant value(int i) const;
    bool isNull(const QString& name) const;
    // NotInEditMode; FieldTooSmall for a text wider than its Text(n) (nothing
    // is changed). Yes/No keeps only True or False; Byte, Integer, Long and
    // Currency round a fraction half to even (Currency at 4 decimals).
    void setValue(const QString& name, const QVariant& v);
    void setValue(int i, const QVariant& v);

    // --- editing (Table, Dynaset) ---
    void edit();
    void addNew();
    // Writes the edit; FieldTooSmall, Required, DuplicateKey, Locked. After a
    // failure the edit stays open so it can be corrected or cancelled.
    void update();
    void cancelUpdate();
    void deleteRecord();  // current row; position stays until the next move
    bool isEditing() const;
    // The bookmark of the row last added by update() (the former LastModified).
    QByteArray lastModified() const;

    void requery();  // reads the set again; positions on the first row
    void close();

private:
    friend class Database;
    Recordset();
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace vx::db
