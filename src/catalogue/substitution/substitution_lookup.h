#pragma once
// The look-ups of the report id and report name of catalogue codes over the
// table substitution_id, and the text the catalogue editors show of an
// article's report ids. They read the table through the program state's
// SubstitutionRs (which must be open) and see every stored change at once.

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/db/db_types.h"

namespace vx::common {
struct ProgramState;
}
namespace vx::db {
class Database;
}

namespace vx::catalogue {

// Reports a failure as an error line (code 0, empty element text, context on).
using SubstitutionLog = std::function<void(const QString& message)>;

// GetSubstitutionID: the trimmed, non-empty substitution_id of the row whose
// id equals id (letter case ignored, as the table's key compares), when id is
// not empty and mode is 1 or more; the id itself otherwise and on a failure,
// which is logged.
QString GetSubstitutionID(vx::common::ProgramState& st, const QString& id, int16_t mode,
                          const SubstitutionLog& log = {});
// The same with substitution_name; the caller's name otherwise.
QString GetSubstitutionName(vx::common::ProgramState& st, const QString& id, int16_t mode, const QString& name,
                            const SubstitutionLog& log = {});
// updateChangeIDInfo: "id=report id" CR LF, then one such line for the id
// with each key of the colour price text in parentheses, in the text's order.
// Empty for an empty id or while SubstitutionOn is not 1. A failure is logged
// and the lines built so far are returned.
QString updateChangeIDInfo(vx::common::ProgramState& st, const QString& id, const QString& colourText,
                           const SubstitutionLog& log = {});

// SubstitutionRs opened anew on the catalogue (the substitution window's
// load and its switch). Throws DbError.
void reopenSubstitutionRs(vx::common::ProgramState& st);

// The rows of substitution_id by their id without letter case. Rebuilt from
// the table whenever the database's change stamp of the table moves.
class SubstitutionIndex {
public:
    struct Row {
        QString substitutionId;  // trimmed
        QString substitutionName;  // trimmed
    };
    // The row of id, or null. Throws DbError.
    const Row* find(vx::db::Database& db, const QString& id);

private:
    void reload(vx::db::Database& db);
    const vx::db::Database* m_db = nullptr;
    vx::db::TableStamp m_stamp;
    bool m_loaded = false;
    QHash<QString, Row> m_rows;  // by the case-folded id
};

}  // namespace vx::catalogue
