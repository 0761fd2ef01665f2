/*
 * Answers look-ups in the table substitution_id from an index in memory that the program state
 * holds. GetSubstitutionID and GetSubstitutionName share lookUp, while updateChangeIDInfo asks the
 * same index for several ids in one call. The look-ups need an open SubstitutionRs, which
 * reopenSubstitutionRs provides, but the rows themselves are read through CatalogDb.
 */
#include "catalogue/substitution/substitution_lookup.h"

#include "common/helpers.h"
#include "common/program_state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <stdexcept>

namespace vx::catalogue {

using vx::common::trimBlanks;

namespace {

const QString kTable = QStringLiteral("substitution_id");
const QString kErrorText = QStringLiteral("Error updateChangeIDInfo  - ");

SubstitutionIndex& indexOf(vx::common::ProgramState& st)
{
    // The look-ups answer only while the shared cursor is open, as before.
    if (!st.SubstitutionRs || !st.CatalogDb)
        throw std::runtime_error("The substitution cursor is not open.");
    if (!st.SubstitutionIdx)
        st.SubstitutionIdx = std::make_shared<SubstitutionIndex>();
    return *st.SubstitutionIdx;
}

void report(const SubstitutionLog& log, const char* what)
{
    if (log)
        log(kErrorText + QString::fromUtf8(what));
}

// The row's field, or null when there is no row.
template <typename Pick>
QString lookUp(vx::common::ProgramState& st, const QString& id, int16_t mode, const QString& fallback,
               const SubstitutionLog& log, Pick pick)
{
    // These cases return before the cursor is checked, so they log nothing even while the
    // catalogue is closed.
    if (id.isEmpty() || mode < 1)
        return fallback;
    try {
        const SubstitutionIndex::Row* row = indexOf(st).find(*st.CatalogDb, id);
        // A row whose field is empty counts as no row: with id "A1" and an empty substitution_id,
        // GetSubstitutionID returns "A1".
        if (row && !pick(*row).isEmpty())
            return pick(*row);
    } catch (const std::exception& e) {
        report(log, e.what());
    }
    return fallback;
}

}  // namespace

// The pointer returned leads into m_rows and holds only until the next reload, so use or copy the
// row before calling find again.
const SubstitutionIndex::Row* SubstitutionIndex::find(vx::db::Database& db, const QString& id)
{
    // The stamp is read before the reload. A change that lands between the two then leaves an
    // older stamp behind and causes one more reload, where the reverse order could miss it.
    const vx::db::TableStamp stamp = db.changeStamp(kTable);
    if (!m_loaded || m_db != &db || !(stamp == m_stamp)) {
        reload(db);
        m_stamp = stamp;
    }
    const auto it = m_rows.constFind(id.toCaseFolded());
    return it == m_rows.cend() ? nullptr : &it.value();
}

void SubstitutionIndex::reload(vx::db::Database& db)
{
    // Cleared first, so that after a failed read the next find loads again and does not serve part
    // of the table.
    m_loaded = false;
    m_rows.clear();
    auto rs = db.openRecordset(QStringLiteral("SELECT id, substitution_id, substitution_name FROM substitution_id "
                                              "ORDER BY rowid"),
                               vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const QString key = rs->value(0).toString().toCaseFolded();
        // The first row of an id is the one a search finds.
        if (!m_rows.contains(key))
            m_rows.insert(key, Row{trimBlanks(rs->value(1).toString()), trimBlanks(rs->value(2).toString())});
    }
    m_db = &db;
    m_loaded = true;
}

QString GetSubstitutionID(vx::common::ProgramState& st, const QString& id, int16_t mode, const SubstitutionLog& log)
{
    return lookUp(st, id, mode, id, log, [](const SubstitutionIndex::Row& r) -> const QString& { return r.substitutionId; });
}

QString GetSubstitutionName(vx::common::ProgramState& st, const QString& id, int16_t mode, const QString& name,
                            const SubstitutionLog& log)
{
    return lookUp(st, id, mode, name, log,
                  [](const SubstitutionIndex::Row& r) -> const QString& { return r.substitutionName; });
}

QString updateChangeIDInfo(vx::common::ProgramState& st, const QString& id, const QString& colourText,
                           const SubstitutionLog& log)
{
    QString result;
    if (id.isEmpty() || st.SubstitutionOn != 1)
        return result;
    try {
        SubstitutionIndex& index = indexOf(st);
        auto line = [&](const QString& code) {
            const SubstitutionIndex::Row* row = index.find(*st.CatalogDb, code);
            result += code + u'=' + (row ? row->substitutionId : QString()) + QStringLiteral("\r\n");
        };
        line(id);
        const QString text = trimBlanks(colourText);
        if (text.isEmpty())
            return result;
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (const QString& l : lines) {
            if (trimBlanks(l).isEmpty())
                continue;
            // For id "W1" the line "red=5" adds "W1(red)=" and the report id, which stays empty
            // when the table has no such row. A line without "=" or with nothing before it adds
            // none.
            const qsizetype eq = l.indexOf(u'=');
            if (eq <= 0)
                continue;
            const QString key = trimBlanks(l.left(eq));
            if (key.isEmpty())
                continue;
            line(id + u'(' + key + u')');
        }
    } catch (const std::exception& e) {
        report(log, e.what());
    }
    return result;
}

void reopenSubstitutionRs(vx::common::ProgramState& st)
{
    // The old cursor goes before the new one is opened. If opening fails, SubstitutionRs stays
    // empty, and the look-ups log an error and return their fallback.
    st.SubstitutionRs.reset();
    if (!st.CatalogDb)
        throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("The catalogue is not open."));
    st.SubstitutionRs = st.CatalogDb->openRecordset(kTable, vx::db::RecordsetType::Dynaset);
}

}  // namespace vx::catalogue
