/*
 * Runs StandardsApplier::Paint and colourSuffix on small hand-built constructions and compares the
 * resulting rows with expected texts. A fixture ties a panel choice, an in-memory catalogue, a
 * settings function and a collecting log to one applier, so a test sets the panel or the selection
 * first and then calls Paint with a row id. Paint swaps the bracketed colour behind profile, sill
 * and accessory names for the panel's, guided by the colour rules in the catalogue. The outcome is
 * read back from the rows, from the applier's uncoloured list and from the log lines.
 */
#include "standards/standards_fill.h"

#include "common/key_value_text.h"

#include "standards/qstring_print.h"

#include <gtest/gtest.h>

using namespace vx::standards;
using vx::model::Construction;
using vx::model::Element;
using vx::model::EngineLog;
using vx::model::LogLine;

namespace {

// The applier sees ctx, panel and cat as they are at the time of the call, so tests may change
// them after construction. Members are built in declaration order, so the log and the applier come
// after what they are given. The lambdas hold this, so a fixture must stay where it was built.
struct PaintFixture {
    vx::model::EditContext ctx;
    PanelChoice panel;
    MemoryCatalogue cat;
    int checkSetting = 0;
    std::function<QVariant()> settingHook;  // replaces the setting's value when set
    QStringList lines;
    EngineLog log{[this](const LogLine& l) { lines << l.text; }};
    StandardsApplier applier{ctx, panel, cat,
                             [this](const QString& key, const QVariant& def) -> QVariant {
                                 // The hook answers for any key, so a test can make a settings
                                 // read throw in the middle of Paint.
                                 if (settingHook)
                                     return settingHook();
                                 return key == QLatin1String("ProfilesCheckColor") ? QVariant(checkSetting) : def;
                             },
                             log};
    Construction c;

    PaintFixture()
    {
        // P1 and B1 carry rules for W and for F/Oak, P2 for W alone. Painting P2 with F/Oak
        // therefore finds no rule, which is how a name gets into the uncoloured list.
        cat.addProfile(QStringLiteral("P1"), QStringLiteral("W=1\r\nF/Oak=2"));
        cat.addProfile(QStringLiteral("P2"), QStringLiteral("W=1"));
        cat.addProfile(QStringLiteral("B1"), QStringLiteral("W=1\r\nF/Oak=2"));
        // A1 has a rule for the bare type F, and the frame test expects that to be enough for the
        // colour F/Oak.
        cat.addAccessory(QStringLiteral("A1"), QStringLiteral("W=1\r\nF=2"));
        cat.addSill(QStringLiteral("S1"), {QString(), QString()});
        cat.addSill(QStringLiteral("S2"), {QStringLiteral("Use_price_flag=0"), QStringLiteral("A1=1")});
    }

    // Returns the stored row, not the local copy, so callers can go on filling it in place.
    Element& add(int32_t id, int16_t typ, int16_t sub)
    {
        Element e;
        e.Id = id;
        e.Typ = typ;
        e.subtyp = sub;
        return c.put(e);
    }
};

QString var(const Element& e, const char* key)
{
    return vx::common::VarGet(QString::fromLatin1(key), e.Variables);
}

}  // namespace

// The trimmed type decides whether there is a suffix at all: a blank one gives an empty text even
// with a colour. The colour is taken as it stands, so " F " with " Oak " gives "(F/ Oak )", but a
// colour of blanks alone counts as none and gives "(F)".
TEST(Paint, ColourSuffixFromThePanel)
{
    const struct {
        const char* type;
        const char* colour;
        const char* suffix;
    } cases[] = {
        {"F", "Oak", "(F/Oak)"}, {"F", "", "(F)"},      {"", "Oak", ""},      {"  ", "Oak", ""},
        {" F ", " Oak ", "(F/ Oak )"}, {"F", "   ", "(F)"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(StandardsApplier::colourSuffix(QString::fromUtf8(t.type), QString::fromUtf8(t.colour)),
                  QString::fromUtf8(t.suffix))
            << t.type << "/" << t.colour;
}

// The sides are painted from their own names, and the corners follow them: upper ones take the Up
// profile, lower ones the Down profile. P1(W) drops W and becomes P1(F/Oak), because P1 has that
// rule.
TEST(Paint, FrameSidesCornersAndSills)
{
    PaintFixture f;
    Element& fr = f.add(2, vx::model::TypFrame, vx::model::SubFrame);
    fr.Up_prof = QStringLiteral("P1(W)");
    fr.Down_prof = QStringLiteral("P2");
    fr.Left_prof = QStringLiteral("   ");
    fr.Right_prof = QStringLiteral("MISSING(X)");
    // Seeded with a name used nowhere else, so a corner left out by Paint would show.
    for (auto& k : fr.corner)
        k.prof = QStringLiteral("OLD(Z)");
    // Sill_dist00 shares its first letters with the sill entries but holds a number, which has to
    // come through unchanged.
    fr.exNodes = QStringLiteral("Sill00=S1(W)\r\nSill_dist00=5\r\nSill01=S2\r\nOther=1");
    // A1 is in the catalogue and is recoloured with its count kept. NOTCAT is unknown there, so
    // its line keeps the old colour. The rewritten text ends with a line break after its last
    // entry too.
    fr.accessories = QStringLiteral("A1(W)=2\r\nNOTCAT(Q)=1");
    f.panel.ComTypeColor = QStringLiteral("F");
    f.panel.Color_Descr = QStringLiteral("Oak");
    f.applier.Paint(f.c, 2);
    const Element& e = f.c.at(2);
    EXPECT_EQ(e.Up_prof, QStringLiteral("P1(F/Oak)"));
    EXPECT_EQ(e.Down_prof, QStringLiteral("P2"));  // no rule for the colour: loses its colour
    EXPECT_EQ(e.Left_prof, QString());
    // An unknown profile loses its colour, unlike the unknown accessory, which keeps it.
    EXPECT_EQ(e.Right_prof, QStringLiteral("MISSING"));
    EXPECT_EQ(e.corner[vx::model::UpLeft].prof, QStringLiteral("P1(F/Oak)"));
    EXPECT_EQ(e.corner[vx::model::UpRight].prof, QStringLiteral("P1(F/Oak)"));
    EXPECT_EQ(e.corner[vx::model::DownLeft].prof, QStringLiteral("P2"));
    EXPECT_EQ(e.corner[vx::model::DownRight].prof, QStringLiteral("P2"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Sill00"), e.exNodes), QStringLiteral("S1(F/Oak)"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Sill01"), e.exNodes), QStringLiteral("S2(F/Oak)"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Sill_dist00"), e.exNodes), QStringLiteral("5"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Other"), e.exNodes), QStringLiteral("1"));
    EXPECT_EQ(e.accessories, QStringLiteral("A1(F/Oak)=2\r\nNOTCAT(Q)=1\r\n"));
    EXPECT_EQ(var(e, "StandardColorID"), QStringLiteral("F/Oak"));
    // Each profile without the colour is listed once.
    EXPECT_EQ(f.applier.uncoloured.UncolouredProfileIds, QStringLiteral(" P2, MISSING,"));
}

// Relation decides where corner profiles come from: 0 copies the Up and Down profiles, 2 leaves
// the corners with their old colours, and 5 recolours the name found in each corner, an empty one
// staying empty.
TEST(Paint, CornersByRelation)
{
    for (int16_t relation : {0, 2, 5}) {
        PaintFixture f;
        // With 1 here a missing rule no longer holds the colour back: C1 and C2 are not in the
        // catalogue and still become C1(W) and C2(W) when the relation is 5.
        f.checkSetting = 1;
        Element& w = f.add(3, vx::model::TypFrame, vx::model::SubWingSingle);
        w.Relation = relation;
        w.Up_prof = QStringLiteral("P1(Old)");
        w.Down_prof = QStringLiteral("P2");
        const QString corners[4] = {QStringLiteral("C1(a)"), QStringLiteral("C2"), QString(), QStringLiteral("C4(b)")};
        for (int i = 0; i < 4; ++i)
            w.corner[i].prof = corners[i];
        w.exNodes = QStringLiteral("Sill00=S1");  // a wing's own entries stay as they are
        f.panel.ComTypeColor = QStringLiteral("W");
        f.applier.Paint(f.c, 3);
        const Element& e = f.c.at(3);
        EXPECT_EQ(e.exNodes, QStringLiteral("Sill00=S1"));
        EXPECT_EQ(e.Up_prof, QStringLiteral("P1(W)"));
        if (relation == 0) {
            const QString want[4] = {QStringLiteral("P1(W)"), QStringLiteral("P1(W)"), QStringLiteral("P2(W)"),
                                     QStringLiteral("P2(W)")};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(e.corner[i].prof, want[i]);
        } else if (relation == 2) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(e.corner[i].prof, corners[i]);
        } else {
            const QString want[4] = {QStringLiteral("C1(W)"), QStringLiteral("C2(W)"), QString(),
                                     QStringLiteral("C4(W)")};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(e.corner[i].prof, want[i]);
        }
        // With the check off nothing is listed.
        EXPECT_EQ(f.applier.uncoloured.UncolouredProfileIds, QString());
    }
}

// Id -1 paints the whole construction. Accessories and StandardColorID change on kinds 21, 27 and
// 12 alike, but of these three just the 21 beam has its profile recoloured.
TEST(Paint, BeamsCellsAndNullBeams)
{
    PaintFixture f;
    // The range's type is deduced from the first entry, so that one has to be spelled as a tuple.
    for (auto [id, typ, sub] : {std::tuple{4, 20, 21}, {5, 20, 27}, {6, 10, 12}}) {
        Element& e = f.add(id, int16_t(typ), int16_t(sub));
        e.Up_prof = QStringLiteral("B1(Old)");
        e.accessories = QStringLiteral("A1=1");
        e.Variables = QStringLiteral("Keep=1");
    }
    f.add(7, 20, 22).accessories = QStringLiteral("   ");
    f.panel.ComTypeColor = QStringLiteral("W");
    f.panel.Color_Descr = QString();
    f.applier.Paint(f.c, -1);
    EXPECT_EQ(f.c.at(4).Up_prof, QStringLiteral("B1(W)"));
    EXPECT_EQ(f.c.at(5).Up_prof, QStringLiteral("B1(Old)"));
    EXPECT_EQ(f.c.at(6).Up_prof, QStringLiteral("B1(Old)"));
    for (int id : {4, 5, 6}) {
        EXPECT_EQ(f.c.at(id).accessories, QStringLiteral("A1(W)=1\r\n"));
        EXPECT_EQ(var(f.c.at(id), "StandardColorID"), QStringLiteral("W"));
        EXPECT_EQ(var(f.c.at(id), "Keep"), QStringLiteral("1"));
    }
    EXPECT_EQ(f.c.at(7).accessories, QStringLiteral("   "));
}

// An empty type means no suffix, whatever Color_Descr says. Known names are cut back to their
// base, and nothing is listed as uncoloured.
TEST(Paint, NoColourTypeStripsColours)
{
    PaintFixture f;
    Element& b = f.add(4, 20, 21);
    b.Up_prof = QStringLiteral("B1(W)");
    b.accessories = QStringLiteral("A1(W)=1\r\nZZ(W)=1");
    f.panel.Color_Descr = QStringLiteral("Oak");
    f.applier.Paint(f.c, 4);
    EXPECT_EQ(f.c.at(4).Up_prof, QStringLiteral("B1"));
    EXPECT_EQ(f.c.at(4).accessories, QStringLiteral("A1=1\r\nZZ(W)=1\r\n"));
    // VarGet gives an empty text for a missing key as well as for an empty value, so the raw text
    // is searched to show that the key was written.
    EXPECT_TRUE(f.c.at(4).Variables.contains(QStringLiteral("StandardColorID=")));
    EXPECT_EQ(var(f.c.at(4), "StandardColorID"), QString());
    EXPECT_EQ(f.applier.uncoloured.UncolouredProfileIds, QString());
}

// Id 0 paints the selected rows, -1 the whole construction, and a positive id its own row whatever
// is selected. Selected ids are matched with their brackets: "(16)" must not pick row 6, nor
// "(14)" row 4.
TEST(Paint, ChoiceOfRows)
{
    const struct {
        int32_t id;
        const char* selection;
        bool painted[3];
    } cases[] = {
        {0, "(4)(16)", {true, false, false}}, {0, "", {false, false, false}}, {-1, "", {true, true, true}},
        {5, "(4)", {false, true, false}},     {99, "", {false, false, false}}, {0, "(14)", {false, false, false}},
    };
    for (const auto& t : cases) {
        PaintFixture f;
        for (int id : {4, 5, 6})
            f.add(id, 20, 21).Up_prof = QStringLiteral("B1");
        f.ctx.SelectedIds = QString::fromUtf8(t.selection);
        f.panel.ComTypeColor = QStringLiteral("W");
        const Construction before = f.c;
        f.applier.Paint(f.c, t.id);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.c.at(4 + i).Up_prof == QStringLiteral("B1(W)"), t.painted[i]) << t.id << t.selection << i;
        // Comparing whole rows also catches a stray StandardColorID on a row that was not chosen.
        if (!t.painted[0] && !t.painted[1] && !t.painted[2])
            EXPECT_EQ(f.c.rows, before.rows);
    }
}

// Row 4 has been worked on when the read for row 5 throws, so the unchanged table shows that a
// failed Paint hands back none of its work. The exception stays inside Paint and its text is
// logged behind the method's name.
TEST(Paint, FailureLeavesEveryRowAndLogs)
{
    PaintFixture f;
    f.add(4, 20, 21).Up_prof = QStringLiteral("B1");
    f.add(5, 20, 21).Up_prof = QStringLiteral("B1");
    f.panel.ComTypeColor = QStringLiteral("W");
    // A settings read that fails on the second row ends the call there.
    int reads = 0;
    f.settingHook = [&]() -> QVariant {
        if (++reads == 2)
            throw std::runtime_error("settings unreadable");
        return 0;
    };
    const Construction before = f.c;
    f.applier.Paint(f.c, -1);
    EXPECT_EQ(f.c.rows, before.rows);
    ASSERT_EQ(f.lines.size(), 1);
    EXPECT_EQ(f.lines[0], QStringLiteral("Error Paint - settings unreadable"));
}
