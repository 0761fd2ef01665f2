// The materials sheet "Mat": one row per material (per material and module
// by module), with the stock bars of the optimisation and, in the
// production order, the store's goods-out document made from the rows.

#include "reports/materials/material_collectors.h"
#include "reports/materials/material_sheets.h"

#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <exception>
#include <stdexcept>

namespace vx::reports {

namespace {

using namespace materials_detail;

// When callerKind is 2, this tick decides two things together: whether the bars are put on the
// rows and whether columns 7 to 11 are written. Every other caller kind gets both without asking
// the box.
const char* const kOptimisationBox = "Check1(4)";
// The production order's "Store Documents" box.
const char* const kStoreDocumentsBox = "Check1(10)";

// The store and the result each have their own enum, so a new store answer has to be added here as
// well. A value that no case returns falls out of the switch and reads as NotAvailable.
MaterialsResult::StoreDocument storeOutcome(MaterialsStore::StoreDocument d)
{
    switch (d) {
    case MaterialsStore::StoreDocument::Made: return MaterialsResult::StoreDocument::Made;
    case MaterialsStore::StoreDocument::UnitStop: return MaterialsResult::StoreDocument::UnitStop;
    case MaterialsStore::StoreDocument::Failed: return MaterialsResult::StoreDocument::Failed;
    case MaterialsStore::StoreDocument::NotAvailable: break;
    }
    return MaterialsResult::StoreDocument::NotAvailable;
}

// The rows are read back from ReportTotal, so whatever is still staged in TotalRows must be
// flushed before this is called. Each row is compared only with the one before it, so the rows of
// one module have to stand together or its heading would be repeated.
void writeSheet(ReportRun& run, SheetPos& pos, bool byModule, bool withBars, int16_t idChoice,
                const MaterialsServices& services)
{
    db::Database& workDb = *run.workDb;
    const QList<ReportTotalRow> rows =
        readReportTotal(workDb, {QStringLiteral("a23"), QStringLiteral("a24"), QStringLiteral("s13"), QStringLiteral("s0")});
    SheetCells cells(run, pos, run.caption(QStringLiteral("Mat")));
    // Row 0 means the sheet is not yet begun. A caller that arrives with another row gets its
    // materials under what is already there, with no title, no headers and no second takeSheet.
    if (pos.row == 0) {
        if (!run.takeSheet(QStringLiteral("Mat"), pos))
            throw std::runtime_error("the sheet could not be taken");
        run.loadModuleLineWords();
        cells.text(0, 0, cells.lang(203) + run.ReportTitle);
        pos.row = 3;
        for (int c = 0; c <= 14; ++c) {
            // The bar columns are left empty and the later ones do not move up, so columns 12 to
            // 14 hold the same content with and without bars.
            if (!withBars && c >= 7 && c <= 11)
                continue;
            static const int headers[] = {204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 344};
            cells.text(c, pos.row, cells.lang(headers[c]));
        }
    }
    double prevOffer = 0;
    double prevModule = 0;
    for (const ReportTotalRow& r : rows) {
        // The step comes before the write: with the headers on row 3, the first material lands on
        // row 4, or on row 5 when a module line takes row 4.
        cells.advance(1);
        const double offer = r.value(QStringLiteral("a23")).toDouble();
        const double module = r.value(QStringLiteral("a24")).toDouble();
        // A change of offer or module starts a block. If the last material stood on row 9, the
        // step above gives 10, the gap gives 13 for the module line, and the material goes to 14.
        // Before the first block both previous values are 0, so no gap is left at the top.
        if (byModule && (offer != prevOffer || module != prevModule)) {
            if (prevOffer != 0 && prevModule != 0)
                cells.advance(3);
            cells.text(0, pos.row, run.moduleLine(offer, module));
            cells.advance(1);
        }
        prevOffer = offer;
        prevModule = module;
        // Taken only after all the steps above, so every cell of this material lands on one row.
        const int32_t row = pos.row;
        const QString s0 = r.value(QStringLiteral("s0")).toString();
        const QString s1 = r.value(QStringLiteral("s1")).toString();
        const QString s7 = r.value(QStringLiteral("s7")).toString();
        const double a7 = r.value(QStringLiteral("a7")).toDouble();
        cells.text(0, row, services.substitutionId ? services.substitutionId(s0, idChoice) : s0);
        cells.text(1, row, services.substitutionName ? services.substitutionName(s0, idChoice, s1) : s1);
        cells.number(2, row, vb::Round(a7, 3));
        cells.text(3, row, s7);
        cells.number(4, row, r.value(QStringLiteral("a10")).toDouble());
        cells.number(5, row, vb::Round(r.value(QStringLiteral("a0")).toDouble(), 3));
        cells.text(6, row, r.value(QStringLiteral("s4")).toString());
        if (withBars) {
            const QString s8 = r.value(QStringLiteral("s8")).toString();
            // A filled s8 marks a row that received stock bars. It shows their number, length,
            // unit and product, so 6 bars of 6.5 give 39 in column 10. A row without bars repeats
            // its own quantity a7 there, which keeps column 10 filled for both kinds.
            if (!s8.isEmpty()) {
                const double a8 = r.value(QStringLiteral("a8")).toDouble();
                const double a9 = r.value(QStringLiteral("a9")).toDouble();
                cells.number(7, row, a8);
                cells.number(8, row, a9);
                cells.text(9, row, s8);
                cells.number(10, row, a8 * a9);
            } else {
                cells.number(10, row, a7);
            }
            cells.text(11, row, s7);
        }
        cells.text(12, row, r.value(QStringLiteral("s10")).toString());
        cells.text(13, row, r.value(QStringLiteral("s11")).toString());
        cells.text(14, row, r.value(QStringLiteral("s17")).toString());
        // Adding 0.499 before rounding to whole numbers rounds up: 2.1 becomes 2.599 and gives 3,
        // while 2.0 becomes 2.499 and stays 2. An excess below a thousandth, as in 2.0005, is
        // dropped and adds no further unit.
        cells.number(15, row, vb::Round(a7 + 0.499, 0));
    }
    pos.row += 1;
}

}  // namespace

// The order of the stages matters: collect, flush, bars, store document, areas, flush, write.
// Exceptions from these stages do not leave this method; they are logged and come back as result
// 1.
MaterialsResult Print_Materiali(ReportRun& run, SheetPos& pos, int16_t callerKind, bool byModule,
                                const MaterialsServices& services)
{
    MaterialsResult result;
    // Tested before anything else because the context and TotalRows below both dereference the
    // pointer.
    if (!run.workDb) {
        logError(run, services, QStringLiteral("Error Print_Materiali:  - no work database"));
        result.result = 1;
        return result;
    }
    const MaterialsSettings settings = settingsOf(run, services);
    CollectorContext c{*run.workDb, MaterialsKind::Materials, byModule, settings.useRawMaterials,
                       callerKind == 1 && settings.automaticExport};
    TotalRows rows(*run.workDb);
    try {
        // Emptied first, so the totals hold only what this run collects.
        emptyReportTotal(*run.workDb);
        Collect_Profiles(c, rows);
        Collect_Accessories(c, rows, QStringLiteral("Report4"));
        Collect_Accessories(c, rows, QStringLiteral("Report10"));
        Collect_Kits(c, rows);
        for (const char* t : {"Report5", "Report8", "Report12", "Report14"})
            Collect_Accessories(c, rows, QLatin1String(t));
        // The collectors stage their rows in TotalRows while the store works on the table, so the
        // rows must be written out before the two store steps.
        rows.flush();

        // The bars and the store document see these rows, not the areas.
        int16_t idChoice = 0;
        bool paste = callerKind != 2 || run.isTicked(QLatin1String(kOptimisationBox));
        if (callerKind == 2)
            idChoice = run.ChangeIdChoice;
        StoreNotBuilt notBuilt;
        MaterialsStore& store = services.store ? *services.store : notBuilt;
        if (paste) {
            switch (store.Paste_Optima_Result(*run.workDb)) {
            case MaterialsStore::BarUpdate::Done: result.bars = MaterialsResult::Bars::Pasted; break;
            case MaterialsStore::BarUpdate::NotAvailable: result.bars = MaterialsResult::Bars::NotAvailable; break;
            case MaterialsStore::BarUpdate::Failed:
                // A sheet without the plan's bars must not pass for whole,
                // nor lead to store documents.
                result.bars = MaterialsResult::Bars::Failed;
                // The throw goes to the catch below, so the store document, the areas and the
                // sheet are all passed over.
                throw std::runtime_error("the stock bars of the optimisation could not be put on the rows");
            }
        }
        if (callerKind == 1 && run.isTicked(QLatin1String(kStoreDocumentsBox))) {
            result.storeDocument = storeOutcome(store.FillScladDoc(*run.workDb, true));
            // A unit stop is the store's own stop, logged there: the sheet
            // still comes; storeDocument tells the order run.
            if (result.storeDocument == MaterialsResult::StoreDocument::Failed)
                result.result = 1;
        }

        for (const char* t : {"Report3", "Report7", "Report11", "Report13"})
            Collect_Area_Items(c, rows, QLatin1String(t));
        // The second flush brings the area rows into the table, which writeSheet reads next.
        rows.flush();

        // This is the same condition as for pasting. When the store is not available the columns
        // still appear, and rows with an empty s8 show a7 in column 10.
        const bool withBars = callerKind != 2 || run.isTicked(QLatin1String(kOptimisationBox));
        writeSheet(run, pos, byModule, withBars, idChoice, services);
    } catch (const std::exception& e) {
        // Rows staged when the error struck are still written to the table. A second failure here
        // is swallowed, so that the first error reaches the log.
        try {
            rows.flush();
        } catch (const std::exception&) {
            // The table refuses what is staged: the error below is the one to tell.
        }
        logError(run, services, QStringLiteral("Error Print_Materiali:  - ") + QString::fromUtf8(e.what()));
        result.result = 1;
    }
    return result;
}

}  // namespace vx::reports
