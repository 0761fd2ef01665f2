#pragma once
// The table converter frame: a table is data, not a class per version. A
// TableSpec names the table, its key and label, the fields each source
// version is read with (and how), the field maps of the steps 6 to 7, 7 to
// 7.1 and 7.1 to 8, and the version-8 fields in the order they are written.
// convertTable() copies the rows of the source into the target: each row is
// read into a clean record of its version, raised one step at a time and
// appended unless the target already holds its key.

#include <QList>
#include <QString>
#include <QVariant>

namespace vx::converter {

struct ConvertContext;

enum class FieldRead {
    Text,          // the value as text, untrimmed; Null gives the empty text
    Double,        // StrToDbl of the text: empty or no number gives 0
    Integer,       // as Double, then rounded half to even; beyond 16 bits an overflow
    StrictDouble,  // a number, or a type mismatch (an empty value included)
};

struct FieldSpec {
    QString name;
    FieldRead read = FieldRead::Text;
};

// One field of the next record: from a field of the previous one, or a constant.
struct StepField {
    QString field;
    QString from;       // empty: the constant
    QVariant constant;
};

struct StepSpec {
    QString name;  // the procedure name the log gives ("Convert6_7")
    QList<StepField> map;
};

struct TableSpec {
    QString table;   // in the source and in the target
    QString label;   // the progress caption before the key ("Frame: ")
    QString module;  // the class name the log gives ("ConvFrame")
    QString key = QStringLiteral("id");
    // The fields read per source version, in reading order; an empty list:
    // the table has no record of that version.
    QList<FieldSpec> read6, read7, read7_1;
    StepSpec step6_7, step7_7_1, step7_1_8;
    QList<FieldSpec> write8;  // the version-8 record in writing order
    // Version 6: a row with Group_flag and a Price_group takes price, money
    // and val_kod_m from that Price_groups row.
    bool groupPrice6 = false;
};

// The source versions the converters read: 5 and 6 (as 6), 7 and 7.1.
bool isConvertibleVersion(double version);

// Converts one table. Every failure is recorded in ctx.error with the
// spec's module and procedure names; returns false when something was.
bool convertTable(const TableSpec& spec, ConvertContext& ctx);

}  // namespace vx::converter
