/*
 * Builds one semicolon-separated line per piece and leaves reading the plan, asking for a target
 * and saving to the shared job runner. Both entry points go through one helper and differ only in
 * the first counter and in whether the save dialog gets a file filter. The first piece that cannot
 * be read ends the build, so no partial text reaches the disk.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/val_num.h"
#include "production/cutting_manager/cutting_manager_host.h"

namespace vx::production {

// The counter runs on across bars: with firstCounter 1, bars of two and three pieces are numbered
// 1 to 5. A plan without pieces gives an empty text, which the runner reports as NoPieces.
std::optional<QString> dovirText(const PlanBars& plan, int firstCounter, const vx::common::PieceTextOptions& options,
                                 QString* error)
{
    QString text;
    qint64 counter = firstCounter;
    for (const PlanBarLine& bar : plan.bars) {
        const QString profile = bar.field(1);
        // Text that is no number gives 0 here, and the line then carries "1" like every pairing
        // other than 2.
        const int pairing = qRound(vx::common::ValNum(bar.field(5)));
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const auto cut = cutPiece(plan, bar, i, options, error);
            if (!cut)
                return std::nullopt;
            const vx::common::Cut_Piece& p = *cut;
            // Gasket and ColorIx share one field with no separator between them.
            const QStringList fields{QString::number(counter),
                                     QString::number(p.PrLen),
                                     profile,
                                     QString::number(p.A1),
                                     QString::number(p.A2),
                                     pairing == 2 ? QStringLiteral("2") : QStringLiteral("1"),
                                     QStringLiteral("60"),
                                     p.OfferName,
                                     QString::number(p.ModNo),
                                     QString::number(p.PositionMachine),
                                     QString::number(p.Car),
                                     QString::number(p.Cell),
                                     QString::number(p.BrotherSize),
                                     plainNumber(vx::common::ValNum(QString::number(p.Gasket))) +
                                         plainNumber(vx::common::ValNum(p.ColorIx)),
                                     QString::number(p.Operation),
                                     p.Lable + frameKindMark(p.FrameType)};
            // The last field is closed by a semicolon too.
            text += fields.join(u';') + QLatin1String(";\r\n");
            ++counter;
        }
    }
    return text;
}

namespace {

JobStatus writeDovir(CuttingManagerHost& host, const QString& FileLoaded, const vx::common::PieceTextOptions& options,
                     int firstCounter, bool setFilter)
{
    // Field 5 is the highest one read, so shorter bars are refused while the plan is read.
    return runJobWriter(host, JobSave{QStringLiteral("Print Offer"), FileLoaded, QStringLiteral("csv"), setFilter, {}}, 6,
                        [&](const PlanBars& plan, QString* error) { return dovirText(plan, firstCounter, options, error); });
}

}  // namespace

JobStatus Print_Dovir(CuttingManagerHost& host, const QString& FileLoaded, const vx::common::PieceTextOptions& options)
{
    return writeDovir(host, FileLoaded, options, 0, false);
}

JobStatus Print_Dovir_New(CuttingManagerHost& host, const QString& FileLoaded,
                          const vx::common::PieceTextOptions& options)
{
    return writeDovir(host, FileLoaded, options, 1, true);
}

}  // namespace vx::production
