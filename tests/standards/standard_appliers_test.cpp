/*
 * Checks how a named standard is turned into rows: Eval_frame, Eval_Cell and Eval_beam cut tagged
 * blocks out of its text and write the parts into profiles, corners, Variables, accessories and
 * operations. The standard's name comes from the edit context, the row from an id argument, and a
 * mode decides between replacing and adding. In_Wing walks up the parents and matters for the
 * choice of block for cells. Mode 0 ends with the colouring step, so expected accessory texts
 * there have the form Paint gives them.
 */
#include "standards/standards_fill.h"

#include "common/key_value_text.h"
#include "common/val_num.h"

#include "standards/qstring_print.h"

#include <gtest/gtest.h>

using namespace vx::standards;
using vx::common::VarGet;
using vx::model::Construction;
using vx::model::Element;
using vx::model::EngineLog;
using vx::model::LogLine;

namespace standard_appliers_test {

// A vertical tab splits one tag into two texts: accessories and operations in D2, horizontal and
// vertical machining in the beams' D6.
const QString VT = QString(QChar(11));

// A small standard: every tag the appliers read, with texts that tell
// which block each field came from.
QString corrections()
{
    // Within a block D0 lists profiles, D1 names the kit, D2 holds accessories and operations, D3
    // Variables, D4 corner types, D6 machine operations, and D7 and D8 the reinforcement and its
    // colour. Several blocks lack some of these tags on purpose, which tests what an absent one
    // leaves in a row.
    return QStringLiteral(
               "<B0><D0B0>A;B;C;D</D0B0><D2B0>FA=1") + VT + QStringLiteral("FOP=1</D2B0>"
               "<D3B0>\r\nPl=6</D3B0><D4B0>1203</D4B0><D6B0>FM</D6B0><D7B0>ST1</D7B0><D8B0>RC1</D8B0></B0>"
               "<F28B20><D0F28B20>CP</D0F28B20><D2F28B20>CA=1</D2F28B20><D3F28B20>k=1</D3F28B20>"
               "<D4F28B20>12</D4F28B20><D6F28B20>CM</D6F28B20></F28B20>"
               "<B1><C0B1><D0C0B1>W1;W2\r\n;W3;\r\nW4</D0C0B1><D1C0B1>KIT1</D1C0B1><D2C0B1>WA=1</D2C0B1>"
               "<D3C0B1>\r\nx=1</D3C0B1><D6C0B1>WM</D6C0B1></C0B1></B1>"
               "<B2><C0B2><D0C0B2>L;L;L;L</D0C0B2><D1C0B2>KIT2</D1C0B2></C0B2>"
               "<C1B2><D0C1B2>R;R</D0C1B2></C1B2></B2>"
               "<B7><C0B7><D0C0B7>M0</D0C0B7><D1C0B7>KIT7</D1C0B7></C0B7><C1B7><D0C1B7>M1</D0C1B7></C1B7>"
               "<C2B7><D0C2B7>M2</D0C2B7></C2B7></B7>"
               "<B10><D2B10>GL=6") + VT + QStringLiteral("GOP=1</D2B10><D3B10>Dist=10</D3B10><D6B10>CELLM</D6B10></B10>"
               "<G11B10><D3G11B10>Dist=5</D3G11B10><D2G11B10>GLW=1</D2G11B10></G11B10>"
               "<B20><D0B20>M20</D0B20><D2B20>MA=1") + VT + QStringLiteral("MOP=1</D2B20><D3B20>Pl=6</D3B20>"
               "<D6B20>HM") + VT + QStringLiteral("VM</D6B20><D7B20>R</D7B20><D8B20>RC</D8B20></B20>"
               "<F22B20><D0F22B20>M22</D0F22B20><D6F22B20>V22") + VT + QStringLiteral("X</D6F22B20></F22B20>"
               "<F27B20><D0F27B20>MW</D0F27B20><D6F27B20>WH") + VT + QStringLiteral("WV</D6F27B20></F27B20>");
}

// Derived from the in-memory catalogue so that the fixture can still add its standards and kits.
// The kit lookup alone fails.
class FailingKits : public MemoryCatalogue {
public:
    std::optional<QString> kitName(const QString&) override { throw std::runtime_error("Invalid use of Null"); }
};

// Holds what an applier works with but builds the applier on request, so a test can set its
// settings and rows first.
struct Fixture {
    vx::model::EditContext ctx;
    PanelChoice panel;
    MemoryCatalogue ownCat;
    StandardsCatalogue* cat = &ownCat;
    QVariantMap settings;
    QStringList lines;
    EngineLog log{[this](const LogLine& l) { lines << l.text; }};
    Construction c;

    explicit Fixture(StandardsCatalogue* other = nullptr)
    {
        if (other)
            cat = other;
        // A catalogue passed in has to be a MemoryCatalogue or derive from it, because the sample
        // data is added through that type.
        auto* mem = dynamic_cast<MemoryCatalogue*>(cat);
        // The second text, 1.3, is what Eval_frame later writes to a row as KoefHotPriem.
        mem->addStandard(QStringLiteral("S"), {corrections(), QStringLiteral("1.3")});
        mem->addKit(QStringLiteral("KIT1"), QStringLiteral("Tilt"));
        mem->addGlassPack(QStringLiteral("G4"), QStringLiteral("\r\nKoefGlass=1.1\r\nKoefGlasHolder=2\r\n"));
        // G5 exists but has no coefficients, which is a different case from a glass the catalogue
        // does not know.
        mem->addGlassPack(QStringLiteral("G5"), QStringLiteral("Other=1"));
        ctx.DBCombo_Standart = QStringLiteral("s");  // names match without letter case
    }

    // The functions passed in hold this and look settings up when called, so the fixture has to
    // outlive the applier, and a setting changed later still counts.
    StandardsApplier applier()
    {
        return StandardsApplier(
            ctx, panel, *cat,
            [this](const QString& key, const QVariant& def) -> QVariant { return settings.value(key, def); }, log,
            [](const QString& form, int id) -> QString {
                // The text for 30 is what closes the uncoloured list in the log; other requests
                // get an empty text.
                return form == QLatin1String("Eval_obj_Form") && id == 30 ? QStringLiteral(" no colour") : QString();
            });
    }

    // Rows start at 1000 by 1000, well above the 50 that Eval_Cell asks for, and tests shrink the
    // ones that should be passed over.
    Element& add(int32_t id, int16_t typ, int16_t sub, int32_t master = 0)
    {
        Element e;
        e.Id = id;
        e.Typ = typ;
        e.subtyp = sub;
        e.Master_Id = master;
        e.X_down = 1000;
        e.Y_down = 1000;
        return c.put(e);
    }
};

QString elementVar(const Element& e, const char* key)
{
    return VarGet(QString::fromLatin1(key), e.Variables);
}

}  // namespace standard_appliers_test
using namespace standard_appliers_test;

// The frame takes B0 and the corner frame, with Relation 6, takes F28B20. A;B;C;D is read as up,
// left, down, right, and the upper and lower corners then repeat A and C. Mode 0 replaces the old
// accessories, operations and Variables, so OLD, OLDOP and Handle_Poss are gone.
TEST(EvalFrame, FrameModeZero)
{
    Fixture f;
    Element& fr = f.add(2, 0, 0, 1);
    fr.Variables = QStringLiteral("Handle_Poss=1\r\nInWing=1");
    fr.accessories = QStringLiteral("OLD=1");
    fr.Operations = QStringLiteral("OLDOP");
    // Up_prof has to survive, since a corner frame takes its profile into the lower left corner
    // and leaves its sides alone.
    Element& corner = f.add(5, 0, 0, 1);
    corner.Relation = 6;
    corner.Up_prof = QStringLiteral("KEEP");
    f.panel.ComTypeColor = QStringLiteral("T");
    f.panel.Color_Descr = QStringLiteral("K");
    auto a = f.applier();
    EXPECT_EQ(a.Eval_frame(f.c, -1, 0, 0, false), QString());
    const Element& e = f.c.at(2);
    EXPECT_EQ(e.Up_prof, QStringLiteral("A"));
    EXPECT_EQ(e.Left_prof, QStringLiteral("B"));
    EXPECT_EQ(e.Down_prof, QStringLiteral("C"));
    EXPECT_EQ(e.Right_prof, QStringLiteral("D"));
    EXPECT_EQ(e.corner[vx::model::UpLeft].prof, QStringLiteral("A"));
    EXPECT_EQ(e.corner[vx::model::UpRight].prof, QStringLiteral("A"));
    EXPECT_EQ(e.corner[vx::model::DownLeft].prof, QStringLiteral("C"));
    EXPECT_EQ(e.corner[vx::model::DownRight].prof, QStringLiteral("C"));
    // D4 "1203": upper left, lower left, lower right, upper right.
    EXPECT_EQ(e.corner[vx::model::UpLeft].corner_typ, 1);
    EXPECT_EQ(e.corner[vx::model::DownLeft].corner_typ, 2);
    EXPECT_EQ(e.corner[vx::model::DownRight].corner_typ, 0);
    EXPECT_EQ(e.corner[vx::model::UpRight].corner_typ, 3);
    EXPECT_EQ(elementVar(e, "Pl"), QStringLiteral("6"));
    EXPECT_EQ(elementVar(e, "Handle_Poss"), QString());
    EXPECT_EQ(elementVar(e, "Reinforcement"), QStringLiteral("ST1"));
    EXPECT_EQ(elementVar(e, "ReinforcementColor"), QStringLiteral("RC1"));
    EXPECT_EQ(elementVar(e, "StandardID"), QStringLiteral("s"));
    EXPECT_EQ(elementVar(e, "StandardColorID"), QStringLiteral("T/K"));
    EXPECT_DOUBLE_EQ(vx::common::ValNum(elementVar(e, "KoefHotPriem")), 1.3);
    EXPECT_EQ(elementVar(e, "obkov"), QString());
    EXPECT_EQ(e.Operations, QStringLiteral("\r\nFOP=1"));
    EXPECT_EQ(e.MachineOperations, QStringLiteral("\r\nFM"));
    // Then coloured: the accessory text is rewritten line by line.
    EXPECT_EQ(e.accessories, QStringLiteral("FA=1\r\n"));
    // The corner frame reads its own block and changes only its corner.
    const Element& k = f.c.at(5);
    EXPECT_EQ(k.Up_prof, QStringLiteral("KEEP"));
    EXPECT_EQ(k.corner[vx::model::DownLeft].prof, QStringLiteral("CP"));
    EXPECT_EQ(k.corner[vx::model::UpLeft].prof, QString());
    EXPECT_EQ(k.corner[vx::model::UpLeft].corner_typ, 1);
    EXPECT_EQ(k.corner[vx::model::DownLeft].corner_typ, 2);
    // Its D4 is just "12": the upper left corner gets 1, the lower left 2, and the places past the
    // end of the text read as 0.
    EXPECT_EQ(k.corner[vx::model::DownRight].corner_typ, 0);
    EXPECT_EQ(elementVar(k, "k"), QStringLiteral("1"));
    EXPECT_EQ(k.MachineOperations, QStringLiteral("\r\nCM"));
    // D2 has no vertical tab here, so the operations half is empty and the line break in front of
    // it is all that remains.
    EXPECT_EQ(k.Operations, QStringLiteral("\r\n"));
    // Every profile without rules for T/K was reported once, with the panel's words.
    ASSERT_EQ(f.lines.size(), 1);
    // Names are listed in the order up, down, left, right. KEEP appears although Eval_frame did
    // not set it, because the colouring looks at the side profiles the row already had.
    EXPECT_EQ(f.lines[0], QStringLiteral(" A, C, B, D, KEEP, CP, no colour"));
}

// Calls Eval_frame once for each wing kind. The returned list holds the ids handled in mode 0,
// each followed by a comma, but the second leaves of kind 3 are not in it.
TEST(EvalFrame, WingsKitsOpeningsAndLeaves)
{
    Fixture f;
    f.settings[QStringLiteral("Change hardware name")] = 1;
    f.add(2, 0, 0, 1);
    Element& w = f.add(4, 0, 1, 3);
    // A handle value that holds something is carried over along with the opening. The blank
    // Handle_Flag is dropped, key included, and InWing goes with the rest of the old Variables.
    w.Variables = QStringLiteral("opening=3\r\nHandle_Side=2\r\nHandle_Flag=  \r\nInWing=1");
    f.add(7, 0, 2, 6).Variables = QStringLiteral("opening=5");
    f.add(10, 0, 3, 9).Variables = QStringLiteral("opening=6");
    for (int n = 1; n <= 3; ++n) {
        Element& m = f.add(10 + 3 * n, 0, 7, 12);
        // Leaves 1, 2 and 3 read C0, C1 and C2 of block B7.
        m.Braders_n = int16_t(n);
    }
    auto a = f.applier();
    EXPECT_EQ(a.Eval_frame(f.c, -1, 1, 0, false), QStringLiteral("4,"));
    EXPECT_EQ(a.Eval_frame(f.c, -1, 2, 0, false), QStringLiteral("7,"));
    EXPECT_EQ(a.Eval_frame(f.c, -1, 3, 0, false), QString());
    EXPECT_EQ(a.Eval_frame(f.c, -1, 7, 0, false), QStringLiteral("13,16,19,"));
    const Element& e = f.c.at(4);
    // D0 with line breaks inside the list.
    EXPECT_EQ(e.Up_prof, QStringLiteral("W1"));
    EXPECT_EQ(e.Left_prof, QStringLiteral("W2"));
    EXPECT_EQ(e.Down_prof, QStringLiteral("W3"));
    EXPECT_EQ(e.Right_prof, QStringLiteral("W4"));
    EXPECT_EQ(elementVar(e, "obkov"), QStringLiteral("KIT1"));
    EXPECT_EQ(elementVar(e, "opening"), QStringLiteral("3"));
    EXPECT_EQ(elementVar(e, "Handle_Side"), QStringLiteral("2"));
    EXPECT_FALSE(e.Variables.contains(QStringLiteral("Handle_Flag")));
    EXPECT_EQ(elementVar(e, "InWing"), QString());
    EXPECT_EQ(elementVar(e, "x"), QStringLiteral("1"));
    EXPECT_EQ(f.panel.Kit_Group_DBCombo, QString());  // the last kit (KIT7) is no catalogue kit
    // The drainage operations of the cells go to the first wing of each kind only (default 1).
    EXPECT_EQ(e.MachineOperations, QStringLiteral("\r\nWM\r\nCELLM"));
    // Its block has no D6, so an empty line stands where the wing's own operations would be, and
    // the cells' text follows.
    EXPECT_EQ(f.c.at(7).MachineOperations, QStringLiteral("\r\n\r\nCELLM"));
    EXPECT_EQ(f.c.at(10).MachineOperations, QStringLiteral("\r\n"));
    EXPECT_EQ(f.c.at(13).MachineOperations, QStringLiteral("\r\n\r\nCELLM"));
    EXPECT_EQ(f.c.at(16).MachineOperations, QStringLiteral("\r\n"));
    // Second wing: leaf 1, no kit of its own, keeps its opening by the first leaf's kit.
    const Element& second = f.c.at(10);
    EXPECT_EQ(second.Up_prof, QStringLiteral("R"));
    // R;R names just the upper and left sides. The missing lower one comes out empty, and so do
    // the corners that copy it.
    EXPECT_EQ(second.Down_prof, QString());
    EXPECT_EQ(second.corner[vx::model::DownRight].prof, QString());
    EXPECT_EQ(elementVar(second, "obkov"), QString());
    // This leaf has no D1, yet its opening is kept because the first leaf of the same block has
    // KIT2.
    EXPECT_EQ(elementVar(second, "opening"), QStringLiteral("6"));
    EXPECT_EQ(elementVar(f.c.at(7), "opening"), QStringLiteral("5"));
    // Multi-wing leaves by Braders_n; only the first leaf has a kit, so the others lose nothing but have none.
    EXPECT_EQ(f.c.at(13).Up_prof, QStringLiteral("M0"));
    EXPECT_EQ(f.c.at(16).Up_prof, QStringLiteral("M1"));
    EXPECT_EQ(f.c.at(19).Up_prof, QStringLiteral("M2"));
    EXPECT_EQ(elementVar(f.c.at(16), "obkov"), QString());
}

// Changing the hardware name puts the kit's group, Tilt for KIT1, on the panel. With the drainage
// setting at 0 the wing gets WM alone.
TEST(EvalFrame, OpeningLostWithoutKitAndKitGroupName)
{
    Fixture f;
    f.settings[QStringLiteral("Change hardware name")] = 1;
    f.settings[QStringLiteral("LoadWingDranageCell")] = 0;
    f.add(4, 0, 1).Variables = QStringLiteral("opening=3");
    f.add(7, 0, 7).Variables = QStringLiteral("opening=3");
    // Leaf 2 of block B7 has no kit, and here the opening is lost, unlike the second leaf of block
    // B2.
    f.c.at(7).Braders_n = 2;
    auto a = f.applier();
    a.Eval_frame(f.c, 4, 1, 0, false);
    EXPECT_EQ(f.panel.Kit_Group_DBCombo, QStringLiteral("Tilt"));
    EXPECT_EQ(f.c.at(4).MachineOperations, QStringLiteral("\r\nWM"));
    a.Eval_frame(f.c, 7, 7, 0, false);
    EXPECT_EQ(elementVar(f.c.at(7), "opening"), QString());
    // The key itself must be gone; reading its value alone would also give an empty text for a key
    // left empty.
    EXPECT_FALSE(f.c.at(7).Variables.contains(QStringLiteral("opening")));
}

// Mode 1 adds to a row: the profile and own Variables stay, no kit is written, and the accessories
// grow with every call. Id 0 stands for the selection, from which just row 12 is of the asked kind
// 1.
TEST(EvalFrame, SelectionKindsAndModeOne)
{
    Fixture f;
    f.add(12, 0, 1).Variables = QStringLiteral("keep=1");
    f.c.at(12).accessories = QStringLiteral("OWN=1");
    f.c.at(12).Up_prof = QStringLiteral("OWNP");
    f.add(15, 0, 0);
    f.add(16, 20, 21);
    f.ctx.SelectedIds = QStringLiteral("(12)(15)(16)");
    auto a = f.applier();
    const Construction before = f.c;
    EXPECT_EQ(a.Eval_frame(f.c, 0, 1, 1, false), QString());  // mode 1 lists no wing
    EXPECT_EQ(a.Eval_frame(f.c, 0, 1, 1, false), QString());
    const Element& e = f.c.at(12);
    EXPECT_EQ(e.Up_prof, QStringLiteral("OWNP"));
    EXPECT_EQ(elementVar(e, "keep"), QStringLiteral("1"));
    EXPECT_EQ(elementVar(e, "obkov"), QString());
    // Two calls have added WA=1 twice, with two line breaks before each. No break follows the last
    // line, so the colouring step has not rewritten this text.
    EXPECT_EQ(e.accessories, QStringLiteral("OWN=1\r\n\r\nWA=1\r\n\r\nWA=1"));
    EXPECT_EQ(e.Operations, QStringLiteral("\r\n\r\n"));
    // Machine operations are written afresh even in mode 1, so two calls leave one copy.
    EXPECT_EQ(e.MachineOperations, QStringLiteral("\r\nWM\r\nCELLM"));
    EXPECT_EQ(elementVar(e, "StandardID"), QStringLiteral("s"));
    EXPECT_EQ(f.c.at(15), before.at(15));
    EXPECT_EQ(f.c.at(16), before.at(16));
    // An empty selection and an unknown standard change nothing.
    f.ctx.SelectedIds.clear();
    const Construction now = f.c;
    a.Eval_frame(f.c, 0, 1, 0, false);
    EXPECT_EQ(f.c.rows, now.rows);
    // A standard that is not in the catalogue is a quiet case: no row changes and no line is
    // logged.
    f.ctx.DBCombo_Standart = QStringLiteral("none");
    a.Eval_frame(f.c, -1, 1, 1, false);
    EXPECT_EQ(f.c.rows, now.rows);
    EXPECT_TRUE(f.lines.isEmpty());
    EXPECT_EQ(a.CheckOPerations(), QString());
}

// The kit lookup throws while wings are being filled. Neither row may keep anything written before
// that, the result is empty, and the message is logged once behind the method's name.
TEST(EvalFrame, FailureLeavesEveryRowAsItWas)
{
    FailingKits cat;
    Fixture f(&cat);
    f.settings[QStringLiteral("Change hardware name")] = 1;
    f.add(2, 0, 1);
    f.add(3, 0, 1);
    auto a = f.applier();
    const Construction before = f.c;
    EXPECT_EQ(a.Eval_frame(f.c, -1, 1, 0, false), QString());
    EXPECT_EQ(f.c.rows, before.rows);
    ASSERT_EQ(f.lines.size(), 1);
    EXPECT_EQ(f.lines[0], QStringLiteral("Error Eval_frame - Invalid use of Null"));
}

// A row is in a wing when one of its parents is a wing; the row itself does not count, so wing 4
// gives false while its cell 5 and the beam and cell below that give true. An id without a row
// gives false.
TEST(InWing, AncestorChain)
{
    Fixture f;
    f.add(1, 10, 12);
    f.add(2, 0, 0, 1);
    f.add(3, 10, 11, 2);
    f.add(4, 0, 1, 3);
    f.add(5, 10, 11, 4);
    f.add(6, 20, 21, 5);
    f.add(7, 10, 12, 5);
    f.add(9, 10, 12, 3);
    const struct {
        int32_t id;
        bool inWing;
    } cases[] = {{4, false}, {5, true}, {6, true}, {7, true}, {9, false}, {1, false}, {99, false}};
    for (const auto& t : cases)
        EXPECT_EQ(In_Wing(f.c, t.id), t.inWing) << t.id;
    // A loop in the chain ends.
    f.c.at(1).Master_Id = 9;
    EXPECT_FALSE(In_Wing(f.c, 9));
}

// A cell in a frame reads block B10 and one in a wing reads G11B10, which shows in Dist being 10
// or 5. Mode 0 replaces texts, mode 1 adds to them, and mode 2 also sets the glass.
TEST(EvalCell, SizesTagsModesAndGlass)
{
    Fixture f;
    f.add(2, 0, 0, 1);
    f.add(3, 10, 12, 2);             // in a frame
    f.add(4, 0, 1, 3);
    f.add(5, 10, 12, 4);             // in a wing
    f.add(6, 10, 12, 2).X_down = 49;  // too narrow
    // The position is offset, so the width has to be taken as 60 - 10 = 50. Exactly 50 is still
    // treated, while the 49 above is not.
    Element& exact = f.add(7, 10, 12, 2);
    exact.X_up = 10;
    exact.X_down = 60;
    exact.Y_up = 0;
    exact.Y_down = 50;
    f.add(8, 10, 11, 2);
    f.ctx.DBCombo_Glazing = QStringLiteral("G4");
    auto a = f.applier();
    const Construction before = f.c;
    a.Eval_Cell(f.c, -1, 0);
    const Element& plain = f.c.at(3);
    EXPECT_EQ(elementVar(plain, "Dist"), QStringLiteral("10"));
    EXPECT_EQ(plain.Operations, QStringLiteral("\r\nGOP=1"));
    EXPECT_EQ(plain.MachineOperations, QStringLiteral("CELLM\r\n"));
    EXPECT_EQ(plain.accessories, QStringLiteral("GL=6\r\n"));  // coloured afterwards
    // The glass coefficients are copied from the chosen pack in mode 0 too, although Fill stays
    // empty.
    EXPECT_DOUBLE_EQ(vx::common::ValNum(elementVar(plain, "KoefGlass")), 1.1);
    EXPECT_DOUBLE_EQ(vx::common::ValNum(elementVar(plain, "KoefGlasHolder")), 2);
    EXPECT_EQ(plain.Fill, QString());  // mode 0 leaves the glass alone
    const Element& winged = f.c.at(5);
    EXPECT_EQ(elementVar(winged, "Dist"), QStringLiteral("5"));
    EXPECT_EQ(winged.Operations, QStringLiteral("\r\n"));
    EXPECT_EQ(winged.MachineOperations, QStringLiteral("\r\n"));
    EXPECT_FALSE(f.c.at(6).Variables.contains(QStringLiteral("Dist")));
    EXPECT_EQ(f.c.at(6).accessories, before.at(6).accessories);
    EXPECT_EQ(elementVar(f.c.at(7), "Dist"), QStringLiteral("10"));
    EXPECT_EQ(f.c.at(8).Variables.contains(QStringLiteral("Dist")), false);

    // Mode 1 keeps lines and adds; mode 2 puts the glass in, even one unknown.
    f.c.at(3).accessories = QStringLiteral("OWN=1");
    f.ctx.DBCombo_Glazing = QStringLiteral("G5");
    a.Eval_Cell(f.c, 3, 1);
    EXPECT_EQ(f.c.at(3).accessories, QStringLiteral("OWN=1\r\nGL=6"));
    // G5 has no coefficient, so the 1.1 left by G4 must not remain in the row.
    EXPECT_DOUBLE_EQ(vx::common::ValNum(elementVar(f.c.at(3), "KoefGlass")), 0);
    f.ctx.DBCombo_Glazing = QStringLiteral("NOPACK");
    a.Eval_Cell(f.c, 3, 2);
    // The glass name is taken over without being found in the catalogue, but there are no
    // coefficients to go with it and the key disappears.
    EXPECT_EQ(f.c.at(3).Fill, QStringLiteral("NOPACK"));
    EXPECT_FALSE(f.c.at(3).Variables.contains(QStringLiteral("KoefGlass")));
    f.ctx.DBCombo_Glazing.clear();
    a.Eval_Cell(f.c, 3, 2);
    // An empty choice on the panel clears the glass of the row in mode 2.
    EXPECT_EQ(f.c.at(3).Fill, QString());
}

TEST(EvalCell, ColouringFollowsModes)
{
    // Whether the row named is coloured afterwards: mode 0 always, mode 2
    // only when a cell was treated, mode 1 never.
    const struct {
        int32_t id;
        int16_t mode;
        bool coloured;
    } cases[] = {{3, 0, true}, {6, 0, true}, {8, 0, true}, {3, 2, true}, {6, 2, false}, {8, 2, false}, {3, 1, false}};
    for (const auto& t : cases) {
        Fixture f;
        f.add(2, 0, 0, 1);
        f.add(3, 10, 12, 2);
        // Too low by one, so row 6 is a cell that does not get treated.
        f.add(6, 10, 12, 2).Y_down = 49;
        f.add(8, 20, 21, 2);
        f.panel.ComTypeColor = QStringLiteral("T");
        auto a = f.applier();
        a.Eval_Cell(f.c, t.id, t.mode);
        // A treated cell gets StandardColorID from Eval_Cell itself, so row 3 has it even in mode
        // 1, where no colouring follows. That is why the expected value is true for row 3 whatever
        // the table says.
        EXPECT_EQ(elementVar(f.c.at(t.id), "StandardColorID") == QStringLiteral("T") &&
                      f.c.at(t.id).Variables.contains(QStringLiteral("StandardColorID")),
                  t.coloured || t.id == 3)
            << t.id << " " << t.mode;
        // Rows 6 and 8 are not treated as cells, so the key on them can come from the colouring
        // step alone.
        if (t.id != 3)
            EXPECT_EQ(f.c.at(t.id).Variables.contains(QStringLiteral("StandardColorID")), t.coloured)
                << t.id << " " << t.mode;
    }
}

// Kind 22 has a block of its own, F22B20, the other treated kinds share B20, and beams in a wing
// use F27B20. Kinds 27 and 28 are left alone.
TEST(EvalBeam, TagsAndMachiningByDirection)
{
    Fixture f;
    f.add(2, 0, 0, 1);
    f.add(3, 10, 11, 2);
    const int kinds[] = {21, 22, 23, 24, 25, 26, 27, 28};
    // OLD shows which beams were passed over: it stays on rows 16 and 17.
    for (int i = 0; i < 8; ++i)
        f.add(10 + i, 20, int16_t(kinds[i]), 3).Up_prof = QStringLiteral("OLD");
    f.add(4, 0, 1, 3);
    f.add(5, 10, 11, 4);
    f.add(30, 20, 21, 5);
    f.add(31, 20, 22, 5);
    auto a = f.applier();
    a.Eval_beam(f.c, -1, 0);
    const struct {
        int32_t id;
        const char* prof;
        const char* machining;
    } cases[] = {
        {10, "M20", "HM"}, {11, "M22", "V22\vX"}, {12, "M20", "HM"}, {13, "M20", "HM"}, {14, "M20", "VM"},
        {15, "M20", "VM"}, {16, "OLD", ""},      {17, "OLD", ""},   {30, "MW", "WH"},  {31, "MW", "WV"},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(f.c.at(t.id).Up_prof, QString::fromLatin1(t.prof)) << t.id;
        // The shared D6 is split at the vertical tab: 21, 23 and 24 get the first half, 25 and 26
        // the second. The wing block is split the same way, giving WH for 21 and WV for 22. The
        // block made for one kind is not split, so row 11 keeps both parts with the tab.
        EXPECT_EQ(f.c.at(t.id).MachineOperations, QString::fromLatin1(t.machining)) << t.id;
    }
    const Element& b = f.c.at(10);
    EXPECT_EQ(elementVar(b, "Pl"), QStringLiteral("6"));
    EXPECT_EQ(elementVar(b, "Reinforcement"), QStringLiteral("R"));
    EXPECT_EQ(elementVar(b, "ReinforcementColor"), QStringLiteral("RC"));
    EXPECT_EQ(b.Operations, QStringLiteral("\r\nMOP=1"));
    // The per-kind block has no D3: only the keys the applier sets.
    EXPECT_EQ(elementVar(f.c.at(11), "Pl"), QString());
    // The block for kind 22 has no D7, yet the key is written with an empty value.
    EXPECT_TRUE(f.c.at(11).Variables.contains(QStringLiteral("Reinforcement=")));

    // Mode 1 keeps the profile and values and adds the lines.
    f.c.at(10).accessories = QStringLiteral("OWN=1");
    f.c.at(10).Variables = QStringLiteral("own=1");
    f.c.at(10).Up_prof = QStringLiteral("P(X)");
    // Mode 1 leaves the bracketed colour of the profile alone and puts one line break before the
    // added accessory. Machine operations are replaced, as they are for wings.
    a.Eval_beam(f.c, 10, 1);
    EXPECT_EQ(f.c.at(10).Up_prof, QStringLiteral("P(X)"));
    EXPECT_EQ(elementVar(f.c.at(10), "own"), QStringLiteral("1"));
    EXPECT_EQ(f.c.at(10).accessories, QStringLiteral("OWN=1\r\nMA=1"));
    EXPECT_EQ(f.c.at(10).MachineOperations, QStringLiteral("HM"));
}

// Kind 22 finds its own block and 21 and 23 fall back to B20. A standard without beam blocks and
// one that does not exist both give an empty text without logging.
TEST(EvalBeam, StandardBeamId)
{
    Fixture f;
    auto a = f.applier();
    EXPECT_EQ(a.Standart_beam_id(22), QStringLiteral("M22"));
    EXPECT_EQ(a.Standart_beam_id(21), QStringLiteral("M20"));
    EXPECT_EQ(a.Standart_beam_id(23), QStringLiteral("M20"));
    f.ownCat.addStandard(QStringLiteral("Bare"), {QStringLiteral("<B0><D0B0>A</D0B0></B0>"), QString()});
    f.ctx.DBCombo_Standart = QStringLiteral("Bare");
    EXPECT_EQ(a.Standart_beam_id(22), QString());
    // An unclosed section reads as an empty one.
    f.ownCat.addStandard(QStringLiteral("Broken"), {QStringLiteral("<B20><D0B20>M20</B20>"), QString()});
    f.ctx.DBCombo_Standart = QStringLiteral("Broken");
    EXPECT_EQ(a.Standart_beam_id(21), QString());
    f.ctx.DBCombo_Standart = QStringLiteral("Missing");
    EXPECT_EQ(a.Standart_beam_id(22), QString());
    // Of the calls in this test, this one alone leaves a log line, which separates a catalogue
    // that fails from a standard that is simply missing.
    f.ownCat.failing = true;
    EXPECT_EQ(a.Standart_beam_id(22), QString());
    ASSERT_EQ(f.lines.size(), 1);
    EXPECT_TRUE(f.lines[0].startsWith(QStringLiteral("Error Standart_beam_id")));
}
