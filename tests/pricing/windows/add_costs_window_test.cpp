/*
 * Drives AddCostsModel over the config table AddCosts1 the way its window would: Form_Load shows
 * the first row, rowChange another, Command_new_Click starts a new one, then a test sets the box
 * members and calls Command_Save_Click. Tests and model share state.ConfigDb and state.Rights, so
 * saved values are read back from the table itself. A refused save shows in its return value, in
 * logged, in the box named by focus and in an unchanged table. A deletion mark is stored by the
 * save, but the row goes only in Form_Unload.
 */
#include "pricing/windows/add_costs_model.h"

#include "pricing_window_fixture.h"
#include "support/stored_rows.h"

using namespace vx::pricing;
using vx::test::Logged;

namespace {

class AddCostsWindow : public vx::test::PricingWindowFixture {
protected:
    void SetUp() override
    {
        PricingWindowFixture::SetUp();
        // Two kinds of the test's own in place of the demo's.
        state.ConfigDb->execute(QStringLiteral("DELETE FROM AddCosts1"));
        // The comments start with a blank because that is how a typed one is stored: x becomes '
        // x' and an empty box a single blank. MOUNT is inserted first, so it is row 0 and the
        // source of the currency EUR for new rows below.
        state.ConfigDb->execute(QStringLiteral("INSERT INTO AddCosts1 (id, name, comment, Price, money) "
                                               "VALUES ('MOUNT', 'Mounting', ' per window', '25', 'EUR'), "
                                               "('TRANS', 'Transport', ' ', '2*P', 'USD')"));
    }
    // Gives the columns in the order of the SELECT, and the tests index them: 2 comment, 3 Price,
    // 4 money, 5 del_flag, 6 variables, 7 bType. An unknown id gives an empty list, on which at()
    // must not be called.
    QVariantList row(const QString& id)
    {
        const auto rows = readRows(*state.ConfigDb, QStringLiteral("SELECT id, name, comment, Price, money, del_flag, "
                                                                   "variables, bType FROM AddCosts1 WHERE id = ?"),
                                   {id});
        return rows.isEmpty() ? QVariantList() : rows.at(0);
    }
    QList<QVariantList> table()
    {
        return readRows(*state.ConfigDb, QStringLiteral("SELECT * FROM AddCosts1 ORDER BY idx"));
    }
};

TEST_F(AddCostsWindow, LoadShowsTheFirstKindAndTheCurrencies)
{
    AddCostsModel m(services());
    m.Form_Load();
    EXPECT_EQ(m.currencies(), (QStringList{"EUR", "USD", "BGN"}));
    EXPECT_EQ(m.idBox, QStringLiteral("MOUNT"));
    EXPECT_EQ(m.commentBox, QStringLiteral(" per window"));
    EXPECT_EQ(m.priceBox, QStringLiteral("25"));
    EXPECT_EQ(m.currency, QStringLiteral("EUR"));
    EXPECT_EQ(m.baseCurrencyText, QStringLiteral("EUR"));
}

TEST_F(AddCostsWindow, Rights)
{
    AddCostsModel m(services());
    m.Form_Load();
    // The rights are withdrawn after Form_Load, so the test also shows that they are looked up at
    // the click and not kept from the load.
    state.Rights.AddDBase = 0;
    state.Rights.ChangeDBase = 0;
    m.Command_new_Click();
    EXPECT_FALSE(m.isNew);
    EXPECT_EQ(m.idBox, QStringLiteral("MOUNT"));
    m.priceBox = QStringLiteral("30");
    EXPECT_FALSE(m.Command_Save_Click());
    EXPECT_EQ(logged, (QList<Logged>{{QStringLiteral("Table_AddCosts#16"), 0}, {QStringLiteral("Table_AddCosts#17"), 0}}));
    EXPECT_EQ(row(QStringLiteral("MOUNT")).at(3).toString(), QStringLiteral("25"));
}

TEST_F(AddCostsWindow, SavedValuesAndRefusals)
{
    // storedPrice decides the branch: a null pointer means that the save must be refused with
    // message and focus, anything else that it must succeed and store these texts.
    struct C {
        const char* name;
        bool asNew;
        const char* id;
        const char* price;
        const char* comment;
        const char* message;  // empty: saved
        const char* focus;
        const char* storedPrice;
        const char* storedComment;
    };
    // A plain number is normalised, 12,5 to 12.5, while a formula such as S*0,02 keeps its comma.
    // The message for a bad price is its key followed by the text typed, so abc gives
    // Table_AddCosts#27abc.
    const C cases[] = {
        {"an id with blanks around it is stored trimmed", true, "  FEE  ", "12,5", "", "", "", "12.5", " "},
        {"a price with a point", true, "FEE", "12.5", "x", "", "", "12.5", " x"},
        {"a price with S is stored as typed", true, "AREA", "S*0,02", "per m2", "", "", "S*0,02", " per m2"},
        {"a blank price is 0", true, "ZERO", "  ", "", "", "", "0", " "},
        {"an empty id", true, "   ", "1", "", "Table_AddCosts#26", "Text0", nullptr, nullptr},
        {"an id with a parenthesis", true, "A(1)", "1", "", "Table_AddCosts#15", "Text0", nullptr, nullptr},
        {"an id with a double quote", false, "MO\"UNT", "1", "", "Table_AddCosts#15", "Text0", nullptr, nullptr},
        {"a price that is no number", true, "FEE", "abc", "", "Table_AddCosts#27abc", "Text3", nullptr, nullptr},
        // A formula refused names what the evaluator found, then the formula.
        {"a price formula the evaluator cannot read", true, "FEE", "S*Q", "", "Table_AddCosts#27Calc_Price#1Q - S*Q",
         "Text3", nullptr, nullptr},
        {"an unclosed parenthesis", true, "FEE", "(P*2", "", "Table_AddCosts#27Calc_Price#3( - (P*2", "Text3", nullptr,
         nullptr},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = table();
        logged.clear();
        AddCostsModel m(services());
        m.Form_Load();
        if (c.asNew)
            m.Command_new_Click();
        // The boxes are filled after New, because New resets them; the price, for one, becomes 0.
        m.idBox = QString::fromUtf8(c.id);
        m.priceBox = QString::fromUtf8(c.price);
        m.commentBox = QString::fromUtf8(c.comment);
        const bool ok = m.Command_Save_Click();
        if (!c.storedPrice) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(logged, (QList<Logged>{{QString::fromUtf8(c.message), 0}}));
            EXPECT_EQ(m.focus, QString::fromLatin1(c.focus));
            EXPECT_EQ(table(), before);
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_TRUE(logged.isEmpty());
        const QString id = QString::fromUtf8(c.id).trimmed();
        EXPECT_EQ(m.idBox, id);  // the box shows the trimmed id
        const QVariantList r = row(id);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r.at(3).toString(), QString::fromUtf8(c.storedPrice));
        EXPECT_EQ(r.at(2).toString(), QString::fromUtf8(c.storedComment));
        EXPECT_EQ(r.at(4).toString(), QStringLiteral("EUR"));  // the currency of the row shown last
        EXPECT_EQ(r.at(6).toString(), QString());               // new rows keep the defaults
        EXPECT_EQ(r.at(7).toInt(), 0);
        // FEE is used by several cases and row() returns the first match, so a row left behind
        // could be read in place of the next case's.
        state.ConfigDb->execute(QStringLiteral("DELETE FROM AddCosts1 WHERE id = ?"), {id});
    }
}

TEST_F(AddCostsWindow, SavingWithoutEditsChangesNothing)
{
    AddCostsModel m(services());
    m.Form_Load();
    const auto before = table();
    for (int i = 0; i < 2; ++i) {
        m.rowChange(i);
        ASSERT_TRUE(m.Command_Save_Click());
        // The second save starts from what the first one left in the model, so a first save that
        // upset the shown row would come out here.
        ASSERT_TRUE(m.Command_Save_Click());
    }
    EXPECT_EQ(table(), before);
}

// Kinds as another program or an older version left them: a name longer
// than the box takes, an id with a trailing blank, an empty, a Null and a
// multi-line comment, prices with a comma or 17 digits, a Null currency.
TEST_F(AddCostsWindow, AnUneditedSaveKeepsWhatIsStored)
{
    const QString longName = QString(60, QChar(0x0416));  // Cyrillic, past the box's 50
    state.ConfigDb->execute(QStringLiteral("DELETE FROM AddCosts1"));
    // LONG has a name that would be refused if typed, NULLS has Nulls that must not turn into
    // empty texts, and TRAIL ends in a blank that trimming the id would lose.
    const QVariantList awkward[] = {
        {QStringLiteral("LONG"), longName, QStringLiteral(""), QStringLiteral("12,3456789"), QStringLiteral("EUR"), 0},
        {QStringLiteral("NULLS"), QVariant(), QVariant(), QStringLiteral("0.30000000000000004"), QVariant(), 0},
        {QStringLiteral("TRAIL "), QStringLiteral("x"), QStringLiteral(" a\r\nb"), QStringLiteral("2*P"),
         QStringLiteral("USD"), 1},
    };
    for (const QVariantList& r : awkward)
        state.ConfigDb->execute(QStringLiteral("INSERT INTO AddCosts1 (id, name, comment, Price, money, del_flag) "
                                               "VALUES (?, ?, ?, ?, ?, ?)"),
                                r);
    const auto stored = [&] {
        return vx::test::storedRows(*state.ConfigDb, QStringLiteral("AddCosts1")).toStdString();
    };
    const std::string before = stored();
    AddCostsModel m(services());
    m.Form_Load();
    ASSERT_EQ(m.rows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        m.rowChange(i);
        EXPECT_TRUE(m.Command_Save_Click());
        EXPECT_TRUE(logged.isEmpty()) << logged.value(0).text.toStdString();
        EXPECT_EQ(stored(), before);
    }

    // An edit writes what was typed; the boxes left as shown keep their bytes.
    m.rowChange(0);
    m.priceBox = QStringLiteral("5,5");
    ASSERT_TRUE(m.Command_Save_Click());
    // Built from the earlier dump with one price exchanged, so a change to anything else, such as
    // the 60-letter name beside it, fails the comparison.
    const std::string expected =
        QString::fromStdString(before).replace(QStringLiteral("'12,3456789'"), QStringLiteral("'5.5'")).toStdString();
    EXPECT_EQ(stored(), expected);

    // What the user types is held to the box: a name longer than 50 is refused.
    const std::string edited = stored();
    m.rowChange(1);
    // One letter over the limit; the message is key 29 followed by the limit 50.
    m.nameBox = QString(51, u'n');
    EXPECT_FALSE(m.Command_Save_Click());
    EXPECT_EQ(logged, (QList<Logged>{{QStringLiteral("Table_AddCosts#2950"), 0}}));
    EXPECT_EQ(m.focus, QStringLiteral("Text17"));
    EXPECT_EQ(stored(), edited);
}

TEST_F(AddCostsWindow, NewKindBeforeAnyRowHasNoCurrency)
{
    state.ConfigDb->execute(QStringLiteral("DELETE FROM AddCosts1"));
    AddCostsModel m(services());
    m.Form_Load();
    m.Command_new_Click();
    EXPECT_EQ(m.priceBox, QStringLiteral("0"));
    m.idBox = QStringLiteral("FIRST");
    ASSERT_TRUE(m.Command_Save_Click());
    // A new row takes the currency of the row shown last, and here there was none. toString()
    // gives an empty text for a Null too, so the check accepts either.
    EXPECT_EQ(row(QStringLiteral("FIRST")).at(4).toString(), QString());
}

TEST_F(AddCostsWindow, MarkedKindStaysUntilTheWindowCloses)
{
    AddCostsModel m(services());
    m.Form_Load();
    m.rowChange(1);
    m.mark = true;
    ASSERT_TRUE(m.Command_Save_Click());
    EXPECT_EQ(row(QStringLiteral("TRANS")).at(5).toInt(), 1);
    EXPECT_EQ(m.rows().size(), 2);
    // Save only sets del_flag, so both rows are still listed; closing deletes the marked one and
    // leaves 2 - 1 = 1.
    EXPECT_TRUE(m.Form_Unload());
    EXPECT_TRUE(row(QStringLiteral("TRANS")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("AddCosts1")), 1);
}

TEST_F(AddCostsWindow, ReadOnlyConfigIsReported)
{
    // Marking is itself a write, so it has to come before the database turns read-only; it gives
    // Form_Unload rows to delete.
    state.ConfigDb->execute(QStringLiteral("UPDATE AddCosts1 SET del_flag = 1"));
    makeConfigReadOnly();
    AddCostsModel m(services());
    m.Form_Load();
    // The edit gives Save something to write; with the boxes as loaded there would be nothing to
    // change.
    m.priceBox = QStringLiteral("30");
    EXPECT_FALSE(m.Command_Save_Click());
    EXPECT_FALSE(m.Form_Unload());
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged.at(0).text.startsWith(QStringLiteral("Error Command_save_Click - ")));
    EXPECT_TRUE(logged.at(1).text.startsWith(QStringLiteral("Error Form_Unload - ")));
    EXPECT_EQ(count(QStringLiteral("AddCosts1")), 2);
}

}  // namespace
