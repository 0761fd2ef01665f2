#pragma once
// Fill_Report_Tables: turns the construction of the open module into the
// material rows of the report tables. Everything the run reads comes in
// through BomContext; the counters live in the caller's ReportState.
//
// Bad data never ends the run: an item that cannot be written is logged
// with its code and element, gets no row, and is listed in the result, so
// the price window and the documents can show that the module is
// incomplete. A database failure writes nothing, leaves the counters as
// they were and returns failure.

#include "formula/formula_vars.h"
#include "pricing/materials/report_tables.h"

#include <QHash>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::geometry {
struct GeometryContext;
}
namespace vx::model {
class Construction;
class EngineLog;
}

namespace vx::pricing {

// The pricing pass over the written rows; it runs inside the run's
// transaction, so its failure rolls the rows back too.
class ReportPricing {
public:
    virtual ~ReportPricing() = default;
    virtual void CalckFunctionsFillREport(db::Database& workDb) = 0;
};

// The machining operations' marking of profile rows: called for each
// accessory row with the rows the run has built so far.
class ProfileMarking {
public:
    virtual ~ProfileMarking() = default;
    virtual void MarkProfileForBrava(QList<ReportRow>& rows, const QString& accessoryId,
                                     const QString& elementKey, double opening) = 0;
};

// The record the run starts from is the module's (LoadF_Arg1 of the
// geometry's totals), so the caller computes the module first.
struct BomSettings {
    int32_t CarCells = 20;            // "CarCells": slots of one production cart
    bool UseRawMaterials = false;     // "Use raw materials" = 1
    bool CheckGW = false;             // "CheckGW" = 1
    bool AutoChangeHardware = false;  // "AutoChangeHardware" = 1: kits are checked against the openings
};

// "CarCells" as the settings give it; below 1 is refused (the default kept,
// false returned), since cart numbering divides by it.
bool setCarCells(BomSettings& settings, double value);

struct BomContext {
    db::Database* workDb = nullptr;
    db::Database* catalogDb = nullptr;
    db::Database* glazingDb = nullptr;  // none: every filling reads as an unknown pack
    const model::Construction* construction = nullptr;
    geometry::GeometryContext* geometry = nullptr;  // profiles, cut dimensions, language texts
    model::EngineLog* log = nullptr;

    int32_t CurOfferId = 0;
    int32_t CurModulId = 0;
    int32_t Modul_Count = 1;
    int16_t Modul_Robot = 0;
    int16_t Offerta_OutAditionalAccessories = 0;  // 1: the additional accessories are left out
    BomSettings settings;
    QChar decimalSeparator = u'.';

    ReportPricing* pricing = nullptr;         // none: rows stay unpriced
    ProfileMarking* profileMarking = nullptr; // none: no marking
};

// An item the run left out, with the code it was logged under.
struct SkippedItem {
    int32_t elementId = 0;
    int32_t code = 0;
    QString item;
    bool operator==(const SkippedItem&) const = default;
};

struct BomResult {
    bool ok = false;            // false: a database failure, nothing written
    int rowsWritten = 0;
    QList<SkippedItem> skipped;
    Formula_Vars vars;          // the record as the last element left it
};

// One catalogue accessory as the rows need it.
struct AccessoryItem {
    QString Id;
    QString calc_kod_m;
    QString Operations;
    int16_t Cut_Flag = 0;
    QString cuttingang;
    QString Catalog;
    QString Group;
    QString Gasket;
    QString Group2;
    QString Color;  // colour rules
};

struct KitItem {
    QString Kit_Name, Variables, Brak_group, Catalog, comment;
};
struct KitCell {
    double Lmin = 0, Lmax = 0, Hmin = 0, Hmax = 0;
    QString Lmin_text, Lmax_text, Hmin_text, Hmax_text;
    QString Price, money, Color, accessories;
};

struct SillItem {
    QString id, comment, Sillwidth, accessories, Variables;
};

struct GlassPack {
    QString Id, GWidth, comment, accessories, Variables;
};
struct GlassItem {
    QString Price, comment, money, Brak_group, f_flag;
};

// The catalogue rows the run reads, loaded once and matched ignoring case.
struct BomCatalogue {
    QHash<QString, AccessoryItem> accessories;  // by case-folded id
    QHash<QString, int16_t> groupOptim2pc;      // Group2 id (case-folded) -> Optim2pc
    QHash<QString, GlassPack> packs;            // gl_packed by case-folded Id
    QHash<QString, GlassItem> glasses;          // glasses by case-folded id
    QHash<QString, SillItem> sills;             // Sill by case-folded id
    QHash<QString, SillItem> blinds, nets;      // Blinds and Mosquito (same columns) by case-folded id
    QHash<QString, KitItem> kits;               // Kits by case-folded Kit_Name
    QHash<QString, QList<KitCell>> kitCells;    // Kit_types by case-folded Kit_name, in stored order
    static BomCatalogue load(db::Database& catalogDb, db::Database* glazingDb);
    // As load, but the rows of the last load on this thread are taken again
    // while none of the tables read has changed since (a re-pricing opens
    // and prices module after module on the same catalogue).
    static BomCatalogue loadCached(db::Database& catalogDb, db::Database* glazingDb);
    const AccessoryItem* accessory(const QString& id) const;
    int16_t GetGroupPar(const QString& group) const;
};

BomResult Fill_Report_Tables(const BomContext& ctx, ReportState& state, bool PerPiece);

// The opening codes of the wings of the element's brother group, joined by
// ";" (trailing separators dropped); empty for a frame. An id or a brother
// that is not there is logged, and the text built so far is returned with
// its last separator.
QString getWingsOpeningStr(const model::Construction& c, int32_t id, model::EngineLog& log);

// The text of a handle side 1 to 4 (left, bottom, right, top); empty otherwise.
QString LoadHandle_Side(int16_t side, const std::function<QString(const QString&, int)>& langText);

// The handle mark of side index for a wing whose Handle_Flag is 1.
int16_t HandleSideMark(int16_t handleSide, int16_t sideIndex, int16_t handlePoss, int16_t handleEdit);

// The place of an accessory piece of copy P (of K) among N pieces of its
// kind on carts of D slots.
CartPlace accessoryCartPlace(int32_t N, int32_t K, int32_t P, int32_t D);

}  // namespace vx::pricing
