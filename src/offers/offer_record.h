#pragma once
// The offer record: moving the open offer (CurOfferId, OfferRec and the
// offer's copy of its price scheme) between memory and its Offerta_propertis
// row, starting a new offer, the lock query, and the fresh copy of a scheme
// of Config.mdb for a new offer.
//
// The open offer is the module storage's session (record.Offerta_id is
// CurOfferId, offer is OfferRec, scheme is OfferPriceScheme); the row is
// written through the same code as the module save's, so the two cannot
// disagree about a column or a key.

#include "model/module_storage.h"

#include <QString>

namespace vx::db {
class Database;
}

namespace vx::offers {

using model::ModuleSession;
using model::OfferPriceScheme;
using model::OfferRecord;
using model::StorageContext;

inline constexpr const char* kOfferWindow = "Propertis_Offerta_Form";

// The one lock rule of offers and modules: a lock_flag value, rounded half
// to even, locks when it is not 0 (0.5 does not lock, -1 does). A text that
// is no number reads 0.
bool lockFlagLocks(const QVariant& lockFlag);

enum class OfferSave {
    Saved,       // the row was written
    NoModules,   // the offer has no module row: nothing written, nothing said
    Refused,     // offer 0 or a failure: logged, nothing written
};

// Offerta_propertis_save: the open offer into its row (one transaction), the
// scheme's name into the setting Formula, the offer shown (text 45). A row
// that holds the offer as it is stays untouched, and so does the setting.
OfferSave Offerta_propertis_save(StorageContext& ctx, ModuleSession& s);

// Offerta_propertis_load: the row of offer n into a fresh offer record and
// scheme; the open offer is replaced only when the whole row reads. False
// (logged) when there is no row or it cannot be read.
bool Offerta_propertis_load(StorageContext& ctx, ModuleSession& s, int32_t offerId);

// Offerta_Propertis_New: OfferRec for a new offer (CurOfferId and moddate
// kept) and the scheme named by the setting Formula through LoadOpM. Writes
// no database.
void Offerta_Propertis_New(StorageContext& ctx, ModuleSession& s, db::Database* configDb);

// Offerta_Locked: whether the offer's row is locked. No row: false. A text
// that is no number, an empty lock_flag or a failure: true.
bool Offerta_Locked(db::Database* offersDb, const QString& offerId);

// The lock rule of every command that changes or deletes stored modules
// (Module › Delete, Save as, the exchange's delete, every save of the open
// module, the command files): what stands in the way
// of changing module modulId of the offer (Write: replaced, or added when
// it has no row), or of deleting it (Delete; modulId 0: the whole offer).
enum class ModuleChange { Write, Delete };
enum class StoredLock {
    None,
    Offer,   // the offer's record is locked
    Module,  // a module that would change or go is locked, or a new one would
             // join an offer whose modules are all locked
};
// Only a lock read as set is a lock: it throws (DbError or another
// exception) when the offer's record or its modules cannot be read, or no
// offers database is open.
StoredLock storedModulesLock(db::Database* offersDb, int32_t offerId, int32_t modulId, ModuleChange change);
// The refusal that Module › Delete shows: this language text of the window
// kLockTextWindow (0 for None).
inline constexpr const char* kLockTextWindow = "Open_offerta_Form";
int storedLockText(StoredLock lock);

// LoadOpM: a fresh copy of the formuli row of that name (first found), with
// no results and AdditionalAccess 0. No row: warning 1104 and an empty scheme.
OfferPriceScheme LoadOpM(StorageContext& ctx, db::Database* configDb, const QString& name);

}  // namespace vx::offers
