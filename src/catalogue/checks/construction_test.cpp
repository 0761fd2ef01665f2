/*
 * Walks a module's elements, picks the checks that fit each one by its Typ and subtyp, and turns
 * the gaps it finds into findings with a text number and a warning code. The walk depends on
 * nothing but the construction and a ConstructionSwitches value; settings and the log are touched
 * just by ConstructionSwitches::read and TestConstruction. TestConstruction reads the switches
 * first, collects the whole list, then looks up each text and logs it under the element's id.
 */
#include "catalogue/checks/construction_test.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "model/working_table.h"

namespace vx::catalogue {

namespace {

// A code is both the number logged with the warning and, through switchSettingOf, the key to the
// setting that turns its check off, so changing one here changes both.
enum Code { ProfFrame = 3001, ProfWing = 3002, SettWing = 3003, ProfBeam = 3004, SettCell = 3005 };

bool on(common::UserSettings& settings, int code)
{
    return common::MessageLog::switchOn(settings, common::MessageLog::switchSettingOf(code));
}

// Blanks count as no value, so a setting holding just spaces is reported, while a 0 is not blank
// and passes.
bool blankSetting(const model::Element& e, const char* key)
{
    return common::trimBlanks(common::VarGet(QLatin1String(key), e.Variables)).isEmpty();
}

// Unlike blankSetting this compares a number, so a distance of 0.5 passes and one of 0 is
// reported.
bool zeroSetting(const model::Element& e, const char* key)
{
    return common::ValNum(common::VarGet(QLatin1String(key), e.Variables)) == 0;
}

}  // namespace

ConstructionSwitches ConstructionSwitches::read(common::UserSettings& settings)
{
    ConstructionSwitches sw;
    sw.frame = on(settings, ProfFrame);
    sw.wing = on(settings, ProfWing);
    sw.wingSettings = on(settings, SettWing);
    sw.beam = on(settings, ProfBeam);
    sw.cell = on(settings, SettCell);
    // Read so that their defaults are stored; the profile pricing applies them.
    const QString width = QLatin1String(common::kCheckProfWidthSetting);
    settings.GetStatusSetting(width, common::MessageLog::switchDefault(width));
    settings.GetStatusSetting(QStringLiteral("CheckProfWidthSize"), 400);
    return sw;
}

QList<ConstructionFinding> constructionFindings(const model::Construction& construction,
                                                const ConstructionSwitches& sw)
{
    QList<ConstructionFinding> out;
    if (!sw.any())
        return out;
    for (const auto& [id, e] : construction.rows) {
        auto report = [&out, id = id](int text, int code) { out.append({id, text, code}); };
        // A TypFrame row whose subtyp is not SubFrame falls to the next branch and is treated as a
        // wing, so the order of these two tests matters. For a wing with an empty Left_prof and a
        // blank dist_u the list gets 55 with ProfWing, then 58 with SettWing.
        if (e.Typ == model::TypFrame && e.subtyp == model::SubFrame) {
            if (!sw.frame)
                continue;
            // The frame's lower side is not checked.
            if (e.Up_prof.isEmpty())
                report(53, ProfFrame);
            if (e.Left_prof.isEmpty())
                report(51, ProfFrame);
            if (e.Right_prof.isEmpty())
                report(52, ProfFrame);
        } else if (e.Typ == model::TypFrame) {
            if (sw.wing) {
                if (e.Up_prof.isEmpty())
                    report(54, ProfWing);
                if (e.Left_prof.isEmpty())
                    report(55, ProfWing);
                if (e.Right_prof.isEmpty())
                    report(56, ProfWing);
                if (e.Down_prof.isEmpty())
                    report(57, ProfWing);
            }
            if (sw.wingSettings) {
                if (blankSetting(e, "dist_u"))
                    report(58, SettWing);
                if (blankSetting(e, "dist_b"))
                    report(59, SettWing);
                if (blankSetting(e, "dist_l"))
                    report(60, SettWing);
                if (blankSetting(e, "dist_r"))
                    report(61, SettWing);
            }
        } else if (e.subtyp >= model::SubBeamH && e.subtyp <= model::SubBeamRightClose) {
            // A profile read as Null is as missing as an empty one.
            if (sw.beam && e.Up_prof.isEmpty())
                report(62, ProfBeam);
        } else if (e.subtyp == model::SubCellPlain && !common::trimBlanks(e.Fill).isEmpty()) {
            if (!sw.cell)
                continue;
            if (zeroSetting(e, "Dist_h_gl"))
                report(63, SettCell);
            if (zeroSetting(e, "Dist_l_gl"))
                report(64, SettCell);
        }
    }
    return out;
}

void TestConstruction(const model::Construction& construction, common::MessageLog& log,
                      common::UserSettings& settings)
{
    try {
        // The list is complete before the first message goes out, so a failure during the walk
        // logs just the error line below and no partial findings.
        const QList<ConstructionFinding> findings = constructionFindings(construction, ConstructionSwitches::read(settings));
        const common::ProgramState& st = log.state();
        for (const ConstructionFinding& f : findings)
            log.LogMessage(common::LangText(st, QStringLiteral("Tests"), f.text), QString::number(f.id), f.code, true);
    } catch (...) {
        log.LogMessage(QStringLiteral("Error TestConstruction"), QString(), 0, true);
    }
}

}  // namespace vx::catalogue
