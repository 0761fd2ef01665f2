#pragma once
// The version test of the catalogue table import and the conversion of a
// version-7 database to version 7.1 (module Convert_VarFunction, with
// BaseTestDBVer of ConvDb6_7). Every message goes through the dialogs; each
// run appends its report to the program folder's Convert.log.
//
// The conversion works on a scratch copy in a temporary folder of its own,
// keeps a dated backup beside the source (<name without .mdb><yyyymmddhhnnss>.mdb)
// and puts the converted copy in the source's place by a rename, only when
// every step succeeded. A source that another program holds open is refused.

#include <QDateTime>
#include <QString>

#include <functional>

namespace vx::ui {
class Dialogs;
}

namespace vx::admin {

struct VersionTestServices {
    vx::ui::Dialogs* dialogs = nullptr;  // required
    QString programFolder;               // where Convert.log is written
    // The text n of form "Convert_VarFunction" (required).
    std::function<QString(int number)> text;
    // unset: the current local time
    std::function<QDateTime()> now;
    // The administration program's major.minor.revision.
    QString programVersion;
    // Where the scratch copies go; empty: the system's temporary folder.
    QString tempFolder;
};

class ConvertVarFunction {
public:
    // The texts' numbers: the routines' own 1 to 12 live as 101 to 112.
    static constexpr int kTextBase = 100;

    explicit ConvertVarFunction(VersionTestServices services);
    ~ConvertVarFunction();

    // The kind marker of row id 1 (empty without one, or after an error
    // before it was read). A version-7 kind below 17 is offered the
    // conversion; other versions of those kinds get BaseVersionMessage.
    QString BaseTestDBVer(const QString& path);
    // 0 converted, 1 the user declined, 2 failed (nothing replaced).
    int BaseConvertToLast(const QString& path);
    void BaseVersionMessage(double version);
    // Writes version into row id 2 of the scratch copy; false (shown) on failure.
    bool BaseSetDBVersion(double version);
    // Kits' R_L and R_H widened to 255 characters in their positions, by a
    // rebuild of the table in one transaction: 0 done, 1 failed (the scratch
    // copy unchanged).
    int CatalogAssemblyExtendField_H_L();
    // Appends ConvLogText to Convert.log as one quoted item; false (shown)
    // when it could not be written whole.
    bool BaseSaveToLogFile();

    QString ConvTempPath;
    double ConvDbVersion = 0;
    bool ConvertOK = false;
    QString ConvLogText;

    // The backup of the last run that replaced its source.
    const QString& backupPath() const { return m_backup; }
    QString logPath() const;

private:
    QString text(int n) const;
    int message(const QString& prompt, int buttons = 0) const;
    void addLine(const QString& line) { ConvLogText += QStringLiteral("\r\n") + line; }
    void failureMessage() const;
    void replaceSource(const QString& path);

    VersionTestServices m_s;
    QString m_backup;
    QString m_scratchFolder;
};

}  // namespace vx::admin
