// The price groups' Apply and the colour price rewriting it uses; the
// glasses window's own checks.

#include "catalogue_fixture.h"

#include "catalogue/glasses_editor.h"
#include "catalogue/price_group_editor.h"
#include "platform/ui/scripted_dialogs.h"

namespace vx::catalogue::test {
namespace {

// Checks price changes from the typed text down to the stored records. The first two tests call
// the rewriting of a colour price list and the parsing of a typed change directly; the apply tests
// then run both through Command1_Click against a catalogue database. There a queued dialog answer
// has to be in place before the call, and the outcome is read from the return value, the counts,
// the log lines and the tables. The last test takes the glasses window from a new record through
// two refusals to a stored one.
TEST(ChangeColorPrices, RewritesPricesAndKeepsWhatIsNoPrice)
{
    struct Case {
        const char* what;
        double change;
        bool percent;
        QString text;
        QString expected;
    };
    // The expected texts are exact, blanks and line breaks included. By row: 12.40 * 1.1 = 13.64,
    // and 0.5 * 1.25 = 0.625, which becomes 0.62 at two decimals because the tie goes to the even
    // 2. In the blanks row the first line keeps the blanks in front of its =, while the second
    // loses its leading ones.
    const QList<Case> cases = {
        {"amount, no final line break", 1, false, "A=10", "A=11\r\n"},
        {"per cent, either separator", 10, true, "A=12,40\r\nB/C=0.5", "A=13.64\r\nB/C=0.55\r\n"},
        {"a tie goes to the even digit", 25, true, "A=0.5\r\n", "A=0.62\r\n"},
        {"zero and negative prices", 1, false, "A=0\r\nB=-5\r\n", "A=1\r\nB=-4\r\n"},
        {"zero by per cent stays zero", 10, true, "A=0\r\n", "A=0\r\n"},
        {"blanks around the line and after =", 1, false, "  B = 5  \r\n  C=1", "  B =6\r\nC=2\r\n"},
        {"blank lines go, notes and IF lines stay", 1, false,
         "A=1\r\n   \r\nnote\r\nIF x=1\r\nELSE\r\nENDIF\r\nIF\r\n",
         "A=2\r\nnote\r\nIF x=1\r\nELSE\r\nENDIF\r\nIF\r\n"},
        {"a price that is no number stays", 1, false, "A=\r\nB=5 EUR\r\nC=3", "A=\r\nB=5 EUR\r\nC=4\r\n"},
        {"only line breaks", 1, false, "\r\n\r\n", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Change_Color_Prices(k.change, k.text, k.percent), k.expected) << k.what;
}

// An empty text is a valid change of 0, which lets Apply run with just one of its two boxes
// filled; a lone % holds no number and is refused. 10% is kept as 10 with the flag set, not as
// 0.1. After a refusal the contents of the PriceChange are not looked at.
TEST(PriceChange, TypedChanges)
{
    struct Case {
        QString text;
        bool ok;
        double value;
        bool percent;
    };
    const QList<Case> cases = {
        {"10%", true, 10, true}, {" -10 % ", true, -10, true}, {"2,5", true, 2.5, false}, {"", true, 0, false},
        {"%", false, 0, false},  {"abc", false, 0, false},     {"10%%", false, 0, false},
    };
    for (const Case& k : cases) {
        PriceChange c;
        EXPECT_EQ(parsePriceChange(k.text, c), k.ok) << k.text.toStdString();
        if (k.ok) {
            EXPECT_EQ(c.value, k.value) << k.text.toStdString();
            EXPECT_EQ(c.percentage, k.percent) << k.text.toStdString();
        }
    }
}

class PriceGroupApply : public CatalogueFixture {
protected:
    // The order counts: the records are prepared before the editor loads, the dialogs are put into
    // the services before the editor is made from them, and the pick comes last because it decides
    // which group Apply changes. If the closing ASSERT fails, the test body is not run.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // One frame and one accessory of the group HW; the second frame is marked.
        db().execute(QStringLiteral("UPDATE Frame SET [Group] = 'HW', Price = 100, Color = ? WHERE Id = 'VF7001'"),
                     {QStringLiteral("A=10\r\nB/C=0.5")});
        db().execute(QStringLiteral("UPDATE Frame SET [Group] = 'HW', Price = 0, del_flag = 1 WHERE Id = 'VF7002'"));
        s = services();
        s.dialogs = &dialogs;
        c = makePriceGroupEditor(s);
        c->Form_Load();
        c->pick(c->list().rowOf(QStringLiteral("HW")));
        ASSERT_EQ(c->shownKey(), QStringLiteral("HW"));
    }
    vx::db::Database& db() { return *state.CatalogDb; }
    double price(const char* id)
    {
        return scalar(db(), QStringLiteral("SELECT Price FROM Frame WHERE Id = ?"), {QString::fromLatin1(id)}).toDouble();
    }

    // Members are destroyed in reverse order, so the editor goes before the dialogs its services
    // point to.
    vx::ui::ScriptedDialogs dialogs;
    EditorServices s;
    std::unique_ptr<EditorController> c;
};

TEST_F(PriceGroupApply, RepricesTheGroupPickedInTheList)
{
    struct Case {
        QString base;
        QString colour;
        double price;
        QString colours;
        int frames;  // the marked frame has colour prices but no price
    };
    // Each step starts from what the one before stored: 100 * 1.1 = 110, 110 * 1.1 = 121, 121 *
    // 0.9 = 108.9, 108.9 + 2.5 = 111.4. With an empty colour box the colour text stays exactly as
    // it was, so the first step still lacks the final line break that the second step's rewriting
    // adds.
    const QList<Case> steps = {
        {"10%", "", 110, "A=10\r\nB/C=0.5", 1},
        {"10%", "25%", 121, "A=12.5\r\nB/C=0.62\r\n", 2},
        {"-10%", "", 108.9, "A=12.5\r\nB/C=0.62\r\n", 1},
        {"2.5", "1", 111.4, "A=13.5\r\nB/C=1.62\r\n", 2},
    };
    // Counted from the database, so the expectation does not depend on how many accessories the
    // demo data puts into HW.
    const int accessories = int(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Accessories WHERE [Group] = 'HW'")).toInt());
    for (const Case& k : steps) {
        SCOPED_TRACE(k.base.toStdString());
        dialogs.queueMsgBox(vx::ui::vbYes);
        // What is typed into the Id box does not choose the group.
        c->boxes[0] = QStringLiteral("PVC-PROF");
        ApplyCounts n;
        ASSERT_TRUE(Command1_Click(*c, k.base, k.colour, &n));
        EXPECT_DOUBLE_EQ(price("VF7001"), k.price);
        // A price of 0 means no base price here: even the fixed amount of 2.5 in the last step
        // must not turn it into 2.5.
        EXPECT_EQ(price("VF7002"), 0);
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT Color FROM Frame WHERE Id = 'VF7001'")).toString(), k.colours);
        EXPECT_EQ(n.Frame, k.frames);
        EXPECT_EQ(n.wing, 0);
        EXPECT_EQ(n.Accessories, accessories);
        // The log is not cleared between steps, hence last().
        EXPECT_EQ(logged.last(), QStringLiteral("Catalogue_editor#7wing 0, Frame %1, Beam 0, Accessories %2")
                                     .arg(k.frames)
                                     .arg(accessories));
    }
    EXPECT_EQ(dialogs.calls.first().prompt, QStringLiteral("Group_Form#17 HW ?"));
}

TEST_F(PriceGroupApply, RefusalsAndNothingToDo)
{
    struct Case {
        const char* what;
        QString base, colour;
        int answer;
        int16_t change;
        QString logged;
        bool asked;
    };
    // The rows follow how far Apply gets: the right, the two texts, a change that is zero on both
    // sides, then the question. Only the last row reaches the question, so only that one has an
    // answer queued. A bad text is logged with the name of the box it came from.
    const QList<Case> cases = {
        {"no right", "10%", "", vx::ui::vbYes, 0, "Catalogue_editor#8", false},
        {"letters in the base box", "ten", "", vx::ui::vbYes, 1, "Catalogue_editor#3BaseDiscC", false},
        {"a lone per-cent sign", "", "%", vx::ui::vbYes, 1, "Catalogue_editor#3ColorCDisc", false},
        {"both changes zero", "0", "", vx::ui::vbYes, 1, "", false},
        {"No", "10", "", vx::ui::vbNo, 1, "", true},
    };
    const QString before = dump(db(), QStringLiteral("Frame"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        logged.clear();
        dialogs.calls.clear();
        if (k.asked)
            dialogs.queueMsgBox(k.answer);
        state.Rights.ChangeDBase = k.change;
        EXPECT_FALSE(Command1_Click(*c, k.base, k.colour));
        EXPECT_EQ(logged, k.logged.isEmpty() ? QStringList() : QStringList{k.logged});
        EXPECT_EQ(dialogs.calls.size(), k.asked ? 1 : 0);
        EXPECT_EQ(dump(db(), QStringLiteral("Frame")), before);
    }
}

TEST_F(PriceGroupApply, AFailingWriteChangesNoRecord)
{
    // Puts the wings into the group as well, so that Apply has more than one table to write.
    db().execute(QStringLiteral("UPDATE wing SET [Group] = 'HW', Price = 50"));
    const QString frames = dump(db(), QStringLiteral("Frame"));
    const QString wings = dump(db(), QStringLiteral("wing"));
    // With n = 1 the first write fails; with 2 and 3 earlier writes have already gone through and
    // must be undone, which the two dumps show.
    for (int n = 1; n <= 3; ++n) {
        logged.clear();
        dialogs.queueMsgBox(vx::ui::vbYes);
        vx::db::failNthWrite(n);
        EXPECT_FALSE(Command1_Click(*c, QStringLiteral("10%"), QString()));
        // Disarms the failure before the next pass arms it again with its own n.
        vx::db::failNthWrite(0);
        EXPECT_EQ(dump(db(), QStringLiteral("Frame")), frames);
        EXPECT_EQ(dump(db(), QStringLiteral("wing")), wings);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.first().startsWith(QStringLiteral("Error Command1_Click - ")));
    }
}

class GlassesEditor : public CatalogueFixture {};

TEST_F(GlassesEditor, ChecksAndTheOrientationCarriedIntoANewGlass)
{
    auto c = makeGlassesEditor(services());
    c->Form_Load();
    ASSERT_EQ(c->boxes.at(0), QStringLiteral("F4"));
    // Typed but not saved: New has to take the orientation from the box, while currency and price
    // get their defaults.
    c->setBox(QStringLiteral("f_flag"), QStringLiteral("1"));
    c->Command_new_Click();
    EXPECT_EQ(c->box(QStringLiteral("f_flag")), QStringLiteral("1"));
    EXPECT_EQ(c->box(QStringLiteral("money")), QStringLiteral("EUR"));
    EXPECT_EQ(c->box(QStringLiteral("Price")), QStringLiteral("0"));
    struct Case {
        QString id, scrap;
        QString logged;
    };
    const QList<Case> cases = {
        {"G(1)", "2", "Table_Glasses#12"},
        {"G1", "two", "Catalogue_editor#3ScrapTxt"},
        {" G1 ", "2,5", ""},
    };
    // One editor serves the three rows. A refused save leaves the new record open, so the third
    // row can still store it, with the Id trimmed to G1 and the scrap group kept as the text 2,5,
    // comma included.
    for (const Case& k : cases) {
        logged.clear();
        c->boxes[0] = k.id;
        c->setBox(QStringLiteral("Brak_group"), k.scrap);
        EXPECT_EQ(c->Command_Save_Click(), k.logged.isEmpty());
        EXPECT_EQ(logged, k.logged.isEmpty() ? QStringList() : QStringList{k.logged});
    }
    EXPECT_EQ(scalar(*state.GlazingDb, QStringLiteral("SELECT Brak_group || '|' || f_flag FROM glasses WHERE Id = 'G1'")),
              QStringLiteral("2,5|1"));
}

}  // namespace
}  // namespace vx::catalogue::test
