/*
 * Builds one quoted string of records, each framed by the characters 2 and 3: a header with the
 * piece count, then a record per piece. The simple piece reader is enough here, as only length,
 * angles and info group are needed from a piece. Numbers and the profile id must fit their widths,
 * and the first that does not ends the build with an error naming the piece.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "production/cutting_manager/cutting_manager_host.h"

namespace vx::production {

std::optional<QString> elumatecE550Text(const PlanBars& plan, QString* error)
{
    QString records;
    qint64 count = 0;
    for (const PlanBarLine& bar : plan.bars) {
        const QString profId = vx::common::Extract_ID(vx::common::planEntryCode(bar.field(1)));
        const QString barLength = plainNumber(vx::common::ValNum(bar.field(2)));
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const SimplePiece p = readSimplePiece(bar.pieceTexts[i]);
            if (!p.error.isEmpty()) {
                if (error)
                    *error = QStringLiteral("%1: %2").arg(pieceWhere(plan, bar, i + 1), p.error);
                return std::nullopt;
            }
            QString r;
            FieldWriter w{r, plan, bar, i + 1, error};
            r += QChar(2);
            r += QLatin1String("000001");
            // Only a bar's first piece carries the bar length, the others have 0000 in its place.
            // The line number is filled with blanks and the length is written tenfold: 850 becomes
            // 08500.
            if (!w.right(QStringLiteral("line number"), QString::number(bar.lineNo), 5, u' ') ||
                !w.right(QStringLiteral("bar length"), i == 0 ? barLength : QStringLiteral("0000"), 4, u'0') ||
                !w.right(QStringLiteral("length"), QString::number(p.length * 10), 5, u'0'))
                return std::nullopt;
            r += QLatin1String("0001");
            // Angles are tenfold in four digits, so 45 is written as 0450.
            if (!w.right(QStringLiteral("angle 1"), QString::number(p.angle1 * 10), 4, u'0'))
                return std::nullopt;
            r += QLatin1String("000");
            if (!w.right(QStringLiteral("angle 2"), QString::number(p.angle2 * 10), 4, u'0'))
                return std::nullopt;
            r += QLatin1String("000");
            // The info group is a label for the operator: its cut is the format's.
            r += vx::common::PadRight(14, p.info, QStringLiteral(" "));
            r += QLatin1String("01");
            // Left-aligned and filled with blanks; an id of more than six characters is refused
            // and not cut, since a shortened one could name another profile.
            if (!w.left(QStringLiteral("profile id"), profId, 6))
                return std::nullopt;
            r += QLatin1String("01");
            r += QChar(3);
            records += r;
            ++count;
        }
    }
    // Returned before the quotes and the header are added, so that the runner still sees an empty
    // text and reports NoPieces.
    if (count == 0)
        return QString();
    // The header stands first but is made last, because the count is known only after the loop. 25
    // pieces give 0025; 10000 do not fit and fail the job.
    const auto countText = fitLeftPadded(QString::number(count), 4, u'0');
    if (!countText) {
        if (error)
            *error = misfitText(QStringLiteral("plan %1").arg(plan.path), QStringLiteral("piece count"),
                                QString::number(count), 4);
        return std::nullopt;
    }
    return u'"' + (QChar(2) + *countText + QLatin1String("00000001") + QChar(3)) + records + u'"';
}

JobStatus Print_Elumatec(CuttingManagerHost& host, const QString& FileLoaded)
{
    // The format's own log name.
    return runJobWriter(host, JobSave{QStringLiteral("Print Offer"), FileLoaded, QStringLiteral("elu"), false, {}}, 4,
                        [](const PlanBars& plan, QString* error) { return elumatecE550Text(plan, error); });
}

}  // namespace vx::production
