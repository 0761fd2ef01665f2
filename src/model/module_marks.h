#pragma once
// The marks of saved modules, two keys of a module record's Variables text:
// "IsErrors" (the last save logged problems) and "lock_flag" (the module may
// no longer be changed).

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::catalogue {

// Set_IsErrors: marks the module when problemCount > 0, else unmarks it.
// A missing module record changes nothing (false). Throws DbError when the
// record cannot be read or written.
bool Set_IsErrors(db::Database& offersDb, int32_t offerId, int32_t modulId, int problemCount);

// Get_IsErrors: the Modul_id of the marked modules joined by ", " (module
// order), or the empty text when none is marked. A module number above 0
// asks for that module only, else for every module of the offer. A row
// whose key, read as a number and rounded half to even, is not 1 is not
// marked. nullopt when the marks cannot be read: callers refuse then, as if
// a module were marked.
std::optional<QString> Get_IsErrors(db::Database& offersDb, int32_t offerId, int32_t modulId);

// The list text that a refusal names: the marked modules, or "?" when the
// marks could not be read. Empty when nothing stands in the way.
QString isErrorsRefusal(const std::optional<QString>& marks);

struct LockOutcome {
    bool ok = false;               // committed
    bool openModuleLocked = false; // the open module was among the locked ones
    int locked = 0;                // module records locked
    QString error;                 // why nothing was locked
};

// set_Lock_Offer: locks every module that a report selection text names
// ("12;14(1,3,4)": all modules of offer 12, modules 1, 3 and 4 of offer 14;
// blanks do not matter). Modules without a record are skipped. The whole
// selection is one transaction: on a failure nothing is locked. The open
// module (openOffer/openModul) is reported as locked only once committed.
LockOutcome set_Lock_Offer(db::Database& offersDb, const QString& selection, int32_t openOffer, int32_t openModul);

// One item of a report selection: an offer and its modules (empty: all).
struct SelectionItem {
    int32_t offerId = 0;
    QList<int32_t> modules;
    bool allModules = true;
};
QList<SelectionItem> parseReportSelection(const QString& selection);

}  // namespace vx::catalogue
