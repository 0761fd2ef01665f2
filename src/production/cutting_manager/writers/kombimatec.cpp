/*
 * Writes one fixed-width line per piece, in which fields are found by position and the last piece
 * of each bar is flagged. A value that cannot be shortened without changing its meaning refuses
 * the whole file, while descriptive texts are cut to their width.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/helpers.h"
#include "common/val_num.h"

namespace vx::production {

std::optional<QString> kombimatecText(const PlanBars& plan, QString* error)
{
    QString text;
    for (const PlanBarLine& bar : plan.bars) {
        const QString profile = bar.field(1);
        // Only the comment after the profile code may be cut to the field; a
        // code without colour ends at its first blank.
        const QString code = vx::common::planEntryCode(profile);
        // Appending "0" multiplies a whole length by ten: 6000 becomes "60000" and is later padded
        // to "060000".
        const QString barTenths = plainNumber(vx::common::ValNum(bar.field(2))) + u'0';
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const SimplePiece p = readSimplePiece(bar.pieceTexts[i]);
            if (!p.error.isEmpty()) {
                if (error)
                    *error = QStringLiteral("%1: %2").arg(pieceWhere(plan, bar, i + 1), p.error);
                return std::nullopt;
            }
            // Once the code is known to fit, cutting the profile to 15 characters can only shorten
            // the comment after it.
            if (code.size() > 15) {
                if (error)
                    *error = misfitText(pieceWhere(plan, bar, i + 1), QStringLiteral("profile code"), code, 15);
                return std::nullopt;
            }
            QString l = vx::common::PadRight(15, profile.left(15), QStringLiteral(" "));
            // The info group is a label for the operator: its cut is the format's.
            l += vx::common::PadRight(30, p.info.left(30), QStringLiteral(" "));
            // w appends to l itself, so the checked fields and the direct additions must stay in
            // this order. The first misfit ends the chain with *error already set. Length 1234
            // gives "012340", angle 45 gives "00450".
            FieldWriter w{l, plan, bar, i + 1, error};
            if (!w.right(QStringLiteral("bar length"), barTenths, 6, u'0') ||
                !w.right(QStringLiteral("length"), QString::number(p.length * 10), 6, u'0') ||
                !w.right(QStringLiteral("angle 1"), QString::number(p.angle1 * 10), 5, u'0') ||
                !w.right(QStringLiteral("angle 2"), QString::number(p.angle2 * 10), 5, u'0'))
                return std::nullopt;
            l += QLatin1String("00100001");
            // An absent first info part reads as empty and becomes "00000".
            if (!w.right(QStringLiteral("OffNo"), p.infoParts.value(0), 5, u'0'))
                return std::nullopt;
            l += i + 1 == bar.pieceTexts.size() ? QLatin1String("0001C\r\n") : QLatin1String("0000C\r\n");
            text += l;
        }
    }
    return text;
}

JobStatus Print_KOMBIMATEC(CuttingManagerHost& host, const QString& FileLoaded)
{
    // Failures appear in the log under "Print Offer", and the proposed file name ends in ".01".
    return runJobWriter(host, JobSave{QStringLiteral("Print Offer"), FileLoaded, QStringLiteral("01"), false, {}}, 5,
                        [](const PlanBars& plan, QString* error) { return kombimatecText(plan, error); });
}

}  // namespace vx::production
