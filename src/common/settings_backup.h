#pragma once
// Backup of the per-user settings into the Util folder at every shutdown:
// a registry-editor file (.reg) and a key=value text (.txt) that the
// restore window reads back.

#include <QString>
#include <QStringList>

namespace vx::common {

class UserSettings;

struct SettingsBackupFiles {
    QString reg;
    QString txt;
};

// Util folder, "duVx11_", the first-start stamp, ".reg" / ".txt".
SettingsBackupFiles settingsBackupFiles(const QString& utilFolder, const QString& dateFirstStart);

// Status keys neither file holds (window places, run flags, last choices);
// compared exactly.
const QStringList& Backup_Skip_Keys();

// The contents of both files. Values are escaped so that they come back
// whole: in the .reg file quotes and backslashes (a value with line ends
// becomes a hex(1) value), in the .txt file line ends as \r and \n (a
// backslash is doubled only where it would read as such an escape), which
// its last line "[Escaped]" announces to the reader.
QString Settings_Backup_Reg(const UserSettings& settings);
// One entry line of the .reg file (with its line end), escaped as above.
QString settingsRegEntry(const QString& key, const QString& value);
QString Settings_Backup_Txt(const UserSettings& settings);

// The marker line of an escaped .txt backup.
inline constexpr const char* kEscapedMarker = "[Escaped]";
QString escapeBackupText(const QString& value);
QString unescapeBackupText(const QString& value);

// Writes both files; a failure shows no message. Each file is replaced only
// by a complete new version; false when either could not be written.
bool BackupSettings(const UserSettings& settings, const QString& utilFolder, const QString& dateFirstStart);

}  // namespace vx::common
