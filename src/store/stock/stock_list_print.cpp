// The stock list prints of the stock item window (PrintStockList).

#include "store/stock/stock_items_model.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/office/office_output.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <stdexcept>

namespace vx::store {

namespace stock_list_print_detail {

// One ReportTotal row held in memory: s0 number, s1 name, s2 unit, a0 quantity. s3 (catalog) is
// filled only in mode 1, a1 (critical quantity) only in mode 2 and m0 (remnant text) only in mode
// 3; otherwise they stay empty or 0.
struct Staged {
    QString s0, s1, s2, s3, m0;
    double a0 = 0, a1 = 0;
};

QString numberText(const QVariant& v) { return vb::Str(v.toDouble()); }

// A point is 1/72 inch, so 60 points come to about 21.2 mm and 20 points to about 7.1 mm.
constexpr double kPointMm = 25.4 / 72;

}  // namespace stock_list_print_detail

using namespace stock_list_print_detail;

// Works in three steps: read the filtered items from the store, stage them in work, then build the
// output from the same in-memory rows rather than from ReportTotal.
QString StockItemsModel::PrintStockList(db::Database& work, common::OfficeContext& office, const StockFilter& filter,
                                        int16_t mode, const QStringList& filterTexts)
{
    try {
        // An unknown mode still empties ReportTotal, whereas an empty item list returns below with
        // the earlier rows left in place.
        if (mode < 1 || mode > 3) {
            work.execute(QStringLiteral("DELETE FROM ReportTotal"));
            return QString();
        }
        const QList<StockListRow> items = listItems(filter);
        if (items.isEmpty())
            return QString();
        // value() gives an empty string past the end, so a short list of filter texts is accepted.
        const QString f0 = filterTexts.value(0), f1 = filterTexts.value(1), f2 = filterTexts.value(2);

        // All store reads finish before work is touched, so a failed read leaves ReportTotal as it
        // was.
        QList<Staged> staged;
        for (const StockListRow& row : items) {
            auto rs = m_db.openRecordset(QStringLiteral("SELECT nom_N, Name, cod_m, Catalog, col_all, Krit_Col FROM nomen "
                                                        "WHERE nom_N = ?"),
                                         db::RecordsetType::Snapshot, {row.nom_N});
            // An item gone since the list was read is skipped, so fewer rows than listed may be
            // staged.
            if (rs->eof())
                continue;
            // The values follow the field order of Staged: four s texts, m0, then a0 and a1.
            Staged s{rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString(), QString(), QString(),
                     common::ValNum(rs->value(4)), 0};
            if (mode == 1)
                s.s3 = rs->value(3).toString();
            if (mode == 2)
                s.a1 = rs->value(5).toDouble();
            // Pieces are joined into one line in order of length, rowid settling ties; each gives
            // count, " x ", length and the item's unit, closed by a semicolon.
            if (mode == 3) {
                auto rem = m_db.openRecordset(QStringLiteral("SELECT Col, razm FROM razb_col WHERE nom_N = ? "
                                                             "ORDER BY razm, rowid"),
                                              db::RecordsetType::Snapshot, {s.s0});
                for (; !rem->eof(); rem->moveNext())
                    s.m0 += numberText(rem->value(0)) + QStringLiteral(" x ") + numberText(rem->value(1)) + s.s2 +
                            QStringLiteral(";  ");
            }
            staged.append(s);
        }
        {
            // The old rows go and the new ones arrive in one commit. It is done before any output
            // is built, so a later failure there leaves the new rows staged.
            db::Transaction tx = work.transaction();
            work.execute(QStringLiteral("DELETE FROM ReportTotal"));
            for (const Staged& s : staged)
                work.execute(QStringLiteral("INSERT INTO ReportTotal (s0, s1, s2, s3, a0, a1, m0) VALUES (?,?,?,?,?,?,?)"),
                             {s.s0, s.s1, s.s2, s.s3, s.a0, s.a1, s.m0});
            tx.commit();
        }

        if (mode == 3) {
            common::OfficeDocument doc = common::NewOfficeDocument();
            // right 20, left 60 and top 60 points; the bottom keeps its default
            doc.document->margins.rightMm = 20 * kPointMm;
            doc.document->margins.leftMm = 60 * kPointMm;
            doc.document->margins.topMm = 60 * kPointMm;
            const QChar lf(10);
            QString body = text(53) + lf + QStringLiteral("  ") + lf;
            body += text(54) + f0 + lf + text(55) + f1 + lf + text(56) + f2 + lf + lf;
            // Two lines per item and a blank one: number, name and quantity first, then the
            // remnants.
            for (const Staged& s : staged)
                body += s.s0 + QStringLiteral("    ") + s.s1 + text(57) + vb::Str(s.a0) + u' ' + s.s2 + lf + s.m0 + lf + lf;
            common::DocInsertText(doc, body, 0);
            return common::LeaveDocumentOpen(office, doc, QStringLiteral("StockList"));
        }

        const bool shortList = mode == 2;
        office.SheetsCount = 0;
        common::SheetBook book;
        common::SheetOpenTemplate(office, book, 0);
        // The throw lands in the catch below, which logs it and returns an empty path.
        if (!book.isOpen())
            throw std::runtime_error("the workbook could not be opened");
        QString name = text(shortList ? 44 : 34);
        const int16_t sheet = common::InsertSheetInDoc(office, book, name, QString());
        // The column comes before the row and both count from 0, so set(2, 4, f2) fills the third
        // column of the fifth row.
        auto set = [&](int32_t col, int32_t row, QVariant v) { common::SheetSetCell(office, book, sheet, col, row, v, false, false); };
        // Title and filter labels are four texts in sequence: 45 to 48 for the short list, 35 to
        // 38 for the stock list.
        const int base = shortList ? 45 : 35;
        set(0, 0, text(base));
        set(0, 2, text(base + 1));
        set(2, 2, f0);
        set(0, 3, text(base + 2));
        set(2, 3, f1);
        set(0, 4, text(base + 3));
        set(2, 4, f2);
        // This is the heading row; row is raised before each item, so items start at 8 or 7.
        int32_t row = shortList ? 7 : 6;
        if (shortList) {
            set(0, row, text(49));
            set(1, row, text(50));
            set(2, row, text(51));
            set(4, row, text(52));
        } else {
            for (int c = 0; c < 5; ++c)
                set(c, row, text(39 + c));
        }
        for (const Staged& s : staged) {
            ++row;
            set(0, row, s.s0);
            set(1, row, s.s1);
            // The short list joins quantity and unit into one text, while the stock list passes
            // the quantity as a number with the unit in its own column.
            if (shortList) {
                set(2, row, QString(vb::Str(s.a0) + u' ' + s.s2));
                set(3, row, QString());
                set(4, row, QString(vb::Str(s.a1) + u' ' + s.s2));
            } else {
                set(2, row, s.s3);
                set(3, row, s.a0);
                set(4, row, s.s2);
            }
        }
        common::SheetAutoFit(office, book, sheet, 4);
        common::SheetDeleteSheets(office, book, QStringLiteral(";%1;").arg(sheet));
        return common::LeaveWorkbookOpen(office, book, QStringLiteral("StockList"));
    } catch (const std::exception& e) {
        // The caller gets the same empty string as for an empty list; only the log tells them
        // apart.
        logError(QStringLiteral("Error in Sclad_nomen - Fill RepTotal Format! ") + QString::fromUtf8(e.what()));
        return QString();
    }
}

QString StockItemsModel::Com_Print_Click(db::Database& work, common::OfficeContext& office, const StockFilter& filter,
                                         const QStringList& filterTexts)
{
    // Both BelowCritical and BelowZero lead to mode 2.
    return PrintStockList(work, office, filter, filter.quantity == QuantityFilter::All ? 1 : 2, filterTexts);
}

QString StockItemsModel::Com_Print_Wo_Click(db::Database& work, common::OfficeContext& office, const StockFilter& filter,
                                            QStringList filterTexts, const QString& cutText)
{
    // A copy is changed, so the caller's filter keeps its own cutting choice.
    StockFilter cut = filter;
    cut.cutting = CuttingFilter::Cut;
    // Index 2 must exist before it is assigned below; a list of one text gets two empty ones.
    while (filterTexts.size() < 3)
        filterTexts << QString();
    filterTexts[2] = cutText;
    return PrintStockList(work, office, cut, 3, filterTexts);
}

}  // namespace vx::store
