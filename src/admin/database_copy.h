#pragma once
// Copying a database into another of its kind: the rows of one catalogue,
// offers, glazing or store database appended to another of the same kind.
//
// The source is never written. One of the current version is read from a
// copy in a temporary folder; an older SQLite one or a Jet file is first
// converted to the current version in that folder (quorbit10 run as a child
// for the versions it converts, the structure upgrade for 8 to 16). The rows
// of every table of the kind travel by column name, in one transaction on
// the target: the copy is complete or the target is untouched. A key the
// target already holds refuses the whole copy, naming table and key, except
// a catalogue's price groups, which are added only when missing.

#include "database/structure_source.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vx::admin {

struct CopyServices {
    // quorbit10's executable; empty: the one beside this program.
    QString converterProgram;
    // Where the source's copy and its conversion go; empty: the system's
    // temporary folder.
    QString tempRoot;
    // The program folder the converter keeps its Convert.log in; empty: its own.
    QString programFolder;
    // Texts of the structure upgrade's messages (versions 8 to 16); unset:
    // the shipped base texts. Its messages are not shown: they become the
    // outcome's description.
    std::function<QString(const QString& form, int number)> langText;
};

struct CopyOutcome {
    enum class Status {
        Copied,    // every row appended, committed
        Refused,   // nothing written: bad source or target, another kind, the same file, a key present
        Failed,    // nothing written: a read, a write or the conversion failed
    };
    Status status = Status::Failed;
    // Why not, naming the file, or the table and the key (empty when copied).
    QString description;
    // Rows appended per table, in the order they were copied ("Accessories", 12).
    QList<QPair<QString, int>> rowsAdded;
    int groupsAdded = 0;  // catalogue price groups that were missing
    // The converter's list of the run (quorbit10's ErrorsList), when it ran.
    QString converterLog;

    bool ok() const { return status == Status::Copied; }
    int rowsOf(const QString& table) const;
};

// Appends every row of the database at sourcePath to the database at
// targetPath; both must be of kind (a shared kind: catalogue, offers,
// glazing or store). The target must be of the current version.
CopyOutcome copyDatabaseInto(vx::database::DbKind kind, const QString& sourcePath, const QString& targetPath,
                             const CopyServices& services = {});

// Two paths that name one file, whatever the spelling (links, "..", case
// on a case-blind file system).
bool sameDatabaseFile(const QString& a, const QString& b);

}  // namespace vx::admin
