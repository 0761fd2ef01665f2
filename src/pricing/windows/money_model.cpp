/*
 * Keeps the currencies of money_group in memory, shows one at a time in the edit fields and writes
 * back only what was changed. chooseRow fills the fields from m_rows, and Save compares them with
 * the same row to choose between leaving, checking and writing a column. The currency whose Id
 * matches CurrencyText is the base, and a rate written for it is 1. Marked rows stay in the table
 * until Form_Unload deletes them.
 */
#include "pricing/windows/money_model.h"

#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/db/changed_columns.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

namespace vx::pricing {

namespace {
const QString kMoneyWindow = QString::fromLatin1(MoneyModel::kWindowName);
}

MoneyModel::MoneyModel(PricingWindowServices services) : m_s(std::move(services)) {}

QString MoneyModel::text(int n) const { return m_s.text(kMoneyWindow, n); }

void MoneyModel::fail(const QString& label, const QString& description)
{
    m_s.logMessage(QStringLiteral("Error  ") + kMoneyWindow + label + description, 0);
}

// Leaves the edit fields as typed, so the user can correct the box named in focus.
bool MoneyModel::refuse(const QString& message, const char* box)
{
    m_s.logMessage(message, 0);
    focus = QString::fromLatin1(box);
    return false;
}

void MoneyModel::reload()
{
    // Cleared before the first possible throw, so a failed read leaves an empty list and no
    // current row. Pointers into m_rows become invalid here.
    m_rows.clear();
    m_current = -1;
    vx::common::ProgramState& st = *m_s.state;
    if (!st.ConfigDb)
        throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("Config.mdb is not open"));
    for (const QVariantList& r :
         readRows(*st.ConfigDb, QStringLiteral("SELECT Id, Relation, del_flag FROM money_group ORDER BY rowid")))
        m_rows.append(Row{r.at(0).toString(), r.at(1).toDouble(), r.at(2).toBool()});
}

void MoneyModel::Form_Load()
{
    isNew = false;
    try {
        reload();
        baseCurrencyText = m_s.state->CurrencyText;
        // The list stands on its first row.
        if (!m_rows.isEmpty())
            chooseRow(0);
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("  Form_Load - "), e.message());
    }
}

void MoneyModel::chooseRow(int i)
{
    if (i < 0 || i >= m_rows.size())
        return;
    m_current = i;
    const Row& r = m_rows.at(i);
    idBox = r.Id;
    // Save runs the same Str on the stored rate to see whether this box was edited, so the two
    // must stay alike.
    rateBox = vx::vb::Str(r.Relation);
    mark = r.del_flag;
}

void MoneyModel::Command_new_Click()
{
    focus = QString::fromLatin1(kIdBox);
    if (m_s.state->Rights.AddCurrency == 0) {
        m_s.logMessage(text(8), 0);
        return;
    }
    isNew = true;
    // A single blank trims to nothing, so saving without typing an id is refused as empty.
    idBox = QStringLiteral(" ");
    rateBox = QStringLiteral(" ");
    baseCurrencyText = m_s.state->CurrencyText;
}

void MoneyModel::Check1_Click() { focus = QString::fromLatin1(kIdBox); }

bool MoneyModel::Command_Save_Click()
{
    focus = QString::fromLatin1(kIdBox);
    vx::common::ProgramState& st = *m_s.state;
    if (st.Rights.ChangeCurrency == 0) {
        m_s.logMessage(text(9), 0);
        return false;
    }
    const bool edit = !isNew && m_current >= 0 && m_current < m_rows.size();
    // What the user typed is checked and written; what is left as shown
    // keeps its stored bytes: price records name the currency by its Id,
    // blanks and all, and the rate box shows fewer digits than are stored.
    const Row* shown = edit ? &m_rows.at(m_current) : nullptr;
    // shown points into m_rows and is valid only until reload clears the list; all its uses come
    // before that.
    const bool idEdited = !shown || idBox != shown->Id;
    const bool rateEdited = !shown || rateBox != vx::vb::Str(shown->Relation);
    const bool markEdited = !shown || mark != shown->del_flag;
    // A copy, so it can still find the row after the reload. Only a typed id is trimmed.
    const QString id = idEdited ? idBox.trimmed() : shown->Id;
    if (idEdited) {
        if (id.isEmpty())
            return refuse(text(10), kIdBox);
        if (id.size() > kMaxIdLength)
            return refuse(text(11) + id, kIdBox);
        // The row being edited is skipped, so eur can become EUR in place; the same text for
        // another row is refused as a duplicate.
        for (int i = 0; i < m_rows.size(); ++i)
            if (!(edit && i == m_current) && m_rows.at(i).Id.compare(id, Qt::CaseInsensitive) == 0)
                return refuse(text(12) + id, kIdBox);
    }
    // The pricers find the base currency without regard to letter case.
    const bool base = id.compare(st.CurrencyText.trimmed(), Qt::CaseInsensitive) == 0;
    // An empty value means that the Relation column is left alone.
    std::optional<double> rate;
    if (base) {
        if (mark && (markEdited || idEdited))
            return refuse(text(14), kMark);
        // Renaming a currency with rate 2 to the base Id stores 1, whatever the rate box says. An
        // untouched base row gets no new rate.
        if (rateEdited || idEdited)
            rate = 1;
    } else if (rateEdited) {
        rate = vx::common::ValNum(rateBox);
        // Written as not greater than zero, so that 0, negative numbers and NaN are all refused.
        if (!isNumberText(rateBox) || !(*rate > 0))
            return refuse(text(13), kRateBox);
    }
    vx::db::ChangedColumns changed;
    changed.set(idEdited, "Id", id);
    changed.set(rate.has_value(), "Relation", rate.value_or(1));
    changed.set(markEdited, "del_flag", mark);
    try {
        if (!st.ConfigDb)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("Config.mdb is not open"));
        // The row is found by its old Id, because changed may already carry the new one.
        if (edit)
            changed.updateRows(*st.ConfigDb, QStringLiteral("money_group"), QStringLiteral("Id = ?"), {shown->Id});
        else
            changed.insertRow(*st.ConfigDb, QStringLiteral("money_group"));
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("  Command_save_Click - "), e.message());
        // isNew is still set here, so a repeated Save after a failed insert tries an insert again.
        return false;
    }
    isNew = false;
    try {
        reload();
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("  Command_save_Click - "), e.message());
        // The data is stored; only the list could not be read again, so the result is still true.
        return true;
    }
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).Id == id)
            chooseRow(i);
    focus = QString::fromLatin1(kList);
    return true;
}

bool MoneyModel::Form_Unload()
{
    vx::common::ProgramState& st = *m_s.state;
    try {
        if (!st.ConfigDb)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("Config.mdb is not open"));
        // Only marks already saved count. The list in memory is not reloaded after the purge.
        st.ConfigDb->execute(QStringLiteral("DELETE FROM money_group WHERE del_flag <> 0"));
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("  Form_Unload - "), e.message());
        return false;
    }
    return true;
}

}  // namespace vx::pricing
