// The materials-by-group sheet "MatGrp": the quantities of the material
// groups, the glass packs in a block of their own with an area subtotal,
// and the area and count totals of the selected modules.

#include "reports/materials/material_collectors.h"
#include "reports/materials/material_sheets.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"
#include "reports/run/report_selection.h"

#include <exception>
#include <stdexcept>

namespace vx::reports {

namespace {

using namespace materials_detail;

QList<QVariantMap> moduleRecords(db::Database& offersDb, double offer)
{
    // All modules of the offer are read in one query and picked from in memory, so a long module
    // list costs no further queries.
    return groupedRecords(offersDb,
                          QStringLiteral("SELECT Modul_id, Modul_Count, m2_open, m2_fix, Frames, Nuts, Variables "
                                         "FROM Modul_propertis WHERE offerta_id = ? ORDER BY Modul_id"),
                          {offer});
}

void addModule(SelectedModulTotals& t, const QVariantMap& r)
{
    using S = SelectedModulTotals;
    // Each figure is per module and is multiplied by the module's count: 2 frames in a module with
    // count 3 add 6. Some figures have columns of their own, the others are looked up by key in
    // the Variables text.
    const double count = common::ValNum(r.value(QStringLiteral("modul_count")));
    const QString vars = textOf(r, "variables");
    auto key = [&vars](const char* k) { return common::ValNum(common::VarGet(QLatin1String(k), vars)); };
    t.v[S::Modul_Beams] += key("Modul_Beams") * count;
    t.v[S::Frames] += common::ValNum(r.value(QStringLiteral("frames"))) * count;
    t.v[S::Modul_frames_C] += key("Modul_frames_C") * count;
    t.v[S::Modul_M2_GL] += key("Modul_M2_GL") * count;
    t.v[S::Modul_frames_W] += key("Modul_frames_W") * count;
    t.v[S::m2_open] += common::ValNum(r.value(QStringLiteral("m2_open"))) * count;
    t.v[S::m2_fix] += common::ValNum(r.value(QStringLiteral("m2_fix"))) * count;
    t.v[S::Nuts] += common::ValNum(r.value(QStringLiteral("nuts"))) * count;
}

}  // namespace

SelectedModulTotals GetGroupModulTotals(db::Database& offersDb, const QString& selection)
{
    SelectedModulTotals t;
    for (const SelectionElement& e : splitReportString(selection)) {
        const double offer = common::ValNum(e.offerText);
        const QList<QVariantMap> modules = moduleRecords(offersDb, offer);
        // An element without a module list stands for the whole offer, so all its modules are
        // added.
        if (!e.hasList) {
            for (const QVariantMap& r : modules)
                addModule(t, r);
            continue;
        }
        // A module named twice counts twice; one without a record adds nothing.
        for (const QString& m : splitModuleList(e.listText)) {
            const double id = common::ValNum(m);
            for (const QVariantMap& r : modules) {
                // Both ids are compared as numbers, so the way the selection spells a number does
                // not matter. The break adds at most one record for each name in the list.
                if (common::ValNum(r.value(QStringLiteral("modul_id"))) == id) {
                    addModule(t, r);
                    break;
                }
            }
        }
    }
    return t;
}

int16_t Print_MaterialiGroup(ReportRun& run, SheetPos& pos, bool byModule, const MaterialsServices& services)
{
    const QString errorText = QStringLiteral("Error Print_MaterialiGroup:  - ");
    // This test must come before the context and TotalRows are built, as both are bound to
    // *run.workDb.
    if (!run.workDb || !run.offersDb) {
        logError(run, services, errorText + QStringLiteral("no work or offers database"));
        return 1;
    }
    const MaterialsSettings settings = settingsOf(run, services);
    CollectorContext c{*run.workDb, MaterialsKind::Group, byModule, settings.useRawMaterials, false};
    TotalRows rows(*run.workDb);
    try {
        emptyReportTotal(*run.workDb);
        // All tables are collected before the single flush, so an accessory record can join a row
        // of any table read before it. The order decides which row comes first and so whose name
        // and group the merged amount keeps; Report10 comes last and can join rows of all the
        // others.
        Collect_Profiles(c, rows);
        Collect_Accessories(c, rows, QStringLiteral("Report4"));
        Collect_Kits(c, rows);
        for (const char* t : {"Report5", "Report8", "Report12", "Report14"})
            Collect_Accessories(c, rows, QLatin1String(t));
        for (const char* t : {"Report3", "Report11", "Report13", "Report7"})
            Collect_Area_Items(c, rows, QLatin1String(t));
        Collect_Accessories(c, rows, QStringLiteral("Report10"));
        rows.flush();

        // Each group's quantity in the unit the row shows: a7 is in s7.
        const QList<QVariantMap> groups = groupedRecords(
            *run.workDb, QStringLiteral("SELECT s7, s11, a23, a24, SUM(a7) AS spA0, s13 FROM ReportTotal WHERE s11 <> '' "
                                        "GROUP BY s11, s7, a23, a24, s13 ORDER BY a23, a24, s13, s11, s7"));

        SheetCells cells(run, pos, run.caption(QStringLiteral("MatGrp")));
        if (pos.row == 0) {
            if (!run.takeSheet(QStringLiteral("MatGrp"), pos))
                throw std::runtime_error("the sheet could not be taken");
            run.loadModuleLineWords();
            cells.text(0, 0, cells.lang(280) + run.ReportTitle);
            pos.row = 3;
            // By module the header cells are left empty here, because each module line below gets
            // a header of its own. Otherwise columns 0 to 2 take captions 281 to 283.
            for (int col = 0; col <= 18; ++col)
                cells.text(col, pos.row, !byModule && col <= 2 ? cells.lang(281 + col) : QString());
        }
        auto headerRow = [&](int first) {
            cells.text(0, pos.row, cells.lang(first));
            cells.text(1, pos.row, cells.lang(282));
            cells.text(2, pos.row, cells.lang(283));
        };
        double prevOffer = 0;
        double prevModule = 0;
        QString prevLetter;
        double areaSum = 0;
        QString areaUnit;
        bool moduleHasArea = false;
        auto subtotal = [&] {
            cells.text(0, pos.row, cells.lang(285));
            cells.number(1, pos.row, vb::Round(areaSum, 3));
            cells.text(2, pos.row, areaUnit);
        };
        for (const QVariantMap& g : groups) {
            cells.advance(1);
            const double offer = common::ValNum(g.value(QStringLiteral("a23")));
            const double module = common::ValNum(g.value(QStringLiteral("a24")));
            // Relies on the query's order by a23 and a24, which keeps a module's rows together.
            // Rows whose two numbers are both 0 match the starting values, so at the top of the
            // list they get no module line.
            if (byModule && (offer != prevOffer || module != prevModule)) {
                // If the last row of a module is 20, the loop has already moved to 21. With glass
                // packs the subtotal goes on 22 and the next module line on 25; without them the
                // module line goes on 24.
                if (prevOffer > 0 && prevModule > 0) {
                    // A module's subtotal is its own glass packs' area; a
                    // module without any gets none.
                    if (moduleHasArea) {
                        cells.advance(1);
                        subtotal();
                    }
                    cells.advance(3);
                } else {
                    cells.advance(1);
                }
                cells.text(0, pos.row, run.moduleLine(offer, module));
                cells.advance(1);
                headerRow(281);
                cells.advance(1);
                prevLetter.clear();
                areaSum = 0;
                areaUnit.clear();
                moduleHasArea = false;
            }
            prevOffer = offer;
            prevModule = module;
            const QString letter = textOf(g, "s13");
            // A null s13 reads as empty text and equals the cleared prevLetter, so rows without a
            // letter follow the header directly. A new letter leaves one row blank, writes a
            // header with caption 284 and starts the area again from zero.
            if (letter != prevLetter) {
                cells.advance(1);
                headerRow(284);
                areaSum = 0;
                areaUnit = textOf(g, "s7");
                cells.advance(1);
            }
            prevLetter = letter;
            // The subtotal adds the rounded quantities, so it agrees with the figures printed
            // above it: 1.2344 and 2.3454 show as 1.234 and 2.345 and add up to 3.579, where the
            // unrounded sum would show 3.58.
            const double quantity = vb::Round(common::ValNum(g.value(QStringLiteral("spa0"))), 3);
            cells.text(0, pos.row, textOf(g, "s11"));
            cells.number(1, pos.row, quantity);
            cells.text(2, pos.row, textOf(g, "s7"));
            if (letter == QLatin1String("Z")) {
                areaSum += quantity;
                moduleHasArea = true;
            }
        }
        // No module change follows the last group, so its subtotal is written here. With the last
        // row at 20 it goes on 22, the same distance as between modules.
        if (moduleHasArea && areaSum > 0) {
            cells.advance(2);
            subtotal();
        }

        // ReportTitle is both the title text and the selection that names the offers and modules.
        // A database error here leaves the groups already written on the sheet and ends in the
        // catch below.
        const SelectedModulTotals t = GetGroupModulTotals(*run.offersDb, run.ReportTitle);
        using S = SelectedModulTotals;
        // The total area is rounded after adding, so it can differ from its parts in the last
        // digit: 1.0004 and 2.0004 show as 1 and 2, but their total shows as 3.001.
        const struct {
            int caption;
            double value;
            bool area;
        } totals[] = {
            {286, vb::Round(t[S::m2_open] + t[S::m2_fix], 3), true},
            {287, vb::Round(t[S::m2_open], 3), true},
            {288, vb::Round(t[S::m2_fix], 3), true},
            {306, vb::Round(t[S::Modul_M2_GL], 3), true},
            {291, t[S::Modul_Beams], false},
            {289, t[S::Modul_frames_C], false},
            {290, t[S::Modul_frames_W], false},
        };
        cells.advance(3);
        bool first = true;
        for (const auto& line : totals) {
            // The advance by 3 has already reached the first total's row, so only the later lines
            // move on. From row 20 the seven totals take rows 23 to 29 and pos.row ends at 30.
            if (!first)
                cells.advance(1);
            first = false;
            cells.text(0, pos.row, cells.lang(line.caption));
            cells.number(1, pos.row, line.value);
            cells.text(2, pos.row, line.area ? QStringLiteral("m2") : QStringLiteral("n"));
        }
        // Steps on without the row limit check of advance, since nothing is written there: a sheet
        // filled to its last row still ends without an error.
        pos.row += 1;
    } catch (const std::exception& e) {
        try {
            // An error while collecting still writes the rows staged so far to ReportTotal. Once
            // the flush above has succeeded nothing is staged and this does nothing. The inner
            // catch keeps a second error from hiding the first.
            rows.flush();
        } catch (const std::exception&) {
            // The table refuses what is staged: the error below is the one to tell.
        }
        logError(run, services, errorText + QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

}  // namespace vx::reports
