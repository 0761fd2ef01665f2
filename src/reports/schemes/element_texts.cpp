/*
 * Turns report table rows into the text blocks for an element's profiles, hardware, glass and
 * add-ons. Each Get method has table() load or reuse a report table, picks rows by key through its
 * indexes, merges equal rows with groupRows, sorts the groups and writes one line per group. Bar
 * and piece quantities pass through divideByCount, which turns sums into amounts per module.
 * Helpers signal trouble by throwing; the Get methods catch it, log it and return what they have
 * built so far. The loaded tables are shared by all calls on one ElementTexts object and are not
 * read again.
 */
#include "reports/schemes/element_texts.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "reports/schemes/text_chars.h"

#include <algorithm>
#include <stdexcept>

namespace vx::reports {

namespace texts_detail {

// Every Null test in these helpers goes through here, so grouping, sorting and writing agree on
// what counts as Null.
bool isNullValue(const QVariant& v)
{
    return common::isNull(v);
}

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

// A value as the texts write it: Null as nothing, a number in its general
// form with the system's separator, a text as it stands.
QString val(const QVariant& v)
{
    if (isNullValue(v))
        return QString();
    if (isText(v))
        return v.toString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return vb::Str(v.toDouble());
}

QString num(double d)
{
    return vb::Str(d);
}

// a0 x 1000 as written: Null stays Null.
QVariant times1000(const QVariant& v)
{
    if (isNullValue(v))
        return QVariant();
    return v.toDouble() * 1000.0;
}

// Keys are folded the same way when the index is built and when it is searched (see pick).
// Changing one side alone would make lookups miss.
QString folded(const QVariant& v)
{
    return v.toString().toCaseFolded();
}

// The database's equality: Null only equals Null in a GROUP BY, text
// without letter case, numbers by value.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // Null is settled first, so a Null and a 0, or a Null and an empty text, do not fall together
    // through conversion.
    const bool na = isNullValue(a), nb = isNullValue(b);
    if (na || nb)
        return na && nb;
    // A text and a number are different even when they read alike: the text "5" and the number 5
    // form two groups.
    if (isText(a) != isText(b))
        return false;
    if (isText(a))
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a.toDouble() == b.toDouble();
}

// The database's order: Null, then numbers, then texts without letter case.
int compareValues(const QVariant& a, const QVariant& b)
{
    // The rank separates the three kinds before values are compared, so a number is not compared
    // with a text. Bool ranks as a number, matching sameValue.
    auto rank = [](const QVariant& v) { return isNullValue(v) ? 0 : isText(v) ? 2 : 1; };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0)
        return 0;
    if (ra == 2)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    const double da = a.toDouble(), db = b.toDouble();
    return da < db ? -1 : (da > db ? 1 : 0);
}

// Null matches no text. Other values are compared by their string form, so a numeric 1 matches "1"
// just as the text does.
bool equalsText(const QVariant& v, const char* text)
{
    return !isNullValue(v) && v.toString().compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

// s6 is "optima" exactly, letter case counting.
bool exactlyOptima(const QVariant& s6)
{
    return val(s6) == QLatin1String("optima");
}

using Columns = std::vector<QVariant ReportTextRow::*>;

// One result row of a grouping. The row pointer leads into a loaded Table, so a Group is usable
// only while that table lives. It is the first row met, so where texts differ only in letter case,
// that row's spelling is the one written.
struct Group {
    const ReportTextRow* row = nullptr;  // the group's values
    QVariant sum;                        // of the summed column; Null when all were Null
};

// GROUP BY the columns, summing one column (may be null), in the order
// the grouping gives (ascending group values).
std::vector<Group> groupRows(const std::vector<const ReportTextRow*>& rows, const Columns& by,
                             QVariant ReportTextRow::*summed)
{
    // Each row is checked against the groups found so far, so the cost grows with rows times
    // groups. That suits the rows of one element rather than a whole table.
    std::vector<Group> groups;
    for (const ReportTextRow* r : rows) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            for (auto c : by)
                if (!sameValue(g.row->*c, r->*c))
                    return false;
            return true;
        });
        if (it == groups.end()) {
            groups.push_back({r, QVariant()});
            // push_back may move the vector's storage, which makes the old iterator invalid, so it
            // is taken again before the sum is touched.
            it = groups.end() - 1;
        }
        // Null values are passed over rather than counted as 0: 2, Null and 3 give 5, while a
        // group of Nulls alone keeps a Null sum, which the callers treat differently from 0. With
        // no summed column the grouping just removes duplicates.
        if (summed && !isNullValue(r->*summed))
            it->sum = (isNullValue(it->sum) ? 0.0 : it->sum.toDouble()) + (r->*summed).toDouble();
    }
    // Columns are compared in the order given and the first difference decides, so the order of
    // the list in the caller is also the sort order. Two distinct groups differ in at least one
    // column, since sameValue and compareValues agree on what is equal.
    std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
        for (auto c : by) {
            const int k = compareValues(a.row->*c, b.row->*c);
            if (k != 0)
                return k < 0;
        }
        return false;
    });
    return groups;
}

// Longest first. The sort is stable, so groups of equal a0 keep the ascending order from
// groupRows; Null ranks lowest and therefore comes last.
void sortByA0Desc(std::vector<Group>& groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return compareValues(a.row->a0, b.row->a0) > 0;
    });
}

// The bar pieces ("optima" rows) among rows, grouped by the columns given
// with their lengths summed, longest first.
std::vector<Group> barGroups(const std::vector<const ReportTextRow*>& rows, const Columns& by)
{
    // The callers list a3 among the grouping columns too, so the sum is a3 times the number of
    // equal rows. Three rows alike with a3 = 2 give one group with sum 6, while a row with a3 = 1
    // starts a group of its own.
    std::vector<const ReportTextRow*> bars;
    for (const ReportTextRow* r : rows)
        if (equalsText(r->s6, "optima"))
            bars.push_back(r);
    std::vector<Group> groups = groupRows(bars, by, &ReportTextRow::a3);
    sortByA0Desc(groups);
    return groups;
}

// Stable for the same reason as sortByA0Desc: groups sharing an s0 stay in the order of their
// remaining columns.
void sortByS0(std::vector<Group>& groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return compareValues(a.row->s0, b.row->s0) < 0;
    });
}

}  // namespace texts_detail

using namespace texts_detail;

// One report table held in memory with its two indexes. The indexes store row numbers, and the
// pointers handed out lead into rows, so rows must not grow or be reordered once table() has
// returned it.
struct ElementTexts::Table {
    std::vector<ReportTextRow> rows;
    // Case-folded s3 -> rows, in table order.
    QHash<QString, std::vector<int>> exact;
    // Case-folded text before each "/" of s3 -> rows: the rows whose s3
    // begins with that text and "/".
    QHash<QString, std::vector<int>> prefix;

    std::vector<const ReportTextRow*> ofKey(const QString& key) const { return pick(exact, key); }
    std::vector<const ReportTextRow*> underKey(const QString& key) const { return pick(prefix, key); }

private:
    std::vector<const ReportTextRow*> pick(const QHash<QString, std::vector<int>>& index, const QString& key) const
    {
        std::vector<const ReportTextRow*> out;
        // An unknown key gives an empty list, not an error. Rows come back in table order, which
        // the add-on texts rely on for their main lines.
        const auto it = index.constFind(key.toCaseFolded());
        if (it != index.cend())
            for (int i : *it)
                out.push_back(&rows[size_t(i)]);
        return out;
    }
};

// Nothing is read here. The database pointers are used later, when a text first needs a table, so
// the databases must still be open then.
ElementTexts::ElementTexts(ElementTextSources sources) : m_src(std::move(sources)) {}

ElementTexts::~ElementTexts() = default;

// For offer 12, module 3 and element 45 the key is "12/3/45". It must match the form of s3 in the
// report tables, since lookups compare the whole text.
QString ElementTexts::elementKey(int32_t offerId, int32_t modulId, int32_t elementId)
{
    return QString::number(offerId) + u'/' + QString::number(modulId) + u'/' + QString::number(elementId);
}

// Loads a table on first use and returns the cached one afterwards. The map holds shared pointers,
// so a returned reference stays good when another table is added; GetObjectAsText depends on this
// when it loads Report4 while still holding Report1.
const ElementTexts::Table& ElementTexts::table(const QString& name) const
{
    if (auto it = m_tables.constFind(name); it != m_tables.cend())
        return **it;
    // The Get methods call this inside their try blocks, so a missing database ends as a logged
    // error and a text without the lines that needed the table.
    if (!m_src.workDb)
        throw std::runtime_error("no work database");
    auto t = std::make_shared<Table>();
    // The table name comes from this file only, never from data.
    auto rs = m_src.workDb->openRecordset(
        QStringLiteral("SELECT s0, s1, s2, s3, s4, s6, s9, s13, s14, s17, a0, a1, a2, a3, a4, a5, a6, a7, a8, "
                       "a9, a13, a14 FROM ") +
            name + QStringLiteral(" ORDER BY rowid"),
        db::RecordsetType::Snapshot);
    // The values are fetched by position, so this list must name the columns in exactly the order
    // of the SELECT above. A new column has to be added at the same place in both.
    static const Columns cols = {&ReportTextRow::s0,  &ReportTextRow::s1,  &ReportTextRow::s2,  &ReportTextRow::s3,
                                 &ReportTextRow::s4,  &ReportTextRow::s6,  &ReportTextRow::s9,  &ReportTextRow::s13,
                                 &ReportTextRow::s14, &ReportTextRow::s17, &ReportTextRow::a0,  &ReportTextRow::a1,
                                 &ReportTextRow::a2,  &ReportTextRow::a3,  &ReportTextRow::a4,  &ReportTextRow::a5,
                                 &ReportTextRow::a6,  &ReportTextRow::a7,  &ReportTextRow::a8,  &ReportTextRow::a9,
                                 &ReportTextRow::a13, &ReportTextRow::a14};
    for (; !rs->eof(); rs->moveNext()) {
        ReportTextRow r;
        for (size_t i = 0; i < cols.size(); ++i)
            r.*cols[i] = rs->value(int(i));
        t->rows.push_back(std::move(r));
    }
    for (int i = 0; i < int(t->rows.size()); ++i) {
        const QVariant& s3 = t->rows[size_t(i)].s3;
        // A row without s3 is in neither index, but it stays in rows, where the brother search of
        // GetHardwareAsText still sees it.
        if (isNullValue(s3))
            continue;
        const QString k = folded(s3);
        t->exact[k].push_back(i);
        // A row with s3 "12/3/45/1" is filed under "12", "12/3" and "12/3/45". Its full text is
        // not among them; that one is in exact.
        for (qsizetype p = k.indexOf(u'/'); p >= 0; p = k.indexOf(u'/', p + 1))
            t->prefix[k.left(p)].push_back(i);
    }
    // Stored only when fully read and indexed. If the query throws, nothing is cached and the next
    // call tries again.
    m_tables.insert(name, t);
    return *t;
}

void ElementTexts::logError(const char* name, const QString& description) const
{
    if (m_src.logError)
        m_src.logError(errorLine(QLatin1String(name), description));
}

// A summed quantity divided by the module count; a count of 0 meets a
// number as the division by zero it is.
double ElementTexts::divideByCount(const QString& key, const QVariant& value, bool* isNull) const
{
    *isNull = isNullValue(value);
    // Null is checked before the count, so a Null quantity does not throw even when the module
    // count is 0. Callers must look at isNull, as the returned 0 alone does not tell the two cases
    // apart.
    if (*isNull)
        return 0;
    // Without a moduleCount function the count is 0, and a quantity that is not Null then throws
    // below.
    const int16_t count = m_src.moduleCount ? m_src.moduleCount(key) : int16_t(0);
    if (count == 0)
        throw std::runtime_error("Division by zero");
    // A floating division: a sum of 6 in 2 modules gives 3, a sum of 5 gives 2.5.
    return value.toDouble() / count;
}

// Writes three blocks in turn: pieces from Report1, then bars and other materials from Report4.
// Since text is declared outside the try, a failure in a later block keeps the lines of the
// earlier ones.
QString ElementTexts::GetObjectAsText(const QString& Key) const
{
    QString text;
    try {
        const Table& r1 = table(QStringLiteral("Report1"));
        const Columns pieceCols = {&ReportTextRow::s0, &ReportTextRow::s2, &ReportTextRow::s3, &ReportTextRow::a0,
                                   &ReportTextRow::a1, &ReportTextRow::a2, &ReportTextRow::a3, &ReportTextRow::a4};
        // Rows one level below the key come first, and rows carrying the key itself serve only
        // when there are none. underKey does not return rows whose s3 equals the key, so the two
        // sets do not mix.
        std::vector<const ReportTextRow*> pieces = r1.underKey(Key);
        if (pieces.empty())
            pieces = r1.ofKey(Key);
        // No column is summed, so equal pieces shrink to a single line without a quantity.
        std::vector<Group> p = groupRows(pieces, pieceCols, nullptr);
        sortByA0Desc(p);
        for (const Group& g : p) {
            const ReportTextRow& r = *g.row;
            // For an arc, a3 and a4 are written as a and R; for other pieces a1 and a2 are written
            // instead.
            if (val(r.s2) == QLatin1String("arc"))
                text += kTab + val(r.s0) + QStringLiteral(":  ") + val(times1000(r.a0)) + QStringLiteral(" mm,  a= ") +
                        val(r.a3) + QStringLiteral(",  R= ") + val(r.a4) + QStringLiteral(",  ") + val(r.s3) + kLf;
            else
                text += kTab + val(r.s0) + QStringLiteral(":  ") + val(times1000(r.a0)) +
                        QStringLiteral(" mm,  a1= ") + val(r.a1) + QStringLiteral(",  a2= ") + val(r.a2) +
                        QStringLiteral(",  ") + val(r.s3) + kLf;
        }

        const Table& r4 = table(QStringLiteral("Report4"));
        const std::vector<const ReportTextRow*> under = r4.underKey(Key);
        std::vector<Group> b = barGroups(under, {&ReportTextRow::s0, &ReportTextRow::s3, &ReportTextRow::a0,
                                                 &ReportTextRow::a3, &ReportTextRow::a5, &ReportTextRow::a6});
        // Text numbers indexed by the last digit of s3. They do not run on evenly: 0 to 7 map to
        // 82 to 89, but 8 maps to 149 and 9 to 148.
        static const int kDigitText[10] = {82, 83, 84, 85, 86, 87, 88, 89, 149, 148};
        for (const Group& g : b) {
            const ReportTextRow& r = *g.row;
            QString label = val(r.s3);
            // isDigit also accepts digits of other scripts; the limit of 128 leaves 0 to 9, which
            // keeps the index inside kDigitText. A label ending in 3 loses the 3 and gains text
            // 85. Without langText the digit is still removed.
            if (!label.isEmpty() && label.back().isDigit() && label.back().unicode() < 128) {
                const int digit = label.back().unicode() - '0';
                label.chop(1);
                if (m_src.langText)
                    label += m_src.langText(QStringLiteral("Main_form"), kDigitText[digit]);
            }
            bool nullCount = false;
            const double count = divideByCount(Key, g.sum, &nullCount);
            // Rounded to whole millimetres, unlike the bar lines of the hardware and glass pack
            // texts: an a0 of 1.2344 is written as 1234. A Null length leaves the place before
            // "mm" empty.
            const QString length = isNullValue(r.a0) ? QString() : num(vb::Round(r.a0.toDouble() * 1000.0));
            QString line = kTab + val(r.s0) + QStringLiteral(":  ");
            // The quantity is shown only above 1; a single bar, or one without a quantity, gets
            // its length alone.
            if (!nullCount && count > 1)
                line += num(count) + QStringLiteral(" x ");
            line += length + QStringLiteral(" mm,  a1= ") + val(r.a5) + QStringLiteral(",  a2= ") + val(r.a6) +
                    QStringLiteral(",  ") + label + kLf;
            text += line;
        }

        // s6 is among the grouping columns so that bars and materials with the same article stay
        // in separate groups. The loop below can then drop the bar groups without losing any
        // material amount.
        std::vector<Group> m = groupRows(
            under, {&ReportTextRow::s0, &ReportTextRow::s2, &ReportTextRow::s6, &ReportTextRow::s1},
            &ReportTextRow::a0);
        sortByS0(m);
        for (const Group& g : m) {
            const ReportTextRow& r = *g.row;
            if (exactlyOptima(r.s6))
                continue;
            // A material without an amount ends the text here, through the catch. The hardware and
            // glass pack texts instead write such a line with the amount left blank.
            if (isNullValue(g.sum))
                throw std::runtime_error("Invalid use of Null");
            text += kTab + val(r.s0) + QStringLiteral(":  ") + num(common::RoundTo(g.sum.toDouble(), 2)) +
                    val(r.s2) + QStringLiteral("   ") + val(r.s1) + kLf;
        }
    } catch (const std::exception& e) {
        logError("GetObjectAsText", QString::fromUtf8(e.what()));
    }
    return text;
}

// Finds the element's own kit row, widens it to the brother group, and lists each distinct kit
// once, followed by its bars and materials unless KitsOnly is set. The result lives outside the
// try, so kits listed before a failure are returned.
HardwareText ElementTexts::GetHardwareAsText(const QString& Key, int16_t KitsOnly) const
{
    HardwareText out;
    QString heading;
    try {
        const Table& r2 = table(QStringLiteral("Report2"));
        std::vector<const ReportTextRow*> k1 = r2.ofKey(Key);
        std::stable_sort(k1.begin(), k1.end(), [](const ReportTextRow* a, const ReportTextRow* b) {
            return compareValues(a->s0, b->s0) < 0;
        });
        // The row with the lowest s0 decides for the whole element: unless its a14 is 1, both the
        // text and the opening codes stay empty.
        if (k1.empty() || common::ValNum(k1.front()->a14) != 1)
            return out;
        // The brother group: every kit row of the module with the same
        // module key and Braders_index, its own among them.
        const QVariant s14 = k1.front()->s14;
        // A Null a13 matches no row in the search below, not even the element's own, so the result
        // is then empty.
        const QVariant a13 = k1.front()->a13;
        std::vector<const ReportTextRow*> group;
        // Runs over the whole table rather than an index, because brothers are rows of other
        // elements and have other s3 keys.
        for (const ReportTextRow& r : r2.rows)
            if (sameValue(r.s14, isNullValue(s14) ? QVariant(QString()) : s14) && !isNullValue(r.a13) &&
                !isNullValue(a13) && r.a13.toDouble() == a13.toDouble())
                group.push_back(&r);
        std::vector<Group> kits = groupRows(group,
                                            {&ReportTextRow::s0, &ReportTextRow::s1, &ReportTextRow::s3,
                                             &ReportTextRow::s13, &ReportTextRow::s9},
                                            nullptr);
        sortByS0(kits);
        for (const Group& kit : kits) {
            const ReportTextRow& k = *kit.row;
            // Overwritten for each kit, like OpeningString below, so after the loop both hold the
            // values of the last kit in s0 order.
            heading = val(k.s13);
            const QString kitKey = val(k.s3);
            out.Text += kTab + val(k.s0) + QStringLiteral(" - ") + val(k.s1) + QStringLiteral("; (") + kitKey +
                        QStringLiteral(")") + kLf;
            out.OpeningString = val(k.s9);
            if (KitsOnly != 0)
                continue;
            // Read after the kit's line: a failure keeps it.
            std::vector<const ReportTextRow*> rows;
            // Looked up by the kit's own s3, which for a brother's kit differs from Key. The
            // quantities below are still divided by the module count of Key, the element asked
            // for.
            for (const ReportTextRow* r : table(QStringLiteral("Report5")).ofKey(kitKey))
                if (equalsText(r->s13, "1"))
                    rows.push_back(r);
            std::vector<Group> b =
                barGroups(rows, {&ReportTextRow::s0, &ReportTextRow::s3, &ReportTextRow::a0, &ReportTextRow::a3,
                                 &ReportTextRow::a5, &ReportTextRow::a6, &ReportTextRow::s17});
            for (const Group& g : b) {
                const ReportTextRow& r = *g.row;
                bool nullCount = false;
                const double count = divideByCount(Key, g.sum, &nullCount);
                QString line = kTab + val(r.s0) + QStringLiteral(":  ");
                if (!nullCount && count > 1)
                    line += num(count) + QStringLiteral(" x ");
                line += val(times1000(r.a0)) + QStringLiteral(" mm,  a1= ") + val(r.a5) + QStringLiteral(",  a2= ") +
                        val(r.a6) + QStringLiteral(",  ") + val(r.s3) + QStringLiteral(" - ") + val(r.s17).left(50) +
                        kLf;
                out.Text += line;
            }
            std::vector<Group> m = groupRows(rows,
                                             {&ReportTextRow::s0, &ReportTextRow::s2, &ReportTextRow::s6,
                                              &ReportTextRow::s1, &ReportTextRow::s17},
                                             &ReportTextRow::a0);
            sortByS0(m);
            for (const Group& g : m) {
                const ReportTextRow& r = *g.row;
                if (exactlyOptima(r.s6))
                    continue;
                const QString note = val(r.s17);
                // The note in s17 replaces the name when it holds more than spaces, cut to 50
                // characters; otherwise s1 is written in full.
                const QString name = note.trimmed().isEmpty() ? val(r.s1) : note.left(50);
                out.Text += kTab + val(r.s0) + QStringLiteral(":  ") + val(g.sum) + val(r.s2) + QStringLiteral("   ") +
                            name + kLf;
            }
        }
        // The heading is put in front last because it is known only after the loop. If a kit
        // fails, this step is skipped and the kit lines are returned without a heading.
        if (!out.Text.isEmpty() && !heading.isEmpty())
            out.Text = kTab + heading + kLf + out.Text;
    } catch (const std::exception& e) {
        logError("GetHardwareAsText", QString::fromUtf8(e.what()));
    }
    return out;
}

// Key selects the row that carries the a9 flag, while ElemId selects the outline, so a caller must
// pass both for the same cell. The text is built in one expression, so a failure gives an empty
// text rather than part of one.
QString ElementTexts::GetGlassAsText(const QString& Key, int32_t ElemId) const
{
    try {
        std::vector<const ReportTextRow*> g1 = table(QStringLiteral("Report3")).ofKey(Key);
        std::stable_sort(g1.begin(), g1.end(), [](const ReportTextRow* a, const ReportTextRow* b) {
            return compareValues(a->s0, b->s0) < 0;
        });
        // Checked before the outline is asked for, so cells whose first row is not flagged cost no
        // geometry calculation.
        if (g1.empty() || common::ValNum(val(g1.front()->a9)) != 1)
            return QString();
        const geometry::GeometryInfo geo = m_src.glassGeometry ? m_src.glassGeometry(ElemId) : geometry::GeometryInfo{};
        const QString head = m_src.langText ? m_src.langText(QStringLiteral("Print_Rep"), 244) : QString();
        return head + kLf + QStringLiteral("L = ") + num(vb::Round(geo.L)) + QStringLiteral(" mm ") +
               QStringLiteral("; H = ") + num(vb::Round(geo.H)) + QStringLiteral(" mm ") + kLf + geo.Text;
    } catch (const std::exception& e) {
        logError("GetGlassAsText", QString::fromUtf8(e.what()));
    }
    return QString();
}

// Lists bars and materials from Report8, then the items of Report7. A pack whose Variables hold a
// non-zero Sprav_price_flag gets no text at all; without a glazing database or a matching
// gl_packed row the flag is not consulted and the lists are written.
QString ElementTexts::GetGlassPackAsText(const QString& Key, const QString& GlassPackId) const
{
    QString text;
    try {
        if (m_src.glazingDb) {
            // The id comes from the construction, which may have arrived by
            // exchange: always a bound value.
            auto rs = m_src.glazingDb->openRecordset(QStringLiteral("SELECT Variables FROM gl_packed WHERE Id = ?"),
                                                     db::RecordsetType::Snapshot, {GlassPackId});
            if (!rs->eof()) {
                const QString vars = rs->value(0).toString();
                // Rounded as a whole number of any size: a flag past the
                // 16-bit range is still not 0, and no error.
                if (vb::Round(common::ValNum(common::VarGet(QStringLiteral("Sprav_price_flag"), vars))) != 0)
                    return QString();
            }
        }
        const Table& r8 = table(QStringLiteral("Report8"));
        const std::vector<const ReportTextRow*> rows = r8.ofKey(Key);
        std::vector<Group> b = barGroups(rows, {&ReportTextRow::s0, &ReportTextRow::s3, &ReportTextRow::a0,
                                                &ReportTextRow::a3, &ReportTextRow::a5, &ReportTextRow::a6});
        for (const Group& g : b) {
            const ReportTextRow& r = *g.row;
            bool nullCount = false;
            const double count = divideByCount(Key, g.sum, &nullCount);
            QString line = kTab + val(r.s0) + QStringLiteral(":  ");
            if (!nullCount && count > 1)
                line += num(count) + QStringLiteral(" x ");
            line += val(times1000(r.a0)) + QStringLiteral(" mm,  a1= ") + val(r.a5) + QStringLiteral(",  a2= ") +
                    val(r.a6) + QStringLiteral(",  ") + val(r.s3) + kLf;
            text += line;
        }
        std::vector<Group> m = groupRows(
            rows, {&ReportTextRow::s0, &ReportTextRow::s2, &ReportTextRow::s6, &ReportTextRow::s1}, &ReportTextRow::a0);
        sortByS0(m);
        for (const Group& g : m) {
            const ReportTextRow& r = *g.row;
            if (exactlyOptima(r.s6))
                continue;
            text += kTab + val(r.s0) + QStringLiteral(":  ") + val(g.sum) + val(r.s2) + QStringLiteral("   ") +
                    val(r.s1) + kLf;
        }
        std::vector<const ReportTextRow*> items = table(QStringLiteral("Report7")).ofKey(Key);
        std::stable_sort(items.begin(), items.end(), [](const ReportTextRow* a, const ReportTextRow* b) {
            return compareValues(a->s0, b->s0) < 0;
        });
        // These rows are not grouped, so equal rows each get a line. The quantity is written even
        // when it is 1, in contrast to the bar lines, and a Null one is left blank.
        for (const ReportTextRow* r : items) {
            bool nullCount = false;
            const double n = divideByCount(Key, r->a2, &nullCount);
            text += kTab + val(r->s0) + QStringLiteral(":  ") + (nullCount ? QString() : num(n)) +
                    QStringLiteral(" n, ") + val(r->a7) + QStringLiteral(" x ") + val(r->a8) + QStringLiteral(" mm") +
                    kLf;
        }
    } catch (const std::exception& e) {
        logError("GetGlassPackAsText", QString::fromUtf8(e.what()));
    }
    return text;
}

// layout: 0 sills, 1 blinds, 2 mosquito nets.
QString ElementTexts::addonText(const char* name, const QString& mainTable, const QString& accTable,
                                const QString& key, bool withAccessories, bool withCount, int layout) const
{
    // Main lines first, in table order and without grouping, then the accessories if asked for.
    // The name is used only for the error log, so each public method reports under its own name.
    QString text;
    try {
        for (const ReportTextRow* r : table(mainTable).ofKey(key)) {
            QString line = val(r->s0) + QStringLiteral(": ");
            // a2 is written as stored, not divided by the module count. With s0 "M", a2 = 2, a7 =
            // 600 and a8 = 1200, layout 2 gives "M: 2n, 600x1200mm", layout 1 "M: 2n 600x1200mm"
            // and layout 0, which has no second size, "M: 2n 600mm".
            if (withCount)
                line += val(r->a2) + (layout == 2 ? QStringLiteral("n, ") : QStringLiteral("n "));
            line += val(r->a7);
            if (layout != 0)
                line += QStringLiteral("x") + val(r->a8);
            text += line + QStringLiteral("mm") + kLf;
        }
        // Leaves before accTable is touched, so a call without accessories does not load that
        // table.
        if (!withAccessories)
            return text;
        // Line start and the gap before the name, both indexed by layout, which must therefore be
        // 0, 1 or 2.
        static const QString starts[3] = {QString(kTab), QStringLiteral(" "), QStringLiteral("   ")};
        static const QString separators[3] = {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("   ")};
        const QString& P = starts[layout];
        const QString& Q = separators[layout];
        std::vector<const ReportTextRow*> rows;
        for (const ReportTextRow* r : table(accTable).ofKey(key))
            if (equalsText(r->s13, "1"))
                rows.push_back(r);
        // a3 is both a grouping column and the sum, as in barGroups, but here bars and other
        // accessories go through one list, sorted together by a0.
        std::vector<Group> groups = groupRows(rows,
                                              {&ReportTextRow::s0, &ReportTextRow::s3, &ReportTextRow::a0,
                                               &ReportTextRow::a3, &ReportTextRow::a5, &ReportTextRow::a6,
                                               &ReportTextRow::s1, &ReportTextRow::s6, &ReportTextRow::s2},
                                              &ReportTextRow::a3);
        sortByA0Desc(groups);
        for (const Group& g : groups) {
            const ReportTextRow& r = *g.row;
            bool nullCount = false;
            const double count = divideByCount(key, g.sum, &nullCount);
            // The quantity is tested first, so the other two forms are reached only when it is
            // Null or at most 1: a bar then shows its length in millimetres, and anything else its
            // a0 with the unit from s2 and the name from s1.
            if (!nullCount && count > 1)
                text += P + val(r.s0) + QStringLiteral(": ") + num(count) + QStringLiteral("n x ") +
                        val(times1000(r.a0)) + QStringLiteral("mm") + kLf;
            else if (exactlyOptima(r.s6))
                text += P + val(r.s0) + QStringLiteral(": ") + val(times1000(r.a0)) + QStringLiteral("mm") + kLf;
            else
                text += P + val(r.s0) + QStringLiteral(": ") + val(r.a0) + val(r.s2) + Q + val(r.s1) + kLf;
        }
    } catch (const std::exception& e) {
        logError(name, QString::fromUtf8(e.what()));
    }
    return text;
}

QString ElementTexts::GetSill2AsText(const QString& Key, bool WithAccessories, bool WithCount) const
{
    return addonText("GetSill2AsText", QStringLiteral("Report15"), QStringLiteral("Report10"), Key, WithAccessories,
                     WithCount, 0);
}

QString ElementTexts::GetBlindsAsText(const QString& Key, bool WithAccessories, bool WithCount) const
{
    return addonText("GetBlindsAsText", QStringLiteral("Report11"), QStringLiteral("Report12"), Key, WithAccessories,
                     WithCount, 1);
}

QString ElementTexts::GetMosquitoAsText(const QString& Key, bool WithAccessories, bool WithCount) const
{
    return addonText("GetMosquitoAsText", QStringLiteral("Report13"), QStringLiteral("Report14"), Key,
                     WithAccessories, WithCount, 2);
}

}  // namespace vx::reports
