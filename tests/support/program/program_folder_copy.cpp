#include "support/program/program_folder_copy.h"

#include "database/program_folder.h"
#include "platform/settings/settings_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace vx::test {

namespace {

// The first start's folder, made once; removed when the test program ends.
QString templateFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder for the program folder template");
        const QString f = dir.filePath(QStringLiteral("folder"));
        // Its settings stay outside it, so that no copy takes them.
        vx::settings::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        vx::database::createProgramFolder(f, store);
        return f;
    }();
    return folder;
}

}  // namespace

void prepareProgramFolder(const QString& folder, vx::settings::SettingsStore& store)
{
    const QDir from(templateFolder());
    const QDir to(folder);
    QDirIterator it(from.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo source(it.next());
        const QString target = to.filePath(from.relativeFilePath(source.filePath()));
        if (source.isDir()) {
            QDir().mkpath(target);
            continue;
        }
        // What the test put there first stays, as a first start keeps it.
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source.filePath(), target))
            throw std::runtime_error(qPrintable(QStringLiteral("cannot copy %1 to %2").arg(source.filePath(), target)));
        // Copies keep the template's read-only bits; the databases must be writable.
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    }
    // Everything is there now: the first start only names the databases in the settings.
    vx::database::createProgramFolder(folder, store);
}

}  // namespace vx::test
