// The materials-by-group sheet: group rows in the unit they show, the
// glass-pack block with its area subtotal, the module blocks, and the
// totals of the selected modules.

#include "materials_fixture.h"

#include <QRegularExpression>

namespace materials_test {

namespace {

const char* const kVariables = "Modul_Beams=2\r\nModul_frames_W=1\r\nModul_frames_C=3\r\nModul_M2_GL=1.25";

QVariantMap groupProfile(const QString& s14, double metres, const QString& storeUnit, double relation)
{
    return {{"s0", "VF7001"}, {"s1", "Frame 70"}, {"s2", "line"}, {"s6", storeUnit}, {"s9", "PVC"}, {"s14", s14},
            {"a0", metres}, {"a5", 1}, {"a6", relation}, {"a9", metres}};
}

QVariantMap pack(const QString& code, const QString& s14, double area, int count)
{
    return {{"s0", code}, {"s14", s14}, {"a0", area}, {"a2", count}, {"a11", 1}};
}

}  // namespace

TEST_F(MaterialsRun, GroupSheetSumsEachGroupInTheUnitItShows)
{
    // A profile stored by weight (2.5 kg a metre) is still 4 m of PVC.
    put("Report1", groupProfile("12/1", 4, "kg", 2.5));
    put("Report4", {{"s0", "SCREW"}, {"s2", "n"}, {"s7", "n"}, {"s9", "HW"}, {"a0", 2}, {"a3", 3}, {"a7", 1}, {"a9", 6}});
    // A seal in metres priced by weight: 2 m, not its 0.4 kg.
    put("Report5", {{"s0", "SEAL"}, {"s2", "m"}, {"s7", "kg"}, {"s9", "HW"}, {"s13", "1"}, {"a0", 2}, {"a3", 1},
                    {"a7", 0.2}, {"a9", 0.4}});
    put("Report3", pack("GP-A", "12/1", 0.5, 2));
    put("Report3", pack("GP-B", "12/1", 0.3333, 1));
    // A kit and a blind take part in the merges but have no group.
    put("Report2", {{"s0", "KIT-1"}, {"s2", "n"}, {"s14", "12/1"}, {"a6", 1}, {"a9", 1}});
    put("Report11", pack("BLIND-1", "12/1", 1, 1));
    module(12, 1, 2, 1.5, 0.5, 1, kVariables);

    SheetPos& pos = run.pos("MatGrp");
    ASSERT_EQ(Print_MaterialiGroup(run, pos, false, services), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(text(pos, 0, 0), "T28012");
    EXPECT_EQ(line(pos, 3, 0, 3), "T281|T282|T283| ");
    const QStringList expected = {
        "HW|2|m", "HW|6|n", "PVC|4|m", "", "T284|T282|T283", "GP-A|1|m2", "GP-B|0.333|m2", "", "T285|1.333|m2", "", "",
        "T286|4|m2", "T287|3|m2", "T288|1|m2", "T306|2.5|m2", "T291|4|n", "T289|6|n", "T290|2|n",
    };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(line(pos, 4 + i, 0, 2).remove(QRegularExpression("^\\|\\|$")), expected[i]) << "row " << 4 + i;
    EXPECT_EQ(pos.row, 22);
}

TEST_F(MaterialsRun, GroupSheetByModuleGivesEachModuleItsOwnAreaSubtotal)
{
    put("Report1", groupProfile("12/1", 1, "m", 1));
    put("Report1", groupProfile("12/2", 2, "m", 1));
    put("Report1", groupProfile("12/3", 3, "m", 1));
    put("Report3", pack("GP-A", "12/1", 0.5, 2));
    put("Report3", pack("GP-B", "12/3", 0.25, 2));

    SheetPos& pos = run.pos("MatGrp");
    ASSERT_EQ(Print_MaterialiGroup(run, pos, true, services), 0);
    EXPECT_EQ(line(pos, 3, 0, 2), " | | ");
    const QStringList expected = {
        "",  "Offer 12     Module 1", "T281|T282|T283", "PVC|1|m", "", "T284|T282|T283", "GP-A|1|m2",
        "",  "T285|1|m2", "", "", "Offer 12     Module 2", "T281|T282|T283", "PVC|2|m",
        // Module 2 has no glass packs: no subtotal, three empty rows.
        "",  "", "", "Offer 12     Module 3", "T281|T282|T283", "PVC|3|m", "", "T284|T282|T283", "GP-B|0.5|m2",
        "",  "T285|0.5|m2",
    };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(line(pos, 4 + i, 0, 2).remove(QRegularExpression("\\|+$")), expected[i]) << "row " << 4 + i;
    // The module totals follow after two empty rows.
    EXPECT_EQ(text(pos, 0, 31), "T286");
    EXPECT_EQ(pos.row, 38);
}

TEST_F(MaterialsRun, GroupSheetWithoutGroupsShowsTheModuleTotalsOnly)
{
    put("Report2", {{"s0", "KIT-1"}, {"s2", "n"}, {"s14", "12/1"}, {"a6", 1}, {"a9", 1}});
    SheetPos& pos = run.pos("MatGrp");
    ASSERT_EQ(Print_MaterialiGroup(run, pos, false, services), 0);
    EXPECT_EQ(text(pos, 0, 4), "");
    EXPECT_EQ(text(pos, 0, 6), "T286");
    EXPECT_EQ(text(pos, 0, 12), "T290");
    EXPECT_EQ(pos.row, 13);
}

TEST_F(MaterialsRun, ModuleTotalsOfASelection)
{
    module(12, 3, 1, 1, 0.5, 1, "Modul_Beams=1");
    module(12, 4, 2, 2, 0, 2, kVariables);
    module(15, 1, 1, 10, 0, 1, "");
    module(16, 1, 0, 100, 0, 1, "");  // count 0: adds nothing
    const struct {
        const char* selection;
        double m2Open;
    } cases[] = {
        {"", 0},
        {"12(3,4);15", 15},
        {" 12 ( 3 , 4 ) ; 15 ", 15},
        {"12(3,3)", 2},
        {"12()", 0},
        {"12(3,7)", 1},
        {"12", 5},
        {"16", 0},
        // An offer without modules and empty items are passed over; the
        // rest still counts.
        {"99;15", 10},
        {";;15;", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        EXPECT_EQ(GetGroupModulTotals(*offers, c.selection)[SelectedModulTotals::m2_open], c.m2Open);
    }
    const SelectedModulTotals t = GetGroupModulTotals(*offers, "12(4)");
    EXPECT_EQ(t.v, (std::array<double, 8>{4, 0, 4, 4, 2, 6, 0, 2.5}));
}

TEST_F(MaterialsRun, GroupSheetTakesAMissingUnitAsAnEmptyOne)
{
    put("Report4", {{"s0", "A"}, {"s9", "HW"}, {"s2", QVariant()}, {"a0", 1}, {"a3", 1}});
    put("Report4", {{"s0", "B"}, {"s9", "HW"}, {"s2", ""}, {"a0", 2}, {"a3", 1}});
    SheetPos& pos = run.pos("MatGrp");
    ASSERT_EQ(Print_MaterialiGroup(run, pos, false, services), 0);
    EXPECT_EQ(line(pos, 4, 0, 2), "HW|3| ");
    EXPECT_EQ(text(pos, 0, 5), "");
}

}  // namespace materials_test
