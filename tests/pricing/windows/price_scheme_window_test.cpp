/*
 * Tests PriceSchemeModel, which edits the price schemes in the config table formuli and applies
 * them to the open offer. Form_Load and showRow unpack a row's Variables text into boxes, keyed by
 * names such as ConstMat; Command_Save_Click checks the boxes and packs the edited ones back,
 * leaving other keys as stored. Command1_Click copies the saved scheme into state.OfferPriceScheme
 * and then runs the offer window, whose calls the fixture records in offer.calls.
 * CommandLoadFromOffer_Click goes the other way, from the offer into the boxes, after a question.
 * Messages collect in logged, so a test that provokes several clears it between them.
 */
#include "pricing/windows/price_scheme_model.h"

#include "common/key_value_text.h"
#include "platform/vb/vb_number.h"
#include "pricing_window_fixture.h"
#include "support/stored_rows.h"

#include <QDir>

using namespace vx::pricing;
using vx::test::Logged;

namespace {

// The base fixture supplies one scheme, Retail, as row 0; schemes added by a test follow it from
// row 1. Variables holds key=value lines parted by CR LF, and the tests compare that text as well
// as single keys.
class PriceSchemeWindow : public vx::test::PricingWindowFixture {
protected:
    // A missing row and a Null both come back as an empty string, so an empty result does not
    // prove that the scheme exists; names() answers that.
    QString variablesOf(const QString& name)
    {
        return scalar(QStringLiteral("SELECT Variables FROM formuli WHERE formula_name = ?"), {name}).toString();
    }
    // In rowid order a scheme edited in place keeps its position and an added one comes last,
    // which is how the tests tell an update from an insert.
    QStringList names()
    {
        QStringList out;
        for (const QVariantList& r : readRows(*state.ConfigDb, QStringLiteral("SELECT formula_name FROM formuli ORDER BY rowid")))
            out << r.at(0).toString();
        return out;
    }
    // The comment is derived from the name, so the apply test can tell whose comment reached the
    // offer: Without must bring "note of Without".
    void addRow(const QString& name, const QString& variables, bool del = false)
    {
        state.ConfigDb->execute(QStringLiteral("INSERT INTO formuli (formula_name, Formula_comment, del_flag, Variables) "
                                               "VALUES (?, ?, ?, ?)"),
                                QVariantList{name, QString(QStringLiteral("note of ") + name), del, variables});
    }
};

TEST(PriceSchemeConsistency, LinearityTable)
{
    struct C {
        const char* formula;
        bool passes;
    };
    // A formula passes when its result grows in proportion to the prices in it. With PR going from
    // 10 to 20, PR*1.2 goes from 12 to 24, but PR+100 from 110 to 120 and PR*PR from 100 to 400.
    // PR/ACC*100 fails because doubling both leaves it unchanged. A blank formula passes, while
    // one that cannot be evaluated, as PR*(2 or PR/0, fails like a disproportionate one.
    for (const C& c : {C{"PR*1.2+ACC", true}, C{"PR+100", false}, C{"PR*PR", false}, C{"PR/ACC*100", false},
                       C{"S*10", true}, C{"S*10+5", false}, C{"", true}, C{"   ", true}, C{"=PR*1,2", true},
                       C{"(PR+ACC)*1.25", true}, C{"mat*0,3+hwn*12", true}, C{"PR*X", false}, C{"M*1.25", false},
                       C{"PR*(2", false}, C{"PR/0", false}, C{"HW*1.1+HANDLE_POSITION", true}}) {
        QString text = QString::fromUtf8(c.formula);
        EXPECT_EQ(PriceSchemeModel::Check_Formula_Consistensia(text, u'.'), c.passes) << c.formula;
    }
    // The text is an in-out argument: the leading = and the blanks go, letters become capitals and
    // the comma becomes the separator passed in. Callers that need the text as typed must hand
    // over a copy.
    QString text = QStringLiteral("=pr * 1,2");
    PriceSchemeModel::Check_Formula_Consistensia(text, u'.');
    EXPECT_EQ(text, QStringLiteral("PR*1.2"));  // the caller sees the evaluator's form
}

TEST_F(PriceSchemeWindow, DemoSchemesPassTheLinearityTest)
{
    PriceSchemeModel m(services());
    m.Form_Load();
    // Without this an empty table would let the loop below pass with nothing tested.
    ASSERT_FALSE(m.rows().isEmpty());
    for (int i = 0; i < m.rows().size(); ++i) {
        // CheckAllFormulas works on the boxes, so the row has to be shown before it is checked.
        m.showRow(i);
        EXPECT_TRUE(m.CheckAllFormulas()) << m.rows().at(i).name.toStdString();
    }
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(PriceSchemeWindow, LoadShowsTheFirstRow)
{
    // Holds both a percentage and a formula for the same profit, which the window can only show
    // one of.
    addRow(QStringLiteral("Both"), QStringLiteral("\r\nConstProfit=10\r\nConstProfitFormula=PR*0.1\r\nAdditionalAccess=1\r\n"));
    PriceSchemeModel m(services());
    m.Form_Load();
    EXPECT_EQ(m.currentRow(), 0);
    EXPECT_EQ(m.nameBox, QStringLiteral("Retail"));
    EXPECT_EQ(m.boxes.value(QStringLiteral("ConstMat")), QStringLiteral("(PR+ACC)*1.25"));
    EXPECT_EQ(m.boxes.value(QStringLiteral("SillTax")), QStringLiteral("20"));
    EXPECT_EQ(m.additionalAccess, 0);  // a row without the key shows entry 0
    // Index 0 is the Const group; the other groups follow in tab order, Hardware at 1 and Glaz at
    // 2.
    EXPECT_FALSE(m.profitFormulaChosen[0]);
    // A row with both a profit formula and a percentage shows the formula.
    m.showRow(1);
    EXPECT_TRUE(m.profitFormulaChosen[0]);
    EXPECT_EQ(m.boxes.value(QStringLiteral("ConstProfit")), QString());
    EXPECT_EQ(m.boxes.value(QStringLiteral("ConstProfitFormula")), QStringLiteral("PR*0.1"));
    EXPECT_EQ(m.additionalAccess, 1);
    // Saving it stores an empty percentage.
    ASSERT_TRUE(m.Command_Save_Click());
    // This save writes although no box was typed into: showing the formula emptied the percentage
    // box, so the stored 10 gives way to an empty value.
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("ConstProfit"), variablesOf(QStringLiteral("Both"))), QString());
}

TEST_F(PriceSchemeWindow, RightsRefuseNewAndSave)
{
    PriceSchemeModel m(services());
    m.Form_Load();
    // The rights are changed on a loaded model, so each click has to look them up anew. The
    // refused New must also leave the shown scheme in its boxes.
    state.Rights.AddFormula = 0;
    m.Command_new_Click();
    EXPECT_FALSE(m.IsNewScheme);
    EXPECT_EQ(m.nameBox, QStringLiteral("Retail"));
    state.Rights.ChangeFormula = 0;
    m.nameBox = QStringLiteral("Other");
    EXPECT_FALSE(m.Command_Save_Click());
    EXPECT_EQ(names(), QStringList{QStringLiteral("Retail")});
    // #12 is the refusal of New and #13 that of Save, in the order of the clicks.
    EXPECT_EQ(logged, (QList<Logged>{{QStringLiteral("Adm_Standart_price_form#12"), 0},
                                     {QStringLiteral("Adm_Standart_price_form#13"), 0}}));
}

TEST_F(PriceSchemeWindow, SavesANewSchemeWithItsKeysInOrder)
{
    PriceSchemeModel m(services());
    m.Form_Load();
    m.Command_new_Click();
    EXPECT_TRUE(m.IsNewScheme);
    EXPECT_EQ(m.boxes.value(QStringLiteral("ConstMat")), QString());
    m.nameBox = QStringLiteral("Wholesale");
    m.commentBox = QStringLiteral("for dealers");
    m.boxes[QStringLiteral("ConstMat")] = QStringLiteral("PR*1,1");
    m.boxes[QStringLiteral("SillTax")] = QStringLiteral("9,5");
    // -1 stands for no entry chosen; it is still written as a value, unlike a key that is left
    // out.
    m.additionalAccess = -1;
    ASSERT_TRUE(m.Command_Save_Click());
    EXPECT_FALSE(m.IsNewScheme);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Retail"), QStringLiteral("Wholesale")}));
    EXPECT_EQ(m.rows().at(m.currentRow()).name, QStringLiteral("Wholesale"));
    const QString v = variablesOf(QStringLiteral("Wholesale"));
    // A new scheme gets a line for each known key, empty ones included, in the order of
    // formuliVariableKeys(). SkipEmptyParts drops the empty pieces around the outer line breaks,
    // and section() cuts at the first =, so a value with = in it does no harm.
    QStringList keys;
    for (const QString& line : v.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        keys << line.section(u'=', 0, 0);
    EXPECT_EQ(keys, formuliVariableKeys());
    // The check rewrites a formula to PR*1.1 for the evaluator, but that form must not reach the
    // table: the comma typed is the comma stored.
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("ConstMat"), v), QStringLiteral("PR*1,1"));  // as typed
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("SillTax"), v), QStringLiteral("9,5"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("AdditionalAccess"), v), QStringLiteral("-1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Formula_comment FROM formuli WHERE formula_name = 'Wholesale'")).toString(),
              QStringLiteral("for dealers"));
}

TEST_F(PriceSchemeWindow, NamesRenamedDuplicateAndLetterCase)
{
    PriceSchemeModel m(services());
    m.Form_Load();
    // A changed name adds a scheme and keeps the old one.
    m.nameBox = QStringLiteral("Retail 2");
    m.boxes[QStringLiteral("ConstMont")] = QStringLiteral("M2*15");
    ASSERT_TRUE(m.Command_Save_Click());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Retail"), QStringLiteral("Retail 2")}));
    // The edit went to the added scheme alone; the old row still has its 0.
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("ConstMont"), variablesOf(QStringLiteral("Retail"))), QStringLiteral("0"));

    struct Refused {
        const char* name;
        bool asNew;
        const char* message;
    };
    // Two ways to collide: retail as a new scheme meets the row Retail, and RETAIL 2 typed over
    // row 0 meets row 1. Message 42 carries the name as typed, while 41, for a blank name, carries
    // nothing.
    for (const Refused& r : {Refused{"retail", true, "Adm_Standart_price_form#42retail"},
                             Refused{"RETAIL 2", false, "Adm_Standart_price_form#42RETAIL 2"},
                             Refused{"   ", true, "Adm_Standart_price_form#41"},
                             Refused{"", false, "Adm_Standart_price_form#41"}}) {
        // Shows row 0 again, so the boxes and the New state of the case before do not leak into
        // this one.
        m.showRow(0);
        if (r.asNew)
            m.Command_new_Click();
        m.nameBox = QString::fromUtf8(r.name);
        logged.clear();
        EXPECT_FALSE(m.Command_Save_Click()) << r.name;
        EXPECT_EQ(logged, (QList<Logged>{{QString::fromUtf8(r.message), 0}})) << r.name;
        EXPECT_EQ(m.focus, QString::fromLatin1(PriceSchemeModel::kNameBox));
        EXPECT_EQ(names(), (QStringList{QStringLiteral("Retail"), QStringLiteral("Retail 2")})) << r.name;
    }
    // A change of letter case edits the shown scheme.
    m.Form_Load();
    // Row 0 is shown and New was not clicked, so RETAIL differs from the shown name in letter case
    // only and counts as the same scheme. That makes the save an update, and the row keeps its
    // first place.
    m.showRow(0);
    m.nameBox = QStringLiteral("RETAIL");
    m.boxes[QStringLiteral("ConstMont")] = QStringLiteral("M2*20");
    ASSERT_TRUE(m.Command_Save_Click());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("RETAIL"), QStringLiteral("Retail 2")}));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("ConstMont"), variablesOf(QStringLiteral("RETAIL"))),
              QStringLiteral("M2*20"));
}

TEST_F(PriceSchemeWindow, UnknownKeysKeepTheirPlace)
{
    // Two keys the program does not know surround one it does, so a save that rebuilt the text
    // from the known keys would lose or move them.
    addRow(QStringLiteral("Old"), QStringLiteral("\r\nZeta=1\r\nConstMat=PR\r\nAlpha=x y\r\n"));
    PriceSchemeModel m(services());
    m.Form_Load();
    m.showRow(1);
    m.boxes[QStringLiteral("ConstMat")] = QStringLiteral("PR*2");
    ASSERT_TRUE(m.Command_Save_Click());
    // Only the edited key is written: the keys the row lacks stay away.
    EXPECT_EQ(variablesOf(QStringLiteral("Old")).toStdString(), "\r\nZeta=1\r\nConstMat=PR*2\r\nAlpha=x y\r\n");
}

// A Save changes what was edited and nothing else: the demo scheme lacks
// most keys, other rows hold a Null or multi-line comment, a stored true of
// 1, values with blanks that the boxes show trimmed.
TEST_F(PriceSchemeWindow, AnUneditedSaveKeepsWhatIsStored)
{
    // Each value here would change if it were written back from its box: a Null would become an
    // empty text, "PR*2 " would lose its blank and 1.0 would become 1. The last line also has no
    // line break after it, which a rebuilt text might add.
    state.ConfigDb->execute(QStringLiteral("INSERT INTO formuli (formula_name, Formula, Formula_comment, del_flag, "
                                           "Variables) VALUES (?, ?, ?, ?, ?), (?, ?, ?, ?, ?)"),
                            {QStringLiteral("Nulls"), QVariant(), QVariant(), 0, QVariant(),
                             QStringLiteral("Lines"), QStringLiteral("x"), QStringLiteral("one\r\ntwo"), 1,
                             QStringLiteral("ConstMat=PR*2 \r\nGlazTax=20\r\nAdditionalAccess=1.0")});
    const auto stored = [&] {
        return vx::test::storedRows(*state.ConfigDb, QStringLiteral("formuli")).toStdString();
    };
    const std::string before = stored();
    PriceSchemeModel m(services());
    m.Form_Load();
    ASSERT_EQ(m.rows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        m.showRow(i);
        EXPECT_TRUE(m.Command_Save_Click());
        // logged is not cleared between the rows, so a message from an earlier pass fails here
        // too.
        EXPECT_TRUE(logged.isEmpty()) << logged.value(0).text.toStdString();
        EXPECT_EQ(stored(), before);
    }

    // An edited box writes its own key; the keys the row lacks stay away.
    const QString variablesBefore = variablesOf(QStringLiteral("Retail"));
    m.showRow(0);
    m.boxes[QStringLiteral("GlazMont")] = QStringLiteral("M2G*3");
    ASSERT_TRUE(m.Command_Save_Click());
    const QString v = variablesOf(QStringLiteral("Retail"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("GlazMont"), v), QStringLiteral("M2G*3"));
    EXPECT_FALSE(v.contains(QStringLiteral("ProfitFormula"))) << v.toStdString();
    // An added key would bring an = of its own, so equal counts show that GlazMont was replaced in
    // place and no missing key was filled in.
    EXPECT_EQ(v.count(u'='), variablesBefore.count(u'=')) << v.toStdString();
    EXPECT_FALSE(v.contains(QStringLiteral("AdditionalAccess"))) << v.toStdString();
}

TEST_F(PriceSchemeWindow, BadBoxesAreRefusedWithTheirBoxFocused)
{
    // tab is the page the window must turn to, so that the box named by key is visible when it
    // gets the focus.
    struct C {
        const char* key;
        const char* text;
        int tab;
        const char* message;
    };
    // The group in the key gives the tab: Const 0, Hardware 1, Glaz 2, Mosq 3, Blind 4, Sill 5. A
    // readable formula out of proportion gives 25, an unreadable one the evaluator's own message,
    // a text that is no number 43. A tax of -100 is already refused with 44, so the bound itself
    // is outside the range.
    const C cases[] = {
        {"SillMat", "PR+100", 5, "Adm_Standart_price_form#25 - PR+100"},
        {"HardwareProfitFormula", "hw*x", 1, "Calc_Price#1X - HW*X"},  // the word it does not know
        {"GlazLabour", "G*G", 2, "Adm_Standart_price_form#25 - G*G"},
        {"BlindProfit", "ten", 4, "Adm_Standart_price_form#43ten"},
        {"MosqTax", "1,5.0", 3, "Adm_Standart_price_form#43" "1,5.0"},
        {"ConstTax", "-100", 0, "Adm_Standart_price_form#44"},
        {"SillTax", "-250,5", 5, "Adm_Standart_price_form#44"},
    };
    for (const C& c : cases) {
        PriceSchemeModel m(services());
        m.Form_Load();
        const QString before = variablesOf(QStringLiteral("Retail"));
        const QString key = QString::fromUtf8(c.key);
        // Selects the formula option of group 1, Hardware, so that the formula box is the one in
        // use when the save checks it.
        if (key.endsWith(QLatin1String("ProfitFormula")))
            m.chooseProfitFormula(1, true);
        m.boxes[key] = QString::fromUtf8(c.text);
        logged.clear();
        EXPECT_FALSE(m.Command_Save_Click()) << c.key;
        EXPECT_EQ(m.currentTab, c.tab) << c.key;
        EXPECT_EQ(m.focus, key);
        // The text at fault is to be selected, so that the next key typed replaces it.
        EXPECT_TRUE(m.selectFocusText);
        EXPECT_EQ(logged, (QList<Logged>{{QString::fromUtf8(c.message), 0}})) << c.key;
        EXPECT_EQ(variablesOf(QStringLiteral("Retail")), before);
    }
}

TEST_F(PriceSchemeWindow, ReadOnlyConfigIsReportedAndNothingWritten)
{
    makeConfigReadOnly();
    PriceSchemeModel m(services());
    m.Form_Load();
    // A changed name makes the save an insert, so there is a write to fail; after the failure the
    // focus is on the name box and the list of schemes is as before.
    m.nameBox = QStringLiteral("New one");
    EXPECT_FALSE(m.Command_Save_Click());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.at(0).text.startsWith(QStringLiteral("Error  Adm_Standart_price_form  Command_save_Click  - ")));
    EXPECT_EQ(m.focus, QString::fromLatin1(PriceSchemeModel::kNameBox));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Retail")});
}

TEST_F(PriceSchemeWindow, DeletionMarkAndPurge)
{
    addRow(QStringLiteral("Spare"), QString());
    struct C {
        int16_t addDBase, changeDBase;
        QStringList left;
    };
    // Either right alone is enough for the purge on closing. With both at 0 the marked row stays,
    // and Form_Unload still reports success because leaving it is no failure.
    for (const C& c : {C{1, 0, {QStringLiteral("Retail")}}, C{0, 1, {QStringLiteral("Retail")}},
                       C{0, 0, {QStringLiteral("Retail"), QStringLiteral("Spare")}}}) {
        state.Rights.AddDBase = c.addDBase;
        state.Rights.ChangeDBase = c.changeDBase;
        PriceSchemeModel m(services());
        m.Form_Load();
        m.showRow(1);
        m.deleteMark = true;
        m.Check1_Click();
        // The save itself succeeds in all three cases: AddDBase and ChangeDBase govern the purge,
        // not the storing of the mark.
        ASSERT_TRUE(m.Command_Save_Click());
        ASSERT_EQ(m.rows().size(), 2);  // listed with its mark until the window closes
        EXPECT_TRUE(m.rows().at(1).deleteMark);
        EXPECT_TRUE(m.Form_Unload());
        EXPECT_EQ(names(), c.left);
        // A purge took Spare away, and the next case needs it again at row 1, this time unmarked.
        if (names().size() == 1)
            addRow(QStringLiteral("Spare"), QString());
    }
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(PriceSchemeWindow, FailedPurgeIsReported)
{
    // The row is marked while the database can still be written, so that closing has something to
    // purge and fails on it.
    state.ConfigDb->execute(QStringLiteral("UPDATE formuli SET del_flag = ?"), {true});
    makeConfigReadOnly();
    PriceSchemeModel m(services());
    m.Form_Load();
    EXPECT_FALSE(m.Form_Unload());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.at(0).text.startsWith(QStringLiteral("Error  Adm_Standart_price_form  Form_Unload - ")));
}

TEST_F(PriceSchemeWindow, ApplyPutsTheSavedSchemeIntoTheOffer)
{
    addRow(QStringLiteral("Without"), QStringLiteral("\r\nConstMat=PR*3\r\nConstTax=10,5\r\nAdditionalAccess=1\r\n"));
    addRow(QStringLiteral("None chosen"), QStringLiteral("\r\nConstMat=PR*4\r\nAdditionalAccess=-1\r\n"));
    state.OfferPriceScheme.Const.MatVal = 77;  // results stay until the offer is priced
    // Starts at 0 so that the scheme's 1 is a change, which is what makes the first apply run the
    // extra Gen_Price_Command_Click.
    state.OfferRec.Offerta_OutAditionalAccessories = 0;

    PriceSchemeModel m(services());
    m.Form_Load();
    m.showRow(1);
    m.boxes[QStringLiteral("ConstMat")] = QStringLiteral("PR*9");  // not saved: not applied

    // No open offer or module: nothing happens.
    for (auto [offerId, modulId] : {std::pair{0, 1}, std::pair{1, 0}}) {
        // Both ids must be set: one of them at 0 is enough to stop the apply before anything is
        // copied or called.
        state.CurOfferId = offerId;
        state.CurModulId = modulId;
        m.Command1_Click();
        EXPECT_TRUE(offer.calls.isEmpty());
        EXPECT_EQ(state.OfferRec.Formula, QString());
    }
    state.CurOfferId = 4;
    state.CurModulId = 2;
    m.Command1_Click();
    EXPECT_EQ(offer.calls, (QStringList{"Form_Load", "Gen_Price_Command_Click", "OK_Command_Click"}));
    // The offer window reads the chosen scheme while loading, so the name has to be in the shared
    // state before Form_Load is called.
    EXPECT_EQ(offer.schemeAtLoad, QStringLiteral("Without"));
    EXPECT_EQ(state.OfferRec.Formula, QStringLiteral("Without"));
    EXPECT_EQ(state.OfferRec.Offerta_OutAditionalAccessories, 1);
    EXPECT_EQ(saved.value(QStringLiteral("OutAditionalAccessories")), QVariant(1));
    EXPECT_EQ(state.OfferPriceScheme.Name, QStringLiteral("Without"));
    EXPECT_EQ(state.OfferPriceScheme.Note, QStringLiteral("note of Without"));
    // PR*3 comes from the stored row; the PR*9 still in the box has no part in the apply. The
    // stored tax 10,5 arrives as the number 10.5.
    EXPECT_EQ(state.OfferPriceScheme.Const.Mat, QStringLiteral("PR*3"));
    EXPECT_EQ(state.OfferPriceScheme.Const.Tax, 10.5);
    EXPECT_EQ(state.OfferPriceScheme.Const.MatVal, 77);
    EXPECT_EQ(state.OfferPriceScheme.AdditionalAccess, 1);

    // The same choice again: no question, no setting.
    offer.calls.clear();
    saved.clear();
    m.Command1_Click();
    // The offer now has 1 and the scheme asks for 1, so the step in the middle is left out and no
    // setting is written. The offer is still reloaded and confirmed.
    EXPECT_EQ(offer.calls, (QStringList{"Form_Load", "OK_Command_Click"}));
    EXPECT_TRUE(saved.isEmpty());

    // Nothing chosen in the scheme leaves the offer's choice and the setting alone.
    offer.calls.clear();
    m.showRow(2);
    m.Command1_Click();
    EXPECT_EQ(offer.calls, (QStringList{"Form_Load", "OK_Command_Click"}));
    EXPECT_EQ(state.OfferRec.Offerta_OutAditionalAccessories, 1);
    EXPECT_TRUE(saved.isEmpty());
    // Only the choice of -1 is skipped; the formulas of the scheme are applied all the same.
    EXPECT_EQ(state.OfferPriceScheme.Const.Mat, QStringLiteral("PR*4"));
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(PriceSchemeWindow, ApplyWithoutTheOfferWindowSaysSo)
{
    state.CurOfferId = 1;
    state.CurModulId = 1;
    // false leaves out the offer window. The scheme must reach the shared state even so, and the
    // message tells that the window part did not run.
    PriceSchemeModel m(services(false));
    m.Form_Load();
    m.Command1_Click();
    EXPECT_EQ(state.OfferRec.Formula, QStringLiteral("Retail"));
    EXPECT_EQ(state.OfferPriceScheme.Sill.Mat, QStringLiteral("SILL"));
    EXPECT_EQ(logged, (QList<Logged>{{QStringLiteral("Adm_Standart_price_form#40"), 5000}}));
}

TEST_F(PriceSchemeWindow, ApplyOnAnEmptyListChangesNothing)
{
    state.ConfigDb->execute(QStringLiteral("DELETE FROM formuli"));
    state.CurOfferId = 1;
    state.CurModulId = 1;
    // A name set beforehand shows whether the apply overwrites the offer's scheme with an empty
    // one.
    state.OfferPriceScheme.Name = QStringLiteral("Kept");
    PriceSchemeModel m(services());
    m.Form_Load();
    m.Command1_Click();
    EXPECT_EQ(state.OfferPriceScheme.Name, QStringLiteral("Kept"));
    EXPECT_TRUE(offer.calls.isEmpty());
    // Load and apply together log one error, under the name of the list's click handler, as there
    // is no row to take a scheme from.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.at(0).text.startsWith(QStringLiteral("Error  Adm_Standart_price_form  DBList1_Click - ")));
}

TEST_F(PriceSchemeWindow, LoadFromOfferAnsweredNoAndYes)
{
    state.CurOfferId = 12;
    state.OfferPriceScheme.Glaz.Mat = QStringLiteral("G*2");
    state.OfferPriceScheme.Glaz.Tax = 20.5;
    state.OfferPriceScheme.Const.ProfitFormula = QStringLiteral("PR*0.2");
    state.OfferRec.Offerta_OutAditionalAccessories = 1;
    PriceSchemeModel m(services());
    m.Form_Load();
    // A copy, not a reference: the boxes must be compared with their state before the question was
    // asked.
    const auto before = m.boxes;

    // The answer is queued before the click, because the click asks its question and uses the
    // answer before it returns.
    dialogs.queueMsgBox(vx::ui::vbNo);
    m.CommandLoadFromOffer_Click();
    EXPECT_EQ(m.boxes, before);
    ASSERT_EQ(dialogs.calls.size(), 1);
    // The prompt is key 24, then the offer number 12, then a question mark.
    EXPECT_EQ(dialogs.calls.at(0).prompt, QStringLiteral("Adm_Standart_price_form#2412?"));

    dialogs.queueMsgBox(vx::ui::vbYes);
    m.CommandLoadFromOffer_Click();
    EXPECT_EQ(m.boxes.value(QStringLiteral("GlazMat")), QStringLiteral("G*2"));
    EXPECT_EQ(m.boxes.value(QStringLiteral("GlazTax")), vx::vb::Str(20.5));
    // Loading replaces the whole set of boxes: Retail's (PR+ACC)*1.25 is gone because the offer's
    // scheme has no such formula. The name is not replaced, so a save at this point would go over
    // Retail.
    EXPECT_EQ(m.boxes.value(QStringLiteral("ConstMat")), QString());
    EXPECT_EQ(m.additionalAccess, 1);
    EXPECT_EQ(m.nameBox, QStringLiteral("Retail"));
    // The new name turns the save into an insert, which keeps Retail as it was.
    m.nameBox = QStringLiteral("From offer");
    m.chooseProfitFormula(0, true);
    m.boxes[QStringLiteral("ConstProfitFormula")] = QStringLiteral("PR*0.2");
    ASSERT_TRUE(m.Command_Save_Click());
    const QString v = variablesOf(QStringLiteral("From offer"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("GlazMat"), v), QStringLiteral("G*2"));
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("AdditionalAccess"), v), QStringLiteral("1"));
}

// The offer's own scheme loaded back from the offer and saved over its row
// leaves the row as stored, its numbers written in other forms included.
TEST_F(PriceSchemeWindow, LoadFromOfferAndSaveOfTheOffersOwnSchemeKeepsItsRow)
{
    // Numbers in forms that the program would not write itself. 19.999999999999999 reads as
    // exactly 20, since doubles just below 20 lie about 3.6e-15 apart, so rewriting it would store
    // a different text for an equal value.
    const QString variables = QStringLiteral("ConstMat=PR*2\r\nConstTax=20,0\r\nGlazTax=20.00\r\nHardwareTax=7.5\r\n"
                                             "BlindTax=0\r\nMosqTax=0.0\r\nSillTax=19.999999999999999\r\nGlazProfit=10.50\r\n"
                                             "AdditionalAccess=0");
    state.ConfigDb->execute(QStringLiteral("INSERT INTO formuli (formula_name, Formula, Formula_comment, del_flag, Variables) "
                                           "VALUES ('Shop', '', 'spring', 0, ?)"),
                            {variables});
    state.CurOfferId = 12;
    // The offer gets its scheme from the same row, with the taxes as numbers; their spelling in
    // the row is lost at this step.
    state.OfferPriceScheme = vx::pricing::priceSchemeFromRow(QStringLiteral("Shop"), QStringLiteral("spring"), variables);
    const std::string before = vx::test::storedRows(*state.ConfigDb, QStringLiteral("formuli")).toStdString();
    PriceSchemeModel m(services());
    m.Form_Load();
    int row = -1;
    for (int i = 0; i < m.rows().size(); ++i)
        if (m.rows()[i].name == QStringLiteral("Shop"))
            row = i;
    // Stops the test if Shop is not listed, since showRow with -1 would have no row to show.
    ASSERT_GE(row, 0);
    m.showRow(row);
    dialogs.queueMsgBox(vx::ui::vbYes);
    m.CommandLoadFromOffer_Click();
    // The boxes now hold the numbers as the offer gives them, 20 where the row has 20,0. The save
    // has to see them as equal in value and leave the stored text alone.
    ASSERT_TRUE(m.Command_Save_Click());
    EXPECT_TRUE(logged.isEmpty()) << logged.value(0).text.toStdString();
    EXPECT_EQ(vx::test::storedRows(*state.ConfigDb, QStringLiteral("formuli")).toStdString(), before);
}

TEST_F(PriceSchemeWindow, ProfitOptionsEmptyTheOtherBox)
{
    PriceSchemeModel m(services());
    m.Form_Load();
    m.boxes[QStringLiteral("GlazProfit")] = QStringLiteral("10");
    // Group 2 is Glaz. Choosing the formula empties the percentage and choosing the percentage
    // empties the formula, so at most one of the two is left to be saved.
    m.chooseProfitFormula(2, true);
    EXPECT_TRUE(m.profitFormulaChosen[2]);
    EXPECT_EQ(m.boxes.value(QStringLiteral("GlazProfit")), QString());
    m.boxes[QStringLiteral("GlazProfitFormula")] = QStringLiteral("G*0.1");
    m.chooseProfitFormula(2, false);
    EXPECT_EQ(m.boxes.value(QStringLiteral("GlazProfitFormula")), QString());
}

TEST_F(PriceSchemeWindow, LegendRows)
{
    // The legend is asked for without Form_Load, so it must not depend on the schemes in the
    // table.
    PriceSchemeModel m(services());
    const auto construction = m.legend(0);
    ASSERT_EQ(construction.size(), 23);
    // A label can be joined from two captions, here 13 and 66, and row 13 is set in by two blanks;
    // both belong to the text compared.
    EXPECT_EQ(construction.at(1), qMakePair(QStringLiteral("Propertis_Offerta_Form#13Propertis_Offerta_Form#66"),
                                            QStringLiteral("PrB")));
    EXPECT_EQ(construction.at(13), qMakePair(QStringLiteral("  Adm_Standart_price_form#31"), QStringLiteral("LTF")));
    EXPECT_EQ(m.legend(5).at(2), qMakePair(QStringLiteral("Propertis_Offerta_Form#119"), QStringLiteral("SillLt")));
    // Every name shown is a name of the formula language.
    for (int tab = 0; tab < 6; ++tab)
        for (const auto& row : m.legend(tab))
            EXPECT_TRUE(formulaNameValue(row.second.toUpper(), Formula_Vars()).has_value()) << row.second.toStdString();
}

}  // namespace
