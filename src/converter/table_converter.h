#pragma once
// The table converter frame: a table is data, not a class per version. A
// TableConversion names the table, its key and label, the fields each source
// version is read with (and how), the field maps of the steps 6 to 7, 7 to
// 7.1 and 7.1 to 8, and the version-8 fields in the order they are written.
// convertTable() copies the rows of the source into the target: each row is
// read into a clean record of its version, raised one step at a time and
// appended unless the target already holds its key.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace vx::converter {

struct ConvertContext;

// One record of a row, by field name (letter case ignored), for what a
// table computes beyond plain copies.
class RecordAccess {
public:
    RecordAccess(const QHash<QString, int>& index, QVariantList& values) : m_index(index), m_values(values) {}
    bool has(const QString& field) const { return m_index.contains(field.toCaseFolded()); }
    QVariant get(const QString& field) const;  // throws std::logic_error for a field the record lacks
    void set(const QString& field, const QVariant& value);
private:
    const QHash<QString, int>& m_index;
    QVariantList& m_values;
};

// A computation that fails throws this: the row is reported (with the
// table and key) under the procedure's name and not written.
struct RowFailure : std::runtime_error {
    RowFailure(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number(number) {}
    int number;
};

// Runs on a record of a row: after reading (on the source version's record)
// or after a step's map (on the next record).
using RowHook = std::function<void(RecordAccess& record, ConvertContext& ctx)>;
// Runs after a step's map with the record it came from as well.
using StepHook = std::function<void(RecordAccess& from, RecordAccess& to, ConvertContext& ctx)>;

enum class FieldRead {
    Text,          // the value as text, untrimmed; Null gives the empty text
    Double,        // StrToDbl of the text: empty or no number gives 0
    Integer,       // as Double, then rounded half to even; beyond 16 bits an overflow
    Long,          // as Integer, within 32 bits
    StrictDouble,  // a number; Null gives 0; an empty text or no number is a type mismatch
    Computed,      // not a source column: the empty text, for afterRead6 to fill
    RegionalText,  // as Text, a number written with the user's decimal separator
    StrictInteger, // as StrictDouble, then rounded half to even within 16 bits
    StrictLong,    // as StrictDouble, then rounded half to even within 32 bits; Null is a type
                   // mismatch (keys and document numbers)
    DateText,      // a date value as "dd.MM.yyyy"; any other value as Text
    NullableDouble, // as Double, but Null stays Null (a value the target may leave empty)
    NullableLong,   // as Long, but Null stays Null
    KeyLong,        // as Long, for a number that places the row: a row whose value is Null, empty or
                    // no number is passed over, said, and the rest of the table goes on
};

struct FieldReading {
    QString name;
    FieldRead read = FieldRead::Text;
};

// One field of the next record: from a field of the previous one, or a constant.
struct StepField {
    QString field;
    QString from;       // empty: the constant
    QVariant constant;
};

struct VersionStep {
    QString name;  // the procedure name the log gives ("Convert6_7")
    QList<StepField> map;
    RowHook compute;  // optional: fields the step computes, after the map
    StepHook computeFrom;  // optional: the same, reading the previous record too
};

struct TableConversion {
    QString table;   // in the source and in the target
    QString label;   // the progress caption before the key values, joined by " : " ("Frame: ")
    QString module;  // the class name the log gives ("ConvFrame")
    // The key: what a row is known by in the log and the caption, and what
    // the target is searched for (letter case ignored for texts).
    QStringList keys = {QStringLiteral("id")};
    bool skipBlankKey = true;  // a row whose first key is blank is passed over
    bool searchTarget = true;  // false: every row is added
    QString sourceTable6;      // versions 5 and 6 read this table instead of table
    QString orderBy;           // the source's order (a column list); empty: the table's own
    bool fromVersion7 = false; // sources of version 6 or below have no such table: nothing is done
    bool labelBefore7Only = false;  // sources of version 7 and above leave the caption as it is
    QString labelField;        // the field the caption shows; empty: the key fields
    // The fields read per source version, in reading order; an empty list:
    // the table has no record of that version.
    QList<FieldReading> read6, read7, read7_1;
    VersionStep step6_7, step7_7_1, step7_1_8;
    QList<FieldReading> write8;  // the version-8 record in writing order
    // Completes a version-6 record after it is read (the group price of the profiles).
    RowHook afterRead6;
    // Other source tables whose content this table's conversion takes over
    // (Price_groups for the group prices): the run counts them as converted.
    QStringList alsoReads;
    // Runs once the table is converted whole (what the side tables left unused, say).
    std::function<void(ConvertContext& ctx)> afterAll;
};

// The source versions the converters read: 5 and 6 (as 6), 7 and 7.1.
bool isConvertibleVersion(double version);

// Converts one table. Every failure is recorded in ctx.error with the
// def's module and procedure names; returns false when something was.
bool convertTable(const TableConversion& def, ConvertContext& ctx);

}  // namespace vx::converter
