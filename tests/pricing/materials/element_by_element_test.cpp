// The bill of materials builds each element from its own data and tells
// what it cannot build: machining positions that cannot be evaluated,
// values of one element that would reach the next, a reinforcement whose
// partner side has no profile, a missing glass pack and a missing brother.

#include "bom_fixture.h"
#include "common/key_value_text.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace vx::pricing;
using namespace vx::test;

namespace {

std::string m0Of(BomFixture& f, const QString& s15)
{
    QString out;
    for (const auto& row : f.rows(QStringLiteral("Report1")))
        if (row.value("s15").toString() == s15)
            out += row.value("m0").toString();
    return out.toStdString();
}

// The items a run left out, as "element code item".
std::string skippedText(const QList<SkippedItem>& skipped)
{
    QStringList out;
    for (const SkippedItem& s : skipped)
        out.append(QStringLiteral("%1 %2 %3").arg(s.elementId).arg(s.code).arg(s.item));
    return out.join(u'|').toStdString();
}

// The log lines of one code, as text.
QStringList logged(const BomFixture& f, int32_t code)
{
    QStringList out;
    for (const auto& l : f.lines)
        if (l.code == code)
            out.append(l.text);
    return out;
}

// A position formula that cannot be evaluated is told with its code and its
// operation stays out of m0; the element's other operations and rows stay.
TEST(MachiningFormulas, APositionThatCannotBeEvaluatedIsToldAndLeftOut)
{
    enum Where { FrameSide, BeamSelf, CellAbove, WingAbove };
    struct Case {
        const char* name;
        Where where;
        const char* bad;      // the faulty line
        int32_t code;         // the code it is told with
        const char* good;     // a line of the same text that is written
        const char* s15;      // the row that takes the good line
        const char* m0;       // and its whole m0
    };
    const Case cases[] = {
        {"division by zero", FrameSide, "U;GROOVE;4;L/0;0;0", 0, "U;GROOVE;4;L/2;0;0", "7/3/2/7", "U;GROOVE;4;700;0;0\r\n"},
        {"unknown name", FrameSide, "L;DR;2;OPADX+100;8;9", 1102, "L;DR;2;OPAD+100;8;9", "7/3/2/1", "L;DR;2;1100;8;9\r\n"},
        {"zero divided", FrameSide, "L;DR;2;100/0;8;9", 0, "L;DR;2;100;8;9", "7/3/2/1", "L;DR;2;100;8;9\r\n"},
        {"unclosed bracket", FrameSide, "L;DR;2;(100+OPAD;8;9", 1102, "L;DR;2;100;8;9", "7/3/2/1", "L;DR;2;100;8;9\r\n"},
        {"overflow", FrameSide, "L;DR;2;1E308*10;8;9", 0, "L;DR;2;100;8;9", "7/3/2/1", "L;DR;2;100;8;9\r\n"},
        {"axis mark in small letters", BeamSelf, "SELF;X;1;pos[]+10;0;0", 1102, "SELF;X;1;POS[]+10;0;0", "7/3/4/0",
         "SELF;X;1;710;0;0\r\n"},
        {"cell line onto the profile above", CellAbove, "CU;H;1;OPAL/0;2;3", 0, "CU;H;1;OPAL+10;2;3", "7/3/2/7",
         "CU;H;1;80;2;3;\r\n"},
        {"wing line onto the frame above", WingAbove, "CU;H;1;FOO+1;2;3", 1102, "CU;H;1;OPAL+10;2;3", "7/3/2/7",
         "CU;H;1;80;2;3;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BomFixture f;
        const int32_t frame = f.frameModule(1400, 1000, QStringLiteral("VF7001"), QString());
        int32_t owner = frame;
        if (c.where == BeamSelf) {
            owner = splitCell(f.c, frame + 1, true, 700, QStringLiteral("VM7201"));
            f.c.at(owner).up_friend = f.c.at(owner).Down_friend = frame + 1;
        } else if (c.where == CellAbove) {
            owner = frame + 1;
            f.c.at(owner).Fill = QStringLiteral("4-16-4LE");
        } else if (c.where == WingAbove) {
            owner = placeFrame(f.c, frame + 1, vx::model::SubWingSingle, QStringLiteral("VW7101"));
            f.c.at(owner).Variables = QStringLiteral("opening=2");
            f.c.at(owner).up_friend = f.c.at(owner).Down_friend = frame;
        }
        f.c.at(owner).MachineOperations =
            QString::fromLatin1(c.bad) + QStringLiteral("\r\n") + QString::fromLatin1(c.good);
        f.prepare();
        // Per piece, so that every line is read once for each of the two pieces.
        f.ctx.Modul_Count = 2;
        const BomResult r = f.run(true);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(m0Of(f, QString::fromLatin1(c.s15)), QString::fromLatin1(c.m0).repeated(2).toStdString());
        EXPECT_EQ(skippedText(r.skipped), skippedText({{owner, c.code, QString::fromLatin1(c.bad)}}));
        // Told once, under the element and naming the line, though the text
        // is read for every piece.
        int told = 0;
        for (const auto& l : f.lines)
            if (l.code == c.code && l.elementText == QString::number(owner) &&
                l.text.endsWith(QStringLiteral(" - ") + QString::fromLatin1(c.bad)))
                ++told;
        EXPECT_EQ(told, 1);
        // Nothing of it reached any other row.
        for (const auto& row : f.rows(QStringLiteral("Report1")))
            if (row.value("s15").toString() != QString::fromLatin1(c.s15))
                EXPECT_EQ(row.value("m0").toString(), QString()) << row.value("s15").toString().toStdString();
        // The element's pieces are all in the bill.
        const int pieces = c.where == FrameSide || c.where == CellAbove ? 4 : c.where == BeamSelf ? 5 : 8;
        EXPECT_EQ(f.count(QStringLiteral("Report1")), 2 * pieces);
    }
}

// The two-leaf window of a double window: frame 2 (1400 x 1000, VF7001), its
// cell 3 holding the brothers 4 and 7 with the leaves 5 and 8 (VW7101) and
// their inner cells 6 and 9. The leaves' kit and handle keys are given.
void twoLeafWindow(BomFixture& f, const QString& leaf5, const QString& leaf8)
{
    const int32_t frame = f.frameModule(1400, 1000, QStringLiteral("VF7001"), QString());
    ASSERT_EQ(placeWingGroup(f.c, frame + 1, 2, vx::model::SubWingDoubleFirst, 1, QStringLiteral("VW7101")), 4);
    f.c.at(5).Variables = QStringLiteral("opening=3\r\n") + leaf5;
    f.c.at(8).Variables = QStringLiteral("opening=4\r\n") + leaf8;
    // K1: one cell for every size, priced as a whole.
    f.catalog->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Variables) VALUES ('K1', 'Use_price_flag=1')"));
    f.catalog->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, Price, Color) "
                                      "VALUES ('K1', 0, 5000, 0, 5000, 10, 'White=12')"));
    // The inner cell of leaf 5 asks for the colour and the handle.
    f.c.at(6).accessories = QStringLiteral(
        "IF COLOR = WHITE\r\nMC-CONN = 1\r\nELSE\r\nGL-BLOCK = 1\r\nENDIF\r\n"
        "IF HANDLE_POSITION > 700\r\nFS-SCREW = 1\r\nENDIF");
    f.prepare();
}

// The cell's accessory rows as "id amount", in the order written.
QStringList cellAccessories(BomFixture& f, int32_t cell)
{
    QStringList out;
    for (const auto& row : f.rows(QStringLiteral("Report4")))
        if (row.value("s3").toString() == QStringLiteral("7/3/%1/C").arg(cell))
            out.append(row.value("s0").toString() + u' ' + QString::number(row.value("a3").toDouble()));
    return out;
}

// A leaf's kit colour and its brother's handle position belong to that
// leaf: the next cell reads its own values, as when the leaves carry no kit.
TEST(EachElement, AKitsColourAndHandleStayWithTheirLeaf)
{
    BomFixture alone;
    twoLeafWindow(alone, QString(), QString());
    ASSERT_TRUE(alone.run().ok);
    const QStringList own = cellAccessories(alone, 6);
    EXPECT_EQ(own, (QStringList{QStringLiteral("MC-CONN 1")}));

    struct Case {
        const char* name;
        const char* leaf5;
        const char* leaf8;
    };
    const Case cases[] = {
        {"kit colour", "obkov=K1(White)", ""},
        {"handle of the brother", "obkov=K1", "Handle_Flag=1\r\nHandle_Side=3\r\nHandle_Edit=1\r\nHandle_Poss=800"},
        {"both", "obkov=K1(White)", "Handle_Flag=1\r\nHandle_Side=3\r\nHandle_Edit=1\r\nHandle_Poss=800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BomFixture f;
        twoLeafWindow(f, QString::fromLatin1(c.leaf5), QString::fromLatin1(c.leaf8));
        const BomResult r = f.run();
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.skipped.isEmpty());
        EXPECT_EQ(f.count(QStringLiteral("Report2")), 1);  // the leaf's kit is written
        EXPECT_EQ(cellAccessories(f, 6).join(u'|').toStdString(), own.join(u'|').toStdString());
    }
}

// In a rectangular module each side's steel comes from its own row: a side
// whose partner has no profile keeps its reinforcement. A side next to the
// missing one is cut square there: 1000 less one mitre of 70, less 2 x 5.
TEST(ReinforcementRows, EachSideFromItsOwnRow)
{
    struct Case {
        const char* name;
        QString vx::model::Element::*side;
        QStringList steel;  // s15 and length of the steel rows
    };
    const Case cases[] = {
        {"no left profile", &vx::model::Element::Left_prof, {"7/3/2/5 650", "7/3/2/3 920", "7/3/2/7 920"}},
        {"no right profile", &vx::model::Element::Right_prof, {"7/3/2/1 650", "7/3/2/3 920", "7/3/2/7 920"}},
        {"no bottom profile", &vx::model::Element::Down_prof, {"7/3/2/1 720", "7/3/2/5 720", "7/3/2/7 850"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BomFixture f;
        f.frameModule(1000, 800, QStringLiteral("VF7001"), QStringLiteral("Reinforcement=ST-F70\r\nReinfCorr=5"));
        f.c.at(2).*c.side = QString();
        f.prepare();
        const BomResult r = f.run();
        ASSERT_TRUE(r.ok);
        QStringList steel;
        for (const auto& row : f.rows(QStringLiteral("Report4")))
            steel.append(row.value("s15").toString() + u' ' +
                         QString::number(std::round(row.value("a0").toDouble() * 1000)));
        EXPECT_EQ(steel.join(u'|').toStdString(), c.steel.join(u'|').toStdString());
        EXPECT_EQ(f.count(QStringLiteral("Report1")), 3);
    }
}

// A filling that names no glass pack keeps its glass row with its sizes; the
// bill of materials says nothing of it, since the pricing of that row tells
// the missing pack under its own code.
TEST(GlazingRows, AMissingPackKeepsItsGlassRowWithoutAMessage)
{
    BomFixture f;
    const int32_t frame = f.frameModule(1000, 800, QStringLiteral("VF7001"), QString());
    f.c.at(frame + 1).Fill = QStringLiteral("GPNONE");
    f.prepare();
    const BomResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skipped.isEmpty()) << skippedText(r.skipped);
    EXPECT_TRUE(logged(f, 1008).isEmpty());
    EXPECT_TRUE(logged(f, 1026).isEmpty());
    const QList<QVariantMap> packs = f.rows(QStringLiteral("Report3"));
    ASSERT_EQ(packs.size(), 1);
    EXPECT_EQ(packs[0].value(QStringLiteral("s0")).toString(), QStringLiteral("GPNONE"));
    EXPECT_EQ(packs[0].value(QStringLiteral("s3")).toString(), QStringLiteral("7/3/3"));
    EXPECT_GT(packs[0].value(QStringLiteral("a7")).toDouble(), 0);
    EXPECT_GT(packs[0].value(QStringLiteral("a8")).toDouble(), 0);
    EXPECT_EQ(f.count(QStringLiteral("Report1")), 4);
}

// A brother group of three leaves, ids 3 apart, whose middle leaf is gone:
// the text built so far, its separator kept, and the failure told.
TEST(KitRows, OpeningStringOfAGroupWithAMissingBrother)
{
    vx::model::Construction c;
    for (auto [id, n] : {std::pair{5, 1}, std::pair{11, 3}}) {
        vx::model::Element e;
        e.Id = id;
        e.Typ = vx::model::TypFrame;
        e.subtyp = vx::model::SubWingMulti;
        e.Braders_n = int16_t(n);
        e.Braders_count = 3;
        e.Variables = QStringLiteral("opening=") + QString::number(n + 2);
        c.put(e);
    }
    for (int32_t id : {5, 11}) {
        SCOPED_TRACE(id);
        std::vector<vx::model::LogLine> lines;
        vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines.push_back(l); });
        EXPECT_EQ(getWingsOpeningStr(c, id, log).toStdString(), "3;");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].code, 0);
        EXPECT_EQ(lines[0].text.toStdString(), "Error getWingsOpeningStr:  - no element 8");
    }
    // An id that names no element is told too.
    std::vector<vx::model::LogLine> lines;
    vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines.push_back(l); });
    EXPECT_EQ(getWingsOpeningStr(c, 40, log), QString());
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace

namespace {

// A number of an element's values that is no number reads 0, but the run
// tells it, once for the element and key, though every piece and side
// reads it again: a correction, an allowance, a distance or a handle
// position read as 0 changes what goes to the saw.
TEST(ElementNumbers, AValueThatIsNoNumberIsTold)
{
    enum Where { Frame, Beam };
    struct Case {
        const char* key;
        Where where;
        const char* variables;
    };
    const Case cases[] = {
        {"ReinfCorr", Frame, "Reinforcement=ST-F70\r\nReinfCorr=2,5 mm"},
        {"Pl_frame", Frame, "Pl_frame=3mm"},
        {"Pl_frame_medial_result", Frame, "Pl_frame_medial_result=1.5.0"},
        {"opening", Frame, "opening=left"},
        {"dist_b", Frame, "dist_b=twenty"},
        {"Handle_Poss", Frame, "Handle_Flag=1\r\nHandle_Side=1\r\nHandle_Edit=1\r\nHandle_Poss=950 mm"},
        {"ReinfCorr", Beam, "Reinforcement=ST-M70\r\nReinfCorr=x"},
        {"Pl_t_medial_result", Beam, "Pl_t_medial_result=1,5,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.variables);
        BomFixture f;
        const int32_t frame = f.frameModule(1273, 1437, QStringLiteral("VF7001"), QString());
        int32_t owner = frame;
        if (c.where == Beam)
            owner = splitCell(f.c, frame + 1, true, 636.5, QStringLiteral("VM7201"));
        f.c.at(owner).Variables = QString::fromLatin1(c.variables);
        f.c.at(owner).MachineOperations = QStringLiteral("L;DR;2;OPAD_CORR+100;8;9");
        f.prepare();
        f.ctx.Modul_Count = 3;
        ASSERT_TRUE(f.run(true).ok);
        const QString value = vx::common::VarGet(QString::fromLatin1(c.key), f.c.at(owner).Variables);
        int told = 0;
        for (const auto& l : f.lines)
            if (l.text.contains(QString::fromLatin1(c.key) + u'=' + value) &&
                l.text.contains(QString::number(owner)))
                ++told;
        EXPECT_EQ(told, 1);
    }
}

}  // namespace

namespace {

// A piece's reinforcement is written with the values of its own piece: its
// machining text sees that piece's profile width, not the width of the
// last piece of the element.
TEST(PieceReinforcement, TheMachiningTextSeesItsOwnPiece)
{
    for (bool shaped : {false, true}) {
        SCOPED_TRACE(shaped ? "shaped module" : "rectangular module");
        BomFixture f;
        const int32_t frame = f.frameModule(1273, 1437, QStringLiteral("VF7001"),
                                            QStringLiteral("Reinforcement=ST-F70\r\nReinfCorr=2,5"));
        f.c.at(frame).Down_prof = QStringLiteral("VW7101");  // 78 wide, the others 70
        f.catalog->execute(QStringLiteral("UPDATE Accessories SET Operations = ? WHERE Id = 'ST-F70'"),
                           {QStringLiteral("IF W > 75\r\nWIDE;1\r\nELSE\r\nNARROW;1\r\nENDIF")});
        f.prepare();
        if (shaped)
            f.c.at(1).corner[vx::model::UpLeft].command = 1;
        ASSERT_TRUE(f.run().ok);
        QStringList got;
        for (const auto& row : f.rows(QStringLiteral("Report4")))
            got.append(row.value("s15").toString() + u' ' + row.value("m0").toString().trimmed());
        got.sort();
        EXPECT_EQ(got.join(u'|').toStdString(), "7/3/2/1 NARROW;1|7/3/2/3 WIDE;1|7/3/2/5 NARROW;1|7/3/2/7 NARROW;1");
    }
}

}  // namespace
