#pragma once
// Temporary files and folders whose name says which process made them, so
// that a later run can remove what a killed run left while leaving alone
// what a live process (of this program or another) is still working on.

#include <QString>
#include <QStringList>

namespace vx::files {

// The part of a temporary name that names this process and its machine:
// "p<process id>m<8 hex digits of the machine's name>".
QString ownerMark();

enum class Owner {
    Alive,    // a process of this machine that still runs
    Gone,     // a process of this machine that has ended
    Unknown,  // no mark in the name, or another machine's process
};
// The owner that a name's mark names.
Owner ownerOf(const QString& fileName);

// A temporary name beside path for a file that is to become path:
// "<path>.<owner mark>-<random>.tmp". Those that ended processes left beside
// path (with their companions) are removed first.
QString markedTempBeside(const QString& path, const QStringList& companions = {});

// Removes the entries of folder (files, and folders with all they hold)
// whose names match the wildcard and whose owner is gone, each file with its
// companions (its name followed by a suffix, such as "-journal"). Returns
// how many entries were removed.
int removeLeftovers(const QString& folder, const QString& wildcard, const QStringList& companions = {});

}  // namespace vx::files
