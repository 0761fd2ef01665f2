#pragma once
// Older databases for the converter's tests, made from the layouts of their
// version, and a run environment with scripted answers.

#include "converter/quorbit10.h"
#include "database/structure_source.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace vx::db { class Database; }

namespace convtest {

// A database in the layout of (kind, layoutVersion) with the propertis rows
// marker and versionText (a null text leaves the row out), filled by fill.
void makeSource(const QString& path, double layoutVersion, const QString& marker, const QString& versionText,
                const std::function<void(vx::db::Database&)>& fill = {},
                vx::database::DbKind kind = vx::database::DbKind::Catalog);

// Adds one row (column -> value).
void addRow(vx::db::Database& db, const QString& table, const QVariantMap& row);

// One accessory and one profile of each table, in the layout of the version.
void fillSmallCatalogue(vx::db::Database& db, double layoutVersion);

QByteArray fileBytes(const QString& path);
// The file names in a folder, sorted.
QStringList filesIn(const QString& folder);

// A run's surroundings: its own program folder, scripted dialogs, a fixed clock.
struct RunEnv {
    vx::test::TempProgramFolder folder;
    vx::ui::ScriptedDialogs dialogs;
    QDateTime clock = QDateTime(QDate(2026, 5, 3), QTime(14, 5, 9));
    vx::converter::ConvertEnvironment env();
    QString logText() const;  // Convert.log, or empty
    // A file in the data folder (apart from the program folder and its log).
    QString dataPath(const QString& name) const;
    QStringList dataFiles() const;
    QStringList prompts() const;
};

}  // namespace convtest
