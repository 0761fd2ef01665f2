// The optimised prime-cost sheet over small cutting plans: full-length bars
// and the sums of what was not cut, the pieces and the rests below them,
// each block's place, texts and totals, a currency without a rate, and each
// block's own error line.

#include "cost_sheet_fixture.h"

#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "platform/settings/settings_store.h"

namespace vx::reports::cost_sheet_test {
namespace optimised_sheet_test {

class OptimisedSheet : public CostSheetFixture {
protected:
    void SetUp() override
    {
        CostSheetFixture::SetUp();
        services.logWarning = [this](const QString& m, int32_t code) { warnings << QStringLiteral("%1 %2").arg(code).arg(m); };
    }

    // A profile piece of Report1 of the given metres at a price per metre.
    void profile(const QString& code, double metres, double price, const QVariantMap& more = {})
    {
        QVariantMap row{{"s0", code},  {"s1", QString(code + QStringLiteral(" name"))}, {"s2", "line"}, {"s6", "m"},
                        {"s7", "EUR"}, {"a0", 1}, {"a5", metres}, {"a6", 1}, {"a7", price}, {"a8", metres * price},
                        {"a9", metres}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            row.insert(it.key(), it.value());
        add("Report1", row);
    }
    // An accessory row of an accessory table, bought by the metre.
    void accessory(const QString& table, const QString& code, double metres, double price, const QVariantMap& more = {})
    {
        QVariantMap row{{"s0", code}, {"s1", QString(code + QStringLiteral(" name"))}, {"s2", "m"}, {"s7", "m"},
                        {"s4", "EUR"}, {"a0", 1}, {"a3", metres}, {"a4", price}, {"a7", 1}, {"a8", metres * price},
                        {"a14", 1}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            row.insert(it.key(), it.value());
        add(table, row);
    }
    // count bars of the plan table (Report single, Report0 paired) of the
    // given length, each leaving the given rest.
    void cut(const char* table, const QString& code, double length, double rest, int count)
    {
        for (int i = 0; i < count; ++i)
            add(QLatin1String(table), {{"s0", code}, {"a3", length}, {"a0", rest}});
    }

    SheetPos& pos() { return run.pos(QStringLiteral("PrCost")); }
    // The three blocks as the report run calls them.
    WriterResult writeSheet()
    {
        SheetRegistry registry;
        registerOptimisedCostSheet(registry, services);
        return (*registry.writer(QStringLiteral("PrCost")))(run, pos());
    }
    // Cells of a row, blanks trimmed.
    QStringList cells(int row, int last = 19)
    {
        QStringList out = rowTexts(pos(), row, last);
        for (QString& c : out)
            c = c.trimmed();
        return out;
    }
    // The given columns of a row, joined by "|".
    QString pick(int row, std::initializer_list<int> columns)
    {
        const QStringList all = cells(row);
        QStringList out;
        for (int c : columns)
            out << all.at(c);
        return out.join(u'|');
    }
    // Rows first..last that hold anything, as "row:" and the given columns.
    QStringList used(int first, int last, std::initializer_list<int> columns)
    {
        QStringList out;
        for (int r = first; r <= last; ++r) {
            if (cells(r).join(QString()).isEmpty())
                continue;
            out << QStringLiteral("%1:").arg(r) + pick(r, columns);
        }
        return out;
    }

    QStringList warnings;
};

TEST_F(OptimisedSheet, FullLengthBarsOfAProfile)
{
    struct Case {
        const char* name;
        int single;
        int paired;
        double length;
        QVariantMap more;
        // Row 4 (code, quantity, unit, bars, bar length, its unit, factor,
        // price quantity, price unit, per, amount, group %, with group), then
        // the total row's label and totals.
        QString row4;
        QString totalRow;
    } cases[] = {
        {"seven single bars", 7, 0, 6000, {}, "P|42|m|7|6|m|1|42|m|EUR/m|105|0|105", "T22|105|105"},
        {"and three paired bars", 7, 3, 6000, {}, "P|78|m|13|6|m|1|78|m|EUR/m|195|0|195", "T22|195|195"},
        {"a price unit that is not m", 7, 0, 6000, {{"s6", "kg"}, {"a6", 1.2}},
         "P|42|m|7|6|m|1.2|50.4|kg|EUR/kg|126|0|126", "T22|126|126"},
        {"a group percentage", 7, 0, 6000, {{"a13", 5}}, "P|42|m|7|6|m|1|42|m|EUR/m|105|5|110.25", "T22|105|110.25"},
        // Only shorter stock bars: the pieces cost them, this block nothing.
        {"bars of another length", 7, 0, 5000, {}, QString(), "T22|0|0"},
        // Not cut: the bill of materials' sums, without bar columns.
        {"no bars", 0, 0, 6000, {}, "P|3|m||||1|3|m|EUR/m|7.5|0|7.5", "T22|7.5|7.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workDb->execute(QStringLiteral("DELETE FROM Report1"));
        workDb->execute(QStringLiteral("DELETE FROM Report"));
        workDb->execute(QStringLiteral("DELETE FROM Report0"));
        freshRun();
        profile(QStringLiteral("P"), 3, 2.5, c.more);
        cut("Report", QStringLiteral("P"), c.length, 100, c.single);
        cut("Report0", QStringLiteral("P"), c.length, 100, c.paired);
        EXPECT_EQ(Print_Self_Price1opt(run, pos(), services).status, WriterResult::Status::Written);
        if (c.row4.isEmpty()) {
            EXPECT_EQ(pick(4, {11, 12, 17}), c.totalRow);
            EXPECT_EQ(pos().row, 5);
        } else {
            EXPECT_EQ(pick(4, {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 16, 17}), c.row4);
            // The group percentage is a number cell, as in the plain prime cost.
            EXPECT_EQ(cell(pos(), 16, 4).typeId(), QMetaType::Double);
            EXPECT_EQ(pick(5, {11, 12, 17}), c.totalRow);
            EXPECT_EQ(pos().row, 6);
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
}

TEST_F(OptimisedSheet, AccessoryBarsArePricedFromTheBarsAlone)
{
    // Sums of 999 in the bill of materials play no part.
    accessory(QStringLiteral("Report4"), QStringLiteral("A"), 999, 1, {{"a8", 999}, {"s7", "m"}, {"a4", 2.5}});
    cut("Report", QStringLiteral("A"), 6000, 100, 3);
    EXPECT_EQ(Print_Self_Price1opt(run, pos(), services).status, WriterResult::Status::Written);
    EXPECT_EQ(pick(4, {0, 2, 3, 4, 5, 7, 8, 12}), QStringLiteral("A|18|m|3|6|1|18|45"));
    EXPECT_EQ(pick(5, {11, 12}), QStringLiteral("T22|45"));
}

TEST_F(OptimisedSheet, EveryFullBarOfAnArticleIsCostedOnce)
{
    struct Case {
        const char* name;
        std::function<void()> fill;
        QStringList rows;  // code, bars, amount of the data rows; then the total
    } cases[] = {
        {"a profile with two unit prices",
         [this] {
             profile(QStringLiteral("P"), 1, 2.5);
             profile(QStringLiteral("P"), 1, 3);
             cut("Report", QStringLiteral("P"), 6000, 100, 7);
         },
         {"4:P|7|105", "5:|T22|105"}},
        {"an accessory of the construction and of a sill",
         [this] {
             accessory(QStringLiteral("Report4"), QStringLiteral("A"), 1, 2.5);
             accessory(QStringLiteral("Report10"), QStringLiteral("A"), 1, 2.5);
             cut("Report", QStringLiteral("A"), 6000, 100, 3);
         },
         {"4:A|3|45", "5:|T22|45"}},
        {"a kit accessory cut single and paired",
         [this] {
             accessory(QStringLiteral("Report5"), QStringLiteral("K"), 1, 2.5);
             cut("Report", QStringLiteral("K"), 6000, 100, 3);
             cut("Report0", QStringLiteral("K"), 6000, 100, 1);
         },
         {"4:K|5|75", "5:|T22|75"}},
        {"a profile again among the accessories",
         [this] {
             profile(QStringLiteral("P"), 1, 2.5);
             accessory(QStringLiteral("Report4"), QStringLiteral("p"), 1, 9);
             cut("Report", QStringLiteral("P"), 6000, 100, 2);
         },
         {"4:P|2|30", "5:|T22|30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Report1", "Report4", "Report5", "Report10", "Report", "Report0"})
            workDb->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        freshRun();
        c.fill();
        EXPECT_EQ(Print_Self_Price1opt(run, pos(), services).status, WriterResult::Status::Written);
        QStringList rows;
        for (const QString& r : used(4, 8, {0, 4, 12}))
            rows << r;
        // The total row shows its label in column 11.
        if (!rows.isEmpty())
            rows.last() = QStringLiteral("%1:|%2|%3").arg(pos().row - 1).arg(cells(pos().row - 1).at(11),
                                                                             cells(pos().row - 1).at(12));
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(OptimisedSheet, PlacementOfTheFirstBlock)
{
    profile(QStringLiteral("P"), 3, 2.5);
    // A first call makes the sheet: title, headings, rows from row 4, the total below.
    EXPECT_EQ(Print_Self_Price1opt(run, pos(), services).status, WriterResult::Status::Written);
    EXPECT_EQ(cells(0).at(0), QStringLiteral("T212;15"));
    QStringList headings;
    for (int n = 3; n <= 20; ++n)
        headings << QStringLiteral("T%1").arg(n);
    headings << QStringLiteral("T16") << QStringLiteral("T344");
    EXPECT_EQ(cells(3), headings);
    EXPECT_EQ(cells(4).at(0), QStringLiteral("P"));
    EXPECT_EQ(cells(4).at(19), QStringLiteral("P name"));
    EXPECT_EQ(cells(5).at(11), QStringLiteral("T22"));
    EXPECT_EQ(pos().row, 6);

    // Given row 10 of a sheet already made: no title or headings, rows from 11.
    freshRun();
    ASSERT_TRUE(run.takeSheet(QStringLiteral("PrCost"), pos()));
    pos().row = 10;
    EXPECT_EQ(Print_Self_Price1opt(run, pos(), services).status, WriterResult::Status::Written);
    EXPECT_EQ(used(0, 20, {0, 11}), (QStringList{"11:P|EUR/m", "12:|T22"}));
    EXPECT_EQ(pos().row, 13);
}

TEST_F(OptimisedSheet, TheThreeBlocksOneBelowTheOther)
{
    profile(QStringLiteral("P"), 3, 2.5);
    // One full bar leaving 2000; two bars of 2500 leaving 100, too short to keep.
    cut("Report", QStringLiteral("P"), 6000, 2000, 1);
    cut("Report", QStringLiteral("P"), 2500, 100, 2);
    EXPECT_EQ(writeSheet().status, WriterResult::Status::Written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(used(3, 30, {0, 2, 4, 5, 11, 12}),
              (QStringList{"3:T3|T5|T7|T8|T14|T15", "4:P|6|1|6|EUR/m|15", "5:||||T22|15",
                           "8:T24|||||", "9:T25|T27|T29|T30|T36|T37", "10:P||2|2.5|EUR/m|12.5", "11:||||T44|12.5",
                           "14:T46|||||", "15:T47|T49|T51|T52|T58|T59", "16:P||1|2|EUR/m|5", "17:||||T66|5"}));
    EXPECT_EQ(cells(9).at(19), QStringLiteral("T344"));
    EXPECT_EQ(cells(15).at(19), QStringLiteral("T344"));
    EXPECT_EQ(pos().row, 18);
}

TEST_F(OptimisedSheet, NothingToCostStillGivesTheTotalAndTheBlocksBelow)
{
    EXPECT_EQ(writeSheet().status, WriterResult::Status::Written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(used(0, 10, {0, 11, 12, 13, 17, 18}), (QStringList{"0:T212;15|||||", "3:T3|T14|T15|T16|T20|T16",
                                                                 "4:|T22|0|EUR|0|EUR"}));
    // The pieces and the rests with nothing each move on by one row.
    EXPECT_EQ(pos().row, 7);
}

TEST_F(OptimisedSheet, PricesOfCountedAndAreaMaterials)
{
    // A kit priced in another currency, already converted.
    add("Report2", {{"s0", "KIT"}, {"s1", QString(60, u'k')}, {"s2", "n"}, {"s4", "USD"}, {"s8", "cat"}, {"a4", 10},
                    {"a5", 1}, {"a8", 30}, {"a9", 2}, {"a13", 7}});
    // Glass packs: a price per m2 and a formula per piece, with a group percentage.
    add("Report3", {{"s0", "GP1"}, {"s1", "4-16-4"}, {"s2", "EUR"}, {"s7", "40"}, {"a0", 0.5}, {"a2", 2}, {"a3", 40},
                    {"a10", 1}, {"a13", 5}});
    add("Report3", {{"s0", "GP2"}, {"s1", "4-16-4 S"}, {"s2", "EUR"}, {"s7", "S*10"}, {"a0", 0.5}, {"a2", 1},
                    {"a3", 10}, {"a10", 1}});
    add("Report7", {{"s0", "G4"}, {"s1", "Float 4"}, {"s2", "EUR"}, {"s7", "p"}, {"a0", 1}, {"a2", 1}, {"a3", 5},
                    {"a10", 1}});
    // A blind stands with the glazing accessories, by code.
    add("Report11", {{"s0", "B1"}, {"s1", "Blind"}, {"s2", "EUR"}, {"s7", "25"}, {"a0", 2}, {"a2", 1}, {"a3", 50},
                     {"a10", 1}});
    accessory(QStringLiteral("Report8"), QStringLiteral("B2"), 2, 1);
    add("Report13", {{"s0", "N1"}, {"s1", "Net"}, {"s2", "EUR"}, {"s7", "12"}, {"a0", 1}, {"a2", 1}, {"a3", 12},
                     {"a10", 1}});
    EXPECT_EQ(Print_Self_Price1opt(run, pos(), services).status, WriterResult::Status::Written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // code, name, quantity, unit, price quantity, price unit, unit price, per, amount, group %, with group, long text
    EXPECT_EQ(used(4, 12, {0, 1, 2, 3, 8, 9, 10, 11, 12, 16, 17}),
              (QStringList{"4:KIT|" + QString(40, u'k') + "|2|n|2|n|10|USD/pcs|30|0|30",
                           "5:GP1|4-16-4|1|m2|1|m2|40|EUR/m2|40|0|40", "6:GP2|4-16-4 S|0.5|m2|0.5|m2|S*10|EUR|10|0|10",
                           "7:G4|Float 4|1|m2|1|m2|p|EUR|5|0|5", "8:B1|Blind|2|m2|2|m2|25|EUR/m2|50|0|50",
                           "9:B2|B2 name|2|m|2|m|1|EUR/m|2|0|2", "10:N1|Net|1|m2|1|m2|12|EUR/m2|12|0|12",
                           "11:|||||||T22|149||149"}));
    // The single glass's text stands as its long text too.
    EXPECT_EQ(cells(7).at(19), QStringLiteral("Float 4"));
    // Unit prices are number cells; a formula or another text stays text.
    for (int r : {4, 5, 8, 9, 10})
        EXPECT_EQ(cell(pos(), 10, r).typeId(), QMetaType::Double) << r;
    for (int r : {6, 7})
        EXPECT_EQ(cell(pos(), 10, r).typeId(), QMetaType::QString) << r;
}

TEST_F(OptimisedSheet, PiecesLieBetweenTheShortestUsableAndTheStockLength)
{
    struct Case {
        double length;
        QString row;  // bars and bar length of the piece row; empty: none
    } cases[] = {{6000, QString()}, {5999, "2|5.999"}, {2500, "2|2.5"}, {300, "2|0.3"}, {299, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        workDb->execute(QStringLiteral("DELETE FROM Report"));
        workDb->execute(QStringLiteral("DELETE FROM Report1"));
        freshRun();
        profile(QStringLiteral("P"), 3, 2.5, {{"a13", 4}});
        cut("Report", QStringLiteral("P"), c.length, 0, 2);
        EXPECT_EQ(Print_Self_Price1optPieces(run, pos(), services).status, WriterResult::Status::Written);
        if (c.row.isEmpty()) {
            EXPECT_EQ(pos().row, 1);
            continue;
        }
        EXPECT_EQ(pick(4, {4, 5}), c.row);
        EXPECT_EQ(pos().row, 6);
    }
}

TEST_F(OptimisedSheet, APieceRowAsTheExampleGivesIt)
{
    profile(QStringLiteral("P"), 3, 2.5, {{"a13", 4}});
    cut("Report", QStringLiteral("P"), 2500, 0, 2);
    cut("Report", QStringLiteral("P"), 6000, 0, 1);
    EXPECT_EQ(Print_Self_Price1optPieces(run, pos(), services).status, WriterResult::Status::Written);
    EXPECT_EQ(used(0, 10, {0, 4, 5, 7, 8, 12, 16, 17}),
              (QStringList{"2:T24|||||||", "3:T25|T29|T30|T32|T33|T37|T41|T42", "4:P|2|2.5|1|5|12.5|4|13",
                           "5:|||||12.5||13"}));
    EXPECT_EQ(pick(5, {11, 12, 13, 17, 18}), QStringLiteral("T44|12.5|EUR|13|EUR"));
}

TEST_F(OptimisedSheet, StickLengthsAreTheOptimisationsOwn)
{
    // The store keeps P as bars of 6500 with pieces from 1000 on.
    services.maxStickLength = [](const QString& code) { return code == QLatin1String("P") ? 6500 : 6000; };
    services.minStickLength = [](const QString& code) { return code == QLatin1String("P") ? 1000 : 300; };
    profile(QStringLiteral("P"), 3, 2.5);
    cut("Report", QStringLiteral("P"), 6500, 1000, 1);
    cut("Report", QStringLiteral("P"), 6000, 999, 2);
    cut("Report", QStringLiteral("P"), 999, 0, 4);
    EXPECT_EQ(writeSheet().status, WriterResult::Status::Written);
    // The 6500 bar is full, the 6000 bars are pieces, the 999 ones neither,
    // and no rest is longer than 1000.
    EXPECT_EQ(used(4, 20, {0, 4, 5, 11}), (QStringList{"4:P|1|6.5|EUR/m", "5:|||T22", "8:T24|||", "9:T25|T29|T30|T36",
                                                       "10:P|2|6|EUR/m", "11:|||T44"}));
    EXPECT_EQ(pos().row, 13);
}

TEST_F(OptimisedSheet, PriceQuantityOfAPieceIsNotRounded)
{
    // 5 m at 1.0625 kg/m: 5.3125 kg, which three decimals would make 5.312.
    profile(QStringLiteral("P"), 3, 1, {{"s6", "kg"}, {"a6", 1.0625}});
    cut("Report", QStringLiteral("P"), 2500, 0, 2);
    EXPECT_EQ(Print_Self_Price1optPieces(run, pos(), services).status, WriterResult::Status::Written);
    EXPECT_EQ(pick(4, {2, 3, 7, 8, 9}), QStringLiteral("||1.0625|5.3125|kg"));
}

TEST_F(OptimisedSheet, RestsLongerThanTheShortestUsable)
{
    struct Case {
        double rest;
        int bars;
        double percent;
        QString row;  // bars, rest length, price quantity, amount, with group; empty: none
    } cases[] = {
        {300, 1, 0, QString()},
        {301, 1, 0, "1|0.301|0.301|0.75|0.75"},
        {1200, 4, 0, "4|1.2|4.8|12|12"},
        {1200, 4, 5, "4|1.2|4.8|12|12.6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        workDb->execute(QStringLiteral("DELETE FROM Report"));
        workDb->execute(QStringLiteral("DELETE FROM Report1"));
        freshRun();
        profile(QStringLiteral("P"), 3, 2.5, {{"a13", c.percent}});
        cut("Report", QStringLiteral("P"), 6000, c.rest, c.bars);
        EXPECT_EQ(Print_Self_Price1optRest(run, pos(), services).status, WriterResult::Status::Written);
        if (c.row.isEmpty()) {
            EXPECT_EQ(pos().row, 1);
            continue;
        }
        EXPECT_EQ(pick(4, {4, 5, 8, 12, 17}), c.row);
        EXPECT_EQ(pick(2, {0}), QStringLiteral("T46"));
        EXPECT_EQ(pick(5, {11}), QStringLiteral("T66"));
    }
}

TEST_F(OptimisedSheet, PiecesAndRestsListEveryLengthOnce)
{
    struct Case {
        const char* name;
        std::function<void()> fill;
        QStringList pieces;  // code and bars of the rows
        QStringList rests;
    } cases[] = {
        {"a blind accessory of two lengths, single and paired",
         [this] {
             accessory(QStringLiteral("Report12"), QStringLiteral("K"), 1, 2.5);
             cut("Report", QStringLiteral("K"), 2000, 500, 1);
             cut("Report", QStringLiteral("K"), 3000, 800, 2);
             cut("Report0", QStringLiteral("K"), 3000, 800, 1);
         },
         {"K|1|2", "K|2|3", "K|2|3"},
         {"K|1|0.5", "K|2|0.8", "K|2|0.8"}},
        {"a profile with two unit prices",
         [this] {
             profile(QStringLiteral("P"), 1, 2.5);
             profile(QStringLiteral("P"), 1, 3);
             cut("Report", QStringLiteral("P"), 2000, 500, 1);
         },
         {"P|1|2"},
         {"P|1|0.5"}},
        {"an accessory of the construction and of a sill",
         [this] {
             accessory(QStringLiteral("Report4"), QStringLiteral("A"), 1, 2.5);
             accessory(QStringLiteral("Report10"), QStringLiteral("A"), 1, 2.5);
             cut("Report", QStringLiteral("A"), 2000, 500, 1);
         },
         {"A|1|2"},
         {"A|1|0.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Report1", "Report4", "Report10", "Report12", "Report", "Report0"})
            workDb->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        c.fill();
        for (bool rests : {false, true}) {
            freshRun();
            const WriterResult r = rests ? Print_Self_Price1optRest(run, pos(), services)
                                         : Print_Self_Price1optPieces(run, pos(), services);
            EXPECT_EQ(r.status, WriterResult::Status::Written);
            QStringList rows;
            for (int row = 4; row < pos().row - 1; ++row)
                rows << pick(row, {0, 4, 5});
            EXPECT_EQ(rows, rests ? c.rests : c.pieces) << (rests ? "rests" : "pieces");
        }
    }
}

TEST_F(OptimisedSheet, ACurrencyWithoutARateIsMarkedNotPricedAtNought)
{
    profile(QStringLiteral("P"), 3, 2.5, {{"s7", "USD"}});
    cut("Report", QStringLiteral("P"), 6000, 1200, 7);
    cut("Report", QStringLiteral("P"), 2500, 1200, 1);
    // Without a rate: the warning of each block, the mark in both amount
    // cells, nothing added to the totals, and the run told.
    WriterResult r = writeSheet();
    EXPECT_EQ(r.status, WriterResult::Status::Incomplete);
    EXPECT_EQ(r.skipped, QStringList{"USD"});
    EXPECT_EQ(warnings, (QStringList{"1103 T1USD", "1103 T23USD", "1103 T45USD"}));
    EXPECT_EQ(pick(4, {0, 4, 12, 17}), QStringLiteral("P|7|OptimisedCost#1|OptimisedCost#1"));
    EXPECT_EQ(pick(5, {11, 12, 17}), QStringLiteral("T22|0|0"));
    EXPECT_EQ(pick(10, {0, 12, 17}), QStringLiteral("P|OptimisedCost#1|OptimisedCost#1"));
    EXPECT_EQ(pick(11, {11, 12, 17}), QStringLiteral("T44|0|0"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    // With a rate of 2 the bars cost twice their price.
    warnings.clear();
    services.exchangeRate = [](const QString& c) -> std::optional<double> {
        return c.compare(QLatin1String("usd"), Qt::CaseInsensitive) == 0 ? std::optional<double>(2) : std::nullopt;
    };
    freshRun();
    r = writeSheet();
    EXPECT_EQ(r.status, WriterResult::Status::Written);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(pick(4, {0, 4, 12, 17}), QStringLiteral("P|7|210|210"));
}

// The warning's switch decides how a missing rate is told, never whether
// the total holds every row: switched off, the sheet is still incomplete.
TEST_F(OptimisedSheet, AMissingRateLeavesTheSheetIncompleteWhateverTheSwitch)
{
    vx::settings::SettingsStore store(folder.filePath(QStringLiteral("settings.ini")));
    vx::common::UserSettings settings(store, nullptr);
    vx::common::ProgramState state;
    vx::common::MessageLog log(state, settings);
    run.log = &log;
    profile(QStringLiteral("P"), 3, 2.5, {{"s7", "USD"}});
    cut("Report", QStringLiteral("P"), 6000, 1200, 1);
    for (const char* value : {"1", "0"}) {
        SCOPED_TRACE(value);
        settings.SaveStatusSetting(QStringLiteral("CANTFINDPriceCurrency"), QString::fromLatin1(value));
        freshRun();
        const WriterResult r = writeSheet();
        EXPECT_EQ(r.status, WriterResult::Status::Incomplete);
        EXPECT_EQ(r.skipped, QStringList{"USD"});
        EXPECT_EQ(pick(4, {0, 12, 17}), QStringLiteral("P|OptimisedCost#1|OptimisedCost#1"));
    }
    run.log = nullptr;
}

TEST_F(OptimisedSheet, RawMaterialsStandForTheirProfiles)
{
    services.useRawMaterials = [] { return true; };
    profile(QStringLiteral("P1"), 2, 2.5, {{"s10", "RAW"}, {"s11", "Raw bar"}});
    profile(QStringLiteral("P2"), 1, 2.5, {{"s10", "RAW"}, {"s11", "Raw bar"}});
    // An accessory cut from the same raw material is costed with the profiles.
    accessory(QStringLiteral("Report4"), QStringLiteral("A"), 1, 2.5, {{"s11", "RAW"}, {"s12", "Raw bar"}});
    accessory(QStringLiteral("Report4"), QStringLiteral("B"), 1, 2.5, {{"s11", "RAWB"}, {"s12", "Other raw"}});
    cut("Report", QStringLiteral("RAW"), 6000, 100, 2);
    EXPECT_EQ(Print_Self_Price1opt(run, pos(), services).status, WriterResult::Status::Written);
    EXPECT_EQ(used(4, 8, {0, 1, 2, 4, 12}),
              (QStringList{"4:RAW|Raw bar|12|2|30", "5:RAWB|Other raw|1||2.5", "6:||||32.5"}));
}

TEST_F(OptimisedSheet, EachBlockLogsItsOwnErrorAndTheNextGoesOn)
{
    profile(QStringLiteral("P"), 3, 2.5);
    cut("Report", QStringLiteral("P"), 2500, 1000, 2);
    // The nets' table is gone: the first block fails after its head; the
    // pieces and rests, which do not read it, stand below its last row.
    workDb->execute(QStringLiteral("DROP TABLE Report13"));
    const WriterResult r = writeSheet();
    EXPECT_EQ(r.status, WriterResult::Status::Incomplete);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).startsWith(QStringLiteral("Error Print_Self_Price1opt:  - "))) << errors.at(0).toStdString();
    EXPECT_EQ(used(3, 20, {0, 4, 11}), (QStringList{"3:T3|T7|T14", "6:T24||", "7:T25|T29|T36", "8:P|2|EUR/m",
                                                    "9:||T44", "12:T46||", "13:T47|T51|T58", "14:P|2|EUR/m",
                                                    "15:||T66"}));
}

TEST_F(OptimisedSheet, TheRestsBlockReportsItsFailureOnce)
{
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        QString line;
    } cases[] = {
        {"a look-up failing without a description",
         [this] { services.minStickLength = [](const QString&) -> int32_t { throw std::runtime_error(""); }; },
         "Error Print_Self_Price1optRest:  - "},
        {"no work database, its first need", [this] { run.workDb = nullptr; },
         "Error Print_Self_Price1optRest:  - The work database is not open."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        freshRun();
        run.workDb = workDb.get();
        services.minStickLength = nullptr;
        profile(QStringLiteral("P"), 3, 2.5);
        cut("Report", QStringLiteral("P"), 6000, 1000, 1);
        c.breakIt();
        ASSERT_TRUE(run.takeSheet(QStringLiteral("PrCost"), pos()));
        pos().row = 8;
        EXPECT_EQ(Print_Self_Price1optRest(run, pos(), services).status, WriterResult::Status::Failed);
        EXPECT_EQ(errors, QStringList{c.line});
        // Nothing written, the row where it was.
        EXPECT_EQ(pos().row, 8);
        EXPECT_TRUE(used(0, 20, {0}).isEmpty());
    }
}

}  // namespace optimised_sheet_test
}  // namespace vx::reports::cost_sheet_test
