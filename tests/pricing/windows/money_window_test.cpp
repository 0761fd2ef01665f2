/*
 * Checks MoneyModel against the config table money_group, which holds a currency's Id, its rate in
 * Relation and a deletion mark. A test loads the model, picks a row with chooseRow or starts one
 * with Command_new_Click, and only then sets idBox, rateBox and mark, since showing a row fills
 * the boxes. Successful saves are read back by SQL; refused ones are judged by logged, focus and
 * the unchanged table. A marked currency stays listed until Form_Unload deletes it.
 */
#include "pricing/windows/money_model.h"

#include "common/val_num.h"
#include "pricing_window_fixture.h"
#include "support/stored_rows.h"

using namespace vx::pricing;
using vx::test::Logged;

namespace {

class MoneyWindow : public vx::test::PricingWindowFixture {
protected:
    // Ordered by rowid, so a currency renamed in place keeps its position in the list and before
    // and after can be compared row by row.
    QList<QVariantList> table()
    {
        return readRows(*state.ConfigDb, QStringLiteral("SELECT Id, Relation, del_flag FROM money_group ORDER BY rowid"));
    }
};

TEST_F(MoneyWindow, LoadShowsTheFirstCurrency)
{
    MoneyModel m(services());
    m.Form_Load();
    ASSERT_EQ(m.rows().size(), 3);
    EXPECT_EQ(m.idBox, QStringLiteral("EUR"));
    EXPECT_EQ(m.baseCurrencyText, QStringLiteral("EUR"));
    m.chooseRow(1);
    EXPECT_EQ(m.idBox, QStringLiteral("USD"));
    // The box is compared as a number, so the test does not depend on how the rate is written in
    // it.
    EXPECT_EQ(vx::common::ValNum(m.rateBox), 0.92);
}

TEST_F(MoneyWindow, Rights)
{
    MoneyModel m(services());
    m.Form_Load();
    state.Rights.AddCurrency = 0;
    state.Rights.ChangeCurrency = 0;
    m.Command_new_Click();
    EXPECT_FALSE(m.isNew);
    EXPECT_EQ(m.idBox, QStringLiteral("EUR"));
    m.rateBox = QStringLiteral("3");
    EXPECT_FALSE(m.Command_Save_Click());
    EXPECT_EQ(logged, (QList<Logged>{{QStringLiteral("Adm_money_Form#8"), 0}, {QStringLiteral("Adm_money_Form#9"), 0}}));
    EXPECT_EQ(table().at(0).at(1).toDouble(), 1);
}

TEST_F(MoneyWindow, SavedValuesAndRefusals)
{
    // A null storedId marks a case that must be refused. The focus is checked either way: the list
    // DBList1 after a save, the box at fault after a refusal.
    struct C {
        const char* name;
        bool asNew;
        int row;  // shown before the edit
        const char* id;
        const char* rate;
        bool mark;
        // Expected: the message (empty: saved), the box at fault, the stored Id and rate.
        const char* message;
        const char* focus;
        const char* storedId;
        double storedRate;
    };
    // An Id is compared with the other rows without regard to case: usd as a new row collides with
    // USD, while eur typed into the EUR row itself does not. Since eur still counts as the base
    // currency EUR, its typed rate 2 is stored as 1.
    const C cases[] = {
        {"new with blanks around the Id", true, 0, "  GBP ", "1,17", false, "", "DBList1", "GBP", 1.17},
        {"a point works as a comma", true, 0, "CHF", "1.05", false, "", "DBList1", "CHF", 1.05},
        {"base currency gets rate 1, letter case aside", false, 0, "eur", "2", false, "", "DBList1", "eur", 1},
        {"renamed in place", false, 2, "BGL", "0,51", false, "", "DBList1", "BGL", 0.51},
        {"New then Save: a blank Id", true, 0, " ", " ", false, "Adm_money_Form#10", "Text0", nullptr, 0},
        {"an Id of six characters", true, 0, "ABCDEF", "1", false, "Adm_money_Form#11ABCDEF", "Text0", nullptr, 0},
        {"an Id taken without regard to case", true, 0, "usd", "1", false, "Adm_money_Form#12usd", "Text0", nullptr, 0},
        {"another row's Id", false, 1, "bgn", "1", false, "Adm_money_Form#12bgn", "Text0", nullptr, 0},
        {"a rate that is no number", true, 0, "JPY", "abc", false, "Adm_money_Form#13", "Text1", nullptr, 0},
        {"a rate of 0", true, 0, "JPY", "0", false, "Adm_money_Form#13", "Text1", nullptr, 0},
        {"a negative rate", false, 1, "USD", "-1", false, "Adm_money_Form#13", "Text1", nullptr, 0},
        {"the base currency marked", false, 0, "EUR", "1", true, "Adm_money_Form#14", "Check1", nullptr, 0},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        state.ConfigDb->execute(QStringLiteral("DELETE FROM money_group"));
        // Refilled for each case, so c.row finds EUR at 0, USD at 1 and BGN at 2 whatever the case
        // before has saved.
        for (const auto& [id, rate] : {std::pair{"EUR", 1.0}, std::pair{"USD", 0.92}, std::pair{"BGN", 0.5113}})
            state.ConfigDb->execute(QStringLiteral("INSERT INTO money_group (Id, Relation) VALUES (?, ?)"),
                                    {QString::fromLatin1(id), rate});
        const auto before = table();
        logged.clear();
        MoneyModel m(services());
        m.Form_Load();
        m.chooseRow(c.row);
        if (c.asNew)
            m.Command_new_Click();
        m.idBox = QString::fromUtf8(c.id);
        m.rateBox = QString::fromUtf8(c.rate);
        m.mark = c.mark;
        const bool ok = m.Command_Save_Click();
        EXPECT_EQ(m.focus, QString::fromLatin1(c.focus));
        if (!c.storedId) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(logged, (QList<Logged>{{QString::fromUtf8(c.message), 0}}));
            EXPECT_EQ(table(), before);
            continue;
        }
        EXPECT_TRUE(ok);
        EXPECT_TRUE(logged.isEmpty());
        // An Id stored with the blanks of "  GBP " would not be found here, and the empty result
        // would read as rate 0 instead of 1.17.
        const QVariant rate = scalar(QStringLiteral("SELECT Relation FROM money_group WHERE Id = ?"),
                                     {QString::fromUtf8(c.storedId)});
        EXPECT_DOUBLE_EQ(rate.toDouble(), c.storedRate);
        EXPECT_EQ(table().size(), before.size() + (c.asNew ? 1 : 0));
        EXPECT_EQ(m.rows().at(m.currentRow()).Id, QString::fromUtf8(c.storedId));
        EXPECT_FALSE(m.isNew);
    }
}

// Currencies as stored, not as the boxes show them: an Id with a trailing
// blank that price records name, rates of 17 digits, a rate of 0.
TEST_F(MoneyWindow, AnUneditedSaveKeepsWhatIsStored)
{
    state.ConfigDb->execute(QStringLiteral("DELETE FROM money_group"));
    // 1.0000000000000002 is the double next above 1, so a trip through a shorter box text would
    // turn it into 1. The rate 0 of JPY is refused when typed, but must pass while its box is
    // untouched.
    for (const auto& [id, rate] : {std::pair{"EUR", 1.0}, std::pair{"CHF ", 1.0000000000000002},
                                   std::pair{"USD", 0.30000000000000004}, std::pair{"JPY", 0.0}})
        state.ConfigDb->execute(QStringLiteral("INSERT INTO money_group (Id, Relation) VALUES (?, ?)"),
                                {QString::fromLatin1(id), rate});
    const auto stored = [&] {
        return vx::test::storedRows(*state.ConfigDb, QStringLiteral("money_group")).toStdString();
    };
    const std::string before = stored();
    MoneyModel m(services());
    m.Form_Load();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        m.chooseRow(i);
        EXPECT_TRUE(m.Command_Save_Click());
        EXPECT_TRUE(logged.isEmpty()) << logged.value(0).text.toStdString();
        EXPECT_EQ(stored(), before);
    }

    // Only the mark changed: the Id and the rate stay to the byte.
    m.chooseRow(1);
    m.mark = true;
    ASSERT_TRUE(m.Command_Save_Click());
    // quote() returns the text inside quotes, which makes the trailing blank visible. rowid 2 is
    // CHF, the second row put into the emptied table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT quote(Id) FROM money_group WHERE rowid = 2")).toString().toStdString(),
              "'CHF '");
    EXPECT_TRUE(scalar(QStringLiteral("SELECT del_flag FROM money_group WHERE rowid = 2")).toBool());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Relation FROM money_group WHERE rowid = 2")).toDouble(),
              1.0000000000000002);
    EXPECT_EQ(m.rows().at(m.currentRow()).Id.toStdString(), "CHF ");

    // A typed rate is read and checked as before.
    m.chooseRow(2);
    m.rateBox = QStringLiteral("0,5");
    ASSERT_TRUE(m.Command_Save_Click());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Relation FROM money_group WHERE Id = 'USD'")).toDouble(), 0.5);
    m.chooseRow(3);
    // logged has stayed empty up to here, so this refusal must be its only entry.
    m.rateBox = QStringLiteral("-1");
    EXPECT_FALSE(m.Command_Save_Click());
    EXPECT_EQ(logged, (QList<Logged>{{QStringLiteral("Adm_money_Form#13"), 0}}));
}

TEST_F(MoneyWindow, MarkedCurrencyStaysUntilTheWindowCloses)
{
    MoneyModel m(services());
    m.Form_Load();
    m.chooseRow(1);
    m.mark = true;
    // Setting mark is enough for the save, as the tests without this call show; the click handler
    // adds the move of the focus to Text0.
    m.Check1_Click();
    EXPECT_EQ(m.focus, QStringLiteral("Text0"));
    ASSERT_TRUE(m.Command_Save_Click());
    EXPECT_EQ(m.rows().size(), 3);
    EXPECT_TRUE(m.rows().at(1).del_flag);
    EXPECT_TRUE(m.Form_Unload());
    EXPECT_EQ(count(QStringLiteral("money_group")), 2);
    // The count alone would not tell which row went; no match gives an invalid value, so this
    // proves it was USD.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Id FROM money_group WHERE Id = 'USD'")).isValid());
}

TEST_F(MoneyWindow, ReadOnlyConfigIsReported)
{
    // USD is marked and BGN edited below, so the close and the save each have a write of their own
    // that must fail. The mark has to be set while the database can still be written.
    state.ConfigDb->execute(QStringLiteral("UPDATE money_group SET del_flag = ? WHERE Id = 'USD'"), {true});
    makeConfigReadOnly();
    MoneyModel m(services());
    m.Form_Load();
    m.chooseRow(2);
    m.rateBox = QStringLiteral("0,6");
    EXPECT_FALSE(m.Command_Save_Click());
    EXPECT_FALSE(m.Form_Unload());
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged.at(0).text.startsWith(QStringLiteral("Error  Adm_money_Form  Command_save_Click - ")));
    EXPECT_TRUE(logged.at(1).text.startsWith(QStringLiteral("Error  Adm_money_Form  Form_Unload - ")));
    EXPECT_EQ(count(QStringLiteral("money_group")), 3);
}

}  // namespace
