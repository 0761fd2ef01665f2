/*
 * Checks how an operation line reaches the rows of neighbouring parts in Report1. beamOperationKey
 * builds the row key from the beam, the kind of neighbour and the side; appendOperation adds the
 * line to a list unless that list already holds it; SetBeamOperation does both against a database
 * and logs a failure. The database test runs on a fresh work database, and its calls build on the
 * rows left by earlier ones.
 */
#include "database/structure_source.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "pricing/materials/beam_operation.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx::production;

namespace {

TEST(BeamOperationKey, SideOfTheNeighbourByItsKind)
{
    struct Case {
        int32_t subtyp;
        const char* line;
        const char* side;
        const char* key;
    };
    // For the kinds 0, 1, 3 and 7 the side picks the last part of the key: L is 1, D is 3, R is 5
    // and U is 7. For 21 and 26 it is 0, whether the side is D or U. An empty key means there is
    // no row to write to; a lower-case "u" gives one too.
    const Case cases[] = {
        {0, "CD;a;b;1;c;d;", "D", "1/2/9/3"}, {1, "CU;a;b;1;c;d;", "U", "1/2/9/7"},
        {7, "L_FR;x", "L", "1/2/9/1"},        {3, "R_FR;x", "R", "1/2/9/5"},
        {0, "CU;a", "u", ""},                 {8, "X", "Q", ""},
        {21, "CD;a;b;1;c;d;", "D", "1/2/9/0"}, {26, "U_FR;x", "U", "1/2/9/0"},
        {22, "CU;a;b;1;c;d;", "U", ""},       {12, "CD;a", "D", ""},
        {27, "CD;a", "D", ""},                {16, "CU;a", "U", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beamOperationKey(QStringLiteral("1/2/9"), c.subtyp, QString::fromLatin1(c.line),
                                   QString::fromLatin1(c.side)),
                  QString::fromLatin1(c.key))
            << c.subtyp << " " << c.line << " " << c.side;
}

TEST(BeamOperation, AnEqualLineIsAWholeLine)
{
    struct Case {
        const char* list;
        const char* line;
        const char* result;
    };
    // The first line to add is also the tail of "11;5;1;100;0;0;", so a plain substring search
    // would wrongly find it. OL against OR, and a line with or without such an ending, count as
    // different; only the fourth row holds an equal line and stays unchanged.
    const Case cases[] = {
        {"11;5;1;100;0;0;\r\n", "1;5;1;100;0;0;", "11;5;1;100;0;0;\r\n1;5;1;100;0;0;\r\n"},
        {"1;5;1;100;0;0;OL\r\n", "1;5;1;100;0;0;OR", "1;5;1;100;0;0;OL\r\n1;5;1;100;0;0;OR\r\n"},
        {"1;5;1;100;0;0;OR\r\n", "1;5;1;100;0;0;", "1;5;1;100;0;0;OR\r\n1;5;1;100;0;0;\r\n"},
        {"A\r\n1;5;1;100;0;0;OR\r\n", "1;5;1;100;0;0;OR", "A\r\n1;5;1;100;0;0;OR\r\n"},
        {"", "X", "X\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(appendOperation(QString::fromLatin1(c.list), QString::fromLatin1(c.line)), QString::fromLatin1(c.result))
            << c.list << " + " << c.line;
}

TEST(BeamOperation, WrittenOnceOntoEveryMatchingRow)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("Zova2017.mdb"));
    vx::database::createEmptyDatabase(vx::database::DbKind::Work, path);
    auto db = vx::db::Database::open(path);
    // Two rows share the key 1/2/9/7, so one call has to change both of them.
    for (const char* key : {"1/2/9/7", "1/2/9/7", "1/2/9/3", "1/2/10/0"})
        db->execute(QStringLiteral("INSERT INTO Report1 (s15, m0) VALUES (?, ?)"),
                    {QString::fromLatin1(key), QStringLiteral("OLD;1\r\n")});
    std::vector<QString> lines;
    // The callback holds a reference to lines, which is declared first and so outlives the log.
    vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines.push_back(l.text); });

    EXPECT_TRUE(SetBeamOperation(*db, QStringLiteral("1/2/9"), 0, QStringLiteral("CU;H;1;58;2;3;"), QStringLiteral("U"), log));
    // Repeating the call adds nothing, yet it still counts as success.
    EXPECT_TRUE(SetBeamOperation(*db, QStringLiteral("1/2/9"), 0, QStringLiteral("CU;H;1;58;2;3;"), QStringLiteral("U"), log));
    // Onto a beam a "CU" line is not written, a "CD" line is.
    EXPECT_TRUE(SetBeamOperation(*db, QStringLiteral("1/2/10"), 21, QStringLiteral("CU;B;1;5;2;3;"), QStringLiteral("U"), log));
    // Kind 21 gives the key 1/2/10/0, the last row inserted.
    EXPECT_TRUE(SetBeamOperation(*db, QStringLiteral("1/2/10"), 21, QStringLiteral("CD;B;1;5;2;3;"), QStringLiteral("D"), log));
    // Reading by rowid returns the rows in the order of the inserts above, which the expected list
    // relies on.
    const QStringList m0 = [&] {
        QStringList out;
        auto rs = db->openRecordset(QStringLiteral("SELECT m0 FROM Report1 ORDER BY rowid"),
                                    vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out.append(rs->value(0).toString());
        return out;
    }();
    EXPECT_EQ(m0, (QStringList{"OLD;1\r\nCU;H;1;58;2;3;\r\n", "OLD;1\r\nCU;H;1;58;2;3;\r\n", "OLD;1\r\n",
                               "OLD;1\r\nCD;B;1;5;2;3;\r\n"}));
    EXPECT_TRUE(lines.empty());

    // A failing write is reported; the row keeps its text.
    vx::db::failNthWrite(1);
    EXPECT_FALSE(SetBeamOperation(*db, QStringLiteral("1/2/9"), 0, QStringLiteral("CD;Z;1;1;1;1;"), QStringLiteral("D"), log));
    // Set back right after the failing call, since the setting does not belong to an object that
    // ends with this test.
    vx::db::failNthWrite(0);
    // Side D leads to the key 1/2/9/3, the row the earlier calls left alone.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT m0 FROM Report1 WHERE s15 = '1/2/9/3'")).toString(), QStringLiteral("OLD;1\r\n"));
    ASSERT_EQ(lines.size(), 1u);
    // Only the start is compared, because what follows depends on the error.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error SetBeamOperation: ")));
}

}  // namespace
