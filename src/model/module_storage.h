#pragma once
// Module storage: moving the open module between the work database
// (Working_table and the in-memory records) and the offers database (Main,
// Modul_propertis, Offerta_propertis), deleting modules and offers, starting
// a new module, and the recovery copy that brings the open module back after
// a crash.
//
// Every operation that writes runs in one transaction: a failure leaves the
// stored module, its record, the offer record and the additional costs as
// they were, is logged with the operation's name and is returned as false.
// A failed open keeps the previous module open. Element rows are copied by
// column name once Main is checked to begin with Offerta_id, Modul_id and
// the columns of Working_table in order.

#include "model/charge_currency.h"
#include "model/model_log.h"
#include "model/module_record.h"
#include "model/working_table.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>

namespace vx::db {
class Database;
class Recordset;
}
namespace vx::common {
class UserSettings;
}

namespace vx::model {

class UndoSnapshots;

// What module storage shows of the open module; the main window and the
// drawing window implement it, tests record it. Panels are those of the
// main window's bottom status bar.
class ModuleDisplay {
public:
    virtual ~ModuleDisplay() = default;
    // The drawing window's inner size in its drawing units.
    virtual QSizeF drawingArea() const { return {}; }
    virtual void setDrawCaption(const QString&) {}
    virtual void setStatusText(int /*panel*/, const QString&) {}
    // Panel 10: the picture of the dimension display (1, 2 or 3).
    virtual void setDimensionPicture(int) {}
    virtual void enableStatusPanel(int /*panel*/) {}
};

// What the summary text (statinfo) is made of: the descriptions of the
// construction's profiles, glass packs, kits, sills, blinds and nets.
struct ModuleExtendedTexts {
    QString profileSystem, profileColour, profileList;
    QString glassList;
    QString kitList, kitColour;
    QString sillList, blindsList, mosquitoList;
};

// The category totals of the offer's price scheme priced for the module, in
// the order GlazTotal, GlazOwnTotal, HardwareTotal, BlindTotal,
// BlindOwnTotal, MosqTotal.
using CategoryTotals = std::array<double, 6>;

// The open module and offer as module storage keeps them. record.Offerta_id
// and record.Modul_id are CurOfferId and CurModulId.
struct ModuleSession {
    ModuleRecord record;
    OfferRecord offer;
    OfferPriceScheme scheme;
    double DrawScale = 1;
    QString SelectedIds;
    // The undo position the recovery found stored with the rows.
    int32_t UndoPos = 0, UndoCount = 0;
    bool UnsavedChange = false;
    // The lock the user asked for in the module price window: 1 locks the
    // module at its next save into the offers database. It belongs to the
    // module shown: a save of it or the open of another module ends it.
    int16_t LockRequest = 0;

    int32_t CurOfferId() const { return record.Offerta_id; }
    int32_t CurModulId() const { return record.Modul_id; }
};

// What the operations work with. offersDb may be null before the shared
// databases are open; an operation that needs it then fails with a message.
struct StorageContext {
    db::Database& workDb;
    db::Database* offersDb = nullptr;
    common::UserSettings& settings;
    LogSink log;
    std::function<QString(const QString& window, int number)> langText;
    std::function<QDateTime()> now;
    ModuleDisplay* display = nullptr;
    // Optional services of other subsystems: without them the summary text
    // has only the comment and the price-policy check is skipped.
    std::function<ModuleExtendedTexts(const ModuleSession&)> extendedInfo;
    std::function<CategoryTotals(const ModuleRecord&, const OfferPriceScheme&)> priceCategories;
    bool AutomaticExportMode = false;
    // Today's relations of the currencies: a store of the module or of the
    // offer counts their charges at them and fixes them on the charge rows
    // (model/charge_money.h). None: the charges are stored as they are.
    std::function<ChargeCurrencies()> currencies;
};

// --- the operations -------------------------------------------------------

// Modul_save: the open module (Working_table, record, offer record) replaces
// what the offers database held for it; the stored keys of Variables that
// the record does not own, the error mark among them, stay. False (logged)
// on zero ids, a column mismatch or any failure; nothing of it is then stored.
// What the database already holds as it is stays untouched: a module whose
// rows, record and summary text are stored as they are keeps them and their
// date, an offer row is written only in the values that change (dated then,
// and whenever its module changed), and a save that changes nothing writes
// nothing, the settings included.
bool Modul_save(StorageContext& ctx, ModuleSession& s);
// Whether Modul_save would write nothing now (the open module and its offer
// are stored as they are); false when it could not tell.
bool moduleSaveWritesNothing(StorageContext& ctx, const ModuleSession& s);
// The main window's texts that tell of a module that was not saved: the
// start of the logged line and of the box (the reason follows), and the
// box's last line.
inline constexpr int kTextModuleNotSaved = 162;
inline constexpr int kTextModuleStaysOpen = 163;

// What a step that puts another module into the work database (an open, a
// new module, the user's module put back after a run) stores with its rows,
// in the same one transaction, so that a restart after a kill or a failed
// write finds rows, record and undo history of one and the same module:
// the old one whole or the new one whole.
struct ModuleStep {
    // Emptied: its snapshots are of the module before. Null: the caller's.
    UndoSnapshots* history = nullptr;
    // The recovery copy of the new module. None for a module a run opens:
    // the user's module is kept meanwhile, and a restart brings that back.
    bool recoveryCopy = false;
    // The caller's own writes after the rows (the drawing's recalculation);
    // it may change the session the copy is written from. It throws to
    // fail the step.
    std::function<void()> alsoStore;
};

// The module of s becomes the work database's in one transaction:
// writeRows, then the step's own writes, the history emptied and the copy
// of s. Throws: the work database then holds the module before whole, and
// the history in memory is as it was (s is the caller's to put back).
void storeModuleStep(StorageContext& ctx, ModuleSession& s, const ModuleStep& step,
                     const std::function<void()>& writeRows);

// Modul_open: Working_table, the record and the offer record of a stored
// module, with what the step stores with them. False (logged) when it cannot
// be read or stored whole: the previous module stays open, Working_table,
// its undo history and its recovery copy included.
bool Modul_open(StorageContext& ctx, ModuleSession& s, int32_t offerId, int32_t modulId,
                const ModuleStep& step = {});

// Modul_Delete: one module of an offer; with keepOffer false the offer record
// (and, unless busy, all its additional costs) goes with its last module.
bool Modul_Delete(StorageContext& ctx, int32_t offerId, int32_t modulId, bool keepOffer,
                  bool keepAdditionalCosts = false);
// Offerta_Delete: an offer with all its modules, and its additional costs
// unless they are to be kept.
bool Offerta_Delete(StorageContext& ctx, int32_t offerId, bool keepAdditionalCosts = false);

// Modul_New_Working: Working_table holds the root cell of the module size
// with the glass pack as its fill, with what the step stores with it; the
// record gets the new-module defaults. The caller applies the options
// panel's choice, recalculates and draws. Returns the construction written.
// Throws DbError (the caller reports it) with s as it was.
Construction Modul_New_Working(StorageContext& ctx, ModuleSession& s, const QString& glassPack,
                               const ModuleStep& step = {});

// Modul_Propertis_New: the new-module defaults (ids, size, Modul_Count and
// Id_Counter are the caller's), the scale, the status bar and the caption.
void Modul_Propertis_New(StorageContext& ctx, ModuleSession& s);

// Modul_propertis_save: the recovery copy of the open module and offer in
// the work database, and the dimension switches in the settings. One
// transaction: a failure keeps the previous copy (logged, false). The undo
// position is no part of it: each step stores it with its rows. A module a
// run kept is void once a copy is written: Working_table holds the module.
bool Modul_propertis_save(StorageContext& ctx, const ModuleSession& s);

// A step that writes the offers database and gives the open module other
// numbers (Save as; a delete of the open module, which leaves it none:
// 0 / 0) tells the work database first, in one transaction: the recovery
// copy of before, and beside it the copy of after. Then offersStep runs (its
// own transaction of the offers database; false or a throw: nothing of it
// stored, logged), and the copy of after is dropped when it stored nothing.
// Once it is stored the copy of after becomes the recovery copy, with the
// snapshots gone (with history), as the offers step left it (its dates).
// Cut short between the two, a start asks the offers database which one
// holds (Modul_propertis_Recovery_load): the module before with its undo
// history while the step is not stored there, else the module after whole.
// So a kill or a failed write at any point leaves no start that brings the
// module back under the numbers of a module it would write over, or of one
// deleted, or under the copy's numbers without what the step stored. The
// history in memory is emptied once the offers step is stored.
enum class OpenModuleNumbers {
    NotDone,         // nothing stored: before holds, in the work database too
    Done,            // stored, the work database's side whole
    CopyNotWritten,  // stored, but the last copy failed (logged): a start finds the step
                     // stored and brings back the module under the new numbers
};
OpenModuleNumbers changeOpenModuleNumbers(StorageContext& ctx, const char* step, const ModuleSession& before,
                                          ModuleSession& after, UndoSnapshots* history,
                                          const std::function<bool()>& offersStep);

// Module > Save as's storage: copy (the open module of s under the target's
// numbers, with the target offer's record where it is taken) stored
// unlocked through changeOpenModuleNumbers; in the offers database's one
// transaction withinOffers runs first (a throw undoes it all), then the
// module is saved, then afterStore (false undoes it all). Once stored, s is
// the copy as saved.
OpenModuleNumbers storeModuleAs(StorageContext& ctx, ModuleSession& s, ModuleSession copy, UndoSnapshots* history,
                                const std::function<void()>& withinOffers, const std::function<bool()>& afterStore);

enum class RecoveryOutcome {
    Nothing,        // a clean exit: nothing to bring back
    Restored,       // module and offer restored
    WithoutOffer,   // the construction and module restored; the offer copy was missing
    Failed,         // the copy could not be read; nothing changed (logged)
};

// Modul_propertis_Recovery_load: brings back the module left in the work
// database (the user's module a run kept, when the run was cut short; it
// is put back first; of a Save as or delete cut short, the module the offers
// database holds the step for). Reconciles what a crash may have left half-written:
// IdCounter at least the highest Id + 1, size and corners from the root
// cell, the undo position stored with the rows within the snapshot tables
// present. The caller recalculates and draws when the outcome is Restored
// or WithoutOffer.
RecoveryOutcome Modul_propertis_Recovery_load(StorageContext& ctx, ModuleSession& s);

// The orderly shutdown's part: the construction and the recovery copy
// emptied, and a module kept for a run dropped.
void clearRecoveryCopy(db::Database& workDb);

// A run that opens other modules (documents, reports, an offer copy) keeps
// the user's module in the work database meanwhile: its rows and recovery
// copy as they are now (the copy of s written first), in one transaction.
// Until the put back, a restart brings back this module, not the one the
// run has open, and without the undo history a run's first open empties.
// False (logged) when it could not be stored.
bool keepUserModule(StorageContext& ctx, const ModuleSession& s, const Construction& rows);
// Whether a run keeps the user's module in the work database now.
bool userModuleKept(db::Database& workDb);
// The kept module back as the open one, with what the step stores with it
// and its recovery copy (which ends the keeping): one transaction. False
// (logged) when it could not be stored: the work database then still holds
// the kept module for a restart, and s is as it was.
bool putBackUserModule(StorageContext& ctx, ModuleSession& s, const Construction& rows, const ModuleStep& step);
// A kept module of a run cut short (killed, or its put back failed) back in
// the construction and recovery copy, in one transaction; nothing when none
// is kept. Throws DbError.
void restoreKeptModule(db::Database& workDb);

// --- the offer row, shared with the offer record's own operations ---------

// The offer's row (current row of an Offerta_propertis cursor of the offers or
// work database) into fresh records: rec and scheme are assigned only when the
// whole row reads. A Null client reads empty, a Null or empty date part 0.
// Throws for a value out of its type's range.
void readOfferRow(const db::Recordset& row, OfferRecord& rec, OfferPriceScheme& scheme, int32_t& offerId);
// Writes the open offer's row inside the caller's transaction (made when
// missing, with today's date; Add_money and the comments come from the
// session's record). A stored row takes only the values that change, with
// the date; one that changes in nothing is left as it is unless stamp asks
// for the date. Returns the offer record to keep once committed; written
// tells whether the row was written.
OfferRecord saveOfferRow(StorageContext& ctx, db::Database& offers, const ModuleSession& s, bool stamp = false,
                         bool* written = nullptr);
// The fixing moment of the charges' rates: a store of the module (withModule)
// and of its offer takes their charges at today's relations (ctx.currencies).
// Where a charge row in another currency does not hold today's relation
// yet, the record's extra money becomes its charges' sum at them, to the
// cent (a record without charge rows keeps its own), and true tells the
// store to write the relations (fixTodaysCharges) inside its transaction.
bool takeTodaysCharges(StorageContext& ctx, db::Database& offers, ModuleSession& s, bool withModule);
void fixTodaysCharges(StorageContext& ctx, db::Database& offers, const ModuleSession& s, bool withModule);
// The open offer in status panel 1 (the language text numbered textNumber
// and the offer) and in the drawing window's caption.
void showOffer(StorageContext& ctx, const ModuleSession& s, int textNumber);
// The module of the session in the status bar and the drawing window's
// caption, as opening it shows them (a module put back after a run that
// opened others).
void showModuleState(StorageContext& ctx, const ModuleSession& s);

// --- pieces with rules of their own (pure) ---------------------------------

// The drawing scale: the module's limiting side takes 83 % of the window's
// matching side. A zero or negative module size or window keeps 1.
double fitDrawScale(int32_t width, int32_t height, QSizeF window);

// The summary text of a saved module. T(n) gives the report texts.
QString buildStatinfo(const QString& comment, const ModuleExtendedTexts& t,
                      const std::function<QString(int)>& T);

// The price-policy check: the "File" message numbers (6 glass, 7 hardware,
// 8 nets, 9 blinds) of the categories that have items but no price, in the
// order of the check.
QList<int> pricePolicyWarnings(const ModuleRecord& r, const CategoryTotals& totals);

// The drawing window's caption of a module.
QString moduleCaption(const std::function<QString(const QString&, int)>& langText, int32_t offerId,
                      int32_t modulId);

// Main begins with Offerta_id, Modul_id and Working_table's columns in
// order; otherwise the text names the first column that differs.
QString checkMainColumns(db::Database& workDb, db::Database& offersDb);

}  // namespace vx::model
