/*
 * Writes the panes flagged a11 = 1 in Report7 to disk in one of five text formats. exportGlasses
 * picks the format from a setting, has readGlassPanes fetch the panes in the order that format
 * needs, passes them to one of the line builders and writes the lines it gets back. The builders
 * touch neither files nor database; they check the panes and throw on a bad one, so a format's
 * lines are complete before its first file is opened. All such failures end in the catch block of
 * exportGlasses, which logs them and returns ok = false.
 */
#include "reports/material_sheets/glass_export.h"

#include "common/helpers.h"
#include "common/report_texts.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"
#include "reports/material_sheets/autoline_files.h"
#include "reports/material_sheets/sheet_writer_host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <stdexcept>

namespace vx::reports {

namespace {

constexpr int kTxtLinesPerFile = 29;

std::runtime_error failure(const QString& m) { return std::runtime_error(m.toStdString()); }

QString paneName(const GlassPane& p)
{
    return QStringLiteral("glass %1 at %2").arg(p.s0, p.s3);
}

// Count, width and height must be there and above 0.
void checkPane(const GlassPane& p)
{
    // The entries refer to the pane's own values, and the first one that fails is the one named.
    // The test is written as not above 0, so a NaN is refused along with Null, 0 and negative
    // numbers.
    const struct {
        const QVariant& v;
        const char* what;
    } fields[] = {{p.a2, "count"}, {p.a7, "width"}, {p.a8, "height"}};
    for (const auto& f : fields)
        if (f.v.isNull() || !(common::ValNum(f.v) > 0))
            throw failure(QStringLiteral("the %1 of %2 is missing").arg(QLatin1String(f.what), paneName(p)));
}

QString point(const QVariant& v) { return vb::Str(common::ValNum(v), QLatin1Char('.')); }
// Null gives an empty text, but the builders that call this run checkPane first, so the count and
// sizes they pass are not Null.
QString user(const QVariant& v, QChar sep) { return v.isNull() ? QString() : vb::Str(common::ValNum(v), sep); }

// A number in a fixed-width field: never cut, refused when too wide.
QString fixedNumber(int width, const QString& text, const GlassPane& p, const char* what)
{
    // With width 8, "1200.0" becomes "001200.0". A text that is too long throws because a longer
    // field would push the later ones out of their columns.
    if (text.size() > width)
        throw failure(QStringLiteral("the %1 %2 of %3 does not fit the file's %4 characters")
                          .arg(QLatin1String(what), text, paneName(p))
                          .arg(width));
    return common::PadLeft(width, text, QStringLiteral("0"));
}

// A size with one decimal sign: 1200 -> "1200.0", 1200.5 -> "1200.5".
QString oneDecimalSign(const QVariant& v)
{
    const QString t = point(v);
    return t.contains(QLatin1Char('.')) ? t : t + QStringLiteral(".0");
}

QString noBreaks(QString s)
{
    // The pair CR LF is tried first, so a Windows line break becomes one blank and not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return s.replace(breaks, QStringLiteral(" "));
}

}  // namespace

QList<GlassPane> readGlassPanes(db::Database& workDb, GlassOrder order)
{
    // The order matters to the builders: glassTxtFiles starts a new file whenever s0 changes, so
    // its panes must come sorted by s0 first. The orders with a9 put rectangular panes (0) before
    // irregular ones (1). The rowid appended below settles ties, so equal panes keep the same
    // order from run to run.
    const char* orderBy = order == GlassOrder::IrregularWidthGlass   ? "a9, a7, s0"
                          : order == GlassOrder::GlassIrregularWidth ? "s0, a9, a7"
                                                                     : "s0, a7, a8";
    auto rs = workDb.openRecordset(
        QStringLiteral("SELECT s0, s1, s3, s8, a2, a7, a8, a9, a14 FROM Report7 WHERE a11 = 1 ORDER BY ") +
            QLatin1String(orderBy) + QStringLiteral(", rowid"),
        db::RecordsetType::Snapshot);
    QList<GlassPane> out;
    auto text = [&rs](const char* c) {
        const QVariant v = rs->value(QLatin1String(c));
        return v.isNull() ? QString() : v.toString();
    };
    for (; !rs->eof(); rs->moveNext()) {
        GlassPane p;
        p.s0 = text("s0");
        p.s1 = text("s1");
        p.s3 = text("s3");
        p.s8 = text("s8");
        // Count, width and height stay variants so that checkPane can still tell Null from a
        // number; a9 and a14 are turned into numbers at once.
        p.a2 = rs->value(QStringLiteral("a2"));
        p.a7 = rs->value(QStringLiteral("a7"));
        p.a8 = rs->value(QStringLiteral("a8"));
        p.a9 = common::ValNum(rs->value(QStringLiteral("a9")));
        p.a14 = common::ValNum(rs->value(QStringLiteral("a14")));
        out << p;
    }
    return out;
}

QString Clean_File_Name(const QString& text)
{
    QString s = text;
    // Each character is swapped for one blank, so the length stays the same and dots survive:
    // ".4/16/4.2" becomes ".4 16 4.2".
    for (QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        s.replace(c, QLatin1Char(' '));
    return s;
}

QStringList glassAscLines(const QList<GlassPane>& panes, const QString& title, const QDate& today)
{
    // No panes give a single empty line without a header. The return also protects the calls to
    // panes.first() further down.
    if (panes.isEmpty())
        return {QString()};
    // The whole list is checked up front because a record writes the count and sizes of its unit's
    // first pane only; the other panes would otherwise go unchecked.
    for (const GlassPane& p : panes)
        checkPane(p);
    // A unit: consecutive panes of one position.
    QStringList records;
    int units = 0;
    // For panes at positions P1, P1, P2 the inner loop stops at j = 2, giving one unit of two
    // glasses and then one of a single glass. It takes at least pane i, so the outer loop moves on
    // each time. A position that comes back after another one starts a new unit.
    for (qsizetype i = 0; i < panes.size();) {
        const GlassPane& first = panes.at(i);
        QStringList glasses;
        qsizetype j = i;
        for (; j < panes.size() && panes.at(j).s3 == first.s3; ++j)
            glasses << panes.at(j).s0;
        ++units;
        const QString zero8 = QStringLiteral("000000.0");
        // The fields follow each other without a separator, so a reader finds them by column alone
        // and a changed width moves everything after it. The glass ids of the unit are joined with
        // "/", as in "A/B". The count goes through point and stays whole ("00000002"), while width
        // and height carry a decimal.
        records << common::PadRight(16, glasses.join(QLatin1Char('/')), QStringLiteral(" ")) +
                       fixedNumber(5, QString::number(units), first, "unit number") +
                       common::PadRight(12, first.s3, QStringLiteral(" ")) + QString(20, QLatin1Char(' ')) + zero8 +
                       QStringLiteral("000") + QStringLiteral("Y") + fixedNumber(8, point(first.a2), first, "count") +
                       zero8 + fixedNumber(8, oneDecimalSign(first.a7), first, "width") +
                       fixedNumber(8, oneDecimalSign(first.a8), first, "height") + QStringLiteral("15.56   ") +
                       QString(32, QLatin1Char(' ')) + QStringLiteral("000000000000000");
        i = j;
    }
    QStringList lines;
    // The header is built after the records because the unit total is known only then. Its row
    // count is the number of panes, and the next line holds the number of units: three panes in
    // two units give "00000003" and "00000002".
    lines << common::PadRight(32, title, QStringLiteral(" ")) + today.toString(QStringLiteral("ddMMyyyy")) +
                 QString(8, QLatin1Char(' ')) + fixedNumber(8, QString::number(panes.size()), panes.first(), "row count") +
                 QStringLiteral("V3");
    lines << fixedNumber(8, QString::number(units), panes.first(), "unit count");
    lines << records;
    lines << QString();
    return lines;
}

QStringList glassCsvLines(const QList<GlassPane>& panes)
{
    QStringList lines;
    for (const GlassPane& p : panes) {
        checkPane(p);
        // The count stands after width and height here, whereas the .txt lines put it before them.
        lines << QStringList{p.s0, point(p.a7), point(p.a8), point(p.a2), p.s8, p.s3}.join(QLatin1Char(','));
    }
    lines << QString();
    return lines;
}

// Splits the panes by glass and then into blocks of 29. For 31 panes of glass A the result is
// ".A.1" with 29 lines and ".A.2" with 2; no panes give no files.
QList<GlassTxtFile> glassTxtFiles(const QList<GlassPane>& panes)
{
    for (const GlassPane& p : panes)
        checkPane(p);
    QList<GlassTxtFile> files;
    QString current;
    bool haveCurrent = false;
    int k = 0;
    QStringList pending;
    // k is raised before use, so numbering starts at 1. Emptying pending also restarts the line
    // numbers, which are taken from its size.
    auto flush = [&] {
        ++k;
        files << GlassTxtFile{Clean_File_Name(QStringLiteral(".%1.%2").arg(current).arg(k)), pending};
        pending.clear();
    };
    for (const GlassPane& p : panes) {
        // This must run before current is overwritten, since flush names the file after the glass
        // just finished. haveCurrent marks the first pane, whose s0 may itself be empty. pending
        // is already empty when the old glass filled its last file exactly, and then no empty file
        // is added.
        if (haveCurrent && p.s0 != current) {
            if (!pending.isEmpty())
                flush();
            k = 0;
            pending.clear();
        }
        current = p.s0;
        haveCurrent = true;
        // The last four texts are put in by a single arg call, so a "%" followed by a digit inside
        // a position is not taken for a place marker.
        pending << QStringLiteral("%1,%2,%3,%4,\"%5\",0,\"    \"")
                       .arg(pending.size() + 1)
                       .arg(point(p.a2), point(p.a7), point(p.a8), common::PadRight(12, p.s3, QStringLiteral(" ")));
        if (pending.size() == kTxtLinesPerFile)
            flush();
    }
    if (!pending.isEmpty())
        flush();
    return files;
}

QStringList glassTc3Lines(const QList<GlassPane>& panes, QChar sep)
{
    QStringList lines{QStringLiteral("[Detail]")};
    for (const GlassPane& p : panes) {
        checkPane(p);
        // Line breaks are removed because each pane has to stay on one line. An empty name is
        // written as "1" so that the third field is not left blank.
        QString name = noBreaks(common::Get_Short_Text(p.s1));
        if (name.isEmpty())
            name = QStringLiteral("1");
        // The value is turned round: s8 of 1 gives 0, and 0 gives 1. The .imp format writes s8
        // unchanged.
        const QString rotation = vb::Str(std::abs(common::ValNum(p.s8) - 1), sep);
        lines << QStringList{user(p.a7, sep), user(p.a8, sep), name, user(p.a2, sep), rotation, p.s3}.join(
            QLatin1Char(' '));
    }
    lines << QString();
    return lines;
}

QStringList glassImpLines(const QList<GlassPane>& panes, const QHash<qint64, QString>& clients, QChar sep,
                          QStringList& changed)
{
    QStringList lines{QStringLiteral("[PIECES]")};
    // Numbers the entries from 1 across the whole list, giving the keys N1, N2 and so on.
    int i = 0;
    // The client is looked up by a14 rounded to a whole number, the same rounding exportGlasses
    // uses for the keys. An id that is not in the map gives an empty CL field.
    for (const GlassPane& p : panes) {
        checkPane(p);
        ++i;
        // Names are typed by users: a ";" in them would add a field to the
        // line. Taken in the line's order, so the notice lists them so.
        const QString client = autoLineField(clients.value(static_cast<qint64>(vb::Round(p.a14))), changed);
        const QString glass = autoLineField(p.s0, changed);
        const QString name = autoLineField(p.s1, changed);
        const QString position = autoLineField(p.s3, changed);
        lines << QStringLiteral("N") + QString::number(i) + QStringLiteral("=;N=") + user(p.a2, sep) +
                     QStringLiteral(";B=") + user(p.a7, sep) + QStringLiteral(";H=") + user(p.a8, sep) +
                     QStringLiteral(";CL=") + client + QStringLiteral(";ORD=") + vb::Str(p.a14, sep) +
                     QStringLiteral(";FAM=") + glass + QStringLiteral(";MOL=;STND=0;PRIO=0;NOROT=") + p.s8 +
                     QStringLiteral(";TOLL=0;NOSTETI=0;NUMETI=-1;DES=") + name + QStringLiteral(";NOTA1=") + position;
    }
    lines << QString();
    return lines;
}

GlassExportResult exportGlasses(db::Database& workDb, db::Database* offersDb, const QString& ReportTitle,
                                const QDate& today, const std::function<QString(int)>& printRep,
                                SheetWriterHost& host)
{
    GlassExportResult result;
    auto text = [&printRep](int n) { return printRep ? printRep(n) : QString(); };
    try {
        const double setting = common::ValNum(host.statusSetting(QStringLiteral("ExportGlasses"), QStringLiteral("0")));
        // Only the whole numbers 1 to 5 choose a format. Values such as 0, 2.5 or 7 become 0,
        // which ends the export with ok still true and nothing written. The range is tested on the
        // double, before the cast.
        const int kind = setting >= 1 && setting <= 5 && setting == std::floor(setting) ? static_cast<int>(setting) : 0;
        if (kind == 0)
            return result;
        const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(
            host.statusSetting(QStringLiteral("Optimizations Path"), QDir(host.programFolder()).filePath(QStringLiteral("Optimizations")))
                .toString()));
        // The folder is not created here; a missing one ends the export.
        if (!QFileInfo(folder).isDir())
            throw failure(QStringLiteral("the folder of \"Optimizations Path\", %1, does not exist")
                              .arg(QDir::toNativeSeparators(folder)));
        // The selection names the files; it must not lead out of their folder.
        if (ReportTitle.isEmpty() || ReportTitle.contains(QLatin1Char('/')) || ReportTitle.contains(QLatin1Char('\\')) ||
            ReportTitle == QLatin1String(".") || ReportTitle == QLatin1String(".."))
            throw failure(QStringLiteral("the selection \"%1\" cannot name a file").arg(ReportTitle));
        const QString base = folder + QLatin1Char('/') + ReportTitle;

        // A path joins the result only after its file was written. The first failure throws, so
        // later files are not attempted and earlier ones stay listed.
        auto write = [&](const QString& path, const QStringList& lines) {
            QString error;
            if (!files::writeLegacyTextFile(path, lines, host.codePage(), &error))
                throw failure(error);
            result.written << path;
            host.log(text(250) + QDir::toNativeSeparators(path), 5003);
        };
        // In each case the lines are built before write is entered, so a bad pane leaves an
        // existing file of that name untouched.
        switch (kind) {
        case 1:
            write(base + QStringLiteral(".asc"),
                  glassAscLines(readGlassPanes(workDb, GlassOrder::IrregularWidthGlass), ReportTitle, today));
            break;
        case 2:
            write(base + QStringLiteral(".csv"), glassCsvLines(readGlassPanes(workDb, GlassOrder::IrregularWidthGlass)));
            break;
        case 3: {
            // Built before the clean-up below, so a pane that is refused stops the export while
            // the older files are still there.
            const QList<GlassTxtFile> files = glassTxtFiles(readGlassPanes(workDb, GlassOrder::GlassIrregularWidth));
            // Holds bare file names because entryList returns names without a folder. Files about
            // to be rewritten are thereby spared from removal.
            QSet<QString> names;
            for (const GlassTxtFile& f : files)
                names.insert(QFileInfo(base + f.suffix + QStringLiteral(".txt")).fileName());
            // A cutter must not take a file of an earlier run for this one.
            const QRegularExpression older(QStringLiteral("^") + QRegularExpression::escape(ReportTitle) +
                                           QStringLiteral("\\..*\\.\\d+\\.txt$"));
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                // For the title "Job1", "Job1.A.2.txt" matches, while "Job1.txt" and
                // "Job10.A.1.txt" do not. The title is escaped so that its dots or brackets count
                // as plain characters.
                if (!older.match(name).hasMatch() || names.contains(name))
                    continue;
                const QString path = folder + QLatin1Char('/') + name;
                if (!QFile::remove(path))
                    throw failure(QStringLiteral("%1 could not be removed").arg(QDir::toNativeSeparators(path)));
                result.removed << path;
            }
            for (const GlassTxtFile& f : files)
                write(base + f.suffix + QStringLiteral(".txt"), f.lines);
            break;
        }
        case 4:
            write(base + QStringLiteral(".tc3"),
                  glassTc3Lines(readGlassPanes(workDb, GlassOrder::GlassIrregularWidth), host.decimalSeparator()));
            break;
        case 5: {
            // Without an offers database the map stays empty and each CL field is written empty.
            QHash<qint64, QString> clients;
            if (offersDb) {
                auto rs = offersDb->openRecordset(
                    QStringLiteral("SELECT Offerta_id, Client_name FROM Offerta_propertis ORDER BY rowid"),
                    db::RecordsetType::Snapshot);
                for (; !rs->eof(); rs->moveNext()) {
                    const qint64 id = static_cast<qint64>(vb::Round(common::ValNum(rs->value(0))));
                    // When an id occurs more than once, the row with the lowest rowid wins.
                    if (!clients.contains(id))
                        clients.insert(id, rs->value(1).isNull() ? QString() : rs->value(1).toString());
                }
            }
            QStringList changed;
            write(base + QStringLiteral(".imp"), glassImpLines(readGlassPanes(workDb, GlassOrder::GlassWidthHeight),
                                                               clients, host.decimalSeparator(), changed));
            // Comes after the write because changed is filled while the lines are built; if the
            // write throws, this notice is not logged.
            logChangedFields(host, text(452), changed);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        // written and removed keep what was done up to the failure, so the caller can still see
        // which files changed.
        result.ok = false;
        host.log(QStringLiteral("Error Show Glasses: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()), 0);
    }
    return result;
}

}  // namespace vx::reports
