// Posting document lines to stock and taking them back.

#include "store_fixture.h"

#include "store/documents/stock_posting.h"

namespace vx::store::test {
namespace posting_test {

class StockPostingTest : public StoreFixture {};

struct PostCase {
    const char* name;
    Direction dir;
    int f_razb;
    double startTotal;
    std::vector<std::pair<double, double>> startRemnants;  // razm, Col
    std::vector<DocLine> lines;
    double total;                     // col_all afterwards
    QStringList remnantsAfter;        // razm x Col
};

TEST_F(StockPostingTest, PostingKinds)
{
    const std::vector<PostCase> cases = {
        {"in, ordinary item, 2.5", Direction::In, 0, 0, {}, {line("A", 1, 2.5, "kg")}, 2.5, {}},
        {"in, pieces, new remnant row", Direction::In, 1, 0, {}, {line("A", 3, 6.5)}, 19.5, {"6.5 x 3"}},
        {"in, pieces, existing row", Direction::In, 1, 13, {{6.5, 2}}, {line("A", 3, 6.5)}, 32.5, {"6.5 x 5"}},
        {"out, pieces not in stock", Direction::Out, 1, 0, {}, {line("A", 2, 4.2)}, -8.4, {"4.2 x -2"}},
        {"out, ordinary item", Direction::Out, 0, 10, {}, {line("A", 1, 3)}, 7, {}},
        // 6500 mm / 1000 meets a length typed as 6.5
        {"in, computed length meets typed", Direction::In, 1, 6.5, {{6.5, 1}}, {line("A", 1, 6500 / 1000.0)}, 13, {"6.5 x 2"}},
        {"in, 0.1 * 3 meets 0.3", Direction::In, 1, 0, {{0.3, 1}}, {line("A", 1, 0.1 * 3)}, 0.3, {"0.3 x 2"}},
        {"in, 0.1 + 0.2 reads 0.3", Direction::In, 0, 0, {}, {line("A", 1, 0.1, "kg"), line("A", 1, 0.2, "kg")}, 0.3, {}},
        // Kept to the millionth: an older offcut's 62.5 mm whole, a tie beyond it to the even digit.
        {"in, 0.0625 kept whole", Direction::In, 0, 0, {}, {line("A", 1, 0.0625, "kg")}, 0.0625, {}},
        {"in, total rounded half to even", Direction::In, 0, 0, {}, {line("A", 1, 0.0000625, "kg")}, 0.000062, {}},
        {"in, first of two equal rows", Direction::In, 1, 0, {{2, 1}, {2, 5}}, {line("A", 1, 2)}, 2, {"2 x 2", "2 x 5"}},
        {"in, missing item posts nothing", Direction::In, 0, 0, {}, {line("B", 1, 4)}, 0, {}},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("DELETE FROM nomen"));
        db->execute(QStringLiteral("DELETE FROM razb_col"));
        addItem(QStringLiteral("A"), c.f_razb, c.startTotal);
        for (auto [razm, col] : c.startRemnants)
            addRemnant(QStringLiteral("A"), razm, col);
        StockPosting p(*db);
        p.Update_Col_IN_Sclad(QList<DocLine>(c.lines.begin(), c.lines.end()), c.dir);
        EXPECT_EQ(colAll(QStringLiteral("A")), c.total);
        EXPECT_EQ(remnants(QStringLiteral("A")), c.remnantsAfter);
        EXPECT_FALSE(readNomen(*db, QStringLiteral("B")).has_value());
    }
}

TEST_F(StockPostingTest, ReversalUndoesPostingBothWays)
{
    for (Direction dir : {Direction::In, Direction::Out}) {
        db->execute(QStringLiteral("DELETE FROM nomen"));
        db->execute(QStringLiteral("DELETE FROM razb_col"));
        addItem(QStringLiteral("A"), 1, 12);
        addRemnant(QStringLiteral("A"), 3, 4);
        addItem(QStringLiteral("K"), 0, 2, QStringLiteral("kg"));
        const QList<DocLine> lines = {line("A", 4, 3), line("K", 1, 2.5, "kg"), line("A", 1, 1.25)};
        StockPosting p(*db);
        p.Update_Col_IN_Sclad(lines, dir);
        p.Back_Col_IN_Sclad(lines, dir);
        p.purgeEmptyRemnants(true);
        EXPECT_EQ(colAll(QStringLiteral("A")), 12);
        EXPECT_EQ(colAll(QStringLiteral("K")), 2);
        EXPECT_EQ(remnants(QStringLiteral("A")), QStringList{"3 x 4"});
    }
}

TEST_F(StockPostingTest, UnroundedTotalForPlanDocuments)
{
    addItem(QStringLiteral("K"), 0, 0, QStringLiteral("kg"));
    StockPosting p(*db, false);
    p.Update_Col_IN_Sclad({line("K", 1, 0.0625, "kg")}, Direction::In);
    EXPECT_EQ(colAll(QStringLiteral("K")), 0.0625);
}

TEST_F(StockPostingTest, BelowZeroNamesWhatWasTakenUnderZero)
{
    addItem(QStringLiteral("A"), 1, 6);
    addRemnant(QStringLiteral("A"), 6, 1);
    addItem(QStringLiteral("K"), 0, -5, QStringLiteral("kg"));  // already below zero
    addItem(QStringLiteral("L"), 0, 10, QStringLiteral("kg"));
    StockPosting p(*db);
    p.Update_Col_IN_Sclad({line("A", 2, 6), line("L", 1, 3, "kg")}, Direction::Out);
    p.Update_Col_IN_Sclad({line("K", 1, 1, "kg")}, Direction::In);  // raised, still below zero: not named
    const QList<StockBelowZero> b = p.belowZero();
    ASSERT_EQ(b.size(), 2);
    EXPECT_TRUE(b[0].remnant);
    EXPECT_EQ(b[0].razm, 6);
    EXPECT_EQ(b[0].value, -1);
    EXPECT_FALSE(b[1].remnant);
    EXPECT_EQ(b[1].nom_N, QStringLiteral("A"));
    EXPECT_EQ(b[1].value, -6);
}

TEST_F(StockPostingTest, PurgeRemovesEmptyRows)
{
    addItem(QStringLiteral("A"), 1);
    addRemnant(QStringLiteral("A"), 2, 0);
    addRemnant(QStringLiteral("A"), 0, 3);
    addRemnant(QStringLiteral("A"), 3, -1);
    StockPosting p(*db);
    p.purgeEmptyRemnants(false);
    EXPECT_EQ(remnants(QStringLiteral("A")), (QStringList{"0 x 3", "3 x -1"}));
    p.purgeEmptyRemnants(true);
    EXPECT_EQ(remnants(QStringLiteral("A")), QStringList{"3 x -1"});
}

TEST(StoreTables, DatesAndPositionalItems)
{
    EXPECT_EQ(storeDateText(QDate(2017, 3, 5)), QStringLiteral("05.03.2017"));
    EXPECT_EQ(parseStoreDate(QStringLiteral("05.03.2017")), QDate(2017, 3, 5));
    EXPECT_FALSE(parseStoreDate(QStringLiteral("5.3.2017")).isValid());
    EXPECT_FALSE(parseStoreDate(QStringLiteral("31.02.2017")).isValid());
    EXPECT_EQ(storeDateText(QDate()), QString());
}

TEST_F(StockPostingTest, ItemsKeepTheirColumnOrder)
{
    NomenRow r;
    r.nom_N = QStringLiteral("P1(12)");
    r.Name = QStringLiteral("Profile");
    r.f_razb = 1;
    r.col_all = 4.5;
    r.cod_m = QStringLiteral("m");
    r.Catalog = QStringLiteral("cat");
    r.Krit_Col = 2;
    r.comment = QStringLiteral("c");
    r.max_size = 6500;
    r.min_size = 250;
    r.Group = QStringLiteral("g");
    r.t1 = QStringLiteral("raw");
    insertNomen(*db, r);
    const auto back = readNomen(*db, QStringLiteral("p1(12)"));
    ASSERT_TRUE(back);
    EXPECT_EQ(nomenValues(*back), nomenValues(r));
    const vx::db::TableDef def = db->tableDef(QStringLiteral("nomen"));
    QStringList names;
    for (const auto& f : def.fields)
        names << f.name;
    EXPECT_EQ(names.join(u','), QStringLiteral("nom_N,Name,f_razb,col_all,cod_m,del_flag,Catalog,Krit_Col,comment,"
                                               "max_size,min_size,Group,t1,t2,i1,i2"));
    EXPECT_THROW(insertNomen(*db, r), vx::db::DbError);  // the unique key
}

}  // namespace posting_test
}  // namespace vx::store::test
