// Saving add-on rows: the columns and keys written, the id rules and
// rights, the price options, bad input, failures and the purge.

#include "addon_fixture.h"

#include "common/key_value_text.h"
#include "platform/db/write_fault.h"
#include "support/stored_rows.h"

namespace vx::catalogue::test {
namespace {

// Adds the New-and-Save sequence and readers for the settings text. The readers go to the
// database, so a check sees what was stored and not what the boxes show.
class AddonSave : public AddonFixture {
protected:
    // New with an id and the given boxes, then Save.
    bool saveNew(AddonEditor& e, const QString& id, const QMap<QString, QString>& boxes = {})
    {
        // New comes first, because the id of a shown stored row cannot be changed. QMap hands the
        // boxes over in key order, not in the order a test lists them, so a test must not count on
        // one box being set before another.
        e.controller().Command_new_Click();
        e.setBox(QStringLiteral("Text(0)"), id);
        for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
            e.setBox(it.key(), it.value());
        return e.controller().Command_Save_Click();
    }
    QString vars(AddonTable t, const QString& id) { return column(t, id, QStringLiteral("Variables")).toString(); }
    QString key(AddonTable t, const QString& id, const char* k)
    {
        return vx::common::VarGet(QString::fromLatin1(k), vars(t, id));
    }
};

TEST_F(AddonSave, ANewBlindIsWrittenWithTheWholeKeySet)
{
    auto e = open(AddonTable::Blinds);
    // The id carries spaces that Save must trim. Both decimal signs are typed, and the L
    // correction is left empty to show that it is stored as 0.
    ASSERT_TRUE(saveNew(*e, QStringLiteral("  NEW-B  "),
                        {{"Text17", "Blind"}, {"Text(3)", "12,5"}, {"ScrapTxt", "2,5"}, {"TextCrcU", "5"},
                         {"TextCrcB", "2.5"}, {"TextCrcL", ""}, {"TextCrcR", "-1"}, {"ImageComboFill", "3"},
                         {"Sprav_price", "1"}, {"TextBlindsLabour", "BL*0.1"}, {"TextBlindsTax", "20"}}))
        << logged.join(u'\n').toStdString();
    EXPECT_EQ(e->box(QStringLiteral("Text(0)")), QStringLiteral("NEW-B"));
    EXPECT_FALSE(e->controller().NewRecord);
    EXPECT_EQ(column(AddonTable::Blinds, "NEW-B", "Price").toString(), QStringLiteral("12.5"));
    // An untouched comment is stored as one space, not as an empty text or Null.
    EXPECT_EQ(column(AddonTable::Blinds, "NEW-B", "comment").toString(), QStringLiteral(" "));
    EXPECT_EQ(column(AddonTable::Blinds, "NEW-B", "money").toString(), QStringLiteral("EUR"));
    EXPECT_EQ(column(AddonTable::Blinds, "NEW-B", "name").toString(), QStringLiteral("Blind"));
    // The corrections are stored in the order U, B, L, R: 5, 2.5, the empty box as 0, then -1. No
    // box sets the colour here, and the stored 13158600 differs from 16777181, the value a missing
    // key reads as.
    EXPECT_EQ(vars(AddonTable::Blinds, "NEW-B"),
              QStringLiteral("\r\nBrak_group=2.5\r\nFill_type=3\r\nFill_color=13158600\r\nUse_price_flag=0"
                             "\r\nSprav_price_flag=0\r\nSmalGlFlag=0\r\nTextSmalGlass=0.5\r\nCrC=5;2.5;0;-1\r\nOwnFormula=0"
                             "\r\nBlindLabour=BL*0.1\r\nBlindMont=\r\nBlindProfit=\r\nBlindProfitFormula=\r\nBlindTax=20\r\n"));
    // The list and the options panel list the new row.
    EXPECT_GE(e->controller().list().rowOf(QStringLiteral("NEW-B")), 0);
    // One new row asks for exactly one refresh of its table.
    EXPECT_EQ(requeried, QStringList{QStringLiteral("Blinds")});
}

TEST_F(AddonSave, EachWindowWritesItsColumnsAndKeys)
{
    // Values go partly to columns and partly to keys of the settings text; absentKeys names keys
    // that must not turn up in the text for that table.
    struct Case {
        AddonTable table;
        QMap<QString, QString> boxes;
        QVariantMap columns;
        QMap<QString, QString> keys;
        QStringList absentKeys;
    };
    // The same box can end in different places. Text(3) fills the Price column, but for the sill a
    // Price key, where 8,6 becomes 8.6. ScrapTxt is a Brak_group key for the net and a Brak_group
    // column for the glass pack. TextPriceVat is the fourth sill correction, hence 0;0;0;20.
    // KoefGlass keeps its comma as typed.
    const QList<Case> cases = {
        {AddonTable::Mosquito,
         {{"Text(3)", "18*S+6*P"}, {"ScrapTxt", "3"}, {"ColorBox", "255"}, {"TextProfitFormula", "MOS*0.1"}},
         {{"Price", "18*S+6*P"}},
         {{"Brak_group", "3"}, {"Fill_color", "255"}, {"ProfitFormula", "MOS*0.1"}},
         {"BlindLabour", "PriceCrC"}},
        {AddonTable::Sill,
         {{"Text(3)", "8,6"}, {"TextSillwidth", "150"}, {"ExtenderShowAs", "1"}, {"TextPriceVat", "20"},
          {"ColorBox", "255"}},
         {{"Sillwidth", 150.0}},
         {{"Price", "8.6"}, {"money", "EUR"}, {"ExtenderShowAs", "1"}, {"PriceCrC", "0;0;0;20"}},
         {"Fill_color", "Fill_type", "CrC", "Brak_group"}},
        {AddonTable::GlPacked,
         {{"Text17", "Pack"}, {"Text(3)", "40"}, {"ScrapTxt", "2,5"}, {"GWidth", "24"}, {"KoefGlass", "1,1"},
          {"KoefGlasHolder", ""}, {"TextSmalGlass", "0.4"}},
         {{"Price", "40"}, {"Brak_group", 2.5}, {"GWidth", 24.0}, {"description", "Pack"}},
         {{"KoefGlass", "1,1"}, {"KoefGlasHolder", ""}, {"TextSmalGlass", "0.4"}, {"Fill_color", "16777181"}},
         {"Brak_group", "CrC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(addonTableName(c.table).toStdString());
        auto e = open(c.table);
        // Glass packs get the id NEW(1, the other tables NEW-1, because a parenthesis in the id is
        // accepted for glass packs only.
        ASSERT_TRUE(saveNew(*e, QStringLiteral("NEW(1)").replace(u'(', c.table == AddonTable::GlPacked ? u'(' : u'-').remove(u')'), c.boxes))
            << logged.join(u'\n').toStdString();
        // The id is taken from the editor, which after Save shows the row just written.
        const QString id = e->controller().shownKey();
        for (auto it = c.columns.cbegin(); it != c.columns.cend(); ++it)
            EXPECT_EQ(column(c.table, id, it.key()), it.value()) << it.key().toStdString();
        for (auto it = c.keys.cbegin(); it != c.keys.cend(); ++it)
            EXPECT_EQ(key(c.table, id, it.key().toLatin1().constData()), it.value()) << it.key().toStdString();
        // The line break before the name and the equals sign after it make this a whole-key
        // search. Without them CrC would be found inside PriceCrC.
        for (const QString& k : c.absentKeys)
            EXPECT_FALSE(vars(c.table, id).contains(u'\n' + k + u'=', Qt::CaseInsensitive)) << k.toStdString();
        EXPECT_EQ(requeried, QStringList{addonTableName(c.table)});
        // The list belongs to the fixture and outlives the case, so the next table must start with
        // it empty.
        requeried.clear();
    }
}

TEST_F(AddonSave, SavingAShownRowAgainRewritesTheSameValues)
{
    for (AddonTable t : kAddonTables) {
        SCOPED_TRACE(addonTableName(t).toStdString());
        // All tables get the same text, with both the prefixed and the plain profit keys, so each
        // row also holds lines that its own window does not use. The sill keeps its currency in
        // the text, which is why only the others get the money column.
        put(t, QStringLiteral("KEEP"),
            QStringLiteral("\r\nNote=x\r\nfill_type=9\r\nOwnFormula=1\r\nBlindProfit=10\r\nBlindProfitFormula=BL\r\n"
                           "Profit=10\r\nProfitFormula=SILL\r\nCrC=5;2\r\nmoney=EUR\r\n"),
            t == AddonTable::Sill ? QVariantMap{{"comment", "abc"}} : QVariantMap{{"comment", "abc"}, {"money", "EUR"}});
        auto e = open(t);
        show(*e, QStringLiteral("KEEP"));
        ASSERT_TRUE(e->controller().Command_Save_Click()) << logged.join(u'\n').toStdString();
        // Taken after the first Save and compared after the second: repeated saving must settle on
        // one text and not add lines each time.
        const QString once = rows(t);
        EXPECT_TRUE(vars(t, "KEEP").startsWith(QStringLiteral("\r\nNote=x\r\n")));
        EXPECT_EQ(key(t, "KEEP", t == AddonTable::Blinds ? "BlindProfit" : "Profit"), QStringLiteral("10"));
        // The sill has no fill key of its own, so there is nothing to hold it to. For the others a
        // 9 must come back as 9.
        if (t != AddonTable::Sill) {
            EXPECT_EQ(key(t, "KEEP", "Fill_type"), QStringLiteral("9"));
        }
        ASSERT_TRUE(e->controller().Command_Save_Click()) << logged.join(u'\n').toStdString();
        EXPECT_EQ(rows(t), once);
        EXPECT_EQ(column(t, "KEEP", "comment").toString(), QStringLiteral("abc"));
        // Saving a row that is already stored does not ask for a refresh, unlike saving a new one.
        EXPECT_TRUE(requeried.isEmpty());
    }
}

// A row from before the small-area keys shows the area 0.5; ticking the
// small-area box and saving stores that area with the tick, and the keys the
// row lacked join it after its own lines. A Save without an edit writes nothing.
TEST_F(AddonSave, ASettingsWriteGivesTheRowTheKeysItLacked)
{
    for (AddonTable t : {AddonTable::Blinds, AddonTable::Mosquito, AddonTable::GlPacked}) {
        SCOPED_TRACE(addonTableName(t).toStdString());
        put(t, QStringLiteral("OLD-1273"), QStringLiteral("\r\nUse_price_flag=1\r\nNote=x\r\n"), {{"money", "EUR"}});
        auto e = open(t);
        show(*e, QStringLiteral("OLD-1273"));
        const QString before = rows(t);
        ASSERT_TRUE(e->controller().Command_Save_Click()) << logged.join(u'\n').toStdString();
        EXPECT_EQ(rows(t), before);
        // The row has no such key, so the 0.5 shown comes from the window. If it were missing
        // here, the check of the stored area below would prove nothing.
        ASSERT_EQ(e->box(QStringLiteral("TextSmalGlass")), QStringLiteral("0.5"));
        e->CheckSmalGlFlag_Click(true);
        ASSERT_TRUE(e->controller().Command_Save_Click()) << logged.join(u'\n').toStdString();
        EXPECT_EQ(key(t, "OLD-1273", "SmalGlFlag"), QStringLiteral("1"));
        EXPECT_EQ(key(t, "OLD-1273", "TextSmalGlass"), QStringLiteral("0.5"));
        // Nobody touched the colour; it is written because a change to one setting writes the
        // table's whole key set.
        EXPECT_EQ(key(t, "OLD-1273", "Fill_color"), QStringLiteral("16777181"));
        // The row's own two lines stay first and in their order, with the added keys behind them.
        EXPECT_TRUE(vars(t, "OLD-1273").startsWith(QStringLiteral("\r\nUse_price_flag=1\r\nNote=x\r\n")))
            << vars(t, "OLD-1273").toStdString();
        // The row as now stored reads as the boxes showed it.
        EXPECT_EQ(readOwnPriceKeys(t, vars(t, "OLD-1273")).TextSmalGlass, QStringLiteral("0.5"));
    }
}

TEST_F(AddonSave, IdRulesAndRights)
{
    struct Case {
        const char* what;
        AddonTable table;
        QString id;
        bool saved;
        QString message;
    };
    // The blinds, nets and sills refuse parentheses and quotes, the glass pack only quotes. An id
    // already in use is no rule of the window: it ends in the error message of Save, not in
    // message 15. RB-37 has to be a blind of the demo data.
    const QList<Case> cases = {
        {"parenthesis in a blind", AddonTable::Blinds, "A(1)", false, "Table_Blind_form#15"},
        {"parenthesis in a net", AddonTable::Mosquito, "A)", false, "Table_Mosquito_form#15"},
        {"parenthesis in a sill", AddonTable::Sill, "(A", false, "Table_Sill_form#15"},
        {"parenthesis in a glass pack", AddonTable::GlPacked, "A(1)", true, ""},
        {"quote in a glass pack", AddonTable::GlPacked, "A\"1", false, "Table_Gl_packed_form#15"},
        {"quote in a blind", AddonTable::Blinds, "A\"1", false, "Table_Blind_form#15"},
        {"an id of a stored blind", AddonTable::Blinds, "RB-37", false, "Error Command_save_Click - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        auto e = open(c.table);
        const QString before = rows(c.table);
        EXPECT_EQ(saveNew(*e, c.id), c.saved);
        if (c.saved) {
            EXPECT_GE(e->controller().list().rowOf(c.id), 0);
        } else {
            EXPECT_EQ(rows(c.table), before);
            ASSERT_FALSE(logged.isEmpty());
            // Only the beginning is compared, since the text after the dash of an error message
            // comes from the failure itself.
            EXPECT_TRUE(logged.last().startsWith(c.message)) << logged.last().toStdString();
        }
    }
}

TEST_F(AddonSave, AStoredRowsIdIsNotRenamedAndARowChangeEndsTheNewState)
{
    auto e = open(AddonTable::Sill);
    show(*e, QStringLiteral("SL-150"));
    // SL-150 is a stored row; typing another id over it must neither rename it nor store a copy
    // under the new id.
    e->setBox(QStringLiteral("Text(0)"), QStringLiteral("SL-999"));
    const QString before = rows(AddonTable::Sill);
    EXPECT_FALSE(e->controller().Command_Save_Click());
    EXPECT_EQ(rows(AddonTable::Sill), before);
    // The refusal puts the focus on the id box.
    EXPECT_EQ(e->controller().focus, QStringLiteral("Text(0)"));

    // New, then a row picked in the list: the shown row is no new row.
    e->controller().Command_new_Click();
    show(*e, QStringLiteral("SL-150"));
    EXPECT_FALSE(e->controller().NewRecord);
    EXPECT_TRUE(e->controller().Command_Save_Click());
    // The table and the list hold the same number of rows, so the Save after the abandoned New has
    // not slipped in a row the list does not show.
    EXPECT_EQ(count(*state.CatalogDb, QStringLiteral("Sill")), e->controller().list().rowCount());
}

TEST_F(AddonSave, SaveNeedsChangeDBase)
{
    auto e = open(AddonTable::GlPacked);
    // New is pressed while the right is still there, so Save is the step that meets the missing
    // right.
    e->controller().Command_new_Click();
    state.Rights.ChangeDBase = 0;
    e->setBox(QStringLiteral("Text(0)"), QStringLiteral("NOPE"));
    const QString before = rows(AddonTable::GlPacked);
    EXPECT_FALSE(e->controller().Command_Save_Click());
    // A refused Save leaves the editor in the new state, so the typed row can still be saved
    // later. A write that fails in the database ends that state instead.
    EXPECT_TRUE(e->controller().NewRecord);
    EXPECT_EQ(rows(AddonTable::GlPacked), before);
    EXPECT_EQ(logged, QStringList{QStringLiteral("Table_Gl_packed_form#17")});
}

TEST_F(AddonSave, BadInputIsRefusedAtItsBoxAndNothingIsWritten)
{
    struct Case {
        AddonTable table;
        const char* box;
        QString text;
    };
    // Some refusals sit on a border. A tax of -100 is refused itself, not just values below it.
    // 1,2.3 holds both decimal signs and is no number. 10*S is a formula, which the sill's price
    // does not take although the blinds' price does. FOO and X are names that no formula knows.
    const QList<Case> cases = {
        {AddonTable::Blinds, "Text(3)", "abc"},
        {AddonTable::Blinds, "Text(3)", "10*S+X"},
        {AddonTable::Blinds, "Text(3)", "(S"},
        {AddonTable::Sill, "Text(3)", "10*S"},
        {AddonTable::Blinds, "TextBlindsLabour", "BL*(2"},
        {AddonTable::Mosquito, "TextMont", "MOS*FOO"},
        {AddonTable::GlPacked, "TextProfitFormula", "G)"},
        {AddonTable::Blinds, "TextBlindsProfit", "ten"},
        {AddonTable::Mosquito, "TextTax", "-100"},
        {AddonTable::Sill, "TextTax", "-150"},
        {AddonTable::GlPacked, "TextTax", "x"},
        {AddonTable::Blinds, "ScrapTxt", "x"},
        {AddonTable::GlPacked, "ScrapTxt", "1,2.3"},
        {AddonTable::Mosquito, "TextCrcL", "x"},
        {AddonTable::Sill, "TextPriceVat", "x"},
        {AddonTable::GlPacked, "GWidth", "x"},
        {AddonTable::Sill, "TextSillwidth", "x"},
        {AddonTable::Blinds, "TextSmalGlass", "x"},
        {AddonTable::GlPacked, "KoefGlass", "x"},
        {AddonTable::GlPacked, "KoefGlasHolder", "x"},
        {AddonTable::Mosquito, "DBCombo1", QString::fromUtf8("€")},
        {AddonTable::Sill, "DBCombo1", "XYZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text.toStdString());
        // Own formula is stored as on, because switching it off disables the formula boxes, and
        // several cases type into those.
        put(c.table, QStringLiteral("BAD"), QStringLiteral("\r\nOwnFormula=1\r\n"), {{"comment", "kept"}});
        auto e = open(c.table);
        show(*e, QStringLiteral("BAD"));
        const QString before = rows(c.table);
        // Cleared after the row is shown, so the single message counted below is the one from
        // Save.
        logged.clear();
        e->setBox(QString::fromLatin1(c.box), c.text);
        EXPECT_FALSE(e->controller().Command_Save_Click());
        EXPECT_EQ(rows(c.table), before);
        // The focus must name the very box that was wrong, which ties each refusal to its own
        // check.
        EXPECT_EQ(e->controller().focus, QString::fromLatin1(c.box));
        ASSERT_EQ(logged.size(), 1);
        // The messages end with the name of the box, except that the one for the currency is not
        // held to this.
        if (QString::fromLatin1(c.box) != u"DBCombo1") {
            EXPECT_TRUE(logged.first().endsWith(QString::fromLatin1(c.box))) << logged.first().toStdString();
        }
        // Several cases use the same table, and each must start with a single BAD row.
        db(c.table).execute(QStringLiteral("DELETE FROM %1 WHERE Id = 'BAD'").arg(addonTableName(c.table)));
    }
}

// Stored values the checks refuse when typed (an Id with a parenthesis or
// a quote, numbers that are none, formulas that do not read, a tax of -100 %
// or less, a currency off the list) stop no Save, with no edit or with the
// comment edited, and stay as stored.
TEST_F(AddonSave, StoredValuesAreCheckedOnlyWhenTyped)
{
    struct Case {
        AddonTable table;
        QString id;
        QString variables;
        QVariantMap columns;
    };
    // Each row breaks several rules at once, so a check that wrongly ran on an untouched value
    // would stop the Save whichever field it belongs to.
    const QList<Case> cases = {
        {AddonTable::Blinds, "B(1)",
         "\r\nOwnFormula=1\r\nBlindProfit=ten\r\nBlindLabour=BL*(2\r\nBlindTax=-150\r\nCrC=x\r\nTextSmalGlass=x\r\n",
         {{"money", "XYZ"}}},
        {AddonTable::Mosquito, "M(1)", "\r\nOwnFormula=1\r\nMont=MOS*FOO\r\nTax=x\r\nBrak_group=x\r\n",
         {{"money", "XYZ"}}},
        {AddonTable::Sill, "S(1)", "\r\nOwnFormula=1\r\nmoney=XYZ\r\nPriceCrC=x\r\nProfitFormula=SILL)\r\n", {}},
        {AddonTable::GlPacked, "G\"1", "\r\nOwnFormula=1\r\nKoefGlass=x\r\nKoefGlasHolder=x\r\nProfitFormula=G)\r\n",
         {{"money", "XYZ"}, {"Brak_group", "1,2.3"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(addonTableName(k.table).toStdString());
        put(k.table, k.id, k.variables, k.columns);
        auto stored = [&] { return vx::test::storedRows(db(k.table), addonTableName(k.table)).toStdString(); };
        const std::string before = stored();
        auto e = open(k.table);
        show(*e, k.id);
        logged.clear();
        // Nothing was edited, so Save reports success and the stored row stays identical.
        EXPECT_TRUE(e->controller().Command_Save_Click()) << logged.join(u'\n').toStdString();
        EXPECT_EQ(stored(), before);
        // One edited box must not bring the others under the checks. The comment is a column of
        // its own, apart from the settings text.
        e->setBox(QStringLiteral("Text(1)"), QStringLiteral("edited"));
        EXPECT_TRUE(e->controller().Command_Save_Click()) << logged.join(u'\n').toStdString();
        EXPECT_EQ(column(k.table, k.id, QStringLiteral("comment")).toString(), QStringLiteral("edited"));
        // The settings text is unchanged to the letter. Not even the missing keys are added, as
        // they are when a setting itself is edited.
        EXPECT_EQ(vars(k.table, k.id), k.variables);
        for (auto it = k.columns.cbegin(); it != k.columns.cend(); ++it)
            EXPECT_EQ(column(k.table, k.id, it.key()).toString(), it.value().toString()) << it.key().toStdString();
    }
}

TEST_F(AddonSave, AFormulaNameThePricerDoesNotSupplyIsNotedAndSaved)
{
    auto e = open(AddonTable::Blinds);
    // G is a name of the glass pack's formulas and gets no value for a blind, so it is noted but
    // does not stop the Save. BlindM2 belongs to the blinds, and bl in small letters is accepted
    // as BL, so the second formula adds no message.
    ASSERT_TRUE(saveNew(*e, QStringLiteral("NOTE"), {{"TextBlindsLabour", "G*2+BlindM2"}, {"TextBlindsMont", "bl*0.1"}}));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("Addon_editor#4TextBlindsLabour")));
    // The message ends with the name in question, after a space, so G alone was picked out of
    // G*2+BlindM2.
    EXPECT_TRUE(logged.first().endsWith(QStringLiteral(" G"))) << logged.first().toStdString();
    EXPECT_EQ(key(AddonTable::Blinds, "NOTE", "BlindLabour"), QStringLiteral("G*2+BlindM2"));
    // A division by the add-on's own quantities is no fault.
    logged.clear();
    e->setBox(QStringLiteral("TextBlindsLabour"), QStringLiteral("BlindM2*2"));
    // BlindN and S*P stand under a division line; the formula check must not take them for zero
    // and report a fault.
    e->setBox(QStringLiteral("TextBlindsProfitFormula"), QStringLiteral("BL/BlindN+BLB/(S*P)"));
    EXPECT_TRUE(e->controller().Command_Save_Click()) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(AddonSave, PriceOptions)
{
    auto e = open(AddonTable::Blinds);
    e->controller().Command_new_Click();
    e->setBox(QStringLiteral("Text(0)"), QStringLiteral("OPT"));
    // With own formula on and no profit option chosen yet, both profit boxes are open.
    e->CheckOwnFormula_Click(true);
    EXPECT_TRUE(e->enabled(QStringLiteral("TextBlindsProfit")));
    EXPECT_TRUE(e->enabled(QStringLiteral("TextBlindsProfitFormula")));
    // All five boxes are filled first, so that a box emptied by an option can be told from one
    // that was empty before.
    for (const char* b : {"TextBlindsLabour", "TextBlindsMont", "TextBlindsProfit", "TextBlindsProfitFormula", "TextBlindsTax"})
        e->setBox(QString::fromLatin1(b), QStringLiteral("1"));
    // The options switch and empty the other profit box.
    e->Option9_Click();
    EXPECT_EQ(e->box(QStringLiteral("TextBlindsProfit")), QString());
    EXPECT_FALSE(e->enabled(QStringLiteral("TextBlindsProfit")));
    // Filled again, so that choosing the other option finds both profit boxes with text.
    e->setBox(QStringLiteral("TextBlindsProfit"), QStringLiteral("1"));
    e->Option10_Click();
    EXPECT_EQ(e->box(QStringLiteral("TextBlindsProfitFormula")), QString());
    EXPECT_FALSE(e->enabled(QStringLiteral("TextBlindsProfitFormula")));
    // This box is disabled at this point, yet setBox still fills it, and the text is expected in
    // the stored row further down.
    e->setBox(QStringLiteral("TextBlindsProfitFormula"), QStringLiteral("BL"));
    // Own formula off keeps the texts, and Save stores them with OwnFormula 0.
    e->CheckOwnFormula_Click(false);
    // Switching off folds the formula part away and disables its boxes, but takes no text out of
    // them.
    EXPECT_FALSE(e->formulaExpanded());
    EXPECT_FALSE(e->enabled(QStringLiteral("TextBlindsLabour")));
    ASSERT_TRUE(e->controller().Command_Save_Click()) << logged.join(u'\n').toStdString();
    EXPECT_EQ(key(AddonTable::Blinds, "OPT", "OwnFormula"), QStringLiteral("0"));
    EXPECT_EQ(key(AddonTable::Blinds, "OPT", "BlindLabour"), QStringLiteral("1"));
    EXPECT_EQ(key(AddonTable::Blinds, "OPT", "BlindProfitFormula"), QStringLiteral("BL"));
    // Switched on again after the Save, the editor still shows the text it had before.
    e->CheckOwnFormula_Click(true);
    EXPECT_EQ(e->box(QStringLiteral("TextBlindsLabour")), QStringLiteral("1"));

    // The price source: the accessories disable the small area and the price, keeping them.
    e->setBox(QStringLiteral("TextSmalGlass"), QStringLiteral("0.4"));
    e->Use_price_Click(0);
    for (const char* b : {"CheckSmalGlFlag", "TextSmalGlass", "Text(3)"})
        EXPECT_FALSE(e->enabled(QString::fromLatin1(b))) << b;
    // Disabled does not mean emptied: 0.4 is still in the box and is the value stored at the end
    // of this part.
    EXPECT_EQ(e->box(QStringLiteral("TextSmalGlass")), QStringLiteral("0.4"));
    // Its own price enables the area box even while the small area is unticked.
    e->Use_price_Click(1);
    EXPECT_TRUE(e->enabled(QStringLiteral("TextSmalGlass")));
    e->CheckSmalGlFlag_Click(true);
    EXPECT_TRUE(e->enabled(QStringLiteral("TextSmalGlass")));
    // Unticking is what closes the area box. The order of the clicks matters, because choosing the
    // own price opened it with the tick off.
    e->CheckSmalGlFlag_Click(false);
    EXPECT_FALSE(e->enabled(QStringLiteral("TextSmalGlass")));
    ASSERT_TRUE(e->controller().Command_Save_Click());
    EXPECT_EQ(key(AddonTable::Blinds, "OPT", "Use_price_flag"), QStringLiteral("1"));
    // The area is stored even though its box is disabled when Save runs.
    EXPECT_EQ(key(AddonTable::Blinds, "OPT", "TextSmalGlass"), QStringLiteral("0.4"));

    // The glass pack's price box stays usable on the accessories.
    auto g = open(AddonTable::GlPacked);
    // The same choice that closed Text(3) for the blind leaves it open here, so the two windows
    // must not share one rule for it.
    g->Use_price_Click(0);
    EXPECT_TRUE(g->enabled(QStringLiteral("Text(3)")));
}

TEST_F(AddonSave, TheColourButtonStoresRedGreenBlue)
{
    auto e = open(AddonTable::Blinds);
    show(*e, QStringLiteral("RB-37"));
    // The callback keeps references to these two locals, so it may be called only while this test
    // runs.
    QList<int64_t> offered;
    // Red is the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210, the number
    // expected in the stored key at the end.
    std::optional<int64_t> answer = 10 + 256 * 20 + 65536 * 30;
    e->chooseColour = [&](int64_t start) {
        offered << start;
        return answer;
    };
    e->ColorBox_Click();
    EXPECT_EQ(e->box(QStringLiteral("ColorBox")), QString::number(10 + 256 * 20 + 65536 * 30));
    // Cancelled: the button keeps its colour; the dialog starts from the last choice.
    answer.reset();
    // An empty answer stands for a cancelled dialog and must not be stored as colour 0.
    e->ColorBox_Click();
    EXPECT_EQ(e->box(QStringLiteral("ColorBox")), QString::number(10 + 256 * 20 + 65536 * 30));
    // The first start value is the colour stored with RB-37, the second is the colour chosen a
    // moment before and not yet saved.
    EXPECT_EQ(offered, (QList<int64_t>{14737632, 10 + 256 * 20 + 65536 * 30}));
    ASSERT_TRUE(e->controller().Command_Save_Click());
    EXPECT_EQ(key(AddonTable::Blinds, "RB-37", "Fill_color"), QStringLiteral("1971210"));
}

TEST_F(AddonSave, AFailingWriteLeavesTheRowAndEndsTheNewState)
{
    for (AddonTable t : kAddonTables) {
        SCOPED_TRACE(addonTableName(t).toStdString());
        auto e = open(t);
        const QString before = rows(t);
        logged.clear();
        e->controller().Command_new_Click();
        e->setBox(QStringLiteral("Text(0)"), QStringLiteral("FAIL"));
        // Set right before Save, after the test's own statements, so that the write hit is the one
        // made by Save. Setting 0 afterwards lets the later writes of the loop run normally.
        vx::db::failNthWrite(1);
        EXPECT_FALSE(e->controller().Command_Save_Click());
        vx::db::failNthWrite(0);
        // The failure ends the new state, in contrast to a Save refused for a missing right.
        EXPECT_FALSE(e->controller().NewRecord);
        EXPECT_EQ(rows(t), before);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.first().startsWith(QStringLiteral("Error Command_save_Click - ")));
        // No row was stored, so nobody is asked to refresh.
        EXPECT_TRUE(requeried.isEmpty());
    }
}

TEST_F(AddonSave, ThePurgeRemovesMarkedRowsInOneTransaction)
{
    for (AddonTable t : kAddonTables) {
        SCOPED_TRACE(addonTableName(t).toStdString());
        // The marks are put in directly through del_flag; the purge itself runs when the window is
        // unloaded.
        put(t, QStringLiteral("OLD-MARK"), QString(), {{"del_flag", 1}});
        put(t, QStringLiteral("OLD-MARK2"), QString(), {{"del_flag", 1}});
        auto e = open(t);
        show(*e, QStringLiteral("OLD-MARK"));
        e->controller().Check1_Click();  // unmarks it
        show(*e, QStringLiteral("OLD-MARK2"));
        // The window shows the mark of the row just picked, so the mark follows the shown row.
        ASSERT_TRUE(e->controller().mark);
        const QString before = rows(t);
        // A failing delete keeps every row and is reported.
        logged.clear();
        // The fault hits the first delete. Comparing the whole table shows that no part of the
        // purge stays behind.
        vx::db::failNthWrite(1);
        EXPECT_FALSE(e->controller().Form_Unload());
        vx::db::failNthWrite(0);
        EXPECT_EQ(rows(t), before);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.first().startsWith(QStringLiteral("Error Form_Unload - ")));
        // Without either right nothing is removed.
        state.Rights.AddDBase = state.Rights.ChangeDBase = 0;
        EXPECT_FALSE(e->controller().Form_Unload());
        EXPECT_EQ(rows(t), before);
        // ChangeDBase comes back while AddDBase is still 0, which shows that one right suffices.
        // The same editor can run the purge after the two attempts that came to nothing.
        state.Rights.ChangeDBase = 1;
        EXPECT_TRUE(e->controller().Form_Unload());
        // A query that finds no row gives an invalid value, so this means the row is gone and not
        // merely that its Id is Null.
        EXPECT_FALSE(column(t, "OLD-MARK2", "Id").isValid());
        EXPECT_FALSE(column(t, "OLD-MARK", "Id").isValid());
        // The rights are shared by the whole loop, so the next table needs this one back.
        state.Rights.AddDBase = 1;
    }
}

TEST_F(AddonSave, TheGlassPackWindowKeepsTheProgramsGlazingConnection)
{
    // The plain pointer is kept to compare identity. A second connection to the same database
    // would hold the same rows and still fail the check.
    vx::db::Database* before = state.GlazingDb.get();
    auto e = open(AddonTable::GlPacked);
    // open has already loaded the window once; loading it again must not replace the connection
    // either.
    e->controller().Form_Load();
    EXPECT_EQ(state.GlazingDb.get(), before);
    ASSERT_TRUE(saveNew(*e, QStringLiteral("GP-NEW")));
    EXPECT_EQ(state.GlazingDb.get(), before);
    EXPECT_EQ(column(AddonTable::GlPacked, "GP-NEW", "Id").toString(), QStringLiteral("GP-NEW"));
}

// Covers what the windows hand to the rest of the program, which arrives in the fixture's two
// lists.
TEST_F(AddonSave, ImportModesDoubleClickAndTooltips)
{
    struct Case {
        AddonTable table;
        int mode;
        QString panel;
        QString profitTip;
    };
    // Mode 0 marks a window without import: for the glass pack the click must open nothing. The
    // tips are compared letter by letter, including the missing space after the first comma of the
    // sill's.
    const QList<Case> cases = {
        {AddonTable::Blinds, 9, "Blinds", "BlindM2, BlindN, BL, BLB"},
        {AddonTable::Mosquito, 8, "Mosquito", "MOS, MOSB, MOSN, MOSM2"},
        {AddonTable::Sill, 7, "Sill", "SILL,SILLB, SILLN, SILLLT"},
        {AddonTable::GlPacked, 0, "gl_packed", "G, GB, GN, M2G, GNiR, M2GiR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel.toStdString());
        importModes.clear();
        chosen.clear();
        logged.clear();
        auto e = open(c.table);
        e->controller().importClick();
        ASSERT_EQ(importModes.size(), c.mode ? 1 : 0);
        if (c.mode) {
            EXPECT_EQ(importModes.first(), c.mode);
        }
        state.Rights.AddDBase = 0;
        e->controller().importClick();
        // The count is the same as before the right was taken away, so the second click opened
        // nothing.
        EXPECT_EQ(importModes.size(), c.mode ? 1 : 0);
        if (c.mode) {
            // A window with import explains the refusal under its own name, while the glass pack,
            // having nothing to refuse, stays silent.
            EXPECT_EQ(logged, QStringList{e->config().window + QStringLiteral("#25")});
        } else {
            EXPECT_TRUE(logged.isEmpty());
        }
        // Given back before New is pressed, and also for the next table.
        state.Rights.AddDBase = 1;
        // A double click offers the shown id, or the id typed after New.
        e->controller().Command_new_Click();
        e->setBox(QStringLiteral("Text(0)"), QStringLiteral("TYPED"));
        e->controller().listDoubleClick(e->controller());
        // The pair is the panel's table and the id, for example Blinds=TYPED. The typed id is
        // offered although no such row has been stored.
        EXPECT_EQ(chosen, QStringList{c.panel + QStringLiteral("=TYPED")});
        EXPECT_EQ(e->config().profitFormulaTip, c.profitTip);
    }
}

}  // namespace
}  // namespace vx::catalogue::test
