/*
 * Turns the plan's bars into one job for the machining centre: piece records (.dgx), operations
 * (.txt) and labels (.etk). The run loads the templates, plan tables and operation parameters,
 * counts the pieces for the header, then walks the bars once and gathers three texts in memory.
 * Encoding, saving the barcode counter and writing the files come only after that walk, so a
 * refusal during it writes no file. The running piece number n ties the texts together, since a
 * piece's label and its operations carry the same barcode, base + n.
 */
#include "common/helpers.h"
#include "production/machine_file.h"
#include "production/plans/export_tables.h"
#include "production/plans/machine_exports.h"
#include "production/plans/urban_labels.h"
#include "production/plans/urban_operations.h"

#include <QSet>

namespace vx::production {

namespace {

PlanStatus urban(const PlanContext& ctx, const QString& name)
{
    PlanHost& host = *ctx.host;
    // Loaded before the bars are looked at, so a missing remnant template or a spoilt counter
    // refuses the export even when the plan is empty.
    const LabelTemplates templates = LoadLabelTemplates(ctx);
    const ExportTables t(ctx, false);
    const UrbanOperations operations(ctx.catalog);
    if (t.bars.empty())
        return PlanStatus::Nothing;
    // The semicolons on both sides keep longer numbers out: "5;1002;x" matches, "5;11002;x" does
    // not. The walk below applies the same two conditions, so n ends at the total counted here.
    // Change both together, or remnant barcodes could meet piece barcodes.
    auto isUrban = [&t](const PlanBar& b) {
        return b.s14.toString().contains(QLatin1String(";1002;")) && t.profileRow(b.s0) != nullptr;
    };
    // Remnant labels are numbered after all pieces of the run.
    int64_t total = 0;
    for (const PlanBar& b : t.bars)
        if (isUrban(b))
            total += pieceEntries(b.m1).size();
    const QString header = urbanHeaderRecord(total);

    QString job, labels, blocks, groupText;
    QStringList leftOut, withoutParameters;
    QSet<QString> toldParameters;
    int64_t n = 0, remnants = 0;
    int row = 0;
    for (const PlanBar& bar : t.bars) {
        // Skipped bars count too, so a refusal names the bar's place among the bars read.
        ++row;
        if (!bar.s14.toString().contains(QLatin1String(";1002;")))
            continue;
        // The last tagged bar leaves its text here, and exportFolder takes it after the walk.
        groupText = bar.s14.toString();
        if (!t.profileRow(bar.s0))
            continue;
        int k = 0;
        Cut_Piece last;
        for (const QString& entry : pieceEntries(bar.m1)) {
            ++k;
            const QString where = pieceContext(row, bar.s0, k);
            QString text = entry;
            text.remove(QLatin1Char(' '));
            // The reader fills what it finds: a cut-off text would go out as "0/0/0".
            const QString gap = common::pieceTextGap(text);
            if (!gap.isEmpty())
                throw ExportRefusal(QStringLiteral("%1: the piece \"%2\" is not whole: %3").arg(where, text, gap));
            const Cut_Piece piece = urbanPiece(text, bar.s0, where);
            // Offer, module, element and position index, such as "12/3/7/2", find the piece's row
            // with its operations.
            const QString key = QString::number(piece.OffNo) + QLatin1Char('/') + QString::number(piece.ModNo)
                                + QLatin1Char('/') + QString::number(piece.EleId) + QLatin1Char('/')
                                + QString::number(piece.PositionIx);
            job += urbanPieceRecord(piece, bar.a3, k == 1, [&where] { return where; });
            // n is raised only after the label, so n + 1 here and n in the operations call below
            // are the same number: the first piece gets base + 1 in both.
            if (!templates.piece.isEmpty())
                labels += FillPieceLabel(templates, piece, n + 1, 10);
            ++n;
            QStringList missing;
            blocks += operations.UrbanPieceOperations(piece, name, templates.base + n, t.pieceRow(key), where, &leftOut,
                                                      &missing);
            // Each profile and operation is told once, with the first piece that met it: 40 pieces
            // lacking the same parameters give one warning.
            for (const QString& m : missing)
                if (!toldParameters.contains(m)) {
                    toldParameters.insert(m);
                    withoutParameters << m + QStringLiteral(" (") + where + QLatin1Char(')');
                }
            last = piece;
        }
        // A store that cannot be read gives a threshold of 0: a bar cut to
        // its end still leaves no remnant to label.
        if (k > 0 && keepsRemnantLabel(templates, bar.a0, host.minStickLength(bar.s0))) {
            ++remnants;
            labels += FillRemnantLabel(templates, last, n, remnantBarcode(templates, total, remnants),
                                       QString::number(bar.a0));
        }
    }
    if (job.isEmpty())
        return PlanStatus::Nothing;
    const QString folder = exportFolder(ctx, t, groupText);

    std::vector<MachineFile> files;
    QString why;
    auto encoded = [&](const QString& text) {
        const std::optional<QByteArray> b = legacyBytes(text, ctx.codePage, &why);
        if (!b)
            throw ExportRefusal(why);
        return *b;
    };
    // An unknown form drops only the operations file: its path joins the stale ones and a warning
    // follows, while the job and labels are still written.
    const QVariant formSetting = host.GetStatusSetting(QStringLiteral("ExpCSVFileFormat"), 1);
    const std::optional<MachineTextForm> form = machineTextFormSetting(formSetting);
    // The centre opens the job by its .dgx: it goes first in the set. A side
    // file this run does not write goes with the earlier job.
    std::vector<QString> stale;
    files.push_back({exportPath(folder, name, QStringLiteral(".dgx")), encoded(header + job + QStringLiteral("\r\n"))});
    const QString operationsPath = exportPath(folder, name, QStringLiteral(".txt"));
    if (form) {
        const std::optional<QByteArray> b = machineTextBytes(urbanOperationsText(blocks), *form, ctx.codePage, &why);
        if (!b)
            throw ExportRefusal(why);
        files.push_back({operationsPath, *b});
    } else {
        stale.push_back(operationsPath);
    }
    const QString labelsPath = exportPath(folder, name, QStringLiteral(".etk"));
    if (!labels.isEmpty()) {
        // Encoding and the counter's range check both come before the save, so a refusal in either
        // leaves the stored counter as it was.
        files.push_back({labelsPath, encoded(labels + QStringLiteral("\r\n"))});
        const int64_t counter = counterAfterRun(templates, total, remnants);
        // Saved before the files: a number printed once is never given again.
        host.SaveStatusSetting(QStringLiteral("BARcodeID"), QString::number(counter));
    } else {
        stale.push_back(labelsPath);
    }
    for (const QString& m : leftOut)
        host.LogMessage(m, 0);
    for (const QString& m : withoutParameters)
        host.LogMessage(host.LangText(QLatin1String(kExportTexts), OperationWithoutUrbanParameters) + m,
                        kPlanWarningCode);
    if (!form)
        host.LogMessage(host.LangText(QLatin1String(kExportTexts), UnknownFileForm) + formSetting.toString(),
                        kPlanWarningCode);
    // When writing fails the counter has already moved on, so the next run skips those numbers
    // instead of printing them twice.
    if (!writeMachineFiles(files, &why, stale))
        throw std::runtime_error(why.toStdString());
    return PlanStatus::Written;
}

}  // namespace

PlanStatus ExportUrbanMachineFile(const PlanContext& ctx, const QString& name)
{
    return runExport(ctx, "ExportUrbanMachineFile", [&] { return urban(ctx, name); });
}

}  // namespace vx::production
