/*
 * Plain data that the evaluator reads by name, filled by formulaVarsFromTotals() or, for a test of
 * a formula's behaviour, set directly by formulaScaling(). Nothing here keeps sums and their parts
 * in step, so code that changes a part after filling must renew the sums that contain it.
 */
#pragma once
// The record of named quantities that formulas and accessory conditions read.
// A new record is all zeros and empty texts; copying copies every field.

#include <QString>
#include <cstdint>

namespace vx::pricing {

// The initialisers matter: both fillers set only some of the fields and rely on the others being 0
// or empty.
struct Formula_Vars {
    double PR = 0, PRB = 0;
    // Filled as sums over hardware, accessories, blinds, mosquito nets and sills, without profiles
    // and glass.
    double A = 0, AB = 0;
    double ACC = 0, ACCB = 0;
    double F = 0, N = 0;
    double LT = 0, LTF = 0, LTW = 0, LTB = 0;
    double SYSLT = 0, SYSLTF = 0, SYSLTW = 0, SYSLTB = 0, SYSLTFLYB = 0;
    double M2 = 0, M2O = 0, M2F = 0;
    double P = 0, S = 0, H = 0, L = 0, W = 0, GW = 0;
    QString COLOR;
    QString OPEN;
    int16_t OPENING = 0;
    double FC = 0, FW = 0, BN = 0;
    QString CATALOGUE;
    double HW = 0, HWB = 0, HWN = 0;
    // Filled as the parts of A plus profiles and glass, so a formula adding A to MAT counts those
    // parts twice.
    double MAT = 0, MATB = 0;
    double MONTL = 0;
    double SILL = 0, SILLB = 0, SILLLT = 0, SILLN = 0;
    double SillMatVal = 0, SillLabourVal = 0, SillMontVal = 0, SillProfitVal = 0, SillTotal = 0;
    double SILLOP = 0, SILLOPB = 0, SILLOPLT = 0, SILLOPN = 0;
    double SillOwnMatVal = 0, SillOwnLabourVal = 0, SillOwnMontVal = 0, SillOwnProfitVal = 0,
           SillOwnTotal = 0;
    double BL = 0, BLB = 0, BLINDM2 = 0, BLINDN = 0;
    double BLOP = 0, BLOPB = 0, BLINDOPM2 = 0, BLINDOPN = 0;
    double BlindOwnMatVal = 0, BlindOwnLabourVal = 0, BlindOwnMontVal = 0, BlindOwnProfitVal = 0,
           BlindOwnTotal = 0;
    double G = 0, GB = 0, M2G = 0, GN = 0;
    double LTIR = 0, M2GIR = 0, GNIR = 0;
    double GLASSOP = 0, GLASSOPB = 0, GLASSOPM2 = 0, GLASSOPN = 0;
    double M2OPGLiR = 0, NOPGLiR = 0;
    double GlassOwnMatVal = 0, GlassOwnLabourVal = 0, GlassOwnMontVal = 0, GlassOwnProfitVal = 0,
           GlassOwnTotal = 0;
    double MOS = 0, MOSB = 0, MOSM2 = 0, MOSN = 0;
    double MOSQOP = 0, MOSQOPB = 0, MOSQOPM2 = 0, MOSQOPN = 0;
    double MosqOwnMatVal = 0, MosqOwnLabourVal = 0, MosqOwnMontVal = 0, MosqOwnProfitVal = 0,
           MosqOwnTotal = 0;
    double OPAD = 0, OPAL = 0, OPAR = 0, OPAU = 0;
    double OPAD_CORR = 0, OPAL_CORR = 0, OPAR_CORR = 0, OPAU_CORR = 0;
    double OPACCESSNN = 0;
    double OPPRPERO = 0;
    double HANDLE_POSITION = 0;
};

}  // namespace vx::pricing
