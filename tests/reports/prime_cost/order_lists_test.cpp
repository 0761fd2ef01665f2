// The order lists of glasses, blinds and nets and the blind and net cost
// sheets: their rows, subtotals and totals, section heading, and the pack
// rows below a cost sheet.

#include "cost_sheet_fixture.h"

namespace vx::reports::cost_sheet_test {
namespace {

using OrderLists = CostSheetFixture;

// One piece row of Report3, Report11 or Report13.
QVariantMap piece(const QString& code, const QString& ids, double area, double price, double priced = 1,
                  double section = 0)
{
    // The defaults make a piece of count 1 that is priced as a whole. A priced of 0 in a10 leaves
    // the price to the piece's parts, and a non-zero section in a9 moves a glass under its own
    // heading. The area in a0 is for one piece, so lists multiply it when they join equal rows.
    return {{"s0", code}, {"s1", QString(code + QStringLiteral(" name"))}, {"s2", "EUR"}, {"s3", ids}, {"s7", "40"},
            {"a0", area}, {"a1", 1.8}, {"a2", 1}, {"a3", price}, {"a7", 500}, {"a8", 400}, {"a9", section},
            {"a10", priced}};
}

// An index past the end gives an empty string through value() rather than an assertion, so a short
// row shows up as a readable mismatch.
QStringList columns(const QStringList& cells, std::initializer_list<int> which)
{
    QStringList out;
    for (int c : which)
        out << cells.value(c);
    return out;
}

TEST_F(OrderLists, TheGlassList)
{
    // Two equal rows: one line of two pieces and both prices.
    add("Report3", piece("A", "12/7/1", 0.2, 10));
    // Everything matches the row before, ids included, which is what lets the two become one line:
    // count 2, area 0.2 each and 0.4 together, price 10 + 10 = 20.
    add("Report3", piece("A", "12/7/1", 0.2, 10));
    // Element 10 after element 9.
    add("Report3", piece("A", "12/7/10", 0.2, 5));
    // Added after element 10 on purpose: the last part of the ids has to sort as a number, since
    // as text "10" would come before "9". Code, area and price are equal too, so the differing ids
    // alone keep these two on separate lines.
    add("Report3", piece("A", "12/7/9", 0.2, 5));
    // Priced from its glasses: no price columns.
    add("Report3", piece("B", "12/7/2", 0.3, 7, 0));
    // Irregular: after all regular ones, under the section heading.
    add("Report3", piece("C", "12/8/1", 0.0625, 0.125, 1, 1));
    SheetPos& pos = run.pos(QStringLiteral("Glaz"));
    EXPECT_EQ(Print_GlassesList(run, pos, services).status, WriterResult::Status::Written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(cell(pos, 0, 0).toString(), QStringLiteral("T19012;15"));
    EXPECT_EQ(rowTexts(pos, 3, 13).join(u','),
              QStringLiteral("T191,T192,T254,T255,T194,T195,T196,T197,T198,T256,T199,T200,T201,T202"));
    // The blanks before "mm" and before the ids are part of the cell texts, as nothing is trimmed
    // here.
    EXPECT_EQ(rowTexts(pos, 4, 13),
              (QStringList{"A", "A name", "500", "400", " mm", " 12/7/1", "2", "1.8", "0.2", "0.4", "40", "EUR", "20",
                           "EUR"}));
    QStringList got;
    for (int r = 5; r <= 20; ++r) {
        const QStringList cells = rowTexts(pos, r, 13);
        if (!cells.join(QString()).isEmpty())
            got << QStringLiteral("%1:").arg(r) + columns(cells, {0, 5, 8, 9, 11, 12}).join(u'|');
    }
    // Code A sums to 0.4 + 0.2 + 0.2 = 0.8 and 20 + 5 + 5 = 30. B has no priced piece, so its
    // subtotal carries an area but neither price label nor amount. The totals add the unrounded
    // values: 0.8 + 0.3 + 0.0625 is shown as 1.162 and 30 + 0.125 as 30.12.
    EXPECT_EQ(got, (QStringList{"5:A| 12/7/9|0.2|0.2|EUR|5", "6:A| 12/7/10|0.2|0.2|EUR|5", "7:||T257|0.8|T257|30",
                                "9:B| 12/7/2|0.3|0.3||", "10:||T257|0.3||", "13:T238|||||",
                                "14:C| 12/8/1|0.062|0.062|EUR|0.12", "15:||T257|0.062|T257|0.12",
                                "17:||T258|1.162|T258|30.12"}));
    EXPECT_EQ(pos.row, 18);
}

TEST_F(OrderLists, TheShortLayoutSubtotalsEveryCodeAndTotalsMoreThanOne)
{
    struct Case {
        const char* name;
        QList<QVariantMap> rows;
        QStringList used;  // columns 0, 6, 7, 8 of rows 4 on
        // The row left for whatever follows, three below the last subtotal with or without a
        // total: 6 + 3 = 9 for one code, 8 + 3 = 11 for two.
        int32_t next;
    } cases[] = {
        {"one code: no total", {piece("A", "1/1/1", 0.5, 0), piece("A", "1/2/1", 0.5, 0)},
         {"4:A|1|0.5|0.5", "5:A|1|0.5|0.5", "6:||T257|1"}, 9},
        // Empty codes have their own subtotal; the total stands though the
        // first code's area is 0 and the total equals the last subtotal.
        {"empty code", {piece("", "1/1/1", 0, 0), piece("X", "1/1/2", 0.5, 0)},
         {"4: |1|0|0", "5:||T257|0", "7:X|1|0.5|0.5", "8:||T257|0.5", "10:||T258|0.5"}, 11},
        // Codes differing in case only are two codes.
        {"letter case", {piece("k", "1/1/1", 0.25, 0), piece("K", "1/1/2", 0.25, 0)},
         {"4:k|1|0.25|0.25", "5:||T257|0.25", "7:K|1|0.25|0.25", "8:||T257|0.25", "10:||T258|0.5"}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Blinds and nets share one layout, so the same rows and expectations run through both
        // tables and only the title number differs.
        for (const char* table : {"Report11", "Report13"}) {
            SCOPED_TRACE(table);
            // Rows in the work database outlive freshRun, so without this the previous case's
            // pieces would be listed again.
            workDb->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            for (const QVariantMap& r : c.rows)
                add(QLatin1String(table), r);
            freshRun();
            const bool blinds = QLatin1String(table) == QLatin1String("Report11");
            SheetPos& pos = run.pos(blinds ? QStringLiteral("Blind") : QStringLiteral("Mosq"));
            const WriterResult r = blinds ? Print_BlindsList(run, pos, services) : Print_MosquitoList(run, pos, services);
            EXPECT_EQ(r.status, WriterResult::Status::Written);
            EXPECT_EQ(cell(pos, 0, 0).toString(), QStringLiteral("T%1").arg(blinds ? 297 : 302) + run.ReportTitle);
            // Unlike the glass list there is no T197 and there are no price columns. The trailing
            // comma is the empty tenth cell.
            EXPECT_EQ(rowTexts(pos, 3, 9).join(u','), QStringLiteral("T191,T192,T254,T255,T194,T195,T196,T198,T256,"));
            QStringList got;
            for (int row = 4; row <= 14; ++row) {
                const QStringList cells = rowTexts(pos, row, 9);
                if (!cells.join(QString()).trimmed().isEmpty())
                    got << QStringLiteral("%1:").arg(row) + columns(cells, {0, 6, 7, 8}).join(u'|');
            }
            // If codes were compared without regard to case, k and K would give a single subtotal
            // of 0.5 and no total row.
            EXPECT_EQ(got, c.used);
            EXPECT_EQ(pos.row, c.next);
        }
    }
}

TEST_F(OrderLists, EmptySourcesAndBadIds)
{
    SheetPos& glaz = run.pos(QStringLiteral("Glaz"));
    EXPECT_EQ(Print_GlassesList(run, glaz, services).status, WriterResult::Status::Written);
    EXPECT_EQ(usedRows(glaz, 0, 6, 0), (QStringList{"0:T19012;15", "3:T191"}));
    // With no data the row stays on the heading's own row instead of moving below it.
    EXPECT_EQ(glaz.row, 3);

    freshRun();
    // These ids have two parts where the other pieces have three, and one such row fails the whole
    // list.
    add("Report3", piece("A", "12/7", 1, 1));
    SheetPos& bad = run.pos(QStringLiteral("Glaz"));
    EXPECT_EQ(Print_GlassesList(run, bad, services).status, WriterResult::Status::Failed);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error Print Glassess:  - "))) << errors[0].toStdString();
}

TEST_F(OrderLists, CostSheetsListPiecesPricedAsAWholeThenTheirPackRows)
{
    struct Case {
        const char* pieces;
        const char* accessories;
        const char* shortName;
        int title;
        int packTitle;
    } cases[] = {{"Report11", "Report12", "BlindAcc", 298, 300}, {"Report13", "Report14", "MosqAcc", 303, 305}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortName);
        const QString pieces = QLatin1String(c.pieces);
        add(pieces, piece("R1", "1/1/1", 1.5, 30));
        // A price of 0 is still a price for the whole piece: the row is listed with 0, while its
        // subtotal leaves the amount blank.
        add(pieces, piece("R2", "1/1/2", 0.5, 0));
        add(pieces, piece("R3", "1/1/3", 9, 99, 0));  // priced from its accessories: not listed
        add(QLatin1String(c.accessories), {{"s0", "CORD"}, {"s2", "m"}, {"s7", "m"}, {"s4", "EUR"}, {"a0", 2},
                                           {"a3", 1}, {"a4", 1.5}, {"a7", 1}, {"a8", 3}, {"a14", 1}});
        freshRun();
        SheetPos& pos = run.pos(QLatin1String(c.shortName));
        const bool blinds = QLatin1String(c.shortName) == QLatin1String("BlindAcc");
        const WriterResult r = blinds ? Print_BlindsAcc_Sheet(run, pos, services) : Print_MosquitoAcc_Sheet(run, pos, services);
        EXPECT_EQ(r.status, WriterResult::Status::Written);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        QStringList got;
        for (int row = 0; row <= 20; ++row) {
            const QStringList cells = rowTexts(pos, row, 13);
            if (!cells.join(QString()).trimmed().isEmpty())
                got << QStringLiteral("%1:").arg(row) + columns(cells, {0, 8, 9, 12}).join(u'|');
        }
        // The total is 1.5 + 0.5 = 2 and 30 + 0 = 30; listing R3 would have made it 11 and 129.
        // The pack rows start with their own title three rows below that total and keep a separate
        // sum under T262.
        EXPECT_EQ(got, (QStringList{QStringLiteral("0:T%1").arg(c.title) + run.ReportTitle + "|||",
                                    "3:T191|T198|T256|T201", "4:R1|1.5|1.5|30", "5:|T257|1.5|30",
                                    "7:R2|0.5|0.5|0", "8:|T257|0.5|", "10:|T258|2|30",
                                    QStringLiteral("13:T%1").arg(c.packTitle) + run.ReportTitle + "|||",
                                    "14:T123|T131|T132|T135", "15:CORD|EUR/m|3|3", "16:|T262|3|3"}));
        EXPECT_EQ(pos.row, 17);
    }
}

TEST_F(OrderLists, ACostSheetWithoutPiecesHasItsTitleAndThePackRowsFromRowThree)
{
    // The only piece is not priced as a whole, so the sheet counts as having none although its
    // table is not empty.
    add("Report11", piece("R3", "1/1/3", 9, 99, 0));
    add("Report12", {{"s0", "CORD"}, {"a0", 1}, {"a3", 1}, {"a8", 2}, {"a14", 1}});
    SheetPos& pos = run.pos(QStringLiteral("BlindAcc"));
    EXPECT_EQ(Print_BlindsAcc_Sheet(run, pos, services).status, WriterResult::Status::Written);
    // The piece headings are left out as well, which lets the pack title move up to row 3.
    EXPECT_EQ(usedRows(pos, 0, 8, 0), (QStringList{"0:T29812;15", "3:T30012;15", "4:T123", "5:CORD"}));
    EXPECT_EQ(cell(pos, 8, 6).toString(), QStringLiteral("T262"));
    EXPECT_EQ(pos.row, 7);

    freshRun();
    // A missing table, unlike an empty one, is a failure: the sheet returns Failed and logs one
    // line under its own prefix.
    workDb->execute(QStringLiteral("DROP TABLE Report13"));
    SheetPos& nets = run.pos(QStringLiteral("MosqAcc"));
    EXPECT_EQ(Print_MosquitoAcc_Sheet(run, nets, services).status, WriterResult::Status::Failed);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error Print Mosquito:  - "))) << errors[0].toStdString();
}

}  // namespace
}  // namespace vx::reports::cost_sheet_test
