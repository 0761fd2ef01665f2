/*
 * Runs constructionFindings over single elements and over a mixed construction, then
 * TestConstruction over a real log and stored settings. The helpers build elements that differ
 * only in the fields a case needs, and findingsText turns a result into one string, so every
 * expectation fixes order as well as content. The first two tests pass their switches in directly
 * and need no fixture; the later two go through the status keys of ChecksFixture.
 */
#include "catalogue/checks/construction_test.h"
#include "checks_fixture.h"

#include "model/working_table.h"

namespace vx::catalogue::test {
namespace {

using vx::model::Element;

Element element(int32_t id, int16_t typ, int16_t subtyp)
{
    Element e;
    e.Id = id;
    e.Typ = typ;
    e.subtyp = subtyp;
    return e;
}

Element frame(int32_t id, const char* up, const char* left, const char* right, const char* down)
{
    Element e = element(id, vx::model::TypFrame, vx::model::SubFrame);
    e.Up_prof = QLatin1String(up);
    e.Left_prof = QLatin1String(left);
    e.Right_prof = QLatin1String(right);
    e.Down_prof = QLatin1String(down);
    return e;
}

// A wing is a frame element with another subtype: Typ stays TypFrame and only SubFrame is
// overwritten. One profile fills all four sides, so an empty one leaves the wing bare.
Element wing(int32_t id, int16_t subtyp, const char* profile, const char* variables)
{
    Element e = frame(id, profile, profile, profile, profile);
    e.subtyp = subtyp;
    e.Variables = QLatin1String(variables);
    return e;
}

// Takes a QString instead of a literal so that a case can pass a Null profile.
Element beam(int32_t id, int16_t subtyp, const QString& up)
{
    Element e = element(id, vx::model::TypBeam, subtyp);
    e.Up_prof = up;
    return e;
}

Element cell(int32_t id, int16_t subtyp, const char* fill, const char* variables)
{
    Element e = element(id, vx::model::TypCell, subtyp);
    e.Fill = QLatin1String(fill);
    e.Variables = QLatin1String(variables);
    return e;
}

// All four wing settings in the key=value lines, parted by CR LF, that Variables holds.
const char* kWingSet = "dist_u=1\r\ndist_b=1\r\ndist_l=1\r\ndist_r=1";

// Writes each finding as id:text/code, joined by blanks: element 1 with text 53 and code 3001
// reads "1:53/3001". No findings give an empty string, which is how a case says that nothing is
// reported.
QString findingsText(const QList<ConstructionFinding>& list)
{
    QStringList out;
    for (const ConstructionFinding& f : list)
        out << QStringLiteral("%1:%2/%3").arg(f.id).arg(f.text).arg(f.code);
    return out.join(u' ');
}

TEST(ConstructionFindings, ElementsAndTheirChecks)
{
    struct Case {
        const char* name;
        Element e;
        const char* findings;
    };
    // Blanks count differently by field: a frame profile of one blank is present, a wing setting
    // of blanks is missing, and a cell fill of blanks is empty while a tab is a filling. A frame's
    // lower side is not reported. Distances are read as numbers: "abc" counts as zero and gives
    // 63, while "0,5" is a set value and gives no 64.
    const Case cases[] = {
        {"complete frame", frame(1, "P", "P", "P", "P"), ""},
        {"frame without its lower side", frame(1, "P", "P", "P", ""), ""},
        {"frame without profiles: up, left, right", frame(1, "", "", "", ""), "1:53/3001 1:51/3001 1:52/3001"},
        {"frame of blanks is not empty", frame(1, " ", " ", " ", ""), ""},
        {"bare wing", wing(2, 1, "", ""),
         "2:54/3002 2:55/3002 2:56/3002 2:57/3002 2:58/3003 2:59/3003 2:60/3003 2:61/3003"},
        {"complete door wing", wing(2, 4, "W", kWingSet), ""},
        {"wing setting of blanks", wing(2, 7, "W", "dist_u=  \r\ndist_b=1\r\ndist_l=1\r\ndist_r=1"), "2:58/3003"},
        {"wing setting 0 is set", wing(2, 2, "W", "dist_u=0\r\ndist_b=0\r\ndist_l=0\r\ndist_r=0"), ""},
        {"beam 26 without profile", beam(3, 26, QString()), "3:62/3004"},
        {"beam 21 with a Null profile", beam(3, 21, QString()), "3:62/3004"},
        {"beam 27 is not checked", beam(3, 27, QString()), ""},
        {"beam 28 is not checked", beam(3, 28, QString()), ""},
        {"beam with profile", beam(3, 22, QStringLiteral("B")), ""},
        {"glazed cell without distances", cell(4, 12, "G4", ""), "4:63/3005 4:64/3005"},
        {"height distance zero only", cell(4, 12, "G4", "Dist_h_gl=0\r\nDist_l_gl=5"), "4:63/3005"},
        {"distances that read as no number", cell(4, 12, "G4", "Dist_h_gl=abc\r\nDist_l_gl=0,5"), "4:63/3005"},
        {"fill of blanks is empty", cell(4, 12, "   ", ""), ""},
        {"a tab is a filling", cell(4, 12, "\t", "Dist_h_gl=1"), "4:64/3005"},
        {"divided cell not checked", cell(4, 11, "G4", ""), ""},
        {"cell 13 not checked", cell(4, 13, "G4", ""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vx::model::Construction k;
        // The construction is new for each case, so no element of an earlier case can add
        // findings.
        k.rows[c.e.Id] = c.e;
        EXPECT_EQ(findingsText(constructionFindings(k, {})), QLatin1String(c.findings));
    }
}

TEST(ConstructionFindings, SwitchesAndOrder)
{
    vx::model::Construction k;
    // The ids are put in as 9, 2, 5, 7, yet the findings are expected as 2, 5, 7, 9: the id
    // decides the order, not the insertion or the kind of check.
    for (const Element& e : {frame(9, "", "P", "P", ""), wing(2, 1, "", ""), beam(5, 21, QString()),
                             cell(7, 12, "G", "")})
        k.rows[e.Id] = e;
    struct Case {
        ConstructionSwitches sw;
        const char* findings;
    };
    const char* all = "2:54/3002 2:55/3002 2:56/3002 2:57/3002 2:58/3003 2:59/3003 2:60/3003 2:61/3003 "
                      "5:62/3004 7:63/3005 7:64/3005 9:53/3001";
    // The flags are positional: frame profiles, wing profiles, wing settings, beams, cells.
    // Default switches have all five on. Wing 2 shows that its profiles and settings are switched
    // apart.
    const Case cases[] = {
        {{}, all},
        {{false, false, false, false, false}, ""},
        {{true, false, false, false, false}, "9:53/3001"},
        {{false, true, false, false, false}, "2:54/3002 2:55/3002 2:56/3002 2:57/3002"},
        {{false, false, true, false, false}, "2:58/3003 2:59/3003 2:60/3003 2:61/3003"},
        {{false, false, false, true, false}, "5:62/3004"},
        {{false, false, false, false, true}, "7:63/3005 7:64/3005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findingsText(constructionFindings(k, c.sw)), QLatin1String(c.findings));
}

struct ConstructionTestLog : ChecksFixture {};

TEST_F(ConstructionTestLog, SwitchesAreOnUnlessTheyReadZero)
{
    // The value is compared as a number, so "0.0" switches off like "0", while "0,5", negative
    // numbers and an empty value leave the check on.
    const std::pair<const char*, bool> values[] = {{"1", true}, {"2", true}, {"-1", true}, {"0,5", true},
                                                   {"0", false}, {"0.0", false}, {"", true}};
    for (const auto& [value, on] : values) {
        f.setStatus(QStringLiteral("CheckProfBeam"), QLatin1String(value));
        EXPECT_EQ(ConstructionSwitches::read(f.settings).beam, on) << value;
    }
    // A first read stores the defaults of the keys it reads.
    for (const char* k : {"CheckProfFrame", "CheckProfWing", "CheckSettWing", "CheckSettCell"})
        EXPECT_EQ(f.status(QLatin1String(k)), QStringLiteral("1")) << k;
    // The width check starts off, unlike the element checks above, but its limit is stored all the
    // same.
    EXPECT_EQ(f.status(QStringLiteral("CheckProfWidth")), QStringLiteral("0"));
    EXPECT_EQ(f.status(QStringLiteral("CheckProfWidthSize")), QStringLiteral("400"));
}

TEST_F(ConstructionTestLog, FindingsAreCountedWarningsWithTheElement)
{
    f.state.CurOfferId = 12;
    f.state.CurModulId = 3;
    vx::model::Construction k;
    for (const Element& e : {frame(1, "P", "", "P", ""), beam(4, 23, QString())})
        k.rows[e.Id] = e;
    TestConstruction(k, *f.log, f.settings);
    // The place is the offer id, a slash, then the module id and element id side by side: offer
    // 12, module 3, element 4 gives 12/34. Element 4 stands before element 1 because the newest
    // line is on top.
    EXPECT_EQ(f.log->debugForm().lines(), (QStringList{QStringLiteral("T72: T62 - 12/34"), QStringLiteral("T72: T51 - 12/31")}));
    EXPECT_EQ(f.state.ErrorCount, 2);

    // Every check off: no line, nothing counted.
    clearLog();
    // TestConstruction takes its switches from the settings at each call, so the same construction
    // gives no findings the second time.
    for (const char* k2 : {"CheckProfFrame", "CheckProfWing", "CheckSettWing", "CheckProfBeam", "CheckSettCell"})
        f.setStatus(QLatin1String(k2), QStringLiteral("0"));
    TestConstruction(k, *f.log, f.settings);
    EXPECT_TRUE(f.log->debugForm().lines().isEmpty());
    EXPECT_EQ(f.state.ErrorCount, 0);
}

}  // namespace
}  // namespace vx::catalogue::test
