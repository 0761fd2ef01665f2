#pragma once
// The batch commands of the administration window over one folder:
// convDir (the button Command18) puts every database file of the folder
// through the structure check with the upgrade allowed, and convDirPack
// brings the help files of a folder from version 9 to version 10 names.

#include "database/upgrade_services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vx::admin {

// The copy the upgrade keeps beside a database: its name ends in the
// 14-digit stamp yyyymmddhhnnss and ".mdb".
bool isUpgradeBackupName(const QString& fileName);

// Every "*.mdb" file of folder (subfolders and the upgrade's backups passed
// over) through TestDatabases with the upgrade allowed and asked for each.
// The files are listed before the walk, so a backup written during it is
// never visited. Returns the files checked.
int convDir(const QString& folder, const vx::database::UpgradeServices& services);

// The three replacements of convDirPack, in their order.
QByteArray packReplacements(const QByteArray& text);

struct PackRun {
    QStringList rewritten;  // files a replacement changed, in walk order
    int unchanged = 0;
    QString failedFile;     // empty unless the walk stopped there
    QString error;
    bool ok() const { return failedFile.isEmpty(); }
};

// Every file of folder (subfolders and names holding "20100308" passed
// over) gets the replacements; a file is written, through a temporary file,
// only when they changed it. A file that cannot be read or written stops
// the walk: files before it stay rewritten, it stays as it was.
PackRun convDirPack(const QString& folder);

}  // namespace vx::admin
