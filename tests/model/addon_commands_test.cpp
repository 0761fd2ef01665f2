// Kits, sills, nets and blinds run as commands over a module in a work
// database: each command one transaction with its snapshot.

#include "model/addon_commands.h"

#include "common/key_value_text.h"
#include "database/demo_catalogue.h"
#include "editing_fixtures.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <map>

using namespace vx::model;
using namespace vx::test;
using vx::common::VarGet;
using vx::common::VarSet;

namespace {

// A catalogue held in maps, so the tests decide exactly which kits exist. The maps' sorted order
// matters: kitFamily() hands kits out by name, and the replacement search is expected to take the
// last one that fits.
class MemoryCatalogue : public AddOnCatalogue {
public:
    std::map<QString, KitRow> kits;  // by Kit_Name
    std::map<QString, QString> nets, blinds;

    // Each key comes as "Key=Value" and is cut at the first equals sign, so a value may hold
    // further ones. Adding a name again replaces the kit.
    void addKit(const QString& name, const QString& family, const QStringList& keys)
    {
        QString vars;
        for (const QString& kv : keys)
            vars = VarSet(kv.section(u'=', 0, 0), QVariant(kv.section(u'=', 1)), vars);
        kits[name] = {name, family, vars};
    }
    std::optional<KitRow> kit(const QString& name) override
    {
        // The map's own lookup minds letter case, so the names are compared one by one; the search
        // for "k1" relies on it.
        for (const auto& [k, row] : kits)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return row;
        return std::nullopt;
    }
    QList<KitRow> kitFamily(const QString& family) override
    {
        QList<KitRow> out;
        // The family is matched with row.Name, not with the map's key, and letter case is ignored:
        // K13b in "g" belongs with K31 in "G".
        for (const auto& [k, row] : kits)
            if (row.Name.compare(family, Qt::CaseInsensitive) == 0)
                out.append(row);
        return out;
    }
    std::optional<QString> mosquitoVariables(const QString& id) override { return find(nets, id); }
    std::optional<QString> blindVariables(const QString& id) override { return find(blinds, id); }

private:
    // Nets and blinds are found by exact name, unlike kits. An unknown id gives nullopt, which
    // differs from a known one with empty variables.
    static std::optional<QString> find(const std::map<QString, QString>& m, const QString& id)
    {
        const auto it = m.find(id);
        return it == m.end() ? std::nullopt : std::optional<QString>(it->second);
    }
};

// Returned by value, so a test can add kits to its own copy without touching another test's.
MemoryCatalogue demoKits()
{
    MemoryCatalogue cat;
    // Writes the variables of a plain kit: its wing count, one opening per wing in a list, and the
    // flag and side of the handle.
    const auto plain = [](int wings, const char* openings, int flag, int side) {
        return QStringList{QStringLiteral("WngsCount=%1").arg(wings),
                           QStringLiteral("OpeningString=") + QString::fromLatin1(openings),
                           QStringLiteral("Composite_Flag=0"), QStringLiteral("Handle_Flag=%1").arg(flag),
                           QStringLiteral("Handle_Side=%1").arg(side)};
    };
    // The 0 in the middle stands for a wing without an opening of its own; the wing is expected to
    // end up with opening 16.
    cat.addKit(QStringLiteral("K1"), QStringLiteral("F"), plain(3, "3;0;1", 1, 2));
    cat.addKit(QStringLiteral("KS"), QStringLiteral("F"), plain(1, "3", 1, 1));
    cat.addKit(QStringLiteral("P1"), QStringLiteral("P"), plain(1, "2", 1, 1));
    cat.addKit(QStringLiteral("P2"), QStringLiteral("P"), plain(1, "5", 1, 3));
    cat.addKit(QStringLiteral("K31"), QStringLiteral("G"), plain(2, "3;1", 1, 1));
    // This kit and the next both open "1;3" and differ in the handle side, 1 against 4, so the
    // result tells which of them was taken.
    cat.addKit(QStringLiteral("K13a"), QStringLiteral("G"), plain(2, "1;3", 1, 1));
    cat.addKit(QStringLiteral("K13b"), QStringLiteral("g"), plain(2, "1;3", 1, 4));
    cat.addKit(QStringLiteral("KNF"), QString(), plain(2, "3;1", 1, 1));
    // A composite kit's own OpeningString is 16 on purpose: the openings must come from the kits
    // in Primitive_List, and a reader that took this value instead would be caught.
    const auto composite = [](int wings, const char* list) {
        return QStringList{QStringLiteral("WngsCountComposite=%1").arg(wings), QStringLiteral("Composite_Flag=1"),
                           QStringLiteral("Primitive_List=") + QString::fromLatin1(list),
                           QStringLiteral("OpeningString=16")};
    };
    cat.addKit(QStringLiteral("KC"), QStringLiteral("C"), composite(2, "P1;P2"));
    // PX is in no catalogue here, so the second of the three wings has no primitive to take its
    // opening from.
    cat.addKit(QStringLiteral("KC3"), QStringLiteral("C"), composite(3, "P1;PX;P2"));
    cat.nets[QStringLiteral("N")] = QStringLiteral("\r\nCrC=1;2;3;4\r\n");
    // This net exists but has no CrC, so placing it stores a name without corrections.
    cat.nets[QStringLiteral("N0")] = QStringLiteral("\r\nFill=1\r\n");
    cat.blinds[QStringLiteral("B")] = QStringLiteral("\r\nCrC=0;0;-10;-10\r\n");
    return cat;
}

// Gives every text as its form and number, such as "File5:", so a test can tell which message was
// put out without the real wording.
QString lang(const QString& form, int id)
{
    // The one text with a fixed wording, because it is compared with the colour chosen in the
    // panel.
    if (form == QStringLiteral("Eval_obj_Form") && id == 18)
        return QStringLiteral("(no colour)");
    return form + QString::number(id) + u':';
}

// A frame at 2 holding a group of wings (5, 8, 11 ...) whose inner cells
// (6, 9, 12 ...) are ordinary cells.
struct AddOnSession {
    // One construction with its runner, catalogue and settings. The tests change settings and cat
    // between commands, and run() hands both to a new AddOnCommands each time, so a change counts
    // from the next command on.
    EditingSession s{1800, 1400};
    MemoryCatalogue cat = demoKits();
    HardwareSettings settings;

    explicit AddOnSession(int wings)
    {
        settings.langText = lang;
        // These two numbers reappear in the Save As notice, as in "7/3/5" for offer 7, module 3
        // and wing 5.
        settings.CurOfferId = 7;
        settings.CurModulId = 3;
        s.runner->Frame_Add(1, SubFrame, 0);
        s.ctx.S_Wing_Text = QString::number(wings);
        // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(s.runner->Multi_Wings_Add(3));
    }
    // Runs op as one command of the runner. False means the command was refused, and then none of
    // its writes may remain.
    bool run(const std::function<void(AddOnCommands&)>& op)
    {
        return s.runner->run(QStringLiteral("test"), [&](ConstructionEditor& ed) {
            // Built on the construction the editor hands in, so that what op writes belongs to the
            // running command.
            AddOnCommands cmd(ed.construction(), cat, s.geo.ctx.log, settings);
            op(cmd);
        });
    }
    // Kit keys lie in Variables, while the keys of nets and sills lie in exNodes, which ex()
    // reads.
    QString var(int32_t id, const char* key) { return VarGet(QString::fromLatin1(key), s.c().at(id).Variables); }
    QString ex(int32_t id, const char* key) { return VarGet(QString::fromLatin1(key), s.c().at(id).exNodes); }
    // obkov|opening|Handle_Flag|Handle_Side of each wing.
    QStringList wings(int n)
    {
        QStringList out;
        for (int k = 0; k < n; ++k) {
            // A wing takes up three ids, so wing k has the id 5 + 3k: 5, 8, 11.
            const int32_t id = 5 + 3 * k;
            out.append(var(id, "obkov") + u'|' + var(id, "opening") + u'|' + var(id, "Handle_Flag") + u'|' +
                       var(id, "Handle_Side"));
        }
        return out;
    }
    void setWingVars(const QList<std::pair<int32_t, QString>>& keys)
    {
        // Goes through the runner and not straight into the construction, so the stored table
        // holds the prepared values too and can be compared with memory afterwards.
        ASSERT_TRUE(s.runner->run(QStringLiteral("prepare"), [&](ConstructionEditor& ed) {
            for (const auto& [id, kv] : keys)
                ed.construction().at(id).Variables =
                    VarSet(kv.section(u'=', 0, 0), QVariant(kv.section(u'=', 1)), ed.construction().at(id).Variables);
        }));
    }
    QStringList notices() const
    {
        QStringList out;
        for (const LogLine& l : s.geo.lines)
            if (l.code == kAddOnNotice)
                out.append(l.text);
        return out;
    }
};

}  // namespace

TEST(Kits, SpreadOverGroups)
{
    // An empty prepare is skipped. The expected texts list the wings from the first one on,
    // whichever wing the command was given, because a kit is always spread over the whole group.
    struct Case {
        const char* name;
        int wings;
        std::function<void(AddOnSession&)> prepare;
        std::function<void(AddOnCommands&)> op;
        QStringList expected;
        QStringList notices;  // each expected notice contains this text
    } cases[] = {
        {"plain kit on three wings", 3, {},
         [](AddOnCommands& c) { c.Hardware_Add_Wings(8, QStringLiteral("K1(White)")); },
         {"K1(White)|3|1|2", "K1(White)|16|0|0", "K1(White)|1|0|0"}, {}},
        {"one-wing kit on three wings: a notice, the rest 16", 3, {},
         [](AddOnCommands& c) { c.Hardware_Add_Wings(5, QStringLiteral("KS")); },
         {"KS|3|1|1", "KS|16|0|0", "KS|16|0|0"}, {"File5:"}},
        {"blank colour gives no parentheses", 3, {},
         [](AddOnCommands& c) { c.Hardware_Add_Wings(5, QStringLiteral("K1( )")); },
         {"K1|3|1|2", "K1|16|0|0", "K1|1|0|0"}, {}},
        {"composite kit: each wing from its primitive", 2, {},
         [](AddOnCommands& c) { c.Hardware_Add_Wings(8, QStringLiteral("KC")); },
         {"KC|2|1|1", "KC|5|1|3"}, {}},
        {"composite kit with a missing primitive", 3, {},
         [](AddOnCommands& c) { c.Hardware_Add_Wings(5, QStringLiteral("KC3")); },
         {"KC3|2|1|1", "KC3|16|0|0", "KC3|5|1|3"}, {"\"PX\""}},
        {"apply from the second wing in the panel's colour", 3,
         [](AddOnSession& a) {
             // Only the first wing carries a kit. Applying from wing 8 must find it there and
             // write it to all three.
             a.setWingVars({{5, QStringLiteral("obkov=K1(White)")}});
             a.settings.Hardware_Color = QStringLiteral("Brown");
         },
         [](AddOnCommands& c) { c.Hardware_Apply(8); },
         {"K1(Brown)|3|1|2", "K1(Brown)|16|0|0", "K1(Brown)|1|0|0"}, {}},
        {"apply with the no-colour entry keeps the wing's colour", 3,
         [](AddOnSession& a) {
             a.setWingVars({{5, QStringLiteral("obkov=K1(White)")}});
             // Matches the text lang() gives for the no-colour entry, but with blanks around it,
             // which must not keep it from being recognised.
             a.settings.Hardware_Color = QStringLiteral(" (no colour) ");
         },
         [](AddOnCommands& c) { c.Hardware_Apply(5); },
         {"K1(White)|3|1|2", "K1(White)|16|0|0", "K1(White)|1|0|0"}, {}},
        {"automatic replacement keeps the openings", 2,
         [](AddOnSession& a) {
             // The wings open 1;3 but K31 gives 3;1. With replacement on, K13a and K13b of the
             // same family both fit, and K13b, the later name, is taken with its handle side 4.
             a.setWingVars({{5, QStringLiteral("obkov=K31")}, {5, QStringLiteral("opening=1")},
                            {8, QStringLiteral("opening=3")}});
             a.settings.AutoChangeHardwareFlag = 1;
         },
         [](AddOnCommands& c) { c.Hardware_Apply(5); },
         {"K13b|1|1|4", "K13b|3|0|0"}, {}},
        {"without replacement the kit's openings win", 2,
         [](AddOnSession& a) {
             // The same wings as in the case before, with replacement left off: K31 stays and
             // turns the openings into 3;1.
             a.setWingVars({{5, QStringLiteral("obkov=K31")}, {5, QStringLiteral("opening=1")},
                            {8, QStringLiteral("opening=3")}});
         },
         [](AddOnCommands& c) { c.Hardware_Apply(5); },
         {"K31|3|1|1", "K31|1|0|0"}, {}},
        {"Save As with a kit that does not fit: nothing written, one notice", 2,
         [](AddOnSession& a) {
             // Under Save As the misfit is only reported. The notice names wing 5, the group's
             // first, although the command is given wing 8.
             a.setWingVars({{5, QStringLiteral("obkov=K31")}, {5, QStringLiteral("opening=1")},
                            {8, QStringLiteral("opening=3")}});
             a.settings.SaveAsRunning = true;
         },
         [](AddOnCommands& c) { c.Hardware_Apply(8); },
         {"K31|1||", "|3||"}, {"File3:7/3/5 File4: K31"}},
        {"Save As with a fitting kit: nothing written, nothing said", 2,
         [](AddOnSession& a) {
             // The openings are 3;1 as in K31, so there is nothing to report, and the handle keys
             // stay empty because nothing is written.
             a.setWingVars({{5, QStringLiteral("obkov=K31")}, {5, QStringLiteral("opening=3")},
                            {8, QStringLiteral("opening=1")}});
             a.settings.SaveAsRunning = true;
         },
         [](AddOnCommands& c) { c.Hardware_Apply(5); },
         {"K31|3||", "|1||"}, {}},
        {"a kit not in the catalogue changes nothing and says so", 2, {},
         [](AddOnCommands& c) { c.Hardware_Add_Wings(5, QStringLiteral("NOPE(White)")); },
         {"|||", "|||"}, {"\"NOPE\""}},
        {"a frame's id changes nothing", 2, {},
         [](AddOnCommands& c) { c.Hardware_Add_Wings(2, QStringLiteral("K1")); }, {"|||", "|||"}, {}},
    };
    for (const Case& c : cases) {
        AddOnSession a(c.wings);
        if (c.prepare)
            c.prepare(a);
        // Counted after prepare, so only what the command itself logs is looked at.
        const int before = int(a.s.geo.lines.size());
        // An unknown kit or a frame's id also gives true: the command goes through and changes
        // nothing, unlike a cell's id, which is refused.
        EXPECT_TRUE(a.run(c.op)) << c.name << a.s.log().toStdString();
        EXPECT_EQ(a.wings(c.wings), c.expected) << c.name;
        QStringList said;
        for (size_t i = size_t(before); i < a.s.geo.lines.size(); ++i)
            if (a.s.geo.lines[i].code == kAddOnNotice)
                said.append(a.s.geo.lines[i].text);
        EXPECT_EQ(said.size(), c.notices.size()) << c.name << said.join(u'\n').toStdString();
        // Bounded by the shorter list, since a wrong count above does not end the test and
        // indexing would run past the end.
        for (int i = 0; i < std::min(said.size(), c.notices.size()); ++i)
            EXPECT_TRUE(said[i].contains(c.notices[i])) << c.name << said[i].toStdString();
        // Whatever the command did, the table holds it.
        EXPECT_TRUE(a.s.stored().rows == a.s.c().rows) << c.name;
    }
}

TEST(Kits, CellOrBeamIdIsRefusedWhole)
{
    AddOnSession a(2);
    // A copy, not a reference: the first call below does write to the construction before the
    // second is refused.
    const auto rows = a.s.c().rows;
    const int32_t undo = a.s.session->snapshots().UndoPos;
    EXPECT_FALSE(a.run([](AddOnCommands& c) {
        c.Hardware_Add_Wings(5, QStringLiteral("K1"));  // written, then refused below
        c.Hardware_Add_Wings(6, QStringLiteral("K1"));
    }));
    EXPECT_TRUE(a.s.c().rows == rows);
    EXPECT_TRUE(a.s.stored().rows == rows);
    // Besides memory and table, the undo position must stand still, or the next undo would step
    // back over a command that never took effect.
    EXPECT_EQ(a.s.session->snapshots().UndoPos, undo);
    EXPECT_TRUE(a.s.log().contains(QStringLiteral("no wing")));
}

TEST(Kits, ReadersAndReplacementSearch)
{
    AddOnSession a(3);
    // Wing 8 gets no opening, which must show as an empty place in the group's list, "1;;3", so
    // that the later wings keep their positions.
    a.setWingVars({{5, QStringLiteral("opening=1")}, {11, QStringLiteral("opening=3")},
                   {5, QStringLiteral("obkov=K1(W)")}, {5, QStringLiteral("Pl=7")}});
    // Used outside the runner, so without a transaction; only calls that read are made on it.
    AddOnCommands cmd(a.s.c(), a.cat, a.s.geo.ctx.log, a.settings);
    const Group_Opening g = cmd.Hardware_GetOpening(11);
    EXPECT_EQ(g.Opening_List, QStringLiteral("1;;3"));
    EXPECT_EQ(g.First_Kit_Text, QStringLiteral("K1(W)"));
    // Asked with wing 8, answered from wing 5, the first of the group.
    EXPECT_EQ(VarGet(QStringLiteral("Pl"), cmd.GetFirstWingVariables(8)), QStringLiteral("7"));
    // The frame is no wing and belongs to no group, so the readers give empty text instead of
    // failing.
    EXPECT_EQ(cmd.Hardware_GetOpening(2).Opening_List, QString());
    EXPECT_EQ(cmd.GetFirstWingVariables(2), QString());

    // An empty answer means no replacement, whether the kit already fits or none is found. A found
    // kit takes over the colour in parentheses: K31(Red) becomes K13b(Red). For KC3 with "2;5" the
    // family holds KC, whose primitives P1 and P2 open 2 and 5.
    struct Case {
        const char* kit;
        const char* openings;
        const char* expected;
    } cases[] = {
        {"K31(Red)", "3;1", ""},          // already fits
        {"K31(Red)", "1;3", "K13b(Red)"},  // two fit: the last in name order
        {"K31", "2;2", ""},               // none fits
        {"KNF", "1;3", ""},               // no family
        {"NOPE", "1;3", ""},              // not in the catalogue
        {"KC3", "2;5", "KC"},             // a composite kit by its primitives
        {"k1", "3", "KS"},                // names ignore case
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmd.Hardware_Add(QString::fromLatin1(c.kit), QString::fromLatin1(c.openings)),
                  QString::fromLatin1(c.expected))
            << c.kit << " " << c.openings;
    // An empty name and the unknown PX each give 16, so the list keeps one place for each name.
    EXPECT_EQ(cmd.GetOpenStrFromNames(QStringLiteral("P1;;P2;PX")), QStringLiteral("2;16;5;16"));
}

TEST(GetOpenStrFromNames, CombinesThePrimitivesOpenings)
{
    // C is known but has an empty opening, and D holds two openings in one entry.
    const std::map<QString, QString> openings = {{"A", "1"}, {"B", "3"}, {"C", ""}, {"D", "2;4"}};
    auto lookUp = [&](const QString& name) -> std::optional<QString> {
        auto it = openings.find(name);
        return it == openings.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    // A missing name counts as 16, but a known kit's empty opening stays empty: "C;A" gives ";1".
    // D's two openings are put in as they stand, so "A;D" has three entries, and a closing
    // semicolon adds one more 16.
    const std::pair<const char*, const char*> cases[] = {
        {"A;B", "1;3"},   {"A;B;", "1;3;16"}, {"A;X;B", "1;16;3"}, {"A", "1"},    {"", "16"}, {" ", "16"},
        {"X", "16"},      {"A;D", "1;2;4"}, {"C;A", ";1"},      {"A;C", "1;"}, {"A;;B", "1;16;3"},
    };
    for (const auto& [names, expected] : cases)
        EXPECT_EQ(GetOpenStrFromNames(QString::fromLatin1(names), lookUp), QString::fromLatin1(expected)) << names;
}

TEST(Kits, OneWingCompositeKitFitsItsPrimitivesOpening)
{
    // KC1 is made of P1 alone (opening 2). It fits a wing opening 2, and
    // never a wing without an opening (16) it would give opening 2.
    AddOnSession a(1);
    a.cat.addKit(QStringLiteral("KC1"), QStringLiteral("C"),
                 {QStringLiteral("WngsCountComposite=1"), QStringLiteral("Composite_Flag=1"),
                  QStringLiteral("Primitive_List=P1"), QStringLiteral("OpeningString=16")});
    // The kit the search starts from. It is in the same family, and its opening 3 matches none of
    // the lists asked for, so an answer is always another kit.
    a.cat.addKit(QStringLiteral("KC0"), QStringLiteral("C"),
                 {QStringLiteral("WngsCount=1"), QStringLiteral("Composite_Flag=0"), QStringLiteral("OpeningString=3")});
    AddOnCommands cmd(a.s.c(), a.cat, a.s.geo.ctx.log, a.settings);
    EXPECT_EQ(cmd.GetOpenStrFromNames(QStringLiteral("P1")), QStringLiteral("2"));
    EXPECT_EQ(cmd.GetOpenStrFromNames(QStringLiteral("P1;P2;")), QStringLiteral("2;5;16"));
    // The lists are passed in as text and need not match the construction: "2;5" finds the
    // two-wing kit KC although the group here has one wing.
    const std::pair<const char*, const char*> cases[] = {
        {"2", "KC1(Red)"}, {"16", ""}, {"2;5", "KC(Red)"}};
    for (const auto& [openings, expected] : cases)
        EXPECT_EQ(cmd.Hardware_Add(QStringLiteral("KC0(Red)"), QString::fromLatin1(openings)),
                  QString::fromLatin1(expected))
            << openings;

    // On Save As the kit put on the wing is found to fit it: no notice.
    ASSERT_TRUE(a.run([](AddOnCommands& c) { c.Hardware_Add_Wings(5, QStringLiteral("KC1")); }));
    EXPECT_EQ(a.wings(1), QStringList{QStringLiteral("KC1|2|1|1")});
    a.settings.SaveAsRunning = true;
    ASSERT_TRUE(a.run([](AddOnCommands& c) { c.Hardware_Apply(5); }));
    EXPECT_EQ(a.wings(1), QStringList{QStringLiteral("KC1|2|1|1")});
    // Covers both runs since the session began: putting the kit on and checking it under Save As.
    EXPECT_EQ(a.notices(), QStringList{});
}

TEST(Sills, AddAndRemoveOnSelectedFrames)
{
    AddOnSession a(2);
    // Turns a frame's sills into short text, index first, so order, gaps and values are compared
    // in one go.
    auto sills = [&](int32_t id) {
        QStringList out;
        for (const SillRecord& r : readSills(a.s.c().at(id).exNodes))
            out.append(QStringLiteral("%1:%2:%3:%4:%5").arg(r.Index).arg(r.Code).arg(r.Dist).arg(r.Direction).arg(r.Show));
        return out;
    };
    // A frame, a wing and the wing's cell; of these only the frame may take a sill.
    a.s.ctx.SelectedIds = QStringLiteral("(2)(5)(6)");
    ASSERT_TRUE(a.run([&](AddOnCommands& c) {
        c.Sill_Add(a.s.ctx.SelectedIds, QStringLiteral("S1(White)"), 40, 1, 0);
    }));
    EXPECT_EQ(sills(2), QStringList{"0:S1(White):40:1:0"});
    EXPECT_TRUE(a.s.c().at(5).exNodes.isEmpty());  // a wing is passed over
    // The geometry fills in the coordinates of the new sill.
    EXPECT_GT(readSills(a.s.c().at(2).exNodes).first().Length, 0);

    ASSERT_TRUE(a.run([&](AddOnCommands& c) { c.Sill_Add(QStringLiteral("(2)"), QStringLiteral("S2"), 30, 3, 1); }));
    // The second sill takes the next index and leaves the first as it was.
    EXPECT_EQ(sills(2), (QStringList{"0:S1(White):40:1:0", "1:S2:30:3:1"}));

    // Refused whole: a blank code, and a stale id is only passed over.
    const auto rows = a.s.c().rows;
    // Two blanks are refused as a code, whereas the empty code used below is the way to remove a
    // sill.
    EXPECT_FALSE(a.run([&](AddOnCommands& c) { c.Sill_Add(QStringLiteral("(2)"), QStringLiteral("  "), 1, 1, 0); }));
    EXPECT_TRUE(a.s.stored().rows == rows);
    ASSERT_TRUE(a.run([&](AddOnCommands& c) { c.Sill_Add(QStringLiteral("(99)(2)"), QString(), 0, 1, 0); }));
    // The last sill, S2, is gone and S1 stays, although the direction passed is S1's. The stale id
    // 99 did not stop the work on frame 2.
    EXPECT_EQ(sills(2), QStringList{"0:S1(White):40:1:0"});
    EXPECT_TRUE(a.s.log().contains(QStringLiteral("no element 99")));
    // The removed sill's keys must be gone as well, not left behind empty.
    EXPECT_FALSE(a.s.c().at(2).exNodes.contains(QStringLiteral("Sill01")));
}

TEST(Nets, SelectionOrderAndRanges)
{
    // A net over several wings is stored once, on its lowest wing, with the id of the last wing as
    // Mosquito00Max. The wings after it store nothing, so brothersOf8 and showsOn11 check that the
    // readers still find the net that covers them.
    struct Case {
        const char* name;
        std::function<void(AddOnCommands&)> prepare;
        const char* selection;
        const char* net;
        QStringList expected;  // Mosquito00/Max/CrC of 5, 8, 11
        const char* brothersOf8;
        const char* showsOn11;
    } cases[] = {
        {"three wings in any order", {}, "(11)(5)(8)", "N",
         {"N|11|1;2;3;4", "||", "||"}, "5|8|11", "N"},
        {"one wing of a range", [](AddOnCommands& c) { c.Mosquito_Add(QStringLiteral("(5)(11)"), QStringLiteral("N"), {}); },
         "(8)", "N0", {"||", "N0||", "||"}, "", ""},
        {"a range below the wing stays", [](AddOnCommands& c) { c.Mosquito_Add(QStringLiteral("(5)(8)"), QStringLiteral("N"), {}); },
         "(11)", "N0", {"N|8|1;2;3;4", "||", "N0||"}, "5|8", "N0"},
        // Removal rewrites the selected wing only: a range begun on an
        // unselected brother still covers it.
        {"removal keeps a range begun on an unselected brother",
         [](AddOnCommands& c) { c.Mosquito_Add(QStringLiteral("(5)(11)"), QStringLiteral("N"), {}); }, "(8)", "",
         {"N|11|1;2;3;4", "||", "||"}, "5|8|11", "N"},
        {"removal on the range's first wing ends it",
         [](AddOnCommands& c) { c.Mosquito_Add(QStringLiteral("(5)(11)"), QStringLiteral("N"), {}); }, "(5)", "",
         {"||", "||", "||"}, "", ""},
        {"frames and cells are passed over", {}, "(2)(6)", "N", {"||", "||", "||"}, "", ""},
        {"an unknown net is stored without corrections", {}, "(8)", "ZZ", {"||", "ZZ||", "||"}, "", ""},
    };
    for (const Case& c : cases) {
        // A new session for each case, so that no range from the case before is left.
        AddOnSession a(3);
        if (c.prepare)
            ASSERT_TRUE(a.run(c.prepare)) << c.name;
        ASSERT_TRUE(a.run([&](AddOnCommands& cmd) {
            cmd.Mosquito_Add(QString::fromLatin1(c.selection), QString::fromLatin1(c.net), QStringLiteral("C"));
        })) << c.name;
        QStringList got;
        for (int32_t id : {5, 8, 11})
            got.append(a.ex(id, "Mosquito00") + u'|' + a.ex(id, "Mosquito00Max") + u'|' + a.ex(id, "Mosquito00CrC"));
        EXPECT_EQ(got, c.expected) << c.name;
        AddOnCommands cmd(a.s.c(), a.cat, a.s.geo.ctx.log, a.settings);
        // With N stored on 5 up to 11, this lists 5|8|11, though wing 8 itself holds no net key. A
        // net on a single wing has no range and gives an empty list.
        EXPECT_EQ(cmd.GetMosquBrothers(8, 1), QString::fromLatin1(c.brothersOf8)) << c.name;
        EXPECT_EQ(cmd.GetMosquBrothersOf(11, 1), QString::fromLatin1(c.showsOn11)) << c.name;
    }
    AddOnSession a(3);
    a.s.ctx.SelectedIds = QStringLiteral("(8)");
    // A net on one wing: the accessory colour is stored with it, and no catalogue value is needed
    // for that.
    ASSERT_TRUE(a.run([](AddOnCommands& c) { c.Mosquito_Add(QStringLiteral("(8)"), QStringLiteral("N"), QStringLiteral("C")); }));
    EXPECT_EQ(a.ex(8, "Mosquito00AccColor"), QStringLiteral("C"));
    AddOnCommands cmd(a.s.c(), a.cat, a.s.geo.ctx.log, a.settings);
    EXPECT_EQ(cmd.GetMosquBrothersOf(8, 0), QStringLiteral("N"));
    // Gives the highest selected brother above the wing, whatever the order of the selection. Wing
    // 11 is itself the highest, so the next call gives nothing.
    EXPECT_EQ(cmd.GetMinMaxSelBrother(QStringLiteral("(11)(8)"), 8, 1), QStringLiteral("11"));
    EXPECT_EQ(cmd.GetMinMaxSelBrother(QStringLiteral("(11)(8)"), 11, 1), QString());
}

namespace {

// Three ordinary cells side by side (the root split by two beams).
struct BlindSession {
    // The ids of cells and beams are collected from the rows and not written down, so the tests
    // speak of cells 0, 1 and 2 and let sel() turn these into ids.
    EditingSession s{1500, 1000};
    MemoryCatalogue cat = demoKits();
    HardwareSettings settings;
    QList<int32_t> cells, beams;

    BlindSession()
    {
        s.ctx.Multi_V_Beam_Text = QStringLiteral("3");
        EXPECT_TRUE(s.runner->Beam_M_V_Add(1, SubBeamV));
        for (const auto& [id, e] : s.c().rows) {
            if (isOrdinaryCell(e))
                cells.append(id);
            if (e.isBeam())
                beams.append(id);
        }
    }
    bool run(const std::function<void(AddOnCommands&)>& op)
    {
        return s.runner->run(QStringLiteral("test"), [&](ConstructionEditor& ed) {
            AddOnCommands cmd(ed.construction(), cat, s.geo.ctx.log, settings);
            op(cmd);
        });
    }
    // Builds a selection text such as "(4)(3)" in the order given. A negative index stands for the
    // first beam.
    QString sel(std::initializer_list<int> idx)
    {
        QString t;
        for (int i : idx)
            t += u'(' + QString::number(i < 0 ? beams.first() : cells[i]) + u')';
        return t;
    }
    QString blind(int i)
    {
        // Id, group text and corrections in one line; a cell without a blind gives "||".
        const BlindRecord r = readBlind(s.c().at(cells[i]).exNodes);
        return r.Id + u'|' + r.SelStr + u'|' + r.CrC;
    }
};

}  // namespace

TEST(Blinds, GroupsReplaceWholeAndOpenWithAMember)
{
    BlindSession b;
    // ASSERT, because sel() and blind() index the list without checking.
    ASSERT_EQ(b.cells.size(), 3);
    ASSERT_FALSE(b.beams.isEmpty());
    ASSERT_TRUE(b.run([&](AddOnCommands& c) { c.Blinds_Add(b.sel({1, 0}), QStringLiteral("B"), QStringLiteral("Grey")); }));
    // Every cell of a group holds the same record. The group text keeps the order of selection, so
    // cell 1 stands first even when read from cell 0.
    EXPECT_EQ(b.blind(0), QStringLiteral("B|") + b.sel({1, 0}) + QStringLiteral("|0;0;-10;-10"));
    EXPECT_EQ(readBlind(b.s.c().at(b.cells[0]).exNodes).AccColor, QStringLiteral("Grey"));

    // Placing on 1 and 2 removes the old group whole; 0 ends without one.
    ASSERT_TRUE(b.run([&](AddOnCommands& c) { c.Blinds_Add(b.sel({1, 2}), QStringLiteral("B"), {}); }));
    // Cell 0 was not selected this time, yet it loses its blind: a group sharing a cell with the
    // new one is removed from all its cells, so no cell is left naming a group that no longer
    // exists.
    EXPECT_EQ(b.blind(0), QStringLiteral("||"));
    EXPECT_EQ(b.blind(1), QStringLiteral("B|") + b.sel({1, 2}) + QStringLiteral("|0;0;-10;-10"));
    EXPECT_EQ(b.blind(2), b.blind(1));

    // A beam selected first stays out of the group text, so it opens with a cell.
    ASSERT_TRUE(b.run([&](AddOnCommands& c) { c.Blinds_Add(b.sel({-1, 0}), QStringLiteral("Q"), {}); }));
    // Q is not in the catalogue, so it is stored with empty corrections.
    EXPECT_EQ(b.blind(0), QStringLiteral("Q|") + b.sel({0}) + u'|');

    // Re-writing a group through its record keeps its members.
    BlindRecord r = readBlind(b.s.c().at(b.cells[1]).exNodes);
    // The record already carries its group text, so no selection is passed; its corrections are
    // the ones stored, not those of a catalogue entry.
    r.Id = QStringLiteral("B2");
    r.CrC = QStringLiteral("5;5;0;0");
    ASSERT_TRUE(b.run([&](AddOnCommands& c) { c.Blinds_Add_Sel(r); }));
    // Read from cell 2 although the record came from cell 1: both cells must have been rewritten.
    EXPECT_EQ(b.blind(2), QStringLiteral("B2|") + b.sel({1, 2}) + QStringLiteral("|5;5;0;0"));

    // A blank id removes every group touching the selection.
    ASSERT_TRUE(b.run([&](AddOnCommands& c) { c.Blinds_Add(b.sel({2}), QStringLiteral(" "), {}); }));
    // Only cell 2 was selected, but its partner is cleared as well. The group on cell 0 shares no
    // cell with the selection and stays.
    EXPECT_EQ(b.blind(1), QStringLiteral("||"));
    EXPECT_EQ(b.blind(2), QStringLiteral("||"));
    EXPECT_EQ(b.blind(0), QStringLiteral("Q|") + b.sel({0}) + u'|');

    // A blank selection changes nothing; no snapshot is taken.
    const int32_t undo = b.s.session->snapshots().UndoPos;
    ASSERT_TRUE(b.run([&](AddOnCommands& c) { c.Blinds_Add(QStringLiteral("  "), QStringLiteral("B"), {}); }));
    EXPECT_EQ(b.s.session->snapshots().UndoPos, undo);
}

TEST(Blinds, ReadersOnAHandMadeConstruction)
{
    // Built by hand without the runner, so the ids and coordinates are exactly those the readers
    // are tested with and no geometry changes them.
    Construction c;
    auto cell = [&](int32_t id, int16_t sub, double x1, double y1, double x2, double y2) {
        Element e;
        e.Id = id;
        e.Typ = TypCell;
        e.subtyp = sub;
        e.Real_x_up = x1;
        e.Real_y_up = y1;
        e.Real_x_down = x2;
        e.Real_y_down = y2;
        c.put(e);
    };
    // Halves that show how the box is rounded: 10.5 goes to 10 and 11.5 to 12, each to the even
    // number, while 100.4 goes to 100 and 200.6 to 201.
    cell(7, SubCellPlain, 10.5, 11.5, 100.4, 200.6);
    cell(8, SubCellPlain, 0, 0, 500, 800);
    cell(9, SubCellPlain, 500, 0, 1000, 800);
    // Larger than the cells around it, so if a divided cell were counted the expected boxes would
    // grow to -50 and 2000.
    cell(10, SubCellDivided, -50, -50, 2000, 2000);
    cell(15, SubCellPlain, 0, 0, 1, 1);
    cell(25, SubCellPlain, 0, 0, 1, 1);
    // Two cells of one group, with ids that both end in 5, ready for the search for "(5)" below.
    writeBlind(c.at(15).exNodes, {QStringLiteral("B"), {}, QStringLiteral("(15)(25)"), {}});
    writeBlind(c.at(25).exNodes, {QStringLiteral("B"), {}, QStringLiteral("(15)(25)"), {}});
    MemoryCatalogue cat = demoKits();
    std::vector<LogLine> lines;
    EngineLog log([&](const LogLine& l) { lines.push_back(l); });
    HardwareSettings settings;
    AddOnCommands cmd(c, cat, log, settings);

    struct Case {
        const char* selection;
        Real_Box box;
    } cases[] = {
        {"", {}},
        {"(10)", {}},
        {"(7)", {10, 12, 100, 201}},
        {"(8)(9)", {0, 0, 1000, 800}},
        {"(10)(9)(8)", {0, 0, 1000, 800}},
        {"(77)(9)", {500, 0, 1000, 800}},  // a stale id is passed over
    };
    for (const Case& k : cases)
        EXPECT_EQ(cmd.BlindSMinMaxP(QString::fromLatin1(k.selection)), k.box) << k.selection;
    // Only the stale id 77 is logged; an empty selection and a divided cell are passed over in
    // silence.
    EXPECT_EQ(lines.size(), 1u);

    // Must match whole ids: 5 is part of "15" and "25", but the group has no cell 5 and so stays.
    cmd.ClearBlindsSel(QStringLiteral("(5)"));
    EXPECT_EQ(cmd.GetBlindsType(25).Id, QStringLiteral("B"));
    EXPECT_EQ(cmd.GetBlindsType(10).Id, QString());
    EXPECT_EQ(cmd.GetBlindsType(99).Id, QString());
    cmd.ClearBlindsSel(QStringLiteral("(25)"));
    // Clearing by one member, 25, also clears 15.
    EXPECT_EQ(cmd.GetBlindsType(15).Id, QString());
    EXPECT_EQ(cmd.GetMaxBrotherDownRealPoint(9), (Real_Point{1000, 800}));
    // No element has this id, so the point keeps its default value instead of the call failing.
    EXPECT_EQ(cmd.GetMaxBrotherDownRealPoint(40000), Real_Point{});
    EXPECT_EQ(cmd.GetBlindsTableAll(QStringLiteral("B")).CrC, QStringLiteral("0;0;-10;-10"));
    EXPECT_EQ(cmd.GetBlindsTableAll(QStringLiteral("none")).CrC, QString());

    // A coordinate out of range ends the box where it stands, with a line.
    cell(30, SubCellPlain, 1e20, 0, 2e20, 1);
    // The box of cell 8 is kept. Cell 9 comes after the bad one and is no longer counted, or the
    // right edge would be 1000.
    EXPECT_EQ(cmd.BlindSMinMaxP(QStringLiteral("(8)(30)(9)")), (Real_Box{0, 0, 500, 800}));
    EXPECT_TRUE(lines.back().text.startsWith(QStringLiteral(" Error BlindSMinMaxP:  - "))) << lines.back().text.toStdString();

    // A stored net end far beyond the construction walks no further than its rows.
    Element wing;
    wing.Id = 20;
    wing.Typ = TypFrame;
    wing.subtyp = SubWingMulti;
    wing.Braders_index = 2;
    // The highest row is cell 30 from above, so the walk in steps of three gives 20, 23, 26 and 29
    // and stops before 32. A row with a higher id added to this construction would make the
    // expected list longer.
    writeMosquito(wing.exNodes, {QStringLiteral("N"), {}, QStringLiteral("2000000000"), {}});
    c.put(wing);
    EXPECT_EQ(cmd.GetMosquBrothers(20, 2), QStringLiteral("20|23|26|29"));
}

// Random kit, sill, net and blind commands with undo keep the add-on
// invariants, and undo puts back exactly the table before.
TEST(AddOnProperty, RandomCommandsWithUndo)
{
    // Each step runs one random command, compares the stored table with memory, checks every
    // element's records, and now and then undoes the command.
    AddOnSession a(3);
    a.s.ctx.Multi_V_Beam_Text = QStringLiteral("2");
    ASSERT_TRUE(a.s.runner->Beam_M_V_Add(6, SubBeamV));  // the first wing's cell split
    // Holds every kind of element, so selections mix frames, wings, cells and beams, and the
    // commands must pass over what does not suit them.
    QList<int32_t> ids;
    for (const auto& [id, e] : a.s.c().rows)
        ids.append(id);
    // A fixed seed, so a failing step number can be met again. Adding or removing a draw changes
    // all the steps after it.
    QRandomGenerator rng(20261217);
    auto selection = [&] {
        QString t;
        // One to four ids, with repeats possible; about one selection in eight also gets the id
        // 999, which no element has.
        const int n = 1 + int(rng.bounded(4));
        for (int i = 0; i < n; ++i)
            t += u'(' + QString::number(ids[int(rng.bounded(qsizetype(ids.size())))]) + u')';
        if (rng.bounded(8) == 0)
            t += QStringLiteral("(999)");
        return t;
    };
    // The empty entries make a command remove instead of add, and ZZ, Q and NOPE are not in the
    // catalogue. All of these must still go through.
    const QStringList netIds{"N", "N0", "", "ZZ"}, blindIds{"B", "", "Q"}, sillCodes{"S1", "S2(W)", ""},
        kits{"K1", "KC3", "KS", "NOPE"};

    int undos = 0;
    for (int step = 0; step < 120; ++step) {
        const auto before = a.s.stored().rows;
        const QString sel = selection();
        const int kind = int(rng.bounded(4));
        const int32_t undoPos = a.s.session->snapshots().UndoPos;
        bool ok = a.run([&](AddOnCommands& c) {
            switch (kind) {
            case 0: c.Sill_Add(sel, sillCodes[int(rng.bounded(3))], 40, int16_t(1 + rng.bounded(4)), 0); break;
            case 1: c.Mosquito_Add(sel, netIds[int(rng.bounded(4))], {}); break;
            case 2: c.Blinds_Add(sel, blindIds[int(rng.bounded(3))], {}); break;
            // Kits are put on wing 5, 8 or 11 only, because a cell's or beam's id is refused and
            // the check below expects each command to succeed.
            default: c.Hardware_Add_Wings(5 + 3 * int(rng.bounded(3)), kits[int(rng.bounded(4))]); break;
            }
        });
        ASSERT_TRUE(ok) << step << a.s.log().toStdString();
        const Construction& c = a.s.c();
        ASSERT_TRUE(a.s.stored().rows == c.rows) << step;
        for (const auto& [id, e] : c.rows) {
            const QList<SillRecord> sills = readSills(e.exNodes);
            // Removing a sill must leave the rest numbered 0, 1, 2 without a gap.
            for (int i = 0; i < sills.size(); ++i)
                ASSERT_EQ(sills[i].Index, i) << "sill gap at " << id << " step " << step;
            const BlindRecord b = readBlind(e.exNodes);
            if (b.present()) {
                const auto lead = b.leadId();
                // The group text must open with an existing ordinary cell that holds the same
                // text; this fails if a group was removed from some of its cells only.
                ASSERT_TRUE(lead && c.find(*lead) && isOrdinaryCell(c.at(*lead))) << step;
                ASSERT_EQ(readBlind(c.at(*lead).exNodes).SelStr, b.SelStr) << step;
            }
            const MosquitoRecord net = readMosquito(e.exNodes);
            // The end of a net's range must be an existing wing of the same group and lie after
            // the wing that stores it.
            if (const auto max = net.maxId()) {
                ASSERT_TRUE(c.find(*max)) << step;
                const Element& last = c.at(*max);
                ASSERT_TRUE(last.isWing() && last.Braders_index == e.Braders_index && *max > id) << step;
            }
        }
        // Undo is tried only when the command took a snapshot. Otherwise it would take back an
        // earlier command, and the table could not be expected to match the one before this step.
        if (rng.bounded(3) == 0 && a.s.session->snapshots().UndoPos > undoPos) {
            ASSERT_TRUE(a.s.session->Working_Undo()) << step;
            ++undos;
            ASSERT_TRUE(a.s.stored().rows == before) << "undo at step " << step;
        }
    }
    // Makes sure the undo branch really ran, since the loop would also pass without a single undo.
    EXPECT_GT(undos, 10);
}

// The demo catalogue's kits, nets and blinds through the catalogue database.
TEST(DemoCatalogue, CompositeKitFamilyAndCorrections)
{
    AddOnSession a(2);
    // Made in the session's own folder, away from any catalogue in use.
    const QString path = a.s.folder.filePath(QStringLiteral("Catalog.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
    auto db = vx::db::Database::open(path);
    AddOnCatalogueDb cat(*db);
    // Stands in for AddOnSession::run(), which would use the session's catalogue in memory instead
    // of the database.
    const auto run = [&](const std::function<void(AddOnCommands&)>& op) {
        return a.s.runner->run(QStringLiteral("demo"), [&](ConstructionEditor& ed) {
            AddOnCommands cmd(ed.construction(), cat, a.s.geo.ctx.log, a.settings);
            op(cmd);
        });
    };
    // Each wing takes its opening and handle from its one-sash kit.
    ASSERT_TRUE(run([](AddOnCommands& c) { c.Hardware_Add_Wings(5, QStringLiteral("tt-2w-c(WHITE)")); }));
    // The kit is found although its name is given in small letters, and it is stored just as it
    // was typed. The wings get different handle sides, 3 and 1, which shows that each took its
    // values from its own primitive.
    EXPECT_EQ(a.wings(2), (QStringList{"tt-2w-c(WHITE)|4|1|3", "tt-2w-c(WHITE)|2|1|1"}));
    EXPECT_TRUE(a.notices().isEmpty()) << a.notices().join(u'\n').toStdString();

    // The family holds a plain kit and the composite one with the same
    // openings; the last in name order wins, carrying the colour.
    AddOnCommands reader(a.s.c(), cat, a.s.geo.ctx.log, a.settings);
    EXPECT_EQ(reader.Hardware_Add(QStringLiteral("TT-2W(WHITE)"), QStringLiteral("4;2")), QStringLiteral("TT-2W-LR(WHITE)"));
    // No kit of the family leaves both wings at 16, so there is no replacement.
    EXPECT_EQ(reader.Hardware_Add(QStringLiteral("TT-2W"), QStringLiteral("16;16")), QString());
    EXPECT_EQ(reader.GetOpenStrFromNames(QStringLiteral("TT-1W-L;TT-1W-R")), QStringLiteral("4;2"));

    EXPECT_EQ(reader.GetMosquitoTableAll(QStringLiteral("MN-ROLL")), QStringLiteral("40;0;15;15"));
    // An unknown net gives empty text, not an error.
    EXPECT_EQ(reader.GetMosquitoTableAll(QStringLiteral("none")), QString());
    EXPECT_EQ(reader.GetBlindsTableAll(QStringLiteral("RB-MIN")).CrC, QStringLiteral("0;0;-10;-10"));
}
