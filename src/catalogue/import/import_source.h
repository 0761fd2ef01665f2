#pragma once
// The catalogue an import reads from. The file the user chose is never
// written: it is copied into a folder of its own under the temporary
// folder, and only the copy is checked, upgraded, brought to the current
// set of fields and opened (read-only). The copy is removed when another
// source replaces it or the program ends.

#include <QString>
#include <memory>

class QTemporaryDir;

namespace vx::db {
class Database;
}
namespace vx::database {
struct UpgradeServices;
}

namespace vx::catalogue {

class ImportSource {
public:
    enum class Refusal {
        None,
        OwnCatalogue,  // the open catalogue itself
        Unusable,      // missing, no database, damaged, newer or not upgradable
        OtherKind,     // an offers, glazing or store database
    };

    // tempRoot: where the copies go (empty: the system's temporary folder).
    explicit ImportSource(QString tempRoot = QString());
    ~ImportSource();
    ImportSource(const ImportSource&) = delete;
    ImportSource& operator=(const ImportSource&) = delete;

    // Takes path as the new source; on a refusal the current one stays.
    Refusal choose(const QString& path, const QString& openCataloguePath, const vx::database::UpgradeServices& services);
    void close();

    vx::db::Database* database() const { return m_db.get(); }
    // The chosen file (not its copy); empty while none is open.
    const QString& path() const { return m_path; }
    // The folder of the current copy (empty while none is open).
    QString copyFolder() const;

private:
    QString m_tempRoot;
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<vx::db::Database> m_db;
};

}  // namespace vx::catalogue
