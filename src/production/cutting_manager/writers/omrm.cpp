/*
 * Writes a cut plan as semicolon-separated records, one per piece, below a fixed line of column
 * names. omrmText collects the records over all bars first and puts the column line in front at
 * the end, so that a plan without pieces yields an empty text and not a lone heading. A piece that
 * cannot be read ends the run with no text at all. Print_OMRM_113_barkot passes this function to
 * runJobWriter.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/val_num.h"

namespace vx::production {

std::optional<QString> omrmText(const PlanBars& plan, const vx::common::PieceTextOptions& options, QString* error)
{
    QString records;
    // Runs on across bars and is not reset: bars of 3 and 2 pieces give records 1 to 5.
    qint64 record = 1;
    for (const PlanBarLine& bar : plan.bars) {
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const auto cut = cutPiece(plan, bar, i, options, error);
            if (!cut)
                return std::nullopt;
            const vx::common::Cut_Piece& p = *cut;
            // Positions 1, 3, 5 and 7 map to 4, 3, 2 and 1; every other position, the even ones
            // included, leaves 0.
            int montaj = 0;
            switch (p.PositionIx) {
            case 1: montaj = 4; break;
            case 3: montaj = 3; break;
            case 5: montaj = 2; break;
            case 7: montaj = 1; break;
            default: break;
            }
            // These 20 values must stay in the order of the 20 column names below. The empty
            // string holds the place of SEVKTAR; dropping it would shift all later columns. Gasket
            // and colour are joined as text, not added: 1 and 5 give "15". The length is widened
            // before 6 is taken off, so 1000 gives 994 and a length of 4 gives -2.
            const QStringList values{QStringLiteral("1"),
                                     QString::number(record),
                                     QString::number(p.OffNo),
                                     QString::number(montaj),
                                     QString::number(p.Operation),
                                     QString::number(p.Car),
                                     QString::number(p.Cell),
                                     bar.field(1),
                                     QString::number(p.PrLen),
                                     QString::number(qint64(p.PrLen) - 6),
                                     QString::number(p.BrotherSize),
                                     QString::number(p.Gasket) + plainNumber(vx::common::ValNum(p.ColorIx)),
                                     p.OfferName,
                                     p.Lable + frameKindMark(p.FrameType),
                                     QString(),
                                     QString::number(bar.lineNo),
                                     QString::number(p.OffNo),
                                     QString::number(p.A1),
                                     QString::number(p.A2),
                                     p.Comment_Name};
            // join puts semicolons only between values, so the one after the last value is added
            // here, with a single CR as the record end.
            records += values.join(u';') + QLatin1String(";\r");
            ++record;
        }
    }
    if (records.isEmpty())
        return QString();
    return QStringLiteral("ISNO;PROFILNO;POZNO;MONTAJ;ISLEM;ARABANO;YERNO;STOKKODU;UZUNLUK;UNET;DEKSEN;RENK;FIRMA;"
                          "MUSTERI;SEVKTAR;PROFILBOYNO;SIPARISNO;SOLACI;SAGACI;PROFILADI\n") +
           records;
}

JobStatus Print_OMRM_113_barkot(CuttingManagerHost& host, const QString& FileLoaded,
                                const vx::common::PieceTextOptions& options)
{
    return runJobWriter(host, JobSave{QStringLiteral("Print Offer"), FileLoaded, QStringLiteral("csv"), false, {}}, 6,
                        [&](const PlanBars& plan, QString* error) { return omrmText(plan, options, error); });
}

}  // namespace vx::production
