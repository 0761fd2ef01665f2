/*
 * Builds the saw job and its label text in one pass over the plan and saves them as two files. The
 * label templates are loaded first; the runner then gets two callbacks that share one result, the
 * first filling it from the plan and the second turning its labels into a side file once the job
 * path is known. The second therefore relies on the first having run. Exceptions from the record
 * and label helpers are caught here and become error texts.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/val_num.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"
#include "production/cutting_manager/cutting_manager_host.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace vx::production {

std::optional<Elumatec555Job> elumatec555Job(const PlanBars& plan, const LabelTemplates& templates, int64_t minStick,
                                             const vx::common::PieceTextOptions& options, QString* error)
{
    auto refuse = [error](const QString& why) -> std::optional<Elumatec555Job> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Remnant barcodes follow all pieces of the run, so the count comes first.
    int64_t total = 0;
    for (const PlanBarLine& bar : plan.bars)
        total += bar.pieceTexts.size();
    Elumatec555Job out;
    // No pieces is not a failure: the empty job text makes the runner stop with NoPieces before
    // the label callback is reached.
    if (total == 0)
        return out;
    // Plans of thousands of pieces: one allocation, not a copy at each growth.
    out.job.reserve(15 + total * 127);
    if (!templates.piece.isEmpty())
        out.labels.reserve(total * (templates.piece.size() + 32));
    // The header has its own try block because its failure belongs to no piece, so the plan path
    // is put in front of the message. The block further down passes the exception text on as it
    // is.
    try {
        out.job += urbanHeaderRecord(total);
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("plan %1: %2").arg(QDir::toNativeSeparators(plan.path), QString::fromUtf8(e.what())));
    }
    try {
        int64_t n = 0, remnants = 0;
        for (const PlanBarLine& bar : plan.bars) {
            // A bar without pieces has no last piece to take a remnant label from, so it adds
            // neither records nor labels.
            if (bar.pieceTexts.isEmpty())
                continue;
            const QString lengthText = bar.field(2).trimmed();
            const double length = vx::common::ValNum(lengthText);
            // Written as a negated comparison so that NaN is refused too. 6000 passes, 6000.5 does
            // not, and text that is no number arrives as 0 and is caught here.
            if (!(length > 0) || length != std::floor(length))
                return refuse(QStringLiteral("%1: bar length \"%2\" is no whole number of millimetres above 0")
                                  .arg(pieceWhere(plan, bar, 1), lengthText));
            if (length > 9999)
                return refuse(misfitText(pieceWhere(plan, bar, 1), QStringLiteral("bar length"), lengthText, 4));
            vx::common::Cut_Piece last;
            for (int i = 0; i < bar.pieceTexts.size(); ++i) {
                const auto piece = cutPiece(plan, bar, i, options, error);
                if (!piece)
                    return std::nullopt;
                // The flag i == 0 tells the record builder that this piece is the first of its
                // bar.
                out.job += urbanPieceRecord(*piece, int64_t(length), i == 0,
                                            [&plan, &bar, i] { return pieceWhere(plan, bar, i + 1); });
                // The label number n + 1 counts through the whole run, not per bar. n goes up even
                // when there is no piece template, because the remnant labels below use it.
                if (!templates.piece.isEmpty())
                    out.labels += FillPieceLabel(templates, *piece, n + 1, 15);
                ++n;
                last = *piece;
            }
            const double rest = vx::vb::Round(vx::common::ValNum(bar.field(3)));
            // Checked before the cast: converting a double beyond the integer range is undefined,
            // and the negated form stops NaN as well.
            if (!(std::fabs(rest) <= 2147483647.0))
                return refuse(QStringLiteral("%1: remnant length \"%2\" is out of range")
                                  .arg(pieceWhere(plan, bar, bar.pieceTexts.size()), bar.field(3).trimmed()));
            const int64_t remnant = int64_t(rest);
            // At this point n is the number of pieces up to the end of this bar: after bars of
            // three and two pieces the remnant labels get 3 and 5. The label is filled from the
            // bar's last piece, and remnants counts only the labels really made.
            if (keepsRemnantLabel(templates, remnant, minStick)) {
                ++remnants;
                out.labels += FillRemnantLabel(templates, last, n, remnantBarcode(templates, total, remnants),
                                               QString::number(remnant));
            }
        }
        // The counter is set only when there are labels, the same condition under which the label
        // callback goes on to save it.
        if (!out.labels.isEmpty())
            out.counter = counterAfterRun(templates, total, remnants);
    } catch (const std::exception& e) {
        return refuse(QString::fromUtf8(e.what()));
    }
    return out;
}

// Only the last extension is replaced: a.b.dgx becomes a.b.etk. A name whose only dot comes first
// keeps it whole, so .dgx becomes .dgx.etk. Both kinds of slash are searched, so a dot in a folder
// name is not taken for the extension.
QString elumatec555LabelPath(const QString& jobPath)
{
    const qsizetype slash = std::max(jobPath.lastIndexOf(u'/'), jobPath.lastIndexOf(u'\\'));
    const QString name = jobPath.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return jobPath.left(slash + 1) + (dot > 0 ? name.left(dot) : name) + QStringLiteral(".etk");
}

JobStatus Print_Elumatec555(CuttingManagerHost& host, const QString& FileLoaded, int32_t MinStick,
                            const vx::common::PieceTextOptions& options)
{
    // The format's own log name.
    const QString writer = QStringLiteral("Print Offer");
    // Loaded ahead of the runner, so a template failure ends the job before the user is asked for
    // a file name.
    LabelTemplates templates;
    try {
        templates = LoadLabelTemplates(host.programFolder(), host.codePage(),
                                       [&host](const QString& key, const QVariant& def) {
                                           return host.GetStatusSetting(key, def);
                                       });
    } catch (const std::exception& e) {
        logJobError(host, writer, QString::fromUtf8(e.what()));
        return JobStatus::Failed;
    }
    Elumatec555Job made;
    // The runner passes on only the job text, so the whole result is kept in made for the label
    // callback.
    auto build = [&](const PlanBars& plan, QString* error) -> std::optional<QString> {
        auto job = elumatec555Job(plan, templates, MinStick, options, error);
        if (!job)
            return std::nullopt;
        made = *job;
        return made.job;
    };
    auto labels = [&](const QString& jobPath, QString* error) -> std::optional<JobSideFileSet> {
        JobSideFileSet side;
        const QString path = elumatec555LabelPath(jobPath);
        // True when the chosen job name itself ends in .etk. The label path then equals the job
        // path, and listing it as stale would point the cleanup at the new job file.
        const bool ownName = QDir::cleanPath(path).compare(QDir::cleanPath(jobPath), Qt::CaseInsensitive) == 0;
        if (made.labels.isEmpty()) {
            // An earlier run's labels would be printed for this job.
            if (!ownName)
                side.stale.push_back(path);
            return side;
        }
        if (ownName) {
            if (error)
                *error = QStringLiteral("the label file %1 would take the job file's own name")
                             .arg(QDir::toNativeSeparators(path));
            return std::nullopt;
        }
        // Encoding comes before the counter is saved, so a text that the code page refuses uses up
        // no barcode numbers.
        auto bytes = vx::files::encodeLegacyText(made.labels + QStringLiteral("\r\n"), host.codePage(), error);
        if (!bytes)
            return std::nullopt;
        // Saved before the files: a number printed once is never given again.
        host.SaveStatusSetting(QStringLiteral("BARcodeID"), QString::number(made.counter));
        side.files.push_back({path, *bytes});
        return side;
    };
    return runJobWriter(host, JobSave{writer, FileLoaded, QStringLiteral("dgx"), false, {}}, 4, build, labels);
}

}  // namespace vx::production
