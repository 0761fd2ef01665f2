/*
 * Walks the files of one folder in name order for two batch jobs: passing databases to the
 * structure check, and rewriting version names in help files. Both take their file list once,
 * before the first file is touched. The database job goes on whatever kind a check returns and
 * counts the files; the rewriting job stops at the first file it cannot read or write and reports
 * how far it came.
 */
#include "admin/conv_batch.h"

#include "database/structure_upgrade.h"
#include "platform/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vx::admin {

bool isUpgradeBackupName(const QString& fileName)
{
    // Only the end is anchored, so other text may stand before the digits:
    // Offers12345678901234.mdb matches, Offers1234.mdb does not.
    static const QRegularExpression stamp(QStringLiteral("[0-9]{14}\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
    return stamp.match(fileName).hasMatch();
}

int convDir(const QString& folder, const vx::database::UpgradeServices& services)
{
    const QDir dir(QDir::fromNativeSeparators(folder));
    // Hidden and system entries are not listed; folders never.
    const QStringList names = dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    int checked = 0;
    for (const QString& name : names) {
        if (isUpgradeBackupName(name))
            continue;
        // The kind is not needed here; TestDatabases has shown its own messages.
        vx::database::TestDatabases(dir.filePath(name), true, false, services);
        ++checked;
    }
    return checked;
}

QByteArray packReplacements(const QByteArray& text)
{
    QByteArray out = text;
    // The match is by exact bytes, case included. "Ver 10" holds no "Ver 9", so this step leaves
    // text it has already converted alone.
    out.replace("Ver 9", "Ver 10");
    out.replace("v9", "v10");
    out.replace("\\Pack7\\", "\\Pack\\");
    return out;
}

PackRun convDirPack(const QString& folder)
{
    PackRun run;
    const QDir dir(QDir::fromNativeSeparators(folder));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (name.contains(QLatin1String("20100308")))
            continue;
        const QString path = dir.filePath(name);
        auto stop = [&](const QString& why) {
            run.failedFile = path;
            run.error = why;
        };
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            stop(f.errorString());
            return run;
        }
        const QByteArray before = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            stop(f.errorString());
            return run;
        }
        f.close();
        const QByteArray after = packReplacements(before);
        // Without this test a file with nothing to replace would still be written and listed in
        // rewritten.
        if (after == before) {
            ++run.unchanged;
            continue;
        }
        // A rename would replace a read-only file; it is refused as a write would be.
        if (!QFileInfo(path).isWritable()) {
            stop(QStringLiteral("The file %1 is read-only.").arg(QDir::toNativeSeparators(path)));
            return run;
        }
        QString error;
        if (!vx::files::writeFileAtomically(path, after, &error)) {
            stop(error);
            return run;
        }
        run.rewritten << path;
    }
    return run;
}

}  // namespace vx::admin
