/*
 * Writes the pieces as one row of comma-ended, mostly fixed-width cells, fills the row up with
 * empty cells and puts the bytes of a template file in front. The cells are built as text and then
 * encoded, while the template stays raw, which is why the job goes through the byte runner and not
 * the text one. Both steps answer nullopt for a failure and an empty result for a plan without
 * pieces.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "platform/files/legacy_text_file.h"
#include "production/cutting_manager/cutting_manager_host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::production {

std::optional<QString> siemensTt405Cells(const PlanBars& plan, const vx::common::PieceTextOptions& options,
                                         QString* error)
{
    QString cells;
    qint64 number = 1;
    for (const PlanBarLine& bar : plan.bars) {
        const QString profile = bar.field(1);
        // Only the comment after the profile code may be cut to the field; a
        // code without colour ends at its first blank.
        const QString code = vx::common::planEntryCode(profile);
        const int pairing = qRound(vx::common::ValNum(bar.field(5)));
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const auto cut = cutPiece(plan, bar, i, options, error);
            if (!cut)
                return std::nullopt;
            const vx::common::Cut_Piece& p = *cut;
            QString c;
            FieldWriter w{c, plan, bar, i + 1, error};
            // Lengths are written tenfold in five digits: 1200 becomes 12000, while 10000 would
            // need six and is refused. The 64-bit product cannot overflow for an int length.
            if (!w.right(QStringLiteral("piece number"), QString::number(number), 4, u'0') ||
                !w.right(QStringLiteral("length"), QString::number(qint64(p.PrLen) * 10), 5, u'0'))
                return std::nullopt;
            // This has to come before the cut to 12 below, which shortens the text without
            // reporting anything.
            if (code.size() > 12) {
                if (error)
                    *error = misfitText(pieceWhere(plan, bar, i + 1), QStringLiteral("profile code"), code, 12);
                return std::nullopt;
            }
            c += vx::common::PadLeft(12, profile.left(12), QStringLiteral(" "));
            // Two digits for each angle: 5 becomes 05, and 135 ends the build with an error.
            if (!w.right(QStringLiteral("angle 1"), QString::number(p.A1), 2, u'0') ||
                !w.right(QStringLiteral("angle 2"), QString::number(p.A2), 2, u'0'))
                return std::nullopt;
            c += pairing == 2 ? u'2' : u'1';
            c += QLatin1String("0060");
            c += vx::common::PadLeft(10, p.OfferName.left(10), QStringLiteral(" "));
            if (!w.right(QStringLiteral("ModNo"), QString::number(p.ModNo), 3, u'0'))
                return std::nullopt;
            // These two go in without padding, so the place of what follows them in the cell
            // depends on their digits.
            c += QString::number(p.PositionMachine) + QString::number(p.Car);
            if (!w.right(QStringLiteral("Cell"), QString::number(p.Cell), 3, u'0') ||
                !w.right(QStringLiteral("BrotherSize"), QString::number(qint64(p.BrotherSize) * 10), 5, u'0'))
                return std::nullopt;
            c += QString::number(p.Gasket) + plainNumber(vx::common::ValNum(p.ColorIx)) + QString::number(p.Operation);
            // Replacing after the mark is joined on turns its slash into an underscore as well:
            // frame type 4 adds "/F", which ends up as "_F". Slashes inside Lable change the same
            // way.
            c += vx::common::PadRight(16, p.Lable + frameKindMark(p.FrameType), QStringLiteral(" ")).replace(u'/', u'_');
            c += u',';
            cells += c;
            ++number;
        }
    }
    // Without this return an empty plan would yield a row of 999 commas and no longer count as
    // having no pieces.
    if (cells.isEmpty())
        return QString();
    // Here number is the next free one. After three pieces it is 4, so 996 commas follow and the
    // row has 999 cells; from 999 pieces on nothing is added.
    for (qint64 n = number; n <= 999; ++n)
        cells += u',';
    return cells;
}

JobStatus Print_Dovir_Siemens_tt405(CuttingManagerHost& host, const QString& FileLoaded,
                                    const vx::common::PieceTextOptions& options)
{
    const QString templatePath = QDir(host.programFolder()).filePath(QStringLiteral("Util/DovirSiemensTT405.csv"));
    // The tail takes the place of dot and extension in the proposed name: plan.opt leads to
    // plan1.csv.
    JobSave save{QStringLiteral("Print Offer"), FileLoaded, QStringLiteral("csv"), false, QStringLiteral("1.csv")};
    return runJobBytesWriter(host, save, 6, [&](const PlanBars& plan, QString* error) -> std::optional<QByteArray> {
        const auto cells = siemensTt405Cells(plan, options, error);
        if (!cells)
            return std::nullopt;
        // Answered before the line end and the template are added, since either would make the
        // result non-empty and the runner would save a file without pieces.
        if (cells->isEmpty())
            return QByteArray();
        const auto cellBytes = vx::files::encodeLegacyText(*cells + QLatin1String("\r\n"), host.codePage(), error);
        if (!cellBytes)
            return std::nullopt;
        // The template is the saw's text: its bytes go first as they are,
        // whatever the code page makes of them.
        QByteArray head;
        // A missing template is no error, the cells are then written alone. One that exists but
        // cannot be opened fails the job.
        if (QFileInfo::exists(templatePath)) {
            QFile f(templatePath);
            if (!f.open(QIODevice::ReadOnly)) {
                if (error)
                    *error = QStringLiteral("template %1: %2").arg(QDir::toNativeSeparators(templatePath), f.errorString());
                return std::nullopt;
            }
            head = f.readAll();
        }
        return head + *cellBytes;
    });
}

}  // namespace vx::production
