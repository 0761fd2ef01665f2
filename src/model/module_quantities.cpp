#include "model/module_quantities.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::model {

pricing::Formula_Vars moduleQuantities(const ModuleRecord& r)
{
    pricing::Formula_Vars v;
    v.PR = r.Base_profiles_price;
    v.PRB = r.Base_profiles_brack;
    v.ACC = r.Accessories_price;
    v.ACCB = r.Accessories_brack;
    v.F = r.Frames;
    v.N = r.Nuts;
    v.LT = r.l;
    v.LTF = r.Modul_L_Frame;
    v.LTW = r.Modul_L_Wing;
    v.LTB = r.Modul_L_Beam;
    v.SYSLT = r.Modul_L_SLM;
    v.SYSLTF = r.Modul_L_Frame_SLM;
    v.SYSLTW = r.Modul_L_Wing_SLM;
    v.SYSLTB = r.Modul_L_Beam_SLM;
    v.SYSLTFLYB = r.Modul_L_FlyBeam_SLM;
    v.M2O = r.m2_open;
    v.M2F = r.m2_fix;
    v.M2 = r.m2_open + r.m2_fix;
    v.FC = r.Modul_frames_C;
    v.FW = r.Modul_frames_W;
    v.BN = r.Modul_Beams;
    v.HW = r.Modul_Hardware_price;
    v.HWB = r.Modul_Hardware_brack;
    v.HWN = r.Modul_Wings_Hardware;
    v.MONTL = r.Modul_Mont_Len;
    v.SILL = r.Modul_Sill_price;
    v.SILLB = r.Modul_Sill_brack;
    v.SILLLT = r.Modul_Lt_Sill;
    v.SILLN = r.Modul_N_Sill;
    v.SillMatVal = r.Modul_SillMatVal;
    v.SillLabourVal = r.Modul_SillLabourVal;
    v.SillMontVal = r.Modul_SillMontVal;
    v.SillProfitVal = r.Modul_SillProfitVal;
    v.SillTotal = r.Modul_SillTotal;
    v.SILLOP = r.Modul_SillOP_price;
    v.SILLOPB = r.Modul_SillOP_brack;
    v.SILLOPLT = r.Modul_Lt_OPSill;
    v.SILLOPN = r.Modul_N_OPSill;
    v.SillOwnMatVal = r.Modul_SillOwn_MatVal;
    v.SillOwnLabourVal = r.Modul_SillOwn_LabourVal;
    v.SillOwnMontVal = r.Modul_SillOwn_MontVal;
    v.SillOwnProfitVal = r.Modul_SillOwn_ProfitVal;
    v.SillOwnTotal = r.Modul_SillOwn_Total;
    v.BL = r.Modul_Blinds_price;
    v.BLB = r.Modul_Blinds_brack;
    v.BLINDM2 = r.Modul_M2_Blinds;
    v.BLINDN = r.Modul_N_Blinds;
    v.BLOP = r.Modul_BlindsOP_price;
    v.BLOPB = r.Modul_BlindsOP_brack;
    v.BLINDOPM2 = r.Modul_M2_OPBlinds;
    v.BLINDOPN = r.Modul_N_OPBlinds;
    v.BlindOwnMatVal = r.Modul_BlindOwn_MatVal;
    v.BlindOwnLabourVal = r.Modul_BlindOwn_LabourVal;
    v.BlindOwnMontVal = r.Modul_BlindOwn_MontVal;
    v.BlindOwnProfitVal = r.Modul_BlindOwn_ProfitVal;
    v.BlindOwnTotal = r.Modul_BlindOwn_Total;
    v.G = r.Gl_packed_price;
    v.GB = r.Gl_packed_brack;
    v.M2G = r.Modul_M2_GL;
    v.GN = r.Modul_N_GL;
    v.LTIR = r.Modul_LiR;
    v.M2GIR = r.Modul_M2_GLiR;
    v.GNIR = r.Modul_N_GLiR;
    v.GLASSOP = r.Modul_Gl_packedOP_price;
    v.GLASSOPB = r.Modul_Gl_packedOP_brack;
    v.GLASSOPM2 = r.Modul_M2_OPGL;
    v.GLASSOPN = r.Modul_N_OPGL;
    v.M2OPGLiR = r.Modul_M2_OPGLiR;
    v.NOPGLiR = r.Modul_N_OPGLiR;
    v.GlassOwnMatVal = r.Modul_Gl_packedOwn_MatVal;
    v.GlassOwnLabourVal = r.Modul_Gl_packedOwn_LabourVal;
    v.GlassOwnMontVal = r.Modul_Gl_packedOwn_MontVal;
    v.GlassOwnProfitVal = r.Modul_Gl_packedOwn_ProfitVal;
    v.GlassOwnTotal = r.Modul_Gl_packedOwn_Total;
    v.MOS = r.Modul_Mosquito_price;
    v.MOSB = r.Modul_Mosquito_brack;
    v.MOSM2 = r.Modul_M2_Mosquito;
    v.MOSN = r.Modul_N_Mosquito;
    v.MOSQOP = r.Modul_MosquitoOP_price;
    v.MOSQOPB = r.Modul_MosquitoOP_brack;
    v.MOSQOPM2 = r.Modul_M2_OPMosquito;
    v.MOSQOPN = r.Modul_N_OPMosquito;
    v.MosqOwnMatVal = r.Modul_MosquitoOwn_MatVal;
    v.MosqOwnLabourVal = r.Modul_MosquitoOwn_LabourVal;
    v.MosqOwnMontVal = r.Modul_MosquitoOwn_MontVal;
    v.MosqOwnProfitVal = r.Modul_MosquitoOwn_ProfitVal;
    v.MosqOwnTotal = r.Modul_MosquitoOwn_Total;
    v.A = v.ACC + v.HW + v.BL + v.MOS + v.SILL;
    v.AB = v.ACCB + v.HWB + v.BLB + v.MOSB + v.SILLB;
    v.MAT = v.PR + v.ACC + v.HW + v.G + v.BL + v.MOS + v.SILL;
    v.MATB = v.PRB + v.ACCB + v.HWB + v.GB + v.BLB + v.MOSB + v.SILLB;
    return v;
}

std::unique_ptr<db::Recordset> openStoredModuleRows(db::Database& offers, int32_t offerId,
                                                    std::optional<int32_t> modulId)
{
    static const QString columns = []() -> QString {
        QStringList names;
        for (const auto& c : moduleRecordColumns())
            names << QString::fromLatin1(c.name);
        return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(", crdate, moddate, statinfo, COALESCE(Variables, '') AS Variables FROM Modul_propertis "
                              "WHERE Offerta_id = ?");
    }();
    if (modulId)
        return offers.openRecordset(columns + QStringLiteral(" AND Modul_id = ?"), db::RecordsetType::Snapshot,
                                    {offerId, *modulId});
    return offers.openRecordset(columns + QStringLiteral(" ORDER BY Modul_id"), db::RecordsetType::Snapshot,
                                {offerId});
}

}  // namespace vx::model
