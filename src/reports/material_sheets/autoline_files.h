#pragma once
// The production line's material files: one ";"-separated file per kind
// (blinds, glazing, hardware, materials, mosquito nets) in its subfolder of
// the export folder, named after the order's selection.

#include "reports/run/report_run.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vx::db {
class Database;
}

namespace vx::reports {

class SheetWriterHost;

// The subfolders a new export folder receives, in order; the first five
// hold these files.
const QStringList& autoLineSubfolders();

struct AutoLineResult {
    bool ok = false;          // false: ended at an error (logged); files written before stay
    QStringList written;      // full paths
    QStringList removed;      // stale files of kinds with nothing to write
    QStringList changed;      // values whose ";" or line breaks were replaced
};

// What every file of the export folder shares (the material files
// here, the offer files of the scheme run).

// A value as one field of a ";"-separated line: ";" becomes "," and each
// line break a blank, so no field shifts; a value so changed is added to
// changed once, for the notice that lists them.
QString autoLineField(const QString& value, QStringList& changed);
// The notice that lists the values so changed: caption, then the values
// joined by " | ", as notice 5003; nothing when none was changed.
void logChangedFields(SheetWriterHost& host, const QString& caption, const QStringList& changed);

// The files' name for the selection, "<selection>.csv"; empty when the
// selection cannot name a file inside its folder (empty, "." or "..", or
// holding a path separator).
QString autoLineFileName(const QString& ReportTitle);

// The export folder: the setting "ExportAutoLineDir", by default the program
// folder's Export. A missing folder is made with its eight subfolders (its
// parent must exist). Empty, with *error naming it, when it cannot be made.
QString autoLineFolder(SheetWriterHost& host, QString* error);

// One file of the export folder: lines written into folder/sub/fileName (the
// subfolder made when missing) and the path added to result.written; with no
// lines, an older file of that name removed (result.removed), so the line
// never reads an earlier order's list. False with *error when the folder,
// the write or the removal failed; the older file then stays as it was.
bool putAutoLineFile(const QString& folder, const QString& sub, const QString& fileName, const QStringList& lines,
                     const QString& codePage, AutoLineResult& result, QString* error);

// ExportAutoLineFiles. printRep gives language texts of Print_Rep (the
// header's eight column names). A value's ";" becomes "," and a line break
// a blank, so no field shifts (a notice lists such values); a kind with
// nothing to write removes its file of that name, so the line never reads
// an earlier order's list.
AutoLineResult ExportAutoLineFiles(db::Database& workDb, const QString& ReportTitle, int16_t ChangeIdChoice,
                                   const std::function<QString(int)>& printRep, SheetWriterHost& host);

}  // namespace vx::reports
