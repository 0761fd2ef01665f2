#pragma once
// The print of a store document (Com_Print_Click after its save): the lines
// staged in ReportTotal of the work database, then written into a new
// one-sheet workbook that is left open for the user.

#include "store/tables/store_tables.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::common {
struct OfficeContext;
}

namespace vx::store {

// The report id and name of an item number (the catalogue's substitution).
class SubstitutionLookups {
public:
    virtual ~SubstitutionLookups() = default;
    virtual QString GetSubstitutionID(const QString& id, int16_t mode) = 0;
    virtual QString GetSubstitutionName(const QString& id, int16_t mode, const QString& name) = 0;
};

// The look-ups as the print uses them: the number and name as stored while
// the window's hidden "Change ID" box is unticked (mode 0).
class ChangeIdLookups : public SubstitutionLookups {
public:
    explicit ChangeIdLookups(SubstitutionLookups* inner) : m_inner(inner) {}
    QString GetSubstitutionID(const QString& id, int16_t mode) override
    {
        return mode == 0 || !m_inner ? id : m_inner->GetSubstitutionID(id, mode);
    }
    QString GetSubstitutionName(const QString& id, int16_t mode, const QString& name) override
    {
        return mode == 0 || !m_inner ? name : m_inner->GetSubstitutionName(id, mode, name);
    }
private:
    SubstitutionLookups* m_inner;
};

struct StoreDocPrintJob {
    DocKind kind = DocKind::In;
    int32_t number = 0;
    QString comment;                     // the comment box's text
    QString caption;                     // the window's caption: the sheet's name
    int16_t changeIdMode = 0;            // CheckChangeID
    std::function<QString(int)> text;    // the window's language texts
    SubstitutionLookups* lookups = nullptr;
};

// Stages the stored lines and writes the workbook into office.ReportBook;
// returns the finished file's path. A document without stored lines opens
// no workbook. Throws (DbError, OfficeError, std::runtime_error): the caller
// logs "Error Com_Print_Click - " and the description.
QString printStoreDocument(db::Database& store, db::Database& work, common::OfficeContext& office,
                           const StoreDocPrintJob& job);

}  // namespace vx::store
