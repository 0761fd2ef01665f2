#include "price_list_fixture.h"

#include "catalogue/price_lists/id_replacement.h"

namespace vx::catalogue::price_lists::test {

namespace {

struct TextCase {
    const char* name;
    const char* before;
    const char* after;  // nullptr: byte-identical
};

QString q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(ChangeAccess, RewritesOnlyTheQuantityLinesThatNameTheOldId)
{
    const TextCase cases[] = {
        {"plain line", "H-1=2\r\n", "NEW-7=2\r\n"},
        {"letter case ignored, colour, spacing and quantity kept", "  h-1 (White) =  2*L\r\n",
         "  NEW-7 (White) =  2*L\r\n"},
        {"last line without a line end", "A=1\r\nH-1=3", "A=1\r\nNEW-7=3"},
        {"blank lines and lines without = stay", "\r\n\r\nnote\r\nH-1=1\r\n\r\n", "\r\n\r\nnote\r\nNEW-7=1\r\n\r\n"},
        {"bare LF line ends stay", "A=1\nH-1=1\n", "A=1\nNEW-7=1\n"},
        {"inside wing sections and conditions", "[WING1]\r\nIF Color=H-1\r\nH-1=1\r\nELSE\r\nH-1=2\r\nENDIF\r\n",
         "[WING1]\r\nIF Color=H-1\r\nNEW-7=1\r\nELSE\r\nNEW-7=2\r\nENDIF\r\n"},
        {"a longer id that contains the old one", "H-10=1\r\nXH-1=1\r\n", nullptr},
        {"the old id inside a quantity formula", "A=H-1*2\r\n", nullptr},
        {"a condition naming the old id", "IF H-1=1\r\nENDIF\r\n", nullptr},
        {"a line without =", "H-1\r\n", nullptr},
        {"an empty text", "", nullptr},
    };
    for (const TextCase& c : cases) {
        const QString before = q(c.before);
        const QString got = ChangeAccess(before, QStringLiteral("H-1"), QStringLiteral("NEW-7"));
        EXPECT_EQ(got, c.after ? q(c.after) : before) << c.name;
    }
}

TEST(ChangeAccess, ASingleIdSectionKeepsItsColourAndSpacing)
{
    const TextCase cases[] = {
        {"bare id", "ST-F70", "ST-NEW"},
        {"other letter case, colour kept", " st-f70(GALV) ", " ST-NEW(GALV) "},
        {"line breaks around", "\r\nST-F70\r\n", "\r\nST-NEW\r\n"},
        {"written as a quantity line", "ST-F70=1", "ST-NEW=1"},
        {"another id", "ST-F700", nullptr},
        {"two lines of ids", "ST-F70\r\nST-F71", nullptr},
    };
    for (const TextCase& c : cases) {
        const QString before = q(c.before);
        EXPECT_EQ(changeSingleId(before, QStringLiteral("ST-F70"), QStringLiteral("ST-NEW")), c.after ? q(c.after) : before)
            << c.name;
    }
}

TEST(ChangeAccess, StandardsChangeTheirAccessorySectionsOnly)
{
    // The old id also stands as a profile (D0), a kit (D1), a value (D3), an
    // operation line after the vertical tab and a machining line (D6): those stay.
    const QString before = q("\r\n<B0>\r\n<D0B0>ACC;ACC;ACC;ACC</D0B0>\r\n<D2B0>SCREW=8\r\n acc (red) = 2\r\n\vACC=op</D2B0>\r\n"
                             "<D3B0>\r\nACC=1</D3B0>\r\n<D6B0>\r\nACC=2</D6B0>\r\n<D7B0>ACC</D7B0>\r\n<D8B0>ACC(GALV)</D8B0></B0>\r\n"
                             "<B1>\r\n<C0B1>\r\n<D1C0B1>ACC</D1C0B1>\r\n<D2C0B1>ACC=1</D2C0B1></C0B1>\r\n"
                             "<C3B1>\r\n<D5C3B1>\r\nACC=4\r\nACCX=1</D5C3B1></C3B1></B1>");
    const QString expected = q("\r\n<B0>\r\n<D0B0>ACC;ACC;ACC;ACC</D0B0>\r\n<D2B0>SCREW=8\r\n NEW (red) = 2\r\n\vACC=op</D2B0>\r\n"
                               "<D3B0>\r\nACC=1</D3B0>\r\n<D6B0>\r\nACC=2</D6B0>\r\n<D7B0>NEW</D7B0>\r\n<D8B0>NEW(GALV)</D8B0></B0>\r\n"
                               "<B1>\r\n<C0B1>\r\n<D1C0B1>ACC</D1C0B1>\r\n<D2C0B1>NEW=1</D2C0B1></C0B1>\r\n"
                               "<C3B1>\r\n<D5C3B1>\r\nNEW=4\r\nACCX=1</D5C3B1></C3B1></B1>");
    EXPECT_EQ(changeAccessInStandardText(before, QStringLiteral("ACC"), QStringLiteral("NEW")), expected);
    // Nothing to change: the very same text.
    EXPECT_EQ(changeAccessInStandardText(before, QStringLiteral("OTHER"), QStringLiteral("NEW")), before);
    // A section the reader does not reach (no closing key) is not changed.
    const QString open = q("<B0><D2B0>ACC=1</B0>");
    EXPECT_EQ(changeAccessInStandardText(open, QStringLiteral("ACC"), QStringLiteral("NEW")), open);
}

class ChangeAccessTables : public PriceListFixture {};

TEST_F(ChangeAccessTables, EveryTableFollowsAndUntouchedRowsStayByteIdentical)
{
    // The demo catalogue's standards, kits and add-ons; ST-F70 is the frames' reinforcement (D7, D8).
    const QString untouchedKits = catalog->scalar(QStringLiteral("SELECT group_concat(accessories, '#') FROM Kit_types "
                                                                 "WHERE instr(accessories, 'ST-F70') = 0")).toString();
    catalog->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, accessories) "
                                    "VALUES ('KX', 0, 9, 0, 9, ?)"),
                     {QStringLiteral("\r\n[WING1]\r\nst-f70 (x)=2\r\nST-F700=1")});
    catalog->execute(QStringLiteral("INSERT INTO Sill (id, Accessories) VALUES ('S-X', ?)"), {QStringLiteral("ST-F70=L/1000\r\n")});
    catalog->execute(QStringLiteral("INSERT INTO Mosquito (id, Accessories) VALUES ('M-X', ?)"), {QStringLiteral("X=ST-F70\r\n")});
    catalog->execute(QStringLiteral("INSERT INTO Blinds (id, Accessories) VALUES ('B-X', ?)"), {QStringLiteral("ST-F70 = 1")});
    const QString standardsBefore = dump(*catalog, QStringLiteral("Standart"));
    ASSERT_TRUE(standardsBefore.contains(QStringLiteral("<D7B0>ST-F70</D7B0>")));
    ASSERT_TRUE(standardsBefore.contains(QStringLiteral("<D8B0>ST-F70</D8B0>")));

    vx::db::Database& db = *catalog;
    const int changed = changeAccessoryId(db, QStringLiteral("ST-F70"), QStringLiteral("ST-F75"));

    QString standardsExpected = standardsBefore;
    standardsExpected.replace(QStringLiteral("<D7B0>ST-F70</D7B0>"), QStringLiteral("<D7B0>ST-F75</D7B0>"));
    standardsExpected.replace(QStringLiteral("<D8B0>ST-F70</D8B0>"), QStringLiteral("<D8B0>ST-F75</D8B0>"));
    EXPECT_EQ(dump(db, QStringLiteral("Standart")), standardsExpected);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT accessories FROM Kit_types WHERE Kit_name = 'KX'")).toString(),
              QStringLiteral("\r\n[WING1]\r\nST-F75 (x)=2\r\nST-F700=1"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Accessories FROM Sill WHERE id = 'S-X'")).toString(), QStringLiteral("ST-F75=L/1000\r\n"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Accessories FROM Mosquito WHERE id = 'M-X'")).toString(), QStringLiteral("X=ST-F70\r\n"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Accessories FROM Blinds WHERE id = 'B-X'")).toString(), QStringLiteral("ST-F75 = 1"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(accessories, '#') FROM Kit_types "
                                       "WHERE instr(accessories, 'ST-F7') = 0")).toString(),
              untouchedKits);
    EXPECT_EQ(changed, 5);  // the kit size, the sill, the blind and both demo standards

    // The same ids again: nothing names ST-F70 any more, nothing is written.
    vx::db::failNthWrite(1);
    EXPECT_EQ(changeAccessoryId(db, QStringLiteral("ST-F70"), QStringLiteral("ST-F75")), 0);
}

}  // namespace vx::catalogue::price_lists::test
