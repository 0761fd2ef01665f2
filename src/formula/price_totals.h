#pragma once
// The priced quantities of a module (ModulTotals) or of an offer summed over
// its modules (OfferTotals): one slot per module value a price is built
// from, named as in the module record. One fill turns them into the
// formula-variables record a price scheme is evaluated on (F_Arg), so the
// module price window and the offer price sheet cannot map a name apart.

#include "formula/formula_vars.h"

#include <array>

namespace vx::pricing {

struct PriceTotals {
    double Base_profiles_price = 0, Base_profiles_brack = 0;
    double Accessories_price = 0, Accessories_brack = 0;
    double m2_open = 0, m2_fix = 0;
    double Nuts = 0, l = 0;
    double Modul_L_Frame = 0, Modul_L_Wing = 0, Modul_L_Beam = 0;
    double Modul_L_SLM = 0, Modul_L_Frame_SLM = 0, Modul_L_Wing_SLM = 0, Modul_L_Beam_SLM = 0,
           Modul_L_FlyBeam_SLM = 0;
    double Add_money = 0;
    double Frames = 0;
    double price_correction = 0;
    double Modul_frames_W = 0, Modul_frames_C = 0, Modul_Wings_Hardware = 0;
    double Gl_packed_price = 0, Gl_packed_brack = 0;
    double Modul_M2_GL = 0, Modul_N_GL = 0, Modul_M2_GLiR = 0, Modul_N_GLiR = 0;
    double Modul_Gl_packedOP_price = 0, Modul_Gl_packedOP_brack = 0;
    double Modul_M2_OPGL = 0, Modul_N_OPGL = 0, Modul_M2_OPGLiR = 0, Modul_N_OPGLiR = 0;
    double Modul_Gl_packedOwn_MatVal = 0, Modul_Gl_packedOwn_LabourVal = 0, Modul_Gl_packedOwn_MontVal = 0,
           Modul_Gl_packedOwn_ProfitVal = 0, Modul_Gl_packedOwn_Total = 0;
    double Modul_LiR = 0, Modul_Mont_Len = 0, Modul_Beams = 0;
    double Modul_Hardware_price = 0, Modul_Hardware_brack = 0;
    double Modul_Mosquito_price = 0, Modul_Mosquito_brack = 0, Modul_M2_Mosquito = 0, Modul_N_Mosquito = 0;
    double Modul_MosquitoOP_price = 0, Modul_MosquitoOP_brack = 0, Modul_M2_OPMosquito = 0,
           Modul_N_OPMosquito = 0;
    double Modul_MosquitoOwn_MatVal = 0, Modul_MosquitoOwn_LabourVal = 0, Modul_MosquitoOwn_MontVal = 0,
           Modul_MosquitoOwn_ProfitVal = 0, Modul_MosquitoOwn_Total = 0;
    double Modul_Sill_price = 0, Modul_Sill_brack = 0, Modul_Lt_Sill = 0, Modul_N_Sill = 0;
    double Modul_SillOP_price = 0, Modul_SillOP_brack = 0, Modul_Lt_OPSill = 0, Modul_N_OPSill = 0;
    double Modul_SillOwn_MatVal = 0, Modul_SillOwn_LabourVal = 0, Modul_SillOwn_MontVal = 0,
           Modul_SillOwn_ProfitVal = 0, Modul_SillOwn_Total = 0;
    double Modul_Blinds_price = 0, Modul_Blinds_brack = 0, Modul_M2_Blinds = 0, Modul_N_Blinds = 0;
    double Modul_BlindsOP_price = 0, Modul_BlindsOP_brack = 0, Modul_M2_OPBlinds = 0, Modul_N_OPBlinds = 0;
    double Modul_BlindOwn_MatVal = 0, Modul_BlindOwn_LabourVal = 0, Modul_BlindOwn_MontVal = 0,
           Modul_BlindOwn_ProfitVal = 0, Modul_BlindOwn_Total = 0;

    bool operator==(const PriceTotals&) const = default;
};

// Where a slot's value is kept in a Modul_propertis row, and how its text
// becomes a number.
struct PriceTotalsSlot {
    const char* name;
    double PriceTotals::*member;
    bool column;  // a column of the row; else a key of its Variables text
    bool plain;   // the leading-number reading ("." only); else ValNum
};

// The 83 slots in the order an offer total adds them.
inline constexpr int kPriceTotalsSlots = 83;
const std::array<PriceTotalsSlot, kPriceTotalsSlots>& priceTotalsSlots();

// F_Arg: a fresh record with every slot copied into its formula name and the
// derived sums A, AB, MAT, MATB and M2, added in their fixed order. The
// items priced by their own formulas and the own-price groups are in none
// of the sums; element-level names stay 0 and texts empty.
Formula_Vars formulaVarsFrom(const PriceTotals& t);

}  // namespace vx::pricing
