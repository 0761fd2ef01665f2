/*
 * Builds one fixed table that ties each priced quantity's name to its PriceTotals member and to
 * the way its stored text is read, and hands offer sums to the formula fill. Code that walks the
 * table can read, add or copy the quantities through the member pointers without naming them. The
 * conversion to formula variables does no arithmetic of its own; it passes the totals on to
 * formulaVarsFromTotals.
 */
#include "formula/price_totals.h"

#include "formula/formula_vars_fill.h"

namespace vx::pricing {

// The table is built on the first call and shared from then on, so the returned reference stays
// valid until the program ends.
const std::array<PriceTotalsSlot, kPriceTotalsSlots>& priceTotalsSlots()
{
    using T = PriceTotals;
// The macros make the text and the member pointer from one token, so the two cannot differ: COL(l)
// gives "l" and &PriceTotals::l. A name that is no member does not compile.
#define COL(n) PriceTotalsSlot{#n, &T::n, true, false}
#define PLAIN(n) PriceTotalsSlot{#n, &T::n, true, true}
#define KEY(n) PriceTotalsSlot{#n, &T::n, false, false}
    // The array size is fixed at 83. A surplus entry fails to compile, but a dropped one leaves a
    // last slot with a null name and a null member pointer, so change kPriceTotalsSlots together
    // with the list.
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

Formula_Vars formulaVarsFrom(const PriceTotals& t)
{
    // The same fill as the module price window's, over the offer's sums.
    return formulaVarsFromTotals(t);
}

}  // namespace vx::pricing
