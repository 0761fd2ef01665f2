/*
 * Builds a text of fixed-width records, each framed by the control characters 2 and 3 and ended by
 * CR LF: a head with the piece count, year and month, then one record per piece. The head stands
 * first but is made last, because the count is known only after all bars are read.
 * Print_Schuco_PTD takes the time from the host and passes it in, so schucoText itself never reads
 * a clock.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "production/cutting_manager/cutting_manager_host.h"

namespace vx::production {

std::optional<QString> schucoText(const PlanBars& plan, const QDateTime& now, QString* error)
{
    QString records;
    qint64 count = 0;
    for (const PlanBarLine& bar : plan.bars) {
        const QString profId = vx::common::Extract_ID(vx::common::planEntryCode(bar.field(1)));
        const QString barLength = plainNumber(vx::common::ValNum(bar.field(2)));
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const SimplePiece p = readSimplePiece(bar.pieceTexts[i]);
            // A failed read shows only in p.error, so this test must come before any other member
            // of p is used.
            if (!p.error.isEmpty()) {
                if (error)
                    *error = QStringLiteral("%1: %2").arg(pieceWhere(plan, bar, i + 1), p.error);
                return std::nullopt;
            }
            // value() returns an empty string for an index past the end, so a piece with fewer
            // than three info parts gets blank fields instead of an out-of-range access.
            const QString offNo = p.infoParts.value(0), modNo = p.infoParts.value(1), eleId = p.infoParts.value(2);
            QString r;
            FieldWriter w{r, plan, bar, i + 1, error};
            r += QChar(2);
            // The calls append in column order and || stops at the first misfit. Only the first
            // piece of a bar carries the bar length; the others carry 0000. Lengths and angles are
            // written in tenths: length 450 becomes 04500 and angle 45 becomes 0450, while length
            // 10000 would need six digits and is refused.
            if (!w.right(QStringLiteral("OffNo"), offNo, 6, u' ') || !w.right(QStringLiteral("ModNo"), modNo, 5, u' ') ||
                !w.right(QStringLiteral("bar length"), i == 0 ? barLength : QStringLiteral("0000"), 4, u'0') ||
                !w.right(QStringLiteral("length"), QString::number(p.length * 10), 5, u'0') ||
                !w.right(QStringLiteral("angle 1"), QString::number(p.angle1 * 10), 4, u'0'))
                return std::nullopt;
            r += QLatin1String("900");
            if (!w.right(QStringLiteral("angle 2"), QString::number(p.angle2 * 10), 4, u'0'))
                return std::nullopt;
            r += QLatin1String("900");
            // The label is the operator's reading aid: its cut is the format's.
            r += vx::common::PadRight(14, offNo + u'/' + modNo + u'/' + eleId, QStringLiteral(" "));
            r += QLatin1String("00");
            if (!w.left(QStringLiteral("profile id"), profId, 6))
                return std::nullopt;
            r += QLatin1String("0");
            r += QChar(3);
            r += QLatin1String("\r\n");
            records += r;
            ++count;
        }
    }
    if (count == 0)
        return QString();
    // The count has four digits, so 12 is written as 0012 and a plan of more than 9999 pieces
    // fails as a whole.
    const auto countText = fitLeftPadded(QString::number(count), 4, u'0');
    if (!countText) {
        if (error)
            *error = misfitText(QStringLiteral("plan %1").arg(plan.path), QStringLiteral("piece count"),
                                QString::number(count), 4);
        return std::nullopt;
    }
    return QChar(2) + *countText + now.toString(QStringLiteral("yyMM")) + QLatin1String("0000") + QChar(3) +
           QLatin1String("\r\n") + records;
}

JobStatus Print_Schuco_PTD(CuttingManagerHost& host, const QString& FileLoaded)
{
    const QDateTime now = host.now();
    return runJobWriter(host, JobSave{QStringLiteral("Print_Schuco_PTD"), FileLoaded, QStringLiteral("dat"), false, {}}, 3,
                        [now](const PlanBars& plan, QString* error) { return schucoText(plan, now, error); });
}

}  // namespace vx::production
