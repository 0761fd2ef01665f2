#pragma once
// Calc_Offera_Price: every unlocked module of the open offer opened,
// recalculated, priced and saved again, in module order; and setModulDates,
// the production dates of one stored module.
//
// The operations on the open module belong to module storage, geometry and
// the drawing window; they come in as functions, so the loop can be driven
// by recording stubs. Input is blocked while the loop runs.

#include "model/model_log.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::model {
struct ModuleRecord;
}

namespace vx::pricing {

struct OfferRepricing {
    db::Database* offersDb = nullptr;
    int32_t CurOfferId = 0;
    model::EngineLog* log = nullptr;
    std::function<QString(const QString& form, int id)> langText;

    // The open module's lock, as its record holds it, and whether it holds
    // what its stored rows lack (unset: nothing): only then is the user asked
    // to save it first.
    std::function<bool()> openModuleLocked;
    // The lock rule of the stored module (its offer's record too); without
    // it only the module's own lock_flag counts. It throws when the locks
    // cannot be read: the run ends there with the failure.
    std::function<bool(int32_t offerId, int32_t modulId)> storedLocked;
    std::function<bool()> openModuleUnsaved;
    // The question about a locked open module's unsaved changes, as every
    // command that would replace it asks it: vbNo goes on, any other answer
    // stops the run (Yes has opened Save as for them).
    std::function<int()> askLockedOpenModule;
    // MsgBoxOrLog with Yes, No and Cancel; the silent answer is 7 (No).
    std::function<int(const QString& question)> ask;
    // Modul_open; false when the module could not be opened.
    std::function<bool(int32_t offerId, int32_t modulId)> Modul_open;
    // The ids of the module that is open now.
    std::function<std::pair<int32_t, int32_t>()> currentIds;
    std::function<void()> Calc_From;  // from id 1, flag 0
    // Calc_Modul_price; false when it failed (the record keeps its prices).
    std::function<bool()> Calc_Modul_price;
    // Modul_save; false when it failed.
    std::function<bool()> Modul_save;
    // Marks or unmarks the module just saved by the problems of its price
    // and save, as every save that prices does; true when it is marked.
    std::function<bool(int32_t offerId, int32_t modulId)> Set_IsErrors;
    std::function<void(int16_t)> setModulBusy;
    // Visu_modul of the open module and the selection emptied.
    std::function<void()> redraw;
    std::function<void(bool blocked)> blockInput;
};

struct RepricingResult {
    bool ok = false;                // false: the loop itself failed (logged), or was cancelled; no redraw
    bool cancelled = false;         // cancelled at the question, or the save it asked for failed: nothing was opened
    QList<int32_t> saved;           // modules priced and saved, in order
    QList<int32_t> marked;          // of those, saved with the error mark (an item left out, say)
    QList<int32_t> locked;          // left as stored
    QList<int32_t> failed;          // open, price or save failed: not saved (logged)
};

RepricingResult Calc_Offera_Price(const OfferRepricing& ops);

// Stamps today's date (from now), the start date and the period into the
// stored module's Variables; the open module's record gets them too when
// it is that module. Nothing when start is empty or no row has the ids.
// False (logged) on a failure; the row is then unchanged.
bool setModulDates(db::Database& offersDb, model::ModuleRecord* openRecord, int32_t offerId, int32_t modulId,
                   const QString& start, const QString& period, const std::function<QDateTime()>& now,
                   model::EngineLog& log);

}  // namespace vx::pricing
