#pragma once
// Module storage in the workstation: the open module's record kept beside
// the construction the drawing edits, Module > New and Save, the recovery
// copy after each release in the drawing window and its load at start-up,
// and the open that the open dialog calls. Ids, size, scale and dimension
// switches are handed between the program state, the drawing and the record
// at each step.

#include "common/program_state.h"
#include "model/module_storage.h"
#include "offers/offer_record.h"
#include "shell/shell_context.h"

#include <functional>

class QWidget;

namespace vx::drawing {
struct DrawingState;
}

namespace vx::shell {

class DrawingWorkbench;
class MainFormModel;

class ModuleStorageShell : public OpenModule, public model::ModuleDisplay {
public:
    ModuleStorageShell(ShellContext ctx, MainFormModel& form, DrawingWorkbench& bench,
                       std::function<QWidget*()> drawWindow);

    model::ModuleSession& session() { return m_s; }
    // The category totals of the save's price-policy check; unset: no check.
    std::function<model::CategoryTotals(const model::ModuleRecord&, const model::OfferPriceScheme&)> priceCategories;

    // Start-up hooks.
    void Modul_Propertis_New();
    void Modul_propertis_Recovery_load();
    // The storage step of every save of the open module (Module > Save, the
    // offer's repricing, the production order, the report runs); false when
    // nothing was stored (logged). A save that the lock rule of the stored
    // modules refuses (offers::storedModulesLock) writes nothing.
    bool Modul_save();
    // Whether Modul_save would write nothing now: the open module and its
    // offer are stored as they are.
    bool savesNothing();
    // The line the last Modul_save logged first, empty after one that stored.
    const QString& lastSaveFailure() const { return m_lastSaveFailure; }
    // The open dialog's open: the module, then its recalculation and
    // drawing, an empty selection, no undo history and the recovery copy.
    // A run that opens module after module and puts the user's module back
    // at its end takes no recovery copy of each (recoveryCopy false).
    // Such a run draws only the module it puts back (draw false).
    bool openModule(int32_t offerId, int32_t modulId, bool recoveryCopy = true, bool draw = true);
    // The module dialog's Save as: the open module stored as (offerId,
    // modulId), unlocked, with its undo history emptied, as one step across
    // the two databases (model::changeOpenModuleNumbers); with
    // takeOfferRecord the target offer's stored record becomes the open
    // offer first. In the offers database's one transaction withinOffers
    // runs before the rows are written (a throw undoes it all) and afterStore
    // once they are (false undoes it all). Not done: the numbers stay.
    model::OpenModuleNumbers saveModuleAs(int32_t offerId, int32_t modulId, bool takeOfferRecord,
                                          const std::function<void()>& withinOffers = {},
                                          const std::function<bool()>& afterStore = {});
    // Module and offer deletes of the module dialog. When the open module
    // is among the deleted, it is no longer stored: it keeps no numbers,
    // and the work database is told so before the offers database deletes.
    bool deleteModule(int32_t offerId, int32_t modulId);
    bool deleteOffer(int32_t offerId);
    // Inside the step in which the new-module dialog makes the root cell:
    // the record's defaults and the first recovery copy, stored with the
    // rows (a throw fails the step, with the open module's record as it
    // was). editRecord: the caller's changes to the new module's records
    // before the copy. Returns what puts the open module's record back when
    // the step fails after it.
    std::function<void()> newModuleCreated(int16_t modulCount, const std::function<void()>& editRecord = {});
    // After each release in the drawing window (afterEdit), and after an
    // open or a new module.
    void saveRecoveryCopy(bool afterEdit = true);

    // The offer window's calls: whether the last Modul_save stored the
    // module with its offer record, the offer record alone, and the open
    // module's lock flag.
    bool lastSaveStored() const { return m_lastSaveStored; }
    void forgetLastSave() { m_lastSaveStored = false; }
    offers::OfferSave Offerta_propertis_save();
    void setModuleLockFlag(int16_t flag);

    // The open module as the user has it, kept while a run loads other
    // modules (in the work database too, so that a restart during the run
    // brings it back), and put back afterwards with its changes and
    // selection (its undo history does not survive the run).
    struct KeptModule {
        model::ModuleSession session;
        model::Construction rows;
        QString selection;
        bool changed = false;
        bool unsaved = false;
    };
    KeptModule keepModule();
    void putBackModule(const KeptModule& kept);

    // A release in the drawing since the module was opened or last saved,
    // whether it changed the construction or only the selection.
    bool changed() const { return m_changed; }

    // OpenModule: the open module holds what its stored rows lack: its
    // construction changed since it was opened or last saved, or it was
    // never saved.
    bool unsaved() const override;
    // Its own lock flag, or the lock rule of the stored modules that a save
    // under its numbers would replace or join.
    bool locked() const override;
    QString lockRefusal() const override;
    QString lockUnread() const override;

    // ModuleDisplay.
    QSizeF drawingArea() const override;
    void setDrawCaption(const QString& text) override;
    void setStatusText(int panel, const QString& text) override;
    void setDimensionPicture(int picture) override;
    void enableStatusPanel(int panel) override;

private:
    // The lock rule for a save of the open module under its numbers. Throws
    // when the stored modules or the offer's record cannot be read.
    offers::StoredLock storedLock() const;
    QString lockText(offers::StoredLock lock) const;
    // The line that tells of a lock query that failed: the module was not saved, and why.
    QString lockQueryFailure(const std::exception& e) const;
    // What a step that makes another module the open one changes here and in
    // the program, to put back when the step fails.
    struct Held {
        model::ModuleSession session;
        int32_t offer = 0, modul = 0;
        common::DimFlags dims;
        model::OfferRecord offerRecord;
        model::OfferPriceScheme scheme;
        bool changed = false, neverStored = false;
        int64_t storedAt = 0, copiedAt = -1;
    };
    Held held() const;
    void restore(const Held& h);
    // The module brought back from the recovery copy has the rows its offer holds.
    bool recoveredAsStored() const;
    model::StorageContext context();
    // The description of the open module that a save writes into statinfo;
    // quiet: what the walk finds is not logged (a look before the save).
    model::ModuleExtendedTexts describeModule(const model::ModuleSession& s, bool quiet = false);
    // The program's and the drawing's side into the record, and back.
    void takeFromProgram();
    void giveToProgram(bool reloadRows);
    // A delete in the offers database (true: done); when it takes the open
    // module, the module's numbers go in the work database first.
    bool deleteStored(bool takesOpenModule, const std::function<bool(model::StorageContext&)>& remove);
    // The open module was deleted from the offers database.
    void forgetStoredModule();
    // The recovery copy alone, for the steps that make the module's state
    // rather than edit it (open, new, put back).
    void writeRecoveryCopy();
    // The drawing's count of construction changes (undo and redo included).
    int64_t changeCount() const;
    // stored: what the drawing holds now is what the offers database holds.
    void setStored(bool stored);

    ShellContext m_ctx;
    MainFormModel& m_form;
    DrawingWorkbench& m_bench;
    std::function<QWidget*()> m_drawWindow;
    model::ModuleSession m_s;
    bool m_changed = false;
    bool m_lastSaveStored = false;
    bool m_neverStored = false;
    QString m_lastSaveFailure;
    int64_t m_storedAt = 0;
    // The drawing's count of changes the recovery copy holds (-1: none yet).
    int64_t m_copiedAt = -1;
};

}  // namespace vx::shell
