#pragma once
// The catalogue table import of the administration window (the hidden frame
// "Import Vexlan v7  ->  v7"): the ticked groups of tables of another
// catalogue copied into the installation's catalogue. A row whose key the
// catalogue lacks is added; one it holds is overwritten only with "Update
// existing" ticked. Rows travel by column name, and the whole import is one
// transaction: it completes or leaves the catalogue as it was.

#include "admin/admin_context.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace vx::admin {

class CatalogTableImport {
public:
    enum class Result {
        Cancelled,  // no file chosen: nothing shown
        Refused,    // the catalogue itself, or not of the kind the import takes
        Imported,
        Failed,     // reported with text 99; nothing was written
    };

    // One group of the frame: its check box, caption text, and tables in order.
    struct Group {
        const char* control;
        int caption;
        QStringList tables;
    };
    // The ten groups in the order they run.
    static const QList<Group>& groups();
    // The key column of a table the import writes ("Id", "Kit_Name", ...).
    static QString keyOf(const QString& table);

    explicit CatalogTableImport(AdminContext ctx);

    // A check box's Value (1 ticked; 0 and 2 are not): the ten groups'
    // controls and "Update_Exist". All start at 0.
    QHash<QString, int> checks;
    // The version test of a picked file: may convert it in place and
    // returns the kind marker it had before. Unset: the marker is read from
    // the file and nothing is converted.
    std::function<QString(const QString& path)> versionTest;

    // The Import button: asks for the source, then importFrom.
    Result Command2_Click();
    // The import from a chosen file into the catalogue at the program
    // state's CatalogDbPath, with its messages.
    Result importFrom(const QString& path);

    // Rows added and overwritten by the last import.
    int added() const { return m_added; }
    int overwritten() const { return m_overwritten; }

private:
    bool ticked(const QString& control) const { return checks.value(control) == 1; }
    QString text(int number) const;
    QString AskForExistFile(const QString& pattern);

    AdminContext m_ctx;  // a copy: callers hand in temporaries
    int m_added = 0;
    int m_overwritten = 0;
};

}  // namespace vx::admin
