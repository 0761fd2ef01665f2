/*
 * Runs the panel's commands on a small drawn construction and checks what they leave behind: rows
 * in memory and in the table, undo steps, log lines and the action text. PanelSession wires the
 * panel to a real applier and command runner, a catalogue in memory and a recorder in place of the
 * add-on appliers. A test selects elements, sets the boxes, calls one command and compares. A
 * failed command must leave rows, table and undo position as they were, so the recorder can throw
 * after it has already changed rows.
 */
#include "standards/qstring_print.h"
#include "standards/eval_panel.h"

#include "common/key_value_text.h"
#include "model/construction_fixtures.h"
#include "model/editing_fixtures.h"

#include <gtest/gtest.h>

using namespace vx::standards;
using vx::common::VarGet;
using vx::model::Construction;
using vx::model::Element;

namespace {

// Records what the panel hands the add-on appliers; each leaves a mark on
// the rows so that the command has something to store, and can be told to throw.
class RecordingAddOns : public AddOnAppliers {
public:
    QStringList calls;
    // Name of the add-on method that is to throw; empty for none. Hardware_Apply goes by
    // throwOnWing instead.
    QString throwOn;
    // PanelSession::select keeps this equal to the selection in the context; setting one without
    // the other would mark the wrong rows.
    QString selection;  // the selection the appliers walk
    int32_t throwOnWing = 0;

    void Hardware_Apply(Construction& c, int32_t wingId) override
    {
        calls << QStringLiteral("Hardware_Apply %1").arg(wingId);
        // The call is already recorded but this wing is not marked. Wings handled earlier keep
        // their marks, which gives the rollback something to undo.
        if (wingId == throwOnWing)
            throw std::runtime_error("kit unreadable");
        mark(c, wingId, QStringLiteral("fitted"));
    }
    void Sill_Add(Construction& c, const QString& code, double distance, int16_t position, int32_t display) override
    {
        // The width is printed in its short form, so 120.0 reads "120" in the expected calls.
        const QString call = QStringLiteral("Sill_Add [%1] %2 %3 %4").arg(code).arg(distance).arg(position).arg(display);
        note(c, call, QStringLiteral("Sill_Add"));
    }
    void Blinds_Add(Construction& c, const QString& id, const QString& colour) override
    {
        note(c, QStringLiteral("Blinds_Add [%1] [%2]").arg(id, colour), QStringLiteral("Blinds_Add"));
    }
    void Mosquito_Add(Construction& c, const QString& id, const QString& colour) override
    {
        note(c, QStringLiteral("Mosquito_Add [%1] [%2]").arg(id, colour), QStringLiteral("Mosquito_Add"));
    }

private:
    void mark(Construction& c, int32_t id, const QString& what)
    {
        Element& e = c.at(id);
        // Appended rather than set, so applying an add-on twice would show as two marks.
        e.exNodes += what + QStringLiteral(";");
    }
    void note(Construction& c, const QString& call, const QString& name)
    {
        calls << call;
        // The chosen rows are marked before the throw below, so a failing add-on leaves changes in
        // the construction that the command has to take back.
        for (auto& [id, e] : c.rows)
            if (chosen(e, 0, selection))
                mark(c, id, call);
        if (throwOn == name)
            throw std::runtime_error("add-on failed");
    }
};

// B0 is used for the frame, B1 for the single wing, B2 for the double window, B4 for the door and
// B20 for the beams. C1B2, the second leaf, has profiles but no D1 and so no kit. The catalogue in
// PanelSession knows the colours of F and M20 alone, so W1, W2 and D4 end up in the report of
// uncoloured profiles.
const QString kStandard = QStringLiteral(
    "<B0><D0B0>F;F;F;F</D0B0><D2B0>FA=1</D2B0></B0>"
    "<B1><C0B1><D0C0B1>W1;W1;W1;W1</D0C0B1><D1C0B1>KIT1</D1C0B1><D2C0B1>WA=1</D2C0B1></C0B1></B1>"
    "<B2><C0B2><D0C0B2>W2;W2;W2;W2</D0C0B2><D1C0B2>KIT2</D1C0B2></C0B2>"
    "<C1B2><D0C1B2>W2;W2;W2;W2</D0C1B2></C1B2></B2>"
    "<B4><C0B4><D0C0B4>D4;D4;D4;D4</D0C0B4><D1C0B4>KIT4</D1C0B4></C0B4></B4>"
    "<B10><D2B10>GL=1</D2B10></B10>"
    "<B20><D0B20>M20</D0B20><D2B20>MA=1</D2B20></B20>");

// A frame with a mullion; left a double window (wings of subtyp 2 and 3),
// right a transom with a single wing above and a door wing below.
struct PanelSession {
    // The members are built in the order declared, and later initialisers use earlier ones:
    // applier takes s, choice and cat, runner takes applier, and panel takes applier, runner and
    // addOns. Moving one up would hand it objects that are not built yet.
    vx::test::EditingSession s{1500, 1200};
    PanelChoice choice;
    MemoryCatalogue cat;
    // The text function returns the form and number in brackets, so the tests can look for
    // "[Eval_obj_Form 30]" without any translated texts.
    StandardsApplier applier{s.ctx, choice, cat, {}, s.geo.ctx.log,
                             [](const QString& form, int id) { return QStringLiteral("[%1 %2]").arg(form).arg(id); }};
    RecordingAddOns addOns;
    vx::model::CommandRunner runner{*s.db, s.c(), s.geo.ctx.module, s.Braders_index, s.session->snapshots(),
                                    s.ctx, applier, *s.editGeometry, s.geo.ctx.log};
    EvalPanelModel panel{s.ctx, choice, applier, runner, s.geo.ctx.log, addOns,
                         [](const QString& form, int id) { return QStringLiteral("[%1 %2]").arg(form).arg(id); }};
    // Answer of the moduleOpen hook. The hooks capture this, so a session must stay where it was
    // built.
    bool open = true;
    QStringList events, actions, messages;
    int treeRebuilds = 0;
    int32_t frame = 0, mullion = 0, transom = 0, wing2 = 0, wing3 = 0, wing1 = 0, door = 0, cell = 0;

    PanelSession()
    {
        Construction& c = s.c();
        frame = vx::test::placeFrame(c, 1, vx::model::SubFrame);
        mullion = vx::test::splitCell(c, frame + 1, true, 750);
        // Read before the wing group is placed, because placing it moves the counter on. The two
        // leaves are then found at fixed distances, 1 and 4, from this id; a fixture that creates
        // its elements in another order would break these offsets.
        const int32_t group = c.IdCounter;
        vx::test::placeWingGroup(c, mullion + 1, 2, vx::model::SubWingDoubleFirst, 1);
        wing2 = group + 1;
        wing3 = group + 4;
        transom = vx::test::splitCell(c, mullion + 2, false, 600);
        wing1 = vx::test::placeFrame(c, transom + 1, vx::model::SubWingSingle);
        door = vx::test::placeFrame(c, transom + 2, vx::model::SubDoorSingle);
        // The cell inside the single wing comes right after it in the numbering; the tests use it
        // as an ordinary, undivided cell.
        cell = wing1 + 1;
        // Called once, after the last element is placed.
        s.session->recalculate();
        cat.addStandard(QStringLiteral("S1"), {kStandard, QString()});
        // F has an entry for the type with the colour and one for the type alone, so it can become
        // F(T/K) or, with no colour chosen, F(T). M20 has the first entry only.
        cat.addProfile(QStringLiteral("F"), QStringLiteral("T/K=1\r\nT=1"));
        cat.addProfile(QStringLiteral("M20"), QStringLiteral("T/K=1"));
        cat.addAccessory(QStringLiteral("FA"), QStringLiteral("T/K=2"));
        s.ctx.DBCombo_Standart = QStringLiteral("S1");
        choice.ComTypeColor = QStringLiteral("T");
        choice.Color_Descr = QStringLiteral("K");
        runner.setRedraw([this] { ++s.redraws; });
        panel.hooks.moduleOpen = [this] { return open; };
        panel.hooks.logEvent = [this](const QString& m) { events << m; };
        panel.hooks.setCurAction = [this](const QString& a) { actions << a; };
        panel.hooks.showMessage = [this](const QString& m) { messages << m; };
        panel.hooks.rebuildAddOnTree = [this] { ++treeRebuilds; };
    }
    void select(std::initializer_list<int32_t> ids)
    {
        // Ids are written in brackets one after another, such as (5)(9), in the order given. The
        // old selection is cleared first, so calls do not add up.
        s.ctx.SelectedIds.clear();
        for (int32_t id : ids)
            s.ctx.SelectedIds += QStringLiteral("(%1)").arg(id);
        addOns.selection = s.ctx.SelectedIds;
    }
    int undoPos() { return s.session->snapshots().UndoPos; }
    // The lines of the log shared by applier, runner and panel; it holds reports such as the
    // uncoloured profiles as well as errors.
    QStringList errors() const { return s.geo.texts(); }
};

// Checks the four sides and the profile kept at each corner, since a code written to the sides
// alone would leave the corners behind.
void expectAllProfiles(const Element& e, const QString& code)
{
    for (const QString& p : {e.Up_prof, e.Down_prof, e.Left_prof, e.Right_prof})
        EXPECT_EQ(p, code) << e.Id;
    for (const auto& k : e.corner)
        EXPECT_EQ(k.prof, code) << e.Id;
}

TEST(EvalPanelAll, StandardTabAppliesColoursFitsKitsInKindOrderAndIsOneUndoStep)
{
    PanelSession p;
    // Deliberately not in the order in which the kits must be fitted: the door comes first here
    // and has to come last there.
    p.select({p.door, p.wing1, p.wing3, p.wing2, p.frame, p.mullion, p.cell});
    const int undo = p.undoPos();
    const int snapshots = p.s.snapshotTables();

    ASSERT_TRUE(p.panel.All_Command_Click_Hard(false));

    const Construction& c = p.s.c();
    expectAllProfiles(c.at(p.frame), QStringLiteral("F(T/K)"));
    // W1 has no entry in the catalogue, so it stays without the colour suffix, unlike F and M20.
    EXPECT_EQ(c.at(p.wing1).Up_prof, QStringLiteral("W1"));
    EXPECT_EQ(c.at(p.mullion).Up_prof, QStringLiteral("M20(T/K)"));
    EXPECT_EQ(VarGet(QStringLiteral("obkov"), c.at(p.wing1).Variables), QStringLiteral("KIT1"));
    // Subtyp 1 first, then 2, then 4; the second leaf of the double window takes no kit of its own.
    EXPECT_EQ(p.addOns.calls, (QStringList{QStringLiteral("Hardware_Apply %1").arg(p.wing1),
                                           QStringLiteral("Hardware_Apply %1").arg(p.wing2),
                                           QStringLiteral("Hardware_Apply %1").arg(p.door)}));
    EXPECT_TRUE(c.at(p.door).exNodes.contains(QStringLiteral("fitted")));
    // The kit marks must be in the table too, which shows that the rows are stored after the kits
    // were fitted and not before.
    EXPECT_EQ(p.s.stored().at(p.door).exNodes, c.at(p.door).exNodes);
    // Profiles, colours and three kits together make a single undo step and one snapshot table.
    EXPECT_EQ(p.undoPos(), undo + 1);
    EXPECT_EQ(p.s.snapshotTables(), snapshots + 1);

    // The profiles that found no colour, gathered over every applier and logged once.
    const QStringList uncoloured = p.errors().filter(QStringLiteral("[Eval_obj_Form 30]"));
    ASSERT_EQ(uncoloured.size(), 1) << p.errors().join(u'\n').toStdString();
    // The report lists the codes with a blank before and a comma after each; looking for both
    // keeps W1 from matching a longer code.
    for (const char* id : {" W1,", " W2,", " D4,"})
        EXPECT_TRUE(uncoloured[0].contains(QLatin1String(id))) << uncoloured[0].toStdString();
    // The flag must be on again after the command, or later commands would stop reporting.
    EXPECT_TRUE(p.applier.uncoloured.UncolouredReport);

    EXPECT_EQ(p.events, QStringList{QStringLiteral("Tab=0; Standard=S1; SelStr=") + p.s.ctx.SelectedIds});
    // The action text is set at the start and cleared at the end, so two entries are expected, the
    // second empty.
    ASSERT_EQ(p.actions.size(), 2);
    EXPECT_TRUE(p.actions[0].startsWith(QStringLiteral("All_Command_Click - ")));
    EXPECT_TRUE(p.actions[1].isEmpty());
    EXPECT_FALSE(p.s.ctx.SelectedIds.contains(u'|'));
}

TEST(EvalPanelAll, ColouringOnceGivesWhatEveryApplierColouringGives)
{
    // Both sessions are built by the same steps and so have the same ids, which lets their rows be
    // compared directly.
    PanelSession once, each;
    for (PanelSession* p : {&once, &each})
        p->select({p->door, p->wing1, p->wing3, p->wing2, p->frame, p->mullion, p->transom, p->cell});
    ASSERT_TRUE(once.panel.All_Command_Click_Hard(false));
    // The appliers one after another, each colouring the selection itself.
    ASSERT_TRUE(each.runner.run(QStringLiteral("each"), [&](vx::model::ConstructionEditor& ed) {
        Construction& c = ed.construction();
        each.applier.Eval_beam(c, 0, 0);
        // The applier is called for the kinds 0 to 7 one by one, after the beams and before the
        // cells. The kits follow last, without wing3, because the second leaf takes none.
        for (int16_t k = 0; k <= 7; ++k)
            each.applier.Eval_frame(c, 0, k, 0, false);
        each.applier.Eval_Cell(c, 0, 0);
        for (int32_t wing : {each.wing1, each.wing2, each.door})
            each.addOns.Hardware_Apply(c, wing);
    }));
    EXPECT_EQ(once.s.c().rows, each.s.c().rows);
    // The 1 is the quantity from the standard's FA=1; the catalogue's T/K=2 only shows that FA
    // comes in this colour.
    EXPECT_EQ(once.s.c().at(once.frame).accessories, QStringLiteral("FA(T/K)=1\r\n"));
}

TEST(EvalPanelAll, SkippingHardwareGivesTheSameResult)
{
    PanelSession withKits, skipping;
    withKits.select({withKits.wing1, withKits.wing2, withKits.frame});
    skipping.select({skipping.wing1, skipping.wing2, skipping.frame});
    ASSERT_TRUE(withKits.panel.All_Command_Click_Hard(false));
    // Passing true does not drop the kits here: the rows and the recorded Hardware_Apply calls
    // must both equal those of the run with false.
    ASSERT_TRUE(skipping.panel.All_Command_Click_Hard(true));
    EXPECT_EQ(withKits.s.c().rows, skipping.s.c().rows);
    EXPECT_EQ(withKits.addOns.calls, skipping.addOns.calls);
}

TEST(EvalPanelAll, AFailureKeepsNothingAndRestoresTheReport)
{
    PanelSession p;
    p.select({p.wing1, p.wing2, p.door, p.frame});
    p.addOns.throwOnWing = p.door;  // the last kit fails after two wings were fitted
    const Construction before = p.s.c();
    const int undo = p.undoPos();

    EXPECT_FALSE(p.panel.All_Command_Click_Hard(false));

    EXPECT_EQ(p.s.c().rows, before.rows);
    // Memory and table are checked separately, since restoring one and not the other would show up
    // only when the construction is next loaded.
    EXPECT_EQ(p.s.stored().rows, before.rows);
    EXPECT_EQ(p.undoPos(), undo);
    EXPECT_TRUE(p.applier.uncoloured.UncolouredReport);
    // The exception's text is added after the command's name in the log.
    EXPECT_TRUE(p.errors().contains(QStringLiteral("Error All_Command_Click kit unreadable")))
        << p.errors().join(u'\n').toStdString();
    // A failed command coloured nothing that stays, so it must not report uncoloured profiles
    // either.
    EXPECT_TRUE(p.errors().filter(QStringLiteral("[Eval_obj_Form 30]")).isEmpty());
    EXPECT_TRUE(p.events.isEmpty());
    ASSERT_FALSE(p.actions.isEmpty());
    // The action text has to be cleared on the way out of a failure too.
    EXPECT_TRUE(p.actions.last().isEmpty());
}

TEST(EvalPanelAll, NoOpenModuleAndEmptySelection)
{
    {
        PanelSession p;
        p.open = false;
        p.select({p.frame});
        const Construction before = p.s.c();
        EXPECT_FALSE(p.panel.All_Command_Click_Hard(false));
        // Add stops as well, but sets no action text; the single entry checked below comes from
        // the All command.
        EXPECT_FALSE(p.panel.Add_Command_Click());
        EXPECT_EQ(p.s.c().rows, before.rows);
        EXPECT_EQ(p.undoPos(), 0);
        EXPECT_TRUE(p.events.isEmpty());
        // The All command's action text stays set.
        ASSERT_EQ(p.actions.size(), 1);
        EXPECT_TRUE(p.actions[0].startsWith(QStringLiteral("All_Command_Click - ")));
    }
    {
        PanelSession p;
        p.select({});
        const Construction before = p.s.c();
        const int redraws = p.s.redraws;
        EXPECT_TRUE(p.panel.All_Command_Click_Hard(false));
        EXPECT_EQ(p.s.c().rows, before.rows);
        EXPECT_TRUE(p.addOns.calls.isEmpty());
        // With nothing selected the command still succeeds, redraws once and logs its event with
        // an empty selection.
        EXPECT_EQ(p.s.redraws, redraws + 1);
        EXPECT_EQ(p.events, QStringList{QStringLiteral("Tab=0; Standard=S1; SelStr=")});
    }
}

TEST(EvalPanelAll, ProfilesTabWritesTheCombosWithoutColour)
{
    struct Case {
        QString frame, wing, beam;
    } cases[] = {
        {QStringLiteral("PF"), QStringLiteral("PW"), QStringLiteral("PB")},
        {QString(), QString(), QString()},  // empty combos empty the fields
    };
    for (const Case& k : cases) {
        PanelSession p;
        // The Profiles tab, logged as Tab=2: codes come straight from the combos, and neither the
        // standard's kits nor its colours are applied.
        p.s.ctx.ModeTab = vx::model::ModeManual;
        p.s.ctx.DBCombo_Frame = k.frame;
        p.s.ctx.DBCombo_Wing = k.wing;
        p.s.ctx.DBCombo_Beam = k.beam;
        // The transom as a null beam of each kind, the mullion a plain one.
        for (auto& [id, e] : p.s.c().rows)
            vx::test::setProfiles(e, QStringLiteral("OLD"));
        p.s.c().at(p.transom).subtyp = 27;
        // The rows were changed directly in memory, so they are saved to keep the table in step
        // before the command starts.
        vx::model::saveWorkingTable(*p.s.db, p.s.c());
        p.select({p.frame, p.wing1, p.mullion, p.transom, p.cell});

        ASSERT_TRUE(p.panel.All_Command_Click_Hard(false));

        const Construction& c = p.s.c();
        expectAllProfiles(c.at(p.frame), k.frame);
        expectAllProfiles(c.at(p.wing1), k.wing);
        EXPECT_EQ(c.at(p.mullion).Up_prof, k.beam);
        // A beam takes the combo's code in Up_prof alone; its other side must keep the old one.
        EXPECT_EQ(c.at(p.mullion).Down_prof, QStringLiteral("OLD"));
        EXPECT_EQ(c.at(p.transom).Up_prof, QStringLiteral("OLD"));
        EXPECT_EQ(c.at(p.cell).Up_prof, QStringLiteral("OLD"));
        expectAllProfiles(c.at(p.door), QStringLiteral("OLD"));  // not selected
        EXPECT_TRUE(p.addOns.calls.isEmpty());
        EXPECT_EQ(p.events, QStringList{QStringLiteral("Tab=2; Standard=S1; SelStr=") + p.s.ctx.SelectedIds});
    }
}

// Returns the same single frame for whatever offer and module it is asked for. It has no wing row,
// and its code PU is unknown to the catalogue.
class OneFramePrototype : public PrototypeRows {
public:
    std::vector<Element> rows(int32_t, int32_t) override
    {
        Element f;
        f.Id = 99;
        f.Typ = vx::model::TypFrame;
        f.subtyp = vx::model::SubFrame;
        f.Up_prof = QStringLiteral("PU");
        f.accessories = QStringLiteral("PA=1");
        return {f};
    }
};

TEST(EvalPanelPrototype, AllTakesThePrototypeUncolouredAndAddRunsTheTextsTogether)
{
    PanelSession p;
    OneFramePrototype proto;
    p.applier.setPrototypeRows(&proto);
    p.choice.ProtoOfferId = 7;
    p.choice.ProtoModulId = 3;
    p.s.ctx.ModeTab = vx::model::ModePrototype;
    p.select({p.frame, p.wing1});

    ASSERT_TRUE(p.panel.All_Command_Click_Hard(false));
    // The code arrives as it stands in the prototype, without a colour suffix, although a type and
    // a colour are chosen.
    EXPECT_EQ(p.s.c().at(p.frame).Up_prof, QStringLiteral("PU"));
    EXPECT_EQ(p.s.c().at(p.frame).accessories, QStringLiteral("PA=1"));
    EXPECT_TRUE(p.addOns.calls.isEmpty());
    EXPECT_EQ(p.events, QStringList{QStringLiteral("Tab=1; Standard=S1; SelStr=") + p.s.ctx.SelectedIds});

    ASSERT_TRUE(p.panel.Add_Command_Click());
    // In prototype mode Add joins the texts with nothing between them, unlike the standard tab,
    // where a blank line separates old from new.
    EXPECT_EQ(p.s.c().at(p.frame).accessories, QStringLiteral("PA=1PA=1"));
    // One step for All and one for Add.
    EXPECT_EQ(p.undoPos(), 2);
}

TEST(EvalPanelAdd, AddsAccessoriesKeepsProfilesFitsNoKitAndReportsNothing)
{
    PanelSession p;
    p.select({p.frame, p.wing1});
    for (int32_t id : {p.frame, p.wing1}) {
        // A code the standard does not contain, so a profile written by Add would be noticed.
        p.s.c().at(id).Up_prof = QStringLiteral("KEEP");
        p.s.c().at(id).accessories = QStringLiteral("OLD=1");
    }
    vx::model::saveWorkingTable(*p.s.db, p.s.c());
    // Switched off beforehand, to tell a command that leaves the flag alone from one that turns it
    // on at the end.
    p.applier.uncoloured.UncolouredReport = false;
    const int undo = p.undoPos();

    ASSERT_TRUE(p.panel.Add_Command_Click());

    const Construction& c = p.s.c();
    EXPECT_EQ(c.at(p.frame).Up_prof, QStringLiteral("KEEP"));
    EXPECT_EQ(c.at(p.wing1).Up_prof, QStringLiteral("KEEP"));
    // The old text stays in front, followed by a blank line and the standard's accessory, which
    // here gets no colour suffix.
    EXPECT_EQ(c.at(p.frame).accessories, QStringLiteral("OLD=1\r\n\r\nFA=1"));
    EXPECT_EQ(c.at(p.wing1).accessories, QStringLiteral("OLD=1\r\n\r\nWA=1"));
    EXPECT_EQ(p.undoPos(), undo + 1);
    EXPECT_TRUE(p.addOns.calls.isEmpty());
    EXPECT_FALSE(p.applier.uncoloured.UncolouredReport);  // left as it was
    EXPECT_TRUE(p.events.isEmpty());
    EXPECT_TRUE(p.actions.isEmpty());
}

TEST(EvalPanel, QuestionMarkShowsTheStandardCommentOnce)
{
    // An empty comment must show no message at all rather than an empty box.
    for (const QString& comment : {QString(), QStringLiteral("Five chambers, steel")}) {
        PanelSession p;
        p.panel.StdAllComment = comment;
        p.panel.Command1_Click();
        EXPECT_EQ(p.messages, comment.isEmpty() ? QStringList() : QStringList{comment});
    }
}

TEST(EvalPanelGlazing, OnlyOrdinaryCellsOverFiftyTakeThePack)
{
    struct Case {
        QString pack;
        QString koefGlass, koefHolder;  // what the glazed cell holds afterwards
    } cases[] = {
        {QStringLiteral("P1"), QStringLiteral("1.2"), QStringLiteral("0")},  // no holder key: 0
        {QStringLiteral("PX"), QStringLiteral("9"), QStringLiteral("8")},    // unknown pack: Fill only
        {QString(), QStringLiteral("9"), QStringLiteral("8")},               // empty combo empties Fill
    };
    for (const Case& k : cases) {
        PanelSession p;
        p.cat.addGlassPack(QStringLiteral("P1"), QStringLiteral("KoefGlass=1.2\r\nOther=3"));
        Construction& c = p.s.c();
        // Boxes as the command reads them: 600 by 800, 50 by 800, a divided cell.
        const int32_t big = p.cell, narrow = p.door + 1, divided = p.mullion + 1;
        auto box = [&](int32_t id, double w, double h) {
            Element& e = c.at(id);
            // The corners are set by hand over those that recalculate gave. A width of exactly 50
            // is the limit case and must not count as over fifty.
            e.X_up = 0, e.Y_up = 0, e.X_down = w, e.Y_down = h;
            e.Fill = QStringLiteral("OLDGLASS");
            e.Variables = QStringLiteral("KoefGlass=9\r\nKoefGlasHolder=8");
        };
        box(big, 600, 800);
        box(narrow, 50, 800);
        box(divided, 600, 800);
        vx::model::saveWorkingTable(*p.s.db, c);
        p.s.ctx.DBCombo_Glazing = k.pack;
        // The frame, a wing and the mullion are selected as well, to show that Fill is written to
        // cells alone.
        p.select({big, narrow, divided, p.frame, p.wing1, p.mullion});
        const Construction before = p.s.c();

        ASSERT_TRUE(p.panel.Command_glazing_Click());

        const Construction& after = p.s.c();
        EXPECT_EQ(after.at(big).Fill, k.pack);
        EXPECT_EQ(VarGet(QStringLiteral("KoefGlass"), after.at(big).Variables), k.koefGlass);
        EXPECT_EQ(VarGet(QStringLiteral("KoefGlasHolder"), after.at(big).Variables), k.koefHolder);
        for (int32_t id : {narrow, divided, p.frame, p.wing1, p.mullion}) {
            // Compares these two values rather than the whole text, so other entries in Variables
            // are not covered.
            EXPECT_EQ(after.at(id).Fill, before.at(id).Fill) << id;
            for (const char* key : {"KoefGlass", "KoefGlasHolder"})
                EXPECT_EQ(VarGet(QLatin1String(key), after.at(id).Variables), VarGet(QLatin1String(key), before.at(id).Variables)) << id;
        }
        EXPECT_EQ(p.events, QStringList{QStringLiteral("Glazing=") + k.pack + QStringLiteral("; SelStr=") +
                                        p.s.ctx.SelectedIds});
        ASSERT_EQ(p.actions.size(), 2);
        EXPECT_TRUE(p.actions[0].startsWith(QStringLiteral("Command_glazing_Click - ")));
        EXPECT_TRUE(p.actions[1].isEmpty());
    }
}

TEST(EvalPanelColour, ColoursTheSelectionReportsOnceAndLogsTheChoice)
{
    struct Case {
        QString type, colour, frameCode, event;
    } cases[] = {
        {QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("F(T/K)"), QStringLiteral("CommandApplyColor_Click=T/K")},
        {QStringLiteral("T"), QString(), QStringLiteral("F(T)"), QStringLiteral("CommandApplyColor_Click=T/")},
    };
    for (const Case& k : cases) {
        PanelSession p;
        // The wing gets W1, which the catalogue does not know, so that there is something to
        // report.
        for (int32_t id : {p.frame, p.wing1})
            vx::test::setProfiles(p.s.c().at(id), id == p.frame ? QStringLiteral("F") : QStringLiteral("W1"));
        vx::model::saveWorkingTable(*p.s.db, p.s.c());
        p.choice.ComTypeColor = k.type;
        p.choice.Color_Descr = k.colour;
        p.select({p.frame, p.wing1});
        const int undo = p.undoPos();

        ASSERT_TRUE(p.panel.CommandApplyColor_Click());

        expectAllProfiles(p.s.c().at(p.frame), k.frameCode);
        EXPECT_EQ(p.undoPos(), undo + 1);
        const QStringList report = p.errors().filter(QStringLiteral("[Eval_obj_Form 30]"));
        ASSERT_EQ(report.size(), 1) << p.errors().join(u'\n').toStdString();
        // Compared whole: W1 stands in several fields of the wing but must be named once.
        EXPECT_EQ(report[0], QStringLiteral(" W1,[Eval_obj_Form 30]"));
        EXPECT_TRUE(p.applier.uncoloured.UncolouredReport);
        EXPECT_EQ(p.events, QStringList{k.event + QStringLiteral("; SelStr=") + p.s.ctx.SelectedIds});
        EXPECT_TRUE(p.actions.last().isEmpty());
    }
}

TEST(EvalPanelColour, AFailingCatalogueKeepsEveryRow)
{
    PanelSession p;
    vx::test::setProfiles(p.s.c().at(p.frame), QStringLiteral("F"));
    vx::model::saveWorkingTable(*p.s.db, p.s.c());
    p.select({p.frame});
    // Switched on after the rows are set and saved, so the failure happens inside the command.
    p.cat.failing = true;
    const Construction before = p.s.c();
    const int undo = p.undoPos();

    EXPECT_FALSE(p.panel.CommandApplyColor_Click());

    EXPECT_EQ(p.s.c().rows, before.rows);
    EXPECT_EQ(p.undoPos(), undo);
    EXPECT_TRUE(p.applier.uncoloured.UncolouredReport);
    // The line is the command's name with nothing after it, unlike an add-on failure, which adds
    // the exception's text.
    EXPECT_TRUE(p.errors().contains(QStringLiteral("Error CommandApplyColor_Click")));
    EXPECT_TRUE(p.events.isEmpty());
}

TEST(EvalPanelSill, ComboTurnsTheButton)
{
    PanelSession p;
    p.panel.ComboSill.clear();
    // The empty combo is tested through Click and the filled one through Change, so both handlers
    // must set caption, tool tip and direction.
    p.panel.ComboSill_Click();
    EXPECT_EQ(p.panel.CommandAddSillCaption, QStringLiteral(">"));
    EXPECT_EQ(p.panel.CommandAddSillToolTip, QStringLiteral("[Eval_obj_Form 31]"));
    EXPECT_FALSE(p.panel.Sill_DirectionEnabled);
    p.panel.ComboSill = QStringLiteral("S1");
    p.panel.ComboSill_Change();
    EXPECT_EQ(p.panel.CommandAddSillCaption, QStringLiteral("<"));
    EXPECT_EQ(p.panel.CommandAddSillToolTip, QStringLiteral("[Eval_obj_Form 25]"));
    EXPECT_TRUE(p.panel.Sill_DirectionEnabled);
}

TEST(EvalPanelSill, HandsTheSillCodeWidthPositionAndDisplay)
{
    struct Case {
        QString combo;
        QString call;
    } cases[] = {
        {QString(), QStringLiteral("Sill_Add [] 0 3 0")},                 // takes the last sill off
        {QStringLiteral("S1"), QStringLiteral("Sill_Add [S1(T/K)] 120 3 2")},  // own colour, 1.5 shown as 2
        {QStringLiteral("S2"), QStringLiteral("Sill_Add [S2] 80 3 2")},        // accessory colour: none, 2.5 as 2
        {QStringLiteral("S9"), QStringLiteral("Sill_Add [S9] 0 3 0")},         // gone from the list
    };
    for (const Case& k : cases) {
        PanelSession p;
        p.cat.addSill(QStringLiteral("S1"), {QString(), QString()});
        // This setting on S2 is what keeps the colour suffix off its code; S1 has no settings and
        // becomes S1(T/K).
        p.cat.addSill(QStringLiteral("S2"), {QStringLiteral("Use_price_flag=0"), QString()});
        p.panel.sills = {{QStringLiteral("S1"), 120.0, QStringLiteral("ExtenderShowAs=1.5")},
                         {QStringLiteral("S2"), 80.0, QStringLiteral("ExtenderShowAs=2.5")}};
        // Handed on as the position, the 3 in each expected call, also when the sill is taken off
        // or missing from the list.
        p.panel.EvalPanelState = 3;
        p.panel.ComboSill = k.combo;
        p.select({p.frame});
        const int undo = p.undoPos();

        ASSERT_TRUE(p.panel.CommandAddSill_Click());

        EXPECT_EQ(p.addOns.calls, QStringList{k.call});
        EXPECT_EQ(p.undoPos(), undo + 1);
        // The event names the combo's own text, so S1 is logged without the colour suffix that the
        // applier received.
        EXPECT_EQ(p.events, QStringList{QStringLiteral("Sill=") + k.combo + QStringLiteral("; SelStr=(") +
                                        QString::number(p.frame) + QStringLiteral(")")});
    }
}

TEST(EvalPanelSill, ASillWithoutWidthIsRefusedAndAFailureKeepsNothing)
{
    {
        PanelSession p;
        // The sill is in the list but its width is a null value, which is refused. That differs
        // from a sill missing from the list, which goes on with width 0.
        p.panel.sills = {{QStringLiteral("S1"), QVariant(), QString()}};
        p.panel.ComboSill = QStringLiteral("S1");
        p.select({p.frame});
        const Construction before = p.s.c();
        EXPECT_FALSE(p.panel.CommandAddSill_Click());
        EXPECT_TRUE(p.addOns.calls.isEmpty());
        EXPECT_EQ(p.s.c().rows, before.rows);
        EXPECT_EQ(p.undoPos(), 0);
        // Exactly one line, so the refusal is logged once and nothing else is reported.
        EXPECT_EQ(p.errors(), QStringList{QStringLiteral("Error CommandAddSill_Click")});
        EXPECT_TRUE(p.events.isEmpty());
        // The refused command's action text does not stay on for what runs next.
        ASSERT_EQ(p.actions.size(), 2);
        EXPECT_TRUE(p.actions[0].startsWith(QStringLiteral("CommandAddSill_Click - ")));
        EXPECT_TRUE(p.actions[1].isEmpty());
    }
    {
        PanelSession p;
        // The list of sills is empty here, so the call goes out with width 0 and it is the applier
        // that fails, after marking the frame.
        p.panel.ComboSill = QStringLiteral("S1");
        p.select({p.frame});
        p.addOns.throwOn = QStringLiteral("Sill_Add");
        const Construction before = p.s.c();
        EXPECT_FALSE(p.panel.CommandAddSill_Click());
        EXPECT_EQ(p.s.c().rows, before.rows);
        EXPECT_EQ(p.s.stored().rows, before.rows);
        EXPECT_EQ(p.undoPos(), 0);
        EXPECT_TRUE(p.errors().contains(QStringLiteral("Error CommandAddSill_Click add-on failed")));
        EXPECT_TRUE(p.events.isEmpty());
        ASSERT_FALSE(p.actions.isEmpty());
        EXPECT_TRUE(p.actions.last().isEmpty());
    }
}

TEST(EvalPanelAddOns, BlindsAndRollerScreensAreOneUndoStepEach)
{
    struct Case {
        bool blinds;
        QString colour, passed;
    } cases[] = {
        {true, QStringLiteral("RED"), QStringLiteral("RED")},
        {true, QStringLiteral(" [Eval_obj_Form 18] "), QString()},  // the "no colour" head of the list
        {true, QStringLiteral("  "), QString()},
        {false, QStringLiteral("GREY"), QStringLiteral("GREY")},
        {false, QStringLiteral("[Eval_obj_Form 18]"), QString()},
    };
    for (const Case& k : cases) {
        PanelSession p;
        p.select({p.cell, p.wing1});
        p.panel.ComboBlinds = QStringLiteral("B1");
        p.panel.ComboMosquito = QStringLiteral("M1");
        // Both colour boxes get the same text, as each pass runs just one of the two commands.
        p.panel.BlindsColors = p.panel.MosquitosColors = k.colour;
        const int undo = p.undoPos();

        ASSERT_TRUE(k.blinds ? p.panel.CommandAddBlinds_Click() : p.panel.CommandAddRollScr_Click());

        const QString id = k.blinds ? QStringLiteral("B1") : QStringLiteral("M1");
        // Blanks around the colour are cut off before it is compared with the list's head, and the
        // head or an empty text is passed on as an empty colour.
        const QString call = (k.blinds ? QStringLiteral("Blinds_Add [") : QStringLiteral("Mosquito_Add [")) + id +
                             QStringLiteral("] [") + k.passed + QStringLiteral("]");
        EXPECT_EQ(p.addOns.calls, QStringList{call});
        EXPECT_EQ(p.undoPos(), undo + 1);
        // The marks the recorder left on the cell must be in the table as well as in memory.
        EXPECT_EQ(p.s.stored().at(p.cell).exNodes, p.s.c().at(p.cell).exNodes);
        // Once per command, although two elements are selected.
        EXPECT_EQ(p.treeRebuilds, 1);
        EXPECT_EQ(p.events, QStringList{(k.blinds ? QStringLiteral("Blinds=") : QStringLiteral("Mosquito=")) + id +
                                        QStringLiteral("; SelStr=") + p.s.ctx.SelectedIds});
        ASSERT_EQ(p.actions.size(), 2);
        EXPECT_TRUE(p.actions[0].startsWith(k.blinds ? QStringLiteral("CommandAddBlinds_Click - ")
                                                     : QStringLiteral("CommandAddRollScr_Click - ")));
        EXPECT_TRUE(p.actions[1].isEmpty());
    }
}

TEST(EvalPanelAddOns, AFailingAddOnKeepsNothing)
{
    for (const bool blinds : {true, false}) {
        PanelSession p;
        p.select({p.cell});
        p.panel.ComboBlinds = QStringLiteral("B1");
        p.panel.ComboMosquito = QStringLiteral("M1");
        // The recorder throws after it has marked the cell, so unchanged rows below mean that the
        // command took the mark back.
        p.addOns.throwOn = blinds ? QStringLiteral("Blinds_Add") : QStringLiteral("Mosquito_Add");
        const Construction before = p.s.c();

        EXPECT_FALSE(blinds ? p.panel.CommandAddBlinds_Click() : p.panel.CommandAddRollScr_Click());

        EXPECT_EQ(p.s.c().rows, before.rows);
        EXPECT_EQ(p.s.stored().rows, before.rows);
        EXPECT_EQ(p.undoPos(), 0);
        EXPECT_TRUE(p.errors().contains((blinds ? QStringLiteral("Error CommandAddBlinds_Click")
                                                : QStringLiteral("Error CommandAddRollScr_Click")) +
                                        QStringLiteral(" add-on failed")));
        // Nothing was added, so the add-on tree is not rebuilt and no event is logged, but the
        // action text is still cleared.
        EXPECT_EQ(p.treeRebuilds, 0);
        EXPECT_TRUE(p.events.isEmpty());
        EXPECT_TRUE(p.actions.last().isEmpty());
    }
}

TEST(EvalPanelAddOns, ChoosingAScreenRefillsItsColours)
{
    PanelSession p;
    QStringList filled;
    // Captures the local list by reference, which works because the hook is called only within
    // this test. The handler must pass the id now in the combo.
    p.panel.hooks.fillMosquitoColors = [&](const QString& id) { filled << id; };
    p.panel.ComboMosquito = QStringLiteral("M7");
    p.panel.ComboMosquito_Click();
    EXPECT_EQ(filled, QStringList{QStringLiteral("M7")});
}

}  // namespace
