#include "catalogue/import/import_source.h"

#include "database/program_folder.h"
#include "database/structure_upgrade.h"
#include "platform/db/database.h"
#include "platform/files/leftovers.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vx::catalogue {

namespace {

// A whole copy or none: the sizes must agree.
bool copyWhole(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        return false;
    if (QFileInfo(from).size() != QFileInfo(to).size()) {
        QFile::remove(to);
        return false;
    }
    // The copy is ours to change, whatever the original's permissions.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool sameSourceFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The upgrade's boxes as the user should read them: the copy it works on is
// named by the file the user chose.
class ChosenFileDialogs : public vx::ui::ForwardingDialogs {
public:
    ChosenFileDialogs(vx::ui::Dialogs& inner, const QString& copy, const QString& chosen)
        : ForwardingDialogs(inner), m_copy(copy), m_chosen(QDir::toNativeSeparators(chosen))
    {
    }
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        QString text = prompt;
        text.replace(QDir::toNativeSeparators(m_copy), m_chosen);
        text.replace(m_copy, m_chosen);
        return ForwardingDialogs::msgBox(text, buttons, title);
    }

private:
    QString m_copy;
    QString m_chosen;
};

}  // namespace

ImportSource::ImportSource(QString tempRoot) : m_tempRoot(std::move(tempRoot)) {}

ImportSource::~ImportSource()
{
    close();
}

void ImportSource::close()
{
    m_db.reset();
    m_dir.reset();
    m_path.clear();
}

QString ImportSource::copyFolder() const
{
    return m_dir ? m_dir->path() : QString();
}

ImportSource::Refusal ImportSource::choose(const QString& path, const QString& openCataloguePath,
                                           const vx::database::UpgradeServices& services)
{
    if (!QFileInfo(path).isFile())
        return Refusal::Unusable;
    if (sameSourceFile(path, openCataloguePath))
        return Refusal::OwnCatalogue;
    const QString root = m_tempRoot.isEmpty() ? QDir::tempPath() : m_tempRoot;
    // The copies of runs that were killed before they could remove theirs;
    // the folder's name tells which process made it.
    vx::files::removeLeftovers(root, QStringLiteral("vx-import-*"));
    auto dir = std::make_unique<QTemporaryDir>(
        QDir(root).filePath(QStringLiteral("vx-import-") + vx::files::ownerMark() + QStringLiteral("-XXXXXX")));
    if (!dir->isValid())
        return Refusal::Unusable;
    const QString copy = dir->filePath(QStringLiteral("Source.mdb"));
    if (!copyWhole(path, copy))
        return Refusal::Unusable;
    // Rows not yet moved from the write-ahead log belong to the database.
    const QString wal = path + QStringLiteral("-wal");
    if (QFileInfo(wal).isFile() && !copyWhole(wal, copy + QStringLiteral("-wal")))
        return Refusal::Unusable;
    const QString kind = vx::database::databaseMarkerKind(copy);
    if (kind.isEmpty())
        return Refusal::Unusable;
    if (kind != u"catalog")
        return Refusal::OtherKind;
    vx::database::UpgradeServices onCopy = services;
    std::unique_ptr<ChosenFileDialogs> named;
    if (services.dialogs) {
        named = std::make_unique<ChosenFileDialogs>(*services.dialogs, copy, path);
        onCopy.dialogs = named.get();
    }
    if (vx::database::TestDatabases(copy, true, true, onCopy) != u"catalog")
        return Refusal::Unusable;
    if (!vx::database::Kits_Name_Synchronize(copy, onCopy))
        return Refusal::Unusable;
    std::unique_ptr<vx::db::Database> db;
    try {
        db = vx::db::Database::open(copy, vx::db::Database::OpenMode::ReadOnly);
    } catch (const vx::db::DbError&) {
        return Refusal::Unusable;
    }
    m_db.reset();
    m_dir = std::move(dir);
    m_db = std::move(db);
    m_path = path;
    return Refusal::None;
}

}  // namespace vx::catalogue
