#pragma once
// A program folder of its own for one test: removed when the test ends.
// Its settings file lives inside it, so no test touches the user's settings.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace vx::test {

class TempProgramFolder {
public:
    TempProgramFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // The settings file the test's programs use (also set as $VEXLAN_SETTINGS).
    QString settingsPath() const { return filePath(QStringLiteral("settings.ini")); }
    // Writes a file with the given bytes, creating folders as needed.
    QString writeFile(const QString& relPath, const QByteArray& bytes) const;
private:
    QTemporaryDir m_dir;
};

}  // namespace vx::test
