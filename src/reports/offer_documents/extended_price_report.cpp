/*
 * Turns a selection of offers and modules into one worksheet of price shares. The selection is
 * parsed and checked whole before a workbook is opened; modulesOf then lists each element's
 * modules, GetModulPrice prices them, and groupValues picks the figures for the columns that
 * kGroups lays out. Each rounded cell is also added to its column total, which becomes the last
 * row. An error while the sheet is being written is logged and remembered, and the closing stage
 * still runs so that the rows made so far stay open for the user.
 */
#include "reports/offer_documents/extended_price_report.h"

#include "common/office/office_output.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "reports/offer_documents/module_price.h"
#include "reports/run/report_selection.h"

#include <QVariant>
#include <array>
#include <exception>
#include <stdexcept>

namespace vx::reports {

namespace {

using pricing::Price_Scheme;
using pricing::Price_Scheme_Category;

// One group of four value columns: its caption and where its values stand
// in the evaluated scheme. The own-price blind values are a group of their
// own; the own-price values of glass, nets and sills are not on this sheet.
struct Group {
    int caption;
    // A pointer to the member lets one loop read any category of any scheme without a switch.
    Price_Scheme_Category Price_Scheme::*category;
    // Picks the own-price figures of the category in place of the ordinary ones.
    bool own;
};
// The order here is the column order: group g starts at column 3 + 4 * g. Blind stands twice, with
// its ordinary values in columns 15 to 18 and its own-price values in 19 to 22.
constexpr std::array<Group, 7> kGroups{{
    {308, &Price_Scheme::Const, false},
    {314, &Price_Scheme::Hardware, false},
    {315, &Price_Scheme::Glaz, false},
    {310, &Price_Scheme::Blind, false},
    {340, &Price_Scheme::Blind, true},
    {320, &Price_Scheme::Mosq, false},
    {295, &Price_Scheme::Sill, false},
}};
// Material, labour, mounting, profit.
constexpr std::array<int, 4> kValueCaptions{309, 311, 307, 312};
constexpr int kTitleCaption = 331;
constexpr int kOfferCaption = 335;
constexpr int kModuleCaption = 336;
constexpr int kCountCaption = 337;
constexpr int kTotalCaption = 338;
// Columns 0 to 2 are taken by the offer, the module and the count.
constexpr int kFirstValueColumn = 3;
// Seven groups of four values make 28 columns, 3 to 30. Tying the number to the two tables keeps
// the totals array in step when a group is added.
constexpr int kValueColumns = int(kGroups.size() * kValueCaptions.size());

// The values must come in the order of kValueCaptions, since headings and figures are matched by
// position alone.
std::array<double, 4> groupValues(const Price_Scheme& scheme, const Group& g)
{
    const Price_Scheme_Category& c = scheme.*(g.category);
    if (g.own)
        return {c.OwnMatVal, c.OwnLabourVal, c.OwnMontVal, c.OwnProfitVal};
    return {c.MatVal, c.LabourVal, c.MontVal, c.ProfitVal};
}

// Words the parser's fault for the log, quoting the element it stopped at. A fault without a text
// of its own gets the general sentence at the end.
QString refusal(const ParsedSelection& parsed)
{
    const QString item = u'"' + parsed.badElement + u'"';
    switch (parsed.fault) {
    case ParsedSelection::Fault::NotClosed:
        return QStringLiteral("the selection item %1 opens \"(\" and does not close it").arg(item);
    case ParsedSelection::Fault::OfferNotNumber:
        return QStringLiteral("the selection item %1 does not start with an offer number").arg(item);
    case ParsedSelection::Fault::ModuleOutOfRange:
        return QStringLiteral("the selection item %1 holds a module number out of range").arg(item);
    case ParsedSelection::Fault::None: break;
    }
    return QStringLiteral("the selection item %1 cannot be read").arg(item);
}

class Writer {
public:
    Writer(ExtendPriceContext& ctx, common::SheetBook& book, int16_t sheet) : m_ctx(ctx), m_book(book), m_sheet(sheet) {}

    void set(int32_t column, int32_t row, QVariant value)
    {
        common::SheetSetCell(m_ctx.office, m_book, m_sheet, column, row, value, false, false);
    }
    QString caption(int n) const { return m_ctx.caption ? m_ctx.caption(n) : QString(); }

private:
    ExtendPriceContext& m_ctx;
    common::SheetBook& m_book;
    int16_t m_sheet;
};

// The modules of one element, in the order they are to be written.
QList<int32_t> modulesOf(db::Database& offersDb, const SelectionElement& e, const SelectionItem& item)
{
    QList<int32_t> out;
    // The whole offer is meant, so its modules come from the database in number order. An offer
    // that has none gives an empty list and no rows.
    if (item.allModules) {
        auto rs = offersDb.openRecordset(
            QStringLiteral("SELECT Modul_id FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id"),
            db::RecordsetType::Snapshot, {item.offerId});
        for (; !rs->eof(); rs->moveNext())
            out.append(rs->value(0).toInt());
        return out;
    }
    // An empty list adds no rows; an empty entry inside one is module 0,
    // which no offer has: a row of zeros keeps the places of the others.
    if (e.listText.isEmpty())
        return out;
    // Order and repeats are kept as typed: "3,1,3" gives three rows, and module 3 counts twice in
    // the totals.
    for (const QString& piece : e.listText.split(u','))
        out.append(vb::CLng(common::ValNum(piece)));
    return out;
}

}  // namespace

ExtendPriceResult Print_ExtendPrice_Report(ExtendPriceContext& ctx, const QString& selection)
{
    ExtendPriceResult result;
    auto logError = [&ctx](const QString& description) {
        if (ctx.log)
            ctx.log(model::LogLine{QStringLiteral("Error Print_ExtendPrice_Report: ") + QStringLiteral(" - ") + description,
                                   QString(), 0, true});
    };
    // A blank selection is no error: it returns the status Nothing and logs nothing.
    if (selection.trimmed().isEmpty())
        return result;
    // Read whole first: a selection that cannot be read leaves no workbook
    // with half of it.
    const ParsedSelection parsed = parseReportString(selection);
    if (!parsed.ok) {
        logError(refusal(parsed));
        result.status = ExtendPriceResult::Status::Refused;
        result.badElement = parsed.badElement;
        return result;
    }
    const QList<SelectionElement> elements = splitReportString(selection);
    // The loop below takes the offer number from the parsed item and the module list from the
    // split element at the same index. Lists of different length would pair them wrongly, so they
    // are refused.
    if (elements.size() != parsed.items.size()) {
        logError(QStringLiteral("the selection cannot be read"));
        result.status = ExtendPriceResult::Status::Refused;
        return result;
    }

    common::SheetBook book;
    ctx.office.SheetsCount = 0;
    common::SheetOpenTemplate(ctx.office, book, 0);
    if (!book.isOpen()) {
        // The office layer has shown why.
        result.status = ExtendPriceResult::Status::Failed;
        return result;
    }
    bool complete = true;
    bool ended = false;
    // Stays 0 until the sheet exists, which tells the closing stage whether there is a sheet to
    // keep.
    int16_t sheet = 0;
    try {
        QString name = QStringLiteral("Modules_Price");
        sheet = common::InsertSheetInDoc(ctx.office, book, name, name);
        if (sheet <= 0)
            throw std::runtime_error("the sheet Modules_Price could not be made");
        Writer w(ctx, book, sheet);
        w.set(0, 0, QString(w.caption(kTitleCaption) + QStringLiteral("  ") + selection));
        // The headings take two rows: row 3 repeats the group caption over each of its four
        // columns, and row 4 names the single values.
        int32_t row = 3;
        for (int g = 0; g < int(kGroups.size()); ++g)
            for (int v = 0; v < int(kValueCaptions.size()); ++v)
                w.set(kFirstValueColumn + g * 4 + v, row, w.caption(kGroups[size_t(g)].caption));
        row = 4;
        w.set(0, row, w.caption(kOfferCaption));
        w.set(1, row, w.caption(kModuleCaption));
        w.set(2, row, w.caption(kCountCaption));
        for (int g = 0; g < int(kGroups.size()); ++g)
            for (int v = 0; v < int(kValueCaptions.size()); ++v)
                w.set(kFirstValueColumn + g * 4 + v, row, w.caption(kValueCaptions[size_t(v)]));

        std::array<double, kValueColumns> totals{};
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const SelectionItem& item = parsed.items.at(i);
            for (const int32_t modulId : modulesOf(ctx.offersDb, elements.at(i), item)) {
                const Modul_Price_Rec rec = GetModulPrice(ctx.offersDb, item.offerId, modulId, ctx.decimalSeparator,
                                                          ctx.langText, ctx.log);
                // Logged there; the row shows what was read.
                complete = complete && rec.complete;
                // Counted up before the write, so the first module stands on row 5, right under
                // the headings.
                ++row;
                w.set(0, row, item.offerId);
                w.set(1, row, modulId);
                w.set(2, row, rec.Modul_Count);
                int column = 0;
                for (const Group& g : kGroups) {
                    for (const double value : groupValues(rec.Scheme, g)) {
                        // The rounded amount goes both into the cell and into the total, so the
                        // last row agrees with the figures shown. Three pieces at 10.333 make
                        // 30.999, which is written and added as 31.00. A count of 0 gives a row of
                        // zeros.
                        const double v = vb::Round(double(rec.Modul_Count) * value, 2);
                        w.set(kFirstValueColumn + column, row, v);
                        totals[size_t(column)] += v;
                        ++column;
                    }
                }
                ++result.moduleRows;
            }
        }
        // With no module at all, the total row follows the headings directly and holds zeros.
        ++row;
        w.set(0, row, w.caption(kTotalCaption));
        // The summands are already rounded; rounding again only removes the small binary remainder
        // of the additions.
        for (int c = 0; c < kValueColumns; ++c)
            w.set(kFirstValueColumn + c, row, vb::Round(totals[size_t(c)], 2));
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()));
        // Only noted here, because the workbook still has to be left open before the status is
        // settled.
        ended = true;
    }
    try {
        // One sheet: the new workbook's empty ones go. The rows written
        // stay for the user, also after a failure.
        if (sheet > 0)
            common::SheetDeleteSheets(ctx.office, book, QStringLiteral(";%1;").arg(sheet));
        result.workbookPath = common::LeaveWorkbookOpen(ctx.office, book, QStringLiteral("Modules_Price"));
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()));
        ended = true;
    }
    // A failure outranks incomplete prices. moduleRows then holds the number of rows finished
    // before the error.
    if (ended)
        result.status = ExtendPriceResult::Status::Failed;
    else
        result.status = complete ? ExtendPriceResult::Status::Written : ExtendPriceResult::Status::Incomplete;
    return result;
}

}  // namespace vx::reports
