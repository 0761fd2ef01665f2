#include "catalogue/checks/construction_test.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "model/working_table.h"

#include <exception>

namespace vx::catalogue {

namespace {

enum Code { ProfFrame = 3001, ProfWing = 3002, SettWing = 3003, ProfBeam = 3004, SettCell = 3005 };

struct Switches {
    bool frame = false, wing = false, wingSettings = false, beam = false, cell = false;
    bool any() const { return frame || wing || wingSettings || beam || cell; }
};

bool on(common::UserSettings& settings, int code)
{
    return common::MessageLog::switchOn(settings, common::MessageLog::switchSettingOf(code));
}

}  // namespace

void TestConstruction(const model::Construction& construction, common::MessageLog& log,
                      common::UserSettings& settings)
{
    try {
        Switches sw;
        sw.frame = on(settings, ProfFrame);
        sw.wing = on(settings, ProfWing);
        sw.wingSettings = on(settings, SettWing);
        sw.beam = on(settings, ProfBeam);
        sw.cell = on(settings, SettCell);
        // Read so that their defaults are stored; the profile pricing applies them.
        const QString width = QLatin1String(common::kCheckProfWidthSetting);
        settings.GetStatusSetting(width, common::MessageLog::switchDefault(width));
        settings.GetStatusSetting(QStringLiteral("CheckProfWidthSize"), 400);
        if (!sw.any())
            return;

        const common::ProgramState& st = log.state();
        auto report = [&](const model::Element& e, int text, int code) {
            log.LogMessage(common::LangText(st, QStringLiteral("Tests"), text), QString::number(e.Id), code, true);
        };
        auto blankSetting = [](const model::Element& e, const char* key) {
            return common::trimBlanks(common::VarGet(QLatin1String(key), e.Variables)).isEmpty();
        };
        auto zeroSetting = [](const model::Element& e, const char* key) {
            return common::ValNum(common::VarGet(QLatin1String(key), e.Variables)) == 0;
        };

        for (const auto& [id, e] : construction.rows) {
            if (e.Typ == model::TypFrame && e.subtyp == model::SubFrame) {
                if (!sw.frame)
                    continue;
                // The frame's lower side is not checked.
                if (e.Up_prof.isEmpty())
                    report(e, 53, ProfFrame);
                if (e.Left_prof.isEmpty())
                    report(e, 51, ProfFrame);
                if (e.Right_prof.isEmpty())
                    report(e, 52, ProfFrame);
            } else if (e.Typ == model::TypFrame) {
                if (sw.wing) {
                    if (e.Up_prof.isEmpty())
                        report(e, 54, ProfWing);
                    if (e.Left_prof.isEmpty())
                        report(e, 55, ProfWing);
                    if (e.Right_prof.isEmpty())
                        report(e, 56, ProfWing);
                    if (e.Down_prof.isEmpty())
                        report(e, 57, ProfWing);
                }
                if (sw.wingSettings) {
                    if (blankSetting(e, "dist_u"))
                        report(e, 58, SettWing);
                    if (blankSetting(e, "dist_b"))
                        report(e, 59, SettWing);
                    if (blankSetting(e, "dist_l"))
                        report(e, 60, SettWing);
                    if (blankSetting(e, "dist_r"))
                        report(e, 61, SettWing);
                }
            } else if (e.subtyp >= model::SubBeamH && e.subtyp <= model::SubBeamRightClose) {
                // A profile read as Null is as missing as an empty one.
                if (sw.beam && e.Up_prof.isEmpty())
                    report(e, 62, ProfBeam);
            } else if (e.subtyp == model::SubCellPlain && !common::trimBlanks(e.Fill).isEmpty()) {
                if (!sw.cell)
                    continue;
                if (zeroSetting(e, "Dist_h_gl"))
                    report(e, 63, SettCell);
                if (zeroSetting(e, "Dist_l_gl"))
                    report(e, 64, SettCell);
            }
        }
    } catch (...) {
        log.LogMessage(QStringLiteral("Error TestConstruction"), QString(), 0, true);
    }
}

}  // namespace vx::catalogue
