// The module price window's additional costs: the keyboard flow of the two
// editors, the total with its currency conversion, the rows saved at OK.

#include "modul_price_fixture.h"

using vx::pricing::ModulPriceModel;

namespace vx::test {
namespace {

// Adds its own cost kinds to the shared window fixture and reads AddCostsList back, so a test can
// compare what the window shows with what the database holds.
class ModulPriceCosts : public ModulPriceFixture {
protected:
    void SetUp() override
    {
        ModulPriceFixture::SetUp();
        // Kinds: a plain one, one in dollars, one in a currency without a
        // rate, one priced by a formula, one marked deleted.
        const char* kinds[][4] = {{"MOUNT", "50", "", "0"},
                                  {"USDFEE", "10", "USD", "0"},
                                  {"XFEE", "5", "XYZ", "0"},
                                  {"FORM", "S*2", "", "0"},
                                  {"GONE", "7", "", "1"}};
        for (const auto& k : kinds)
            config->execute(QStringLiteral("INSERT INTO AddCosts1 (id, name, Price, money, del_flag) VALUES (?, ?, ?, ?, ?)"),
                            {QString::fromLatin1(k[0]), QString(QStringLiteral("name of ") + QLatin1String(k[0])),
                             QString::fromLatin1(k[1]), QString::fromLatin1(k[2]), QString::fromLatin1(k[3]).toInt()});
        clearPrices();
    }
    int storedRows() { return sf.offers->scalar(QStringLiteral("SELECT COUNT(*) FROM AddCostsList")).toInt(); }
    QStringList storedKinds()
    {
        QStringList out;
        // Ordering by idx lists the rows by their key. A row reads id=Price/money, for example
        // USDFEE=100/USD; without a currency nothing follows the slash, as in MOUNT=40/.
        auto rs = sf.offers->openRecordset(QStringLiteral("SELECT id, Price, money FROM AddCostsList ORDER BY idx"),
                                           db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString() + u'=' + vb::Str(rs->value(1).toDouble()) + u'/' + rs->value(2).toString();
        return out;
    }
};

TEST_F(ModulPriceCosts, AModuleWithoutRowsOpensWithFiveEmptyRowsAndStoresZero)
{
    m->Form_Load();
    EXPECT_EQ(m->addRows.size(), 5);
    EXPECT_FALSE(m->Combo1Visible || m->Text1Visible);
    // The demo's kinds first, then the test's.
    EXPECT_EQ(m->kindIds(), (QStringList{"Mounting", "Delivery", "Disposal", "MOUNT", "USDFEE", "XFEE", "FORM", "GONE"}));
    m->OK_Command_Click();
    // Empty grid rows are not stored, but the total of 0 is.
    EXPECT_EQ(storedRows(), 0);
    EXPECT_EQ(stored("Add_money").toDouble(), 0);
    EXPECT_EQ(m->Add_money, QStringLiteral("0"));
}

TEST_F(ModulPriceCosts, KindEnterAmountEnterNextRowAndTheTotalFollows)
{
    m->Form_Load();
    m->MSFlexGrid1_Click(0, ModulPriceModel::ColKind);
    EXPECT_TRUE(m->Combo1Visible);
    // The kind is found regardless of case, and the cell takes the stored spelling. Its price
    // becomes the amount and enters the total at once, before any OK.
    ASSERT_TRUE(m->chooseKind(QStringLiteral("mount")));
    EXPECT_EQ(m->addRows[0][ModulPriceModel::ColKind], QStringLiteral("MOUNT"));
    EXPECT_EQ(m->addRows[0][ModulPriceModel::ColName], QStringLiteral("name of MOUNT"));
    EXPECT_EQ(m->addRows[0][ModulPriceModel::ColOfferId], QStringLiteral("41"));
    EXPECT_EQ(m->Add_money, QStringLiteral("50"));
    // The amount of the same row is next.
    EXPECT_EQ(m->addCol, ModulPriceModel::ColAmount);
    EXPECT_TRUE(m->Text1Visible);
    EXPECT_FALSE(m->Combo1Visible);

    struct Typed {
        const char* text;
        const char* cell;
        const char* total;
    };
    // Comma and point both work and the cell shows a point. Text that is not a number counts as 0,
    // and a negative amount is accepted as a reduction.
    const Typed typed[] = {{"7,5", "7.5", "7.5"}, {"7.5", "7.5", "7.5"}, {"abc", "0", "0"}, {"-2", "-2", "-2"}};
    for (const Typed& t : typed) {
        // The second argument says whether Enter was pressed. Without it the total is updated but
        // the editor stays on the same cell.
        m->amountEdited(QString::fromLatin1(t.text), false);
        EXPECT_EQ(m->addRows[0][ModulPriceModel::ColAmount], QLatin1String(t.cell)) << t.text;
        EXPECT_EQ(m->Add_money, QLatin1String(t.total)) << t.text;
    }
    // Enter on an amount moves on to the kind of the next row, so the editors swap.
    m->amountEdited(QStringLiteral("12,5"), true);
    EXPECT_EQ(m->addRow, 1);
    EXPECT_EQ(m->addCol, ModulPriceModel::ColKind);
    EXPECT_TRUE(m->Combo1Visible);
    EXPECT_FALSE(m->Text1Visible);

    // Dollars at the rate of money_group; a currency without one unconverted, with a warning.
    ASSERT_TRUE(m->chooseKind(QStringLiteral("USDFEE")));
    // 12.5 plus 10 dollars at 0.92 is 21.7. The 5 of XFEE is then added as it stands, giving 26.7.
    EXPECT_EQ(m->Add_money, QStringLiteral("21.7"));
    m->amountEdited(QStringLiteral("10"), true);
    ASSERT_EQ(m->addRow, 2);
    ASSERT_TRUE(m->chooseKind(QStringLiteral("XFEE")));
    EXPECT_EQ(m->Add_money, QStringLiteral("26.7"));
    EXPECT_EQ(loggedWithCode(1103), 1);

    // Editing the last row appends one.
    const int rows = int(m->addRows.size());
    m->MSFlexGrid1_Click(rows - 1, ModulPriceModel::ColKind);
    ASSERT_TRUE(m->chooseKind(QStringLiteral("MOUNT")));
    EXPECT_EQ(m->addRows.size(), rows + 1);
}

TEST_F(ModulPriceCosts, AnUnknownKindIsRefusedAndAFormulaPricedKindAsksForTheAmount)
{
    m->Form_Load();
    m->MSFlexGrid1_Click(1, ModulPriceModel::ColKind);
    // The whole row is copied to show that a refused kind changes none of its cells.
    const QStringList before = m->addRows[1];
    EXPECT_FALSE(m->chooseKind(QStringLiteral("NOSUCH")));
    EXPECT_EQ(m->addRows[1], before);
    EXPECT_EQ(messages, QStringList{lang(137) + QStringLiteral(" NOSUCH")});

    messages.clear();
    // The kind is accepted although its price "S*2" is not a plain number: the amount starts at 0
    // and the message asks the user to supply it.
    ASSERT_TRUE(m->chooseKind(QStringLiteral("FORM")));
    EXPECT_EQ(m->addRows[1][ModulPriceModel::ColAmount], QStringLiteral("0"));
    EXPECT_EQ(messages, QStringList{lang(138) + QStringLiteral(" FORM")});
    EXPECT_EQ(m->Add_money, QStringLiteral("0"));

    // A kind marked deleted gives a row that is neither counted nor written.
    m->MSFlexGrid1_Click(2, ModulPriceModel::ColKind);
    ASSERT_TRUE(m->chooseKind(QStringLiteral("GONE")));
    EXPECT_EQ(m->Add_money, QStringLiteral("0"));
    m->OK_Command_Click();
    // Neither row is written: FORM has an amount of 0, and GONE is marked deleted.
    EXPECT_EQ(storedRows(), 0);
}

TEST_F(ModulPriceCosts, OkWritesTheValidRowsAndDeletesTheRemovedOnesSoRowsAndTotalAgree)
{
    m->Form_Load();
    m->MSFlexGrid1_Click(0, ModulPriceModel::ColKind);
    m->chooseKind(QStringLiteral("MOUNT"));
    m->amountEdited(QStringLiteral("40"), true);
    m->chooseKind(QStringLiteral("USDFEE"));
    m->amountEdited(QStringLiteral("100"), true);
    // The same kind may appear twice; the two rows stay separate, and both are stored.
    m->chooseKind(QStringLiteral("MOUNT"));
    m->amountEdited(QStringLiteral("5"), true);
    m->OK_Command_Click();
    EXPECT_EQ(storedKinds(), (QStringList{"MOUNT=40/", "USDFEE=100/USD", "MOUNT=5/"}));
    // 40 + 100 x 0.92 + 5 = 137. The rows keep their amounts in their own currency, and the
    // conversion happens in the total alone.
    EXPECT_DOUBLE_EQ(stored("Add_money").toDouble(), 137);
    EXPECT_EQ(m->Add_money, QStringLiteral("137"));
    // The reload shows the stored rows with their keys.
    ASSERT_GE(m->addRows.size(), 5);
    // A key above 0 marks a row that exists in the database, which the next OK needs in order to
    // change or delete it.
    EXPECT_GT(m->addRows[0][ModulPriceModel::ColIdx].toInt(), 0);

    // Amount 0 on the first, the second deleted, the third edited.
    m->MSFlexGrid1_Click(0, ModulPriceModel::ColAmount);
    m->amountEdited(QStringLiteral("0"), false);
    m->MSFlexGrid1_Click(1, ModulPriceModel::ColAmount);
    m->Command2_Click();
    // Deleting hides the row and leaves it in addRows, so the third row is still index 2 in the
    // click below.
    EXPECT_TRUE(m->addRowHidden[1]);
    EXPECT_FALSE(m->Combo1Visible || m->Text1Visible);
    m->MSFlexGrid1_Click(2, ModulPriceModel::ColAmount);
    m->amountEdited(QStringLiteral("6"), false);
    m->OK_Command_Click();
    // An amount of 0 removes a stored row at OK just as deleting it does; the edited row is the
    // one left.
    EXPECT_EQ(storedKinds(), QStringList{"MOUNT=6/"});
    EXPECT_DOUBLE_EQ(stored("Add_money").toDouble(), 6);
    // The module record in memory must follow the stored total, or a later save could bring the
    // old one back.
    EXPECT_DOUBLE_EQ(sf.s.record.Add_money, 6);

    // A row that was never stored and is deleted writes nothing.
    m->Comimport2_Click();
    m->MSFlexGrid1_Click(int(m->addRows.size()) - 1, ModulPriceModel::ColKind);
    m->chooseKind(QStringLiteral("MOUNT"));
    m->Command2_Click();
    m->OK_Command_Click();
    EXPECT_EQ(storedKinds(), QStringList{"MOUNT=6/"});
}

TEST_F(ModulPriceCosts, ClosingWithoutOkOrARefusedOkLeavesTheStoredRows)
{
    sf.addCost(41, 1, QStringLiteral("MOUNT"));
    m->Form_Load();
    EXPECT_EQ(m->addRows[0][ModulPriceModel::ColKind], QStringLiteral("MOUNT"));
    m->MSFlexGrid1_Click(0, ModulPriceModel::ColAmount);
    m->amountEdited(QStringLiteral("99"), false);
    // The lock is set after loading and editing, so it is the click on OK that meets it.
    sf.s.record.lock_flag = 1;
    m->OK_Command_Click();
    // A refused OK still closes the window, once, and the typed 99 is dropped in favour of the
    // stored 10.
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(storedKinds(), QStringList{"MOUNT=10/"});
}

}  // namespace
}  // namespace vx::test
