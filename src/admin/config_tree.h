#pragma once
// The named database configurations (section "Config" of the per-user
// settings) as the tree of the database tab edits them, with the commands of
// its menus: new, rename, delete, set default, repair of a configuration;
// connect and new database for one of its four databases.

#include "admin/admin_context.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace vx::admin {

// The four kinds in the order every configuration lists them.
enum DbKind { KindCatalogue = 0, KindOffers = 1, KindGlazing = 2, KindStore = 3 };

struct DbConfiguration {
    QString name;
    std::array<QString, 4> paths;
    bool isDefault = false;
    // The four paths are all given.
    bool complete() const;
    bool operator==(const DbConfiguration&) const = default;
};

class ConfigTree {
public:
    explicit ConfigTree(AdminContext ctx);

    // InitTreeCatloges: the configurations from section Config and "Def
    // Config"; an empty section gives one default configuration over the
    // four path settings.
    void load();
    // SaveTreeCatloges: every configuration is written, the section in one
    // write, and "Def Config" names the default. The four path settings come
    // only from a complete default; otherwise they stay, and (Conv, 177)
    // says so unless they are the default's own already. Then loads.
    // false when the section could not be written (reported).
    bool save();

    const QList<DbConfiguration>& configurations() const { return m_configs; }
    // A configuration was added, renamed, deleted, marked or pointed at
    // another database since the last load or save.
    bool hasChanges() const { return m_configs != m_loaded; }

    // The name proposed for a copy of configuration index: its name and the
    // first number that no configuration bears (letter case ignored).
    QString proposedName(int index) const;
    // New: a copy of configuration index's paths under the proposed name,
    // added at the end. Returns its index.
    int newConfiguration(int index);
    // Rename: refused (false, with a message) for an empty name, one that
    // holds ";" or "=", and one another configuration bears in any letter case.
    bool rename(int index, const QString& name);
    // Delete, after the question (Conv, 179); the last one stays (Conv, 180).
    // A deleted default passes to the first configuration left.
    bool remove(int index);
    // Set Default: marks it, checks its databases (an older one may be
    // upgraded on the user's word) and saves.
    bool setDefault(int index);
    // Repair of each of the four databases, reported in one message.
    QString repairConfiguration(int index);

    // Connect: the user chooses an existing database file; it is taken only
    // when it is a database of the kind (a path holding ";" never is).
    bool connect(int index, int kind);
    // New database: a copy of the kind's template under a name the user
    // gives (".mdb" put as its extension); an existing file is never
    // replaced, a missing template is reported.
    bool newDatabase(int index, int kind);
    // Archives: a compacted copy of the kind's database of configuration
    // index into a new file the user names (proposed in archiveFolder with
    // today's date); the live database is not changed. The success message
    // comes only when the archive exists. Returns the archive's path, or
    // empty.
    QString archive(int index, int kind, const QString& archiveFolder);
    // Repairs and compacts one database file; the user hears how it went.
    bool repairDatabase(const QString& path);

    // The .mdb rule: the file name's extension becomes ".mdb".
    static QString withMdbExtension(const QString& path);
    // The template of a kind in the Util folder and its kind word.
    QString templatePath(int kind) const;
    static QString kindWord(int kind);
    static QString settingKey(int kind);

    // Points database kind of configuration index at path (a result of
    // the conversion the user chose to take).
    void setPath(int index, int kind, const QString& path);
    // Connect on a file only the converter can bring in (a Jet file, an
    // older layout) hands it here instead: (index, kind, path); true when
    // the tree changed. Unset: such a file is refused with a message.
    std::function<bool(int index, int kind, const QString& path)> convertOlder;

    // The random part of a new database's proposed name (0..10000);
    // replaceable by tests.
    std::function<int()> randomNumber;

private:
    QString text(int number) const;
    // The four path settings are c's paths.
    bool pathsInUse(const DbConfiguration& c) const;
    int message(const QString& text, int buttons = 0) const;
    AdminContext m_ctx;
    QList<DbConfiguration> m_configs;
    QList<DbConfiguration> m_loaded;  // as the settings hold them
};

}  // namespace vx::admin
