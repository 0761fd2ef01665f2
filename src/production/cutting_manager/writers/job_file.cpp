/*
 * Carries a job from the plan file to the saved saw file for all writers. The plan is read into
 * bars and piece texts, the writer's build callback turns these into text or bytes, and the save
 * step asks for a target, checks it, collects side files and writes everything in one call. The
 * text runner is the byte runner with code page encoding added. A missing result means failure and
 * is logged; an empty one means no pieces and ends the job before any dialog. Helpers for
 * fixed-width fields refuse values that are too long and word the error with the place in the
 * plan.
 */
#include "production/cutting_manager/writers/job_file.h"

#include "common/val_num.h"
#include "platform/files/legacy_text_file.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "production/cutting_manager/cut_plan.h"
#include "production/cutting_manager/cutting_manager_host.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace vx::production {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// A number field: ValNum gives 0 for any text that is no number, so a 0 is
// taken only from a text of zeros.
std::optional<double> numberOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const double v = vx::common::ValNum(t);
    // "0,00" and "-0" pass as real zeros, while "abc", which ValNum also turns into 0, answers
    // nullopt.
    if (v == 0) {
        static const QRegularExpression zero(QStringLiteral("^[+-]?0*([.,]0*)?$"));
        if (!zero.match(t).hasMatch())
            return std::nullopt;
    }
    return v;
}

// The texts of both angles after "mm/" (up to "(") and their values; a
// missing or unreadable one answers nullopt.
struct Angles {
    QString text1, text2;
    std::optional<double> v1, v2;
    // Both must have been read; an angle of 0 counts as given, because the optionals are tested
    // and not their values.
    bool given() const { return v1 && v2; }
    QString problem() const { return QStringLiteral("angles \"%1\" and \"%2\" not both given").arg(text1, text2); }
};

// Reads the part after "mm/": "45/90(12/3)" gives 45 and 90. A slash counts only before the
// bracket, so "45(12/3)" leaves the second text empty and given() is false.
Angles anglesOf(const QString& rest)
{
    Angles a;
    const int slash = rest.indexOf(u'/');
    const int open = rest.indexOf(u'(');
    if (slash >= 0 && (open < 0 || slash < open)) {
        a.text1 = rest.left(slash);
        a.text2 = rest.mid(slash + 1, open < 0 ? -1 : open - slash - 1);
    } else {
        a.text1 = open < 0 ? rest : rest.left(open);
    }
    a.v1 = numberOf(a.text1);
    a.v2 = numberOf(a.text2);
    return a;
}

QString jobText(CuttingManagerHost& host, int n)
{
    return host.languageText(QLatin1String(kCutingManagerJob), n);
}

}  // namespace

// Bars start after five head lines. Later lines without "Pieces=" are skipped, but a single bar
// with too few fields fails the whole plan, so a writer never gets part of one.
std::optional<PlanBars> readPlanBars(const QString& path, const QString& codePage, int minFields, QString* error)
{
    const auto lines = readPlanLines(path, codePage, error);
    if (!lines)
        return std::nullopt;
    if (lines->size() < 5) {
        if (error)
            *error = QStringLiteral("plan %1 has %2 lines, under the five of its head").arg(native(path)).arg(lines->size());
        return std::nullopt;
    }
    PlanBars out;
    out.path = path;
    out.titleLine = lines->first();
    for (int i = 5; i < lines->size(); ++i) {
        const QString& line = (*lines)[i];
        const int at = line.indexOf(QLatin1String("Pieces="));
        if (line.isEmpty() || at < 0)
            continue;
        PlanBarLine bar;
        bar.lineNo = i - 4;
        bar.fields = line.left(at).split(u';');
        // The text before "Pieces=" ends with ";": its empty last item is no field.
        if (!bar.fields.isEmpty() && bar.fields.last().trimmed().isEmpty())
            bar.fields.removeLast();
        // Writers address fields by fixed positions and pass the count they need as minFields. The
        // check comes after the empty last item is dropped, otherwise that item would count as a
        // field.
        if (bar.fields.size() < minFields) {
            if (error)
                *error = QStringLiteral("plan %1, line %2: %3 bar fields, %4 needed")
                             .arg(native(path))
                             .arg(i + 1)
                             .arg(bar.fields.size())
                             .arg(minFields);
            return std::nullopt;
        }
        // The 7 is the length of "Pieces=". All blanks go, also those inside a piece: "1200 mm/45"
        // is read as "1200mm/45".
        QString pieces = line.mid(at + 7);
        pieces.remove(u' ');
        // Empty items, such as the one after the closing semicolon, are dropped, so a piece's
        // index counts real pieces only.
        for (const QString& p : pieces.split(u';'))
            if (!p.trimmed().isEmpty())
                bar.pieceTexts << p;
        out.bars << bar;
    }
    return out;
}

// Takes apart a text like "1200mm/45/45(12/3/456/Left)": length 1200, both angles 45 and four info
// parts. On failure the piece comes back with error set and whatever was read up to then, so
// callers have to test error before using the values.
SimplePiece readSimplePiece(const QString& text)
{
    SimplePiece p;
    const int mm = text.indexOf(QLatin1String("mm/"));
    if (mm < 0) {
        p.error = QStringLiteral("no length");
        return p;
    }
    const auto len = numberOf(text.left(mm));
    if (!len) {
        p.error = QStringLiteral("length \"%1\" is no number").arg(text.left(mm));
        return p;
    }
    p.length = qint64(vx::vb::Round(*len));
    QString rest = text.mid(mm + 3);
    const Angles angles = anglesOf(rest);
    if (!angles.given()) {
        p.error = angles.problem();
        return p;
    }
    p.angle1 = qint64(vx::vb::Round(*angles.v1));
    p.angle2 = qint64(vx::vb::Round(*angles.v2));
    // Only three numbers are read, but a short or cut-off text is refused
    // all the same: it is no piece of the plan.
    p.error = vx::common::pieceTextGap(text);
    if (!p.error.isEmpty())
        return p;
    // The closing bracket is looked for from the opening one on, so a stray one earlier in the
    // text does not end the group.
    const int open = rest.indexOf(u'(');
    const int close = open < 0 ? -1 : rest.indexOf(u')', open);
    if (close < 0) {
        p.error = QStringLiteral("no info group");
        return p;
    }
    p.info = rest.mid(open + 1, close - open - 1);
    p.infoParts = p.info.split(u'/');
    // Checked last, so the info group is already filled when the length is refused.
    if (p.length <= 0)
        p.error = QStringLiteral("length %1 not above 0").arg(p.length);
    return p;
}

// The index i counts from 0 and must be valid for pieceTexts; messages show it from 1. Besides the
// full parser's result, the angles are read again from the raw text, so a piece with an empty or
// non-numeric angle is refused even when the parser reports no error.
std::optional<vx::common::Cut_Piece> cutPiece(const PlanBars& plan, const PlanBarLine& bar, int i,
                                              const vx::common::PieceTextOptions& options, QString* error)
{
    const int pairing = qRound(vx::common::ValNum(bar.field(5)));
    const auto r = vx::common::parsePieceText(bar.pieceTexts[i], bar.field(1), pairing, options);
    const QString& text = bar.pieceTexts[i];
    const int mm = text.indexOf(QLatin1String("mm/"));
    // Without "mm/" an empty text is passed, which leaves both angles not given.
    const Angles angles = anglesOf(mm < 0 ? QString() : text.mid(mm + 3));
    // The first reason that applies becomes the message: parser error, length, angles, then the
    // gap. An empty gap means that nothing stands against the piece.
    const QString bad = !r.error.isEmpty()    ? r.error
                        : r.piece.PrLen <= 0 ? QStringLiteral("length %1 not above 0").arg(r.piece.PrLen)
                        : !angles.given()    ? angles.problem()
                                             : r.gap;
    if (bad.isEmpty())
        return r.piece;
    if (error)
        *error = QStringLiteral("%1: %2").arg(pieceWhere(plan, bar, i + 1), bad);
    return std::nullopt;
}

// The suffix writers append to a piece's label; other frame types add nothing.
QString frameKindMark(int frameType)
{
    switch (frameType) {
    case 4: return QStringLiteral("/F");
    case 5: return QStringLiteral("/W");
    case 6: return QStringLiteral("/B");
    case 7: return QStringLiteral("/C");
    default: return QString();
    }
}

// Gives error texts one common form. pieceNo counts from 1, so callers holding an index pass i +
// 1.
QString pieceWhere(const PlanBars& plan, const PlanBarLine& bar, int pieceNo)
{
    return QStringLiteral("plan %1, bar %2 (line %3), piece %4")
        .arg(native(plan.path), bar.field(0).trimmed())
        .arg(bar.lineNo + 5)
        .arg(pieceNo);
}

// Answers nullopt instead of cutting, because a shortened number would be a different value. With
// width 4 and fill 0, "45" becomes "0045" and "12345" is refused.
std::optional<QString> fitLeftPadded(const QString& value, int width, QChar fill)
{
    if (value.size() > width)
        return std::nullopt;
    return QString(width - value.size(), fill) + value;
}

std::optional<QString> fitRightPadded(const QString& value, int width)
{
    if (value.size() > width)
        return std::nullopt;
    return value + QString(width - value.size(), u' ');
}

QString misfitText(const QString& where, const QString& field, const QString& value, int width)
{
    return QStringLiteral("%1: %2 \"%3\" does not fit its %4 characters").arg(where, field, value).arg(width);
}

// Appends to out only when the value fits. Returning false with the error already set lets writers
// chain fields with || and stop at the first misfit.
bool FieldWriter::right(const QString& field, const QString& value, int width, QChar fill)
{
    const auto v = fitLeftPadded(value, width, fill);
    if (!v) {
        if (error)
            *error = misfitText(pieceWhere(plan, bar, pieceNo), field, value, width);
        return false;
    }
    out += *v;
    return true;
}

// The counterpart for text fields, aligned left and filled with blanks.
bool FieldWriter::left(const QString& field, const QString& value, int width)
{
    const auto v = fitRightPadded(value, width);
    if (!v) {
        if (error)
            *error = misfitText(pieceWhere(plan, bar, pieceNo), field, value, width);
        return false;
    }
    out += *v;
    return true;
}

QString plainNumber(double value) { return vx::vb::Str(value, u'.'); }

// Only an .opt ending is taken off, in any case: a.OPT with csv gives a.csv, but a.b gives
// a.b.csv. A tail is appended as it stands, so it has to bring its own dot.
QString proposedJobName(const QString& planPath, const QString& ext, const QString& tail)
{
    const QFileInfo fi(planPath);
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 && name.mid(dot).compare(QLatin1String(".opt"), Qt::CaseInsensitive) == 0
                             ? planPath.left(planPath.size() - (name.size() - dot))
                             : planPath;
    return base + (tail.isEmpty() ? u'.' + ext : tail);
}

// All questions, checks and side files come before the first write, so a cancelled or refused job
// leaves the disk as it was. *written is set only on success.
JobStatus saveJobFile(CuttingManagerHost& host, const JobSave& save, const QByteArray& body, QString* written,
                      const JobSideFiles& sideFiles)
{
    const QString folder = host.GetStatusSetting(QStringLiteral("Optimizations Path"),
                                                 QDir(host.programFolder()).filePath(QStringLiteral("Optimizations")))
                               .toString();
    QString proposed = proposedJobName(save.planPath, save.ext, save.proposedTail);
    // An absolute plan path is kept, which proposes the job file next to its plan; the folder
    // setting matters only for relative ones.
    if (QFileInfo(proposed).isRelative())
        proposed = QDir(folder).filePath(proposed);
    const QString filter = save.setFilter ? QStringLiteral("*.") + save.ext : QString();
    const QString chosen = host.dialogs().saveFileNameCallerAsks(QStringLiteral("Save As"), proposed, filter);
    // The dialog answers a path: a name of only the star and the extension
    // (the filter typed into the name box) names no file.
    if (chosen.isEmpty() || QFileInfo(chosen).fileName() == QStringLiteral("*.") + save.ext)
        return JobStatus::Cancelled;
    const QFileInfo target(chosen);
    // Saving over the plan would destroy the job's own source. The paths are compared absolute and
    // without regard to case, and the suffix test next to it protects other plans too.
    const bool isPlan = !save.planPath.isEmpty() &&
                        QFileInfo(save.planPath).absoluteFilePath().compare(target.absoluteFilePath(),
                                                                            Qt::CaseInsensitive) == 0;
    if (isPlan || target.suffix().compare(QLatin1String("opt"), Qt::CaseInsensitive) == 0) {
        host.dialogs().msgBox(jobText(host, 1).replace(QLatin1String("%1"), native(chosen)),
                              vx::ui::vbOKOnly + vx::ui::vbExclamation);
        return JobStatus::Refused;
    }
    // An answer other than Yes counts as cancelling, not as a failure, so nothing is logged.
    if (target.exists() &&
        host.dialogs().msgBox(jobText(host, 2).replace(QLatin1String("%1"), native(chosen)),
                              vx::ui::vbYesNo + vx::ui::vbQuestion) != vx::ui::vbYes)
        return JobStatus::Cancelled;
    std::vector<MachineFile> files{{chosen, body + QByteArrayLiteral("\r\n")}};
    std::vector<QString> stale;
    // Called with the chosen path because side file names may derive from it. If it fails, the job
    // file is not written either, so a job never appears without the files that belong to it.
    if (sideFiles) {
        QString error;
        const auto side = sideFiles(chosen, &error);
        if (!side) {
            logJobError(host, save.writer, error);
            return JobStatus::Failed;
        }
        files.insert(files.end(), side->files.begin(), side->files.end());
        stale = side->stale;
    }
    QString error;
    if (!writeMachineFiles(files, &error, stale)) {
        logJobError(host, save.writer, error);
        return JobStatus::Failed;
    }
    if (written)
        *written = chosen;
    return JobStatus::Written;
}

JobStatus runJobWriter(CuttingManagerHost& host, const JobSave& save, int minFields,
                       const std::function<std::optional<QString>(const PlanBars&, QString*)>& build,
                       const JobSideFiles& sideFiles)
{
    return runJobBytesWriter(
        host, save, minFields,
        [&](const PlanBars& plan, QString* error) -> std::optional<QByteArray> {
            const auto text = build(plan, error);
            if (!text)
                return std::nullopt;
            // Empty text skips the encoding and stays empty, which is how the byte runner
            // recognises a plan without pieces.
            if (text->isEmpty())
                return QByteArray();
            return vx::files::encodeLegacyText(*text, host.codePage(), error);
        },
        sideFiles);
}

JobStatus runJobBytesWriter(CuttingManagerHost& host, const JobSave& save, int minFields,
                            const std::function<std::optional<QByteArray>(const PlanBars&, QString*)>& build,
                            const JobSideFiles& sideFiles)
{
    QString error;
    const auto plan = readPlanBars(save.planPath, host.codePage(), minFields, &error);
    // The build runs only when the plan was read. Both steps report through the same string, so
    // one log call serves either failure.
    const auto bytes = plan ? build(*plan, &error) : std::nullopt;
    if (!bytes) {
        logJobError(host, save.writer, error);
        return JobStatus::Failed;
    }
    // Stops here so that the user is not asked for a file name when there is nothing to save.
    if (bytes->isEmpty())
        return JobStatus::NoPieces;
    return saveJobFile(host, save, *bytes, nullptr, sideFiles);
}

// Logs a failed encoding itself, so a caller that gets nullopt has only to give up.
std::optional<QByteArray> encodeJobText(CuttingManagerHost& host, const QString& writer, const QString& text)
{
    QString error;
    auto bytes = vx::files::encodeLegacyText(text, host.codePage(), &error);
    if (!bytes)
        logJobError(host, writer, error);
    return bytes;
}

void logJobError(CuttingManagerHost& host, const QString& writer, const QString& what)
{
    Q_UNUSED(writer);
    host.LogMessage(QStringLiteral("The saw file was not written: ") + what);
}

}  // namespace vx::production
