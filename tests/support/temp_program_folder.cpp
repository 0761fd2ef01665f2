#include "support/temp_program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vx::test {

TempProgramFolder::TempProgramFolder()
{
    EXPECT_TRUE(m_dir.isValid());
    for (const char* sub : {"Config", "Util", "Mdb", "Optimizations"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
    qputenv("VEXLAN_SETTINGS", settingsPath().toLocal8Bit());
}

QString TempProgramFolder::writeFile(const QString& relPath, const QByteArray& bytes) const
{
    const QString p = filePath(relPath);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return p;
}

}  // namespace vx::test
