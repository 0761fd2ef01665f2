// The accessory code replacement in the kits' accessory texts: where it
// matches, what it rewrites and what it leaves byte for byte, the count, the
// rights, and a run failing midway that changes no kit.

#include "catalogue/substitution/kit_code_replace.h"
#include "catalogue/substitution/replace_form_controller.h"
#include "catalogue/substitution/subst_fixture.h"

namespace vx::catalogue::test {
namespace {

// The tests start with no kit rows, so counts and dumps cover just the cells they add. A cell is
// written and read back by plain SQL; in between, the replacement runs either directly through
// Replace_in_hardware, which returns the count, or through a ReplaceFormController whose messages
// land in the fixture's log.
class KitReplace : public SubstFixture {
protected:
    void SetUp() override
    {
        SubstFixture::SetUp();
        emptyCatalogue();
    }
    // Takes a QVariant, not a string, so that a test can store SQL NULL with QVariant() and keep
    // it apart from a blank text.
    void addCell(const QString& kit, int lmin, const QVariant& accessories)
    {
        db().execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, accessories) VALUES (?, ?, ?)"),
                     {kit, lmin, accessories});
    }
    QString cell(const QString& kit, int lmin)
    {
        const QVariant v = db().scalar(QStringLiteral("SELECT accessories FROM Kit_types WHERE Kit_name = ? AND Lmin = ?"),
                                       {kit, lmin});
        // toString would turn NULL into an empty string; the marker keeps the two apart in
        // comparisons.
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Leaves TestKits and uniformColours unset, which the maintenance test relies on. The state
    // goes in as a pointer, so a right changed after a controller is built still counts at its
    // next click.
    ReplaceFormServices services()
    {
        ReplaceFormServices s;
        s.state = &state;
        s.log = logSink();
        s.langText = langText;
        return s;
    }
};

TEST(NormaliseAccessoryText, TakesBlanksAwayNextToEqualsOnly)
{
    EXPECT_EQ(normaliseAccessoryText(QStringLiteral("A1   =   2\r\n B 2 = 3 ")), QStringLiteral("A1=2\r\n B 2=3 "));
    // A tab is no blank here: the space before it does not touch the =, so it stays, and just the
    // space after the = goes.
    EXPECT_EQ(normaliseAccessoryText(QStringLiteral("IF x\r\nA1 \t= 2")), QStringLiteral("IF x\r\nA1 \t=2"));
}

TEST_F(KitReplace, MatchesAnywhereWithExactLetterCase)
{
    struct Case {
        const char* name;
        const char* text;
        const char* find;
        const char* with;
        const char* expected;
        bool counted;
    };
    // The find text is normalised like the cell: "A1 =" becomes "A1=", which is found in XA1=1 and
    // A1=3 but not in A10=2. A match rewrites the entire cell in normalised form, so the A10 line
    // loses its blanks too; without a match they stay.
    const Case cases[] = {
        {"inside longer codes", "A10 = 2\r\nXA1 = 1", "A1", "B1", "B10=2\r\nXB1=1", true},
        {"the = limits it to codes ending in A1", "A10 = 2\r\nXA1 = 1\r\nA1=3", "A1 =", "B1=", "A10=2\r\nXB1=1\r\nB1=3", true},
        {"letter case is exact", "A1 = 2", "a1", "B1", "A1 = 2", false},
        {"absent: the text keeps its blanks", "C7 = 2", "A1", "B1", "C7 = 2", false},
        {"the replacement is not searched again", "A1=2", "A1", "A1X", "A1X=2", true},
        {"every occurrence, left to right", "A1=1\r\nA1A1=2", "A1", "Z", "Z=1\r\nZZ=2", true},
        {"across a line break", "A1=1\r\nB1=2", "1\r\nB", "1\r\nC", "A1=1\r\nC1=2", true},
        {"with quantity", "A1 = 2\r\nA1 = 3", "A1 = 2", "K9=5", "K9=5\r\nA1=3", true},
        {"the replacement as typed, trimmed", "A1=1", "  A1  ", "  B 1  ", "B 1=1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses kit K with Lmin 0, so the row of the case before has to go first.
        db().execute(QStringLiteral("DELETE FROM Kit_types"));
        addCell(QStringLiteral("K"), 0, QString::fromUtf8(c.text));
        const KitReplaceResult r = Replace_in_hardware(db(), QString::fromUtf8(c.find), QString::fromUtf8(c.with));
        EXPECT_EQ(cell(QStringLiteral("K"), 0), QString::fromUtf8(c.expected));
        // One row gives at most 1, however often the code occurs in it: "A1=1, A1A1=2" holds it
        // three times.
        EXPECT_EQ(r.changedCells, c.counted ? 1 : 0);
    }
}

TEST_F(KitReplace, CountsCellsAndLeavesOtherCellsByteForByte)
{
    addCell(QStringLiteral("K1"), 0, QStringLiteral("A1 = 1\r\nA1 = 2\r\nA1 = 3"));
    // Holds no A1, so its blanks and line end must survive; normalising it would give B5=1.
    addCell(QStringLiteral("K1"), 100, QStringLiteral("B5 = 1 \r\n"));
    addCell(QStringLiteral("K2"), 0, QVariant());  // no accessories
    addCell(QStringLiteral("K2"), 100, QStringLiteral("   "));
    addCell(QStringLiteral("K3"), 0, QStringLiteral("IF white\r\nA1 = 1\r\nENDIF"));
    const KitReplaceResult r = Replace_in_hardware(db(), QStringLiteral("A1"), QStringLiteral("A2"));
    EXPECT_EQ(r.changedCells, 2);  // cells, not occurrences
    EXPECT_EQ(cell(QStringLiteral("K1"), 0), QStringLiteral("A2=1\r\nA2=2\r\nA2=3"));
    EXPECT_EQ(cell(QStringLiteral("K3"), 0), QStringLiteral("IF white\r\nA2=1\r\nENDIF"));
    EXPECT_EQ(cell(QStringLiteral("K1"), 100), QStringLiteral("B5 = 1 \r\n"));
    EXPECT_EQ(cell(QStringLiteral("K2"), 0), QStringLiteral("<null>"));
    EXPECT_EQ(cell(QStringLiteral("K2"), 100), QStringLiteral("   "));
    // Run again: nothing left to find.
    EXPECT_EQ(Replace_in_hardware(db(), QStringLiteral("A1"), QStringLiteral("A2")).changedCells, 0);
}

TEST_F(KitReplace, BlankTextsOrAnEmptyTableChangeNothing)
{
    EXPECT_EQ(Replace_in_hardware(db(), QStringLiteral("A1"), QStringLiteral("B1")).changedCells, 0);
    addCell(QStringLiteral("K"), 0, QStringLiteral("A1 = 2"));
    // The first element names std::pair to give the list its element type; the others convert to
    // it. A blank replacement changes nothing either, so a code cannot be deleted by replacing it
    // with blanks.
    for (const auto& [find, with] : {std::pair{"   ", "B1"}, {"A1", "  "}, {"", ""}}) {
        SCOPED_TRACE(find);
        EXPECT_EQ(Replace_in_hardware(db(), QString::fromLatin1(find), QString::fromLatin1(with)).changedCells, 0);
        EXPECT_EQ(cell(QStringLiteral("K"), 0), QStringLiteral("A1 = 2"));
    }
}

TEST_F(KitReplace, ARunFailingMidwayChangesNoKit)
{
    // Four matching cells take four writes, so failing write 1 to 4 stops the run at each of them.
    // With n = 3 two cells are already rewritten and must come back as they were.
    for (int i = 0; i < 4; ++i)
        addCell(QStringLiteral("K"), i * 100, QStringLiteral("A1 = %1").arg(i));
    const QString before = dump(QStringLiteral("Kit_types"));
    ReplaceFormController c(services());
    c.Check_Hardware_accessories = true;
    c.Text2replace = QStringLiteral("A1");
    c.ReplaceWith = QStringLiteral("B1");
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        logged.clear();
        vx::db::failNthWrite(n);
        c.Command_replace_Click();
        vx::db::failNthWrite(0);
        EXPECT_EQ(dump(QStringLiteral("Kit_types")), before);
        ASSERT_EQ(logged.size(), 1);  // the error and no notice
        // The controller turns the database error into a log line; nothing is thrown out of the
        // click.
        EXPECT_TRUE(logged.at(0).text.startsWith(QStringLiteral("Error Replace_in_hardware - ")));
        EXPECT_EQ(logged.at(0).code, 0);
        // -1 keeps a failed run apart from one that finished with a count of 0.
        EXPECT_EQ(c.lastCount, -1);
    }
}

TEST_F(KitReplace, TheWindowNeedsTheScopeAndTheRightAndReportsTheCount)
{
    addCell(QStringLiteral("K"), 0, QStringLiteral("A1 = 2"));
    addCell(QStringLiteral("K"), 100, QStringLiteral("A1 = 3"));
    ReplaceFormController c(services());
    c.Text2replace = QStringLiteral("A1");
    c.ReplaceWith = QStringLiteral("B1");
    c.Command_replace_Click();  // scope clear: nothing, not even a line
    EXPECT_TRUE(logged.isEmpty());
    EXPECT_EQ(cell(QStringLiteral("K"), 0), QStringLiteral("A1 = 2"));

    c.Check_Hardware_accessories = true;
    // The scope is set by now, so the missing right alone stops this click, and it is answered
    // with a text where the clear scope stayed silent.
    state.Rights.ChangeDBase = 0;
    c.Command_replace_Click();
    EXPECT_EQ(loggedTexts(), QStringList{QStringLiteral("Replace_Form#1")});
    EXPECT_EQ(cell(QStringLiteral("K"), 0), QStringLiteral("A1 = 2"));

    state.Rights.ChangeDBase = 1;
    logged.clear();
    c.Command_replace_Click();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.at(0).text, QStringLiteral("Replaced - 2"));
    // The notice has a code of its own and goes without context, where the error line of a failed
    // run has code 0.
    EXPECT_EQ(logged.at(0).code, 5001);
    EXPECT_FALSE(logged.at(0).withContext);
    EXPECT_EQ(cell(QStringLiteral("K"), 100), QStringLiteral("B1=3"));

    // Blank texts: the notice reports 0.
    logged.clear();
    c.Text2replace = QStringLiteral("   ");
    c.Command_replace_Click();
    EXPECT_EQ(loggedTexts(), QStringList{QStringLiteral("Replaced - 0")});
}

TEST_F(KitReplace, TheMaintenanceButtonsCallTheirRunsWhenAllowed)
{
    ReplaceFormServices s = services();
    ReplaceFormController missing(s);
    missing.Check_Hardware_accessories = true;
    missing.Add_Accsessories_Click();
    missing.Check_hardware_Click();
    // An allowed click whose callback is unset logs text 3 followed by the name of the run it
    // could not start.
    EXPECT_EQ(loggedTexts(), (QStringList{"Replace_Form#3TestKits", "Replace_Form#3Uniform_if_color_in_hardware"}));

    QList<bool> testKits;
    int uniform = 0;
    s.TestKits = [&](bool add) { testKits << add; };
    s.uniformColours = [&] { ++uniform; };
    ReplaceFormController c(s);
    logged.clear();
    c.Add_Accsessories_Click();  // scope clear: nothing
    c.Check_hardware_Click();    // whatever the scope shows
    c.Check_Hardware_accessories = true;
    c.Add_Accsessories_Click();
    // One entry after two clicks, since the first came with the scope clear. The uniform run had
    // its single click before the scope was set and still ran.
    EXPECT_EQ(testKits, QList<bool>{true});
    EXPECT_EQ(uniform, 1);
    state.Rights.AddDBase = 0;
    state.Rights.ChangeDBase = 0;
    c.Add_Accsessories_Click();
    c.Check_hardware_Click();
    EXPECT_EQ(testKits.size(), 1);
    EXPECT_EQ(uniform, 1);
    // The log was cleared before the allowed clicks, so they wrote nothing; each refused button
    // gives its own text.
    EXPECT_EQ(loggedTexts(), (QStringList{"Replace_Form#2", "Replace_Form#1"}));
}

}  // namespace
}  // namespace vx::catalogue::test
