/*
 * Keeps the fixed table of report sheets and the state of one run built on it. After reset() has
 * put the sheets at their starting places, a writer calls takeSheet, which finds the sheet's
 * caption or falls back to its short name and has the office layer insert the sheet. blocksInTurn
 * joins several writers into one sharing a single SheetPos, so they continue down the same sheet.
 * loadCaptions has to run before takeSheet if the sheets are to carry their captions.
 */
#include "reports/run/report_run.h"

#include "reports/run/report_total.h"

namespace vx::reports {

const QList<SheetSpec>& reportSheets()
{
    // Built once, so the pointers reportSheet hands out stay valid. The order counts:
    // templateSheetName takes the first entry with a given index, so PrCostS must stay ahead of
    // PrCost.
    static const QList<SheetSpec> sheets = {
        {QStringLiteral("GlMat"), 7, QStringLiteral("Check1(8)"), 4},
        {QStringLiteral("Glass"), 6, QStringLiteral("Check1(7)"), 5},
        {QStringLiteral("Spec"), 5, QStringLiteral("Check1(5)"), 7},
        {QStringLiteral("Ass"), 8, QStringLiteral("Check1(9)"), 3},
        {QStringLiteral("Assaccs"), 9, QStringLiteral("Check1(10)"), 2},
        {QStringLiteral("PrCostS"), 2, QStringLiteral("Check1(0)"), 12},
        {QStringLiteral("PrCost"), 2, QStringLiteral("Check1(0)"), 12},
        {QStringLiteral("CutSch"), 3, QStringLiteral("Check1(2)"), 10},
        {QStringLiteral("Glaz"), 4, QStringLiteral("Check1(3)"), 9},
        {QStringLiteral("Mat"), 1, QStringLiteral("Check1(6)"), 6},
        {QStringLiteral("Arcs"), 10, QStringLiteral("CheckArcs"), 19},
        {QStringLiteral("MedRes"), 11, QStringLiteral("CheckMedial_Result"), 21},
        {QStringLiteral("MatGrp"), 12, QStringLiteral("CheckMaterialiGroup"), 25},
        {QStringLiteral("Blind"), 13, QStringLiteral("CheckBlinds"), 26},
        {QStringLiteral("BlindAcc"), 14, QStringLiteral("CheckBlindAcc"), 27},
        {QStringLiteral("Mosq"), 15, QStringLiteral("CheckMosquito"), 29},
        {QStringLiteral("MosqAcc"), 16, QStringLiteral("CheckMosquitoAcc"), 30},
    };
    return sheets;
}

const SheetSpec* reportSheet(const QString& shortName)
{
    for (const SheetSpec& s : reportSheets())
        if (s.shortName == shortName)
            return &s;
    return nullptr;
}

QString templateSheetName(const QString& shortName)
{
    const SheetSpec* own = reportSheet(shortName);
    if (!own)
        return shortName;
    // PrCost has index 2 and the first entry with 2 is PrCostS, so both get that name; Glass,
    // alone with 6, gets its own.
    for (const SheetSpec& s : reportSheets())
        if (s.defaultIndex == own->defaultIndex)
            return s.shortName;
    return shortName;
}

void SheetRegistry::add(const QString& shortName, SheetWriter writer)
{
    m_writers.insert(shortName, std::move(writer));
}

bool SheetRegistry::has(const QString& shortName) const
{
    return m_writers.contains(shortName);
}

const SheetWriter* SheetRegistry::writer(const QString& shortName) const
{
    const auto it = m_writers.constFind(shortName);
    // The pointer leads into the hash, so a later add() can leave it dangling.
    return it == m_writers.cend() ? nullptr : &it.value();
}

SheetWriter blocksInTurn(QList<SheetWriter> blocks)
{
    return [blocks = std::move(blocks)](ReportRun& run, SheetPos& pos) {
        using Status = WriterResult::Status;
        WriterResult all{Status::Nothing, {}};
        bool failed = false;
        // False from the start for an empty list, so a sheet without blocks ends as Nothing and
        // not as Failed.
        bool allFailed = !blocks.isEmpty();
        for (const SheetWriter& block : blocks) {
            const WriterResult r = block(run, pos);
            for (const QString& s : r.skipped)
                if (!all.skipped.contains(s))
                    all.skipped << s;
            if (r.status == Status::Failed) {
                failed = true;
                // Row 0 means no sheet was taken yet and must stay 0, or the next block's
                // takeSheet would not insert one. A block that failed on row 7 sends the next to
                // row 8.
                if (pos.row > 0)
                    ++pos.row;
                continue;
            }
            allFailed = false;
            if (r.status == Status::Incomplete)
                failed = true;
            if (r.status != Status::Nothing && all.status == Status::Nothing)
                all.status = Status::Written;
        }
        // One block Failed and another Nothing gives Incomplete, because the second cleared
        // allFailed.
        if (allFailed)
            all.status = Status::Failed;
        else if (failed)
            all.status = Status::Incomplete;
        return all;
    };
}

QString ReportRun::caption(const QString& shortName) const
{
    const SheetSpec* s = reportSheet(shortName);
    return s ? captions.value(s->box) : QString();
}

void ReportRun::loadCaptions()
{
    captions.clear();
    if (!langText)
        return;
    for (const SheetSpec& s : reportSheets())
        captions.insert(s.box, langText(QStringLiteral("Gen_report_string"), s.captionText));
}

void ReportRun::loadModuleLineWords()
{
    if (!langText)
        return;
    CaptionTexts[9] = langText(QStringLiteral("Print_Rep"), 263);
    CaptionTexts[10] = langText(QStringLiteral("Print_Rep"), 264);
}

QString ReportRun::moduleLine(double offer, double module) const
{
    return reports::moduleLine(CaptionTexts[9], offer, CaptionTexts[10], module);
}

bool ReportRun::takeSheet(const QString& shortName, SheetPos& pos)
{
    // A row past 0 means an earlier block took the sheet, so no second one is inserted.
    if (pos.row != 0)
        return pos.index > 0;
    if (!office)
        return false;
    QString name = caption(shortName);
    if (name.trimmed().isEmpty())
        name = shortName;
    pos.index = common::InsertSheetInDoc(*office, office->ReportBook, name, templateSheetName(shortName));
    return pos.index > 0;
}

void ReportRun::reset()
{
    if (office)
        office->SheetsCount = 0;
    m_pos.clear();
    for (const SheetSpec& s : reportSheets())
        m_pos.insert(s.shortName, SheetPos{s.defaultIndex, 0});
    m_keepList = QStringLiteral(";");
    CaptionTexts.fill(QString());
}

SheetPos& ReportRun::pos(const QString& shortName)
{
    // An unknown name gets a new pair of zeros here, whereas position() adds nothing.
    return m_pos[shortName];
}

void ReportRun::keep(const QString& shortName)
{
    // Index 3 turns a fresh ";" into ";3;". Each number has a ";" on both sides, so 3 cannot be
    // mistaken for part of 13.
    m_keepList += QString::number(m_pos.value(shortName).index) + QLatin1Char(';');
}

}  // namespace vx::reports
