/*
 * Fills the formula record from a module's measurements and turns accessory texts into a list of
 * entries. Fill_Accessories_Array sends both texts through addLines, which appends to one list, so
 * the order of the lines is kept.
 */
#include "pricing/materials/accessory_entries.h"

#include "common/val_num.h"
#include "geometry/modul_totals_record.h"

#include <cmath>

namespace vx::pricing {

Formula_Vars LoadF_Arg1(const geometry::ModulTotals& t)
{
    Formula_Vars v;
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
    v.HWN = t.Modul_Wings_Hardware;
    v.MONTL = t.Modul_Mont_Len;
    v.SILLLT = t.Modul_Lt_Sill;
    v.SILLN = t.Modul_N_Sill;
    v.SILLOPLT = t.Modul_Lt_OPSill;
    v.SILLOPN = t.Modul_N_OPSill;
    v.BLINDM2 = t.Modul_M2_Blinds;
    v.BLINDN = t.Modul_N_Blinds;
    v.BLINDOPM2 = t.Modul_M2_OPBlinds;
    v.BLINDOPN = t.Modul_N_OPBlinds;
    v.M2G = t.Modul_M2_GL;
    v.GN = t.Modul_N_GL;
    v.LTIR = t.Modul_LiR;
    v.M2GIR = t.Modul_M2_GLiR;
    v.GNIR = t.Modul_N_GLiR;
    v.GLASSOPM2 = t.Modul_M2_OPGL;
    v.GLASSOPN = t.Modul_N_OPGL;
    v.M2OPGLiR = t.Modul_M2_OPGLiR;
    v.NOPGLiR = t.Modul_N_OPGLiR;
    v.MOSM2 = t.Modul_M2_Mosquito;
    v.MOSN = t.Modul_N_Mosquito;
    v.MOSQOPM2 = t.Modul_M2_OPMosquito;
    v.MOSQOPN = t.Modul_N_OPMosquito;
    return v;
}

namespace {

void addLines(QList<Accessory_Entry>& out, const QString& text, int16_t source)
{
    // Local to the call, so a section opened in the first text does not reach into the second.
    int32_t wing = 1;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.trimmed().isEmpty())
            continue;
        const int eq = line.indexOf(u'=');
        // The entry is stored before the line is looked at as a heading, so a heading changes only
        // the lines after it.
        if (eq >= 0)
            out.append({line.left(eq).trimmed(), line.mid(eq + 1), source, wing});
        if (line.contains(QStringLiteral("[WING"), Qt::CaseInsensitive)) {
            // Cuts the five characters of "[WING", so the heading has to stand at the start of the
            // line: "[WING 2]" leaves " 2", which reads as 2.
            QString number = line.mid(5);
            number.remove(u']');
            const double n = common::ValNum(number);
            // A section number beyond any wing count reads as 0: no wing.
            wing = std::fabs(n) < 32767.5 ? int32_t(std::nearbyint(n)) : 0;
        }
    }
}

}  // namespace

QList<Accessory_Entry> Fill_Accessories_Array(const QString& first, const QString& second)
{
    QList<Accessory_Entry> out;
    addLines(out, first, 0);
    addLines(out, second, 1);
    return out;
}

}  // namespace vx::pricing
