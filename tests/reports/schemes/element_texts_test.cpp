// The material texts of elements over small report tables, and the element
// descriptions over small constructions.

#include "reports/schemes/element_descriptions.h"
#include "reports/schemes/element_texts.h"

#include "database/structure_source.h"
#include "model/storage_fixtures.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vx;
using reports::ElementTexts;
using reports::HardwareText;

namespace element_text_tests {

using Row = QList<QPair<QString, QVariant>>;

// Holds the report tables a text is made from and records what the text code asks for or logs. A
// test adds rows, calls texts() and compares whole strings; the descriptions fixture further down
// builds on the same tables.
struct TextsFixture : ::testing::Test {
    // Stands before the databases so that it is destroyed after them: the connections must be
    // closed before their files are removed.
    QTemporaryDir dir;
    std::unique_ptr<db::Database> work;
    std::unique_ptr<db::Database> glazing;
    // Pieces per module, keyed by "offer/module". Module 1/2 counts 1 and leaves sums as they are;
    // 1/3 counts 2 and shows the division. Tests set an entry to 0 to force a failure.
    QHash<QString, int16_t> counts{{QStringLiteral("1/2"), 1}, {QStringLiteral("1/3"), 2}};
    QStringList logged;
    // Neither size is a whole number, so the glass text shows its rounding: 1234.6 becomes 1235
    // and 800.2 becomes 800.
    geometry::GeometryInfo glass{1234.6, 800.2, QStringLiteral("outline\r\n")};
    // The ids for which an outline was requested, in order; it shows that regular glasses are not
    // looked up.
    QList<int32_t> glassAsked;

    void SetUp() override
    {
        // The expected texts are written with a decimal point, so the machine's own separator must
        // not get in. TearDown undoes this for later tests.
        vb::setDecimalSeparatorOverride(u'.');
        database::createEmptyDatabase(database::DbKind::Work, dir.filePath(QStringLiteral("work.mdb")));
        database::createEmptyDatabase(database::DbKind::Glazing, dir.filePath(QStringLiteral("glazing.mdb")));
        work = db::Database::open(dir.filePath(QStringLiteral("work.mdb")));
        glazing = db::Database::open(dir.filePath(QStringLiteral("glazing.mdb")));
    }
    void TearDown() override { vb::setDecimalSeparatorOverride(QChar()); }

    // Columns left out of a row get whatever the table gives them by default; several tests rely
    // on this and name only the columns their text needs. Values are bound, so a "%" or a quote in
    // them arrives unchanged.
    void add(const QString& table, const Row& row)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto& [n, v] : row) {
            names << n;
            marks << QStringLiteral("?");
            values << v;
        }
        work->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')),
                      values);
    }

    // Gives a new object on every call, which matters because an object keeps the report tables it
    // has read. The callbacks hold the fixture, so a later change to counts or glass is still
    // seen, and the object must not outlive the test.
    ElementTexts texts()
    {
        reports::ElementTextSources s;
        s.workDb = work.get();
        s.glazingDb = glazing.get();
        // Cuts an element key down to its module: "1/3/7" becomes "1/3" and gives 2. An unknown
        // module gives 0, the same value that makes a text fail.
        s.moduleCount = [this](const QString& key) { return counts.value(key.section(u'/', 0, 1), 0); };
        s.langText = [](const QString& form, int n) {
            // Texts of Main_form come back as "<M149>", those of other forms as "<T244>", so an
            // expected string shows the form as well as the number.
            return (form == QLatin1String("Main_form") ? QStringLiteral("<M%1>") : QStringLiteral("<T%1>")).arg(n);
        };
        s.logError = [this](const QString& t) { logged << t; };
        s.glassGeometry = [this](int32_t id) {
            glassAsked << id;
            return glass;
        };
        return ElementTexts(s);
    }
};

TEST_F(TextsFixture, ProfilePiecesAreFoundUnderTheKeyOrByTheKeyAlone)
{
    // Element 5: pieces under 1/2/5/...; element 6 only under its key alone.
    add("Report1", {{"s0", "P70"}, {"s2", ""}, {"s3", "1/2/5/U"}, {"a0", 1.2345}, {"a1", 45}, {"a2", 90}});
    // Equal to the row before it, and the two come out as a single line: equal pieces are listed
    // once, without a quantity.
    add("Report1", {{"s0", "P70"}, {"s2", ""}, {"s3", "1/2/5/U"}, {"a0", 1.2345}, {"a1", 45}, {"a2", 90}});
    add("Report1", {{"s0", "P70"}, {"s2", ""}, {"s3", "1/2/5/D"}, {"a0", 1.2345}, {"a1", 45}, {"a2", 90}});
    // With "arc" in small letters the line shows a3 as the angle and a4 as the radius.
    add("Report1", {{"s0", "A1"}, {"s2", "arc"}, {"s3", "1/2/5/A"}, {"a0", 2.5}, {"a3", 30}, {"a4", 700}});
    // "Arc" with a capital does not count as an arc: the line has the layout of a straight piece
    // with a1 and a2, and comes after the others.
    add("Report1", {{"s0", "A2"}, {"s2", "Arc"}, {"s3", "1/2/5/B"}, {"a0", 0.5}, {"a1", 1}, {"a2", 2}});
    add("Report1", {{"s0", "Q"}, {"s2", ""}, {"s3", "1/2/5"}, {"a0", 3.0}});  // P1 found rows: not read
    // No row lies under "1/2/6/", so here the row with the bare key is used. For 1/2/5 the bare
    // key is passed over because rows under it exist.
    add("Report1", {{"s0", "K"}, {"s2", ""}, {"s3", "1/2/6"}, {"a0", 0.75}, {"a1", 90}, {"a2", 90}});
    // Keys that only look alike.
    add("Report1", {{"s0", "X"}, {"s2", ""}, {"s3", "1/2/55/U"}, {"a0", 9.0}});
    // If "%" worked as a wildcard, asking for "1/2/%" would bring in the pieces of the other
    // elements too.
    add("Report1", {{"s0", "Y"}, {"s2", ""}, {"s3", "1/2/%/U"}, {"a0", 9.0}});

    const ElementTexts t = texts();
    // Lengths are stored in metres and shown in millimetres, not rounded to whole ones: 1.2345
    // gives 1234.5. The bars of Report4 in the next test are rounded.
    EXPECT_EQ(t.GetObjectAsText("1/2/5"),
              "\tA1:  2500 mm,  a= 30,  R= 700,  1/2/5/A\n"
              "\tP70:  1234.5 mm,  a1= 45,  a2= 90,  1/2/5/D\n"
              "\tP70:  1234.5 mm,  a1= 45,  a2= 90,  1/2/5/U\n"
              "\tA2:  500 mm,  a1= 1,  a2= 2,  1/2/5/B\n");
    EXPECT_EQ(t.GetObjectAsText("1/2/6"), "\tK:  750 mm,  a1= 90,  a2= 90,  1/2/6\n");
    // A "%" in a key is a character like any other.
    EXPECT_EQ(t.GetObjectAsText("1/2/%"), "\tY:  9000 mm,  a1= 0,  a2= 0,  1/2/%/U\n");
    // "_" stands for any one character in SQL LIKE; as a wildcard it would find elements 5 and 6
    // here.
    EXPECT_EQ(t.GetObjectAsText("1/2/_"), "");
    EXPECT_EQ(t.GetObjectAsText("1/2/7"), "");
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
}

TEST_F(TextsFixture, BarsRoundTheirLengthHalfToEvenAndCountPerModule)
{
    struct Case {
        const char* key;
        double a0;
        double a3;
        const char* s3;
        const char* line;
    };
    // Every case has its own element key, so all rows can lie in the table together and one text
    // object serves them all. The first two lengths are exact halves in millimetres: 812.5 goes
    // down to 812 and 813.5 up to 814, the even neighbour each time.
    const Case cases[] = {
        {"1/2/5", 0.8125, 1, "1/2/5/B", "\tB:  812 mm,  a1= 45,  a2= 45,  1/2/5/B\n"},
        {"1/2/6", 0.8135, 1, "1/2/6/B", "\tB:  814 mm,  a1= 45,  a2= 45,  1/2/6/B\n"},
        // Module 1/3 counts 2: a sum of 3 is 1.5 pieces a module, 2 is one.
        {"1/3/7", 1.0, 3, "1/3/7/B", "\tB:  1.5 x 1000 mm,  a1= 45,  a2= 45,  1/3/7/B\n"},
        {"1/3/8", 1.0, 2, "1/3/8/B", "\tB:  1000 mm,  a1= 45,  a2= 45,  1/3/8/B\n"},
        // The last digit of s3 names the bar's place.
        {"1/2/9", 1.0, 1, "1/2/9/8", "\tB:  1000 mm,  a1= 45,  a2= 45,  1/2/9/<M149>\n"},
        {"1/2/10", 1.0, 1, "1/2/10/9", "\tB:  1000 mm,  a1= 45,  a2= 45,  1/2/10/<M148>\n"},
        {"1/2/11", 1.0, 1, "1/2/11/10", "\tB:  1000 mm,  a1= 45,  a2= 45,  1/2/11/1<M82>\n"},
        {"1/2/12", 1.0, 1, "1/2/12/x", "\tB:  1000 mm,  a1= 45,  a2= 45,  1/2/12/x\n"},
    };
    // The small-letter "optima" in s6 makes the row a bar. The pieces shown are a3 divided by the
    // module count, and a result of 1 is left out of the line.
    for (const Case& c : cases)
        add("Report4", {{"s0", "B"}, {"s3", c.s3}, {"s6", "optima"}, {"a0", c.a0}, {"a3", c.a3}, {"a5", 45}, {"a6", 45}});
    const ElementTexts t = texts();
    for (const Case& c : cases)
        EXPECT_EQ(t.GetObjectAsText(c.key), c.line) << c.key;
}

TEST_F(TextsFixture, MaterialsRoundUpByTheNextDigitAndOptimaWithACapitalIsListedTwice)
{
    // Amounts are cut to two decimals and raised when the third decimal is not 0: 1.231 has a 1
    // there and becomes 1.24.
    add("Report4", {{"s0", "M1"}, {"s1", "Seal"}, {"s2", "m"}, {"s3", "1/2/5/a"}, {"s6", ""}, {"a0", 1.231}});
    // The third decimal is 0, so 1.2301 stays 1.23 although something follows it; a plain rounding
    // up would give 1.24.
    add("Report4", {{"s0", "M2"}, {"s1", "Screw"}, {"s2", "pc"}, {"s3", "1/2/5/b"}, {"s6", ""}, {"a0", 1.2301}});
    // With the capital the row passes both as a bar and as a material. It appears first with its
    // angles and again as "2m".
    add("Report4", {{"s0", "M3"}, {"s1", "Bar"}, {"s2", "m"}, {"s3", "1/2/5/c"}, {"s6", "Optima"}, {"a0", 2.0},
                    {"a3", 1}, {"a5", 90}, {"a6", 90}});
    EXPECT_EQ(texts().GetObjectAsText("1/2/5"),
              "\tM3:  2000 mm,  a1= 90,  a2= 90,  1/2/5/c\n"
              "\tM1:  1.24m   Seal\n"
              "\tM2:  1.23pc   Screw\n"
              "\tM3:  2m   Bar\n");
}

TEST_F(TextsFixture, AModuleCountOfZeroStopsTheTextBeforeTheBarAndIsLogged)
{
    // Set before the text is made. The profile line needs no count and is already written when the
    // bar's division meets the 0, so the text is cut short instead of lost.
    counts[QStringLiteral("1/2")] = 0;
    add("Report1", {{"s0", "P"}, {"s2", ""}, {"s3", "1/2/5/U"}, {"a0", 1.0}, {"a1", 90}, {"a2", 90}});
    add("Report4", {{"s0", "B"}, {"s3", "1/2/5/B"}, {"s6", "optima"}, {"a0", 1.0}, {"a3", 1}});
    EXPECT_EQ(texts().GetObjectAsText("1/2/5"), "\tP:  1000 mm,  a1= 90,  a2= 90,  1/2/5/U\n");
    // One message for the whole text: the failure is caught once, and what was gathered so far is
    // returned.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("Error GetObjectAsText:  - ")) << logged[0].toStdString();
}

TEST_F(TextsFixture, HardwareListsTheBrotherGroupsKits)
{
    // Wings 5 and 6 are one brother group (a13 = 3); 5 is its first (a14 = 1).
    add("Report2", {{"s0", "K1"}, {"s1", "Tilt"}, {"s9", "1;3"}, {"s13", "Hardware"},
                    {"s14", "1/2"}, {"a13", 3}, {"a14", 1}, {"s3", "1/2/5"}});
    add("Report2", {{"s0", "K2"}, {"s1", "Turn"}, {"s9", "2"}, {"s13", "Hardware"}, {"s14", "1/2"}, {"a13", 3},
                    {"a14", 2}, {"s3", "1/2/6"}});
    // Its group number is 4, not 3, so this kit must stay out of the text although the module is
    // the same.
    add("Report2", {{"s0", "K9"}, {"s1", "Other"}, {"s9", "4"}, {"s13", "X"}, {"s14", "1/2"}, {"a13", 4},
                    {"a14", 1}, {"s3", "1/2/7"}});
    // A bar under a kit keeps its half millimetre, 0.8125 giving "812.5 mm", where the same length
    // in Report4 is shown as 812. The note in s17 is added after the key.
    add("Report5", {{"s0", "HB"}, {"s3", "1/2/5"}, {"s6", "optima"}, {"s13", "1"}, {"s17", "note"}, {"a0", 0.8125},
                    {"a3", 1}, {"a5", 45}, {"a6", 90}});
    // A note of blanks counts as none, so the line falls back on the name in s1.
    add("Report5", {{"s0", "HM"}, {"s1", "Hinge"}, {"s2", "pc"}, {"s3", "1/2/5"}, {"s6", ""}, {"s13", "1"},
                    {"s17", "  "}, {"a0", 2}});
    // For an accessory that is not a bar, the note takes the place of the name "Lock" and is cut
    // from 60 characters to 50.
    add("Report5", {{"s0", "HN"}, {"s1", "Lock"}, {"s2", "pc"}, {"s3", "1/2/6"}, {"s6", ""}, {"s13", "1"},
                    {"s17", QString(60, u'n')}, {"a0", 1}});
    // s13 decides whether an accessory is listed: "0" keeps it out, "1" lets it in.
    add("Report5", {{"s0", "HZ"}, {"s1", "Not listed"}, {"s3", "1/2/6"}, {"s13", "0"}, {"a0", 1}});
    const ElementTexts t = texts();

    const HardwareText full = t.GetHardwareAsText("1/2/5", 0);
    // The opening codes are those of the last kit read: K1 sets "1;3" and K2 then replaces it with
    // "2". The next test stops under K1 and so still sees "1;3".
    EXPECT_EQ(full.OpeningString, "2");
    EXPECT_EQ(full.Text, "\tHardware\n"
                         "\tK1 - Tilt; (1/2/5)\n"
                         "\tHB:  812.5 mm,  a1= 45,  a2= 90,  1/2/5 - note\n"
                         "\tHM:  2pc   Hinge\n"
                         "\tK2 - Turn; (1/2/6)\n"
                         "\tHN:  1pc   " +
                             QString(50, u'n') + "\n");
    // Mode 1 gives the heading and the kits, mode 0 the accessories as well.
    const HardwareText kits = t.GetHardwareAsText("1/2/5", 1);
    EXPECT_EQ(kits.Text, "\tHardware\n\tK1 - Tilt; (1/2/5)\n\tK2 - Turn; (1/2/6)\n");
    // The group's second member and an element without kits tell nothing.
    EXPECT_EQ(t.GetHardwareAsText("1/2/6", 0), HardwareText{});
    EXPECT_EQ(t.GetHardwareAsText("1/2/8", 0), HardwareText{});
}

// A hardware text that fails under a kit keeps that kit's line and its
// opening codes, without the heading: whether the kit's bars meet a module
// count of 0 or its accessories cannot be read at all.
TEST_F(TextsFixture, AHardwareTextThatFailsUnderAKitKeepsTheKitLine)
{
    struct Case {
        const char* name;
        // Takes the fixture as an argument, so the table of cases needs no captures and each case
        // can damage whichever part it wants.
        std::function<void(TextsFixture&)> damage;
    };
    const Case cases[] = {
        {"module count 0", [](TextsFixture& f) { f.counts[QStringLiteral("1/2")] = 0; }},
        {"accessories unreadable", [](TextsFixture& f) { f.work->execute(QStringLiteral("DROP TABLE Report5")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unreadable table comes last: each case starts from empty tables.
        work->execute(QStringLiteral("DELETE FROM Report2"));
        work->execute(QStringLiteral("DELETE FROM Report5"));
        // The first case leaves this count at 0; without the reset the second would fail for the
        // wrong reason.
        counts[QStringLiteral("1/2")] = 1;
        logged.clear();
        add("Report2", {{"s0", "K1"}, {"s1", "Tilt"}, {"s9", "1;3"}, {"s13", "Hardware"},
                        {"s14", "1/2"}, {"a13", 3}, {"a14", 1}, {"s3", "1/2/5"}});
        add("Report2", {{"s0", "K2"}, {"s1", "Turn"}, {"s9", "2"}, {"s13", "Hardware"}, {"s14", "1/2"}, {"a13", 3},
                        {"a14", 2}, {"s3", "1/2/6"}});
        // The accessory belongs to K1, so the failure comes before K2 is reached and K2's line
        // must be absent.
        add("Report5", {{"s0", "HB"}, {"s3", "1/2/5"}, {"s6", "optima"}, {"s13", "1"}, {"s17", "note"},
                        {"a0", 0.8125}, {"a3", 1}, {"a5", 45}, {"a6", 90}});
        // The damage follows the inserts because the second case drops a table they write to.
        c.damage(*this);
        const ElementTexts t = texts();
        const HardwareText hw = t.GetHardwareAsText("1/2/5", 0);
        EXPECT_EQ(hw.OpeningString, "1;3");
        EXPECT_EQ(hw.Text, "\tK1 - Tilt; (1/2/5)\n");
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].startsWith("Error GetHardwareAsText:  - ")) << logged[0].toStdString();
        // The kits alone do not read the accessories.
        EXPECT_EQ(t.GetHardwareAsText("1/2/5", 1).Text, "\tHardware\n\tK1 - Tilt; (1/2/5)\n\tK2 - Turn; (1/2/6)\n");
        // Still the one message from the failed call: the kits-only call reads neither the dropped
        // table nor the count.
        EXPECT_EQ(logged.size(), 1);
    }
}

// The flag a9 decides: 1 gives a text, 0 gives none, and a key without a row gives none either.
TEST_F(TextsFixture, OnlyAnIrregularGlassHasAGlassText)
{
    add("Report3", {{"s0", "G"}, {"s3", "1/2/5"}, {"a9", 1}});
    add("Report3", {{"s0", "G"}, {"s3", "1/2/6"}, {"a9", 0}});
    const ElementTexts t = texts();
    EXPECT_EQ(t.GetGlassAsText("1/2/5", 5), "<T244>\nL = 1235 mm ; H = 800 mm \noutline\r\n");
    EXPECT_EQ(t.GetGlassAsText("1/2/6", 6), "");
    EXPECT_EQ(t.GetGlassAsText("1/2/7", 7), "");
    // The outline was requested once. For the other two the answer is known from the table, so the
    // geometry is left alone.
    EXPECT_EQ(glassAsked, QList<int32_t>{5});
}

TEST_F(TextsFixture, AGlassPackWithItsOwnPriceHasNoTextAndItsIdIsNeverSqlText)
{
    glazing->execute("INSERT INTO gl_packed (Id, Variables) VALUES ('OWN', ?)", {"Sprav_price_flag=1\r\n"});
    // The flag is taken as a whole number: 0.4 counts as 0, so this pack has a text just like one
    // that is not in the table at all.
    glazing->execute("INSERT INTO gl_packed (Id, Variables) VALUES ('LOW', ?)", {"Sprav_price_flag=0.4\r\n"});
    // Module 1/3 counts 2, so a sum of 3 becomes 1.5 bars. The glass in Report7 is divided the
    // same way: 2 panes give "1 n". The 4.5 metres of spacer are printed undivided.
    add("Report8", {{"s0", "B"}, {"s3", "1/3/5"}, {"s6", "optima"}, {"a0", 1.0}, {"a3", 3}, {"a5", 90}, {"a6", 90}});
    add("Report8", {{"s0", "S"}, {"s1", "Spacer"}, {"s2", "m"}, {"s3", "1/3/5"}, {"s6", ""}, {"a0", 4.5}});
    add("Report7", {{"s0", "4-16-4"}, {"s3", "1/3/5"}, {"a2", 2}, {"a7", 700}, {"a8", 1200}});
    const ElementTexts t = texts();
    const QString text = "\tB:  1.5 x 1000 mm,  a1= 90,  a2= 90,  1/3/5\n"
                         "\tS:  4.5m   Spacer\n"
                         "\t4-16-4:  1 n, 700 x 1200 mm\n";
    EXPECT_EQ(t.GetGlassPackAsText("1/3/5", "OWN"), "");
    EXPECT_EQ(t.GetGlassPackAsText("1/3/5", "LOW"), text);
    EXPECT_EQ(t.GetGlassPackAsText("1/3/5", "NONE"), text);
    // Glued into the query, this id would find the pack with its own price.
    EXPECT_EQ(t.GetGlassPackAsText("1/3/5", "X\" OR Id = \"OWN"), text);
}

// A flag past the 16-bit range is still a flag that is not 0: the pack has
// no text, and nothing went wrong that the log should tell.
TEST_F(TextsFixture, AGlassPackFlagPastTheSixteenBitRangeHidesTheTextWithoutAnError)
{
    add("Report7", {{"s0", "4-16-4"}, {"s3", "1/3/5"}, {"a2", 2}, {"a7", 700}, {"a8", 1200}});
    // Of these flags only "-0,5" counts as 0 and leaves the text in place. The others lie at the
    // edge of the 16-bit range or beyond it and must hide the text without a message.
    const struct {
        const char* flag;
        const char* text;
    } cases[] = {
        {"99999", ""},
        {"-40000", ""},
        {"32767,6", ""},
        {"1E+20", ""},
        {"32767", ""},
        {"-0,5", "\t4-16-4:  1 n, 700 x 1200 mm\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // Each case puts in the same id again, so the previous pack has to go first.
        glazing->execute("DELETE FROM gl_packed");
        glazing->execute("INSERT INTO gl_packed (Id, Variables) VALUES ('P', ?)",
                         {QVariant(QStringLiteral("Sprav_price_flag=") + QLatin1String(c.flag) + QStringLiteral("\r\n"))});
        logged.clear();
        // A new text object per flag, so nothing read for an earlier case can answer for this one.
        EXPECT_EQ(texts().GetGlassPackAsText("1/3/5", "P"), QLatin1String(c.text));
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    }
}

TEST_F(TextsFixture, SillsBlindsAndNetsWithAndWithoutAccessoriesAndCounts)
{
    // The count of a main line is a2 as stored: the sill shows "2n" although its module counts 2.
    // Accessories, in contrast, are divided by the module count.
    add("Report15", {{"s0", "SILL"}, {"s3", "1/3/5"}, {"a2", 2}, {"a7", 1200}});
    add("Report10", {{"s0", "END"}, {"s3", "1/3/5"}, {"s6", ""}, {"s13", "1"}, {"s1", "Cap"}, {"s2", "pc"},
                     {"a0", 2}, {"a3", 2}});
    // 6 / 2 gives 3 pieces, hence the line with count and length. The end cap above comes to 2 / 2
    // = 1 and is printed as a plain amount.
    add("Report10", {{"s0", "PR"}, {"s3", "1/3/5"}, {"s6", "optima"}, {"s13", "1"}, {"a0", 1.2}, {"a3", 6}});
    add("Report11", {{"s0", "BL"}, {"s3", "1/3/6"}, {"a2", 1}, {"a7", 600}, {"a8", 900}});
    add("Report12", {{"s0", "CORD"}, {"s3", "1/3/6"}, {"s6", "optima"}, {"s13", "1"}, {"a0", 0.9}, {"a3", 2}});
    add("Report13", {{"s0", "NET"}, {"s3", "1/3/7"}, {"a2", 1}, {"a7", 500}, {"a8", 800}});
    // 1 / 2 gives half a piece, which is not above 1, so the clip keeps the layout with amount,
    // unit and name.
    add("Report14", {{"s0", "CLIP"}, {"s1", "Clip"}, {"s2", "pc"}, {"s3", "1/3/7"}, {"s6", ""}, {"s13", "1"},
                     {"a0", 4}, {"a3", 1}});
    const ElementTexts t = texts();
    // The first flag adds the accessories, the second the count of the main line. They work apart:
    // the net below is asked for accessories without a count.
    EXPECT_EQ(t.GetSill2AsText("1/3/5", false, false), "SILL: 1200mm\n");
    EXPECT_EQ(t.GetSill2AsText("1/3/5", true, true),
              "SILL: 2n 1200mm\n"
              "\tEND: 2pc Cap\n"
              "\tPR: 3n x 1200mm\n");  // a count above 1 takes the bar layout
    EXPECT_EQ(t.GetBlindsAsText("1/3/6", true, true), "BL: 1n 600x900mm\n CORD: 900mm\n");
    EXPECT_EQ(t.GetBlindsAsText("1/3/6", false, false), "BL: 600x900mm\n");
    EXPECT_EQ(t.GetMosquitoAsText("1/3/7", true, true), "NET: 1n, 500x800mm\n   CLIP: 4pc   Clip\n");
    EXPECT_EQ(t.GetMosquitoAsText("1/3/7", true, false), "NET: 500x800mm\n   CLIP: 4pc   Clip\n");
    // An element without a row is an ordinary empty answer, not an error; the log must still be
    // empty after it.
    EXPECT_EQ(t.GetMosquitoAsText("1/3/8", true, true), "");
    EXPECT_TRUE(logged.isEmpty());

    // A count of 0 stops at the first accessory: the main lines stay.
    counts[QStringLiteral("1/3")] = 0;
    // A new object, with the count now 0. The sill's own line needs no division, so it is already
    // written when the end cap fails.
    EXPECT_EQ(texts().GetSill2AsText("1/3/5", true, false), "SILL: 1200mm\n");
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("Error GetSill2AsText:  - "));
}

TEST_F(TextsFixture, ReportTablesAreReadOncePerTextObject)
{
    add("Report1", {{"s0", "P"}, {"s2", ""}, {"s3", "1/2/5/U"}, {"a0", 1.0}, {"a1", 90}, {"a2", 90}});
    const ElementTexts t = texts();
    // This call makes the object read Report1; the row added next comes too late for it.
    EXPECT_FALSE(t.GetObjectAsText("1/2/5").isEmpty());
    // Rows added after the first read belong to another document.
    add("Report1", {{"s0", "Q"}, {"s2", ""}, {"s3", "1/2/6/U"}, {"a0", 1.0}});
    EXPECT_EQ(t.GetObjectAsText("1/2/6"), "");
    // The same row is found by a new object, so the empty answer above comes from the rows already
    // held and not from the key.
    EXPECT_FALSE(texts().GetObjectAsText("1/2/6").isEmpty());
}

// --- element descriptions ---------------------------------------------------

model::Element element(int32_t id, int16_t typ, int16_t subtyp, int32_t master, double x1, double y1, double x2,
                       double y2)
{
    // The first pair of coordinates is the upper corner, the second the lower, so width and height
    // are their differences. Fields not set here keep the defaults of Element, and the tests fill
    // in profile, fill or variables where a line depends on them.
    model::Element e;
    e.Id = id;
    e.Typ = typ;
    e.subtyp = subtyp;
    e.Master_Id = master;
    e.Real_x_up = x1;
    e.Real_y_up = y1;
    e.Real_x_down = x2;
    e.Real_y_down = y2;
    return e;
}

// Adds a construction to the report tables. Elements go in through c.put and their materials
// through add, joined by the element's Id as the last part of the row's key.
struct DescriptionsFixture : TextsFixture {
    model::Construction c;
    reports::PrintRepText text = [](int n) { return QStringLiteral("<T%1>").arg(n); };

    reports::ElementDescriptions describe(reports::DescriptionKind kind = reports::DescriptionKind::Brief)
    {
        const ElementTexts t = texts();
        // Offer 1 and module 2 are fixed here, so a row belongs to element 12 only under "1/2/12".
        // The texts are made anew on each call and see all rows added up to then.
        return reports::describeElements(c, 1, 2, t, text, kind);
    }
};

TEST_F(DescriptionsFixture, FramesAndWingsWithSizesKindsAndHandleLines)
{
    struct Case {
        int16_t subtyp;
        double width;
        const char* variables;
        const char* line;
    };
    // Sizes are rounded to one decimal with halves to the even digit: 1200.25 gives 1200.2 and
    // 1200.75 gives 1200.8. A handle line needs Handle_Flag=1; Handle_Edit=1 then shows the
    // position from Handle_Poss. Subtype 8 has no kind text, so the number 6 and the width 600 run
    // together as "6600mm".
    const Case cases[] = {
        {0, 1200.25, "", "No: 2<T222>1200.2mm x 1000 mm\n"},
        {1, 1200.75, "Handle_Flag=1\r\nHandle_Side=2\r\nHandle_Edit=0", "No: 3<T223>1200.8mm x 1000 mm\n\t\t<T266><T269><T267>\n"},
        {1, 600, "Handle_Flag=1\r\nHandle_Side=5\r\nHandle_Edit=1\r\nHandle_Poss=450.5",
         "No: 4<T223>600mm x 1000 mm\n\t\t<T266>450.5 mm.\n"},
        {1, 600, "Handle_Flag=2\r\nHandle_Side=1", "No: 5<T223>600mm x 1000 mm\n"},
        {8, 600, "", "No: 6600mm x 1000 mm\n"},
    };
    // Ids run from 2 to 6 for the cases and match the numbers in the expected lines; the counter
    // then stands at 7 for the related frame.
    int32_t id = 2;
    for (const Case& k : cases) {
        model::Element e = element(id++, model::TypFrame, k.subtyp, 1, 0, 0, k.width, 1000);
        e.Variables = QString::fromLatin1(k.variables);
        c.put(e);
    }
    model::Element related = element(id, model::TypFrame, 0, 1, 0, 0, 10, 10);
    // A relation moves the frame out of the frames' text: it is listed under the beams as number
    // 7, with text 348 and no size.
    related.Relation = 5;
    c.put(related);
    const reports::ElementDescriptions d = describe();
    QString frames = "<T221>\n";
    for (const Case& k : cases)
        frames += QString::fromLatin1(k.line);
    EXPECT_TRUE(d.hasFrames);
    EXPECT_EQ(d.framesText, frames);
    EXPECT_EQ(d.beamsText, "<T231>\nNo 7: <T348>\n");
    EXPECT_FALSE(d.hasCells);
    // Without cells even the heading is left out, unlike the beams' heading, which is written
    // whatever the construction holds.
    EXPECT_EQ(d.cellsText, "");
}

TEST_F(DescriptionsFixture, BeamsArePlacedFromTheirFrame)
{
    c.put(element(1, model::TypCell, model::SubCellDivided, 0, 0, 0, 2000, 1500));
    c.put(element(2, model::TypFrame, 0, 1, 0, 0, 2000, 1500));
    c.put(element(3, model::TypCell, model::SubCellDivided, 2, 60, 60, 1940, 1440));
    // The place is the beam's middle: (980 + 1020.5) / 2 = 1000.25, shown as 1000.2. The number in
    // brackets is measured from the other side of the 2000 wide frame: 999.75, shown as 999.8. The
    // frame is reached through cell 3, the beam's parent.
    model::Element v = element(4, model::TypBeam, model::SubBeamV, 3, 980, 60, 1020.5, 1440);
    v.Up_prof = "T1";
    // A horizontal beam is measured in height: (700 + 750) / 2 = 725, and 1500 - 725 = 775 from
    // the other side.
    model::Element h = element(5, model::TypBeam, model::SubBeamH, 3, 60, 700, 1940, 750);
    h.Up_prof = "T1";
    // Parent 0 means no parent, so there is no frame to measure the second distance from and only
    // the middle, 15, is shown.
    model::Element loose = element(6, model::TypBeam, model::SubBeamV, 0, 10, 0, 20, 10);
    loose.Up_prof = "T1";
    // This subtype gets its number but no place.
    model::Element nul = element(7, model::TypBeam, model::SubBeamNullH, 3, 0, 0, 1, 1);
    nul.Up_prof = "T2";
    model::Element none = element(8, model::TypBeam, model::SubBeamH, 3, 0, 0, 1, 1);
    // A profile name of blanks counts as none, and the beam is left out altogether.
    none.Up_prof = "  ";
    for (const auto& e : {v, h, loose, nul, none})
        c.put(e);
    EXPECT_EQ(describe().beamsText, "<T231>\n"
                                    "N 4<T232>1000.2(999.8)mm \n"
                                    "N 5<T233>725(775)mm \n"
                                    "N 6<T232>15mm \n"
                                    "N 7\n");
}

TEST_F(DescriptionsFixture, ABeamWhoseParentIsMissingEndsTheDescription)
{
    // Parent 99 is named but is not in the construction. That differs from parent 0 in the test
    // above: no shorter line is written, and the exception reaches the caller of describeElements.
    model::Element v = element(4, model::TypBeam, model::SubBeamV, 99, 0, 0, 10, 10);
    v.Up_prof = "T1";
    c.put(v);
    EXPECT_THROW(describe(), std::exception);
}

TEST_F(DescriptionsFixture, CellsWithFillAndABlindOverTwoCellsListedOnce)
{
    model::Element a = element(12, model::TypCell, model::SubCellPlain, 1, 0, 0, 1200.25, 1000);
    a.Fill = "4-16-4";
    // These distances are taken off the cell's size to give the fill's: 1200.25 - 10 = 1190.25,
    // shown as 1190.2, and 1000 - 10.5 = 989.5.
    a.Variables = "Dist_l_gl=10\r\nDist_h_gl=10.5";
    // The blind names the cells it covers. Cells 12 and 13 carry the same entry, and the blind
    // must be listed at the first of them alone.
    a.exNodes = "BlindS00=B1\r\nBlindS00SelStr=(12)(13)";
    model::Element b = element(13, model::TypCell, model::SubCellPlain, 1, 0, 0, 1200.75, 1000);
    b.exNodes = a.exNodes;
    model::Element other = element(1, model::TypCell, model::SubCellPlain, 0, 0, 0, 10, 10);
    other.exNodes = a.exNodes;  // "(1" is not "(12"
    // A divided cell gets no line of its own, so number 14 is missing from the expected text.
    model::Element divided = element(14, model::TypCell, model::SubCellDivided, 1, 0, 0, 5, 5);
    for (const auto& e : {a, b, other, divided})
        c.put(e);
    add("Report11", {{"s0", "BL"}, {"s3", "1/2/12"}, {"a2", 1}, {"a7", 1200}, {"a8", 1000}});
    // Cell 13 has a blind row as well, so its absence from the blind list comes from the list of
    // covered cells and not from a missing row.
    add("Report11", {{"s0", "BL"}, {"s3", "1/2/13"}, {"a2", 1}, {"a7", 1200}, {"a8", 1000}});
    const reports::ElementDescriptions d = describe();
    // The lines follow the Ids, although cell 1 was put in after 12 and 13.
    EXPECT_EQ(d.cellsText, "<T235>\n"
                           " N 1: 10mm x 10 mm\n"
                           " N 12: 1200.2mm x 1000 mm;  <T236>4-16-4 - 1190.2mm x 989.5 mm\n"
                           " N 13: 1200.8mm x 1000 mm\n");
    EXPECT_EQ(d.blindList, "N12: BL: 1200x1000mm\n");
    EXPECT_TRUE(d.hasCells);
}

TEST_F(DescriptionsFixture, TheSchemeAddsMaterialTextsHardwareAndAddOns)
{
    model::Element frame = element(2, model::TypFrame, 0, 1, 0, 0, 1000, 1000);
    // no
    frame.exNodes = "Sill00=S1";
    model::Element wing = element(3, model::TypFrame, 1, 2, 0, 0, 900, 900);
    // The entries in exNodes decide which add-ons are looked up: a sill for the frame, a net for
    // the wing. Their texts come from Report15 and Report13 under the element's key.
    wing.exNodes = "Mosquito00=N1";
    model::Element cell = element(4, model::TypCell, model::SubCellPlain, 3, 0, 0, 800, 800);
    cell.Fill = "P";
    for (const auto& e : {frame, wing, cell})
        c.put(e);
    add("Report1", {{"s0", "F"}, {"s2", ""}, {"s3", "1/2/2/U"}, {"a0", 1.0}, {"a1", 45}, {"a2", 45}});
    add("Report2", {{"s0", "K"}, {"s1", "Tilt"}, {"s3", "1/2/3"}, {"s9", "1"}, {"s13", ""}, {"s14", "1/2"},
                    {"a13", 1}, {"a14", 1}});
    // An accessory of the kit, expected in the scheme's hardware and missing from the brief one,
    // which asks for the kits alone.
    add("Report5", {{"s0", "HM"}, {"s1", "Hinge"}, {"s2", "pc"}, {"s3", "1/2/3"}, {"s13", "1"}, {"a0", 2}});
    add("Report7", {{"s0", "P"}, {"s3", "1/2/4"}, {"a2", 1}, {"a7", 780}, {"a8", 780}});
    add("Report15", {{"s0", "SILL"}, {"s3", "1/2/2"}, {"a2", 1}, {"a7", 1000}});
    add("Report13", {{"s0", "NET"}, {"s3", "1/2/3"}, {"a2", 1}, {"a7", 850}, {"a8", 850}});

    const reports::ElementDescriptions full = describe(reports::DescriptionKind::Scheme);
    // The wing has no row in Report1, so its line stands without a material line below it.
    EXPECT_EQ(full.framesText, "<T221>\nNo: 2<T222>1000mm x 1000 mm\n\tF:  1000 mm,  a1= 45,  a2= 45,  1/2/2/U\n"
                               "No: 3<T223>900mm x 900 mm\n");
    ASSERT_EQ(full.hardware.size(), 1);
    EXPECT_EQ(full.hardware[0].elementId, 3);
    EXPECT_EQ(full.hardware[0].hardware.Text, "\tK - Tilt; (1/2/3)\n\tHM:  2pc   Hinge\n");
    EXPECT_EQ(full.sillList, "N2: SILL: 1000mm\n");
    EXPECT_EQ(full.mosquitoList, "N3: NET: 850x850mm\n");
    // The glass pack's materials follow under text 345 in the scheme only. The cell has no
    // distances, so the fill keeps the full 800 x 800.
    EXPECT_EQ(full.cellsText, "<T235>\n N 4: 800mm x 800 mm;  <T236>P - 800mm x 800 mm\n      <T345>\n"
                              "\tP:  1 n, 780 x 780 mm\n");

    // The same construction and tables again: what is missing now is due to the kind alone.
    const reports::ElementDescriptions brief = describe(reports::DescriptionKind::Brief);
    EXPECT_EQ(brief.framesText, "<T221>\nNo: 2<T222>1000mm x 1000 mm\nNo: 3<T223>900mm x 900 mm\n");
    EXPECT_EQ(brief.hardware[0].hardware.Text, "\tK - Tilt; (1/2/3)\n");
    EXPECT_EQ(brief.cellsText, "<T235>\n N 4: 800mm x 800 mm;  <T236>P - 800mm x 800 mm\n");
}

}  // namespace element_text_tests

namespace element_text_tests {

TEST_F(DescriptionsFixture, AnEmptyConstructionHasOnlyTheBeamsHead)
{
    // Uses the fuller kind, so that every part that could add a text is asked and still gives
    // none.
    const reports::ElementDescriptions d = describe(reports::DescriptionKind::Scheme);
    EXPECT_FALSE(d.hasFrames);
    EXPECT_FALSE(d.hasCells);
    EXPECT_TRUE(d.hardware.isEmpty());
    EXPECT_EQ(d.framesText + d.cellsText + d.sillList + d.mosquitoList + d.blindList, "");
    EXPECT_EQ(d.beamsText, "<T231>\n");
}

}  // namespace element_text_tests
