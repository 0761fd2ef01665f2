/*
 * Writes two cost sheets, the prime-cost sheet and the glass-pack materials sheet, with one common
 * writer steered by a CostSheetLayout. Both entry points gather lines from the report tables into
 * CostLines, stage them in ReportTotal and read them back in the order the sheet needs.
 * writeCostSheet then writes them and, when the run asks for modules, breaks them by the key from
 * moduleOf. It relies on that order: lines of a module must be adjacent and lines without a module
 * must come first. Absent amounts empty the totals they reach, and their codes are returned in an
 * Incomplete result.
 */
#include "reports/prime_cost/cost_sheets.h"
#include "reports/prime_cost/cost_lines.h"
#include "reports/prime_cost/sheet_cells.h"

#include "common/report_texts.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <memory>

namespace vx::reports {

using namespace prime_cost_detail;

namespace {

// What tells the prime-cost sheet and the glass-pack materials sheet apart.
struct CostSheetLayout {
    QString shortName;
    int titleText;
    int nameText;          // language text ending the sheet's name, 0 for none
    bool longTextColumn;   // column 19: the long text
    bool substituteCodes;  // codes and names by ChangeIdChoice
    bool roundedSums;      // totals add the rounded cells (prime cost) or the exact amounts
    bool moduleByKey;      // by module: the module key s14 (glass-pack materials) or a23/a24
};

// The three sums of a total row; absent once an absent amount reaches them.
struct Sums {
    Amount a2 = 0.0;
    Amount a7 = 0.0;
    Amount a4 = 0.0;
};

// Uses the same columns as the lines do for a2, a7 and a4. An absent sum leaves its cell empty,
// while the label and the currency are still written.
void writeTotal(SheetCells& cells, int32_t row, const QString& label, const Sums& s, const QString& currency)
{
    cells.text(8, row, label);
    cells.amount(9, row, s.a2, 2);
    cells.text(10, row, currency);
    cells.amount(12, row, s.a7, 2);
    cells.text(13, row, currency);
    cells.amount(15, row, s.a4, 2);
    cells.text(16, row, currency);
}

// One line's module as the sheet groups by it.
struct LineModule {
    bool real = false;   // has an offer and a module
    QString key;         // changes between modules
    QString heading;
};

// The key alone decides where a module changes; real decides whether a heading and a total go with
// it. A line without a module still gets a key, so it is compared like the others.
LineModule moduleOf(const ReportRun& run, const CostLine& line, bool byKey)
{
    LineModule m;
    if (byKey) {
        const ModuleKey k = splitS14(line.s14);
        m.key = line.s14;
        m.real = k.ok;
        if (k.ok)
            m.heading = moduleLine(run.CaptionTexts[9], k.offerText, run.CaptionTexts[10], k.moduleText);
    } else {
        // 17 significant digits keep different doubles apart, so two modules cannot fall together
        // under one key. With a23 = 12 and a24 = 3 the key is "12/3".
        m.key = QString::number(line.a23, 'g', 17) + QLatin1Char('/') + QString::number(line.a24, 'g', 17);
        // One value other than 0 is enough; only 0/0 counts as no module.
        m.real = line.a23 != 0 || line.a24 != 0;
        if (m.real)
            m.heading = run.moduleLine(line.a23, line.a24);
    }
    return m;
}

// Title, headings, lines, module headings and totals, grand total. Returns
// the codes of the lines whose amounts are unknown (their totals are empty).
QStringList writeCostSheet(ReportRun& run, SheetPos& pos, const CostSheetServices& sv, const CostSheetLayout& layout,
                    const QList<CostLine>& lines, bool byModule)
{
    run.CaptionTexts[7] = repText(run, 262);
    run.CaptionTexts[8] = repText(run, 142);
    // Comes before the loop, where moduleOf builds its headings from the run's caption texts.
    run.loadModuleLineWords();
    // Row 0 means a new sheet. With any other row the lines continue an existing sheet, without
    // title or headings.
    if (pos.row == 0) {
        takeSheet(run, layout.shortName, pos, layout.nameText ? repText(run, layout.nameText) : QString());
        SheetCells start(run, pos);
        start.text(0, 0, repText(run, layout.titleText) + run.ReportTitle);
        pos.row = 3;
        for (int c = 0; c <= 18; ++c)
            start.text(c, 3, repText(run, 123 + c));
        if (layout.longTextColumn)
            start.text(19, 3, repText(run, 344));
    }
    SheetCells cells(run, pos);
    const QString currency = currencyOf(sv);
    QStringList unknown;
    // Without lines the sheet keeps its headings and gets no total rows.
    if (lines.isEmpty()) {
        ++pos.row;
        return unknown;
    }
    Sums module;
    Sums sheet;
    LineModule previous;
    int32_t& row = pos.row;
    for (const CostLine& l : lines) {
        ++row;
        if (byModule) {
            // The last line of a module in row 10 puts its total in row 11, the next heading in
            // row 14 and that module's first line in row 15. The first module has nothing to
            // close, so its heading takes the row just counted.
            const LineModule current = moduleOf(run, l, layout.moduleByKey);
            // Lines without a module come first and stand under no heading.
            if (current.key != previous.key && current.real) {
                if (previous.real) {
                    writeTotal(cells, row, run.CaptionTexts[7], module, currency);
                    row += 3;
                }
                cells.text(0, row, current.heading);
                // Also drops what the lines without a module have added so far. They get no total
                // of their own but still count in the sheet's sums.
                module = Sums();
                ++row;
            }
            previous = current;
        }
        // The codes reported as unknown are the ones printed here, after any substitution, so they
        // can be found on the sheet.
        const CodeAndName ids = layout.substituteCodes ? codeAndName(run, sv, l.s0, l.s1) : CodeAndName{l.s0, l.s1};
        cells.costColumns(row, ids.code, ids.name, l);
        cells.number(14, row, l.a9);
        cells.amount(15, row, l.a4, 2);
        cells.text(16, row, l.s3);
        cells.text(17, row, l.s10);
        cells.text(18, row, l.s11);
        if (layout.longTextColumn)
            cells.text(19, row, l.s17);
        // An absent amount leaves its cell empty and its column's sums unknown.
        auto part = [&](const Amount& a) -> Amount {
            if (!a)
                return std::nullopt;
            // Two amounts of 1.004 both show 1.00. Rounded first they total 2.00, as the printed
            // cells do; added exactly they make 2.008 and show 2.01.
            return layout.roundedSums ? vb::Round(*a, 2) : *a;
        };
        if (!l.a2 || !l.a7 || !l.a4)
            unknown << ids.code;
        // An absent amount empties both sums. The module's sum starts afresh at the next heading,
        // but the sheet's sum stays absent to the end.
        for (Sums* s : {&module, &sheet}) {
            addAmount(s->a2, part(l.a2));
            addAmount(s->a7, part(l.a7));
            addAmount(s->a4, part(l.a4));
        }
    }
    ++row;
    // Closes the last module. Without modules the module sums are never reset, so this row and the
    // grand total show the same figures. With the last line in row 20 the totals stand in rows 21
    // and 23, and pos.row ends at 24.
    writeTotal(cells, row, run.CaptionTexts[7], module, currency);
    row += 2;
    writeTotal(cells, row, run.CaptionTexts[8], sheet, currency);
    ++row;
    return unknown;
}

template <typename Blocks>
QList<CostLine> gather(db::Database& db, CostLines& lines, Blocks blocks)
{
    return gatherLines(db, lines, blocks, [](const CostLine& l) { return l.toRow(); });
}

// The callers print these rows and not the list that gather returns, because the sort order comes
// from this read.
QList<CostLine> readLines(db::Database& db, const QStringList& order)
{
    QList<CostLine> out;
    for (const ReportTotalRow& r : readReportTotal(db, order))
        out << CostLine::fromRow(r);
    return out;
}

}  // namespace

WriterResult Print_Self_Price1(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    try {
        requireRun(run);
        db::Database& db = *run.workDb;
        const bool byModule = run.byModuleArg != 0;
        CostLines lines(db, byModule, currencyOf(services));
        // Declared outside the block so that the object handed to addKits outlives the gathering.
        // It stays null when the run has no store database.
        std::unique_ptr<common::MaterialGroups> storeGroups;
        gather(db, lines, [&] {
            lines.addProfiles();
            lines.addAccessories(QStringLiteral("Report4"), QStringLiteral("B"));
            lines.addAccessories(QStringLiteral("Report10"), QStringLiteral("G"));
            if (run.storeDb)
                storeGroups = std::make_unique<common::MaterialGroups>(*run.storeDb);
            lines.addKits(storeGroups.get());
            const QString a14 = QStringLiteral("a14");
            lines.mergeAccessories(QStringLiteral("Report5"), QStringLiteral("F"), a14, 1);
            lines.mergeAccessories(QStringLiteral("Report8"), QStringLiteral("I"), a14, 1);
            lines.addAreaItems(QStringLiteral("Report3"), QStringLiteral("D"), QStringLiteral("a10"), false);
            lines.addAreaItems(QStringLiteral("Report7"), QStringLiteral("H"), QStringLiteral("a10"), true);
            lines.mergeAccessories(QStringLiteral("Report12"), QStringLiteral("K"), a14, 1);
            lines.addAreaItems(QStringLiteral("Report11"), QStringLiteral("J"), QStringLiteral("a10"), false);
            lines.mergeAccessories(QStringLiteral("Report14"), QStringLiteral("M"), a14, 1);
            lines.addAreaItems(QStringLiteral("Report13"), QStringLiteral("L"), QStringLiteral("a10"), false);
        });
        // By module, a23 and a24 lead the order so that a module's lines are adjacent, with 0/0
        // ahead of positive numbers. Otherwise s13 leads.
        const QList<CostLine> ordered =
            readLines(db, byModule ? QStringList{"a23", "a24", "s0"} : QStringList{"s13", "s0"});
        const CostSheetLayout layout{QStringLiteral("PrCostS"), 122, 239, true, true, true, false};
        return unknownAmounts(run, services, QStringLiteral("Error Print_Self_Price1: "),
                           writeCostSheet(run, pos, services, layout, ordered, byModule));
    } catch (const std::exception& e) {
        logFailure(run, services, QStringLiteral("Error Print_Self_Price1: "), e);
        return {WriterResult::Status::Failed, {}};
    }
}

WriterResult Print_Razb_Glass_pack(ReportRun& run, SheetPos& pos, const CostSheetServices& services)
{
    try {
        requireRun(run);
        db::Database& db = *run.workDb;
        const bool byModule = run.byModuleArg != 0;
        CostLines lines(db, byModule, currencyOf(services));
        gather(db, lines, [&] {
            lines.mergeAccessories(QStringLiteral("Report8"), QString(), QStringLiteral("s13"), QStringLiteral("1"),
                                   ModuleMark::Key);
            lines.addAreaItems(QStringLiteral("Report7"), QString(), QStringLiteral("a11"), true, ModuleMark::Key);
        });
        QList<CostLine> ordered = readLines(db, {"s14", "s0"});
        // Sorting by s14 may leave keys that splitS14 rejects between real modules, where they
        // would print under another module's heading. The partition must be stable to keep the s14
        // and s0 order within both parts.
        if (byModule) {
            // A line whose module key names no module comes first, under no heading.
            std::stable_partition(ordered.begin(), ordered.end(),
                                  [](const CostLine& l) { return !splitS14(l.s14).ok; });
        }
        // Name text 0 means that the sheet's name gets no suffix, so takeSheet leaves the naming
        // to the run.
        const CostSheetLayout layout{QStringLiteral("GlMat"), 77, 0, false, false, false, true};
        return unknownAmounts(run, services, QStringLiteral("Error Print_Razb_Glass_pack: "),
                           writeCostSheet(run, pos, services, layout, ordered, byModule));
    } catch (const std::exception& e) {
        logFailure(run, services, QStringLiteral("Error Print_Razb_Glass_pack: "), e);
        return {WriterResult::Status::Failed, {}};
    }
}

}  // namespace vx::reports
