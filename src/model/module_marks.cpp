/*
 * Keeps two marks in the Variables text of a module's row: IsErrors for a module with problems and
 * lock_flag for a locked one. A write reads the text, changes one key with VarSet and stores the
 * whole text again, which is how the other keys are carried over. Get_IsErrors collects the marked
 * modules and isErrorsRefusal turns its answer into a refusal text; set_Lock_Offer locks what
 * parseReportSelection reads out of a selection string.
 */
#include "model/module_marks.h"

#include "common/key_value_text.h"
#include "common/stored_holds.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace vx::catalogue {

namespace {

const QString kIsErrors = QStringLiteral("IsErrors");
const QString kLockFlag = QStringLiteral("lock_flag");

// A number of a selection; out of the key's range reads as no module.
int32_t selectionNumber(const QString& text)
{
    const double v = vb::Round(common::ValNum(text));
    if (!std::isfinite(v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(v);
}

}  // namespace

// Answers false when the module has no row; true covers both a mark just written and one that
// already stood.
bool Set_IsErrors(db::Database& offersDb, int32_t offerId, int32_t modulId, int problemCount)
{
    // COALESCE keeps a row whose Variables are NULL apart from no row at all, which comes back
    // invalid.
    const QVariant current = offersDb.scalar(
        QStringLiteral("SELECT COALESCE(Variables, '') FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
        {offerId, modulId});
    if (!current.isValid())
        return false;
    const int mark = problemCount > 0 ? 1 : 0;
    // A mark the module holds already is not written again.
    if (common::storedKeyHolds(common::VarFind(common::VarTable(current.toString()), kIsErrors), mark))
        return true;
    const QString text = common::VarSet(kIsErrors, mark, current.toString());
    offersDb.execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = ? AND Modul_id = ?"),
                     {text, offerId, modulId});
    return true;
}

// Gives the marked modules as a list such as "3, 7", an empty text when none is marked, and
// nullopt when the read fails. A modulId of 0 or below asks for all modules of the offer.
std::optional<QString> Get_IsErrors(db::Database& offersDb, int32_t offerId, int32_t modulId)
{
    QStringList marked;
    try {
        const bool all = modulId <= 0;
        std::unique_ptr<db::Recordset> rs =
            all ? offersDb.openRecordset(QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis "
                                                        "WHERE Offerta_id = ? ORDER BY Modul_id"),
                                         db::RecordsetType::Snapshot, {offerId})
                : offersDb.openRecordset(QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis "
                                                        "WHERE Offerta_id = ? AND Modul_id = ?"),
                                         db::RecordsetType::Snapshot, {offerId, modulId});
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant vars = rs->value(1);
            // A module with NULL Variables counts as not marked.
            if (!common::isNull(vars)) {
                const double v = vb::Round(common::ValNum(common::VarGet(kIsErrors, vars.toString())));
                if (v == 1)
                    marked << rs->value(0).toString();
            }
            if (!all)
                break;
        }
    } catch (...) {
        // Unknown marks must not pass for clean ones.
        return std::nullopt;
    }
    return marked.join(QStringLiteral(", "));
}

// An empty text means that no module is marked, so a failed read must not give one: nullopt
// becomes "?".
QString isErrorsRefusal(const std::optional<QString>& marks)
{
    if (!marks)
        return QStringLiteral("?");
    return marks->trimmed();
}

// Reads offers parted by semicolons, each with an optional module list. "12;15(1,3)" gives offer
// 12 without a list and offer 15 with modules 1 and 3; "15()" has a list that names no module, so
// locking it changes nothing.
QList<SelectionItem> parseReportSelection(const QString& selection)
{
    QString text = selection;
    text.remove(u' ');
    QList<SelectionItem> items;
    for (const QString& item : text.split(u';', Qt::SkipEmptyParts)) {
        SelectionItem s;
        const qsizetype open = item.indexOf(u'(');
        if (open < 0) {
            s.offerId = selectionNumber(item);
        } else {
            s.offerId = selectionNumber(item.left(open));
            s.allModules = false;
            qsizetype close = item.indexOf(u')', open + 1);
            // A list without its closing bracket runs to the end of the item: "15(1,3" reads like
            // "15(1,3)".
            if (close < 0)
                close = item.size();
            for (const QString& m : item.mid(open + 1, close - open - 1).split(u',', Qt::SkipEmptyParts))
                s.modules << selectionNumber(m);
        }
        items << s;
    }
    return items;
}

// Locks the selected modules in one transaction, committed after the last of them. The count is of
// writes, so a module named twice in the selection counts twice.
LockOutcome set_Lock_Offer(db::Database& offersDb, const QString& selection, int32_t openOffer, int32_t openModul)
{
    LockOutcome out;
    // Held apart from out until the commit has gone through, so a failed run does not report the
    // open module as locked.
    bool openLocked = false;
    try {
        db::Transaction t = offersDb.transaction();
        for (const SelectionItem& item : parseReportSelection(selection)) {
            QList<int32_t> modules = item.modules;
            if (item.allModules) {
                auto rs = offersDb.openRecordset(
                    QStringLiteral("SELECT Modul_id FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id"),
                    db::RecordsetType::Snapshot, {item.offerId});
                // The ids are read out in full before the offer's first update, so this walk does
                // not run over rows that are being changed.
                for (; !rs->eof(); rs->moveNext())
                    modules << rs->value(0).toInt();
            }
            for (int32_t modul : std::as_const(modules)) {
                const QVariant vars = offersDb.scalar(
                    QStringLiteral("SELECT COALESCE(Variables, '') FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                    {item.offerId, modul});
                if (!vars.isValid())
                    continue;  // no such module
                offersDb.execute(
                    QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = ? AND Modul_id = ?"),
                    {common::VarSet(kLockFlag, 1, vars.toString()), item.offerId, modul});
                ++out.locked;
                if (item.offerId == openOffer && modul == openModul)
                    openLocked = true;
            }
        }
        t.commit();
    } catch (const db::DbError& e) {
        out.error = e.message();
        // The count so far belongs to updates that were not committed, so it goes back to 0.
        out.locked = 0;
        return out;
    } catch (const std::exception& e) {
        out.error = QString::fromLocal8Bit(e.what());
        out.locked = 0;
        return out;
    }
    out.ok = true;
    out.openModuleLocked = openLocked;
    return out;
}

}  // namespace vx::catalogue
