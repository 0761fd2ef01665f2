/*
 * Turns an order's material groups into semicolon-separated text, one file per line kind, under
 * the export folder. ExportAutoLineFiles first gathers all the lines in memory by kind, then
 * checks the file name and the folder, and only then writes or removes files, so an error while
 * reading leaves the disk as it was. The helpers report trouble by throwing Failure, which the
 * export catches and logs; the caller learns of it from the result's ok flag.
 */
#include "reports/specifications/autoline_files.h"

#include "common/report_texts.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"
#include "reports/specifications/material_sources.h"
#include "reports/specifications/specification_host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <stdexcept>

namespace vx::reports {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its first five names repeat the folders in kKinds; a name changed here alone would
// give a new export folder a directory that no file goes into.
const QStringList& autoLineSubfolders()
{
    static const QStringList names = {"blids", "glazing", "HD", "materials", "mosquitos",
                                      "Offers_all", "Offers_price", "From_Robot"};
    return names;
}

namespace {

// The files in their writing order, with their subfolders.
struct KindFolder {
    LineKind kind;
    const char* folder;
};
// The row order decides only the order of writing, since the texts are looked up by kind. A kind
// without a row would be gathered but not written.
constexpr KindFolder kKinds[] = {
    {LineKind::Blinds, "blids"},     {LineKind::Glazing, "glazing"},     {LineKind::Hardware, "HD"},
    {LineKind::Materials, "materials"}, {LineKind::Mosquitos, "mosquitos"},
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
    explicit Failure(const QString& m) : std::runtime_error(m.toStdString()) {}
};

// A field that cannot split its line: ";" -> ",", each line break -> a blank.
QString fieldText(const QString& value, QStringList& changed)
{
    // CR LF stands first in the pattern so that the pair becomes one blank, not two: a value "a;b"
    // CR LF "c" comes out as "a,b c".
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString v = value;
    v.replace(QLatin1Char(';'), QLatin1Char(','));
    v.replace(breaks, QStringLiteral(" "));
    if (!changed.contains(value))
        changed << value;
    return v;
}

// Null gives an empty field, not 0.
QString number(const QVariant& v, QChar sep)
{
    return v.isNull() ? QString() : vb::Str(v.toDouble(), sep);
}

void makeFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return;
    // Only the last level: a missing parent is the user's typing error.
    if (!QDir().mkdir(path))
        throw Failure(QStringLiteral("the folder %1 could not be created").arg(QDir::toNativeSeparators(path)));
}

}  // namespace

AutoLineResult ExportAutoLineFiles(db::Database& workDb, const QString& ReportTitle, int16_t ChangeIdChoice,
                                   const std::function<QString(int)>& printRep, SpecificationHost& host)
{
    AutoLineResult result;
    try {
        const QChar sep = host.decimalSeparator();
        // The kind's value is the index, so it must lie in 0 to 4. Sources of the same kind append
        // to one list, in the order of materialSources().
        std::array<QStringList, 5> texts;  // by LineKind
        for (const MaterialSource& source : materialSources()) {
            QStringList& lines = texts[static_cast<size_t>(source.kind)];
            const bool sized = source.family == SourceFamily::Sized;
            for (const MaterialGroup& g : readMaterialGroups(workDb, source, SourceUse::ProductionLine)) {
                // A substitute needs both a positive choice and a non-empty s0; otherwise the
                // group's own s0 and name are written.
                const bool substitute = ChangeIdChoice > 0 && !g.s0.isEmpty();
                const QString name = source.lineNameCut ? common::Get_Short_Text(g.s1) : g.s1;
                // Each group puts in eight fields, in step with the eight header texts below. One
                // that does not apply to the source stays empty instead of being left out, so the
                // later ones keep their column.
                QStringList f;
                f << (substitute ? host.substitutionId(g.s0, ChangeIdChoice) : g.s0);
                f << (substitute ? host.substitutionName(g.s0, ChangeIdChoice, name) : name);
                f << vb::Str(g.quantity, sep);
                f << (sized ? number(g.a7, sep) + QStringLiteral(" x ") + number(g.a8, sep) : number(g.a0, sep));
                f << (sized ? QStringLiteral("mm") : source.family == SourceFamily::Profile ? QStringLiteral("m") : g.s2);
                f << g.s3;
                f << (sized ? QString() : g.s8);
                f << (sized || !source.groupColumn ? QString() : g.s9);
                for (QString& field : f)
                    field = fieldText(field, result.changed);
                lines << f.join(QLatin1Char(';'));
            }
        }
        // Without printRep the eight names are empty and the line becomes "#;;;;;;;", which still
        // has eight columns.
        QStringList header;
        for (int n : {116, 117, 118, 119, 120, 121, 39, 40})
            header << (printRep ? printRep(n) : QString());
        const QString headerLine = QLatin1Char('#') + header.join(QLatin1Char(';'));

        // The selection names the files; it must not lead out of their folder.
        if (ReportTitle.isEmpty() || ReportTitle.contains(QLatin1Char('/')) || ReportTitle.contains(QLatin1Char('\\')) ||
            ReportTitle == QLatin1String(".") || ReportTitle == QLatin1String(".."))
            throw Failure(QStringLiteral("the selection \"%1\" cannot name a file").arg(ReportTitle));
        const QString fileName = ReportTitle + QStringLiteral(".csv");

        // cleanPath drops a trailing slash, so the "/" added below does not double it.
        const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(
            host.statusSetting(QStringLiteral("ExportAutoLineDir"),
                               QString(host.programFolder() + QStringLiteral("\\Export")))
                .toString()));
        // The full set of subfolders is made only along with a new export folder. In an existing
        // one, the loop below makes just the subfolder of a kind that has lines.
        if (!QFileInfo(folder).isDir()) {
            makeFolder(folder);
            for (const QString& sub : autoLineSubfolders())
                makeFolder(folder + QLatin1Char('/') + sub);
        }
        for (const KindFolder& k : kKinds) {
            const QStringList& lines = texts[static_cast<size_t>(k.kind)];
            const QString sub = folder + QLatin1Char('/') + QLatin1String(k.folder);
            const QString path = sub + QLatin1Char('/') + fileName;
            if (lines.isEmpty()) {
                // An earlier order's list must not stand for this one.
                if (QFileInfo::exists(path)) {
                    if (!QFile::remove(path))
                        throw Failure(QStringLiteral("%1 could not be removed").arg(QDir::toNativeSeparators(path)));
                    result.removed << path;
                }
                continue;
            }
            makeFolder(sub);
            QString error;
            if (!files::writeLegacyTextFile(path, QStringList{headerLine, QString()} + lines + QStringList{QString()},
                                            host.codePage(), &error))
                throw Failure(error);
            result.written << path;
        }
        if (!result.changed.isEmpty())
            host.log((printRep ? printRep(451) : QString()) + result.changed.join(QStringLiteral(" | ")), 5003);
        result.ok = true;
    } catch (const std::exception& e) {
        // ok is still false here, while written and removed list what was done up to the error.
        host.log(QStringLiteral("Error ExportAutoLineFiles - ") + QString::fromUtf8(e.what()), 0);
    }
    return result;
}

}  // namespace vx::reports
