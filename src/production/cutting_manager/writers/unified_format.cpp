/*
 * Writes a cut plan as semicolon-separated lines: one C line from the plan's title, then for each
 * bar an S line with profile, colour and section size, followed by a P line per piece.
 * unifiedFormatText gets sizes through a lookup function, so it needs no host itself; Print_USF
 * supplies usfSectionSize, which reads the catalogue. A failed lookup or an unreadable piece ends
 * the job without text.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"
#include "production/cutting_manager/cutting_manager_host.h"

#include <QHash>

#include <limits>

namespace vx::production {

namespace {

// Null, empty and blank-only values count as empty; a stored 0 does not.
bool isEmptyValue(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

}  // namespace

std::optional<QString> unifiedFormatText(const PlanBars& plan, const UsfSectionLookup& section, QString* error)
{
    // Only the text after the first colon is kept, later colons included: "Job:A:B" gives "A:B". A
    // title without a colon is used whole.
    const int colon = plan.titleLine.indexOf(u':');
    QString text = QLatin1String("C;") + (colon < 0 ? plan.titleLine : plan.titleLine.mid(colon + 1)) +
                   QLatin1String(";\r\n");
    // The catalogue is read once per profile id.
    QHash<QString, qint64> sizes;
    for (const PlanBarLine& bar : plan.bars) {
        const QString profile = vx::common::planEntryCode(bar.field(1));
        const QString id = vx::common::Extract_ID(profile);
        auto hit = sizes.constFind(id);
        if (hit == sizes.constEnd()) {
            const auto size = section(id, error);
            if (!size)
                return std::nullopt;
            // insert returns the position of the new entry, which replaces the end marker in hit;
            // the code below can then read *hit in both cases.
            hit = sizes.insert(id, *size);
        }
        const QString size = QString::number(*hit);
        text += QLatin1String("S;;") + id + u';' + vx::common::Extract_Color(profile) + QLatin1String(";;") + size +
                QLatin1String(";0;") + size + QLatin1String(";\r\n");
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const SimplePiece p = readSimplePiece(bar.pieceTexts[i]);
            if (!p.error.isEmpty()) {
                if (error)
                    *error = QStringLiteral("%1: %2").arg(pieceWhere(plan, bar, i + 1), p.error);
                return std::nullopt;
            }
            text += QStringLiteral("P;%1;1;%2;%3;%4;;;;\r\n").arg(p.info).arg(p.length).arg(p.angle1).arg(p.angle2);
        }
    }
    return text;
}

// Three outcomes are kept apart: a failed catalogue read gives nullopt, an id the catalogue does
// not have gives size 0 and the job goes on, and a row with an empty dimension is an error that
// names the profile.
std::optional<qint64> usfSectionSize(CuttingManagerHost& host, const QString& id, QString* error)
{
    std::optional<CatalogueProfileDims> row;
    if (!host.profileDims(id, &row, error))
        return std::nullopt;
    if (!row)
        return 0;
    if (isEmptyValue(row->Dim_in) || isEmptyValue(row->Dim_out)) {
        if (error)
            *error = QStringLiteral("catalogue profile %1: Dim_in or Dim_out is empty").arg(id);
        return std::nullopt;
    }
    // Rounding comes after the addition: 20.3 and 20.3 make 40.6 and so 41, where rounding each
    // first would give 40.
    const double size = vx::vb::Round(vx::common::ValNum(row->Dim_in) + vx::common::ValNum(row->Dim_out));
    // The size must fit 16 signed bits, -32768 to 32767; a sum of 40000 is reported, not wrapped.
    if (size < std::numeric_limits<int16_t>::min() || size > std::numeric_limits<int16_t>::max()) {
        if (error)
            *error = QStringLiteral("catalogue profile %1: section size %2 out of range").arg(id).arg(size);
        return std::nullopt;
    }
    return qint64(size);
}

JobStatus Print_USF(CuttingManagerHost& host, const QString& FileLoaded)
{
    return runJobWriter(host, JobSave{QStringLiteral("Print Offer"), FileLoaded, QStringLiteral("txt"), false, {}}, 4,
                        [&](const PlanBars& plan, QString* error) {
                            // The lookup reports through its own pointer e, which
                            // unifiedFormatText fills with the same error pointer it was given.
                            return unifiedFormatText(
                                plan, [&](const QString& id, QString* e) { return usfSectionSize(host, id, e); },
                                error);
                        });
}

}  // namespace vx::production
