/*
 * Exercises the two ways rows get data from elsewhere: the prototype methods, which copy fields
 * from the rows of a sample offer, and LoadOperations, which refreshes machine operations from the
 * standard named in a row's own StandardID. Prototype rows come through an interface that the
 * tests implement in memory, and standards come from an in-memory catalogue. Both sources can be
 * told to fail, which must leave the construction as it was and add one log line. The last test
 * drives LoadOperations through a command runner, so the saved table and the undo position are
 * checked as well.
 */
#include "standards/qstring_print.h"
#include "standards/standards_fill.h"

#include "common/key_value_text.h"
#include "model/editing_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::standards;
using vx::model::Construction;
using vx::model::Element;
using vx::model::EngineLog;
using vx::model::LogLine;

namespace prototype_operations_test {

// Gives the applier a fixed list and remembers the ids it was last asked for, so a test can check
// that the panel's choice was passed on.
class Rows : public PrototypeRows {
public:
    std::vector<Element> stored;
    int32_t offer = 0, modul = 0;
    bool failing = false;
    std::vector<Element> rows(int32_t o, int32_t m) override
    {
        // Thrown before the ids are recorded, so a failed request leaves offer and modul as they
        // were.
        if (failing)
            throw std::runtime_error("offers unreadable");
        offer = o;
        modul = m;
        return stored;
    }
};

// The size of 1000 by 1000 matters for cells, since those narrower than 50 are passed over.
Element protoRow(int32_t id, int16_t typ, int16_t sub)
{
    Element e;
    e.Id = id;
    e.Typ = typ;
    e.subtyp = sub;
    e.X_down = 1000;
    e.Y_down = 1000;
    return e;
}

struct ProtoFixture {
    vx::model::EditContext ctx;
    PanelChoice panel;
    MemoryCatalogue cat;
    QStringList lines;
    EngineLog log{[this](const LogLine& l) { lines << l.text; }};
    StandardsApplier applier{ctx, panel, cat, {}, log};
    Rows proto;
    Construction c;

    ProtoFixture()
    {
        // The applier is given the address of proto, so the rows object has to live as long as the
        // applier is used. Both are members of the same fixture.
        applier.setPrototypeRows(&proto);
        panel.ProtoOfferId = 7;
        panel.ProtoModulId = 3;
        Element f1 = protoRow(2, 0, 0);
        f1.Up_prof = QStringLiteral("PU(W/K)");
        f1.Down_prof = QStringLiteral("PD");
        f1.Left_prof = QStringLiteral("PL");
        // The corner profiles of a treated frame come from its sides, so this name must not turn
        // up in a result. The corner types set below are copied.
        f1.corner[vx::model::UpLeft].prof = QStringLiteral("IGNORED");
        f1.corner[vx::model::DownRight].corner_typ = 2;
        f1.corner[vx::model::UpLeft].corner_typ1 = 1;
        f1.corner[vx::model::UpRight].corner_typ2 = 3;
        f1.Open_dir_up = QStringLiteral("1");
        f1.accessories = QStringLiteral("PA=1");
        f1.Variables = QStringLiteral("StandardID=X\r\nobkov=K");
        // A second frame, placed last in the list. Its profile must not appear, because the first
        // row of the wanted kind is used.
        Element f2 = protoRow(9, 0, 0);
        f2.Up_prof = QStringLiteral("SECOND");
        Element cell = protoRow(3, 10, 12);
        cell.Fill = QStringLiteral("G4");
        cell.accessories = QStringLiteral("CA=1");
        cell.Variables = QStringLiteral("c=1");
        Element beamV = protoRow(5, 20, 22);
        beamV.Up_prof = QStringLiteral("BV");
        beamV.Variables = QStringLiteral("b=1");
        Element beamH = protoRow(6, 20, 21);
        beamH.Up_prof = QStringLiteral("BH");
        proto.stored = {f1, cell, beamV, beamH, f2};
    }
};

}  // namespace prototype_operations_test
using namespace prototype_operations_test;

// In mode 0 the profiles, corner types, accessories and Variables are replaced by the prototype's,
// empty ones included: Right_prof has no value there and ends up empty. Operations and exNodes
// stay the row's own. The arguments after the construction are the row id, the frame kind and the
// mode.
TEST(Prototype, FrameTakesTheFirstOfItsKind)
{
    ProtoFixture f;
    Element mine = protoRow(2, 0, 0);
    mine.Operations = QStringLiteral("OWN OPS");
    mine.exNodes = QStringLiteral("Sill00=S1");
    mine.accessories = QStringLiteral("X=1");
    f.c.put(mine);
    f.c.put(protoRow(4, 0, 1));
    f.applier.Eval_frame_p(f.c, -1, 0, 0);
    EXPECT_EQ(f.proto.offer, 7);
    EXPECT_EQ(f.proto.modul, 3);
    const Element& e = f.c.at(2);
    EXPECT_EQ(e.Up_prof, QStringLiteral("PU(W/K)"));
    EXPECT_EQ(e.Right_prof, QString());
    EXPECT_EQ(e.corner[vx::model::UpLeft].prof, QStringLiteral("PU(W/K)"));
    EXPECT_EQ(e.corner[vx::model::UpRight].prof, QStringLiteral("PU(W/K)"));
    EXPECT_EQ(e.corner[vx::model::DownLeft].prof, QStringLiteral("PD"));
    EXPECT_EQ(e.corner[vx::model::DownRight].corner_typ, 2);
    EXPECT_EQ(e.corner[vx::model::UpLeft].corner_typ1, 1);
    EXPECT_EQ(e.corner[vx::model::UpRight].corner_typ2, 3);
    EXPECT_EQ(e.Open_dir_up, QStringLiteral("1"));
    EXPECT_EQ(e.accessories, QStringLiteral("PA=1"));
    EXPECT_EQ(e.Variables, QStringLiteral("StandardID=X\r\nobkov=K"));
    EXPECT_EQ(e.Operations, QStringLiteral("OWN OPS"));
    EXPECT_EQ(e.exNodes, QStringLiteral("Sill00=S1"));
    EXPECT_EQ(f.c.at(4), protoRow(4, 0, 1));  // no wing in the prototype
    // Mode 1 runs the texts together as they stand.
    f.applier.Eval_frame_p(f.c, 2, 0, 1);
    // No line break is put between the old and the added text, so PA=1 twice reads PA=1PA=1. This
    // differs from Eval_frame, which separates what it adds.
    EXPECT_EQ(f.c.at(2).accessories, QStringLiteral("PA=1PA=1"));
    EXPECT_EQ(f.c.at(2).Up_prof, QStringLiteral("PU(W/K)"));
    // An id of another kind changes nothing.
    const Construction before = f.c;
    f.applier.Eval_frame_p(f.c, 4, 0, 0);
    EXPECT_EQ(f.c.rows, before.rows);
}

// Cells and beams share one selection, and each method picks its own type from it. Beams are
// matched by kind: 22 takes BV and 21 takes BH, while 23 has no counterpart among the prototype
// rows and stays equal to a fresh row.
TEST(Prototype, CellsBeamsAndBeamId)
{
    ProtoFixture f;
    f.c.put(protoRow(3, 10, 12));
    Element narrow = protoRow(4, 10, 12);
    // 40 is under the limit of 50, so this cell gets no glass. The next one, exactly 50 by 50, is
    // still treated.
    narrow.X_down = 40;
    f.c.put(narrow);
    Element exact = protoRow(5, 10, 12);
    exact.X_down = 50;
    exact.Y_down = 50;
    f.c.put(exact);
    f.c.put(protoRow(6, 10, 13));
    f.c.put(protoRow(7, 20, 22));
    f.c.put(protoRow(8, 20, 21));
    f.c.put(protoRow(9, 20, 23));
    f.ctx.SelectedIds = QStringLiteral("(3)(4)(5)(6)(7)(8)(9)");
    f.applier.Eval_Cell_p(f.c, 0, 0);
    f.applier.Eval_beam_p(f.c, 0, 0);
    EXPECT_EQ(f.c.at(3).Fill, QStringLiteral("G4"));
    EXPECT_EQ(f.c.at(3).Variables, QStringLiteral("c=1"));
    EXPECT_EQ(f.c.at(3).accessories, QStringLiteral("CA=1"));
    EXPECT_EQ(f.c.at(4).Fill, QString());
    EXPECT_EQ(f.c.at(5).Fill, QStringLiteral("G4"));
    EXPECT_EQ(f.c.at(6).Fill, QString());
    EXPECT_EQ(f.c.at(7).Up_prof, QStringLiteral("BV"));
    EXPECT_EQ(f.c.at(7).Variables, QStringLiteral("b=1"));
    EXPECT_EQ(f.c.at(8).Up_prof, QStringLiteral("BH"));
    EXPECT_EQ(f.c.at(9), protoRow(9, 20, 23));
    // BV belongs to the 22 beam, which is also the first beam in the list.
    EXPECT_EQ(f.applier.Prototip_beam_id(), QStringLiteral("BV"));
    // An empty prototype is a normal case: the answer is an empty text and nothing is logged.
    f.proto.stored.clear();
    EXPECT_EQ(f.applier.Prototip_beam_id(), QString());
    EXPECT_TRUE(f.lines.isEmpty());
}

// A new fixture for each method keeps the count at one log line. The construction holds a frame, a
// cell and a beam, so whichever method runs has a row it could have changed.
TEST(Prototype, FailuresAreLoggedAndChangeNothing)
{
    const char* names[] = {"Eval_frame_p", "Eval_Cell_p", "Eval_beam_p", "Prototip_beam_id"};
    for (int i = 0; i < 4; ++i) {
        ProtoFixture f;
        f.c.put(protoRow(2, 0, 0));
        f.c.put(protoRow(3, 10, 12));
        f.c.put(protoRow(5, 20, 22));
        f.proto.failing = true;
        const Construction before = f.c;
        switch (i) {
        case 0: f.applier.Eval_frame_p(f.c, -1, 0, 0); break;
        case 1: f.applier.Eval_Cell_p(f.c, -1, 0); break;
        case 2: f.applier.Eval_beam_p(f.c, -1, 0); break;
        default: EXPECT_EQ(f.applier.Prototip_beam_id(), QString()); break;
        }
        EXPECT_EQ(f.c.rows, before.rows);
        ASSERT_EQ(f.lines.size(), 1);
        EXPECT_EQ(f.lines[0], QStringLiteral("Error ") + QString::fromLatin1(names[i]) +
                                  QStringLiteral(" - offers unreadable"));
    }
}

namespace prototype_operations_test {

QString opsStandard()
{
    // A block's D6 tag carries its machine operations. B0 has none, so a plain frame ends with a
    // bare line break. B10 holds the cells' text DR, which is added to some wings, and BEAM must
    // not turn up anywhere, since beams are left alone.
    return QStringLiteral(
        "<B0><D2B0>X</D2B0></B0>"
        "<F29B20><D6F29B20>C5</D6F29B20></F29B20>"
        "<B1><C0B1><D6C0B1>W1</D6C0B1></C0B1></B1>"
        "<B2><C0B2><D6C0B2>L0</D6C0B2></C0B2><C1B2><D6C1B2>L1</D6C1B2></C1B2></B2>"
        "<B7><C0B7><D6C0B7>M0</D6C0B7></C0B7><C1B7><D6C1B7>M1</D6C1B7></C1B7><C2B7><D6C2B7>M2</D6C2B7></C2B7></B7>"
        "<B10><D6B10>DR</D6B10></B10>"
        "<B20><D6B20>BEAM</D6B20></B20>");
}

// OLD marks a row as untouched: any row that LoadOperations handles has its old text replaced, not
// extended.
Element withStandard(int32_t id, int16_t typ, int16_t sub, const char* standard, int16_t relation = 0,
                     int16_t brader = 0)
{
    Element e = protoRow(id, typ, sub);
    e.Relation = relation;
    e.Braders_n = brader;
    e.Variables = QStringLiteral("StandardID=") + QString::fromLatin1(standard);
    e.MachineOperations = QStringLiteral("OLD");
    return e;
}

}  // namespace prototype_operations_test

// Frames read B0, or F29B20 when Relation is 5. Kinds 2 and 3 read the two leaves of B2, and kind
// 7 picks its leaf of B7 from Braders_n, 1 giving C0 and 3 giving C2. Left as OLD are the cell,
// the beam, the frame with Relation 2, and the wings whose standard is unknown or empty. The last
// two are not logged as errors.
TEST(LoadOperations, EveryFrameAndWingFromItsStandard)
{
    // An invalid value stands for a setting that is not stored, so the caller's default applies
    // and DR is added. With 0 it is left out.
    for (const QVariant drainage : {QVariant(), QVariant(0)}) {
        vx::model::EditContext ctx;
        PanelChoice panel;
        MemoryCatalogue cat;
        cat.addStandard(QStringLiteral("Std"), {opsStandard(), QString()});
        QStringList lines;
        EngineLog log{[&](const LogLine& l) { lines << l.text; }};
        StandardsApplier a(ctx, panel, cat,
                           [&](const QString& key, const QVariant& def) -> QVariant {
                               return key == QLatin1String("LoadWingDranageCell") && drainage.isValid() ? drainage : def;
                           },
                           log);
        Construction c;
        // Written in small letters on purpose, as the catalogue has to find Std whatever the
        // letter case.
        c.put(withStandard(2, 0, 0, "std"));
        c.put(withStandard(3, 0, 0, "Std", 5));
        c.put(withStandard(4, 0, 1, "Std"));
        c.put(withStandard(5, 0, 2, "Std"));
        c.put(withStandard(6, 0, 3, "Std"));
        c.put(withStandard(7, 0, 7, "Std", 0, 1));
        c.put(withStandard(8, 0, 7, "Std", 0, 2));
        c.put(withStandard(9, 0, 7, "Std", 0, 3));
        c.put(withStandard(10, 10, 12, "Std"));
        c.put(withStandard(11, 20, 21, "Std"));
        c.put(withStandard(12, 0, 0, "Std", 2));
        c.put(withStandard(13, 0, 1, "Gone"));
        c.put(withStandard(14, 0, 1, ""));
        a.LoadOperations(c);
        // DR goes to the single wing and to the first leaf of the others, rows 4, 5 and 7. Rows 6,
        // 8 and 9 are later leaves and never get it.
        const QString dr = drainage.isValid() ? QString() : QStringLiteral("\r\nDR");
        const struct {
            int32_t id;
            QString ops;
        } cases[] = {
            {2, QStringLiteral("\r\n")},           {3, QStringLiteral("\r\nC5")},
            {4, QStringLiteral("\r\nW1") + dr},     {5, QStringLiteral("\r\nL0") + dr},
            {6, QStringLiteral("\r\nL1")},          {7, QStringLiteral("\r\nM0") + dr},
            {8, QStringLiteral("\r\nM1")},          {9, QStringLiteral("\r\nM2")},
            {10, QStringLiteral("OLD")},            {11, QStringLiteral("OLD")},
            {12, QStringLiteral("OLD")},            {13, QStringLiteral("OLD")},
            {14, QStringLiteral("OLD")},
        };
        for (const auto& t : cases)
            EXPECT_EQ(c.at(t.id).MachineOperations, t.ops) << t.id << " drainage " << drainage.toString().toStdString();
        EXPECT_TRUE(lines.isEmpty());
    }
}

// Run as a command, loading the operations is one undo step that also reaches the database. A
// failing run returns false and adds no step.
TEST(LoadOperations, OneCommandOfTheRunner)
{
    vx::test::EditingSession s(1000, 1000);
    PanelChoice panel;
    MemoryCatalogue cat;
    cat.addStandard(QStringLiteral("Std"), {opsStandard(), QString()});
    StandardsApplier a(s.ctx, panel, cat, {}, s.geo.ctx.log);
    // A frame with its inner cell in the root cell, saved as the program keeps it.
    ASSERT_TRUE(s.runner->Frame_Add(1, 0, 0));
    // The inner cell was added after its frame and has the highest id, so the frame is the one
    // before it. The next line makes sure of that.
    const int32_t frameId = s.c().rows.rbegin()->first - 1;
    ASSERT_TRUE(s.c().at(frameId).isFrame());
    Element& fr = s.c().at(frameId);
    fr.Variables = QStringLiteral("StandardID=Std");
    // Saved before the command, so the stored rows and the working table start out equal.
    vx::model::saveWorkingTable(*s.db, s.c());
    // The session's own runner just added the frame. This one works on the same table and
    // snapshots but is given the applier whose catalogue the test controls.
    vx::model::CommandRunner runner(*s.db, s.c(), s.geo.ctx.module, s.Braders_index, s.session->snapshots(), s.ctx,
                                    a, *s.editGeometry, s.geo.ctx.log);
    const int snapshots = s.snapshotTables();
    const int undoPos = s.session->snapshots().UndoPos;
    EXPECT_TRUE(LoadOperationsCommand(runner, a));
    EXPECT_EQ(s.c().at(frameId).MachineOperations, QStringLiteral("\r\n"));
    EXPECT_EQ(s.stored().at(frameId).MachineOperations, QStringLiteral("\r\n"));
    EXPECT_EQ(s.session->snapshots().UndoPos, undoPos + 1);
    EXPECT_EQ(s.snapshotTables(), snapshots + 1);

    // A failing catalogue keeps everything as it was, stored rows included.
    s.c().at(frameId).MachineOperations = QStringLiteral("KEEP");
    vx::model::saveWorkingTable(*s.db, s.c());
    // KEEP has been saved to both tables by now, so a partial write in either of them would show.
    cat.failing = true;
    s.geo.lines.clear();
    EXPECT_FALSE(LoadOperationsCommand(runner, a));
    EXPECT_EQ(s.c().at(frameId).MachineOperations, QStringLiteral("KEEP"));
    EXPECT_EQ(s.stored().at(frameId).MachineOperations, QStringLiteral("KEEP"));
    // Still one step ahead of the start: the successful run counted, the failed one did not.
    EXPECT_EQ(s.session->snapshots().UndoPos, undoPos + 1);
    ASSERT_EQ(s.geo.lines.size(), 1u);
    EXPECT_EQ(s.geo.lines[0].text, QStringLiteral("Error LoadOperations - The catalogue cannot be read"));
}
