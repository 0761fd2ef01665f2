/*
 * Turns a cut plan into fixed-width text: one line holding the bar number for each bar, then one
 * line per piece, all ended by CR LF. libraText builds the whole text in memory and gives up at
 * the first value its width checks refuse, so the caller gets the complete job or nothing plus a
 * message. Print_Libra only wraps it as the callback for runJobWriter.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/helpers.h"
#include "common/val_num.h"

namespace vx::production {

std::optional<QString> libraText(const PlanBars& plan, const vx::common::PieceTextOptions& options, QString* error)
{
    QString text;
    for (const PlanBarLine& bar : plan.bars) {
        const QString barNo = bar.field(0);
        // The result is empty when the number is longer than 10 characters. The misfit is reported
        // with position 0, which stands for the bar itself; pieces count from 1.
        const auto barField = fitRightPadded(barNo, 10);
        if (!barField) {
            if (error)
                *error = misfitText(pieceWhere(plan, bar, 0), QStringLiteral("bar number"), barNo, 10);
            return std::nullopt;
        }
        text += *barField + QLatin1String("\r\n");
        // Only a value that rounds to 2 selects the '2' flag on the piece lines; anything else, 0
        // and 3 included, gives '1'.
        const int pairing = qRound(vx::common::ValNum(bar.field(5)));
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const auto cut = cutPiece(plan, bar, i, options, error);
            if (!cut)
                return std::nullopt;
            const vx::common::Cut_Piece& p = *cut;
            QString l;
            // The writer appends to l, and the code below also appends to l directly, so the order
            // of statements is the order of columns.
            FieldWriter w{l, plan, bar, i + 1, error};
            l += QLatin1String("  1 ");
            l += pairing == 2 ? u'2' : u'1';
            l += u' ';
            const QString a1 = QString::number(p.A1) + QLatin1String(".0");
            const QString a2 = QString::number(p.A2) + QLatin1String(".0");
            if (!w.right(QStringLiteral("length"), QString::number(p.PrLen) + QLatin1String(".0"), 6, u' '))
                return std::nullopt;
            l += u' ';
            if (!w.right(QStringLiteral("angle 1"), a1, 5, u' '))
                return std::nullopt;
            l += u' ';
            if (!w.right(QStringLiteral("angle 2"), a2, 5, u' '))
                return std::nullopt;
            // Both angles are written a second time, padded by hand. The checks above have already
            // refused texts over 5 characters, so the fill count cannot go negative: "45.0" gets
            // one blank in front.
            l += u' ' + QString(5 - a1.size(), u' ') + a1 + u' ' + QString(5 - a2.size(), u' ') + a2 + u' ';
            if (!w.left(QStringLiteral("colour"), p.Color, 14))
                return std::nullopt;
            l += u' ';
            // Only the comment after the profile code may be cut to the field; a
            // code without colour ends at its first blank.
            const QString code = vx::common::planEntryCode(p.ProfCode);
            if (code.size() > 14) {
                if (error)
                    *error = misfitText(pieceWhere(plan, bar, i + 1), QStringLiteral("profile code"), code, 14);
                return std::nullopt;
            }
            l += vx::common::PadRight(14, p.ProfCode.left(14), QStringLiteral(" ")) + u' ';
            // Unused columns of 9, 6 and 6 blanks; they keep the label that follows at its fixed
            // place.
            l += QString(9, u' ') + u' ' + QString(6, u' ') + u' ' + QString(6, u' ') + u' ';
            // Label, car and cell share one 14-column field: with an empty frame mark, label A1,
            // car 3 and cell 12 give "A1/3/12" and seven blanks.
            l += vx::common::PadRight(14,
                                      p.Lable + frameKindMark(p.FrameType) + u'/' + QString::number(p.Car) + u'/' +
                                          QString::number(p.Cell),
                                      QStringLiteral(" ")) +
                 u' ';
            l += QLatin1String(" 60.0   0.0   0.0   0.0   0.0   0.0 \r\n");
            text += l;
        }
    }
    return text;
}

JobStatus Print_Libra(CuttingManagerHost& host, const QString& FileLoaded, const vx::common::PieceTextOptions& options)
{
    return runJobWriter(host, JobSave{QStringLiteral("Print Offer"), FileLoaded, QStringLiteral("JLT"), false, {}}, 6,
                        [&](const PlanBars& plan, QString* error) { return libraText(plan, options, error); });
}

}  // namespace vx::production
