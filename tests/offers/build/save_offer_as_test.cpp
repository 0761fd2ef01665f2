// The content grid of an offer (LoadSCG), the look-up of elements carrying
// an old value (MakeSelect_String), and the offer copy with replacements:
// its refusals, the rows it writes, rows acting on each other, locked
// modules, and a failure that leaves the offers database as it was.

#include "offers/build/save_offer_as.h"
#include "recording_host.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "geometry/geometry_fixtures.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <ostream>

namespace vx::offers {
// GoogleTest finds this by argument lookup, so it must stand in the namespace of ReplacementRow.
// Failed comparisons then print the five fields in readable form.
inline void PrintTo(const ReplacementRow& r, std::ostream* os)
{
    *os << '{' << r.kind.toStdString() << " | " << r.oldValue.toStdString() << " | " << r.oldColour.toStdString()
        << " | " << r.newValue.toStdString() << " | " << r.newColour.toStdString() << '}';
}
}  // namespace vx::offers

namespace vx::offers::test {
namespace {

using common::VarGet;
using common::VarSet;

// A value row as the grid first lists it: the new value and colour repeat the old ones, which
// means no change is asked for.
ReplacementRow row(int kind, const QString& v, const QString& c = {})
{
    return ReplacementRow{QString::number(kind), v, c, v, c};
}
// A group heading has kind 0 and carries its title in the old value; the other fields stay empty.
ReplacementRow header(int title) { return ReplacementRow{QStringLiteral("0"), QStringLiteral("T%1").arg(title), {}, {}, {}}; }

// Handed to LoadSCG as its text source, and builds the same "T13" form as header above.
QString title(int n) { return QStringLiteral("T%1").arg(n); }

// Rows go straight into Main with no offer or module record beside them, which is enough for
// LoadSCG.
struct Content : ::testing::Test {
    vx::test::StorageFixture f;
    // Runs on through a test, so ids are unique and follow the order in which the elements were
    // added.
    int32_t nextId = 1;

    void element(int subtyp, const QString& vars, const QString& ex = {}, const QString& fill = {},
                 const QStringList& profiles = {}, int32_t offer = 41)
    {
        // Profiles are given in the order up, down, left, right. Filling up to four entries keeps
        // the indexes p[0] to p[3] below valid when a test names fewer.
        QStringList p = profiles;
        while (p.size() < 4)
            p << QString();
        f.offers->execute(QStringLiteral("INSERT INTO Main (Offerta_id, Modul_id, Id, Typ, subtyp, Variables, exNodes, "
                                         "Fill, Up_prof, Down_prof, Left_prof, Right_prof) "
                                         "VALUES (?, 1, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {offer, nextId++, subtyp, vars, ex, fill, p[0], p[1], p[2], p[3]});
    }
};

TEST_F(Content, GroupsInTheirOrderEachPairOnce)
{
    // A frame whose upper profile has no colour takes the lower one's, then the left, then the right.
    element(0, QStringLiteral("StandardID=S70\r\nobkov=KIT-A(brown)"),
            QStringLiteral("Sill00=S200(RAL9016)\r\nSill01=S250\r\nSill03=S999"), {},
            {QStringLiteral("F60"), QString(), QStringLiteral("F60(PVC/white)")});
    // The blanks around S70 are trimmed and the colour comes from the lower profile, so this is
    // again S70 with PVC/white and adds no row. The brown kit repeats too.
    element(1, QStringLiteral("StandardID= S70 \r\nobkov=KIT-A(brown)"), QStringLiteral("Mosquito00=NET-1\r\nMosquito00AccColor=GREY"),
            {}, {QStringLiteral("W70"), QStringLiteral("W70(PVC/white)")});
    // The same standard and the same kit in other colours are separate pairs, so oak and silver
    // get rows of their own.
    element(2, QStringLiteral("StandardID=S70\r\nobkov=KIT-A(silver)"), {}, {}, {QStringLiteral("W70(PVC/oak)")});
    // A beam looks only at its upper profile; 27 and 28 give nothing.
    element(22, QStringLiteral("StandardID=S70"), {}, {}, {QString(), QStringLiteral("M80(PVC/white)")});
    // S90 is missing from the expected rows although its upper profile has a colour, because the
    // subtype is passed over.
    element(27, QStringLiteral("StandardID=S90"), {}, {}, {QStringLiteral("M80(PVC/white)")});
    element(12, QStringLiteral("StandardID=S70\r\nStandardColorID=PVC/white"),
            QStringLiteral("BlindS00=BL-25\r\nBlindS00AccColor=WHITE"), QStringLiteral(" 4-16-4 "));
    // The bar inside A|B must come through whole and not split the value. The filling equals the
    // trimmed " 4-16-4 " of the cell before, so it is listed once.
    element(12, QStringLiteral("StandardID=A|B"), {}, QStringLiteral("4-16-4"));
    // Neither S11 nor 9-9-9 appears below: a cell of subtype 11 adds nothing to the grid.
    element(11, QStringLiteral("StandardID=S11"), {}, QStringLiteral("9-9-9"));
    // Another offer's rows are not read.
    element(0, QStringLiteral("StandardID=OTHER"), {}, {}, {}, 42);

    // The groups run through kinds 1, 4, 5, 6, 7 and 3, so their order is not that of the kind
    // numbers. Within a group the rows keep the order in which the pairs were first met. These are
    // 18 rows, above the minimum, so no blank rows follow.
    const QList<ReplacementRow> expected = {
        header(13),
        row(1, QStringLiteral("S70"), QStringLiteral("PVC/white")),
        row(1, QStringLiteral("S70"), QStringLiteral("PVC/oak")),
        row(1, QStringLiteral("S70"), QString()),
        row(1, QStringLiteral("A|B"), QString()),
        header(16),
        row(4, QStringLiteral("KIT-A"), QStringLiteral("brown")),
        row(4, QStringLiteral("KIT-A"), QStringLiteral("silver")),
        header(19),
        row(5, QStringLiteral("S200"), QStringLiteral("RAL9016")),
        row(5, QStringLiteral("S250"), QString()),
        // A sill after an empty index is still priced, so it is listed.
        row(5, QStringLiteral("S999"), QString()),
        header(18),
        row(6, QStringLiteral("NET-1"), QStringLiteral("GREY")),
        header(17),
        row(7, QStringLiteral("BL-25"), QStringLiteral("WHITE")),
        header(14),
        row(3, QStringLiteral("4-16-4")),
    };
    EXPECT_EQ(LoadSCG(*f.offers, 41, title), expected);
}

TEST_F(Content, NeverFewerThanFourteenRows)
{
    QList<ReplacementRow> rows = LoadSCG(*f.offers, 41, title);
    // An offer without elements gives blank rows alone, with no headings for its empty groups.
    EXPECT_EQ(rows, QList<ReplacementRow>(kMinGridRows));
    element(12, {}, {}, QStringLiteral("4-16-4"));
    rows = LoadSCG(*f.offers, 41, title);
    ASSERT_EQ(rows.size(), kMinGridRows);
    // Row 0 is the heading, so the first filling is row 1 and the blank filling-up starts at row
    // 2.
    EXPECT_EQ(rows[1], row(3, QStringLiteral("4-16-4")));
    EXPECT_EQ(rows[2], ReplacementRow{});
    // 29 fillings need 30 rows: exactly 30.
    for (int i = 0; i < 28; ++i)
        element(12, {}, {}, QStringLiteral("P%1").arg(i));
    EXPECT_EQ(LoadSCG(*f.offers, 41, title).size(), 30);
}

TEST(MakeSelect, FindsTheCarriersAndReplacesAddOnsInPlace)
{
    model::Construction c;
    c.newModule(1000, 1000, QString());
    // Adds bare elements beside what newModule made. The ids have gaps, so a result built from
    // positions instead of ids would not match.
    auto put = [&](int32_t id, int subtyp, const QString& vars, const QString& ex = {}, const QString& fill = {}) {
        model::Element e;
        e.Id = id;
        e.subtyp = int16_t(subtyp);
        e.Variables = vars;
        e.exNodes = ex;
        e.Fill = fill;
        c.put(e);
    };
    // S1(c) stands at 0, 2 and 4, with another sill at 1 and an empty entry at 3, so the search
    // must pass over both to reach the last one.
    put(2, 0, QStringLiteral("StandardID=A\r\nStandardColorID=X/1\r\nobkov=K(red)"),
        QStringLiteral("Sill00=S1(c)\r\nSill01=S2\r\nSill02=S1(c)\r\nSill03=\r\nSill04=S1(c)"));
    put(5, 1, QStringLiteral("StandardID=A\r\nStandardColorID=X/1\r\nobkov=K(red)"),
        QStringLiteral("Mosquito00=N1\r\nMosquito00AccColor=GREY"));
    // The blind's colour key is present but empty, which is what the old colour QString() matches
    // further down.
    put(8, 12, QStringLiteral("StandardID=A\r\nStandardColorID=X/1"), QStringLiteral("BlindS00=B1\r\nBlindS00AccColor="),
        QStringLiteral("4-16-4"));
    // Carries the same standard and colour as 2, 5 and 8, but its subtype keeps it out of the
    // selection.
    put(9, 27, QStringLiteral("StandardID=A\r\nStandardColorID=X/1"));
    // Differs from element 8 in the colour, so the standard A with X/1 misses it; the blank after
    // its filling is ignored, so 4-16-4 finds it.
    put(10, 12, QStringLiteral("StandardID=A\r\nStandardColorID=X/2"), {}, QStringLiteral("4-16-4 "));

    struct Case {
        int kind;
        const char *oldValue, *oldColour;
        const char* ids;
    };
    // The match heeds case, as "a" finds nothing. An empty old colour is a value and not a
    // wildcard: K without a colour does not find K(red). An unknown kind such as 99 selects
    // nothing.
    const Case cases[] = {{KindStandard, "A", "X/1", "(2)(5)(8)"}, {KindStandard, "a", "X/1", ""},
                          {KindFilling, "4-16-4", "", "(8)(10)"},  {KindKit, "K", "red", "(2)(5)"},
                          {KindKit, "K", "", ""},                  {99, "A", "X/1", ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        // Starts as true so that the check below proves the call itself sets it to false.
        bool changed = true;
        EXPECT_EQ(MakeSelect_String(c, k.kind, QString::fromLatin1(k.oldValue), QString::fromLatin1(k.oldColour), {}, {},
                                    &changed),
                  QString::fromLatin1(k.ids));
        EXPECT_FALSE(changed);
    }

    // Sills: every matching sill of the frame, the third kept.
    bool changed = false;
    // Add-ons are replaced inside the elements, so no ids come back, and changed is the one sign
    // that something happened.
    EXPECT_EQ(MakeSelect_String(c, KindSill, QStringLiteral("S1"), QStringLiteral("c"), QStringLiteral("S9"), {}, &changed),
              QString());
    EXPECT_TRUE(changed);
    // S1(c) becomes plain S9 here and at Sill02 and Sill04: with an empty new colour the value is
    // written without brackets.
    EXPECT_EQ(VarGet(QStringLiteral("Sill00"), c.at(2).exNodes), QStringLiteral("S9"));
    EXPECT_EQ(VarGet(QStringLiteral("Sill01"), c.at(2).exNodes), QStringLiteral("S2"));
    EXPECT_EQ(VarGet(QStringLiteral("Sill02"), c.at(2).exNodes), QStringLiteral("S9"));
    EXPECT_EQ(VarGet(QStringLiteral("Sill04"), c.at(2).exNodes), QStringLiteral("S9"));
    // Nets and blinds take value and colour; an empty new value changes nothing.
    MakeSelect_String(c, KindMosquito, QStringLiteral("N1"), QStringLiteral("GREY"), QStringLiteral("N2"),
                      QStringLiteral("BLACK"));
    // A net keeps its colour in a key of its own, while a sill carries it in brackets behind the
    // value, so two keys have to change.
    EXPECT_EQ(VarGet(QStringLiteral("Mosquito00"), c.at(5).exNodes), QStringLiteral("N2"));
    EXPECT_EQ(VarGet(QStringLiteral("Mosquito00AccColor"), c.at(5).exNodes), QStringLiteral("BLACK"));
    // A new colour alone is not enough. The variable still holds true from the sills, so the check
    // also shows that it is reset.
    MakeSelect_String(c, KindBlind, QStringLiteral("B1"), QString(), QString(), QStringLiteral("RED"), &changed);
    EXPECT_FALSE(changed);
    MakeSelect_String(c, KindBlind, QStringLiteral("B1"), QString(), QStringLiteral("B2"), QStringLiteral("RED"));
    // The call before left B1 in place, which is why this one could still find it.
    EXPECT_EQ(VarGet(QStringLiteral("BlindS00"), c.at(8).exNodes), QStringLiteral("B2"));
    EXPECT_EQ(VarGet(QStringLiteral("BlindS00AccColor"), c.at(8).exNodes), QStringLiteral("RED"));
}

TEST(AccessoryColours, ColourLinesOfAnAccessoryText)
{
    // The key is found in either case, with "=" or ":", and after other text, as in "x color:
    // Grey". The lines with white and with no value are left out of the result.
    EXPECT_EQ(accessoryColours(QStringLiteral("A=1 \r\n COLOR=Brown\r\nx color: Grey\r\nCOLOR=white\r\nCOLOR=\r\nB")),
              (QStringList{QStringLiteral("Brown"), QStringLiteral("Grey")}));
    // Type and colour are joined by a slash. Without a colour the type stands alone, and without a
    // type the result is empty even when a colour is given.
    EXPECT_EQ(SaveOfferAsModel::colourFrameText(QStringLiteral("PVC"), QStringLiteral("9016")), QStringLiteral("PVC/9016"));
    EXPECT_EQ(SaveOfferAsModel::colourFrameText(QStringLiteral("PVC"), QString()), QStringLiteral("PVC"));
    EXPECT_EQ(SaveOfferAsModel::colourFrameText(QString(), QStringLiteral("9016")), QString());
}

// The demo offer 41 stored with standards, kits and fillings on its elements.
struct SaveAs : ::testing::Test {
    vx::test::StorageFixture f;
    RecordingHost host{f};
    QStringList told, logged;
    SaveOfferAsModel m{host, services()};
    vx::test::DemoOffer demo = vx::test::demoOffer();

    // The fixed day lets a test check the creation date of the copy; its 17 comes back in
    // Offerta_cr_day.
    SaveOfferAsServices services()
    {
        SaveOfferAsServices s;
        s.log = [this](const QString& t, int32_t) { logged << t; };
        s.langText = [](int n) { return QStringLiteral("[%1]").arg(n); };
        s.tell = [this](const QString& t) { told << t; };
        s.today = [] { return QDate(2026, 12, 17); };
        return s;
    }

    // The order matters: the demo modules are stored first, then the user's module is opened and
    // changed, and the dialog is loaded last so that its list and grid show the stored offer.
    SaveAs()
    {
        for (vx::test::DemoModule& mod : demo.modules) {
            // A locked module would be copied but not rebuilt, so locks are taken off here and the
            // lock test sets its own.
            mod.record.lock_flag = 0;
            for (auto& [id, e] : mod.construction.rows) {
                if (e.isFrameOrWing()) {
                    // The panel writes the colour into the profiles and the standard's key alike.
                    e.Up_prof = common::Extract_ID(e.Up_prof) + QStringLiteral("(X/1)");
                    e.Variables = VarSet(QStringLiteral("StandardID"), QStringLiteral("A"), e.Variables);
                    e.Variables = VarSet(QStringLiteral("StandardColorID"), QStringLiteral("X/1"), e.Variables);
                    // Wings alone get the kit key, which is what the kit rows look for.
                    if (e.isWing())
                        e.Variables = VarSet(QStringLiteral("obkov"), QStringLiteral("K(red)"), e.Variables);
                }
                // The root cell with id 1 is left without this filling, and the checks after the
                // copy leave it out as well.
                if (e.isCell() && e.subtyp == model::SubCellPlain && e.Id != 1)
                    e.Fill = QStringLiteral("4-16-4");
            }
            f.openInMemory(mod, demo);
            // An EXPECT is used because the ASSERT macros return from the function and cannot
            // stand in a constructor.
            EXPECT_TRUE(model::Modul_save(f.ctx, f.s));
        }
        // With no cost rows the later count of old against new would compare zero with zero and
        // prove nothing.
        f.addCost(41, 0, QStringLiteral("delivery"));
        f.addCost(41, 2, QStringLiteral("mounting"));
        // The user's own module: offer 41, module 1, with a change of its own.
        host.openModule(41, 1);
        // This change is in memory and not saved. Reading the module again from the database would
        // lose it, so it shows whether the copy gives back the user's own construction.
        host.c.at(1).Fill = QStringLiteral("user's");
        // Opening the module left an "open 41/1" line, which would spoil the later checks on
        // opened modules.
        host.calls.clear();
        m.Load_From_DB();
        // Clicking the first node fills the number, name and grid from offer 41; tests then change
        // these before they start the copy.
        m.TreeView1_NodeClick(0);
    }
    // Table and column names cannot be bound as parameters, so they go into the text, while the
    // offer number is bound. The key is passed in because AddCostsList calls it offerid.
    int rows(const char* table, const char* key, int32_t offer)
    {
        return f.offers
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
                     {offer})
            .toInt();
    }
    // Reads the stored rows and not the recorder's construction, so the checks see what really
    // reached the database.
    QString mainValue(int32_t offer, int32_t modul, int32_t id, const char* column)
    {
        return f.offers
            ->scalar(QStringLiteral("SELECT %1 FROM Main WHERE Offerta_id = ? AND Modul_id = ? AND Id = ?")
                         .arg(QLatin1String(column)),
                     {offer, modul, id})
            .toString();
    }
    // The new value and colour of the first grid row with this kind and old value.
    void replace(int kind, const QString& oldValue, const QString& newValue, const QString& newColour)
    {
        // The old colour is not compared, so with several colours of one value the first row is
        // taken. The old side stays as it is, since the copy uses it to find the elements.
        for (ReplacementRow& r : m.grid)
            if (r.kindCode() == kind && r.oldValue == oldValue) {
                r.newValue = newValue;
                r.newColour = newColour;
                return;
            }
        // A replacement that finds no row fails the test at once; otherwise the copy would run
        // without it and the cause would be hard to see.
        ADD_FAILURE() << "no row " << oldValue.toStdString();
    }
};

TEST_F(SaveAs, TreeListsOffersWithModulesAndTheGridOfTheClickedOne)
{
    // Offer 50 has a record and no modules, offer 45 a module and no record. The list holds 45 and
    // leaves out 50, so it follows the modules.
    f.offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name) VALUES (50, 'no modules')"));
    f.offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (45, 1)"));
    m.Load_From_DB();
    ASSERT_EQ(m.nodes.size(), 2);
    EXPECT_EQ(m.nodes[0], (OfferTreeNode{QStringLiteral("F141"), QStringLiteral("41"),
                                         QStringLiteral("41 - Demo client / 2.3.2026"), false}));
    // Name and date stay empty without a record, but the separators between them are kept.
    EXPECT_EQ(m.nodes[1].text, QStringLiteral("45 -  / "));
    EXPECT_EQ(m.selected, 0);
    m.TreeView1_NodeCheck(0, true);
    m.TreeView1_NodeCheck(1, true);
    // The ticked offers are joined by semicolons, and the label is empty again when the last tick
    // is gone.
    EXPECT_EQ(m.Label1, QStringLiteral("41;45"));
    m.TreeView1_NodeCheck(0, false);
    m.TreeView1_NodeCheck(1, false);
    EXPECT_EQ(m.Label1, QString());
    // The offer without a record keeps the fields but shows its (empty) grid.
    m.TextNewID = QStringLiteral("77");
    m.TreeView1_NodeClick(1);
    EXPECT_EQ(m.TextNewID, QStringLiteral("77"));
    EXPECT_EQ(m.grid, QList<ReplacementRow>(kMinGridRows));
    m.TreeView1_NodeClick(0);
    // The number offered is that of the source itself, which the copy refuses as taken until the
    // user enters another.
    EXPECT_EQ(m.TextNewID, QStringLiteral("41"));
    EXPECT_EQ(m.TextNewName, QStringLiteral("Demo client"));
    // The heading is language text 13 through langText, here in its bracketed form.
    EXPECT_EQ(m.grid[0], (ReplacementRow{QStringLiteral("0"), QStringLiteral("[13]"), {}, {}, {}}));
    EXPECT_EQ(m.grid[1], row(KindStandard, QStringLiteral("A"), QStringLiteral("X/1")));
}

TEST_F(SaveAs, RefusedNumbersAndSourcesChangeNothing)
{
    f.offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name) VALUES (50, 'record only')"));
    const vx::test::Rows before = f.offersState();
    struct Case {
        const char* number;
        int source;  // node index, -1 none
        int message;
    };
    // Text 9 answers a taken number, be it the source itself or 50, which has just a record. Text
    // 11 answers what is no usable offer number, and 6.5 is not rounded. With a good number but no
    // source the answer is 10.
    const Case cases[] = {{"41", 0, 9}, {"50", 0, 9}, {"0", 0, 11}, {"6.5", 0, 11}, {"x", 0, 11}, {"60", -1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        told.clear();
        m.TextNewID = QString::fromLatin1(c.number);
        m.selected = c.source;
        EXPECT_FALSE(m.Gen_Comm_MouseDown());
        EXPECT_EQ(told, QStringList{QStringLiteral("[%1]").arg(c.message)});
        EXPECT_EQ(f.offersState(), before);
        // The refusal comes before the user's module is put aside, so there is nothing to put
        // back.
        EXPECT_FALSE(host.kept);
    }
}

// A new offer open in the drawing and not stored yet holds its number too.
TEST_F(SaveAs, TheNumberOfTheOfferOpenInTheDrawingIsRefused)
{
    // Number 70 is in the session and in no table, so a look at the offers database alone would
    // find it free.
    f.s.record.Offerta_id = 70;
    f.s.record.Modul_id = 1;
    const vx::test::Rows before = f.offersState();
    m.TextNewID = QStringLiteral("70");
    m.selected = 0;
    EXPECT_FALSE(m.Gen_Comm_MouseDown());
    EXPECT_EQ(told, QStringList{QStringLiteral("[9]")});
    EXPECT_EQ(f.offersState(), before);
    EXPECT_FALSE(host.kept);
}

TEST_F(SaveAs, CopiesEveryRowAndRebuildsWithTheReplacements)
{
    m.TextNewID = QStringLiteral("60");
    m.TextNewName = QStringLiteral("New client");
    m.TextNewComment = QStringLiteral("copy");
    // A to B, then B to C: the elements that had A end with C.
    replace(KindStandard, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Y/2"));
    // Row 0 is the heading and row 1 replaces A, so index 2 puts this row right after it. Rows act
    // in grid order: placed ahead of row 1 it would find no B yet, and the elements would end with
    // B and Y/2.
    m.grid.insert(2, ReplacementRow{QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("Y/2"), QStringLiteral("C"),
                                    QStringLiteral("Z")});
    // The kit row is found by K alone; its old colour red stays in the row and is part of the
    // match during the copy.
    replace(KindKit, QStringLiteral("K"), QStringLiteral("K2"), QStringLiteral("blue"));
    replace(KindFilling, QStringLiteral("4-16-4"), QStringLiteral("4-12-4"), QString());
    replace(KindSill, QStringLiteral("S200"), QStringLiteral("S300"), QStringLiteral("oak"));
    replace(KindMosquito, QStringLiteral("NET-1"), QStringLiteral("NET-2"), QStringLiteral("BLACK"));
    replace(KindBlind, QStringLiteral("BL-25"), QStringLiteral("BL-30"), QString());
    // Includes the unsaved filling set by the fixture, for the comparison after the copy.
    const model::Construction user = host.c;

    ASSERT_TRUE(m.Gen_Comm_MouseDown());
    EXPECT_TRUE(m.notRebuilt.isEmpty());
    // The row counts of the copy equal those of the source in the four tables; the third entry
    // covers the elements of the modules.
    for (const auto& [table, key] : {std::pair{"Offerta_propertis", "Offerta_id"}, std::pair{"Modul_propertis", "Offerta_id"},
                                     std::pair{"Main", "Offerta_id"}, std::pair{"AddCostsList", "offerid"}}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows(table, key, 60), rows(table, key, 41));
    }
    auto offer = f.offers->openRecordset(QStringLiteral("SELECT * FROM Offerta_propertis WHERE Offerta_id = 60"),
                                         db::RecordsetType::Snapshot);
    EXPECT_EQ(offer->value(QStringLiteral("Client_name")).toString(), QStringLiteral("New client"));
    EXPECT_EQ(offer->value(QStringLiteral("comment")).toString(), QStringLiteral("copy"));
    // The day comes from the today service, not from the copied record of the source.
    EXPECT_EQ(offer->value(QStringLiteral("Offerta_cr_day")).toInt(), 17);
    EXPECT_EQ(offer->value(QStringLiteral("Comment_add_money")).toString(), QStringLiteral("delivery"));
    // No cost row of the copy shares an idx with one of the source, so the rows were given new
    // ones.
    EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM AddCostsList a JOIN AddCostsList b ON a.idx = b.idx "
                                              "WHERE a.offerid = 41 AND b.offerid = 60")).toInt(),
              0);

    // Module 3 carries the add-ons (see the demo offer).
    const model::Construction& addOns = demo.modules[2].construction;
    // The demo in memory still describes the state before the copy, so it tells which elements
    // carried what; the values checked come from offer 60 in the database.
    for (const auto& [id, e] : addOns.rows) {
        SCOPED_TRACE(id);
        const QString vars = mainValue(60, 3, id, "Variables");
        const QString ex = mainValue(60, 3, id, "exNodes");
        if (e.isFrameOrWing()) {
            EXPECT_EQ(VarGet(QStringLiteral("StandardID"), vars), QStringLiteral("C"));
            EXPECT_EQ(VarGet(QStringLiteral("StandardColorID"), vars), QStringLiteral("Z"));
        }
        if (e.isWing()) {
            // The kit and its colour are stored as one text, with the colour in brackets.
            EXPECT_EQ(VarGet(QStringLiteral("obkov"), vars), QStringLiteral("K2(blue)"));
        }
        if (e.isCell() && e.subtyp == model::SubCellPlain && id != 1) {
            EXPECT_EQ(mainValue(60, 3, id, "Fill"), QStringLiteral("4-12-4"));
        }
        if (!VarGet(QStringLiteral("Sill00"), e.exNodes).isEmpty()) {
            EXPECT_EQ(VarGet(QStringLiteral("Sill00"), ex), QStringLiteral("S300(oak)"));
        }
        if (!VarGet(QStringLiteral("Mosquito00"), e.exNodes).isEmpty()) {
            // Value and colour are joined here just to check both keys in one comparison.
            EXPECT_EQ(VarGet(QStringLiteral("Mosquito00"), ex) + u'/' + VarGet(QStringLiteral("Mosquito00AccColor"), ex),
                      QStringLiteral("NET-2/BLACK"));
        }
        if (!VarGet(QStringLiteral("BlindS00"), e.exNodes).isEmpty()) {
            // The row had no new colour, so the blind ends with an empty one and nothing follows
            // the slash.
            EXPECT_EQ(VarGet(QStringLiteral("BlindS00"), ex) + u'/' + VarGet(QStringLiteral("BlindS00AccColor"), ex),
                      QStringLiteral("BL-30/"));
        }
        // The source is as it was.
        EXPECT_EQ(VarGet(QStringLiteral("StandardID"), mainValue(41, 3, id, "Variables")),
                  e.isFrameOrWing() ? QStringLiteral("A") : VarGet(QStringLiteral("StandardID"), e.Variables));
    }
    // The user's construction is back, the copy flag down, the new offer selected.
    EXPECT_TRUE(host.putBack);
    // The unsaved filling is in both sides, so a reload from the database would fail here.
    EXPECT_EQ(host.c.rows, user.rows);
    EXPECT_FALSE(host.copyRunning);
    ASSERT_GE(m.selected, 0);
    EXPECT_EQ(m.nodes[m.selected].tag, QStringLiteral("60"));
    // The filter catches openings of whatever offer, so this list also proves that the modules of
    // source 41 were not opened during the copy.
    EXPECT_EQ(host.calls.filter(QStringLiteral("open ")),
              (QStringList{QStringLiteral("open 60/1"), QStringLiteral("open 60/2"), QStringLiteral("open 60/3")}));
}

TEST_F(SaveAs, UnchangedRowsAndEmptyNewValuesDoNothing)
{
    m.TextNewID = QStringLiteral("61");
    // The new colour alone is given, and with an empty new value the row does nothing, so no apply
    // and no edit may appear.
    replace(KindStandard, QStringLiteral("A"), QString(), QStringLiteral("Y/2"));
    ASSERT_TRUE(m.Gen_Comm_MouseDown());
    EXPECT_TRUE(host.calls.filter(QStringLiteral("apply")).isEmpty());
    EXPECT_TRUE(host.calls.filter(QStringLiteral("edit")).isEmpty());
    // Only a colour changed: the same standard again with the new colour.
    m.TextNewID = QStringLiteral("62");
    // After the first copy the new offer is the selected one. The click goes back to offer 41 for
    // a fresh grid, but also puts 41 into TextNewID, so 62 is entered again after it.
    m.TreeView1_NodeClick(0);
    m.TextNewID = QStringLiteral("62");
    replace(KindStandard, QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("Y/2"));
    host.calls.clear();
    ASSERT_TRUE(m.Gen_Comm_MouseDown());
    // One "standard A" for each of the three modules. The pattern is tied to the start of the line
    // so that "apply standard" is not counted.
    EXPECT_EQ(host.calls.filter(QRegularExpression(QStringLiteral("^standard "))), QStringList(3, QStringLiteral("standard A")));
    // Y/2 is taken apart at the slash, since the panel has separate fields for type and colour.
    EXPECT_EQ(host.calls.filter(QStringLiteral("colour")).mid(0, 2),
              (QStringList{QStringLiteral("colour type Y"), QStringLiteral("colour 2")}));
}

TEST_F(SaveAs, LockedModulesAreListedAndKeepTheCopiedRows)
{
    // The lock is set into the existing Variables text, so the other variables of the module are
    // kept.
    const QString vars =
        f.offers->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = 41 AND Modul_id = 2"))
            .toString();
    f.offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = 41 AND Modul_id = 2"),
                      {VarSet(QStringLiteral("lock_flag"), 1, vars)});
    m.TextNewID = QStringLiteral("63");
    replace(KindFilling, QStringLiteral("4-16-4"), QStringLiteral("4-12-4"), QString());
    ASSERT_TRUE(m.Gen_Comm_MouseDown());
    // A locked module does not make the copy fail: the call succeeds, and the module is named in
    // the list and in one message.
    EXPECT_EQ(m.notRebuilt, QList<int32_t>{2});
    EXPECT_EQ(told, QStringList{QStringLiteral("[12] 2")});
    // Module 2 of the copy keeps its old filling; the check on module 1 below shows that the
    // replacement did take place elsewhere.
    EXPECT_EQ(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 63 AND Modul_id = 2 AND "
                                              "Fill = '4-12-4'")).toInt(),
              0);
    EXPECT_GT(f.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 63 AND Modul_id = 1 AND "
                                              "Fill = '4-12-4'")).toInt(),
              0);
}

TEST_F(SaveAs, AFailureAtAnyModuleLeavesTheOffersDatabaseAsItWas)
{
    replace(KindFilling, QStringLiteral("4-16-4"), QStringLiteral("4-12-4"), QString());
    const vx::test::Rows before = f.offersState();
    // Fails at the first, the middle and the last module. With 3, two modules of the copy are
    // already saved and have to be undone as well.
    for (int failAt : {1, 2, 3}) {
        SCOPED_TRACE(failAt);
        // failSaveAt is compared with a running count, so without this reset the second round
        // would not fail where it should.
        host.saves = 0;
        host.failSaveAt = failAt;
        logged.clear();
        // The same number serves for all three rounds. Had a round left rows behind, the next
        // would be refused as taken and the error line would be missing.
        m.TextNewID = QStringLiteral("64");
        const model::Construction user = host.c;
        EXPECT_FALSE(m.Gen_Comm_MouseDown());
        EXPECT_EQ(f.offersState(), before);
        EXPECT_EQ(host.c.rows, user.rows);
        EXPECT_FALSE(host.copyRunning);
        // One failure gives one log line, which also guards the index below.
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].startsWith(QStringLiteral("Error  FormSaveOfferAs  Gen_Comm_MouseDown - ")));
    }
}

}  // namespace
}  // namespace vx::offers::test
