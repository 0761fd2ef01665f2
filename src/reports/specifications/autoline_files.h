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

class SpecificationHost;

// The subfolders a new export folder receives, in order; the first five
// hold these files.
const QStringList& autoLineSubfolders();

struct AutoLineResult {
    bool ok = false;          // false: ended at an error (logged); files written before stay
    QStringList written;      // full paths
    QStringList removed;      // stale files of kinds with nothing to write
    QStringList changed;      // values whose ";" or line breaks were replaced
};

// ExportAutoLineFiles. printRep gives language texts of Print_Rep (the
// header's eight column names). A value's ";" becomes "," and a line break
// a blank, so no field shifts (a notice lists such values); a kind with
// nothing to write removes its file of that name, so the line never reads
// an earlier order's list.
AutoLineResult ExportAutoLineFiles(db::Database& workDb, const QString& ReportTitle, int16_t ChangeIdChoice,
                                   const std::function<QString(int)>& printRep, SpecificationHost& host);

}  // namespace vx::reports
