#pragma once
// What the geometry takes from the rest of the program, passed in
// explicitly: the module's size and corners, the catalogue's profiles, the
// language texts of its messages, the decimal separator, and the log. The
// module-level records the procedures leave for their callers (ProfileRecs,
// the extension list) live here too.

#include "geometry/modul_totals_record.h"
#include "model/model_log.h"
#include "model/modul_corners.h"

#include <QString>
#include <array>
#include <functional>

namespace vx::geometry {

// One profile's catalogue data.
struct ProfileRec {
    double Dim_in = 0;
    double Dim_out = 0;
    QString comment;
    QString Id;
    QString Catalog;
    double Relation = 0;
    QString money;
    QString val_kod_m;
    QString Brak_group;
    QString Maker_code;
    QString Group;
    int16_t Gasket = 0;
    QString Group2;
    int16_t Optim2pc = 0;
    bool operator==(const ProfileRec&) const = default;
};

// The four slots in which the geometry keeps the profiles it looked up last.
enum ProfileSlot { SlotEmpty = 0, SlotFrame = 1, SlotBeam = 2, SlotWing = 3 };
using ProfileRecs = std::array<ProfileRec, 4>;

// Find_Profile's source: the catalogue (or a test's table of profiles).
// It may answer from the slots; it reports an unknown code itself and
// gives the empty record.
class ProfileLookup {
public:
    virtual ~ProfileLookup() = default;
    virtual ProfileRec Find_Profile(const QString& code, const ProfileRecs& lastProfiles,
                                    model::EngineLog& log) = 0;
};

// One sill of a frame as read from its exNodes text.
struct ExtRec {
    int32_t Frame_Id = 0;
    QString Ix;
    QString Sill_Id;
    int32_t Direction = 0;
    int32_t Show = 0;
    int32_t Dist = 0;
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int32_t Length = 0;
    bool operator==(const ExtRec&) const = default;
};

// Own-price information of a blind, mosquito net or glass pack.
struct OwnPriceInfo {
    double OwnFormula = 0;
    double SmalGlFlag = 0;
    double TextSmalGlass = 0.5;
    bool operator==(const OwnPriceInfo&) const = default;
};

// The catalogue and glazing look-ups of the module totals. Each reports its
// own failures and answers the defaults for an unknown item.
class CatalogueLookup {
public:
    virtual ~CatalogueLookup() = default;
    virtual OwnPriceInfo IsBlindOwnPrice(const QString& code, model::EngineLog& log) = 0;
    virtual OwnPriceInfo IsMosquitoOwnPrice(const QString& code, model::EngineLog& log) = 0;
    virtual OwnPriceInfo IsGlassOwnPrice(const QString& id, model::EngineLog& log) = 0;
    virtual bool IsSillOwnPrice(const QString& code, model::EngineLog& log) = 0;
    // Standard_BeamPero: Dim_out of the beam profile a standard names.
    virtual double Standard_BeamPero(const QString& standard, model::EngineLog& log) = 0;
};

using LangTextFunction = std::function<QString(const QString& form, int id)>;

struct GeometryContext {
    model::ModuleShape module;            // ModulSize and ModulCorners
    ProfileLookup* profiles = nullptr;    // none: every code reads as the empty record
    CatalogueLookup* catalogue = nullptr; // none: every item is catalogue-priced, no inset
    int16_t KoefHotPriemAllMSG = 0;       // the user's switch for missing heat coefficients
    // Reads that switch afresh at the start of every totals pass (the user
    // may change it at any time); none: KoefHotPriemAllMSG stands.
    std::function<int16_t()> readKoefHotPriemAllMSG;
    LangTextFunction langText;            // none: language texts read empty
    QChar decimalSeparator = u'.';        // the system's, for formula distances
    model::EngineLog log;

    ThermalHandValues thermalHand;        // the module's hand heat coefficients
    // Reads them afresh at the start of every totals pass from the open
    // module's record, where the module price window sets them and module
    // storage loads them; none: thermalHand stands.
    std::function<ThermalHandValues()> readThermalHand;
    ModulTotals totals;                   // the last totals; valid only after a full pass
    // Element steps that failed and left their rows as they were; a
    // recalculation during which it grows leaves no valid totals.
    int FailedSteps = 0;

    ProfileRecs profileRecs;              // the last frame and beam profiles
    QList<ExtRec> ExtRecs;                // the sills of the frame at hand

    ProfileRec findProfile(const QString& code)
    {
        return profiles ? profiles->Find_Profile(code, profileRecs, log) : ProfileRec{};
    }
    QString text(const QString& form, int id) const { return langText ? langText(form, id) : QString(); }
};

}  // namespace vx::geometry
