/*
 * Describes fields of PriceTotals as a table and copies a filled PriceTotals into the short-named
 * record that price formulas read. The two functions are independent: the table pairs a field's
 * name with a pointer to that member, while formulaVarsFrom reads the members directly. A field
 * added to one is therefore not picked up by the other.
 */
#include "pricing/formula/price_totals.h"

namespace vx::pricing {

// The table is a function-local static, built on the first call, and callers get a reference to
// the same constant array. Its length is fixed by kPriceTotalsSlots: a longer list does not
// compile and a shorter one leaves value-initialised slots at the end, so the constant must change
// together with the list.
const std::array<PriceTotalsSlot, kPriceTotalsSlots>& priceTotalsSlots()
{
    using T = PriceTotals;
// The name text and the member pointer come from the same macro argument, so they cannot drift
// apart: COL(l) gives "l" and &T::l. The macros differ only in the last two flags: COL sets true
// and false, PLAIN true and true, KEY false and false.
#define COL(n) PriceTotalsSlot{#n, &T::n, true, false}
#define PLAIN(n) PriceTotalsSlot{#n, &T::n, true, true}
#define KEY(n) PriceTotalsSlot{#n, &T::n, false, false}
    static const std::array<PriceTotalsSlot, kPriceTotalsSlots> table = {
        COL(Base_profiles_price), COL(Base_profiles_brack), COL(Accessories_price), COL(Accessories_brack),
        COL(m2_open), COL(m2_fix), PLAIN(Nuts), COL(l),
        KEY(Modul_L_Frame), KEY(Modul_L_Wing), KEY(Modul_L_Beam), KEY(Modul_L_SLM), KEY(Modul_L_Frame_SLM),
        KEY(Modul_L_Wing_SLM), KEY(Modul_L_Beam_SLM), KEY(Modul_L_FlyBeam_SLM),
        COL(Add_money), PLAIN(Frames), COL(price_correction),
        KEY(Modul_frames_W), KEY(Modul_frames_C), KEY(Modul_Wings_Hardware),
        COL(Gl_packed_price), COL(Gl_packed_brack),
        KEY(Modul_M2_GL), KEY(Modul_N_GL), KEY(Modul_M2_GLiR), KEY(Modul_N_GLiR),
        KEY(Modul_Gl_packedOP_price), KEY(Modul_Gl_packedOP_brack), KEY(Modul_M2_OPGL), KEY(Modul_N_OPGL),
        KEY(Modul_M2_OPGLiR), KEY(Modul_N_OPGLiR),
        KEY(Modul_Gl_packedOwn_MatVal), KEY(Modul_Gl_packedOwn_LabourVal), KEY(Modul_Gl_packedOwn_MontVal),
        KEY(Modul_Gl_packedOwn_ProfitVal), KEY(Modul_Gl_packedOwn_Total),
        KEY(Modul_LiR), KEY(Modul_Mont_Len), KEY(Modul_Beams), KEY(Modul_Hardware_price), KEY(Modul_Hardware_brack),
        KEY(Modul_Mosquito_price), KEY(Modul_Mosquito_brack), KEY(Modul_M2_Mosquito), KEY(Modul_N_Mosquito),
        KEY(Modul_MosquitoOP_price), KEY(Modul_MosquitoOP_brack), KEY(Modul_M2_OPMosquito), KEY(Modul_N_OPMosquito),
        KEY(Modul_MosquitoOwn_MatVal), KEY(Modul_MosquitoOwn_LabourVal), KEY(Modul_MosquitoOwn_MontVal),
        KEY(Modul_MosquitoOwn_ProfitVal), KEY(Modul_MosquitoOwn_Total),
        KEY(Modul_Sill_price), KEY(Modul_Sill_brack), KEY(Modul_Lt_Sill), KEY(Modul_N_Sill),
        KEY(Modul_SillOP_price), KEY(Modul_SillOP_brack), KEY(Modul_Lt_OPSill), KEY(Modul_N_OPSill),
        KEY(Modul_SillOwn_MatVal), KEY(Modul_SillOwn_LabourVal), KEY(Modul_SillOwn_MontVal),
        KEY(Modul_SillOwn_ProfitVal), KEY(Modul_SillOwn_Total),
        KEY(Modul_Blinds_price), KEY(Modul_Blinds_brack), KEY(Modul_M2_Blinds), KEY(Modul_N_Blinds),
        KEY(Modul_BlindsOP_price), KEY(Modul_BlindsOP_brack), KEY(Modul_M2_OPBlinds), KEY(Modul_N_OPBlinds),
        KEY(Modul_BlindOwn_MatVal), KEY(Modul_BlindOwn_LabourVal), KEY(Modul_BlindOwn_MontVal),
        KEY(Modul_BlindOwn_ProfitVal), KEY(Modul_BlindOwn_Total),
    };
#undef COL
#undef PLAIN
#undef KEY
    return table;
}

// Starts from a default record, so a field without an assignment here keeps the default of
// Formula_Vars. Nothing is rounded or scaled on the way; the formulas see the totals in the units
// in which they were summed.
Formula_Vars formulaVarsFrom(const PriceTotals& t)
{
    Formula_Vars v;
    v.PR = t.Base_profiles_price;
    v.PRB = t.Base_profiles_brack;
    // The five price groups other than base profiles and glass packs. With hardware 40,
    // accessories 10, blinds 0, mosquito 5 and sills 15, A is 70.
    v.A = t.Modul_Hardware_price + t.Accessories_price + t.Modul_Blinds_price + t.Modul_Mosquito_price +
          t.Modul_Sill_price;
    v.AB = t.Modul_Hardware_brack + t.Accessories_brack + t.Modul_Blinds_brack + t.Modul_Mosquito_brack +
           t.Modul_Sill_brack;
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
    // Equals A plus the base profiles and the glass packs: with A at 70 as above, profiles 100 and
    // glass 50, MAT is 220. A group added to A has to be added here too, or the two sums stop
    // agreeing.
    v.MAT = t.Accessories_price + t.Base_profiles_price + t.Modul_Hardware_price + t.Gl_packed_price +
            t.Modul_Blinds_price + t.Modul_Mosquito_price + t.Modul_Sill_price;
    // Takes the same seven groups as MAT, from their brack fields.
    v.MATB = t.Accessories_brack + t.Base_profiles_brack + t.Modul_Hardware_brack + t.Gl_packed_brack +
             t.Modul_Blinds_brack + t.Modul_Mosquito_brack + t.Modul_Sill_brack;
    v.MONTL = t.Modul_Mont_Len;
    v.SILL = t.Modul_Sill_price;
    v.SILLB = t.Modul_Sill_brack;
    v.SILLLT = t.Modul_Lt_Sill;
    v.SILLN = t.Modul_N_Sill;
    // The OP figures are handed over on their own; neither A nor MAT includes them.
    v.SILLOP = t.Modul_SillOP_price;
    v.SILLOPB = t.Modul_SillOP_brack;
    v.SILLOPLT = t.Modul_Lt_OPSill;
    v.SILLOPN = t.Modul_N_OPSill;
    v.SillOwnMatVal = t.Modul_SillOwn_MatVal;
    v.SillOwnLabourVal = t.Modul_SillOwn_LabourVal;
    v.SillOwnMontVal = t.Modul_SillOwn_MontVal;
    v.SillOwnProfitVal = t.Modul_SillOwn_ProfitVal;
    // Copied as it stands in the totals, not added up here from the four values before it.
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
