#include "kit_fixture.h"

#include "catalogue/kits/kit_cell_price.h"
#include "catalogue/kits/kit_grid.h"

namespace vx::catalogue::kits::test {

// A kit W of two width and two height ranges, 0..100..200 each way, loaded
// into the working copy; the grid shows each cell's own price.
class KitGridTest : public KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        addKit("W", "|100|200", "|100|200", "\r\nWngsCount=1\r\n",
               {cellOf({0, 100, 0, 100}, 1), cellOf({100, 200, 0, 100}, 2, "HW-HANDLE=1"),
                cellOf({0, 100, 100, 200}, 3), cellOf({100, 200, 100, 200}, 4)});
        KitGridServices& s = services;
        s.log = [this](const QString& t, int32_t) { logged << t; };
        s.text = [](int n) -> QString {
            // The refusals of a typed break name the breaks it may lie between.
            const char* breaks = n == kTextBreakRefused ? " %1-%2" : n == kTextBreakRefusedAbove ? " %1" : "";
            return QStringLiteral("Table_Kits#") + QString::number(n) + QLatin1String(breaks);
        };
        s.currencyText = QStringLiteral("EUR");
        s.makePricer = [this]() -> KitGridServices::Pricer {
            ++pricersMade;
            auto l = std::make_shared<KitPriceLookups>(KitPriceLookups::read(*catalog, config.get(), "EUR"));
            return [l](double price, int by, int32_t L, int32_t H, const QString& acc) {
                HwPriceContext ctx;
                ctx.lookups = l.get();
                return GetHwPrice(price, by, L, H, acc, ctx);
            };
        };
        openKit(QStringLiteral("W"));
    }
    // The kit in the working copy and the grid over it.
    void openKit(const QString& name)
    {
        grid.reset();
        wc = std::make_unique<KitWorkingCopy>(*work);
        ASSERT_TRUE(wc->loadKit(*catalog, name));
        grid = std::make_unique<KitGridEditor>(*wc, services);
        grid->Id = name;
        grid->Use_price = 1;
        grid->KitR_L = wc->kitRow()->R_L;
        grid->KitR_H = wc->kitRow()->R_H;
        grid->Init_LH_grid(grid->KitR_L, grid->KitR_H);
        grid->Fill_LHGr();
    }
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 0; c < grid->Cols(); ++c)
            out << grid->cell(r, c);
        return out;
    }
    QString prices() const
    {
        QStringList rows;
        for (const KitCell& c : readCells(*work, QStringLiteral("W")))
            rows << QStringLiteral("%1-%2x%3-%4=%5")
                        .arg(c.bounds.Lmin)
                        .arg(c.bounds.Lmax)
                        .arg(c.bounds.Hmin)
                        .arg(c.bounds.Hmax)
                        .arg(c.Price.toString());
        rows.sort();
        return rows.join(u' ');
    }
    // Opens the header editor on (r, c), types text and clicks (r2, c2).
    void typeBreak(int r, int c, const QString& text, int r2 = 1, int c2 = 1)
    {
        grid->LH_Grid_MouseDown(r, c, 1);
        grid->Kit_text_grid_Change(text);
        grid->LH_Grid_MouseDown(r2, c2, 1);
    }

    KitGridServices services;
    std::unique_ptr<KitWorkingCopy> wc;
    std::unique_ptr<KitGridEditor> grid;
    int pricersMade = 0;
};

TEST_F(KitGridTest, TheGridFollowsTheRangeLists)
{
    const struct {
        const char* R_L;
        const char* R_H;
        int cols, rows;
        QStringList header;
    } cases[] = {
        {"|100", "|100", 3, 3, {"0", "100", ""}},
        {"", "", 2, 2, {"0", ""}},
        {"|500||1000", "|100", 5, 3, {"0", "500", "", "1000", ""}},
        {"100|200", "", 4, 2, {"0", "100", "200", ""}},
    };
    for (const auto& c : cases) {
        grid->Init_LH_grid(QString::fromLatin1(c.R_L), QString::fromLatin1(c.R_H));
        EXPECT_EQ(grid->Cols(), c.cols) << c.R_L;
        EXPECT_EQ(grid->Rows(), c.rows) << c.R_L;
        EXPECT_EQ(row(0), c.header) << c.R_L;
        EXPECT_EQ(grid->LH_Cur_Row, 0);
    }
    // A cell bounded by an empty header cannot be named: the fill reports it.
    grid->Init_LH_grid(QStringLiteral("|500||1000"), QStringLiteral("|100"));
    logged.clear();
    grid->Fill_LHGr();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("Error Fill_LHGr ")));
    EXPECT_EQ(grid->cellName(1, 1), QStringLiteral("L0-500 x H0-100"));
}

TEST_F(KitGridTest, CellTextsByDisplayMode)
{
    // The price 0 counts as a price; a cell with neither price nor accessories shows nothing.
    work->execute(QStringLiteral("UPDATE Kit_types SET Price = 0 WHERE Lmin = 0 AND Hmin = 0"));
    work->execute(QStringLiteral("UPDATE Kit_types SET Price = NULL WHERE Lmin = 0 AND Hmin = 100"));
    const struct {
        bool show;
        int usePrice;
        QStringList row1, row2;
    } cases[] = {
        {false, 1, {"100", "X", "X", ""}, {"200", "", "X", ""}},
        {true, 1, {"100", "0", "2", ""}, {"200", "", "4", ""}},
        // From the accessories: only the cell with a text is priced (4.9 for one handle).
        {true, 0, {"100", "", "4.9", ""}, {"200", "", "", ""}},
        {true, -1, {"100", "", "4.9", ""}, {"200", "", "", ""}},
    };
    for (const auto& c : cases) {
        grid->CheckShowPrices = c.show;
        grid->Use_price = c.usePrice;
        grid->Init_LH_grid(grid->KitR_L, grid->KitR_H);
        pricersMade = 0;
        grid->Fill_LHGr();
        EXPECT_EQ(row(1), c.row1) << c.show << c.usePrice;
        EXPECT_EQ(row(2), c.row2) << c.show << c.usePrice;
        EXPECT_LE(pricersMade, 1);  // the look-ups are read once per fill
    }
    // Centred: a cell with a record that has a price, even when it shows nothing.
    EXPECT_TRUE(grid->centred(1, 1));
    EXPECT_FALSE(grid->centred(2, 1));
    EXPECT_EQ(grid->LH_Cur_Row, grid->Rows() - 1);
    EXPECT_EQ(grid->LH_Cur_Col, grid->Cols() - 1);
}

TEST_F(KitGridTest, ClickingStoresTheCellLeftAndShowsTheCellClicked)
{
    grid->LH_Grid_MouseDown(1, 2, 1);
    EXPECT_EQ(grid->shownCellName, QStringLiteral("L100-200 x H0-100"));
    EXPECT_EQ(grid->boxes, (KitBoxes{"2", "EUR", "HW-HANDLE=1", ""}));
    // Update of an existing cell.
    grid->boxes.price = QStringLiteral("7,5");
    grid->boxes.color = QStringLiteral("Gold=1");
    grid->LH_Grid_MouseDown(2, 2, 1);
    EXPECT_EQ(grid->boxes.price, QStringLiteral("4"));
    auto c = wc->cellsAt("W", {100, 200, 0, 100});
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].Price.toDouble(), 7.5);
    EXPECT_EQ(c[0].Color, QStringLiteral("Gold=1"));
    // Clearing price and accessories deletes the record and blanks the cell.
    grid->boxes.price.clear();
    grid->boxes.accessories = QStringLiteral("  ");
    grid->LH_Grid_MouseDown(1, 1, 1);
    EXPECT_TRUE(wc->cellsAt("W", {100, 200, 100, 200}).isEmpty());
    EXPECT_EQ(grid->cell(2, 2), QString());
    // Selecting a cell without a record empties the boxes; the click stores
    // a cell with price 0 and an accessory text, in the main currency.
    grid->LH_Grid_MouseDown(2, 2, 1);
    EXPECT_EQ(grid->boxes, KitBoxes());
    grid->boxes.accessories = QStringLiteral("HW-STAY=1");
    grid->LH_Grid_MouseDown(1, 1, 1);
    c = wc->cellsAt("W", {100, 200, 100, 200});
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].money, QStringLiteral("EUR"));
    EXPECT_EQ(c[0].Price.toDouble(), 0);
    EXPECT_EQ(grid->cell(2, 2), QStringLiteral(""));  // Use_price 1 shows the typed price text
    // Header and trailing cells are never written.
    const QString before = dump(*work, "Kit_types");
    for (auto [r, c2] : {std::pair{0, 1}, {1, 0}, {3, 1}, {1, 3}}) {
        grid->boxes = {"9", "EUR", "HW-STAY=2", ""};
        grid->Add_Type_Kit(r, c2);
    }
    EXPECT_EQ(dump(*work, "Kit_types"), before);
}

TEST_F(KitGridTest, AKitWithoutIdStoresNoCell)
{
    grid->Id.clear();
    grid->LH_Grid_MouseDown(1, 1, 1);
    grid->boxes = {"5", "EUR", "", ""};
    logged.clear();
    const QString before = dump(*work, "Kit_types");
    grid->LH_Grid_MouseDown(2, 2, 1);
    EXPECT_EQ(dump(*work, "Kit_types"), before);
    EXPECT_EQ(logged, QStringList{"Table_Kits#22"});
}

TEST_F(KitGridTest, TypedBreaksAreTakenOverOrPutBack)
{
    const struct {
        const char* name;
        int r, c;
        const char* typed;
        const char* R_L;
        const char* R_H;
        const char* prices;
        const char* told;  // what a refusal says, the breaks it may lie between following
    } cases[] = {
        {"0 below the first column's lower bound", 0, 1, "0", "|100|200", "|100|200",
         "0-100x0-100=1 0-100x100-200=3 100-200x0-100=2 100-200x100-200=4", "Table_Kits#46 0-200"},
        {"equal to the next break", 0, 1, "200", "|100|200", "|100|200",
         "0-100x0-100=1 0-100x100-200=3 100-200x0-100=2 100-200x100-200=4", "Table_Kits#46 0-200"},
        {"between its neighbours", 0, 1, "150", "150|200", "|100|200",
         "0-150x0-100=1 0-150x100-200=3 150-200x0-100=2 150-200x100-200=4", ""},
        {"a half goes to even", 0, 1, "150.5", "150|200", "|100|200",
         "0-150x0-100=1 0-150x100-200=3 150-200x0-100=2 150-200x100-200=4", ""},
        {"the last break checks only below", 0, 2, "5000", "100|5000", "|100|200",
         "0-100x0-100=1 0-100x100-200=3 100-5000x0-100=2 100-5000x100-200=4", ""},
        {"a row break", 1, 0, "50", "|100|200", "50|200",
         "0-100x0-50=1 0-100x50-200=3 100-200x0-50=2 100-200x50-200=4", ""},
        {"trailing column above the last", 0, 3, "300", "|100|200|300", "|100|200",
         "0-100x0-100=1 0-100x100-200=3 100-200x0-100=2 100-200x100-200=4", ""},
        {"trailing row not above the last", 3, 0, "200", "|100|200", "|100|200",
         "0-100x0-100=1 0-100x100-200=3 100-200x0-100=2 100-200x100-200=4", "Table_Kits#47 200"},
    };
    for (const auto& c : cases) {
        SetUp();
        logged.clear();
        typeBreak(c.r, c.c, QString::fromLatin1(c.typed));
        EXPECT_EQ(logged.join(u'|'), QString::fromLatin1(c.told)) << c.name;
        EXPECT_EQ(wc->kitRow()->R_L, QString::fromLatin1(c.R_L)) << c.name;
        EXPECT_EQ(wc->kitRow()->R_H, QString::fromLatin1(c.R_H)) << c.name;
        EXPECT_EQ(prices(), QString::fromLatin1(c.prices)) << c.name;
        const QStringList breaks = rangeBreakTexts(QString::fromLatin1(c.R_L));
        for (int k = 0; k < breaks.size(); ++k)
            EXPECT_EQ(grid->L(k + 1), breaks[k]) << c.name;
        EXPECT_TRUE(grid->L(grid->Cols() - 1).isEmpty() || c.c != 3) << c.name;
    }
}

// A typed break is read once, by the rule the header shows it with (either
// decimal separator, to the nearest whole number, a text that is no number
// as 0): the value checked is the value shown and stored, on either axis.
TEST_F(KitGridTest, ATypedBreakIsCheckedAsItIsShownAndStored)
{
    // Three ranges priced 4, 5 and 6 across the widths (R) and down the heights (H).
    addKit("R", "|100|200|300", "|1000", QString(),
           {cellOf({0, 100, 0, 1000}, 4), cellOf({100, 200, 0, 1000}, 5), cellOf({200, 300, 0, 1000}, 6)});
    addKit("H", "|1000", "|100|200|300", QString(),
           {cellOf({0, 1000, 0, 100}, 4), cellOf({0, 1000, 100, 200}, 5), cellOf({0, 1000, 200, 300}, 6)});
    const struct {
        const char* name;
        int k;  // the header typed into: 2 the middle break, 4 the trailing one
        const char* typed;
        const char* list;
        const char* prices;  // each cell's range on the axis and its price
    } cases[] = {
        {"a unit after the number is no number: refused", 2, "150mm", "|100|200|300", "0-100=4 100-200=5 200-300=6"},
        {"a comma decimal rounding onto the next break is refused", 2, "299,6", "|100|200|300",
         "0-100=4 100-200=5 200-300=6"},
        {"a comma decimal taken as shown", 2, "250,4", "100|250|300", "0-100=4 100-250=5 250-300=6"},
        {"a point decimal taken as shown", 2, "149.6", "100|150|300", "0-100=4 100-150=5 150-300=6"},
        {"a trailing break rounding above the last is appended", 4, "300,6", "|100|200|300|301",
         "0-100=4 100-200=5 200-300=6"},
        {"a trailing break rounding onto the last is refused", 4, "300.4", "|100|200|300",
         "0-100=4 100-200=5 200-300=6"},
    };
    for (const bool rows : {false, true}) {
        for (const auto& c : cases) {
            const std::string name = std::string(rows ? "rows: " : "columns: ") + c.name;
            openKit(QString::fromLatin1(rows ? "H" : "R"));
            const int r = rows ? c.k : 0, col = rows ? 0 : c.k;
            grid->LH_Grid_MouseDown(r, col, 1);
            grid->Kit_text_grid_Change(QString::fromLatin1(c.typed));
            grid->LH_Grid_MouseDown(1, 1, 1);
            const QString list = QString::fromLatin1(c.list);
            EXPECT_EQ(rows ? wc->kitRow()->R_H : wc->kitRow()->R_L, list) << name;
            EXPECT_EQ(rows ? grid->KitR_H : grid->KitR_L, list) << name;
            const QStringList breaks = rangeBreakTexts(list);
            for (int k = 0; k < breaks.size(); ++k)
                EXPECT_EQ(rows ? grid->H(k + 1) : grid->L(k + 1), breaks[k]) << name;
            QStringList prices;
            for (const KitCell& cell : readCells(*work, grid->Id))
                prices << QStringLiteral("%1-%2=%3")
                              .arg(rows ? cell.bounds.Hmin : cell.bounds.Lmin)
                              .arg(rows ? cell.bounds.Hmax : cell.bounds.Lmax)
                              .arg(cell.Price.toString());
            prices.sort();
            EXPECT_EQ(prices.join(u' '), QString::fromLatin1(c.prices)) << name;
        }
    }
}

TEST_F(KitGridTest, BreakMovesTakeCellsThatShowNothing)
{
    grid->CheckShowPrices = true;
    grid->Use_price = 0;  // only the cell with accessories shows a text
    grid->Init_LH_grid(grid->KitR_L, grid->KitR_H);
    grid->Fill_LHGr();
    typeBreak(0, 1, QStringLiteral("150"));
    EXPECT_EQ(prices(), QStringLiteral("0-150x0-100=1 0-150x100-200=3 150-200x0-100=2 150-200x100-200=4"));
}

TEST_F(KitGridTest, HeaderEditorTakesWholeSixteenBitNumbers)
{
    const struct {
        const char* typed;
        const char* shown;
        bool overflow;
    } cases[] = {
        {"12.5", "12", false}, {"13.5", "14", false}, {"12,5", "12", false}, {"40000", "4000", true}, {"", "100", false},
    };
    for (const auto& c : cases) {
        SetUp();
        grid->LH_Grid_MouseDown(0, 1, 1);
        logged.clear();
        grid->Kit_text_grid_Change(QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->cell(0, 1), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(logged.contains(QStringLiteral("Table_Kits#21")), c.overflow) << c.typed;
        EXPECT_FALSE(grid->New_Col_Break) << c.typed;
    }
    grid->LH_Grid_MouseDown(0, 3, 1);
    grid->Kit_text_grid_Change(QStringLiteral("300"));
    EXPECT_TRUE(grid->New_Col_Break);
    EXPECT_FALSE(grid->New_Row_Break);
}

TEST_F(KitGridTest, AFullRangeListTakesNoMoreBreaks)
{
    QStringList breaks;
    for (int v = 1000; breaks.join(u'|').size() < 250; v += 10)
        breaks << QString::number(v);
    const QString list = joinRangeList(breaks);
    work->execute(QStringLiteral("UPDATE Kits SET R_L = ?"), {list});
    grid->KitR_L = list;
    grid->Init_LH_grid(list, grid->KitR_H);
    const int cols = grid->Cols();
    typeBreak(0, cols - 1, QStringLiteral("32000"));
    EXPECT_TRUE(logged.contains(QStringLiteral("Table_Kits#23")));
    EXPECT_EQ(grid->Cols(), cols);
    EXPECT_EQ(wc->kitRow()->R_L, list);
    EXPECT_EQ(grid->cell(0, cols - 1), QStringLiteral("32000"));  // stays for the next try
    EXPECT_TRUE(grid->New_Col_Break);
}

TEST_F(KitGridTest, RowAndColumnOperations)
{
    const struct {
        const char* name;
        std::function<void(KitGridEditor&)> op;
        const char* R_L;
        const char* R_H;
        const char* prices;
    } cases[] = {
        {"remove the first column", [](KitGridEditor& g) { g.Remove_LH_Col(1); }, "200", "|100|200",
         "0-200x0-100=2 0-200x100-200=4"},
        {"remove the last column", [](KitGridEditor& g) { g.Remove_LH_Col(2); }, "100", "|100|200",
         "0-100x0-100=1 0-100x100-200=3"},
        {"remove the first row", [](KitGridEditor& g) { g.Remove_LH_Row(1); }, "|100|200", "200",
         "0-100x0-200=3 100-200x0-200=4"},
        {"split a column", [](KitGridEditor& g) { g.Insert_LH_Col(1); }, "50|100|200", "|100|200",
         "100-200x0-100=2 100-200x100-200=4 50-100x0-100=1 50-100x100-200=3"},
        {"split a row", [](KitGridEditor& g) { g.Insert_LH_Row(2); }, "|100|200", "100|150|200",
         "0-100x0-100=1 0-100x150-200=3 100-200x0-100=2 100-200x150-200=4"},
        {"trailing column is no column", [](KitGridEditor& g) { g.Remove_LH_Col(3); }, "|100|200", "|100|200",
         "0-100x0-100=1 0-100x100-200=3 100-200x0-100=2 100-200x100-200=4"},
        {"delete one cell", [](KitGridEditor& g) { g.Delete_Cell(1, 2); }, "|100|200", "|100|200",
         "0-100x0-100=1 0-100x100-200=3 100-200x100-200=4"},
        {"delete in the trailing row", [](KitGridEditor& g) { g.Delete_Cell(3, 1); }, "|100|200", "|100|200",
         "0-100x0-100=1 0-100x100-200=3 100-200x0-100=2 100-200x100-200=4"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.op(*grid);
        EXPECT_EQ(wc->kitRow()->R_L, QString::fromLatin1(c.R_L)) << c.name;
        EXPECT_EQ(wc->kitRow()->R_H, QString::fromLatin1(c.R_H)) << c.name;
        EXPECT_EQ(prices(), QString::fromLatin1(c.prices)) << c.name;
        EXPECT_TRUE(logged.isEmpty()) << c.name << ": " << logged.join(u';').toStdString();
    }
}

TEST_F(KitGridTest, RemovingTheOnlyColumnAndNarrowSplits)
{
    work->execute(QStringLiteral("UPDATE Kits SET R_L = '|99|100'"));
    work->execute(QStringLiteral("UPDATE Kit_types SET Lmax = 99 WHERE Lmax = 100"));
    work->execute(QStringLiteral("UPDATE Kit_types SET Lmin = 99, Lmax = 100 WHERE Lmin = 100"));
    grid->KitR_L = QStringLiteral("|99|100");
    grid->Init_LH_grid(grid->KitR_L, grid->KitR_H);
    const QString before = dump(*work, "Kit_types") + dump(*work, "Kits");
    grid->Insert_LH_Col(2);  // 99..100 has no whole number inside: not split
    EXPECT_EQ(dump(*work, "Kit_types") + dump(*work, "Kits"), before);

    grid->Remove_LH_Col(1);
    grid->Remove_LH_Col(1);
    EXPECT_EQ(wc->kitRow()->R_L, QString());
    EXPECT_EQ(grid->Cols(), 2);
    EXPECT_EQ(prices(), QString());
}

TEST_F(KitGridTest, CopyKeepsTheCellsValuesAndPasteWritesThem)
{
    // Paste before any copy does nothing.
    const QString start = dump(*work, "Kit_types");
    grid->LH_Cell_Paste(2, 2);
    EXPECT_EQ(dump(*work, "Kit_types"), start);

    work->execute(QStringLiteral("UPDATE Kit_types SET color_flag = 1, Color = 'Gold=2'"));
    grid->LH_Cell_Copy(1, 2);
    // The copied cell changes afterwards: the paste still takes what was copied.
    work->execute(QStringLiteral("UPDATE Kit_types SET Price = 99 WHERE Lmin = 100 AND Hmin = 0"));
    grid->Remove_LH_Row(2);  // positions shift; the copy does not
    grid->LH_Cell_Paste(1, 1);
    auto c = wc->cellsAt("W", {0, 100, 0, 100});
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].Price.toDouble(), 2);
    EXPECT_EQ(c[0].accessories, QStringLiteral("HW-HANDLE=1"));
    EXPECT_EQ(c[0].Color, QStringLiteral("Gold=2"));
    EXPECT_EQ(c[0].color_flag, 0);  // not carried by a paste

    // A cell copied without a record leaves the target without one.
    grid->Delete_Cell(1, 2);
    grid->LH_Cell_Copy(1, 2);
    grid->LH_Cell_Paste(1, 1);
    EXPECT_TRUE(wc->cellsAt("W", {0, 100, 0, 100}).isEmpty());
}

TEST_F(KitGridTest, AFailedWriteOfAnOperationChangesNothing)
{
    const struct {
        const char* name;
        std::function<void(KitGridEditor&)> op;
    } cases[] = {
        {"remove column", [](KitGridEditor& g) { g.Remove_LH_Col(1); }},
        {"insert row", [](KitGridEditor& g) { g.Insert_LH_Row(1); }},
        {"paste", [](KitGridEditor& g) { g.LH_Cell_Copy(1, 2); g.LH_Cell_Paste(1, 1); }},
        {"take-over", [this](KitGridEditor&) { typeBreak(0, 1, QStringLiteral("150")); }},
    };
    for (const auto& c : cases) {
        for (int64_t n = 1; n <= 3; ++n) {
            SetUp();
            const QString before = dump(*work, "Kit_types") + dump(*work, "Kits");
            vx::db::failNthWrite(n);
            c.op(*grid);
            const int64_t writes = vx::db::writesCounted();
            vx::db::failNthWrite(0);
            if (writes < n)
                break;  // the operation has fewer writes
            EXPECT_EQ(dump(*work, "Kit_types") + dump(*work, "Kits"), before) << c.name << ' ' << n;
            EXPECT_FALSE(logged.isEmpty()) << c.name << ' ' << n;
        }
    }
}

}  // namespace vx::catalogue::kits::test
