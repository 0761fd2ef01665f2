/*
 * Checks the step that replaces article codes in the report tables of a work database by the raw
 * materials named in the store's nomen table. The fixture creates both databases in a temporary
 * folder, the helpers fill them, and rows() reads a report table back as text for comparison. One
 * test follows a full set of rows through the replacement, including the coloured variant it adds
 * to the store. The other checks that an empty store changes nothing and that a failed write
 * leaves both databases as they were.
 */
#include "database/structure_source.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "pricing/materials/raw_materials.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vx::pricing;

namespace {

// The folder is declared first and therefore destroyed last, after the databases inside it are
// closed. The log's callback holds this fixture's address, so a fixture has to stay where it was
// built.
struct RawFixture {
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> work, store;
    QStringList lines;
    vx::model::EngineLog log{[this](const vx::model::LogLine& l) { lines.append(l.text); }};

    RawFixture()
    {
        const QString workPath = folder.filePath(QStringLiteral("Zova2017.mdb"));
        const QString storePath = folder.filePath(QStringLiteral("store.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, storePath);
        work = vx::db::Database::open(workPath);
        store = vx::db::Database::open(storePath);
    }
    void nomen(const char* id, const char* t1, const char* name, int cut = 0)
    {
        // The fixed max_size 6500 and col_all 12 let the test tell a copied column from a reset
        // one: the added variant keeps 6500 but gets a stock of 0.
        store->execute(QStringLiteral("INSERT INTO nomen (nom_N, t1, Name, f_razb, cod_m, Catalog, max_size, col_all) "
                                      "VALUES (?, ?, ?, ?, 'm', 'CAT', 6500, 12)"),
                       {QString::fromLatin1(id), QString::fromLatin1(t1), QString::fromLatin1(name), cut});
    }
    void profile(const char* s0, double a7)
    {
        work->execute(QStringLiteral("INSERT INTO Report1 (s0, s10, s6, a7) VALUES (?, ?, 'm', ?)"),
                      {QString::fromLatin1(s0), QString::fromLatin1(s0), a7});
    }
    void accessory(const char* table, const char* s0, double a7)
    {
        // A table name can't be a bound parameter, so it is joined into the SQL text. The price a4
        // is ten times a7, which ties the later price sum to the quantities inserted here.
        work->execute(QStringLiteral("INSERT INTO ") + QString::fromLatin1(table) +
                          QStringLiteral(" (s0, s11, s12, a7, a4) VALUES (?, ?, 'article', ?, ?)"),
                      {QString::fromLatin1(s0), QString::fromLatin1(s0), a7, a7 * 10});
    }
    // code | name | a7 of each row, in table order.
    QStringList rows(const QString& table, const char* code, const char* name)
    {
        // Ordering by rowid returns the rows in the order they were inserted, so expected lists
        // can be compared by position. An unset name reads as empty text, as in "ART3||8".
        QStringList out;
        auto rs = work->openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"),
                                      vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out.append(rs->value(QString::fromLatin1(code)).toString() + u'|' +
                       rs->value(QString::fromLatin1(name)).toString() + u'|' +
                       QString::number(rs->value(QStringLiteral("a7")).toDouble()));
        return out;
    }
    void standardStore()
    {
        // The second argument, t1, names the article's raw material. ART3 points to a code that is
        // not in the table and ART4 to none at all; only the first of these is reported in the
        // log.
        nomen("ART1", "RAW1", "Article one");
        nomen("RAW1", "", "Raw one");
        nomen("RAW1(WHITE)", "", "Raw one white");
        nomen("ART2", "RAW2(BLUE)", "Article two");
        nomen("RAW2", "", "Raw two", 1);
        nomen("ART3", "MISSING", "Article three");
        nomen("ART4", "", "Article four");
    }
    void standardRows()
    {
        profile("ART1(WHITE)", 5);
        profile("ART2(RED)", 6);
        // The lower-case code must still find ART1. It ends as RAW1(WHITE) and takes the 5 of the
        // first such row in place of its own 7.
        profile("art1(WHITE)", 7);
        profile("ART3", 8);
        profile("ART4(X)", 3);
        // This row already holds a raw material's code. It is not converted, so it keeps its 9 and
        // its empty name although two converted rows end up with the same code.
        profile("RAW1(WHITE)", 9);
        accessory("Report4", "ART2(RED)", 4);
        accessory("Report4", "ART2(RED)", 2);
        accessory("Report5", "ART2", 1);
    }
};

TEST(RawMaterials, RowsTakeTheirRawMaterialAndAgree)
{
    RawFixture f;
    f.standardStore();
    f.standardRows();
    ASSERT_TRUE(ChangeIDwithRAWmaterial(*f.work, *f.store, f.log)) << qPrintable(f.lines.join(u'\n'));
    // The coloured raw material where the store has it; else added from the
    // plain one; rows of one raw material take the first one's unit relation.
    EXPECT_EQ(f.rows(QStringLiteral("Report1"), "s10", "s11"),
              (QStringList{"RAW1(WHITE)|Raw one white|5", "RAW2(RED)|Raw two|6", "RAW1(WHITE)|Raw one white|5",
                           "ART3||8", "ART4(X)||3", "RAW1(WHITE)||9"}));
    EXPECT_EQ(f.rows(QStringLiteral("Report4"), "s11", "s12"),
              (QStringList{"RAW2(RED)|Raw two|4", "RAW2(RED)|Raw two|4"}));
    // The raw material's own colour is not used.
    EXPECT_EQ(f.rows(QStringLiteral("Report5"), "s11", "s12"), (QStringList{"RAW2|Raw two|1"}));
    // The unit price keeps the article's.
    EXPECT_EQ(f.work->scalar(QStringLiteral("SELECT SUM(a4) FROM Report4")).toDouble(), 60);
    // One coloured variant added, with no stock.
    EXPECT_EQ(f.store->scalar(QStringLiteral("SELECT COUNT(*) FROM nomen")).toInt(), 8);
    auto added = f.store->openRecordset(QStringLiteral("SELECT * FROM nomen WHERE nom_N = 'RAW2(RED)'"),
                                        vx::db::RecordsetType::Snapshot);
    ASSERT_FALSE(added->eof());
    EXPECT_EQ(added->value(QStringLiteral("Name")).toString(), QStringLiteral("Raw two"));
    EXPECT_EQ(added->value(QStringLiteral("f_razb")).toInt(), 1);
    EXPECT_EQ(added->value(QStringLiteral("max_size")).toInt(), 6500);
    EXPECT_EQ(added->value(QStringLiteral("col_all")).toDouble(), 0);
    EXPECT_EQ(added->value(QStringLiteral("t1")).toString(), QString());
    EXPECT_EQ(f.lines, (QStringList{"Raw material: MISSING not found!"}));
}

TEST(RawMaterials, NothingChangesWithoutAStoreOrOnAFailure)
{
    {
        RawFixture f;
        f.standardRows();
        // The nomen table is empty here, and that counts as success: the codes simply stay.
        ASSERT_TRUE(ChangeIDwithRAWmaterial(*f.work, *f.store, f.log));
        EXPECT_EQ(f.rows(QStringLiteral("Report1"), "s10", "s11")[1], QStringLiteral("ART2(RED)||6"));
    }
    // Each round lets a different write fail, with fresh databases. Whichever write it is, the
    // call must return false and undo the work rows and the added store row together, leaving the
    // 7 rows of standardStore().
    for (int64_t n : {1, 2, 4, 6}) {
        RawFixture f;
        f.standardStore();
        f.standardRows();
        const QStringList before1 = f.rows(QStringLiteral("Report1"), "s10", "s11");
        const QStringList before4 = f.rows(QStringLiteral("Report4"), "s11", "s12");
        vx::db::failNthWrite(n);
        EXPECT_FALSE(ChangeIDwithRAWmaterial(*f.work, *f.store, f.log)) << n;
        // The failure setting lives outside the fixture, so it is reset before the next round
        // fills its databases.
        vx::db::failNthWrite(0);
        EXPECT_EQ(f.rows(QStringLiteral("Report1"), "s10", "s11"), before1) << n;
        EXPECT_EQ(f.rows(QStringLiteral("Report4"), "s11", "s12"), before4) << n;
        EXPECT_EQ(f.store->scalar(QStringLiteral("SELECT COUNT(*) FROM nomen")).toInt(), 7) << n;
    }
}

}  // namespace
