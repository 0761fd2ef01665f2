/*
 * Carries kits between the catalogue and a workbook. Export lays each kit out as a block of rows:
 * the name in column A, five texts in column B, and from column C the size grid with prices in its
 * cells and accessory texts in the cell comments. Import reads the same layout into plans, gathers
 * the problems it finds, and writes in one transaction only when there are none, the rights
 * suffice and the confirmation is not declined. It compares the file with what the export would
 * have written, so layout, number forms and line ends must be changed on both sides together.
 */
#include "catalogue/kits/kit_exchange.h"

#include "catalogue/kits/kit_tables.h"
#include "common/key_value_text.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "common/stored_holds.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/workbook_io.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vx::catalogue::kits {

namespace {

const QString kKitsSheet = QStringLiteral("Kits");
const QString kAccessoriesSheet = QStringLiteral("Accessories");
// This many empty cells in a row in column A end the reading of either sheet. The export's spacing
// between kits has to stay below it.
constexpr int kEmptyRowsEnd = 5;

// ---- reading cells ----

QString cellText(const vx::office::Sheet& s, int row, int col)
{
    const QVariant v = s.value(row, col);
    if (!v.isValid() || v.isNull())
        return QString();
    // Fifteen digits drop the noise of binary fractions: 1200.0 reads as "1200" and
    // 0.30000000000000004 as "0.3".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString().trimmed();
}

// Line ends are brought to CR LF whatever the file holds, and edge blanks go. travelledAccessories
// gives a stored text the same form; if the two differ, untouched cells look changed.
QString commentText(const vx::office::Sheet& s, int row, int col)
{
    const vx::office::Cell* c = s.findCell(row, col);
    if (!c || !c->hasComment)
        return QString();
    QString t = c->comment;
    t.remove(u'\r');
    return t.replace(u'\n', QStringLiteral("\r\n")).trimmed();
}

// A number cell counts only when it has no fraction: 1200.0 gives 1200, 1200.5 gives nothing. The
// limit keeps the cast to int32_t within range; text cells go through breakValue.
std::optional<int32_t> wholeValue(const vx::office::Sheet& s, int row, int col)
{
    const QVariant v = s.value(row, col);
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 2147483647.0)
            return int32_t(d);
        return std::nullopt;
    }
    return breakValue(cellText(s, row, col));
}

// A price: a number of 0 or more written with either separator; empty is 0.
std::optional<double> priceValue(const vx::office::Sheet& s, int row, int col)
{
    const QVariant v = s.value(row, col);
    double d = 0;
    if (v.typeId() == QMetaType::Double) {
        d = v.toDouble();
    } else {
        QString t = cellText(s, row, col);
        if (t.isEmpty())
            return 0.0;
        // One separator at most, since with two it is open which one marks the decimals: "12,5" is
        // 12.5, but "1,234.50" is refused.
        if (t.count(u',') + t.count(u'.') > 1)
            return std::nullopt;
        t.replace(u',', u'.');
        bool ok = false;
        d = t.toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!std::isfinite(d) || d < 0)
        return std::nullopt;
    return d;
}

// A comment alone makes a cell filled. Its empty price then reads as 0 through priceValue.
bool filled(const vx::office::Sheet& s, int row, int col)
{
    return !cellText(s, row, col).isEmpty() || !commentText(s, row, col).isEmpty();
}

// What the file says for one cell place of a kit: the cells stored there
// become this one, or none.
struct CellChange {
    // The four bounds identify the cell within its kit; the position in the sheet plays no part
    // once the plan is made.
    CellBounds place;
    std::optional<KitCell> cell;
};

// The row holds the complete state to store, not a difference, and exists chooses between insert
// and update. Nothing here touches the catalogue until all of the file has been checked.
struct PlannedKit {
    KitRow row;
    bool exists = false;
    QList<CellChange> cellChanges;
};

// The five values the sheet carries for a new accessory; units, relation and currency are filled
// in by the insert.
struct PlannedAccessory {
    QString Id, comment, Catalog, Name;
    double Price = 0;
};

// The cell's text as it stands, edge blanks kept (kit names).
QString rawCellText(const vx::office::Sheet& s, int row, int col)
{
    const QVariant v = s.value(row, col);
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// The breaks of a stored range list as an import reads them back from the
// export's header: up to the first empty, unreadable or not rising one.
QList<int32_t> readableBreaks(const QString& list)
{
    // Breaks of 600, 900, 900, 1200 give 600, 900, because the repeated 900 does not rise. With
    // last starting at 0, a first break of 0 or less gives an empty list.
    QList<int32_t> out;
    int32_t last = 0;
    for (const QString& t : rangeBreakTexts(list)) {
        const auto v = breakValue(t);
        if (t.trimmed().isEmpty() || !v || *v <= last)
            break;
        out << *v;
        last = *v;
    }
    return out;
}

// The cell places of a grid, row by row; breaks given without the 0.
QList<CellBounds> gridPlaces(const QList<int32_t>& widths, const QList<int32_t>& heights)
{
    // Widths 600, 900 with the one height 1400 give the places 0-600 x 0-1400 and 600-900 x
    // 0-1400: each break is the upper edge of its own place and the lower edge of the next.
    QList<CellBounds> out;
    for (qsizetype j = 0; j < heights.size(); ++j)
        for (qsizetype i = 0; i < widths.size(); ++i)
            out.push_back({i ? widths[i - 1] : 0, widths[i], j ? heights[j - 1] : 0, heights[j]});
    return out;
}

// A stored text that the file gives back trimmed stays as stored.
QString unlessOnlyTrimmed(const QString& fromFile, const QString& stored)
{
    // Cells are read trimmed, so a stored " Oak " comes back as "Oak". Keeping the stored form
    // stops such a kit from being counted and written as changed.
    return fromFile == stored.trimmed() ? stored : fromFile;
}

// An accessory text as it comes back from the export's cell comment.
QString travelledAccessories(const QString& stored)
{
    // The export writes no comment for a text of blanks alone, so its counterpart on import is the
    // empty text.
    if (stored.trimmed().isEmpty())
        return QString();
    QString t = stored;
    t.remove(u'\r');
    return t.replace(u'\n', QStringLiteral("\r\n")).trimmed();
}

}  // namespace

// ---- export ----

vx::office::Workbook exportKitsWorkbook(vx::db::Database& catalog)
{
    vx::office::Workbook book;
    book.appendSheet(kKitsSheet);
    book.appendSheet(kAccessoriesSheet);
    vx::office::Sheet& sheet = book.sheet(0);
    QStringList names;
    {
        auto rs = catalog.openRecordset(QStringLiteral("SELECT Kit_Name FROM Kits ORDER BY rowid"),
                                        vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            names << (rs->value(0).isNull() ? QString() : rs->value(0).toString());
    }
    auto put = [&sheet](int row, int col, const QString& text) {
        if (!text.isEmpty())
            sheet.setValue(row, col, text);
    };
    // The five rows of a kit's column B are always written (an empty value
    // as one space), so that the import tells a kit's rows from a file that
    // ends early.
    auto putField = [&sheet, &put](int row, const QString& text) {
        if (text.isEmpty())
            sheet.setValue(row, 1, QStringLiteral(" "));
        else
            put(row, 1, text);
    };
    // A whole number goes out as a number cell where the import reads back
    // the same text from it; any other form stays text, so that it comes
    // back letter for letter.
    auto putWhole = [&sheet, &put](int row, int col, const QString& text) {
        // "1200" goes out as a number, while "01200" stays text because the number would come back
        // as "1200".
        const std::optional<int32_t> v = breakValue(text);
        if (v && QString::number(*v) == text.trimmed())
            sheet.setValue(row, col, double(*v));
        else
            put(row, col, text);
    };
    auto putWholeField = [&putWhole, &putField](int row, const QString& text) {
        if (text.isEmpty())
            putField(row, text);
        else
            putWhole(row, 1, text);
    };
    int r = 0;
    for (const QString& name : names) {
        const std::optional<KitRow> kit = readKit(catalog, name);
        if (!kit)
            continue;
        put(r, 0, kit->Kit_Name);
        putField(r, kit->Name);
        putField(r + 1, kit->Catalog);
        putField(r + 2, kit->comment);
        putWholeField(r + 3, common::VarGet(QStringLiteral("WngsCount"), kit->Variables));
        putField(r + 4, common::VarGet(QStringLiteral("OpeningString"), kit->Variables));
        const QStringList widths = rangeBreakTexts(kit->R_L);
        const QStringList heights = rangeBreakTexts(kit->R_H);
        // The grid needs breaks in both directions; with one list empty, neither the headers nor
        // any cells are written.
        if (!widths.isEmpty() && !heights.isEmpty()) {
            // The corner is there for the reader of the sheet: the import starts its width breaks
            // one column further right and its height breaks one row further down.
            sheet.setValue(r, 2, 0.0);
            for (int i = 0; i < widths.size(); ++i)
                putWhole(r, 3 + i, widths[i]);
            for (int j = 0; j < heights.size(); ++j)
                putWhole(r + 1 + j, 2, heights[j]);
            const QList<KitCell> cells = readCells(catalog, kit->Kit_Name);
            auto bound = [](const QStringList& list, int k) -> std::optional<int32_t> {
                // Break 0 is the lower edge 0, which the lists do not store. Hence the loops below
                // count from 1, and place i, j lies at row r + j, column 2 + i, the position the
                // import reads.
                return k == 0 ? std::optional<int32_t>(0) : breakValue(list[k - 1]);
            };
            for (int i = 1; i <= widths.size(); ++i)
                for (int j = 1; j <= heights.size(); ++j) {
                    const auto l0 = bound(widths, i - 1), l1 = bound(widths, i);
                    const auto h0 = bound(heights, j - 1), h1 = bound(heights, j);
                    // An unreadable break is an edge of the places on both of its sides, so both
                    // are left out.
                    if (!l0 || !l1 || !h0 || !h1)
                        continue;
                    const CellBounds b{*l0, *l1, *h0, *h1};
                    // Of several stored cells with equal bounds the first is exported; storedAt in
                    // the import picks the same one to compare with.
                    auto it = std::find_if(cells.begin(), cells.end(), [&b](const KitCell& c) { return c.bounds == b; });
                    if (it == cells.end())
                        continue;
                    // Every cell's price, 0 too, so that a cell priced by its
                    // colours alone comes back on import.
                    if (!it->Price.isNull())
                        sheet.setValue(r + j, 2 + i, it->Price.toDouble());
                    if (!it->accessories.trimmed().isEmpty()) {
                        QString comment = it->accessories;
                        // Comments travel with plain line feeds; commentText puts the carriage
                        // returns back on import.
                        comment.remove(u'\r');
                        sheet.setComment(r + j, 2 + i, comment);
                    }
                }
        }
        // A kit takes its header row, its height rows and two blank rows, but at least the five
        // rows of column B. Four heights move on by 7, no grid by 5. The import needs fewer than
        // kEmptyRowsEnd empty cells in column A before the next kit.
        r += std::max(5, int(heights.isEmpty() || widths.isEmpty() ? 0 : heights.size()) + 3);
    }
    for (int c = 0; c <= std::max(0, sheet.lastColumn()); ++c)
        sheet.setOptimalWidth(c);
    return book;
}

QString Command_export_xls_Click(vx::common::OfficeContext& office, vx::db::Database& catalog)
{
    // No kit, no workbook: nothing is opened for the user.
    if (catalog.scalar(QStringLiteral("SELECT COUNT(*) FROM Kits")).toInt() == 0)
        return QString();
    vx::common::SheetBook book;
    book.workbook = std::make_shared<vx::office::Workbook>(exportKitsWorkbook(catalog));
    return vx::common::LeaveWorkbookOpen(office, book, QStringLiteral("Kits"));
}

// ---- import ----

namespace {

// The first stored cell of the place is edited where it stands, so that it
// keeps its turn before any overlapping cell; others of the place go.
void writeCellChange(vx::db::Database& catalog, const QString& kitName, const CellChange& change)
{
    const CellBounds& b = change.place;
    // The order of these values must follow the question marks in the condition below; both are
    // shared by all the statements that address the place.
    const QVariantList place{kitName, b.Lmin, b.Lmax, b.Hmin, b.Hmax};
    const QString where = QStringLiteral("Kit_name = ? AND Lmin = ? AND Lmax = ? AND Hmin = ? AND Hmax = ?");
    if (!change.cell) {
        catalog.execute(QStringLiteral("DELETE FROM Kit_types WHERE ") + where, place);
        return;
    }
    // The lowest rowid is the first stored cell of the place. An update keeps that rowid, where
    // deleting and inserting would give the cell a new one.
    const QVariant first =
        catalog.scalar(QStringLiteral("SELECT rowid FROM Kit_types WHERE ") + where + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                       place);
    const KitCell& c = *change.cell;
    if (!first.isValid() || first.isNull()) {
        insertCell(catalog, c);
        return;
    }
    // Coment is not among the columns written: the plan copies it from the stored cell, so there
    // is nothing new to store.
    catalog.execute(QStringLiteral("UPDATE Kit_types SET Price = ?, money = ?, accessories = ?, Color = ?, color_flag = ? "
                                   "WHERE rowid = ?"),
                    {c.Price, c.money, c.accessories, c.Color, int(c.color_flag), first});
    catalog.execute(QStringLiteral("DELETE FROM Kit_types WHERE ") + where + QStringLiteral(" AND rowid <> ?"),
                    place + QVariantList{first});
}

}  // namespace

// Works in three stages: read the file into plans, drop what equals the stored state and ask for
// permission, then write. The catalogue is only read before the transaction, so each earlier
// return leaves it as it was.
KitImportResult importKitsWorkbook(const vx::office::Workbook& book, vx::db::Database& catalog,
                                   const KitImportOptions& options)
{
    KitImportResult result;
    QList<PlannedKit> kits;
    QList<PlannedAccessory> accessories;
    // Rows are counted from 0 in the code and from 1 in the message. Noting a problem does not
    // stop the reading, so one run can list several faults of the file.
    auto problem = [&result](const vx::office::Sheet& s, int row, const QString& what) {
        result.problems << QStringLiteral("%1, row %2: %3").arg(s.name()).arg(row + 1).arg(what);
    };

    if (book.sheetCount() >= 1) {
        const vx::office::Sheet& s = book.sheet(0);
        QStringList storedNames;
        {
            auto rs = catalog.openRecordset(QStringLiteral("SELECT Kit_Name FROM Kits ORDER BY rowid"),
                                            vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext())
                if (!rs->value(0).isNull())
                    storedNames << rs->value(0).toString();
        }
        // The stored kit a name of the file stands for: the name as written,
        // else one whose name differs only in edge blanks (a file that lost
        // them must not add the kit a second time).
        auto storedKit = [&](const QString& raw) -> std::optional<KitRow> {
            if (auto k = readKit(catalog, raw))
                return k;
            const QString t = raw.trimmed();
            for (const QString& n : storedNames)
                if (n.trimmed().compare(t, Qt::CaseInsensitive) == 0)
                    return readKit(catalog, n);
            return std::nullopt;
        };
        // Holds the case-folded names already met. The stored spelling is used where the kit
        // exists, so two forms of one name in the file count as a repeat.
        QSet<QString> seen;
        int r = 0, n = 0;
        const int last = s.lastRow();
        // r is the row after the last kit read and n the empty cells in column A since then; a
        // name found resets n.
        while (n < kEmptyRowsEnd && r + n <= last) {
            if (cellText(s, r + n, 0).isEmpty()) {
                ++n;
                continue;
            }
            r += n;
            n = 0;
            // Taken with its edge blanks, because storedKit tries the name exactly as written
            // first.
            const QString written = rawCellText(s, r, 0);
            // A kit takes five rows (group, catalogue, comment, wings,
            // opening) with nothing more in column A: a list of another
            // kind, or a file that ends inside them, is no kit workbook.
            int foreign = 0;
            for (int k = 1; k <= 4 && !foreign; ++k)
                if (!cellText(s, r + k, 0).isEmpty())
                    foreign = k;
            if (foreign) {
                problem(s, r + foreign,
                        QStringLiteral("column A holds \"%1\" inside the five rows of the kit \"%2\" above it: the "
                                       "file is not a kit workbook")
                            .arg(cellText(s, r + foreign, 0), written.trimmed()));
                break;
            }
            // The export puts at least a space into each of the five rows, so a complete file
            // reaches row r + 4: a kit starting at row 10 needs a last row of 14 or more.
            if (last < r + 4) {
                problem(s, r,
                        QStringLiteral("the file ends inside the five rows of the kit \"%1\" (group, catalogue, "
                                       "comment, wings, opening): it is cut short")
                            .arg(written.trimmed()));
                break;
            }
            const std::optional<KitRow> old = storedKit(written);
            // An existing kit keeps its stored spelling, so different letter case or lost blanks
            // in the file do not rename it.
            const QString name = old ? old->Kit_Name : written.trimmed();
            PlannedKit k;
            if (!isValidKitId(written.trimmed()))
                problem(s, r, QStringLiteral("the kit name is empty, longer than 50 characters or holds ( ) or \""));
            else if (seen.contains(name.toCaseFolded()))
                problem(s, r, QStringLiteral("the kit name %1 is repeated").arg(name));
            seen.insert(name.toCaseFolded());
            k.exists = old.has_value();
            // Starting from the stored row keeps the columns and Variables keys that the file does
            // not carry.
            k.row = old ? *old : KitRow{};
            if (!old) {
                k.row.Kit_Name = name;
                k.row.Brak_group = 0;
            }
            const QString texts[3] = {cellText(s, r, 1), cellText(s, r + 1, 1), cellText(s, r + 2, 1)};
            const int widthsOf[3] = {50, 50, 255};
            for (int t = 0; t < 3; ++t)
                if (texts[t].size() > widthsOf[t])
                    problem(s, r + t, QStringLiteral("the text is longer than %1 characters").arg(widthsOf[t]));
            k.row.Name = unlessOnlyTrimmed(texts[0], k.row.Name);
            k.row.Catalog = unlessOnlyTrimmed(texts[1], k.row.Catalog);
            k.row.comment = unlessOnlyTrimmed(texts[2], k.row.comment);
            const QString wings = cellText(s, r + 3, 1);
            const QString opening = cellText(s, r + 4, 1);
            // An empty cell is accepted and leaves the stored number of wings alone.
            if (!wings.isEmpty() && (!breakValue(wings) || *breakValue(wings) < 1))
                problem(s, r + 3, QStringLiteral("the number of wings is not a whole number of 1 or more"));

            // The headers: as far as they are whole numbers that rise. A bad
            // header before a filled cell is a fault of the file.
            int rawCols = 0, rawRows = 0;
            // The first empty header cell ends the grid in that direction; anything beyond it is
            // not read.
            while (!cellText(s, r, 3 + rawCols).isEmpty())
                ++rawCols;
            while (!cellText(s, r + 1 + rawRows, 2).isEmpty())
                ++rawRows;
            // Tells whether a value or comment stands at or beyond the given header position. With
            // widths 600, 900, 800 a price under 800 makes the header a problem; with nothing
            // there, the grid just ends at 900.
            auto anyFilled = [&](int fromCol, int fromRow) {
                for (int y = fromRow; y <= rawRows; ++y)
                    for (int x = fromCol; x <= rawCols; ++x)
                        if (filled(s, r + y, 2 + x))
                            return true;
                return false;
            };
            // The leading 0 is the lower edge of the first place, so L[i - 1] and L[i] bound
            // column i. A size of 1 means that no break was read.
            QList<int32_t> L{0}, H{0};
            for (int i = 1; i <= rawCols; ++i) {
                const auto v = wholeValue(s, r, 2 + i);
                if (!v || *v <= L.last()) {
                    if (anyFilled(i, 1))
                        problem(s, r, v ? QStringLiteral("the width breaks do not rise")
                                        : QStringLiteral("a width break is not a whole number"));
                    break;
                }
                L << *v;
            }
            for (int j = 1; j <= rawRows; ++j) {
                const auto v = wholeValue(s, r + j, 2);
                if (!v || *v <= H.last()) {
                    if (anyFilled(1, j))
                        problem(s, r + j, v ? QStringLiteral("the height breaks do not rise")
                                            : QStringLiteral("a height break is not a whole number"));
                    break;
                }
                H << *v;
            }
            // A block without a usable grid says nothing about sizes: the stored breaks and cells
            // of the kit then stay untouched.
            const bool hasGrid = L.size() > 1 && H.size() > 1;
            if (hasGrid) {
                const QList<int32_t> widths = L.mid(1), heights = H.mid(1);
                // The cells the export wrote: those on the stored grid as far
                // as the file's header gives it back.
                const QList<int32_t> oldWidths = readableBreaks(k.row.R_L), oldHeights = readableBreaks(k.row.R_H);
                // A list the file gives back unchanged keeps its stored form.
                if (widths != oldWidths) {
                    QStringList lw;
                    for (int32_t v : widths)
                        lw << QString::number(v);
                    k.row.R_L = joinRangeList(lw);
                }
                if (heights != oldHeights) {
                    QStringList lh;
                    for (int32_t v : heights)
                        lh << QString::number(v);
                    k.row.R_H = joinRangeList(lh);
                }
                const QList<KitCell> oldCells = readCells(catalog, k.row.Kit_Name);
                // Returns the first of several cells with equal bounds, or null. The pointer leads
                // into oldCells, which must not change while the plan is built.
                auto storedAt = [&oldCells](const CellBounds& b) -> const KitCell* {
                    for (const KitCell& c : oldCells)
                        if (c.bounds == b)
                            return &c;
                    return nullptr;
                };
                const QList<CellBounds> oldPlaces = gridPlaces(oldWidths, oldHeights);
                // The file speaks for the places of its own grid and of the
                // stored one; cells off both grids stay as they are.
                for (int j = 1; j < H.size(); ++j)
                    for (int i = 1; i < L.size(); ++i) {
                        const int row = r + j, col = 2 + i;
                        const CellBounds place{L[i - 1], L[i], H[j - 1], H[j]};
                        const KitCell* was = storedAt(place);
                        if (!filled(s, row, col)) {
                            // The export leaves a cell without price and
                            // without a comment the file carries empty.
                            const bool leftEmpty = was && oldPlaces.contains(place) && was->Price.isNull() &&
                                                   (!options.withComments || was->accessories.trimmed().isEmpty());
                            // Clearing a cell in the file deletes it: a stored price of 25 with a
                            // blank in its place is planned for removal. A cell the export itself
                            // left blank is kept.
                            if (was && !leftEmpty)
                                k.cellChanges.push_back({place, std::nullopt});
                            continue;
                        }
                        const auto price = priceValue(s, row, col);
                        if (!price) {
                            problem(s, row, QStringLiteral("the price in column %1 is not a number of 0 or more").arg(col + 1));
                            continue;
                        }
                        KitCell c;
                        c.Kit_name = k.row.Kit_Name;
                        c.bounds = place;
                        c.Price = *price;
                        const QString comment = commentText(s, row, col);
                        // The file has no place for currency, colour or Coment, so these come from
                        // the stored cell; a new cell would lose them on update.
                        if (was) {
                            c.Kit_name = was->Kit_name;
                            // A value the file gives back as the export wrote
                            // it keeps its stored form (Null, all its digits).
                            if (vx::common::exportedCellHolds(s.value(row, col), was->Price))
                                c.Price = was->Price;
                            c.money = was->money;
                            c.Color = was->Color;
                            c.color_flag = was->color_flag;
                            c.Coment = was->Coment;
                            // In a file without comments their absence carries no meaning, so the
                            // stored text stays. Otherwise it is compared in its travelled form,
                            // and an equal one keeps its stored line ends.
                            if (!options.withComments || comment == travelledAccessories(was->accessories))
                                c.accessories = was->accessories;
                            else
                                c.accessories = comment;
                            // An unchanged cell stays out of the plan; a kit with nothing else
                            // planned is then neither counted nor written.
                            if (c == *was)
                                continue;
                        } else {
                            // A place with no stored cell takes the program's currency, since the
                            // file names none.
                            c.money = options.currencyText;
                            c.accessories = options.withComments ? comment : QString();
                        }
                        k.cellChanges.push_back({place, c});
                    }
                // Moving a break replaces places instead of resizing them. If the stored widths
                // 600, 900 become 600, 1000, the cells at 600-900 are deleted here, and those at
                // 600-1000 were planned above as new ones, without the old money or Color.
                const QList<CellBounds> newPlaces = gridPlaces(widths, heights);
                for (const CellBounds& place : oldPlaces)
                    if (!newPlaces.contains(place) && storedAt(place))
                        k.cellChanges.push_back({place, std::nullopt});
            }
            // Keys: the two the file carries; a new kit gets the fixed set.
            QString v = k.row.Variables;
            // The text is rewritten only where a key has to change, so that an unchanged kit keeps
            // its Variables letter for letter and compares equal later.
            auto set = [&v](const char* key, const QString& value) {
                if (common::VarGet(QString::fromLatin1(key), v).trimmed() != value ||
                    !v.contains(QString::fromLatin1(key), Qt::CaseInsensitive))
                    v = common::VarSet(QString::fromLatin1(key), value, v);
            };
            // An empty cell means no statement, not an empty value: the file can replace these two
            // keys but not clear them.
            if (!wings.isEmpty())
                set("WngsCount", wings);
            if (!opening.isEmpty())
                set("OpeningString", opening);
            if (!old) {
                for (const char* key : {"Use_price_flag", "Sprav_price_flag", "Composite_Flag", "Handle_Flag", "Handle_Side"})
                    set(key, QStringLiteral("0"));
                set("WngsCountComposite", QStringLiteral("1"));
            }
            k.row.Variables = v;
            kits << k;
            // Skips the header row and the height rows read. A kit without a grid moves on by 1,
            // and the other four rows of its block then count as empty: 4, just below the limit of
            // 5 that ends the sheet.
            r += std::max(1, int(H.size()));
        }
    }

    if (book.sheetCount() >= 2) {
        const vx::office::Sheet& s = book.sheet(1);
        QSet<QString> seen;
        // k is the current row and m the run of empty Ids; unlike on the kit sheet, each accessory
        // takes a single row.
        int k = 0, m = 0;
        while (m < kEmptyRowsEnd && k <= s.lastRow()) {
            const QString id = cellText(s, k, 0);
            if (id.isEmpty()) {
                ++m;
                ++k;
                continue;
            }
            m = 0;
            if (id.size() > 50 || id.contains(u'"')) {
                // An Id that is in the catalogue already, or came earlier in this sheet, is passed
                // over without a problem. The import adds accessories but does not change existing
                // ones, so a different price in the file has no effect on them.
                problem(s, k, QStringLiteral("the accessory Id is longer than 50 characters or holds a double quote"));
            } else if (!seen.contains(id.toCaseFolded()) &&
                       !catalog.scalar(QStringLiteral("SELECT 1 FROM Accessories WHERE Id = ?"), {id}).isValid()) {
                seen.insert(id.toCaseFolded());
                PlannedAccessory a;
                a.Id = id;
                a.comment = cellText(s, k, 1);
                a.Catalog = cellText(s, k, 2);
                a.Name = cellText(s, k, 3);
                // A missing name is taken from the first 15 characters of the comment, before the
                // lengths are checked.
                if (a.Name.isEmpty())
                    a.Name = a.comment.left(15);
                if (a.comment.size() > 255 || a.Catalog.size() > 50 || a.Name.size() > 50)
                    problem(s, k, QStringLiteral("a text of the accessory is too long"));
                const auto price = priceValue(s, k, 4);
                if (!price)
                    problem(s, k, QStringLiteral("the price is not a number of 0 or more"));
                // The 0 for an unreadable price is not stored: the problem noted above stops the
                // import before any write.
                a.Price = price.value_or(0);
                accessories << a;
            }
            ++k;
        }
    }
    // A file that yields nothing at all is reported as a problem, so that a wrong workbook does
    // not pass for one without changes.
    if (kits.isEmpty() && accessories.isEmpty() && result.problems.isEmpty())
        result.problems << QStringLiteral("%1: the file holds no kit and no accessory")
                               .arg(book.sheetCount() >= 1 ? book.sheet(0).name() : QString());
    // All or nothing: a single problem on either sheet keeps the good kits from being written too.
    if (!result.problems.isEmpty())
        return result;

    // What changes: a kit the file gives back as it is stored is neither
    // counted nor written.
    QList<PlannedKit> changes;
    for (const PlannedKit& k : kits) {
        if (!k.exists) {
            ++result.counts.kitsAdded;
            changes << k;
            continue;
        }
        // The row is compared with a fresh read of the stored one. Cell changes alone also make a
        // kit changed, even when its row is equal.
        if (!(*readKit(catalog, k.row.Kit_Name) == k.row) || !k.cellChanges.isEmpty()) {
            ++result.counts.kitsChanged;
            changes << k;
        }
    }
    result.counts.accessoriesAdded = int(accessories.size());
    // Nothing to write counts as success and is settled before rights and confirmation, so a user
    // without rights can import an unchanged file.
    if (changes.isEmpty() && accessories.isEmpty()) {
        result.done = true;
        return result;
    }
    // Rights are tested against what the file would really do: a file that only adds needs no
    // right to change. When both rights are missing, this refusal is the one reported.
    if (result.counts.kitsChanged > 0 && !options.mayChange) {
        result.refusal = QStringLiteral("Change DBase");
        return result;
    }
    if ((result.counts.kitsAdded > 0 || result.counts.accessoriesAdded > 0) && !options.mayAdd) {
        result.refusal = QStringLiteral("Add DBase");
        return result;
    }
    // The callback is optional; without one the import goes ahead. It is asked before the
    // transaction opens, so none is held while the user decides.
    if (options.confirm && !options.confirm(result.counts)) {
        result.refusal = QStringLiteral("declined");
        return result;
    }

    // Every write of the import lies between here and the commit, so that kits, cells and
    // accessories are stored together.
    auto t = catalog.transaction();
    for (const PlannedKit& k : changes) {
        // A kit planned for its cells alone gets no update of its row. The row is written before
        // its cells, so a new kit exists by the time they are inserted.
        if (!k.exists)
            insertKit(catalog, k.row);
        else if (!(*readKit(catalog, k.row.Kit_Name) == k.row))
            catalog.execute(QStringLiteral("UPDATE Kits SET Name = ?, Catalog = ?, comment = ?, R_L = ?, R_H = ?, "
                                           "Variables = ? WHERE Kit_Name = ?"),
                            {k.row.Name, k.row.Catalog, k.row.comment, k.row.R_L, k.row.R_H, k.row.Variables,
                             k.row.Kit_Name});
        for (const CellChange& change : k.cellChanges)
            writeCellChange(catalog, k.row.Kit_Name, change);
    }
    // Both units are set to 'n' and the relation to 1, so GetHwPrice takes the price per piece
    // without converting units.
    for (const PlannedAccessory& a : accessories)
        catalog.execute(QStringLiteral("INSERT INTO Accessories (Id, comment, Catalog, Name, val_kod_m, calc_kod_m, "
                                       "Relation, Price, money) VALUES (?, ?, ?, ?, 'n', 'n', 1, ?, ?)"),
                        {a.Id, a.comment, a.Catalog, a.Name, a.Price, options.currencyText});
    t.commit();
    result.done = true;
    return result;
}

KitImportResult Command_import_from_xls_Click(vx::common::OfficeContext& office, vx::db::Database& catalog,
                                              const QString& path, KitImportOptions options)
{
    vx::common::SheetBook book, document;
    vx::common::SheetOpen(office, book, path, document);
    // Decided from the file itself and not by the caller: the withComments value passed in is
    // overwritten.
    const auto format = vx::office::detectWorkbookFormat(path);
    // .csv and .xls carry no comments: the accessory texts stay as they are.
    options.withComments = format == vx::office::WorkbookFormat::Xlsx || format == vx::office::WorkbookFormat::Ods;
    KitImportResult r = importKitsWorkbook(*book.workbook, catalog, options);
    vx::common::DocClose(document);
    return r;
}

}  // namespace vx::catalogue::kits
