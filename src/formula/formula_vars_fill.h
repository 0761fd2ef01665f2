#pragma once
// The formula-variables record filled from a totals record: the open
// module's totals (the module price window) or an offer's totals summed over
// its modules (the offer sheet). Both carry the module record's slot names,
// so one template serves both without either depending on the other.

#include "formula/formula_vars.h"

namespace vx::pricing {

// A fresh record with every slot copied unchanged (no weighting by a count)
// and the derived sums added in the listed order; element-level names (P, S,
// H, L, W, GW, COLOR, OPEN, OPENING, CATALOGUE, the opening corrections)
// stay 0 or empty. The own-price slots are in none of the sums.
template <class Totals>
Formula_Vars formulaVarsFromTotals(const Totals& t)
{
    Formula_Vars v;
    v.PR = t.Base_profiles_price;
    v.PRB = t.Base_profiles_brack;
    v.A = t.Modul_Hardware_price;
    v.A += t.Accessories_price;
    v.A += t.Modul_Blinds_price;
    v.A += t.Modul_Mosquito_price;
    v.A += t.Modul_Sill_price;
    v.AB = t.Modul_Hardware_brack;
    v.AB += t.Accessories_brack;
    v.AB += t.Modul_Blinds_brack;
    v.AB += t.Modul_Mosquito_brack;
    v.AB += t.Modul_Sill_brack;
    v.ACC = t.Accessories_price;
    v.ACCB = t.Accessories_brack;
    v.F = t.Frames;
    v.N = t.Nuts;
    v.LT = t.l;
    v.LTF = t.Modul_L_Frame;
    v.LTW = t.Modul_L_Wing;
    v.LTB = t.Modul_L_Beam;
    v.SYSLT = t.Modul_L_SLM;
    v.SYSLTF = t.Modul_L_Frame_SLM;
    v.SYSLTW = t.Modul_L_Wing_SLM;
    v.SYSLTB = t.Modul_L_Beam_SLM;
    v.SYSLTFLYB = t.Modul_L_FlyBeam_SLM;
    v.M2 = t.m2_fix + t.m2_open;
    v.M2O = t.m2_open;
    v.M2F = t.m2_fix;
    v.FC = t.Modul_frames_C;
    v.FW = t.Modul_frames_W;
    v.BN = t.Modul_Beams;
    v.HW = t.Modul_Hardware_price;
    v.HWB = t.Modul_Hardware_brack;
    v.HWN = t.Modul_Wings_Hardware;
    v.MAT = t.Accessories_price;
    v.MAT += t.Base_profiles_price;
    v.MAT += t.Modul_Hardware_price;
    v.MAT += t.Gl_packed_price;
    v.MAT += t.Modul_Blinds_price;
    v.MAT += t.Modul_Mosquito_price;
    v.MAT += t.Modul_Sill_price;
    v.MATB = t.Accessories_brack;
    v.MATB += t.Base_profiles_brack;
    v.MATB += t.Modul_Hardware_brack;
    v.MATB += t.Gl_packed_brack;
    v.MATB += t.Modul_Blinds_brack;
    v.MATB += t.Modul_Mosquito_brack;
    v.MATB += t.Modul_Sill_brack;
    v.MONTL = t.Modul_Mont_Len;
    v.SILL = t.Modul_Sill_price;
    v.SILLB = t.Modul_Sill_brack;
    v.SILLLT = t.Modul_Lt_Sill;
    v.SILLN = t.Modul_N_Sill;
    v.SILLOP = t.Modul_SillOP_price;
    v.SILLOPB = t.Modul_SillOP_brack;
    v.SILLOPLT = t.Modul_Lt_OPSill;
    v.SILLOPN = t.Modul_N_OPSill;
    v.SillOwnMatVal = t.Modul_SillOwn_MatVal;
    v.SillOwnLabourVal = t.Modul_SillOwn_LabourVal;
    v.SillOwnMontVal = t.Modul_SillOwn_MontVal;
    v.SillOwnProfitVal = t.Modul_SillOwn_ProfitVal;
    v.SillOwnTotal = t.Modul_SillOwn_Total;
    v.BL = t.Modul_Blinds_price;
    v.BLB = t.Modul_Blinds_brack;
    v.BLINDM2 = t.Modul_M2_Blinds;
    v.BLINDN = t.Modul_N_Blinds;
    v.BLOP = t.Modul_BlindsOP_price;
    v.BLOPB = t.Modul_BlindsOP_brack;
    v.BLINDOPM2 = t.Modul_M2_OPBlinds;
    v.BLINDOPN = t.Modul_N_OPBlinds;
    v.BlindOwnMatVal = t.Modul_BlindOwn_MatVal;
    v.BlindOwnLabourVal = t.Modul_BlindOwn_LabourVal;
    v.BlindOwnMontVal = t.Modul_BlindOwn_MontVal;
    v.BlindOwnProfitVal = t.Modul_BlindOwn_ProfitVal;
    v.BlindOwnTotal = t.Modul_BlindOwn_Total;
    v.G = t.Gl_packed_price;
    v.GB = t.Gl_packed_brack;
    v.M2G = t.Modul_M2_GL;
    v.GN = t.Modul_N_GL;
    v.LTIR = t.Modul_LiR;
    v.M2GIR = t.Modul_M2_GLiR;
    v.GNIR = t.Modul_N_GLiR;
    v.GLASSOP = t.Modul_Gl_packedOP_price;
    v.GLASSOPB = t.Modul_Gl_packedOP_brack;
    v.GLASSOPM2 = t.Modul_M2_OPGL;
    v.GLASSOPN = t.Modul_N_OPGL;
    v.GlassOwnMatVal = t.Modul_Gl_packedOwn_MatVal;
    v.GlassOwnLabourVal = t.Modul_Gl_packedOwn_LabourVal;
    v.GlassOwnMontVal = t.Modul_Gl_packedOwn_MontVal;
    v.GlassOwnProfitVal = t.Modul_Gl_packedOwn_ProfitVal;
    v.GlassOwnTotal = t.Modul_Gl_packedOwn_Total;
    v.MOS = t.Modul_Mosquito_price;
    v.MOSB = t.Modul_Mosquito_brack;
    v.MOSM2 = t.Modul_M2_Mosquito;
    v.MOSN = t.Modul_N_Mosquito;
    v.MOSQOP = t.Modul_MosquitoOP_price;
    v.MOSQOPB = t.Modul_MosquitoOP_brack;
    v.MOSQOPM2 = t.Modul_M2_OPMosquito;
    v.MOSQOPN = t.Modul_N_OPMosquito;
    v.MosqOwnMatVal = t.Modul_MosquitoOwn_MatVal;
    v.MosqOwnLabourVal = t.Modul_MosquitoOwn_LabourVal;
    v.MosqOwnMontVal = t.Modul_MosquitoOwn_MontVal;
    v.MosqOwnProfitVal = t.Modul_MosquitoOwn_ProfitVal;
    v.MosqOwnTotal = t.Modul_MosquitoOwn_Total;
    return v;
}

}  // namespace vx::pricing
