/*
 * Turns a size sheet into a kit: a strategy interprets each row, article lines gather in one
 * pending cell, and the finished cells, accessories and kit record are then stored in the
 * catalogue. Heading rows must call startCell before they change a range, because the pending cell
 * is stored with the bounds in force at that moment. The article tables expand one sheet article
 * into its counterparts, and cellText wraps these in if ... endif blocks. Reading and checking end
 * before the transaction opens, so a refused sheet writes nothing.
 */
#include "catalogue/kits/generators/kit_generator.h"

#include "catalogue/kits/kit_tables.h"
#include "common/key_value_text.h"
#include "common/office/office_output.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <QSet>
#include <cmath>

namespace vx::catalogue::kits {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Rows in succession with an empty quantity column that end the reading; 19 of them followed by a
// filled one start the count again.
constexpr int kEmptyRowsEnd = 20;

QString sheetText(const vx::office::Sheet& s, int row, int col)
{
    const QVariant v = s.value(row, col);
    if (!v.isValid() || v.isNull())
        return QString();
    // Article numbers stored as numbers must come out as plain digits to match the tables: 4927421
    // gives "4927421". Fifteen digits also hide binary remainders, so 0.1 + 0.2 reads as "0.3".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString().trimmed();
}

}  // namespace

// startCell stores nothing when this is true. A part added to PendingCell has to be tested here
// too, or a cell with lines in that part alone would be dropped.
bool PendingCell::isEmpty() const
{
    if (!common.isEmpty() || !white.isEmpty() || !brown.isEmpty())
        return false;
    for (const QString& s : systems)
        if (!s.isEmpty())
            return false;
    for (const QString& s : colours)
        if (!s.isEmpty())
            return false;
    return true;
}

void KitGeneratorRun::startCell(CellWrittenAt at, const KitGeneratorStrategy& strategy)
{
    // Any part with lines makes a cell: articles that all have versions are
    // a cell too.
    if (!cell.isEmpty())
        m_cells.push_back({Lmin, Lmax, Hmin, Hmax, strategy.cellText(cell, at)});
    // Only the lines are emptied. The bounds stay, so after a width heading the rows below still
    // use the last height range.
    cell = PendingCell();
}

void KitGeneratorRun::addBreak(QStringList& list, int32_t size)
{
    const QString t = QString::number(size);
    if (!list.contains(t))
        list << t;
}

void KitGeneratorRun::setWidths(int32_t lmin, int32_t lmax)
{
    Lmin = lmin;
    Lmax = lmax;
    haveWidths = true;
    // Both ends are offered, and neighbouring ranges meet in one break: the headings "300 - 400"
    // and "401 - 600" arrive as 299-400 and 400-600 and leave 299, 400, 600 in the list.
    addBreak(m_widths, lmin);
    addBreak(m_widths, lmax);
}

void KitGeneratorRun::setHeights(int32_t hmin, int32_t hmax)
{
    Hmin = hmin;
    Hmax = hmax;
    haveHeights = true;
    addBreak(m_heights, hmin);
    addBreak(m_heights, hmax);
}

// Both signs are replaced, so "1,5" and "1.5" in the sheet give the same line, for example
// "42083=1.5" with a point as separator.
QString KitGeneratorRun::line(const QString& article, const QString& quantity) const
{
    QString q = quantity;
    q.replace(u'.', m_separator);
    q.replace(u',', m_separator);
    return article + u'=' + q;
}

void KitGeneratorRun::registerAccessory(const QString& article, const QString& description, const QString& comment)
{
    // Letter case is ignored, so "ab1" after "AB1" adds nothing and the first spelling becomes the
    // stored Id.
    for (const GeneratedAccessory& a : m_accessories)
        if (a.Id.compare(article, Qt::CaseInsensitive) == 0)
            return;
    m_accessories.push_back({article, description, comment});
}

bool KitGeneratorRun::leaveOutIfNoQuantity(const QString& quantity, const QString& article)
{
    // An empty quantity is not reported. It returns false and is left to the caller's own test for
    // a value above 0.
    if (quantity.isEmpty() || common::parseEitherNumber(quantity))
        return false;
    leaveOut(QStringLiteral("the quantity \"%1\" of %2 is no number").arg(quantity, article));
    return true;
}

// For "ШКФ: 401 - 600" the text after the marker is cut to "401 - 600", split at the first dash
// and trimmed, giving lo 400 and hi 600. When no digit follows the marker the rest is empty, no
// dash is found and the heading is refused.
bool readHeadingRange(const QString& text, const QString& marker, int32_t* lo, int32_t* hi)
{
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return false;
    QString rest = text.mid(at + marker.size());
    qsizetype first = 0;
    while (first < rest.size() && !rest.at(first).isDigit())
        ++first;
    rest = rest.mid(first);
    const qsizetype dash = rest.indexOf(u'-');
    if (dash < 0)
        return false;
    const QString left = rest.left(dash).trimmed();
    const QString right = rest.mid(dash + 1).trimmed();
    const auto number = [](const QString& t, double* out) {
        if (t.isEmpty())
            return false;
        const double v = common::ValNum(t);
        // A value of 0 counts only when the text is exactly "0", so other text that converts to 0
        // is refused instead of becoming a size. The limit of 2.0e9 keeps both ends, and the step
        // down by one, within 32 bits.
        if (!std::isfinite(v) || std::fabs(v) > 2.0e9 || (v == 0 && t != u"0"))
            return false;
        *out = v;
        return true;
    };
    double a = 0, b = 0;
    if (!number(left, &a) || !number(right, &b))
        return false;
    // The step down comes before the rounding: 401,5 gives 400, not 401.
    *lo = vb::CLng(a - 1);
    *hi = vb::CLng(b);
    // The test runs on the lowered min: "400 - 400" passes as 399-400, "401 - 400" fails as
    // 400-400, and "0 - 400" fails because lo would be -1.
    return *lo >= 0 && *hi > *lo;
}

// Each refusal returns with done false and error set. The break lists may already be filled in
// such a result, so callers must go by done.
KitGeneratorResult runKitGenerator(const vx::office::Workbook& book, KitGeneratorStrategy& strategy,
                                   const QString& kitName, vx::db::Database& catalog,
                                   const KitGeneratorOptions& options)
{
    KitGeneratorResult result;
    const QString name = kitName.trimmed();
    if (!options.mayAdd || !options.mayChange) {
        result.error = QStringLiteral("the user may not add and change catalogue records");
        return result;
    }
    if (!isValidKitId(name)) {
        result.error = QStringLiteral("the kit name is empty, longer than 50 characters or holds ( ) or \"");
        return result;
    }
    if (readKit(catalog, name)) {
        result.error = QStringLiteral("a kit named %1 is in the catalogue already").arg(name);
        return result;
    }
    if (book.sheetCount() < 1) {
        result.error = QStringLiteral("the workbook has no sheet");
        return result;
    }
    const vx::office::Sheet& sheet = book.sheet(0);
    KitGeneratorRun run(options.decimalSeparator);
    int empty = 0;
    // No row count limits this loop; the run of empty quantity cells alone ends it, unless the
    // strategy refuses a row. Headings stand in the quantity column in both layouts, so they
    // restart the count as article rows do.
    for (int row = 0; empty < kEmptyRowsEnd; ++row) {
        run.currentRow = row + 1;
        QStringList cells;
        for (int c = 0; c < strategy.columns(); ++c)
            cells << sheetText(sheet, row, c);
        if (cells.value(strategy.quantityColumn()).isEmpty())
            ++empty;
        else
            empty = 0;
        QString why;
        if (!strategy.row(cells, run, &why)) {
            result.error = QStringLiteral("row %1: %2").arg(row + 1).arg(why);
            return result;
        }
    }
    // The last cell has no heading after it to store it, so it is closed here, before the cells
    // are checked.
    run.startCell(CellWrittenAt::End, strategy);
    // A file that is no size sheet (a letter saved as .csv, a one-line list)
    // names no size range with articles: it must not become an empty kit.
    if (run.cells().isEmpty()) {
        result.error = QStringLiteral("the sheet holds no size range with articles");
        return result;
    }

    QSet<QString> places;
    for (const auto& c : run.cells()) {
        // The four bounds together identify a place, such as "400-600 x 0-900"; cells that share
        // only their widths remain distinct.
        const QString place = QStringLiteral("%1-%2 x %3-%4").arg(c.Lmin).arg(c.Lmax).arg(c.Hmin).arg(c.Hmax);
        if (places.contains(place)) {
            result.error = QStringLiteral("the cell %1 comes twice").arg(place);
            return result;
        }
        places.insert(place);
    }
    result.widthList = run.widthBreaks().join(u'|');
    result.heightList = run.heightBreaks().join(u'|');
    // The separators count as well: the breaks 400, 600 and 800 make "400|600|800", 11 characters.
    if (result.widthList.size() > kMaxRangeListLength || result.heightList.size() > kMaxRangeListLength) {
        result.error = QStringLiteral("a break list is longer than %1 characters").arg(kMaxRangeListLength);
        return result;
    }

    QString vars;
    // VarSet takes the text built so far and returns the extended one, so vars has to be passed in
    // and assigned back on each turn.
    for (const auto& [key, value] : {std::pair{"WngsCount", 1}, {"OpeningString", 1}, {"Use_price_flag", 0},
                                     {"Sprav_price_flag", 0}, {"Composite_Flag", 0}, {"WngsCountComposite", 1},
                                     {"Handle_Flag", 0}, {"Handle_Side", 0}})
        vars = common::VarSet(QString::fromLatin1(key), value, vars);

    auto t = catalog.transaction();
    const QString maker = QStringLiteral("Maco");
    for (const GeneratedAccessory& a : run.accessories()) {
        // An accessory already in the catalogue keeps its name, price and comment, and is not
        // counted in accessoriesAdded.
        if (catalog.scalar(QStringLiteral("SELECT 1 FROM Accessories WHERE Id = ?"), {a.Id}).isValid())
            continue;
        // The seven values must follow the order of the question marks; maker fills three of them.
        // "Group" is quoted because it is an SQL keyword. Name is cut to 20 characters and the
        // comment to 50, with the description standing in for an empty comment.
        catalog.execute(QStringLiteral("INSERT INTO Accessories (Id, Catalog, Name, val_kod_m, Relation, Price, money, "
                                       "calc_kod_m, comment, Brak_group, \"Group\") "
                                       "VALUES (?, ?, ?, 'n', 1, 0.1, ?, 'n', ?, ?, ?)"),
                        {a.Id, maker, a.description.left(20), options.currencyText,
                         (a.comment.isEmpty() ? a.description : a.comment).left(50), maker, maker});
        ++result.accessoriesAdded;
    }
    for (const auto& c : run.cells()) {
        KitCell cell;
        // The same trimmed name goes into each cell and into the kit record below, which is what
        // ties them together.
        cell.Kit_name = name;
        cell.bounds = {c.Lmin, c.Lmax, c.Hmin, c.Hmax};
        cell.Price = 1;
        cell.money = options.currencyText;
        cell.accessories = c.accessories;
        insertCell(catalog, cell);
    }
    KitRow kit;
    kit.Kit_Name = name;
    kit.Name = name;
    kit.Catalog = name;
    kit.R_L = result.widthList;
    kit.R_H = result.heightList;
    kit.Brak_group = 0;
    kit.Variables = vars;
    insertKit(catalog, kit);
    t.commit();
    result.cellsWritten = int(run.cells().size());
    result.leftOut = run.leftOut();
    // Set after the commit, so a true value means that the kit, its cells and the new accessories
    // were stored.
    result.done = true;
    return result;
}

// Only a failure to open the file is turned into an error text here; an exception from the run
// itself goes on to the caller. The book has to live until the inner run returns, since the
// workbook is passed by reference.
KitGeneratorResult runKitGenerator(vx::common::OfficeContext& office, const QString& path,
                                   KitGeneratorStrategy& strategy, const QString& kitName,
                                   vx::db::Database& catalog, const KitGeneratorOptions& options)
{
    vx::common::SheetBook book, document;
    try {
        vx::common::SheetOpen(office, book, path, document);
    } catch (const std::exception& e) {
        KitGeneratorResult r;
        r.error = QString::fromUtf8(e.what());
        return r;
    }
    KitGeneratorResult r = runKitGenerator(*book.workbook, strategy, kitName, catalog, options);
    vx::common::DocClose(document);
    return r;
}

// ---- "Fill Diap" ----

namespace {

struct BrownPair {
    const char16_t* article;
    const char16_t* brown;
};
// The left number is the one looked for in the sheet, by exact text; the right one is its brown
// counterpart. Pointers to literals allow the table to be constexpr.
constexpr BrownPair kBrownPairs[] = {
    {u"42083", u"42189"},  {u"42084", u"42192"},  {u"41742", u"42195"},
    {u"41743", u"42208"},  {u"41740", u"42599"},  {u"41741", u"42598"},
    {u"205149", u"51856"}, {u"30719", u"39589"}, {u"102089", u"102083"},
};

// The systems: the first two names begin with Cyrillic К and М, then a Latin G.
const QStringList& systemNames()
{
    static const QStringList names = QStringLiteral("КМG4;КМG6;VivaPlast;VEKA").split(u';');
    return names;
}

// Column k belongs to systemNames()[k] and to PendingCell::systems[k], so the three orders must
// change together. Only column 0 is matched against the sheet: 95141 brings in 359278, 95107 and
// 95823 for the other systems, while 95107 in the sheet matches nothing here and becomes a common
// line.
const QList<QStringList>& systemRows()
{
    static const QList<QStringList> rows = {
        QStringLiteral("33460;359276;33460;33483").split(u';'),  QStringLiteral("33461;359277;33461;33484").split(u';'),
        QStringLiteral("354970;359275;354970;34283").split(u';'), QStringLiteral("95141;359278;95107;95823").split(u';'),
        QStringLiteral("26460;359283;26460;26171").split(u';'),  QStringLiteral("96140;359280;96570;96883").split(u';'),
    };
    return rows;
}

}  // namespace

bool FillDiapGenerator::row(const QStringList& cells, KitGeneratorRun& run, QString* why)
{
    const QString& a = cells.value(0);
    const QString& b = cells.value(1);
    const QString& c = cells.value(2);
    const QString widthMarker = QStringLiteral("ШКФ");
    const QString heightMarker = QStringLiteral("ВКФ");
    bool heading = false;
    if (a.contains(widthMarker)) {
        int32_t lo = 0, hi = 0;
        if (!readHeadingRange(a, widthMarker, &lo, &hi)) {
            *why = QStringLiteral("the width heading holds no range \"min - max\": ") + a;
            return false;
        }
        // With 299-400 x 499-900 in force, "ШКФ 401 - 600" stores the pending lines under those
        // bounds and then sets the widths to 400-600; the heights stay 499-900 for the rows below.
        run.startCell(CellWrittenAt::WidthHeading, *this);
        run.setWidths(lo, hi);
        heading = true;
    }
    if (a.contains(heightMarker)) {
        int32_t lo = 0, hi = 0;
        if (!readHeadingRange(a, heightMarker, &lo, &hi)) {
            *why = QStringLiteral("the height heading holds no range \"min - max\": ") + a;
            return false;
        }
        run.startCell(CellWrittenAt::HeightHeading, *this);
        run.setHeights(lo, hi);
        heading = true;
    }
    // The order matters because leaveOutIfNoQuantity records a note. Titles above the first
    // headings and rows without an article are passed over before it runs. A quantity of 0 or
    // below is skipped without a note.
    if (heading || !run.rangesSet() || b.isEmpty() || run.leaveOutIfNoQuantity(a, b) || common::ValNum(a) <= 0)
        return true;
    return article(cells, run);
}

// Tries the brown pairs first, then the system rows, and takes the first hit; an article in
// neither becomes a common line. Counterparts take the sheet's quantity and description: 2 of
// 42083 adds "42083=2" to white and "42189=2" to brown, and both articles are registered.
bool FillDiapGenerator::article(const QStringList& cells, KitGeneratorRun& run)
{
    const QString& a = cells.value(0);
    const QString& b = cells.value(1);
    const QString& c = cells.value(2);
    PendingCell& cell = run.cell;
    bool matched = false;
    for (const BrownPair& p : kBrownPairs) {
        if (b != QStringView(p.article))
            continue;
        const QString brown = QString::fromUtf16(p.brown);
        cell.white += run.line(b, a) + kCrLf;
        cell.brown += run.line(brown, a) + kCrLf;
        run.registerAccessory(brown, c);
        matched = true;
        break;
    }
    if (!matched) {
        for (const QStringList& row : systemRows()) {
            if (b != row[0])
                continue;
            for (int k = 0; k < 4; ++k) {
                cell.systems[size_t(k)] += run.line(row[k], a) + kCrLf;
                run.registerAccessory(row[k], c);
            }
            matched = true;
            break;
        }
    }
    if (!matched)
        cell.common += kCrLf + run.line(b, a);
    // Needed for common articles and for the white half of a pair. After a system match the
    // article is registered already, as row[0], and the repeat is dropped.
    run.registerAccessory(b, c);
    return true;
}

// The result does not depend on where the cell is written, so that argument has no name. Brown
// lines fill the if branch and white ones the else, so a colour other than кафяв gets the white
// articles. For 2 of 42083 the lines are "if color=кафяв", "42189=2", "else", "42083=2", "endif".
QString FillDiapGenerator::cellText(const PendingCell& cell, CellWrittenAt) const
{
    QString t = cell.common;
    if (!cell.white.isEmpty())
        t += kCrLf + QStringLiteral("if color=кафяв") + kCrLf + cell.brown + QStringLiteral("else") + kCrLf +
             cell.white + QStringLiteral("endif") + kCrLf;
    auto block = [&t](const QString& system, const QString& lines) {
        t += kCrLf + QStringLiteral("if catalogue = ") + system + kCrLf + lines + QStringLiteral("endif") + kCrLf;
    };
    if (!cell.systems[0].isEmpty()) {
        block(systemNames()[0], cell.systems[0]);
        // The second block of the first system is written wherever the cell is written.
        block(QStringLiteral("Schuco"), cell.systems[0]);
    }
    // Starts at 1 because the first system was written above, under both of its names.
    for (int k = 1; k < 4; ++k)
        if (!cell.systems[size_t(k)].isEmpty())
            block(systemNames()[k], cell.systems[size_t(k)]);
    return t;
}

// ---- "X / Y" ----

namespace {

// Colour 0 is a single blank: its condition reads "if color =" and two blanks.
const QStringList& colourNames()
{
    static const QStringList names = QStringLiteral(" ;Кафяв;Бронз;Сребро").split(u';');
    return names;
}

// Column k belongs to colourNames()[k] and PendingCell::colours[k], and column 0 is the article
// matched in the sheet. One piece of 2845285 therefore also puts "4927421=1" among the lines for
// Кафяв.
const QList<QStringList>& colourRows()
{
    static const QList<QStringList> rows = {
        QStringLiteral("2845285;4927421;4933296;4928484").split(u';'),
        QStringLiteral("2846552;4927425;4933298;4928486").split(u';'),
        QStringLiteral("4990509;4990531;4990590;4990535").split(u';'),
        QStringLiteral("2844928;4927420;4933295;4928483").split(u';'),
    };
    return rows;
}

// A heading size: a number within -32768 to 32767. A size that is no
// number is refused like one out of range, never read as 0.
bool sixteenBit(const QString& text, int32_t* out)
{
    const QString t = text.trimmed();
    if (!common::parseEitherNumber(t))
        return false;
    // Rounding comes before the range test, so 32767.4 passes as 32767 and 32767.6 is refused as
    // 32768.
    const double v = vb::Round(common::ValNum(t));
    if (v < -32768 || v > 32767)
        return false;
    *out = int32_t(v);
    return true;
}

}  // namespace

bool XYGenerator::row(const QStringList& cells, KitGeneratorRun& run, QString* why)
{
    const QString& b = cells.value(1);
    const QString& c = cells.value(2);
    const QString& d = cells.value(3);
    const QString& e = cells.value(4);
    // A slash in the quantity column is what makes a row a heading. The part before the first
    // slash is the width, the rest the height.
    if (b.contains(u'/')) {
        const qsizetype slash = b.indexOf(u'/');
        int32_t w = 0, h = 0;
        if (!sixteenBit(b.left(slash), &w) || !sixteenBit(b.mid(slash + 1), &h)) {
            *why = QStringLiteral("a heading size is no number or outside -32768 to 32767: ") + b;
            return false;
        }
        run.startCell(CellWrittenAt::HeightHeading, *this);
        // A heading gives only the upper corner; the lower bound comes from the heading before.
        // From the initial zeros, "600/900" gives 0-600 x 0-900. "800/900" then gives 600-800 with
        // the heights unchanged. "600/1200" has a smaller width, so the widths start over at 0-600
        // while the heights move on to 900-1200.
        if (w != run.Lmax) {
            run.Lmin = w < run.Lmax ? 0 : run.Lmax;
            run.Lmax = w;
        }
        // A lower bound of 0 is not listed as a break. One above 0 was the upper bound of an
        // earlier heading, so addBreak finds it in the list and adds nothing.
        if (run.Lmin > 0)
            run.addWidthBreak(run.Lmin);
        run.addWidthBreak(w);
        if (h != run.Hmax) {
            run.Hmin = h < run.Hmax ? 0 : run.Hmax;
            run.Hmax = h;
        }
        if (run.Hmin > 0)
            run.addHeightBreak(run.Hmin);
        run.addHeightBreak(h);
        return true;
    }
    // This layout sets the bounds directly and never calls setWidths or setHeights, so rangesSet()
    // would stay false and the bounds are tested instead. Both upper bounds are 0 until the first
    // heading, which passes over the rows above it. As in the other layout, the quantity check
    // that records a note comes after the tests for bounds and article.
    if (run.Lmin < 0 || run.Hmin < 0 || run.Lmax <= 0 || run.Hmax <= 0 || e.isEmpty() ||
        run.leaveOutIfNoQuantity(b, e) || common::ValNum(b) <= 0)
        return true;
    PendingCell& cell = run.cell;
    bool matched = false;
    // Colours are tried before systems, and a match in one table keeps the other from being
    // searched, so an article adds to one kind of block only.
    for (const QStringList& row : colourRows()) {
        if (e != row[0])
            continue;
        for (int k = 0; k < 4; ++k) {
            cell.colours[size_t(k)] += run.line(row[k], b) + kCrLf;
            run.registerAccessory(row[k], c, d);
        }
        matched = true;
        break;
    }
    if (!matched) {
        for (const QStringList& row : systemRows()) {
            if (e != row[0])
                continue;
            for (int k = 0; k < 4; ++k) {
                cell.systems[size_t(k)] += run.line(row[k], b) + kCrLf;
                run.registerAccessory(row[k], c, d);
            }
            matched = true;
            break;
        }
    }
    if (!matched)
        cell.common += kCrLf + run.line(e, b);
    // Covers the articles that became common lines; after a match row[0] is the same article and
    // the repeat is ignored.
    run.registerAccessory(e, c, d);
    return true;
}

// Colours and systems each get a block of their own without an else, so a colour or system outside
// the lists receives just the common lines.
QString XYGenerator::cellText(const PendingCell& cell, CellWrittenAt) const
{
    QString t = cell.common;
    for (int k = 0; k < 4; ++k)
        if (!cell.colours[size_t(k)].isEmpty())
            t += kCrLf + QStringLiteral("if color = ") + colourNames()[k] + kCrLf + cell.colours[size_t(k)] +
                 QStringLiteral("endif") + kCrLf;
    for (int k = 0; k < 4; ++k)
        if (!cell.systems[size_t(k)].isEmpty())
            t += kCrLf + QStringLiteral("if catalogue = ") + systemNames()[k] + kCrLf + cell.systems[size_t(k)] +
                 QStringLiteral("endif") + kCrLf;
    return t;
}

// ---- "Fill Diap CiN Arr" ----

namespace {

const QStringList& pairColourNames()
{
    static const QStringList names = QStringLiteral("Бял;Кафяв").split(u';');
    return names;
}

const QStringList& pairSystemNames()
{
    static const QStringList names = QStringLiteral("VivaPlast;KBE").split(u';');
    return names;
}

// Column 0 is the article matched in the sheet and belongs to pairColourNames()[0], column 1 to
// the second name. cellText relies on this order when it puts column 1 in the if branch.
const QList<QStringList>& whiteBrownPairs()
{
    static const QList<QStringList> pairs = {
        QStringLiteral("42083;42189").split(u';'), QStringLiteral("42084;42192").split(u';'),
        QStringLiteral("41742;42195").split(u';'), QStringLiteral("41743;42208").split(u';'),
        QStringLiteral("41741;42598").split(u';'), QStringLiteral("41740;42599").split(u';'),
        QStringLiteral("51750;51856").split(u';'),
    };
    return pairs;
}

// Columns follow pairSystemNames(). The matched numbers are not those of systemRows(): 95107 and
// 96570 are found here, where the four-system table is matched on 95141 and 96140.
const QList<QStringList>& vivaPlastKbePairs()
{
    static const QList<QStringList> pairs = {
        QStringLiteral("33460;33623").split(u';'),   QStringLiteral("33461;33624").split(u';'),
        QStringLiteral("354970;34623").split(u';'),  QStringLiteral("95107;95623").split(u';'),
        QStringLiteral("26460;26623").split(u';'),   QStringLiteral("96570;96623").split(u';'),
        QStringLiteral("362281;362285").split(u';'),
    };
    return pairs;
}

}  // namespace

// Replaces only the handling of article rows; headings, the range check and the quantity tests
// still come from FillDiapGenerator::row, so a positive quantity and a non-empty article are given
// here.
bool FillDiapPairsGenerator::article(const QStringList& cells, KitGeneratorRun& run)
{
    const QString& a = cells.value(0);
    const QString& b = cells.value(1);
    const QString& c = cells.value(2);
    PendingCell& cell = run.cell;
    // Looks the article up in column 0 and appends one line per column to the matching part, then
    // registers each counterpart. The limit of 4 keeps k inside the array. The result tells the
    // caller whether to go on to the next table.
    auto take = [&](const QList<QStringList>& pairs, std::array<QString, 4>& parts) {
        for (const QStringList& pair : pairs) {
            if (b != pair[0])
                continue;
            const int n = int(std::min<qsizetype>(pair.size(), 4));
            for (int k = 0; k < n; ++k)
                parts[size_t(k)] += run.line(pair[k], a) + kCrLf;
            for (int k = 0; k < n; ++k)
                run.registerAccessory(pair[k], c);
            return true;
        }
        return false;
    };
    // The && stops at the first table that matches, so an article goes to colours, to systems or
    // to the common lines, and to one of them only.
    if (!take(whiteBrownPairs(), cell.colours) && !take(vivaPlastKbePairs(), cell.systems))
        cell.common += kCrLf + run.line(b, a);
    run.registerAccessory(b, c);
    return true;
}

QString FillDiapPairsGenerator::cellText(const PendingCell& cell, CellWrittenAt) const
{
    QString t = cell.common;
    const auto& col = cell.colours;
    // take fills both colours of a pair together, so a cell with paired articles comes this way: 3
    // of 42083 gives "42189=3" under Кафяв and "42083=3" under else, which serves the remaining
    // colours. Without paired articles the loop below finds no lines and adds nothing.
    if (col[2].isEmpty() && !col[0].isEmpty() && !col[1].isEmpty()) {
        t += kCrLf + QStringLiteral("if color = ") + pairColourNames()[1] + kCrLf + col[1] + QStringLiteral("else") +
             kCrLf + col[0] + QStringLiteral("endif") + kCrLf;
    } else {
        for (int k = 0; k < 4; ++k)
            if (!col[size_t(k)].isEmpty())
                t += kCrLf + QStringLiteral("if color = ") + pairColourNames().value(k) + kCrLf + col[size_t(k)] +
                     QStringLiteral("endif") + kCrLf;
    }
    // The loop covers the whole array although there are two names. The pairs leave parts 2 and 3
    // empty, and value(k) would give an empty name where [] would reach past the end of the list.
    for (int k = 0; k < 4; ++k)
        if (!cell.systems[size_t(k)].isEmpty())
            t += kCrLf + QStringLiteral("if catalogue = ") + pairSystemNames().value(k) + kCrLf +
                 cell.systems[size_t(k)] + QStringLiteral("endif") + kCrLf;
    return t;
}

}  // namespace vx::catalogue::kits
