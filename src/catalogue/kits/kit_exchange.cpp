#include "catalogue/kits/kit_exchange.h"

#include "catalogue/kits/kit_tables.h"
#include "common/key_value_text.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/workbook_io.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vx::catalogue::kits {

namespace {

const QString kKitsSheet = QStringLiteral("Kits");
const QString kAccessoriesSheet = QStringLiteral("Accessories");
constexpr int kEmptyRowsEnd = 5;

// ---- reading cells ----

QString cellText(const vx::office::Sheet& s, int row, int col)
{
    const QVariant v = s.value(row, col);
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString().trimmed();
}

QString commentText(const vx::office::Sheet& s, int row, int col)
{
    const vx::office::Cell* c = s.findCell(row, col);
    if (!c || !c->hasComment)
        return QString();
    QString t = c->comment;
    t.remove(u'\r');
    return t.replace(u'\n', QStringLiteral("\r\n")).trimmed();
}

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

bool filled(const vx::office::Sheet& s, int row, int col)
{
    return !cellText(s, row, col).isEmpty() || !commentText(s, row, col).isEmpty();
}

struct PlannedKit {
    KitRow row;
    bool exists = false;
    bool hasGrid = false;
    QList<KitCell> cells;
};

struct PlannedAccessory {
    QString Id, comment, Catalog, Name;
    double Price = 0;
};

bool sameCells(QList<KitCell> a, QList<KitCell> b)
{
    auto key = [](const KitCell& c) {
        return std::tuple(c.bounds.Lmin, c.bounds.Lmax, c.bounds.Hmin, c.bounds.Hmax);
    };
    auto less = [&](const KitCell& x, const KitCell& y) { return key(x) < key(y); };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const KitCell& x = a[i];
        const KitCell& y = b[i];
        if (!(x.bounds == y.bounds) || x.Price.toDouble() != y.Price.toDouble() || x.Price.isNull() != y.Price.isNull() ||
            x.money != y.money || x.accessories != y.accessories || x.Color != y.Color || x.color_flag != y.color_flag)
            return false;
    }
    return true;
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
    int r = 0;
    for (const QString& name : names) {
        const std::optional<KitRow> kit = readKit(catalog, name);
        if (!kit)
            continue;
        put(r, 0, kit->Kit_Name);
        put(r, 1, kit->Name);
        put(r + 1, 1, kit->Catalog);
        put(r + 2, 1, kit->comment);
        put(r + 3, 1, common::VarGet(QStringLiteral("WngsCount"), kit->Variables));
        put(r + 4, 1, common::VarGet(QStringLiteral("OpeningString"), kit->Variables));
        const QStringList widths = rangeBreakTexts(kit->R_L);
        const QStringList heights = rangeBreakTexts(kit->R_H);
        if (!widths.isEmpty() && !heights.isEmpty()) {
            sheet.setValue(r, 2, QStringLiteral("0"));
            for (int i = 0; i < widths.size(); ++i)
                put(r, 3 + i, widths[i]);
            for (int j = 0; j < heights.size(); ++j)
                put(r + 1 + j, 2, heights[j]);
            const QList<KitCell> cells = readCells(catalog, kit->Kit_Name);
            auto bound = [](const QStringList& list, int k) -> std::optional<int32_t> {
                return k == 0 ? std::optional<int32_t>(0) : breakValue(list[k - 1]);
            };
            for (int i = 1; i <= widths.size(); ++i)
                for (int j = 1; j <= heights.size(); ++j) {
                    const auto l0 = bound(widths, i - 1), l1 = bound(widths, i);
                    const auto h0 = bound(heights, j - 1), h1 = bound(heights, j);
                    if (!l0 || !l1 || !h0 || !h1)
                        continue;
                    const CellBounds b{*l0, *l1, *h0, *h1};
                    auto it = std::find_if(cells.begin(), cells.end(), [&b](const KitCell& c) { return c.bounds == b; });
                    if (it == cells.end())
                        continue;
                    // Every cell's price, 0 too, so that a cell priced by its
                    // colours alone comes back on import.
                    if (!it->Price.isNull())
                        sheet.setValue(r + j, 2 + i, it->Price.toDouble());
                    if (!it->accessories.trimmed().isEmpty()) {
                        QString comment = it->accessories;
                        comment.remove(u'\r');
                        sheet.setComment(r + j, 2 + i, comment);
                    }
                }
        }
        r += std::max(5, int(heights.isEmpty() || widths.isEmpty() ? 0 : heights.size()) + 3);
    }
    for (int c = 0; c <= std::max(0, sheet.lastColumn()); ++c)
        sheet.setOptimalWidth(c);
    return book;
}

QString Command_export_xls_Click(vx::common::OfficeContext& office, vx::db::Database& catalog)
{
    vx::common::SheetBook book;
    book.workbook = std::make_shared<vx::office::Workbook>(exportKitsWorkbook(catalog));
    return vx::common::LeaveWorkbookOpen(office, book, QStringLiteral("Kits"));
}

// ---- import ----

KitImportResult importKitsWorkbook(const vx::office::Workbook& book, vx::db::Database& catalog,
                                   const KitImportOptions& options)
{
    KitImportResult result;
    QList<PlannedKit> kits;
    QList<PlannedAccessory> accessories;
    auto problem = [&result](const vx::office::Sheet& s, int row, const QString& what) {
        result.problems << QStringLiteral("%1, row %2: %3").arg(s.name()).arg(row + 1).arg(what);
    };

    if (book.sheetCount() >= 1) {
        const vx::office::Sheet& s = book.sheet(0);
        QSet<QString> seen;
        int r = 0, n = 0;
        const int last = s.lastRow();
        while (n < kEmptyRowsEnd && r + n <= last) {
            const QString name = cellText(s, r + n, 0);
            if (name.isEmpty()) {
                ++n;
                continue;
            }
            r += n;
            n = 0;
            PlannedKit k;
            if (!isValidKitId(name))
                problem(s, r, QStringLiteral("the kit name is empty, longer than 50 characters or holds ( ) or \""));
            else if (seen.contains(name.toCaseFolded()))
                problem(s, r, QStringLiteral("the kit name %1 is repeated").arg(name));
            seen.insert(name.toCaseFolded());
            const std::optional<KitRow> old = readKit(catalog, name);
            k.exists = old.has_value();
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
            k.row.Name = texts[0];
            k.row.Catalog = texts[1];
            k.row.comment = texts[2];
            const QString wings = cellText(s, r + 3, 1);
            const QString opening = cellText(s, r + 4, 1);
            if (!wings.isEmpty() && (!breakValue(wings) || *breakValue(wings) < 1))
                problem(s, r + 3, QStringLiteral("the number of wings is not a whole number of 1 or more"));

            // The headers: as far as they are whole numbers that rise. A bad
            // header before a filled cell is a fault of the file.
            int rawCols = 0, rawRows = 0;
            while (!cellText(s, r, 3 + rawCols).isEmpty())
                ++rawCols;
            while (!cellText(s, r + 1 + rawRows, 2).isEmpty())
                ++rawRows;
            auto anyFilled = [&](int fromCol, int fromRow) {
                for (int y = fromRow; y <= rawRows; ++y)
                    for (int x = fromCol; x <= rawCols; ++x)
                        if (filled(s, r + y, 2 + x))
                            return true;
                return false;
            };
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
            k.hasGrid = L.size() > 1 && H.size() > 1;
            QHash<QString, KitCell> oldCells;
            if (old)
                for (const KitCell& c : readCells(catalog, old->Kit_Name))
                    oldCells.insert(QStringLiteral("%1|%2|%3|%4")
                                        .arg(c.bounds.Lmin)
                                        .arg(c.bounds.Lmax)
                                        .arg(c.bounds.Hmin)
                                        .arg(c.bounds.Hmax),
                                    c);
            QSet<QString> places;
            if (k.hasGrid) {
                QStringList lw, lh;
                for (int i = 1; i < L.size(); ++i)
                    lw << QString::number(L[i]);
                for (int j = 1; j < H.size(); ++j)
                    lh << QString::number(H[j]);
                k.row.R_L = joinRangeList(lw);
                k.row.R_H = joinRangeList(lh);
                for (int j = 1; j < H.size(); ++j)
                    for (int i = 1; i < L.size(); ++i) {
                        const int row = r + j, col = 2 + i;
                        if (!filled(s, row, col))
                            continue;
                        const auto price = priceValue(s, row, col);
                        if (!price) {
                            problem(s, row, QStringLiteral("the price in column %1 is not a number of 0 or more").arg(col + 1));
                            continue;
                        }
                        KitCell c;
                        c.Kit_name = k.row.Kit_Name;
                        c.bounds = {L[i - 1], L[i], H[j - 1], H[j]};
                        const QString place = QStringLiteral("%1|%2|%3|%4")
                                                  .arg(c.bounds.Lmin)
                                                  .arg(c.bounds.Lmax)
                                                  .arg(c.bounds.Hmin)
                                                  .arg(c.bounds.Hmax);
                        if (places.contains(place)) {
                            problem(s, row, QStringLiteral("the cell %1 is repeated").arg(place));
                            continue;
                        }
                        places.insert(place);
                        c.Price = *price;
                        const auto was = oldCells.constFind(place);
                        if (was != oldCells.constEnd()) {
                            c.money = was->money;
                            c.Color = was->Color;
                            c.color_flag = was->color_flag;
                            c.accessories = options.withComments ? commentText(s, row, col) : was->accessories;
                        } else {
                            c.money = options.currencyText;
                            c.accessories = options.withComments ? commentText(s, row, col) : QString();
                        }
                        k.cells << c;
                    }
            }
            // Keys: the two the file carries; a new kit gets the fixed set.
            QString v = k.row.Variables;
            auto set = [&v](const char* key, const QString& value) {
                if (common::VarGet(QString::fromLatin1(key), v) != value || !v.contains(QString::fromLatin1(key), Qt::CaseInsensitive))
                    v = common::VarSet(QString::fromLatin1(key), value, v);
            };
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
            r += std::max(1, int(H.size()));
        }
    }

    if (book.sheetCount() >= 2) {
        const vx::office::Sheet& s = book.sheet(1);
        QSet<QString> seen;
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
                problem(s, k, QStringLiteral("the accessory Id is longer than 50 characters or holds a double quote"));
            } else if (!seen.contains(id.toCaseFolded()) &&
                       !catalog.scalar(QStringLiteral("SELECT 1 FROM Accessories WHERE Id = ?"), {id}).isValid()) {
                seen.insert(id.toCaseFolded());
                PlannedAccessory a;
                a.Id = id;
                a.comment = cellText(s, k, 1);
                a.Catalog = cellText(s, k, 2);
                a.Name = cellText(s, k, 3);
                if (a.Name.isEmpty())
                    a.Name = a.comment.left(15);
                if (a.comment.size() > 255 || a.Catalog.size() > 50 || a.Name.size() > 50)
                    problem(s, k, QStringLiteral("a text of the accessory is too long"));
                const auto price = priceValue(s, k, 4);
                if (!price)
                    problem(s, k, QStringLiteral("the price is not a number of 0 or more"));
                a.Price = price.value_or(0);
                accessories << a;
            }
            ++k;
        }
    }
    if (!result.problems.isEmpty())
        return result;

    // What changes.
    QList<PlannedKit> changes;
    for (const PlannedKit& k : kits) {
        if (!k.exists) {
            ++result.counts.kitsAdded;
            changes << k;
            continue;
        }
        const KitRow before = *readKit(catalog, k.row.Kit_Name);
        const bool rowChanged = !(before == k.row);
        const bool cellsChanged = k.hasGrid && !sameCells(readCells(catalog, k.row.Kit_Name), k.cells);
        if (rowChanged || cellsChanged) {
            ++result.counts.kitsChanged;
            changes << k;
        }
    }
    result.counts.accessoriesAdded = int(accessories.size());
    if (changes.isEmpty() && accessories.isEmpty()) {
        result.done = true;
        return result;
    }
    if (result.counts.kitsChanged > 0 && !options.mayChange) {
        result.refusal = QStringLiteral("Change DBase");
        return result;
    }
    if ((result.counts.kitsAdded > 0 || result.counts.accessoriesAdded > 0) && !options.mayAdd) {
        result.refusal = QStringLiteral("Add DBase");
        return result;
    }
    if (options.confirm && !options.confirm(result.counts)) {
        result.refusal = QStringLiteral("declined");
        return result;
    }

    auto t = catalog.transaction();
    for (const PlannedKit& k : changes) {
        if (k.exists) {
            catalog.execute(QStringLiteral("UPDATE Kits SET Name = ?, Catalog = ?, comment = ?, R_L = ?, R_H = ?, "
                                           "Variables = ? WHERE Kit_Name = ?"),
                            {k.row.Name, k.row.Catalog, k.row.comment, k.row.R_L, k.row.R_H, k.row.Variables,
                             k.row.Kit_Name});
        } else {
            insertKit(catalog, k.row);
        }
        if (k.hasGrid) {
            catalog.execute(QStringLiteral("DELETE FROM Kit_types WHERE Kit_name = ?"), {k.row.Kit_Name});
            for (const KitCell& c : k.cells)
                insertCell(catalog, c);
        }
    }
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
    const auto format = vx::office::detectWorkbookFormat(path);
    // .csv and .xls carry no comments: the accessory texts stay as they are.
    options.withComments = format == vx::office::WorkbookFormat::Xlsx || format == vx::office::WorkbookFormat::Ods;
    KitImportResult r = importKitsWorkbook(*book.workbook, catalog, options);
    vx::common::DocClose(document);
    return r;
}

}  // namespace vx::catalogue::kits
