#pragma once
// The measured slots of the module record that the geometry computes, and
// the hand values of the heat transmission value that it reads.

namespace vx::geometry {

// Hand values of the module price window, kept with the module.
struct ThermalHandValues {
    double Modul_koefHotPremDog_Hand = 0;
    double Modul_koefHotPremDog_HandFlag = 0;
    double Modul_koefHotPremGlass_Hand = 0;
    double Modul_koefHotPremGlassHold_Hand = 0;
    double Modul_koefHotPremGlass_HandFlag = 0;
};

struct ModulTotals {
    // false: the pass did not finish; nothing of it may be used.
    bool valid = false;
    double Frames = 0, Nuts = 0, l = 0, m2_fix = 0, m2_open = 0;
    double Modul_frames_C = 0, Modul_frames_W = 0, Modul_Beams = 0, Modul_Wings_Hardware = 0;
    double Modul_L_Frame = 0, Modul_L_Wing = 0, Modul_L_Beam = 0;
    double Modul_L_SLM = 0, Modul_L_Frame_SLM = 0, Modul_L_Wing_SLM = 0, Modul_L_Beam_SLM = 0,
           Modul_L_FlyBeam_SLM = 0;
    double Modul_Mont_Len = 0;
    double Modul_LiR = 0;
    double Modul_N_GL = 0, Modul_M2_GL = 0, Modul_N_GLiR = 0, Modul_M2_GLiR = 0;
    double Modul_N_OPGL = 0, Modul_M2_OPGL = 0, Modul_N_OPGLiR = 0, Modul_M2_OPGLiR = 0;
    double Modul_N_Sill = 0, Modul_Lt_Sill = 0, Modul_N_OPSill = 0, Modul_Lt_OPSill = 0;
    double Modul_N_Mosquito = 0, Modul_M2_Mosquito = 0, Modul_N_OPMosquito = 0,
           Modul_M2_OPMosquito = 0;
    double Modul_N_Blinds = 0, Modul_M2_Blinds = 0, Modul_N_OPBlinds = 0, Modul_M2_OPBlinds = 0;
    // Heat transmission value and what it was computed from.
    double Modul_KoefHotPriemAll = 0;
    double Modul_koefHotPremDog = 0;
    double Modul_koefHotPremGlass = 0;
    double Modul_koefHotPremGlassHold = 0;
    double Modul_koefHotPrem_M2_Dograma = 0;
    double Modul_koefHotPrem_M2_GL_Vizi = 0;
    double Modul_koefHotPrem_L_GL_Dista = 0;
};

}  // namespace vx::geometry
