/*
 * Checks how Piece_Text writes one piece and how OptimaPlanWriter turns bars into plan rows. Each
 * writer test puts piece rows of profile P1 into a work database, lets loadProfile read them,
 * hands bars over through writeBar and then looks at the writer's rows, scrap and errors or, after
 * store, at the tables. The order matters: a bar of a profile that was not loaded is refused, and
 * bars reach the tables with store. Lengths and room carry the allowance given to the writer, so
 * 1012 with an allowance of 12 stands for a piece of 1000 mm.
 */
#include "production/optimisation/plan_writer.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "print_string_list.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vx::production;


namespace {

TEST(PieceText, OneEntryPerPiece)
{
    // The pair case points at this string, so it has to outlive the table. A null pointer stands
    // for a piece without a partner, whose entry then has a single pair of brackets.
    const QString b = QStringLiteral("B");
    struct Case {
        const char* name;
        QVariant A1, A2;
        const QString* second;
        QChar separator;
        // An angle without a value leaves its place between the slashes empty instead of reading
        // 0. The two spaces after the semicolon belong to the entry, so entries can be strung
        // together without a separator.
        QString entry;
    } cases[] = {
        {"single", 45, 90, nullptr, u'.', "1234mm/45/90(A);  "},
        {"pair", 45, 90, &b, u'.', "1234mm/45/90(A)(B);  "},
        {"fraction with comma", 22.5, 90, nullptr, u',', "1234mm/22,5/90(A);  "},
        {"fraction with point", 22.5, 67.5, nullptr, u'.', "1234mm/22.5/67.5(A);  "},
        {"empty angle", QVariant(), 90, nullptr, u'.', "1234mm//90(A);  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Piece_Text(1234, c.A1, c.A2, QStringLiteral("A"), c.second, c.separator), c.entry) << c.name;
}

class PlanWriterTest : public ::testing::Test {
protected:
    // Declared before the database, so it is destroyed after it: the file is closed while its
    // folder still exists.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> work;

    void SetUp() override
    {
        const QString path = folder.filePath(QStringLiteral("Zova2017.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, path);
        work = vx::db::Database::open(path);
    }

    // Adds a row for P1 with a0 as the length, a5 as the number of pieces and the fixed angles 90
    // and 45. The arguments come in another order than the columns, s25 before s5 and s6, so that
    // the unpaired tests can leave the last two out.
    void piece(const char* table, const QString& s3, double a0, double a5, const QString& s4 = {},
               const QString& s25 = {}, const QString& s5 = {}, const QString& s6 = {})
    {
        work->execute(QStringLiteral("INSERT INTO %1 (s0, s3, s4, s5, s6, s25, a0, a1, a2, a5, a6) "
                                     "VALUES ('P1', ?, ?, ?, ?, ?, ?, 90, 45, ?, 0)")
                          .arg(QLatin1String(table)),
                      {s3, s4, s5, s6, s25, a0, a5});
    }

    // Gives one string per record with the cells joined by a bar sign. Doubles go through
    // QString::number, so 1000.0 reads 1000 and expected texts need no decimals; it keeps six
    // significant digits, enough for the lengths used here.
    QStringList dump(const char* sql)
    {
        QStringList out;
        auto rs = work->openRecordset(QString::fromLatin1(sql), vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    // Takes lengths and room with the allowance already in them. The rest a0 and the scrap flag
    // are passed on as given; they are not worked out from the pieces.
    static OptimaBar bar(std::vector<int32_t> lengths, int32_t room, int32_t a0, bool scrap)
    {
        OptimaBar b;
        for (int32_t l : lengths)
            b.pieces.push_back({0, l});
        b.room = room;
        b.a0 = a0;
        b.scrap = scrap;
        return b;
    }
};

// Two rows of one length: the first is used up before the second; the bar
// carries the saw tags of its last piece.
TEST_F(PlanWriterTest, BarRowsCountOffPiecesInOrderAndListTheirTexts)
{
    // Both 1000 mm rows answer to a length of 1012. r1 has one piece and r2 two, so the first bar
    // takes r1 and one of r2, and the second bar takes the last of r2.
    piece("Report6", "r1", 1000, 1, {}, "G;1001;D");
    piece("Report6", "r2", 1000, 2, "1/2/3/4/0/0/0/0/0/0/0", "G;1002;U");
    piece("Report6", "r3", 500, 1, {}, "X");
    OptimaPlanWriter writer(false, 12);
    writer.loadProfile(*work, QStringLiteral("P1"));
    ASSERT_TRUE(writer.writeBar(QStringLiteral("P1"), bar({1012, 1012, 512}, 6012, 3464, false)));
    ASSERT_TRUE(writer.writeBar(QStringLiteral("P1"), bar({1012}, 6012, 4988, false)));
    QString error;
    ASSERT_TRUE(writer.store(*work, &error)) << error.toStdString();
    // The a3 column is the room without the allowance, 6012 - 12 = 6000, while a0 is stored as
    // handed over. A piece adds to m1 only if its s4 is filled, so the three pieces of the first
    // bar give one entry there.
    EXPECT_EQ(dump("SELECT s0, a0, A1, a3, m0, m1, s14 FROM Report ORDER BY rowid"),
              (QStringList{"P1|3464|3|6000|1000mm/90/45(r1);  1000mm/90/45(r2);  500mm/90/45(r3);  "
                           "|1000mm/90/45(1/2/3/4/0/0/0/0/0/0/0);  |X",
                           "P1|4988|1|6000|1000mm/90/45(r2);  |1000mm/90/45(1/2/3/4/0/0/0/0/0/0/0);  |G;1002;U"}));
    EXPECT_EQ(dump("SELECT s3, a6 FROM Report6 ORDER BY rowid"), (QStringList{"r1|0", "r2|0", "r3|0"}));
}

TEST_F(PlanWriterTest, PairedBarsListBothPiecesOfEachPair)
{
    // With true the writer reads Report60 and stores to Report0. s3 and s5 make the two brackets
    // in m0, s4 and s6 those in m1; the second row has neither s4 nor s6, so it adds nothing to
    // m1. The allowance is 10 here: 1244 is 1234 mm.
    piece("Report60", "A", 1234, 1, "k1", {}, "B", "k2");
    piece("Report60", "C", 700, 1, {}, {}, "D");
    OptimaPlanWriter writer(true, 10);
    writer.loadProfile(*work, QStringLiteral("P1"));
    ASSERT_TRUE(writer.writeBar(QStringLiteral("P1"), bar({1244, 710}, 6010, 4036, false)));
    ASSERT_TRUE(writer.store(*work, nullptr));
    EXPECT_EQ(dump("SELECT m0, m1 FROM Report0"),
              QStringList{"1234mm/90/45(A)(B);  700mm/90/45(C)(D);  |1234mm/90/45(k1)(k2);  "});
    EXPECT_TRUE(dump("SELECT s0 FROM Report").isEmpty());
}

TEST_F(PlanWriterTest, ShortRestsAddToScrap)
{
    struct Case {
        const char* name;
        int32_t a0;
        bool scrap;
        int64_t added;
    } cases[] = {
        {"rest of Lmin kept", 300, false, 0},
        {"rest below Lmin", 299, true, 299},
        {"rest below zero", 0, true, 0},
    };
    for (const Case& c : cases) {
        // The writer of the case before has its own count of pieces, so each case starts with one
        // fresh row and a new writer, and scrap starts from 0 again.
        work->execute(QStringLiteral("DELETE FROM Report6"));
        piece("Report6", "r", 1000, 1);
        OptimaPlanWriter writer(false, 12);
        writer.loadProfile(*work, QStringLiteral("P1"));
        ASSERT_TRUE(writer.writeBar(QStringLiteral("P1"), bar({1012}, 1312, c.a0, c.scrap))) << c.name;
        EXPECT_EQ(writer.scrap(), c.added) << c.name;
        EXPECT_EQ(writer.rows().at(0).a0, c.a0) << c.name;
    }
}

TEST_F(PlanWriterTest, ABarWithoutItsPiecesCountsNothingOff)
{
    piece("Report6", "r1", 1000, 1);
    OptimaPlanWriter writer(false, 12);
    writer.loadProfile(*work, QStringLiteral("P1"));
    // Two pieces of 1000 mm are asked for and there is one. The refusal has to give back the piece
    // already found for the first length, which the last line of the test proves by using it.
    EXPECT_FALSE(writer.writeBar(QStringLiteral("P1"), bar({1012, 1012}, 6012, 3964, false)));
    EXPECT_FALSE(writer.writeBar(QStringLiteral("P2"), bar({1012}, 6012, 4988, false)));
    EXPECT_EQ(writer.errors(), (QStringList{"P1: no piece of 1000 mm left", "P2: the pieces were not read"}));
    EXPECT_TRUE(writer.rows().empty());
    // The piece is still there for a bar that fits.
    EXPECT_TRUE(writer.writeBar(QStringLiteral("P1"), bar({1012}, 6012, 4988, false)));
}

TEST_F(PlanWriterTest, ARunStoresEveryPieceOnABar)
{
    const double lengths[] = {2400, 1800, 1800, 1200, 900, 900, 650, 400};
    const double counts[] = {2, 1, 3, 4, 2, 1, 5, 3};
    for (size_t i = 0; i < std::size(lengths); ++i)
        piece("Report6", QStringLiteral("r%1").arg(i), lengths[i], counts[i]);
    std::vector<OptimaPieceRow> rowsByA0;
    // The optimiser gets its rows by rising length, and rows of equal length, such as the two of
    // 1800, in the order they were added.
    for (const QString& r : dump("SELECT a0, a5 FROM Report6 ORDER BY a0, rowid")) {
        const QStringList cells = r.split(u'|');
        rowsByA0.push_back({cells[0].toDouble(), cells[1].toDouble()});
    }
    OptimaPlanWriter writer(false, 12);
    writer.loadProfile(*work, QStringLiteral("P1"));
    std::vector<OptimaOffcutRow> offcuts;
    OptimaTotals totals;
    const OptimaProfileResult result = Optima_ID(QStringLiteral("P1"), rowsByA0, {}, offcuts, totals, writer);
    ASSERT_EQ(result.status, OptimaProfileStatus::Completed);
    ASSERT_TRUE(writer.store(*work, nullptr));
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT count(*) FROM Report")).toInt(), result.bars);
    // The counts add up to 2 + 1 + 3 + 4 + 2 + 1 + 5 + 3 = 21, so no piece is lost or placed twice
    // in number.
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT sum(A1) FROM Report")).toInt(), 21);
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT count(*) FROM Report6 WHERE a6 <> 0")).toInt(), 0);
    EXPECT_EQ(writer.scrap(), result.scrap);
}

TEST_F(PlanWriterTest, AFailedStoreStoresNothing)
{
    piece("Report6", "r1", 1000, 2);
    piece("Report6", "r2", 500, 1);
    // A row of an earlier plan, which must survive both the failed stores and the one that
    // succeeds.
    work->execute(QStringLiteral("INSERT INTO Report (s0, a0) VALUES ('earlier', 5)"));
    OptimaPlanWriter writer(false, 12);
    writer.loadProfile(*work, QStringLiteral("P1"));
    ASSERT_TRUE(writer.writeBar(QStringLiteral("P1"), bar({1012, 1012}, 6012, 3964, false)));
    ASSERT_TRUE(writer.writeBar(QStringLiteral("P1"), bar({512}, 6012, 5488, false)));
    const QStringList plan = dump("SELECT s0, a0 FROM Report ORDER BY rowid");
    const QStringList pieces = dump("SELECT s3, a6 FROM Report6 ORDER BY rowid");
    // Each write of the store fails in turn until none is left to fail.
    int failed = 0;
    // The same writer is stored again after each failure, so a failed store must also leave the
    // writer's own rows intact. The first n beyond the number of writes lets the store succeed and
    // ends the loop; the limit of 100 stops it if that never happens.
    for (int n = 1; n < 100; ++n) {
        vx::db::failNthWrite(n);
        QString error;
        const bool stored = writer.store(*work, &error);
        // Switched off before anything is checked, so that the fault cannot reach later work.
        vx::db::failNthWrite(0);
        if (stored)
            break;
        ++failed;
        EXPECT_FALSE(error.isEmpty()) << n;
        EXPECT_EQ(dump("SELECT s0, a0 FROM Report ORDER BY rowid"), plan) << n;
        EXPECT_EQ(dump("SELECT s3, a6 FROM Report6 ORDER BY rowid"), pieces) << n;
    }
    EXPECT_GE(failed, 4);  // two bar rows and two piece rows at least
    EXPECT_EQ(dump("SELECT s0, a0 FROM Report ORDER BY rowid"), (QStringList{"earlier|5", "P1|3964", "P1|5488"}));
    EXPECT_EQ(dump("SELECT s3, a6 FROM Report6 ORDER BY rowid"), (QStringList{"r1|0", "r2|0"}));
}

}  // namespace
