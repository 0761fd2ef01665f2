// One offscreen flow per window: the user's clicks and keys through the real
// widgets, down to the rows of Config.mdb, with a picture of each window kept
// under the build's test output.

#include "pricing/windows/Adm_Standart_price_form.h"
#include "pricing/windows/Adm_money_Form.h"
#include "pricing/windows/Table_AddCosts.h"

#include "common/key_value_text.h"
#include "platform/vb/vb_number.h"
#include "pricing_window_fixture.h"
#include "support/stored_rows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace vx::pricing;

namespace {

class WindowFlow : public vx::test::PricingWindowFixture {
protected:
    // Renders the widget through grab(), which needs no real screen. The checks are EXPECTs, so a
    // picture that cannot be written fails the test but lets the rest of the flow run.
    void keep(QWidget& w, const QString& name)
    {
        const QImage img = w.grab().toImage();
        EXPECT_FALSE(img.isNull());
        EXPECT_TRUE(img.save(vx::test::screenshotPath(name)));
    }
    // Replaces the text through key events instead of setText(), so the box emits textEdited as it
    // does for a user. Deleting first also makes an unchanged text count as an edit.
    static void retype(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
};

// Takes one scheme through New, typing, a refused Save, a corrected Save and a return to the
// stored scheme. The steps depend on each other: the second Save uses the text selection and the
// page that the first one left behind.
TEST_F(WindowFlow, PriceScheme)
{
    Adm_Standart_price_form w(services());
    w.resize(900, 560);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Adm_Standart_price_form#1"));
    ASSERT_EQ(w.DBGrid1()->rowCount(), 1);
    EXPECT_EQ(w.Formula_name_Text()->text(), QStringLiteral("Retail"));
    EXPECT_EQ(w.box(QStringLiteral("ConstMat"))->text(), QStringLiteral("(PR+ACC)*1.25"));
    EXPECT_EQ(w.legendGrid(0)->item(0, 1)->text(), QStringLiteral("Pr"));
    EXPECT_TRUE(w.box(QStringLiteral("ConstProfit"))->isEnabled());
    EXPECT_FALSE(w.box(QStringLiteral("ConstProfitFormula"))->isEnabled());

    QTest::mouseClick(w.Command_new(), Qt::LeftButton);
    EXPECT_EQ(w.Formula_name_Text()->text(), QString());
    EXPECT_EQ(w.focusWidget(), w.Formula_name_Text());
    QTest::keyClicks(w.Formula_name_Text(), QStringLiteral("Flow"));
    QTest::keyClicks(w.Formula_comment_text(), QStringLiteral("typed in the window"));
    w.tabs()->setCurrentIndex(1);
    // The click has to come before the typing: a disabled box takes no key events, and the option
    // is what enables HardwareProfitFormula.
    QTest::mouseClick(w.formulaOption(1), Qt::LeftButton);
    EXPECT_TRUE(w.box(QStringLiteral("HardwareProfitFormula"))->isEnabled());
    QTest::keyClicks(w.box(QStringLiteral("HardwareProfitFormula")), QStringLiteral("hw*0,1"));
    w.tabs()->setCurrentIndex(5);
    // A constant added to the sill cost does not grow with it: 200 gives 300, but 400 gives 500
    // and not 600. This is what gets the formula refused.
    QTest::keyClicks(w.box(QStringLiteral("SillMat")), QStringLiteral("SILL+100"));
    // Leaves the page of the faulty box, so that finding page 5 in front after Save can only come
    // from the window turning back to it.
    w.tabs()->setCurrentIndex(0);

    // A formula that does not scale: its tab comes forward, its box has the focus.
    QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
    EXPECT_EQ(w.tabs()->currentIndex(), 5);
    EXPECT_EQ(w.focusWidget(), w.box(QStringLiteral("SillMat")));
    EXPECT_EQ(w.box(QStringLiteral("SillMat"))->selectedText(), QStringLiteral("SILL+100"));
    EXPECT_EQ(count(QStringLiteral("formuli")), 1);

    // No clearing is needed here, because the refused Save left the whole text selected and the
    // first key replaces it. Without that selection the box would end up with both formulas run
    // together.
    QTest::keyClicks(w.box(QStringLiteral("SillMat")), QStringLiteral("SILL*1.3"));
    QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
    ASSERT_EQ(count(QStringLiteral("formuli")), 2);
    ASSERT_EQ(w.DBGrid1()->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1()->currentRow(), 1);
    // The Variables column packs the formulas of the scheme into one key and value text, so VarGet
    // picks out single boxes. The comma in hw*0,1 is stored as typed.
    const QString v = scalar(QStringLiteral("SELECT Variables FROM formuli WHERE formula_name = 'Flow'")).toString();
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("SillMat"), v), QStringLiteral("SILL*1.3"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("HardwareProfitFormula"), v), QStringLiteral("hw*0,1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Formula_comment FROM formuli WHERE formula_name = 'Flow'")).toString(),
              QStringLiteral("typed in the window"));

    // Back to the first scheme through the list.
    w.DBGrid1()->setCurrentCell(0, 0);
    EXPECT_EQ(w.Formula_name_Text()->text(), QStringLiteral("Retail"));
    // The new scheme had its formula option chosen on this page, so a checked percentage option
    // shows that choosing a row sets the options again from that row.
    EXPECT_TRUE(w.percentOption(1)->isChecked());
    w.tabs()->setCurrentIndex(0);
    keep(w, QStringLiteral("Adm_Standart_price_form"));
    EXPECT_EQ(logged.size(), 1);  // the refused formula
}

// The page the user turned to stays in front through what the window does
// for a click: a profit option, the delete mark, New, another scheme, Save.
TEST_F(WindowFlow, PriceSchemeKeepsThePageTheUserTurnedTo)
{
    Adm_Standart_price_form w(services());
    w.resize(900, 560);
    w.show();
    // A second scheme is stored first so that the later step to row 0 is a real change of row. The
    // new scheme is the current one after its Save.
    QTest::mouseClick(w.Command_new(), Qt::LeftButton);
    QTest::keyClicks(w.Formula_name_Text(), QStringLiteral("Second"));
    QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
    ASSERT_EQ(w.DBGrid1()->rowCount(), 2);
    struct Step {
        const char* what;
        int page;
        std::function<void()> click;
    };
    // Neighbouring steps use different pages (1, 4, 3, 2, 5, 2), so from the second step on the
    // tab click has to turn the page. The steps also build on each other: the window and its
    // current scheme carry over from one to the next.
    const Step steps[] = {
        {"the formula option", 1, [&] { QTest::mouseClick(w.formulaOption(1), Qt::LeftButton); }},
        {"the percentage option", 4, [&] { QTest::mouseClick(w.percentOption(4), Qt::LeftButton); }},
        {"the delete mark", 3, [&] { QTest::mouseClick(w.Check1(), Qt::LeftButton); }},
        {"another scheme", 2, [&] { w.DBGrid1()->setCurrentCell(0, 0); }},
        {"Save", 5, [&] { QTest::mouseClick(w.Command_Save(), Qt::LeftButton); }},
        {"New", 2, [&] { QTest::mouseClick(w.Command_new(), Qt::LeftButton); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Clicks the middle of the tab itself instead of calling setCurrentIndex(), so the page
        // turns through the tab bar's mouse handling. The ASSERT after it separates a click that
        // missed from a page changed by the step.
        QTest::mouseClick(w.tabs()->tabBar(), Qt::LeftButton, {}, w.tabs()->tabBar()->tabRect(s.page).center());
        ASSERT_EQ(w.tabs()->currentIndex(), s.page);
        s.click();
        EXPECT_EQ(w.tabs()->currentIndex(), s.page);
    }
    EXPECT_TRUE(logged.isEmpty());
}

// A formula typed into the window and saved is refused for what is wrong
// with it: the word the formula language does not know, the division by
// zero, the bracket, or that it does not grow with the module.
TEST_F(WindowFlow, PriceSchemeSaveNamesWhatIsWrongWithTheFormula)
{
    struct Case {
        const char* typed;
        QString refusal;
    };
    // A refusal is the language text, then " - " and the formula as checked, with a decimal comma
    // already turned into a point: PR*1,2 reads PR*1.2. The fixture's langText makes the first
    // part, so Calc_Price#1 is text 1 of Calc_Price, here followed by the unknown word FOO.
    // PR/(PR-PR) has no literal zero, so its divisor shows as zero only when worked out.
    const Case cases[] = {
        {"PR*1,2+FOO", QStringLiteral("Calc_Price#1FOO - PR*1.2+FOO")},
        {"PR/0", QStringLiteral("Division by zero - PR/0")},
        {"PR/(PR-PR)", QStringLiteral("Division by zero - PR/(PR-PR)")},
        {"((PR+ACC)*1,25", QStringLiteral("Calc_Price#3( - ((PR+ACC)*1.25")},
        {"PR+100", QStringLiteral("Adm_Standart_price_form#25 - PR+100")},
    };
    Adm_Standart_price_form w(services());
    w.resize(900, 560);
    w.show();
    QLineEdit* box = w.box(QStringLiteral("GlazMat"));
    ASSERT_NE(box, nullptr);
    // The table holds a single scheme here, so a query without a WHERE reads the right row. The
    // copy is compared after each refusal to show that nothing was written.
    const QString variables = scalar(QStringLiteral("SELECT Variables FROM formuli")).toString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this the refusals of earlier cases would add up and the check for exactly one
        // entry would fail from the second case on.
        logged.clear();
        w.tabs()->setCurrentIndex(2);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        // Turns away from the box's page before Save, so that page 2 and the focus on the box are
        // the window's own doing.
        w.tabs()->setCurrentIndex(0);
        QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_EQ(logged[0].text, c.refusal);
        EXPECT_EQ(w.tabs()->currentIndex(), 2);
        EXPECT_EQ(w.focusWidget(), box);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Variables FROM formuli")).toString(), variables);
    }
}

// Walks a currency through a refused and an accepted Save, then deletes another one. Deletion
// takes three steps in this order: mark, Save, close; the row count is read after the close.
TEST_F(WindowFlow, Currencies)
{
    Adm_money_Form w(services());
    w.resize(360, 300);
    w.show();
    ASSERT_EQ(w.DBList1()->count(), 3);
    EXPECT_EQ(w.idBox()->text(), QStringLiteral("EUR"));
    EXPECT_EQ(w.Label3()->text(), QStringLiteral("EUR"));

    QTest::mouseClick(w.Command_new(), Qt::LeftButton);
    EXPECT_EQ(w.focusWidget(), w.idBox());
    retype(w.idBox(), QStringLiteral("GBP"));
    retype(w.rateBox(), QStringLiteral("abc"));
    QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
    EXPECT_EQ(w.focusWidget(), w.rateBox());
    EXPECT_EQ(w.DBList1()->count(), 3);

    retype(w.rateBox(), QStringLiteral("1,17"));
    QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
    ASSERT_EQ(w.DBList1()->count(), 4);
    EXPECT_EQ(w.DBList1()->currentItem()->text(), QStringLiteral("GBP"));
    // The comparison is exact, so 1,17 must be read with the comma as decimal separator and stored
    // as the same double as the literal 1.17.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Relation FROM money_group WHERE Id = 'GBP'")).toDouble(), 1.17);

    // Marking USD keeps it listed; closing the window removes it.
    w.DBList1()->setCurrentRow(1);
    EXPECT_EQ(w.idBox()->text(), QStringLiteral("USD"));
    QTest::mouseClick(w.Check1(), Qt::LeftButton);
    QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
    EXPECT_EQ(w.DBList1()->count(), 4);
    keep(w, QStringLiteral("Adm_money_Form"));
    w.close();
    // Three demo currencies plus GBP minus USD make three again. The count alone would also fit a
    // lost GBP, so the next check looks for USD itself; scalar() gives an invalid QVariant when no
    // row matches.
    EXPECT_EQ(count(QStringLiteral("money_group")), 3);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Id FROM money_group WHERE Id = 'USD'")).isValid());
}

// Stores a new kind of cost with a formula as its price, then tries to save a price that is
// neither a number nor a formula.
TEST_F(WindowFlow, AdditionalCosts)
{
    // One kind of the test's own in place of the demo's.
    state.ConfigDb->execute(QStringLiteral("DELETE FROM AddCosts1"));
    state.ConfigDb->execute(QStringLiteral("INSERT INTO AddCosts1 (id, name, comment, Price, money) "
                                           "VALUES ('MOUNT', 'Mounting', ' per window', '25', 'EUR')"));
    Table_AddCosts w(services());
    w.resize(640, 420);
    w.show();
    ASSERT_EQ(w.DBGrid1()->rowCount(), 1);
    EXPECT_EQ(w.idBox()->text(), QStringLiteral("MOUNT"));
    EXPECT_EQ(w.DBCombo1()->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(w.DBCombo1()->count(), 3);

    QTest::mouseClick(w.Command_new(), Qt::LeftButton);
    EXPECT_EQ(w.focusWidget(), w.idBox());
    EXPECT_EQ(w.priceBox()->text(), QStringLiteral("0"));
    // The blanks around the id are deliberate: the box and the stored row must both show SILLFIT
    // without them.
    QTest::keyClicks(w.idBox(), QStringLiteral("  SILLFIT "));
    QTest::keyClicks(w.Text17(), QStringLiteral("Sill fitting"));
    retype(w.priceBox(), QStringLiteral("P*1,5"));
    QTest::keyClicks(w.commentBox(), QStringLiteral("per metre"));
    w.DBCombo1()->setFocus();
    QTest::keyClick(w.DBCombo1(), Qt::Key_Down);
    EXPECT_EQ(w.DBCombo1()->currentText(), QStringLiteral("USD"));
    QTest::mouseClick(w.Command_Save(), Qt::LeftButton);

    ASSERT_EQ(w.DBGrid1()->rowCount(), 2);
    EXPECT_EQ(w.idBox()->text(), QStringLiteral("SILLFIT"));
    const auto rows = readRows(*state.ConfigDb, QStringLiteral("SELECT name, comment, Price, money FROM AddCosts1 "
                                                               "WHERE id = 'SILLFIT'"));
    ASSERT_EQ(rows.size(), 1);
    // The comment was typed as "per metre" but is stored with a leading blank, like the one in the
    // inserted row. The price P*1,5 is a formula and keeps its comma.
    EXPECT_EQ(rows.at(0), (QVariantList{QStringLiteral("Sill fitting"), QStringLiteral(" per metre"),
                                        QStringLiteral("P*1,5"), QStringLiteral("USD")}));

    // A price that is no number is refused with the price box focused.
    retype(w.priceBox(), QStringLiteral("lots"));
    QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
    EXPECT_EQ(w.focusWidget(), w.priceBox());
    keep(w, QStringLiteral("Table_AddCosts"));
    EXPECT_EQ(logged.size(), 1);
}

// Under a decimal comma a stored price shows as the other windows show
// numbers, every digit kept; an unedited Save writes nothing, and a typed
// price is stored with the point the readers take.
TEST_F(WindowFlow, AKindsPriceShowsUnderTheSystemsSeparator)
{
    // The separator is a process-wide setting, so the destructor resets it even when an ASSERT
    // leaves the test early. The guard is declared before the window and therefore outlives it.
    struct SeparatorOverride {
        SeparatorOverride() { vx::vb::setDecimalSeparatorOverride(u','); }
        ~SeparatorOverride() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    } comma;
    state.ConfigDb->execute(QStringLiteral("DELETE FROM AddCosts1"));
    // 0.30000000000000004 needs all 17 significant digits; rounded to 15 it would become 0.3 and
    // the row would change on Save. 2.5*P is a formula, so its point stays a point on display
    // while 12.7345 shows as 12,7345.
    state.ConfigDb->execute(QStringLiteral("INSERT INTO AddCosts1 (id, name, comment, Price, money) VALUES "
                                           "('MOUNT', 'Mounting', ' ', '12.7345', 'EUR'), "
                                           "('ODD', 'Odd', ' ', '0.30000000000000004', 'EUR'), "
                                           "('TRANS', 'Transport', ' ', '2.5*P', 'EUR')"));
    const QString before = vx::test::storedRows(*state.ConfigDb, QStringLiteral("AddCosts1"));
    Table_AddCosts w(services());
    w.resize(640, 420);
    w.show();
    ASSERT_EQ(w.DBGrid1()->rowCount(), 3);
    const char* shown[] = {"12,7345", "0,30000000000000004", "2.5*P"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        w.DBGrid1()->setCurrentCell(i, 1);
        EXPECT_EQ(w.priceBox()->text(), QString::fromLatin1(shown[i]));
        EXPECT_EQ(w.DBGrid1()->item(i, 4)->text(), QString::fromLatin1(shown[i]));
        QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
        EXPECT_EQ(vx::test::storedRows(*state.ConfigDb, QStringLiteral("AddCosts1")), before);
    }
    w.DBGrid1()->setCurrentCell(0, 1);
    retype(w.priceBox(), QStringLiteral("13,75"));
    QTest::mouseClick(w.Command_Save(), Qt::LeftButton);
    EXPECT_TRUE(logged.isEmpty());
    // value(0) yields an empty default where at(0) would assert on a missing row, so a lost row
    // shows as a failed comparison. The expected value is text: 13,75 is stored as the string
    // 13.75, not as a double.
    EXPECT_EQ(readRows(*state.ConfigDb, QStringLiteral("SELECT Price FROM AddCosts1 WHERE id = 'MOUNT'")).value(0).value(0),
              QVariant(QStringLiteral("13.75")));
    EXPECT_EQ(w.priceBox()->text(), QStringLiteral("13,75"));
}

// Each window shows every stored row and saves it with no edit: nothing
// changes, to the byte, whatever the boxes can show.
TEST_F(WindowFlow, SavesWithoutAnEditChangeNothing)
{
    // Sixty Cyrillic letters, 120 bytes in UTF-8, so a cut by length or a lossy conversion to an
    // 8-bit code page would show in the comparison.
    const QString longName = QString(60, QChar(0x0416));
    // The two rows collect values that a box could easily alter: a line break in the comment, a
    // price with a comma and seven decimals, and NULL in name, comment and money, which must not
    // turn into empty text.
    state.ConfigDb->execute(QStringLiteral("INSERT INTO AddCosts1 (id, name, comment, Price, money) VALUES "
                                           "(?, ?, ?, ?, ?), (?, ?, ?, ?, ?)"),
                            {QStringLiteral("LONG"), longName, QStringLiteral(" a\r\nb"), QStringLiteral("12,3456789"),
                             QStringLiteral("EUR"), QStringLiteral("NULLS"), QVariant(), QVariant(), QStringLiteral("1"),
                             QVariant()});
    state.ConfigDb->execute(QStringLiteral("INSERT INTO formuli (formula_name, Formula_comment) VALUES (?, ?), (?, ?)"),
                            {QStringLiteral("Lines"), QStringLiteral("one\r\ntwo"), QStringLiteral("Nulls"), QVariant()});
    // The trailing blank in the id must survive although a box might trim it. The rate is the next
    // double above 1, so any rounding to 15 digits would store plain 1.
    state.ConfigDb->execute(QStringLiteral("INSERT INTO money_group (Id, Relation) VALUES (?, ?)"),
                            {QStringLiteral("CHF "), 1.0000000000000002});
    struct Table {
        const char* name;
        int rows;
    };
    // The demo's three kinds, then the two above.
    for (const Table& t : {Table{"AddCosts1", 5}, Table{"formuli", 3}, Table{"money_group", 4}}) {
        SCOPED_TRACE(t.name);
        const QString table = QString::fromLatin1(t.name);
        const std::string before = vx::test::storedRows(*state.ConfigDb, table).toStdString();
        // The three windows share no type but QWidget, so choose and save carry what the loop
        // needs from each. Both hold plain pointers into the window, which w owns until the end of
        // the pass.
        std::unique_ptr<QWidget> w;
        std::function<void(int)> choose;
        QToolButton* save = nullptr;
        if (table == QLatin1String("AddCosts1")) {
            auto* costs = new Table_AddCosts(services());
            w.reset(costs);
            choose = [costs](int i) { costs->DBGrid1()->setCurrentCell(i, 1); };
            save = costs->Command_Save();
        } else if (table == QLatin1String("formuli")) {
            auto* schemes = new Adm_Standart_price_form(services());
            w.reset(schemes);
            choose = [schemes](int i) { schemes->DBGrid1()->setCurrentCell(i, 0); };
            save = schemes->Command_Save();
        } else {
            auto* money = new Adm_money_Form(services());
            w.reset(money);
            choose = [money](int i) { money->DBList1()->setCurrentRow(i); };
            save = money->Command_Save();
        }
        w->show();
        // The whole table is compared after each Save, not just the chosen row, so a write that
        // lands in a neighbouring row is caught too. The two traces name the table and row that
        // failed.
        for (int i = t.rows - 1; i >= 0; --i) {
            SCOPED_TRACE(i);
            choose(i);
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_EQ(vx::test::storedRows(*state.ConfigDb, table).toStdString(), before);
        }
    }
    Table_AddCosts costs(services());
    // Row 3 is LONG, the first kind added after the demo's rows 0 to 2.
    costs.DBGrid1()->setCurrentCell(3, 1);
    EXPECT_EQ(costs.Text17()->text().toStdString(), longName.toStdString());  // shown whole
    EXPECT_TRUE(logged.isEmpty()) << logged.value(0).text.toStdString();
}

}  // namespace
