/*
 * Loads and stores kits and their size cells through the database passed in, and translates the
 * packed texts those rows carry. Row readers turn a recordset into plain structs, and the insert
 * functions send such structs back as bound values. The Variables text goes through KitKeys, which
 * supplies defaults on reading and rebuilds the text on writing, while the range lists are split
 * into break texts and joined again. Lookups by wing count match key lines in the stored text
 * directly, so those defaults play no part there. Nothing but constant column lists is kept
 * between calls.
 */
#include "catalogue/kits/kit_tables.h"

#include "common/key_value_text.h"
#include "common/kit_lookup.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vx::catalogue::kits {

namespace {

// Table names come from code, never from data; refuse anything else so a
// name can stand in the statement text.
const QString& checkedTable(const QString& table)
{
    // The loop below would let an empty name through, so it is refused here. A dot counts as
    // neither letter nor digit, so a qualified name such as "main.Kits" throws as well.
    if (table.isEmpty())
        throw std::invalid_argument("kit table name is empty");
    for (QChar c : table)
        if (!(c.isLetterOrNumber() || c == u'_'))
            throw std::invalid_argument("kit table name is not a plain name");
    return table;
}

// Null and empty text become the same empty string here, so a caller cannot tell them apart
// afterwards.
QString kitText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Falls back to absent when the value is blank, not finite or beyond 2147483647 in either
// direction. The range test has to come before the conversion, because the result must fit 32
// bits; -2147483648 is therefore treated as absent too.
int32_t keyNumber(const QString& variables, const char* key, int32_t absent)
{
    const QString v = common::VarGet(QString::fromLatin1(key), variables);
    if (v.trimmed().isEmpty())
        return absent;
    const double d = common::ValNum(v);
    if (!std::isfinite(d) || std::fabs(d) > 2147483647.0)
        return absent;
    return vb::CLng(d);
}

// Fields are fetched by name, so the column order of SELECT * does not matter. A Null bound or
// flag reads as 0, but Price stays a QVariant and keeps the difference between Null and 0.
KitCell cellFrom(const vx::db::Recordset& rs)
{
    KitCell c;
    c.Kit_name = kitText(rs.value(QStringLiteral("Kit_name")));
    c.bounds.Lmin = rs.value(QStringLiteral("Lmin")).toInt();
    c.bounds.Lmax = rs.value(QStringLiteral("Lmax")).toInt();
    c.bounds.Hmin = rs.value(QStringLiteral("Hmin")).toInt();
    c.bounds.Hmax = rs.value(QStringLiteral("Hmax")).toInt();
    c.Price = rs.value(QStringLiteral("Price"));
    c.money = kitText(rs.value(QStringLiteral("money")));
    c.accessories = kitText(rs.value(QStringLiteral("accessories")));
    c.Color = kitText(rs.value(QStringLiteral("Color")));
    c.color_flag = int16_t(rs.value(QStringLiteral("color_flag")).toInt());
    // Coment is looked for first, so a result without that column still gives a cell, with Coment
    // left at its initial value.
    if (rs.fieldIndex(QStringLiteral("Coment")) >= 0)
        c.Coment = kitText(rs.value(QStringLiteral("Coment")));
    return c;
}

}  // namespace

const QStringList& kitColumns()
{
    static const QStringList c = {QStringLiteral("Kit_Name"), QStringLiteral("Name"),     QStringLiteral("Catalog"),
                                  QStringLiteral("R_L"),      QStringLiteral("R_H"),      QStringLiteral("Brak_group"),
                                  QStringLiteral("comment"),  QStringLiteral("del_flag"), QStringLiteral("Variables")};
    return c;
}

// Names the stored columns of a cell except Coment, which cellFrom treats as optional.
const QStringList& cellColumns()
{
    static const QStringList c = {QStringLiteral("Kit_name"), QStringLiteral("Lmin"),        QStringLiteral("Lmax"),
                                  QStringLiteral("Hmin"),     QStringLiteral("Hmax"),        QStringLiteral("Price"),
                                  QStringLiteral("money"),    QStringLiteral("accessories"), QStringLiteral("Color"),
                                  QStringLiteral("color_flag")};
    return c;
}

// Turns the Variables text into typed values, each number with its own default. Both wing counts
// end up nonzero: a missing count and a stored 0 alike give 1, though a negative one is kept.
KitKeys KitKeys::read(const QString& variables)
{
    KitKeys k;
    k.WngsCount = keyNumber(variables, "WngsCount", 1);
    if (k.WngsCount == 0)
        k.WngsCount = 1;
    k.OpeningString = common::VarGet(QStringLiteral("OpeningString"), variables);
    k.Use_price_flag = keyNumber(variables, "Use_price_flag", 1);
    k.Sprav_price_flag = keyNumber(variables, "Sprav_price_flag", 1);
    k.Composite_Flag = keyNumber(variables, "Composite_Flag", 0);
    // The text "A;" becomes "A; ", which restores the blank last entry.
    k.Primitive_List = common::VarGet(QStringLiteral("Primitive_List"), variables);
    // A wing without a kit yet is the entry " "; as the last entry the
    // reader's trimming leaves only its ";", which ends no list.
    if (k.Primitive_List.endsWith(u';'))
        k.Primitive_List += u' ';
    k.WngsCountComposite = keyNumber(variables, "WngsCountComposite", 1);
    if (k.WngsCountComposite == 0)
        k.WngsCountComposite = 1;
    k.Handle_Flag = keyNumber(variables, "Handle_Flag", 0);
    k.Handle_Side = keyNumber(variables, "Handle_Side", 0);
    k.Hardware_colors = common::VarGet(QStringLiteral("Hardware_colors"), variables);
    return k;
}

// Each key here must be spelled as in read(), or a written value would not be found again and the
// default would replace it.
QList<QPair<QString, QVariant>> KitKeys::entries() const
{
    return {{QStringLiteral("WngsCount"), WngsCount},
            {QStringLiteral("OpeningString"), OpeningString},
            {QStringLiteral("Use_price_flag"), Use_price_flag},
            {QStringLiteral("Sprav_price_flag"), Sprav_price_flag},
            {QStringLiteral("Composite_Flag"), Composite_Flag},
            {QStringLiteral("Primitive_List"), Primitive_List},
            {QStringLiteral("WngsCountComposite"), WngsCountComposite},
            {QStringLiteral("Handle_Flag"), Handle_Flag},
            {QStringLiteral("Handle_Side"), Handle_Side},
            {QStringLiteral("Hardware_colors"), Hardware_colors}};
}

// Builds the text from nothing, feeding each result into the next VarSet. Keys found in an older
// Variables text but not named by entries() are therefore not carried over.
QString KitKeys::write() const
{
    QString v;
    for (const auto& [key, value] : entries())
        v = common::VarSet(key, value, v);
    return v;
}

// Writes just two keys; the numeric keys left out take their defaults when read() meets this text.
QString KitKeys::writeFirst() const
{
    QString v = common::VarSet(QStringLiteral("WngsCount"), WngsCount, QString());
    return common::VarSet(QStringLiteral("OpeningString"), OpeningString, v);
}

// A text of spaces alone counts as blank and gives "16"; any other is returned untrimmed. The keys
// themselves are not changed.
QString windowOpeningString(const KitKeys& keys)
{
    return keys.OpeningString.trimmed().isEmpty() ? QStringLiteral("16") : keys.OpeningString;
}

// Splits at the bars, with the leading bar optional: "|100|200" and "100|200" both give "100" and
// "200". Empty pieces are kept, so "|100|" gives "100" and an empty text, while an empty list
// gives no pieces at all.
QStringList rangeBreakTexts(const QString& list)
{
    QStringList out;
    qsizetype p = 0;
    while (p < list.size()) {
        if (list.at(p) == u'|')
            ++p;
        qsizetype end = list.indexOf(u'|', p);
        if (end < 0)
            end = list.size();
        out << list.mid(p, end - p);
        // Stops on the bar rather than after it, since the next round steps over one bar itself.
        // Skipping it here would swallow the empty piece in "|100||200".
        p = end;
        if (p == list.size() - 1 && list.at(p) == u'|') {
            out << QString();  // a final "|" leaves one empty piece
            break;
        }
    }
    return out;
}

// Puts a bar before each break, so "100" and "200" become "|100|200". rangeBreakTexts undoes this
// exactly as long as no break contains a bar; a single empty break gives "|", which reads back as
// one empty piece.
QString joinRangeList(const QStringList& breaks)
{
    QString s;
    for (const QString& b : breaks)
        s += u'|' + b;
    return s;
}

// Parses in 64 bits and checks the range before narrowing, so "2147483648" gives no value instead
// of wrapping round. Blank text and "12.5" give none either, and the caller cannot tell these
// cases apart; negative numbers are accepted.
std::optional<int32_t> breakValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return int32_t(v);
}

// No matching row gives nullopt. Brak_group is kept as a QVariant, so a Null passes unchanged
// through insertKit.
std::optional<KitRow> readKit(vx::db::Database& db, const QString& kitName, const QString& kitsTable)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + checkedTable(kitsTable) +
                                   QStringLiteral(" WHERE Kit_Name = ?"),
                               vx::db::RecordsetType::Snapshot, {kitName});
    if (rs->eof())
        return std::nullopt;
    KitRow k;
    k.Kit_Name = kitText(rs->value(QStringLiteral("Kit_Name")));
    k.Name = kitText(rs->value(QStringLiteral("Name")));
    k.Catalog = kitText(rs->value(QStringLiteral("Catalog")));
    k.comment = kitText(rs->value(QStringLiteral("comment")));
    k.Brak_group = rs->value(QStringLiteral("Brak_group"));
    k.del_flag = int16_t(rs->value(QStringLiteral("del_flag")).toInt());
    k.R_L = kitText(rs->value(QStringLiteral("R_L")));
    k.R_H = kitText(rs->value(QStringLiteral("R_H")));
    k.Variables = kitText(rs->value(QStringLiteral("Variables")));
    return k;
}

// Rowid order matters where cells overlap: the first one here that covers a size is also the one
// cellForSize picks.
QList<KitCell> readCells(vx::db::Database& db, const QString& kitName, const QString& typesTable)
{
    QList<KitCell> cells;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + checkedTable(typesTable) +
                                   QStringLiteral(" WHERE Kit_name = ? ORDER BY rowid"),
                               vx::db::RecordsetType::Snapshot, {kitName});
    for (; !rs->eof(); rs->moveNext())
        cells << cellFrom(*rs);
    return cells;
}

QList<KitCell> readAllCells(vx::db::Database& db, const QString& typesTable)
{
    QList<KitCell> cells;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + checkedTable(typesTable) +
                                   QStringLiteral(" ORDER BY rowid"),
                               vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        cells << cellFrom(*rs);
    return cells;
}

// Both ends are inclusive, so with cells 0-100 and 100-200 a width of exactly 100 lies in both,
// and the order of the cells has to decide.
bool covers(const CellBounds& b, double L, double H)
{
    return b.Lmin <= L && b.Lmax >= L && b.Hmin <= H && b.Hmax >= H;
}

// Applies the test of covers() inside the query, and the lowest rowid wins. The placeholders are
// positional, so L and H are each bound twice, in the order the conditions name them.
std::optional<KitCell> cellForSize(vx::db::Database& db, const QString& kitName, double L, double H,
                                   const QString& typesTable)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + checkedTable(typesTable) +
                                   QStringLiteral(" WHERE Kit_name = ? AND Lmin <= ? AND Lmax >= ? AND Hmin <= ? "
                                                  "AND Hmax >= ? ORDER BY rowid LIMIT 1"),
                               vx::db::RecordsetType::Snapshot, {kitName, L, L, H, H});
    if (rs->eof())
        return std::nullopt;
    return cellFrom(*rs);
}

namespace {

// The group field is filled from the Name column of Kits, and name from Kit_Name.
struct NamedVariables {
    QString name;
    QString group;
    QString variables;
};

QList<NamedVariables> allKits(vx::db::Database& catalog)
{
    QList<NamedVariables> out;
    auto rs = catalog.openRecordset(QStringLiteral("SELECT Kit_Name, Name, Variables FROM Kits ORDER BY Kit_Name"),
                                    vx::db::RecordsetType::Snapshot);
    // Values are taken by position, so the order of the SELECT columns and of the struct's fields
    // must change together.
    for (; !rs->eof(); rs->moveNext())
        out.push_back({kitText(rs->value(0)), kitText(rs->value(1)), kitText(rs->value(2))});
    return out;
}

}  // namespace

// For n = 2 a kit qualifies with Composite_Flag 0 and WngsCount 2, or with Composite_Flag 1 and
// WngsCountComposite 2. The flag has to be written in the text: a kit without that line matches
// neither case. Names come out in Kit_Name order, and the group is compared without regard to
// case.
QStringList kitsForWingCount(vx::db::Database& catalog, const QString& group, int n)
{
    using common::hasKitKeyLine;
    const QString count = QString::number(n);
    QStringList names;
    for (const NamedVariables& k : allKits(catalog)) {
        if (k.group.compare(group, Qt::CaseInsensitive) != 0)
            continue;
        const QString& v = k.variables;
        const bool simple = hasKitKeyLine(v, QStringLiteral("WngsCount"), count) &&
                            hasKitKeyLine(v, QStringLiteral("Composite_Flag"), QStringLiteral("0"));
        const bool composite = hasKitKeyLine(v, QStringLiteral("WngsCountComposite"), count) &&
                               hasKitKeyLine(v, QStringLiteral("Composite_Flag"), QStringLiteral("1"));
        if (simple || composite)
            names << k.name;
    }
    return names;
}

// Unlike kitsForWingCount, this excludes only an explicit Composite_Flag of 1, so a kit with no
// such line is included. WngsCount 1 must still be present as a line.
QStringList primitiveKits(vx::db::Database& catalog)
{
    using common::hasKitKeyLine;
    QStringList names;
    for (const NamedVariables& k : allKits(catalog))
        if (hasKitKeyLine(k.variables, QStringLiteral("WngsCount"), QStringLiteral("1")) &&
            !hasKitKeyLine(k.variables, QStringLiteral("Composite_Flag"), QStringLiteral("1")))
            names << k.name;
    return names;
}

namespace {

// A Null rowid lets the table choose the next one.
QVariant rowidValue(std::optional<qint64> rowid)
{
    return rowid ? QVariant(*rowid) : QVariant();
}

}  // namespace

// Column names, question marks and values run in parallel; a new column needs an entry at the same
// position in all three.
void insertKit(vx::db::Database& db, const KitRow& k, const QString& kitsTable, std::optional<qint64> rowid)
{
    db.execute(QStringLiteral("INSERT INTO ") + checkedTable(kitsTable) +
                   QStringLiteral(" (rowid, Kit_Name, Name, Catalog, R_L, R_H, Brak_group, comment, del_flag, "
                                  "Variables) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {rowidValue(rowid), k.Kit_Name, k.Name, k.Catalog, k.R_L, k.R_H, k.Brak_group, k.comment,
                int(k.del_flag), k.Variables});
}

// A given rowid also fixes the cell's place in the reading order, and so which of several
// overlapping cells cellForSize returns.
void insertCell(vx::db::Database& db, const KitCell& c, const QString& typesTable, std::optional<qint64> rowid)
{
    db.execute(QStringLiteral("INSERT INTO ") + checkedTable(typesTable) +
                   QStringLiteral(" (rowid, Kit_name, Lmin, Lmax, Hmin, Hmax, Price, money, accessories, Color, "
                                  "color_flag, Coment) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {rowidValue(rowid), c.Kit_name, c.bounds.Lmin, c.bounds.Lmax, c.bounds.Hmin, c.bounds.Hmax, c.Price,
                c.money, c.accessories, c.Color, int(c.color_flag), c.Coment});
}

// The length is taken untrimmed, so outer spaces count towards the limit: 50 characters pass and
// 51 do not.
bool isValidKitId(const QString& id)
{
    if (id.trimmed().isEmpty() || id.size() > 50)
        return false;
    return !id.contains(u'(') && !id.contains(u')') && !id.contains(u'"');
}

}  // namespace vx::catalogue::kits
