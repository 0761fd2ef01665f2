#pragma once
// The module record: the open module's properties (ids, size, corners, id
// counter, comment, dates, measured totals, prices, thermal values,
// production dates, dimension switches) as one typed record, and the one
// table that binds each field to its Modul_propertis column or to its key of
// the row's Variables text. The module save, the module open, the recovery
// copy and its load all go through these tables, so a field cannot be written
// by one and forgotten by another.
//
// Also here: the offer record (OfferRec) and the offer's price scheme values
// that the recovery copy keeps beside the module, with the 91 keys of the
// offer's Variables text.

#include "common/offer_record.h"
#include "model/modul_corners.h"
#include "common/price_scheme_record.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vx::db {
class Recordset;
}

namespace vx::model {

struct ModuleRecord {
    // --- columns, in the order the save writes them ---
    int32_t Offerta_id = 0;  // CurOfferId
    int32_t Modul_id = 0;    // CurModulId
    ModuleShape shape;       // X_Dim, Y_Dim (ModulSize) and ModulCorners
    int16_t Modul_Count = 0;
    double m2_fix = 0, m2_open = 0;
    int32_t Id_Counter = 0;  // IdCounter: the id the next element gets
    int16_t Braders_index = 0;
    QString comment;
    double Add_money = 0;
    QString Comment_add_money;
    double Base_profiles_price = 0, Base_profiles_brack = 0;
    double Accessories_price = 0, Accessories_brack = 0;
    double Gl_packed_price = 0, Gl_packed_brack = 0;
    double Frames = 0, Nuts = 0, l = 0;
    double price_correction = 0;
    QString crdate, moddate;  // not in the column table: the save stamps them

    // --- keys of Variables ---
    double Modul_L_Frame = 0, Modul_L_Beam = 0, Modul_L_Wing = 0;
    int16_t Modul_Robot = 0;
    double Modul_frames_W = 0, Modul_frames_C = 0, Modul_Wings_Hardware = 0, Modul_Beams = 0;
    double Modul_LiR = 0;
    double Modul_L_SLM = 0, Modul_L_Frame_SLM = 0, Modul_L_Beam_SLM = 0, Modul_L_FlyBeam_SLM = 0,
           Modul_L_Wing_SLM = 0;
    double Modul_M2_GL = 0, Modul_N_GL = 0, Modul_M2_GLiR = 0, Modul_N_GLiR = 0;
    double Modul_M2_OPGL = 0, Modul_N_OPGL = 0, Modul_N_OPGLiR = 0, Modul_M2_OPGLiR = 0;
    double Modul_Gl_packedOP_price = 0, Modul_Gl_packedOP_brack = 0;
    double Modul_Gl_packedOwn_MatVal = 0, Modul_Gl_packedOwn_LabourVal = 0,
           Modul_Gl_packedOwn_MontVal = 0, Modul_Gl_packedOwn_ProfitVal = 0,
           Modul_Gl_packedOwn_Total = 0;
    double Modul_Blinds_price = 0, Modul_Blinds_brack = 0, Modul_N_Blinds = 0, Modul_M2_Blinds = 0;
    double Modul_BlindsOP_price = 0, Modul_BlindsOP_brack = 0, Modul_N_OPBlinds = 0,
           Modul_M2_OPBlinds = 0;
    double Modul_BlindOwn_MatVal = 0, Modul_BlindOwn_LabourVal = 0, Modul_BlindOwn_MontVal = 0,
           Modul_BlindOwn_ProfitVal = 0, Modul_BlindOwn_Total = 0;
    double Modul_Mosquito_price = 0, Modul_Mosquito_brack = 0, Modul_M2_Mosquito = 0,
           Modul_N_Mosquito = 0;
    double Modul_M2_OPMosquito = 0, Modul_N_OPMosquito = 0, Modul_MosquitoOP_price = 0,
           Modul_MosquitoOP_brack = 0;
    double Modul_MosquitoOwn_MatVal = 0, Modul_MosquitoOwn_LabourVal = 0,
           Modul_MosquitoOwn_MontVal = 0, Modul_MosquitoOwn_ProfitVal = 0,
           Modul_MosquitoOwn_Total = 0;
    double Modul_Sill_price = 0, Modul_Sill_brack = 0, Modul_N_Sill = 0, Modul_Lt_Sill = 0;
    double Modul_SillOP_price = 0, Modul_SillOP_brack = 0, Modul_N_OPSill = 0, Modul_Lt_OPSill = 0;
    double Modul_SillOwn_MatVal = 0, Modul_SillOwn_LabourVal = 0, Modul_SillOwn_MontVal = 0,
           Modul_SillOwn_ProfitVal = 0, Modul_SillOwn_Total = 0;
    // Carried over only: the module price window reads them, nothing computes them.
    double Modul_SillMatVal = 0, Modul_SillLabourVal = 0, Modul_SillMontVal = 0,
           Modul_SillProfitVal = 0, Modul_SillTotal = 0;
    double Modul_Mont_Len = 0;
    int16_t lock_flag = 0;
    double Modul_Hardware_price = 0, Modul_Hardware_brack = 0;
    // DimFlags: dimension chains of the drawing, the offer pictures, the scheme pictures.
    int16_t Draw_Dimensions = 0, Offer_Dimensions = 0, Scheme_Dimensions = 0;
    double Modul_KoefHotPriemAll = 0, Modul_koefHotPremDog = 0, Modul_koefHotPremGlass = 0,
           Modul_koefHotPremGlassHold = 0;
    double Modul_koefHotPrem_M2_Dograma = 0, Modul_koefHotPrem_M2_GL_Vizi = 0,
           Modul_koefHotPrem_L_GL_Dista = 0;
    double Modul_koefHotPremDog_Hand = 0, Modul_koefHotPremGlass_Hand = 0,
           Modul_koefHotPremGlassHold_Hand = 0;
    double Modul_koefHotPremDog_HandFlag = 0, Modul_koefHotPremGlass_HandFlag = 0,
           Modul_koefHotPremGlassHold_HandFlag = 0;
    QString Modul_ConfirmDate, Modul_StartMakeDate, Modul_MakePeriod, Modul_FinishMakeDate;

    bool operator==(const ModuleRecord&) const = default;
    // Locked when lock_flag, rounded half to even, is not 0.
    bool locked() const { return lock_flag != 0; }
};

// How a stored value is written and read back.
enum class RecordValue : int8_t {
    Int32,          // rounded half to even; Null or out of range is refused
    Int16,          // the same, 16-bit
    Double,         // Null is refused
    Text,           // Null reads as empty text
    LeadingInt16,   // leading number of the text ("2.0" -> 2), 0 when none; then 16-bit
    LeadingInt32,   // the same, 32-bit
    NumberOrZero,   // ValNum: Null or anything not a number reads 0
    KeyDouble,      // a Variables key: ValNum of its text, absent -> 0
    KeyInt16,       // a Variables key: ValNum rounded half to even, 16-bit
    KeyText,        // a Variables key: its text, absent -> empty
};

struct RecordField {
    const char* name;
    RecordValue type;
    QVariant (*get)(const ModuleRecord&);
    void (*set)(ModuleRecord&, const QVariant&);  // from a value already converted by type
};

// The columns from Offerta_id to price_correction, in the order the save
// writes them (58). Variables, statinfo, crdate and moddate are not in it.
const std::vector<RecordField>& moduleRecordColumns();
// The 97 keys of the Variables text, in the order the save sets them.
const std::vector<RecordField>& moduleRecordKeys();

// A stored record that cannot be read: the offer, the module and the column
// or key are named in the text.
class RecordValueError : public std::runtime_error {
public:
    RecordValueError(int32_t offerId, int32_t modulId, const QString& field, const QString& why);
    const QString& field() const { return m_field; }
private:
    QString m_field;
};

// One stored value converted by its rule; throws RecordValueError (offer and
// module given for the text).
QVariant convertRecordValue(const RecordField& f, const QVariant& raw, int32_t offerId, int32_t modulId);

// The Variables text with every key of the record set by VarSet, starting
// from existing (empty for a new row): lines of other keys stay where they are,
// and so does a key that holds its value already (storedKeyHolds), in its
// stored form. Values are written in VarSet's exact form, so texts come back
// as they were.
QString moduleVariablesText(const ModuleRecord& r, const QString& existing = QString());

// The lock rule of every reader of stored modules: lock_flag of a module's
// Variables text read as the record load reads it (a whole number, halves to
// even); locked when not 0. Throws RecordValueError when the load would
// refuse the value.
bool storedModuleLocked(const QString& variables, int32_t offerId = 0, int32_t modulId = 0);

// Reads the current row of a Modul_propertis cursor whole. Nothing of the
// result is used by the caller unless the whole row reads, so a bad row
// never leaves a half-changed record. Throws RecordValueError; DbError for a
// missing column. crdate and moddate are read as texts (Null -> empty).
ModuleRecord readModuleRecord(const db::Recordset& row);

// The keys of a Variables text into r, read as readModuleRecord reads them.
// A key whose value that reader would refuse leaves its field as it was and
// is named in the result; the other keys are read all the same.
QStringList readModuleRecordKeys(ModuleRecord& r, const QString& variables);

// Sets the current (added or edited) row of a Modul_propertis cursor: the
// column table, then Variables from the row's text so far. statinfo, crdate
// and moddate are the caller's.
void writeModuleRecord(db::Recordset& row, const ModuleRecord& r);

// A stored record row as a save compares and replaces it: its column values
// by the column table's names, and its Variables text.
QVariantHash moduleRecordValues(const db::Recordset& row);
// Whether the stored row holds r as writeModuleRecord would write it (its
// dates aside): every column and every key of the record, judged by
// storedHolds and storedKeyHolds (common/stored_holds.h).
bool moduleRecordHolds(const QVariantHash& stored, const ModuleRecord& r);
// writeModuleRecord for a row that replaces the stored one: a column the
// stored row still holds keeps its stored value (a Null comment stays Null,
// a price all its digits), and of its Variables only the keys that changed
// are set.
void writeModuleRecord(db::Recordset& row, const ModuleRecord& r, const QVariantHash& replaced);

// ---------------------------------------------------------------------------
// The offer record and the offer's price scheme values.

// The offer's price scheme copy and its record are the pricing code's and the
// program state's types.
using OfferPriceScheme = pricing::Price_Scheme;
using OfferRecord = common::OfferRecord;

// The offer's Variables text: the 91 keys (scheme name and note, the six
// groups, earnest, correction, additional-accessories option) set in order
// by VarSet over existing, values in the exact form; as with the module's
// text, a key existing holds already keeps its stored form, and a text that
// holds every key comes back as it is.
QString offerVariablesText(const OfferPriceScheme& s, const OfferRecord& rec,
                           const QString& existing = QString());
// Whether an offer's stored Variables text reads as the open offer: every
// key it holds holds its value, and a key it lacks is one whose value its
// readers take for an absent key (an empty text, a number 0).
bool offerVariablesHold(const OfferPriceScheme& s, const OfferRecord& rec, const QString& stored);
// The 91 key names in that order.
const QStringList& offerVariablesKeys();
// The scheme values from an offer's Variables text (absent keys: empty, 0).
OfferPriceScheme offerSchemeFromText(const QString& variables);

}  // namespace vx::model
