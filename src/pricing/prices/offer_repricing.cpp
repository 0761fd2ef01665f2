#include "pricing/prices/offer_repricing.h"

#include "common/key_value_text.h"
#include "model/module_record.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

namespace vx::pricing {

namespace {

struct StoredModule {
    int32_t id = 0;
    QString variables;
};

// Input stays blocked for the whole loop, whatever way it ends.
struct InputBlock {
    const std::function<void(bool)>& block;
    explicit InputBlock(const std::function<void(bool)>& b) : block(b)
    {
        if (block)
            block(true);
    }
    ~InputBlock()
    {
        if (block)
            block(false);
    }
};

}  // namespace

RepricingResult Calc_Offera_Price(const OfferRepricing& ops)
{
    RepricingResult result;
    model::EngineLog quiet;
    model::EngineLog& log = ops.log ? *ops.log : quiet;
    InputBlock blocked(ops.blockInput);
    bool busy = false;
    try {
        if (!ops.offersDb)
            throw std::runtime_error("no offers database");
        const bool unsaved = ops.openModuleUnsaved && ops.openModuleUnsaved();
        const bool openLocked = ops.openModuleLocked && ops.openModuleLocked();
        if (unsaved && openLocked) {
            // No save stores a locked module under its numbers, and the run
            // would replace it: only No lets its changes go.
            const int answer = ops.askLockedOpenModule ? ops.askLockedOpenModule() : ui::vbNo;
            if (answer != ui::vbNo) {
                result.cancelled = true;
                return result;
            }
        } else if (unsaved) {
            const QString question = ops.langText ? ops.langText(QStringLiteral("Calc_Price"), 35) : QString();
            const int answer = ops.ask ? ops.ask(question) : ui::vbNo;
            // Cancel stops here: the run opens every module in turn, which
            // would drop the open module's unsaved changes.
            if (answer == ui::vbCancel) {
                result.cancelled = true;
                return result;
            }
            // Yes (or OK) saves first; No goes on and lets the run replace the
            // open module. A save that failed would lose the changes just the same.
            if ((answer == ui::vbYes || answer == ui::vbOK) && ops.Modul_save && !ops.Modul_save()) {
                result.cancelled = true;
                return result;
            }
        }
        // The list is read first: every save rewrites the offer's rows.
        QList<StoredModule> modules;
        {
            auto rs = ops.offersDb->openRecordset(
                QStringLiteral("SELECT Modul_id, Variables FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id"),
                db::RecordsetType::Snapshot, {ops.CurOfferId});
            for (; !rs->eof(); rs->moveNext()) {
                const QVariant v = rs->value(1);
                modules.append({rs->value(0).toInt(), v.isNull() ? QString() : v.toString()});
            }
        }
        for (const StoredModule& m : modules) {
            bool locked = false;
            try {
                locked = model::storedModuleLocked(m.variables, ops.CurOfferId, m.id) ||
                         (ops.storedLocked && ops.storedLocked(ops.CurOfferId, m.id));
            } catch (const model::RecordValueError& e) {
                // A record the load refuses cannot be opened either.
                log.error(QStringLiteral("Error Calc_Offera_Price") + QStringLiteral(" - ") +
                          QString::fromUtf8(e.what()));
                result.failed.append(m.id);
                continue;
            }
            if (locked) {
                result.locked.append(m.id);
                continue;
            }
            // Pricing another module than the one asked for would store its
            // prices under the wrong ids.
            const bool opened = ops.Modul_open && ops.Modul_open(ops.CurOfferId, m.id) &&
                                (!ops.currentIds || ops.currentIds() == std::pair<int32_t, int32_t>(ops.CurOfferId, m.id));
            if (!opened) {
                result.failed.append(m.id);
                continue;
            }
            if (ops.Calc_From)
                ops.Calc_From();
            if (ops.Calc_Modul_price && !ops.Calc_Modul_price()) {
                result.failed.append(m.id);
                continue;
            }
            if (ops.setModulBusy)
                ops.setModulBusy(-1);
            busy = true;
            const bool saved = ops.Modul_save && ops.Modul_save();
            if (ops.setModulBusy)
                ops.setModulBusy(0);
            busy = false;
            if (!saved) {
                result.failed.append(m.id);
                continue;
            }
            result.saved.append(m.id);
            // A price that left items out is no complete price: the mark says so.
            if (ops.Set_IsErrors && ops.Set_IsErrors(ops.CurOfferId, m.id))
                result.marked.append(m.id);
        }
        if (ops.Calc_From)
            ops.Calc_From();
        if (ops.redraw)
            ops.redraw();
        result.ok = true;
    } catch (const std::exception& e) {
        // No save stays under way after a failed one.
        if (busy && ops.setModulBusy)
            ops.setModulBusy(0);
        log.error(QStringLiteral("Error Calc_Offera_Price") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
    }
    return result;
}

bool setModulDates(db::Database& offersDb, model::ModuleRecord* openRecord, int32_t offerId, int32_t modulId,
                   const QString& start, const QString& period, const std::function<QDateTime()>& now,
                   model::EngineLog& log)
{
    if (start.isEmpty())
        return true;
    try {
        const QString confirmed = vb::dateText((now ? now() : QDateTime::currentDateTime()).date());
        auto tx = offersDb.transaction();
        auto rs = offersDb.openRecordset(
            QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
            db::RecordsetType::Dynaset, {offerId, modulId});
        if (rs->eof())
            return true;
        rs->edit();
        const QVariant current = rs->value(QStringLiteral("Variables"));
        QString text = current.isNull() ? QString() : current.toString();
        // As the module save writes them: the open record and the row agree.
        constexpr auto exact = common::VarValues::Exact;
        text = common::VarSet(QStringLiteral("Modul_ConfirmDate"), confirmed, text, exact);
        text = common::VarSet(QStringLiteral("Modul_StartMakeDate"), start, text, exact);
        text = common::VarSet(QStringLiteral("Modul_MakePeriod"), period, text, exact);
        rs->setValue(QStringLiteral("Variables"), text);
        rs->update();
        tx.commit();
        if (openRecord && openRecord->Offerta_id == offerId && openRecord->Modul_id == modulId) {
            openRecord->Modul_ConfirmDate = confirmed;
            openRecord->Modul_StartMakeDate = start;
            openRecord->Modul_MakePeriod = period;
        }
        return true;
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error setModulDates") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace vx::pricing
