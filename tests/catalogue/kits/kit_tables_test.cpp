/*
 * Pins down the text formats and lookups that kit data rests on. The first four tests are pure:
 * they feed literal strings to the range-list, key-text, key-line and Id functions and compare the
 * results, with no catalogue involved. The last two run on the catalogue the fixture opens, add
 * small kits to it, and check how a size finds its cell and how kit lists are chosen from the key
 * text. In the table-driven tests each failure prints its input, so a new case needs only a new
 * row.
 */
#include "kit_fixture.h"

#include "common/kit_lookup.h"

namespace vx::catalogue::kits::test {

TEST(KitRangeList, BreakTextsAsStoredInListOrder)
{
    const struct {
        const char* list;
        QStringList breaks;
    } cases[] = {
        {"|100", {"100"}},
        {"", {}},
        {"|100|200", {"100", "200"}},
        {"100|200", {"100", "200"}},       // no leading bar reads the same
        {"|500||1000", {"500", "", "1000"}},  // an empty piece is an empty header
        {"|100|", {"100", ""}},
        {"|300|100", {"300", "100"}},  // never sorted
        {"| 50", {" 50"}},             // never trimmed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rangeBreakTexts(QString::fromLatin1(c.list)), c.breaks) << c.list;
        // Joining puts a bar before each piece, so "100|200" would come back as "|100|200"; only
        // lists that begin with a bar can round-trip. Lists with an empty piece are checked for
        // reading only. QString() equals an empty string here, so "|100|" is skipped too.
        if (!c.breaks.contains(QString()) && QByteArray(c.list).startsWith('|'))
            EXPECT_EQ(joinRangeList(c.breaks), QString::fromLatin1(c.list)) << c.list;
    }
}

TEST(KitKeys, DefaultsAndEveryWritersForm)
{
    const QString crlf = QStringLiteral("\r\n");
    const KitKeys empty = KitKeys::read(QString());
    EXPECT_EQ(empty.WngsCount, 1);
    EXPECT_EQ(empty.Use_price_flag, 1);
    EXPECT_EQ(empty.Sprav_price_flag, 1);
    EXPECT_EQ(empty.Composite_Flag, 0);
    EXPECT_EQ(empty.WngsCountComposite, 1);
    EXPECT_EQ(empty.Handle_Side, 0);
    EXPECT_TRUE(empty.OpeningString.isEmpty());
    // The field itself stays empty; the fallback "16" appears only when the opening is asked for
    // through windowOpeningString.
    EXPECT_EQ(windowOpeningString(empty), QStringLiteral("16"));

    // A stored count of 0 reads as 1, the same as a missing key.
    const KitKeys zero = KitKeys::read(QStringLiteral("WngsCount=0\r\nWngsCountComposite=0\r\n"));
    EXPECT_EQ(zero.WngsCount, 1);
    EXPECT_EQ(zero.WngsCountComposite, 1);

    // Converted catalogues' lower-case keys and the import's blanks around "=".
    const KitKeys old = KitKeys::read(QStringLiteral("wngscount=2\r\nopeningstring = 4;2\r\nuse_price_flag=0\r\n"
                                                     "sprav_price_flag=0\r\nWngsCount_extra=7\r\n"));
    // The count is 2 and not 7: WngsCount_extra is a different key, although it begins with the
    // same letters and comes later.
    EXPECT_EQ(old.WngsCount, 2);
    EXPECT_EQ(old.OpeningString, QStringLiteral("4;2"));
    EXPECT_EQ(old.Use_price_flag, 0);
    EXPECT_EQ(old.Sprav_price_flag, 0);

    KitKeys k = KitKeys::read(QStringLiteral("Foo=1\r\nWngsCount=1\r\nOpeningString=6\r\nHandle_Flag=1\r\n"
                                             "Handle_Side=3\r\nUse_price_flag=-1\r\n"));
    // The flag is kept as the number stored; -1 is not turned into 1, and it is written back as -1
    // below.
    EXPECT_EQ(k.Use_price_flag, -1);
    const QString written = k.write();
    // Writing builds the text from the known fields alone, so a foreign key does not survive read
    // followed by write.
    EXPECT_FALSE(written.contains(QStringLiteral("Foo")));
    const QStringList order = {"WngsCount=1",        "OpeningString=6",   "Use_price_flag=-1", "Sprav_price_flag=1",
                               "Composite_Flag=0",   "Primitive_List=",   "WngsCountComposite=1",
                               "Handle_Flag=1",      "Handle_Side=3",     "Hardware_colors="};
    // The order is fixed whatever order was read, and missing keys are written with their
    // defaults. The text both starts and ends with a line end.
    EXPECT_EQ(written, crlf + order.join(crlf) + crlf);
    EXPECT_EQ(KitKeys::read(written), k);
    // The short form holds just these two keys, even though k also carries handle and price
    // values.
    EXPECT_EQ(k.writeFirst(), crlf + QStringLiteral("WngsCount=1") + crlf + QStringLiteral("OpeningString=6") + crlf);
}

// A match needs the whole key and the whole value, so "WngsCount=10" does not answer for 1. Blanks
// around "=" are ignored and the first line needs no line end before it, but the matched line must
// have one after it.
TEST(KitKeyLine, WholeLineWithoutLetterCase)
{
    const struct {
        const char* text;
        const char* key;
        const char* value;
        bool found;
    } cases[] = {
        {"\r\nWngsCount=1\r\n", "wngscount", "1", true},
        {"\r\nwngscount=1\r\n", "WngsCount", "1", true},
        {"\r\nWngsCount=10\r\n", "WngsCount", "1", false},
        {"\r\nWngsCountComposite=1\r\n", "WngsCount", "1", false},
        {"\r\nXWngsCount=1\r\n", "WngsCount", "1", false},
        {"OpeningString = 6\r\n", "OpeningString", "6", true},
        {"WngsCount=1", "WngsCount", "1", false},  // the last line without its line end
        {"\r\nComposite_Flag=1\r\n", "composite_flag", "0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vx::common::hasKitKeyLine(QString::fromLatin1(c.text), QString::fromLatin1(c.key),
                                            QString::fromLatin1(c.value)),
                  c.found)
            << c.text << " / " << c.key;
}

TEST(KitId, TheWindowRefusesNamesThatBreakCodes)
{
    // Length is allowed up to and including 50 characters; a name of blanks alone counts as no
    // name.
    const std::pair<QString, bool> cases[] = {
        {"TT-1W", true},           {"", false},        {"   ", false},   {"A(B", false}, {"A)B", false},
        {"K\"2", false},           {QString(50, u'x'), true},            {QString(51, u'x'), false},
    };
    for (const auto& [id, ok] : cases)
        EXPECT_EQ(isValidKitId(id), ok) << id.toStdString();
}

using KitTables = KitFixture;

TEST_F(KitTables, CellForASizeCountsBothEndsAndTakesTheFirstRow)
{
    // The two cells share the edge 500 and carry prices 1 and 2, so the price found tells which
    // row was taken. Width 500 fits both and gives 1, the row added first; 501 fits only the
    // second and gives 2.
    addKit("S", "|500|1000", "|800", "\r\nWngsCount=1\r\n",
           {cellOf({0, 500, 0, 800}, 1), cellOf({500, 1000, 0, 800}, 2)});
    // The range list names 500 as a break, but no cell covers widths below it, so 200 finds
    // nothing: the cell rows decide, not the breaks.
    addKit("Gap", "|500|1000", "|800", "\r\nWngsCount=1\r\n", {cellOf({500, 1000, 0, 800}, 3)});
    const struct {
        const char* kit;
        double L, H;
        double price;  // 0: no cell
    } cases[] = {
        {"S", 500, 600, 1},  {"S", 0, 0, 1},    {"S", 1000, 800, 2}, {"S", 501, 800, 2},
        {"S", 1001, 600, 0}, {"S", 200, 801, 0}, {"S", -1, 10, 0},   {"Gap", 200, 100, 0},
        {"Gap", 600, 100, 3}, {"s", 600, 100, 2},  // names compare without letter case
    };
    for (const auto& c : cases) {
        const auto cell = cellForSize(*catalog, QString::fromLatin1(c.kit), c.L, c.H);
        if (c.price == 0)
            EXPECT_FALSE(cell) << c.kit << ' ' << c.L << 'x' << c.H;
        else
            ASSERT_TRUE(cell) << c.kit << ' ' << c.L << 'x' << c.H;
        if (cell && c.price != 0)
            EXPECT_EQ(cell->Price.toDouble(), c.price) << c.kit << ' ' << c.L << 'x' << c.H;
    }
}

TEST_F(KitTables, KitListsSelectByWholeKeyLines)
{
    addKit("P-ten", "|100", "|100", "\r\nWngsCount=10\r\nComposite_Flag=0\r\n");
    addKit("P-lower", "|100", "|100", "\r\nwngscount=1\r\ncomposite_flag=0\r\n");
    // Its WngsCount of 1 would pass for a primitive kit, but the composite flag keeps it out, and
    // its wings are counted from WngsCountComposite, which gives 2 below.
    addKit("P-comp", "", "", "\r\nWngsCount=1\r\nComposite_Flag=1\r\nWngsCountComposite=2\r\n");
    // Puts the three added kits in a group of their own, so the group queries below return them
    // without the fixture's kits.
    catalog->execute(QStringLiteral("UPDATE Kits SET name = 'G' WHERE Kit_Name LIKE 'P-%'"));

    const QStringList primitives = primitiveKits(*catalog);
    EXPECT_TRUE(primitives.contains(QStringLiteral("P-lower")));
    EXPECT_FALSE(primitives.contains(QStringLiteral("P-ten")));
    EXPECT_FALSE(primitives.contains(QStringLiteral("P-comp")));
    EXPECT_TRUE(primitives.contains(QStringLiteral("TT-1W")));
    EXPECT_FALSE(primitives.contains(QStringLiteral("TT-2W")));
    // Sorting a copy checks the order without naming the fixture's kits.
    QStringList sorted = primitives;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(primitives, sorted);

    EXPECT_EQ(kitsForWingCount(*catalog, QStringLiteral("g"), 1), QStringList{"P-lower"});
    EXPECT_EQ(kitsForWingCount(*catalog, QStringLiteral("G"), 2), QStringList{"P-comp"});
    EXPECT_EQ(kitsForWingCount(*catalog, QStringLiteral("G"), 10), QStringList{"P-ten"});
    // The whole list is compared, so another two-wing kit in the fixture's TT group has to be
    // added here as well.
    EXPECT_EQ(kitsForWingCount(*catalog, QStringLiteral("TT"), 2),
              (QStringList{"TT-2W", "TT-2W-C", "TT-2W-LR"}));
}

}  // namespace vx::catalogue::kits::test
