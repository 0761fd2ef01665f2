#pragma once
// Recordset: a cursor over a table or query with the former engine's moves,
// finds, edits and bookmarks. Field names compare without letter case.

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
    void setValue(const QString& name, const QVariant& v);  // NotInEditMode
    void setValue(int i, const QVariant& v);

    // --- editing (Table, Dynaset) ---
    void edit();
    void addNew();
    void update();        // writes the edit; FieldTooSmall, Required, DuplicateKey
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
