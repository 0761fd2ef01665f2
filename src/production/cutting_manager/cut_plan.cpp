/*
 * Reads a cutting plan file into a CutPlan and splits its bar lines into fields and pieces.
 * readPlanLines decodes the file and insists on its opening and closing quotes; cutPlanFromLines
 * then takes the fixed five-line head, checks the bar lines and collects the blocks after them,
 * with GetMachineType picking out the saw settings. barEntriesOf reads the file again for one
 * profile and returns entries without the profile name, which is the layout splitBarEntry and the
 * BarEntry accessors expect. Failures come back as an empty optional, with a message when the
 * caller passed an error pointer.
 */
#include "production/cutting_manager/cut_plan.h"

#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace vx::production {

namespace {

// ValNum rounded half to even, kept inside the 32-bit range.
int32_t roundedNumber(const QString& text)
{
    const double v = vx::vb::Round(vx::common::ValNum(QVariant(text)));
    // A value outside the range becomes 0 rather than the nearest limit; converting it directly
    // would be undefined behaviour.
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
        return 0;
    return int32_t(v);
}

QString planError(const QString& path, int line, const QString& what)
{
    return QStringLiteral("plan %1, line %2: %3").arg(QDir::toNativeSeparators(path)).arg(line).arg(what);
}

}  // namespace

QString statText(QString s)
{
    // The order matters: "; " must become a line break before ": " becomes "; ", or the new
    // separators would be broken up too. "Bars: 5; Rest: 3" turns into "Bars; 5" and "Rest; 3" on
    // two lines.
    s.replace(QLatin1String("; "), QLatin1String("\r\n"));
    s.replace(QLatin1String(": "), QLatin1String("; "));
    return s;
}

// The position in the table is the machine type stored in the plan, so entries must not be
// reordered, and the upper bound in the return line has to follow the table's length. Type 0 and
// unknown types give an empty text.
QString machineName(int t)
{
    static const char* const names[] = {"",
                                        "KABAN AC 1030 - 1040",
                                        "ELUMATEC E550",
                                        "DOVIR",
                                        "Unified Standart Format",
                                        "SCHUCO PDG - CUT",
                                        "KOMBIMATEC DGS500 - 530 ",
                                        "Classic libra C05331",
                                        "V2K2 format",
                                        "ELUMATEC E555",
                                        "Dovir siemens tt405",
                                        "OMRM 113 barkod",
                                        "Dovir Siemens  2017",
                                        "KABAN AC1040 Mitsubishi"};
    return t >= 0 && t <= 13 ? QString::fromLatin1(names[t]) : QString();
}

// Types 1 to 6 add the machine's name after the bracket; the others, 7 to 13 included, only close
// it.
QString captionSuffix(int t)
{
    if (t >= 1 && t <= 6)
        return QStringLiteral(") > ") + machineName(t).trimmed();
    return QStringLiteral(") ");
}

std::optional<QStringList> readPlanLines(const QString& path, const QString& codePage, QString* error)
{
    QFile f(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("plan %1 cannot be read").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    const QString text = vx::files::decodeLegacyText(f.readAll(), codePage);
    // Splitting at the line feed and chopping a carriage return accepts both line endings.
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // A final line break leaves one empty element behind, which would hide the closing quote from
    // the check on the last line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A plan is written as one quoted text: without its opening quote the
    // file is no plan, without its closing line it was cut short, and what
    // is left of it (a bar cut in the middle, no machine line) must not
    // reach a saw, a label or the plan document.
    if (lines.isEmpty() || !lines.first().startsWith(u'"')) {
        if (error)
            *error = QStringLiteral("%1 is no cutting plan: it does not begin with the plan's opening quote")
                         .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    // The size test keeps a file of one lone quote from passing as both opening and closing line.
    if (lines.size() < 2 || lines.last() != QLatin1String("\"")) {
        if (error)
            *error = QStringLiteral("plan %1 is cut short: its closing line is missing").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    return lines;
}

// Looks through all lines, wherever the keys stand. A key that is missing keeps the default of
// MachineRec, and of a repeated key the last one counts.
std::optional<MachineRec> GetMachineType(const QString& path, const QStringList& lines, QString* error)
{
    MachineRec r;
    struct Key {
        const char* name;
        int16_t MachineRec::*field;
    };
    static const Key keys[] = {{"MachineType=", &MachineRec::MachineType},
                               {"Check_Change_Ang=", &MachineRec::Check_Change_Ang},
                               {"CheckSkipKabanCheck=", &MachineRec::CheckSkipKabanCheck},
                               {"PortN=", &MachineRec::PortN}};
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1String("PortString="))) {
            // 11 is the length of "PortString="; quotes are removed from the whole line first.
            r.PortString = QString(line).remove(u'"').mid(11);
            continue;
        }
        for (const Key& k : keys) {
            const QLatin1String key(k.name);
            if (!line.startsWith(key))
                continue;
            const QString value = QString(line).remove(u'"').mid(key.size());
            // An empty value is a key without its setting (0); any other
            // text read as 0 would quietly choose another saw or port.
            if (!value.trimmed().isEmpty() && !vx::common::parseEitherNumber(value)) {
                if (error)
                    *error = planError(path, i + 1, QStringLiteral("%1 \"%2\" is no number").arg(key, value));
                return std::nullopt;
            }
            // Rounded before the range test, because the fields are 16 bits wide and a larger
            // value would be changed by the cast.
            const double v = vx::vb::Round(vx::common::ValNum(QVariant(value)));
            if (v < -32768 || v > 32767) {
                if (error)
                    *error = planError(path, i + 1, QStringLiteral("%1 out of range").arg(key));
                return std::nullopt;
            }
            r.*(k.field) = int16_t(v);
        }
    }
    return r;
}

// Reading and parsing are separate steps, so lines that are already in memory can go straight to
// cutPlanFromLines.
std::optional<CutPlan> loadCutPlan(const QString& path, const QString& codePage, QString* error)
{
    const auto lines = readPlanLines(path, codePage, error);
    if (!lines)
        return std::nullopt;
    return cutPlanFromLines(path, *lines, error);
}

std::optional<CutPlan> cutPlanFromLines(const QString& path, const QStringList& planLines, QString* error)
{
    const QStringList* lines = &planLines;
    auto fail = [&](int line, const QString& what) -> std::optional<CutPlan> {
        if (error)
            *error = planError(path, line, what);
        return std::nullopt;
    };
    // The head is five lines: title, profile list, two statistics texts and the bar count. The
    // later fixed indexes depend on this check.
    if (lines->size() < 5)
        return fail(lines->size() + 1, QStringLiteral("the plan ends before its bar count"));
    CutPlan p;
    p.FileLoaded = path;
    // Drops the opening quote, which shares the line with the title.
    p.title = lines->at(0).mid(1);
    p.StatPrStr = statText(lines->at(2));
    p.StatStr = statText(lines->at(3));
    p.TabRows = lines->at(4);
    const auto count = vx::common::parseSystemNumber(p.TabRows.trimmed());
    if (!count || *count > 32767)
        return fail(5, QStringLiteral("the bar count \"%1\" is no number").arg(p.TabRows));
    // The count covers that many lines after the head, an empty one among
    // them being no bar; the blocks are read after them.
    const int n = *count > 0 ? int(vx::vb::Round(*count)) : 0;
    // The size includes the closing line: a file of 10 lines may claim 5 bars, but not 6.
    if (5 + n > lines->size())
        return fail(5, QStringLiteral("the bar count %1 goes beyond the file's %2 lines").arg(n).arg(lines->size()));
    p.barCount = n;
    // Every counted line that is not empty, and every bar line, is a whole bar line.
    for (int i = 5; i < lines->size(); ++i) {
        const QString& l = lines->at(i);
        const qsizetype at = l.indexOf(QLatin1String("Pieces="));
        // Six separators must stand before "Pieces=", as in "12;P;6000;450;3;1;Pieces=", so that
        // the number, profile and four further fields are all there. Lines beyond the count are
        // tested too when they hold "Pieces=", since barEntriesOf would pick them up.
        if ((at >= 0 || (i < 5 + n && !l.isEmpty())) && (at < 0 || l.left(at).count(u';') < 6))
            return fail(i + 1, QStringLiteral("a short bar line"));
    }
    for (int i = 5 + n; i < lines->size(); ++i) {
        const QString& l = lines->at(i);
        if (l.startsWith(QLatin1String("[colors]")))
            p.ColorsText = l;
        // Once "[offers]" has been seen, every later line except a lone quote is added to the
        // text. The tests around it are independent, so an "HRD|" line in that stretch also goes
        // into HardwareLines.
        if (p.OffersText.isEmpty() && l.startsWith(QLatin1String("[offers]")))
            p.OffersText = l + QLatin1String("\r\n");
        else if (p.OffersText.startsWith(QLatin1String("[offers]")) && l != QLatin1String("\""))
            p.OffersText += l + QLatin1String("\r\n");
        if (l.startsWith(QLatin1String("HRD|")))
            p.HardwareLines << l.mid(4);
    }
    for (const QString& e : lines->at(1).split(u';'))
        if (!e.isEmpty())
            p.profiles << e;
    // A bad machine setting fails the whole plan, so no plan is returned with a doubtful saw or
    // port.
    const auto machine = GetMachineType(path, *lines, error);
    if (!machine)
        return std::nullopt;
    p.machine = *machine;
    return p;
}

std::optional<QStringList> barEntriesOf(const CutPlan& plan, const QString& profile, const QString& codePage,
                                        QString* error)
{
    // The file may have changed since it was loaded, so the bar count kept in the plan is checked
    // again before any line is used.
    const auto lines = readPlanLines(plan.FileLoaded, codePage, error);
    if (!lines)
        return std::nullopt;
    if (5 + plan.barCount > lines->size()) {
        if (error)
            *error = planError(plan.FileLoaded, lines->size() + 1, QStringLiteral("the plan has changed: bar lines missing"));
        return std::nullopt;
    }
    QStringList entries;
    // Every line starts with an empty text, so without this exit an empty profile would select all
    // bars. The empty list is a valid result, not an error.
    if (profile.isEmpty())
        return entries;
    // The bars are the lines that hold "Pieces=", as the job writers and the
    // plan document read them: no other line of a plan holds it.
    for (int i = 5; i < lines->size(); ++i) {
        QString l = lines->at(i);
        if (!l.contains(QLatin1String("Pieces=")))
            continue;
        const qsizetype semi = l.indexOf(u';');
        const QString head = l.left(semi + 1);
        l = l.mid(semi + 1);
        if (!l.startsWith(profile))
            continue;
        // Skips the profile and its separator. For profile "P" the line
        // "12;P;6000;450;3;1;Pieces=" becomes "12; 6000;  450;  3;  1;  Pieces=".
        QString tail = l.mid(profile.size() + 1);
        tail.replace(QLatin1String(";"), QLatin1String(";  "));
        entries << head + u' ' + tail;
    }
    return entries;
}

// The indexes count the fields of an entry with the profile taken out: number, stick, rest, piece
// count, pairing. They would all be off by one on a raw plan line.
int32_t BarEntry::barNo() const { return roundedNumber(field(0)); }
double BarEntry::stick() const { return vx::common::ValNum(QVariant(field(1))); }
double BarEntry::rest() const { return vx::common::ValNum(QVariant(field(2))); }
int32_t BarEntry::pieceCount() const { return roundedNumber(field(3)); }
int16_t BarEntry::pairing() const
{
    const int32_t v = roundedNumber(field(4));
    // A pairing beyond 16 bits reads as 0, so it is not taken for the 2 that doubles the labels.
    return v >= -32768 && v <= 32767 ? int16_t(v) : 0;
}

// Blanks are removed from the head and from each piece, also inside them, while piecesText keeps
// the original spacing. Empty pieces, such as the one after a trailing semicolon, are dropped, so
// "a;;b;" gives two. Without "Pieces=" nothing is split, not even the head.
BarEntry splitBarEntry(const QString& entry)
{
    BarEntry b;
    const qsizetype at = entry.indexOf(QLatin1String("Pieces="));
    if (at < 0)
        return b;
    b.hasPieces = true;
    QString head = entry.left(at);
    head.remove(u' ');
    b.fields = head.split(u';');
    b.piecesText = entry.mid(at + 7);
    for (QString piece : b.piecesText.split(u';')) {
        piece.remove(u' ');
        if (!piece.isEmpty())
            b.pieceTexts << piece;
    }
    return b;
}

}  // namespace vx::production
