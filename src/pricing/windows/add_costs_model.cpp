/*
 * Reads the AddCosts1 rows and the currency names from Config.mdb into memory, copies one row into
 * the public edit fields, and writes these fields back as an insert or an update. reload fills
 * m_rows and rowChange sets m_current and m_shown; Save compares the fields with m_shown to find
 * what was changed. A delete mark is an ordinary column value until Form_Unload removes the marked
 * rows. reload lets database errors through, and the handlers that call it catch and log them.
 */
#include "pricing/windows/add_costs_model.h"

#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/db/changed_columns.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

namespace vx::pricing {

namespace {
const QString kWindow = QString::fromLatin1(AddCostsModel::kWindowName);
}

AddCostsModel::AddCostsModel(PricingWindowServices services) : m_s(std::move(services)) {}

QString AddCostsModel::text(int n) const { return m_s.text(kWindow, n); }

void AddCostsModel::fail(const QString& label, const QString& description)
{
    m_s.logMessage(QStringLiteral("Error ") + label + description, 0);
}

// Returns false in every case, so that a check in Save can log, name the box to focus and leave in
// one statement.
bool AddCostsModel::refuse(const QString& message, const char* box)
{
    m_s.logMessage(message, 0);
    focus = QString::fromLatin1(box);
    return false;
}

void AddCostsModel::reload()
{
    // Everything is emptied before the database is touched, so after a throw m_current is -1 and
    // cannot point at a row that is gone. The edit fields are left as they are.
    m_rows.clear();
    m_currencies.clear();
    m_current = -1;
    vx::common::ProgramState& st = *m_s.state;
    if (!st.ConfigDb)
        throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("Config.mdb is not open"));
    // The positions in r.at() follow the column order of this SELECT; change both together.
    for (const QVariantList& r : readRows(*st.ConfigDb, QStringLiteral("SELECT idx, id, name, comment, Price, money, "
                                                                       "del_flag, variables, bType FROM AddCosts1 "
                                                                       "ORDER BY idx")))
        m_rows.append(Row{r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                          r.at(4).toString(), r.at(5).toString(), int(vx::vb::Round(vx::common::ValNum(r.at(6)))),
                          r.at(7).toString(), r.at(8).toInt()});
    // There is no filter on del_flag, so a currency marked for deletion is still offered until its
    // row is removed.
    for (const QVariantList& r : readRows(*st.ConfigDb, QStringLiteral("SELECT Id FROM money_group ORDER BY rowid")))
        m_currencies << r.at(0).toString();
}

void AddCostsModel::Form_Load()
{
    // An empty table leaves the edit fields untouched, and m_current stays -1.
    isNew = false;
    try {
        reload();
        baseCurrencyText = m_s.state->CurrencyText;
        if (!m_rows.isEmpty())
            rowChange(0);
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("Form_Load - "), e.message());
    }
}

void AddCostsModel::rowChange(int i)
{
    // An index outside the list changes nothing: the row shown before stays current.
    if (i < 0 || i >= m_rows.size())
        return;
    m_current = i;
    const Row& r = m_rows.at(i);
    // m_shown keeps the price as displayed, not as stored, because Save compares it with the box.
    // With a point as system separator a stored 12,5 shows as 12.5; an untouched box then equals
    // m_shown.Price and the stored 12,5 is not rewritten.
    m_shown = r;
    m_shown.Price = shownPrice(r.Price);
    idBox = r.id;
    commentBox = r.comment;
    priceBox = m_shown.Price;
    currency = r.money;
    mark = r.del_flag != 0;
    nameBox = r.name;
}

void AddCostsModel::Command_new_Click()
{
    // The focus is set before the rights check, so a refused New also leads to the id box.
    focus = QString::fromLatin1(kIdBox);
    if (m_s.state->Rights.AddDBase == 0) {
        m_s.logMessage(text(16), 0);
        return;
    }
    // This flag alone makes the next Save insert, since m_current still points at the row shown
    // before. The currency is not cleared either, so the new kind starts with that row's currency.
    isNew = true;
    idBox.clear();
    commentBox.clear();
    nameBox.clear();
    priceBox = QStringLiteral("0");
    mark = false;
}

QString AddCostsModel::shownPrice(const QString& stored)
{
    // A formula is returned unchanged; only a plain number has its separator replaced.
    if (!isNumberText(stored))
        return stored;
    // Every digit as stored, under the system's separator, as the other windows show numbers.
    QString shown = stored;
    const QChar sep = vx::vb::decimalSeparator();
    for (QChar& c : shown)
        if (c == u'.' || c == u',')
            c = sep;
    return shown;
}

std::optional<QString> AddCostsModel::storedPrice(const QString& typed, FormulaMessages* found)
{
    const QString t = typed.trimmed();
    // A blank price counts as zero and is not refused.
    if (t.isEmpty())
        return QStringLiteral("0");
    // The number is written with a point whatever the system uses, so a typed 7,25 is stored with
    // a point.
    if (isNumberText(t))
        return vx::vb::Str(vx::common::ValNum(t), u'.');
    // Text without either letter is refused here before any evaluation. For abc, found stays empty
    // and Save logs the typed text instead of evaluator messages.
    if (!t.contains(u'S', Qt::CaseInsensitive) && !t.contains(u'P', Qt::CaseInsensitive))
        return std::nullopt;
    FormulaMessages messages;
    // The computed value is dropped; the run serves only to collect messages, and one message is
    // enough to refuse the text.
    evaluateFormula(t, Formula_Vars(), u'.', &messages);
    if (!messages.isEmpty()) {
        if (found)
            *found = messages;
        return std::nullopt;
    }
    return t;
}

bool AddCostsModel::Command_Save_Click()
{
    vx::common::ProgramState& st = *m_s.state;
    if (st.Rights.ChangeDBase == 0) {
        m_s.logMessage(text(17), 0);
        return false;
    }
    // Without a current row, as with an empty table, Save inserts even if New was not pressed.
    const bool edit = !isNew && m_current >= 0 && m_current < m_rows.size();
    // The checks and the writing hold for what the user typed; a box left
    // as shown keeps the stored value to the byte (a name longer than the
    // box, a comment without its blank, a price with a comma).
    const auto edited = [&](const QString& box, const QString& shown) { return !edit || box != shown; };
    // Decided before the trimming below, so a blank added to the id counts as an edit even if
    // trimming takes it away again.
    const bool idEdited = edited(idBox, m_shown.id);
    if (idEdited) {
        // Trimming comes first so that an id of blanks only is caught as empty. Ids are not
        // compared with other rows, since idx tells the rows apart.
        idBox = idBox.trimmed();
        if (idBox.isEmpty())
            return refuse(text(26), kIdBox);
        if (idBox.contains(u'(') || idBox.contains(u')') || idBox.contains(u'"'))
            return refuse(text(15), kIdBox);
        if (idBox.size() > kMaxIdLength)
            return refuse(text(29) + QString::number(kMaxIdLength), kIdBox);
    }
    const bool nameEdited = edited(nameBox, m_shown.name);
    if (nameEdited && nameBox.size() > kMaxNameLength)
        return refuse(text(29) + QString::number(kMaxNameLength), kNameBox);
    const bool commentEdited = edited(commentBox, m_shown.comment);
    if (commentEdited && commentBox.size() > kMaxCommentLength + 1)
        return refuse(text(29) + QString::number(kMaxCommentLength), kCommentBox);
    // Stays empty when the price box was not edited; the value_or below then only supplies an
    // argument for a column that is not changed.
    std::optional<QString> price;
    const bool priceEdited = edited(priceBox, m_shown.Price);
    if (priceEdited) {
        FormulaMessages messages;
        price = storedPrice(priceBox, &messages);
        if (!price)
            return refuse(text(27) + (messages.isEmpty() ? priceBox
                                                         : formulaRefusalText(messages, priceBox,
                                                                              [this](const QString& form, int n) {
                                                                                  return m_s.text(form, n);
                                                                              })),
                          kPriceBox);
    }
    vx::db::ChangedColumns changed;
    changed.set(idEdited, "id", idBox);
    // The stored comment begins with a blank; one shown from the table has it already.
    changed.set(commentEdited, "comment", commentBox.startsWith(u' ') ? commentBox : QStringLiteral(" ") + commentBox);
    changed.set(priceEdited, "Price", price.value_or(QString()));
    changed.set(edited(currency, m_shown.money), "money", currency);
    // The mark is compared as yes or no, so a stored -1 equals a set mark and is not rewritten as
    // 1.
    changed.set(!edit || mark != (m_shown.del_flag != 0), "del_flag", mark ? 1 : 0);
    changed.set(nameEdited, "name", nameBox);
    qint64 idx = edit ? m_rows.at(m_current).idx : 0;
    try {
        if (!st.ConfigDb)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("Config.mdb is not open"));
        if (edit) {
            changed.updateRows(*st.ConfigDb, QStringLiteral("AddCosts1"), QStringLiteral("idx = ?"), {idx});
        } else {
            changed.insertRow(*st.ConfigDb, QStringLiteral("AddCosts1"));
            // The new key is needed to find the row again after reload, and has to be read before
            // another insert on this connection.
            idx = st.ConfigDb->lastInsertId();
        }
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("Command_save_Click - "), e.message());
        isNew = false;
        return false;
    }
    isNew = false;
    // rowChange overwrites currency with the value of the reloaded row, so the choice made at Save
    // is kept aside and put back.
    const QString keepCurrency = currency;
    try {
        reload();
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("Command_save_Click - "), e.message());
        // The row is already written at this point, so a failed reload is logged but Save still
        // reports success.
        return true;
    }
    // The row is looked up by idx because its position in the list may differ after the reload.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).idx == idx)
            rowChange(i);
    currency = keepCurrency;
    return true;
}

bool AddCostsModel::Form_Unload()
{
    vx::common::ProgramState& st = *m_s.state;
    try {
        if (!st.ConfigDb)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("Config.mdb is not open"));
        // Takes every row whose mark was saved, also in an earlier session; a mark set in the box
        // but not saved deletes nothing. m_rows is not read again here.
        st.ConfigDb->execute(QStringLiteral("DELETE FROM AddCosts1 WHERE del_flag <> 0"));
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("Form_Unload - "), e.message());
        return false;
    }
    return true;
}

}  // namespace vx::pricing
