/*
 * Builds the lines of a cost sheet in memory, one grouped SELECT per block. A block fills a
 * CostLine from each group and marks its module on a by-module sheet; profile and accessory blocks
 * then offer it to the costing hook, which may replace it. What remains is appended or, in the
 * merging block, added into an earlier line found through m_articles. The order of the calls
 * therefore matters: a merging block can only join lines gathered before it. toRow and fromRow
 * carry a line to a report row and back.
 */
#include "reports/prime_cost/cost_lines.h"

#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <memory>

namespace vx::reports {

namespace {

Amount amount(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toDouble();
}

// One absent side makes the whole sum absent, so a total with an unknown part never looks
// complete.
Amount plus(const Amount& a, const Amount& b)
{
    if (!a || !b)
        return std::nullopt;
    return *a + *b;
}

// a + a * percent / 100, absent when either is.
Amount withPercent(const Amount& a, const QVariant& percent)
{
    if (!a || percent.isNull() || !percent.isValid())
        return std::nullopt;
    // 200 with 15 percent gives 200 + 200 * 15 / 100 = 230.
    return *a + *a * percent.toDouble() / 100.0;
}

QVariant toVariant(const Amount& a)
{
    // An absent amount becomes an invalid variant, which amount() reads back as absent.
    return a ? QVariant(*a) : QVariant();
}

// The factor from the row's unit to the price unit: 1 when the two units
// are the same or either is absent.
double factor(const QVariant& unit, const QVariant& priceUnit, const QVariant& relation)
{
    if (unit.isNull() || priceUnit.isNull())
        return 1;
    // This comparison heeds case, so "M" and "m" are two units here and take the relation.
    if (unit.toString() == priceUnit.toString())
        return 1;
    return common::ValNum(relation);
}

QString fold(const QString& s)
{
    return s.toCaseFolded();
}

// 17 significant digits tell any two different doubles apart, so prices that differ only in a late
// decimal stay separate articles.
QString numberKey(double d)
{
    return QString::number(d, 'g', 17);
}

// The price columns of an accessory group.
PriceBasis basisOf(const db::Recordset& rs)
{
    // In the member order of PriceBasis: unit price, currency, price unit, relation. Report1 keeps
    // these in other columns, so addProfiles fills its own.
    return {rs.value(QStringLiteral("a4")), rs.value(QStringLiteral("s4")), rs.value(QStringLiteral("s7")),
            rs.value(QStringLiteral("a7"))};
}

std::unique_ptr<db::Recordset> open(db::Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.openRecordset(sql, db::RecordsetType::Snapshot, params);
}

// Column names are fixed texts of this file, never values: values are bound.
// The group columns after code and name.
const QString kAccessoryGroup = QStringLiteral("s4, a4, a7, s2, s7, s8, s9, a10, a13, s17");
// Both lists go into SELECT as well as GROUP BY, and the blocks read the columns back by name.
// Taking one out joins groups that differ in it and leaves the block without its value.
const QString kProfileGroup = QStringLiteral("a6, a7, s6, s7, a10, s8, s9, a13");

}  // namespace

QString valueText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Whole numbers go through double as well, so 5 reads the same from an integer column as
        // from a floating one.
        return vb::Str(v.toDouble());
    default:
        return v.toString();
    }
}

bool isPriceFormula(const QString& priceText)
{
    return priceText.contains(QLatin1Char('S'), Qt::CaseInsensitive)
        || priceText.contains(QLatin1Char('P'), Qt::CaseInsensitive);
}

// Writes the column names that fromRow reads, so a new field has to be added to both. bars,
// barLength and noRate are not written; a line read back has their defaults.
ReportTotalRow CostLine::toRow() const
{
    ReportTotalRow r;
    r.insert(QStringLiteral("s0"), s0);
    r.insert(QStringLiteral("s1"), s1);
    r.insert(QStringLiteral("s17"), s17);
    r.insert(QStringLiteral("s10"), s10);
    r.insert(QStringLiteral("s11"), s11);
    r.insert(QStringLiteral("s4"), s4);
    r.insert(QStringLiteral("s9"), s9);
    r.insert(QStringLiteral("s6"), s6);
    r.insert(QStringLiteral("s7"), s7);
    r.insert(QStringLiteral("s3"), s3);
    r.insert(QStringLiteral("s13"), s13);
    r.insert(QStringLiteral("s14"), s14);
    r.insert(QStringLiteral("a0"), toVariant(a0));
    r.insert(QStringLiteral("a5"), toVariant(a5));
    r.insert(QStringLiteral("a2"), toVariant(a2));
    r.insert(QStringLiteral("a7"), toVariant(a7));
    r.insert(QStringLiteral("a4"), toVariant(a4));
    r.insert(QStringLiteral("a10"), a10);
    r.insert(QStringLiteral("a6"), a6);
    r.insert(QStringLiteral("a3"), a3);
    r.insert(QStringLiteral("a9"), a9);
    if (hasIds) {
        r.insert(QStringLiteral("a23"), a23);
        r.insert(QStringLiteral("a24"), a24);
    }
    return r;
}

CostLine CostLine::fromRow(const ReportTotalRow& r)
{
    auto text = [&](const char* c) { return valueText(r.value(QLatin1String(c))); };
    // An absent value reads as 0, for a10 too, where a fresh line would have 1.
    auto number = [&](const char* c) { return r.value(QLatin1String(c)).toDouble(); };
    CostLine l;
    l.s0 = text("s0");
    l.s1 = text("s1");
    l.s17 = text("s17");
    l.s10 = text("s10");
    l.s11 = text("s11");
    l.s4 = text("s4");
    l.s9 = text("s9");
    l.s6 = text("s6");
    l.s7 = text("s7");
    l.s3 = text("s3");
    l.s13 = text("s13");
    l.s14 = text("s14");
    l.a0 = amount(r.value(QStringLiteral("a0")));
    l.a5 = amount(r.value(QStringLiteral("a5")));
    l.a2 = amount(r.value(QStringLiteral("a2")));
    l.a7 = amount(r.value(QStringLiteral("a7")));
    l.a4 = amount(r.value(QStringLiteral("a4")));
    l.a10 = number("a10");
    l.a6 = number("a6");
    l.a3 = number("a3");
    l.a9 = number("a9");
    l.a23 = number("a23");
    l.a24 = number("a24");
    // The flag has no column of its own and is derived from the ids: a line whose ids are both 0
    // comes back as one without ids.
    l.hasIds = l.a23 != 0 || l.a24 != 0;
    return l;
}

CostLines::CostLines(db::Database& workDb, bool byModule, QString currency)
    : m_db(workDb), m_byModule(byModule), m_currency(std::move(currency))
{
}

// With raw materials the source columns are renamed to s0 and s1, so the blocks read the same two
// names in either mode.
QString CostLines::selectList(GroupKind kind, const QString& rest) const
{
    if (!m_raw)
        return QStringLiteral("s0, s1, ") + rest;
    return (kind == GroupKind::Profile ? QStringLiteral("s10 AS s0, s11 AS s1, ") : QStringLiteral("s11 AS s0, s12 AS s1, "))
        + rest;
}

// The same columns as selectList but under their source names. The tables have an s0 and s1 of
// their own, so grouping by the aliases could pick the wrong columns. Change the two methods
// together.
QString CostLines::groupList(GroupKind kind, const QString& rest) const
{
    if (!m_raw)
        return QStringLiteral("s0, s1, ") + rest;
    return (kind == GroupKind::Profile ? QStringLiteral("s10, s11, ") : QStringLiteral("s11, s12, ")) + rest;
}

// Meant for a caller that notes the number of lines before a block and passes it afterwards. Only
// a9 is cleared; a4 keeps the total it was computed with.
void CostLines::dropPercentFrom(qsizetype first)
{
    for (qsizetype i = first; i < m_lines.size(); ++i)
        m_lines[i].a9 = 0;
}

// On true the caller must skip its own line, since the lines of the costing stand in for it. They
// are appended unmerged: on the plain sheet later merging groups can find them, by module they
// cannot.
bool CostLines::costed(const CostLine& line, const PriceBasis& basis, GroupKind kind)
{
    if (!m_costing)
        return false;
    QList<CostLine> own;
    if (!m_costing->take(line, basis, kind, own))
        return false;
    for (const CostLine& l : std::as_const(own))
        append(l);
    return true;
}

void CostLines::markModule(CostLine& line, const QVariant& s14, ModuleMark mark) const
{
    if (!m_byModule)
        return;
    if (mark != ModuleMark::Ids)
        line.s14 = valueText(s14);
    if (mark != ModuleMark::Key) {
        // For a key of offer 12 and module 3, a23 becomes 12 and a24 becomes 3. A key that cannot
        // be split leaves hasIds false, and toRow then writes neither column.
        const ModuleKey k = splitS14(s14);
        if (k.ok) {
            line.hasIds = true;
            line.a23 = k.offer;
            line.a24 = k.module;
        }
    }
}

// The identity of an article for merging. Name, scrap and group percentage are not part of it, so
// groups differing only in those still join. The module key is a parameter because a line marked
// with Ids alone has an empty s14.
QString CostLines::mergeKey(const QString& s14, const CostLine& line) const
{
    // A control character between the parts keeps code "AB" with unit "C" apart from code "A" with
    // unit "BC".
    const QChar sep(0x1f);
    return (m_byModule ? fold(s14) : QString()) + sep + fold(line.s0) + sep + fold(line.s4) + sep + fold(line.s9)
        + sep + numberKey(line.a10) + sep + numberKey(line.a6);
}

void CostLines::append(const CostLine& line, bool merged)
{
    // The plain sheet lets a merging group find any earlier line of its
    // article; by module only the merged lines, which keep their module key.
    if (!m_byModule || merged) {
        // Built from the line's own s14, while mergeAccessories searches with the row's s14. By
        // module a merging block therefore needs a mark that fills s14, KeyIds or Key.
        const QString key = mergeKey(line.s14, line);
        // The first line of an article remains the target; a later one with the same key must not
        // replace it. The index is stored, not a pointer, because a growing list may move its
        // items, and it is taken before the append, when the size equals the new line's position.
        if (!m_articles.contains(key))
            m_articles.insert(key, int(m_lines.size()));
    }
    m_lines.append(line);
}

void CostLines::addProfiles()
{
    const QString rest = kProfileGroup + (m_byModule ? QStringLiteral(", s14") : QString());
    const QString group = groupList(GroupKind::Profile, rest);
    // The aliases follow the source columns, not the line's fields: La9 becomes a0, La0 becomes a5
    // and La8 becomes a2. Scrap is worked out row by row inside the sum.
    auto rs = open(m_db,
                   QStringLiteral("SELECT %1, SUM(a9) AS La9, SUM(a0*a5*a6) AS La0, SUM(a8) AS La8, "
                                  "SUM(a8*a10/100) AS La12 FROM Report1 WHERE s2 = ? GROUP BY %2 ORDER BY %2")
                       .arg(selectList(GroupKind::Profile, rest), group),
                   {QStringLiteral("line")});
    for (; !rs->eof(); rs->moveNext()) {
        CostLine l;
        const QString name = valueText(rs->value(QStringLiteral("s1")));
        l.s0 = valueText(rs->value(QStringLiteral("s0")));
        l.s1 = common::Get_Short_Text(name);
        l.s17 = name;
        l.s11 = valueText(rs->value(QStringLiteral("s9")));
        l.s10 = valueText(rs->value(QStringLiteral("s8")));
        l.a0 = amount(rs->value(QStringLiteral("La9")));
        l.s4 = QStringLiteral("m");
        l.a6 = common::ValNum(rs->value(QStringLiteral("a7")));
        l.s6 = valueText(rs->value(QStringLiteral("a7")));
        l.a2 = amount(rs->value(QStringLiteral("La8")));
        l.s3 = m_currency;
        // With La8 = 100 and a scrap of 5 percent, La12 is 5 and a7 is 105; a group percentage of
        // 20 then makes a4 = 105 + 21 = 126.
        l.a7 = plus(l.a2, amount(rs->value(QStringLiteral("La12"))));
        l.a4 = withPercent(l.a7, rs->value(QStringLiteral("a13")));
        l.a3 = common::ValNum(rs->value(QStringLiteral("a10")));
        const QVariant priceUnit = rs->value(QStringLiteral("s6"));
        l.s7 = valueText(rs->value(QStringLiteral("s7"))) + QLatin1Char('/') + valueText(priceUnit);
        // Profiles are counted in metres, so s4 must be set before this. A price unit "kg" takes
        // the factor from Report1 a6; "m" or no price unit gives 1.
        l.a10 = !priceUnit.isNull() && priceUnit.toString() != l.s4 ? common::ValNum(rs->value(QStringLiteral("a6"))) : 1;
        l.a5 = amount(rs->value(QStringLiteral("La0")));
        l.s9 = valueText(priceUnit);
        l.a9 = rs->value(QStringLiteral("a13")).toDouble();
        l.s13 = QStringLiteral("A");
        if (m_byModule)
            markModule(l, rs->value(QStringLiteral("s14")), ModuleMark::Ids);
        // Asked only after the line is complete and marked, since the costing gets the line as its
        // input.
        if (costed(l, {rs->value(QStringLiteral("a7")), rs->value(QStringLiteral("s7")), priceUnit, rs->value(QStringLiteral("a6"))},
                   GroupKind::Profile))
            continue;
        append(l);
    }
}

// The table name becomes part of the statement text, as it cannot be bound like a value; callers
// must pass a fixed name.
void CostLines::addAccessories(const QString& table, const QString& letter)
{
    const QString rest = kAccessoryGroup + (m_byModule ? QStringLiteral(", s14") : QString());
    const QString group = groupList(GroupKind::Plain, rest);
    // A row with a0 = 4, a3 = 2.5 and a7 = 0.2 adds 10 to La9, the quantity in the row's unit, and
    // 2 to La0, the quantity in the price unit.
    auto rs = open(m_db, QStringLiteral("SELECT %1, SUM(a0*a3*a7) AS La0, SUM(a0*a3) AS La9, SUM(a8) AS La8, "
                                        "SUM(a8*a10/100) AS La12 FROM %2 GROUP BY %3 ORDER BY %3")
                             .arg(selectList(GroupKind::Plain, rest), table, group));
    for (; !rs->eof(); rs->moveNext()) {
        CostLine l;
        l.s0 = valueText(rs->value(QStringLiteral("s0")));
        l.s1 = common::Get_Short_Text(valueText(rs->value(QStringLiteral("s1"))));
        l.s17 = valueText(rs->value(QStringLiteral("s17")));
        l.s11 = valueText(rs->value(QStringLiteral("s9")));
        l.s10 = valueText(rs->value(QStringLiteral("s8")));
        l.a0 = amount(rs->value(QStringLiteral("La9")));
        l.s4 = valueText(rs->value(QStringLiteral("s2")));
        l.a6 = common::ValNum(rs->value(QStringLiteral("a4")));
        l.s6 = valueText(rs->value(QStringLiteral("a4")));
        // A null percentage becomes 0 here, yet a4 below stays absent, because withPercent sees
        // the null itself.
        l.a9 = rs->value(QStringLiteral("a13")).toDouble();
        l.a2 = amount(rs->value(QStringLiteral("La8")));
        l.s3 = m_currency;
        l.a3 = common::ValNum(rs->value(QStringLiteral("a10")));
        l.a7 = plus(l.a2, amount(rs->value(QStringLiteral("La12"))));
        l.a4 = withPercent(l.a7, rs->value(QStringLiteral("a13")));
        l.s7 = valueText(rs->value(QStringLiteral("s4"))) + QLatin1Char('/') + valueText(rs->value(QStringLiteral("s7")));
        l.a10 = factor(rs->value(QStringLiteral("s2")), rs->value(QStringLiteral("s7")), rs->value(QStringLiteral("a7")));
        l.a5 = amount(rs->value(QStringLiteral("La0")));
        l.s9 = valueText(rs->value(QStringLiteral("s7")));
        l.s13 = letter;
        if (m_byModule)
            markModule(l, rs->value(QStringLiteral("s14")), ModuleMark::Ids);
        if (costed(l, basisOf(*rs), GroupKind::Plain))
            continue;
        append(l);
    }
}

// Ignores the raw-material mode and the costing: kits are grouped by their own code and name and
// always appended.
void CostLines::addKits(common::MaterialGroups* storeGroups)
{
    const QString group = QStringLiteral("s0, s1, s4, a4, s2, s7, a10, s8, a13, s17") + (m_byModule ? QStringLiteral(", s14") : QString());
    auto rs = open(m_db, QStringLiteral("SELECT %1, SUM(a9) AS La9, SUM(a8) AS La8, SUM(a8*a10/100) AS La12 "
                                        "FROM Report2 WHERE a5 = ? GROUP BY %1 ORDER BY %1")
                             .arg(group),
                   {1});
    for (; !rs->eof(); rs->moveNext()) {
        CostLine l;
        l.s0 = valueText(rs->value(QStringLiteral("s0")));
        l.s1 = common::Get_Short_Text(valueText(rs->value(QStringLiteral("s1"))));
        l.s17 = valueText(rs->value(QStringLiteral("s17")));
        l.s11 = storeGroups ? storeGroups->Get_Material_Group(l.s0) : QString();
        l.s10 = valueText(rs->value(QStringLiteral("s8")));
        l.a0 = amount(rs->value(QStringLiteral("La9")));
        l.s4 = valueText(rs->value(QStringLiteral("s2")));
        l.a6 = common::ValNum(rs->value(QStringLiteral("a4")));
        l.s6 = valueText(rs->value(QStringLiteral("a4")));
        // Kits carry no group percentage, so the total a4 below equals the amount with scrap.
        l.a9 = 0;
        l.a2 = amount(rs->value(QStringLiteral("La8")));
        l.s3 = m_currency;
        l.a3 = common::ValNum(rs->value(QStringLiteral("a10")));
        l.a7 = plus(l.a2, amount(rs->value(QStringLiteral("La12"))));
        l.a4 = l.a7;
        l.s7 = valueText(rs->value(QStringLiteral("s4"))) + QStringLiteral("/pcs");
        // The price unit is the unit the kits are counted in, hence factor 1 and the same quantity
        // in a0 and a5.
        l.a10 = 1;
        l.a5 = l.a0;
        l.s9 = l.s4;
        l.s13 = QStringLiteral("C");
        if (m_byModule)
            markModule(l, rs->value(QStringLiteral("s14")), ModuleMark::Ids);
        append(l);
    }
}

// Reads groups as addAccessories does, but only the rows that match the filter, and looks for an
// earlier line of the same article before making a new one. Table and column names go into the
// statement as text; only the filter value is bound.
void CostLines::mergeAccessories(const QString& table, const QString& letter, const QString& filterColumn,
                                 const QVariant& filterValue, ModuleMark mark)
{
    const QString rest = kAccessoryGroup + (m_byModule ? QStringLiteral(", s14") : QString());
    const QString group = groupList(GroupKind::Merging, rest);
    auto rs = open(m_db, QStringLiteral("SELECT %1, SUM(a0*a3*a7) AS La0, SUM(a0*a3) AS La9, SUM(a8) AS La8, "
                                        "SUM(a8*a10/100) AS La12 FROM %2 WHERE %3 = ? GROUP BY %4 ORDER BY %4")
                             .arg(selectList(GroupKind::Merging, rest), table, filterColumn, group),
                   {filterValue});
    for (; !rs->eof(); rs->moveNext()) {
        CostLine l;
        l.s0 = valueText(rs->value(QStringLiteral("s0")));
        l.s17 = valueText(rs->value(QStringLiteral("s17")));
        l.s1 = common::Get_Short_Text(valueText(rs->value(QStringLiteral("s1"))));
        l.s11 = valueText(rs->value(QStringLiteral("s9")));
        l.s10 = valueText(rs->value(QStringLiteral("s8")));
        l.a0 = amount(rs->value(QStringLiteral("La9")));
        l.s4 = valueText(rs->value(QStringLiteral("s2")));
        l.a6 = common::ValNum(rs->value(QStringLiteral("a4")));
        l.s6 = valueText(rs->value(QStringLiteral("a4")));
        l.a2 = amount(rs->value(QStringLiteral("La8")));
        l.s3 = m_currency;
        l.a3 = common::ValNum(rs->value(QStringLiteral("a10")));
        const Amount withScrap = plus(l.a2, amount(rs->value(QStringLiteral("La12"))));
        l.a7 = withScrap;
        const QVariant percent = rs->value(QStringLiteral("a13"));
        l.a4 = withPercent(l.a7, percent);
        l.s7 = valueText(rs->value(QStringLiteral("s4"))) + QLatin1Char('/') + valueText(rs->value(QStringLiteral("s7")));
        l.a10 = factor(rs->value(QStringLiteral("s2")), rs->value(QStringLiteral("s7")), rs->value(QStringLiteral("a7")));
        l.a5 = amount(rs->value(QStringLiteral("La0")));
        l.s9 = valueText(rs->value(QStringLiteral("s7")));
        l.a9 = percent.toDouble();
        l.s13 = letter;
        // The statement selects s14 only on a by-module sheet, so it may be read only there.
        const QVariant s14 = m_byModule ? rs->value(QStringLiteral("s14")) : QVariant();
        markModule(l, s14, mark);
        // A group the costing has taken must not reach the search below, or it would count twice.
        if (costed(l, basisOf(*rs), GroupKind::Merging))
            continue;

        const auto found = m_articles.constFind(mergeKey(valueText(s14), l));
        if (found == m_articles.cend()) {
            // Registered as merged, so that by module, too, the next group of this article finds
            // the line.
            append(l, true);
            continue;
        }
        // The reference holds only because nothing is appended to m_lines while it is in use.
        CostLine& into = m_lines[found.value()];
        // Quantities and amounts add up; name, texts, scrap and group percentage stay those of the
        // first line. An amount absent on either side becomes absent in the joined line.
        into.a0 = plus(into.a0, l.a0);
        into.a5 = plus(into.a5, l.a5);
        into.a2 = plus(into.a2, l.a2);
        // Each group brings its own percentage into the total: 126 (105 with 20 percent) plus 231
        // (210 with 10 percent) makes 357, while a9 keeps the first line's figure.
        into.a4 = plus(into.a4, withPercent(withScrap, percent));
        into.a7 = plus(into.a7, withScrap);
    }
}

void CostLines::addAreaItems(const QString& table, const QString& letter, const QString& filterColumn,
                             bool commentFromName, ModuleMark mark)
{
    // Without s17 in the list, items that differ only in their long text share one line; the
    // column is then not selected either, and the comment has to come from s1.
    QString group = QStringLiteral("s0, s1, s4, a4, s2, s7, a13");
    if (!commentFromName)
        group += QStringLiteral(", s17");
    if (m_byModule)
        group += QStringLiteral(", s14");
    // La0 is the quantity in square metres. La5 is added to La3 as an amount, so unlike in the
    // other blocks no scrap percentage enters the sums.
    auto rs = open(m_db, QStringLiteral("SELECT %1, SUM(a0*a2) AS La0, SUM(a3) AS La3, SUM(a5) AS La5 "
                                        "FROM %2 WHERE %3 = ? GROUP BY %1 ORDER BY %1")
                             .arg(group, table, filterColumn),
                   {1});
    for (; !rs->eof(); rs->moveNext()) {
        CostLine l;
        l.s0 = valueText(rs->value(QStringLiteral("s0")));
        l.s1 = valueText(rs->value(QStringLiteral("s1")));
        l.s17 = commentFromName ? l.s1 : valueText(rs->value(QStringLiteral("s17")));
        l.a0 = amount(rs->value(QStringLiteral("La0")));
        l.s4 = QStringLiteral("m2");
        const QVariant price = rs->value(QStringLiteral("s7"));
        l.a6 = common::ValNum(price);
        l.s6 = valueText(price);
        const QString currency = valueText(rs->value(QStringLiteral("s2")));
        // With currency "EUR", a price text "12.5" shows "EUR/m2" and "2*S" shows "EUR".
        l.s7 = isPriceFormula(l.s6) ? currency : currency + QStringLiteral("/m2");
        l.a2 = amount(rs->value(QStringLiteral("La3")));
        l.s3 = m_currency;
        l.a3 = common::ValNum(rs->value(QStringLiteral("a4")));
        l.a7 = plus(l.a2, amount(rs->value(QStringLiteral("La5"))));
        l.a4 = withPercent(l.a7, rs->value(QStringLiteral("a13")));
        // Quantity and price are both in square metres, so the factor is 1 and a5 repeats a0.
        l.a10 = 1;
        l.a5 = l.a0;
        l.s9 = l.s4;
        l.s13 = letter;
        if (m_byModule)
            markModule(l, rs->value(QStringLiteral("s14")), mark);
        // Appended without asking the costing, which is offered only profile and accessory groups.
        append(l);
    }
}

}  // namespace vx::reports
