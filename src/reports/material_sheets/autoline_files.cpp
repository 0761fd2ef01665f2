/*
 * Turns the material groups of the work database into ";"-separated lines, gathers them by kind
 * and writes or removes one file per kind. All lines are built before any folder or file is
 * touched, so an error while reading leaves the export folder as it was. The folder and file
 * helpers report failure by their return value and *error; ExportAutoLineFiles turns that into an
 * exception, which it catches and logs itself, so its caller has to look at result.ok.
 */
#include "reports/material_sheets/autoline_files.h"

#include "common/report_texts.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"
#include "reports/material_sheets/material_sources.h"
#include "reports/material_sheets/sheet_writer_host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <stdexcept>

namespace vx::reports {

const QStringList& autoLineSubfolders()
{
    static const QStringList names = {"blids", "glazing", "HD", "materials", "mosquitos",
                                      "Offers_all", "Offers_price", "From_Robot"};
    return names;
}

namespace {

// The files in their writing order, with their subfolders.
struct KindFolder {
    // kind picks the gathered lines, folder the place they go to. A kind without an entry in
    // kKinds would be gathered but never written.
    LineKind kind;
    const char* folder;
};
constexpr KindFolder kKinds[] = {
    {LineKind::Blinds, "blids"},     {LineKind::Glazing, "glazing"},     {LineKind::Hardware, "HD"},
    {LineKind::Materials, "materials"}, {LineKind::Mosquitos, "mosquitos"},
};

// Carries a QString message as UTF-8, which the catch block reads back with fromUtf8, so letters
// outside ASCII survive.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
    explicit Failure(const QString& m) : std::runtime_error(m.toStdString()) {}
};

QString number(const QVariant& v, QChar sep)
{
    // A null gives an empty field, so a missing value is not taken for a measured 0.
    return v.isNull() ? QString() : vb::Str(v.toDouble(), sep);
}

// The export folder is the user's setting; a subfolder is the program's
// own, so a file in its way is what the user must move.
enum class FolderOf { Setting, Program };

bool makeFolder(const QString& path, FolderOf of, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString shown = QDir::toNativeSeparators(path);
    const QString rename = QStringLiteral("name a folder in the setting \"ExportAutoLineDir\"");
    QString why;
    // The folder is made in the middle of this chain: the first branch rules out a file of that
    // name, mkdir comes next, and the last two branches only explain why it failed.
    if (info.exists())
        why = of == FolderOf::Setting
                  ? QStringLiteral("%1 is a file, not a folder: %2").arg(shown, rename)
                  : QStringLiteral("%1 is a file, not a folder: move or rename that file, so that the folder can be made")
                        .arg(shown);
    // Only the last level: a missing parent is the user's typing error.
    else if (QDir().mkdir(path))
        return true;
    else if (!QFileInfo(info.absolutePath()).isDir())
        why = QStringLiteral("the folder %1 could not be created, as the folder it lies in does not exist: create that "
                             "folder, or %2")
                  .arg(shown, rename);
    else
        why = QStringLiteral("the folder %1 could not be created: check that it may be written, or %2").arg(shown, rename);
    if (error)
        *error = why;
    return false;
}

}  // namespace

QString autoLineField(const QString& value, QStringList& changed)
{
    // The pair \r\n stands first so that it becomes one blank and not two: "A;B\r\nC" turns into
    // "A,B C".
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString v = value;
    v.replace(QLatin1Char(';'), QLatin1Char(','));
    v.replace(breaks, QStringLiteral(" "));
    // The value is kept as it was before the change, so the notice shows what the user can look
    // up.
    if (!changed.contains(value))
        changed << value;
    return v;
}

void logChangedFields(SheetWriterHost& host, const QString& caption, const QStringList& changed)
{
    if (!changed.isEmpty())
        host.log(caption + changed.join(QStringLiteral(" | ")), 5003);
}

QString autoLineFileName(const QString& ReportTitle)
{
    // The selection names the files; it must not lead out of their folder.
    if (ReportTitle.isEmpty() || ReportTitle.contains(QLatin1Char('/')) || ReportTitle.contains(QLatin1Char('\\')) ||
        ReportTitle == QLatin1String(".") || ReportTitle == QLatin1String(".."))
        return {};
    return ReportTitle + QStringLiteral(".csv");
}

QString autoLineFolder(SheetWriterHost& host, QString* error)
{
    // The default in the system's own separators: a backslash glued on
    // would name a sibling of the program folder where it separates nothing.
    const QString byDefault = QDir::toNativeSeparators(QDir(host.programFolder()).filePath(QStringLiteral("Export")));
    // cleanPath also drops a trailing separator, so that the subfolder can be joined on with a
    // single "/".
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(
        host.statusSetting(QStringLiteral("ExportAutoLineDir"), byDefault).toString()));
    // The subfolders are made only together with a new export folder. One missing from an existing
    // folder is made by putAutoLineFile, when there is a file to put into it.
    if (!QFileInfo(folder).isDir()) {
        if (!makeFolder(folder, FolderOf::Setting, error))
            return {};
        for (const QString& sub : autoLineSubfolders())
            if (!makeFolder(folder + QLatin1Char('/') + sub, FolderOf::Program, error))
                return {};
    }
    return folder;
}

bool putAutoLineFile(const QString& folder, const QString& sub, const QString& fileName, const QStringList& lines,
                     const QString& codePage, AutoLineResult& result, QString* error)
{
    const QString dir = folder + QLatin1Char('/') + sub;
    const QString path = dir + QLatin1Char('/') + fileName;
    // With no lines the subfolder is not made either; a file that is not there counts as success
    // and is recorded nowhere.
    if (lines.isEmpty()) {
        // An earlier order's list must not stand for this one.
        if (!QFileInfo::exists(path))
            return true;
        if (!QFile::remove(path)) {
            if (error)
                *error = QStringLiteral("%1 could not be removed").arg(QDir::toNativeSeparators(path));
            return false;
        }
        result.removed << path;
        return true;
    }
    // The order matters: the write is tried only once the folder stands, and whichever step fails
    // has filled *error.
    if (!makeFolder(dir, FolderOf::Program, error) || !files::writeLegacyTextFile(path, lines, codePage, error))
        return false;
    result.written << path;
    return true;
}

AutoLineResult ExportAutoLineFiles(db::Database& workDb, const QString& ReportTitle, int16_t ChangeIdChoice,
                                   const std::function<QString(int)>& printRep, SheetWriterHost& host)
{
    AutoLineResult result;
    try {
        const QChar sep = host.decimalSeparator();
        // Indexed by the number behind LineKind, so the kinds used by the sources must lie in 0 to
        // 4.
        std::array<QStringList, 5> texts;  // by LineKind
        for (const MaterialSource& source : materialSources()) {
            // A reference, so several sources of one kind add to the same file, in the order of
            // materialSources().
            QStringList& lines = texts[static_cast<size_t>(source.kind)];
            const bool sized = source.family == SourceFamily::Sized;
            for (const MaterialGroup& g : readMaterialGroups(workDb, source, SourceUse::ProductionLine)) {
                // A group without an id has nothing to look up and keeps its own name, whatever
                // the choice.
                const bool substitute = ChangeIdChoice > 0 && !g.s0.isEmpty();
                const QString name = source.lineNameCut ? common::Get_Short_Text(g.s1) : g.s1;
                // Each line has eight fields to match the eight header texts; what does not apply
                // is left empty, not left out. A sized group with a7 = 600 and a8 = 1200 has "600
                // x 1200" and "mm" as its fourth and fifth fields, and its last two are empty.
                QStringList f;
                f << (substitute ? host.substitutionId(g.s0, ChangeIdChoice) : g.s0);
                f << (substitute ? host.substitutionName(g.s0, ChangeIdChoice, name) : name);
                f << vb::Str(g.quantity, sep);
                f << (sized ? number(g.a7, sep) + QStringLiteral(" x ") + number(g.a8, sep) : number(g.a0, sep));
                f << (sized ? QStringLiteral("mm") : source.family == SourceFamily::Profile ? QStringLiteral("m") : g.s2);
                f << g.s3;
                f << (sized ? QString() : g.s8);
                f << (sized || !source.groupColumn ? QString() : g.s9);
                // Done before the join, because afterwards a ";" inside a value could not be told
                // from a separator.
                for (QString& field : f)
                    field = autoLineField(field, result.changed);
                lines << f.join(QLatin1Char(';'));
            }
        }
        QStringList header;
        for (int n : {116, 117, 118, 119, 120, 121, 39, 40})
            header << (printRep ? printRep(n) : QString());
        const QString headerLine = QLatin1Char('#') + header.join(QLatin1Char(';'));

        // Checked before autoLineFolder runs, so an unusable selection makes no folder.
        const QString fileName = autoLineFileName(ReportTitle);
        if (fileName.isEmpty())
            throw Failure(QStringLiteral("the selection \"%1\" cannot name a file").arg(ReportTitle));
        QString error;
        const QString folder = autoLineFolder(host, &error);
        if (folder.isEmpty())
            throw Failure(error);
        for (const KindFolder& k : kKinds) {
            const QStringList& lines = texts[static_cast<size_t>(k.kind)];
            // Header, blank line, lines, blank line: two lines make five entries. A kind without
            // lines passes an empty list, not a bare header, as only that makes putAutoLineFile
            // remove the old file.
            const QStringList file =
                lines.isEmpty() ? QStringList() : QStringList{headerLine, QString()} + lines + QStringList{QString()};
            // The first failure ends the run: later kinds are left untouched, while result still
            // names the files already written or removed.
            if (!putAutoLineFile(folder, QLatin1String(k.folder), fileName, file, host.codePage(), result, &error))
                throw Failure(error);
        }
        // Reached only when every kind went through. After an error the changed values are found
        // in result.changed but no notice lists them.
        logChangedFields(host, printRep ? printRep(451) : QString(), result.changed);
        result.ok = true;
    } catch (const std::exception& e) {
        host.log(QStringLiteral("Error ExportAutoLineFiles - ") + QString::fromUtf8(e.what()), 0);
    }
    return result;
}

}  // namespace vx::reports
