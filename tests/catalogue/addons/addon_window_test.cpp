// The add-on window over its editor: the fill chooser, the tool tips, the
// profit options as the user picks them and the own-formula panel.

#include "addon_fixture.h"

#include "catalogue/addons/addon_editor_window.h"
#include "common/key_value_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace vx::catalogue::test {
namespace {

// Drives the add-on window through its own widgets and reads the outcome back from the stored
// rows, the log and the editor. A test prepares rows and settings first, then has window() build a
// window over one add-on table, picks a row through the list, edits or clicks, and presses
// Command_Save. What Save wrote is then fetched with column() or rows() and compared. Widgets are
// found by control name, and since not every table's window has every control, several tests
// branch on the table or on a null widget.
class AddonWindow : public AddonFixture {
protected:
    // The editor goes straight into the window, so a test reaches it afterwards only through the
    // window's editor() and controller(). Each call gives an independent window, which is why a
    // test that adds a row or changes a setting builds another one.
    std::unique_ptr<AddonEditorWindow> window(AddonTable t)
    {
        EditorServices s = services();
        return std::make_unique<AddonEditorWindow>(makeAddonEditor(t, s));
    }
    // Ctrl+A selects the old text so that the first key replaces it. Sending keys goes through the
    // box's own input handling and emits the edit signals of a user, which setText would not.
    static void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    template <class W>
    W* control(AddonEditorWindow& w, const char* name)
    {
        // The cast gives null both for a name the window lacks and for a widget of another class.
        // Tests use the first case on purpose, to tell a window without a fill chooser.
        return qobject_cast<W*>(w.control(QString::fromLatin1(name)));
    }
};

TEST_F(AddonWindow, FillChooserItemsAndToolTips)
{
    struct Case {
        AddonTable table;
        int fillItems;  // -1: no chooser
        // Kept apart from the item count because a chooser can exist out of view: the mosquito
        // window has one with 7 entries that is not visible.
        bool fillInView;
        const char* labourTip;
        const char* profitFormulaTip;
    };
    const QList<Case> cases = {
        {AddonTable::Blinds, 3, true, "BlindM2, BlindN, BL, BLB", "BlindM2, BlindN, BL, BLB"},
        {AddonTable::Mosquito, 7, false, "MOS, MOSB, MOSN, MOSM2", "MOS, MOSB, MOSN, MOSM2"},
        {AddonTable::GlPacked, 7, true, "G, GB, GN, M2G, GNiR, M2GiR", "G, GB, GN, M2G, GNiR, M2GiR"},
        {AddonTable::Sill, -1, false, "SILL,SILLB, SILLN, SILLLT", "SILL,SILLB, SILLN, SILLLT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(addonTableName(c.table).toStdString());
        // Set again on each pass, because the end of the loop body turns it off.
        state.ShowTooltips = true;
        auto w = window(c.table);
        // isVisible() is true only once the window itself is shown, so this must come before the
        // visibility check.
        w->show();
        auto* fill = control<QComboBox>(*w, "ImageComboFill");
        if (c.fillItems < 0) {
            EXPECT_EQ(fill, nullptr);
        } else {
            ASSERT_NE(fill, nullptr);
            EXPECT_EQ(fill->isVisible(), c.fillInView);
            // The demo rows' fills are among the chooser's own.
            EXPECT_EQ(fill->count(), c.fillItems);
        }
        // The labour and formula boxes are named by the table's configuration, so the same two
        // checks serve all four tables.
        const AddonConfig& cfg = w->editor().config();
        EXPECT_EQ(w->control(cfg.labour)->toolTip(), QString::fromLatin1(c.labourTip));
        EXPECT_EQ(w->control(cfg.profitFormula)->toolTip(), QString::fromLatin1(c.profitFormulaTip));
        // The expected tip starts with the configured window name, so a text taken from another
        // table's window would fail here.
        EXPECT_EQ(w->Command_new()->toolTip(), cfg.window + QStringLiteral("#7"));
        // The buttons are pictures: no caption that would stay in one language.
        QList<QToolButton*> buttons{w->Command_new(), w->Command_Save(), w->Check1()};
        // Not every window need have this button; a null pointer must stay out of the list, which
        // is dereferenced below.
        if (w->Comimpirt2())
            buttons << w->Comimpirt2();
        for (QToolButton* b : std::as_const(buttons)) {
            EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
            EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        }
        EXPECT_EQ(control<QComboBox>(*w, "Use_price")->itemText(1), cfg.window + QStringLiteral("#21"));

        // The setting changes before the second window is built. findChildren descends through
        // nested panels, so a tip left on a widget at any depth is found.
        state.ShowTooltips = false;
        auto quiet = window(c.table);
        for (QWidget* child : quiet->findChildren<QWidget*>())
            EXPECT_TRUE(child->toolTip().isEmpty()) << child->objectName().toStdString();
    }
}

TEST_F(AddonWindow, AStoredFillTheChooserLacksIsShownAndKept)
{
    // The row is stored before the window is built, so that the list has it. Its fill 9 is not
    // among the three blind fills.
    put(AddonTable::Blinds, QStringLiteral("ODD"), QStringLiteral("\r\nFill_type=9\r\nUse_price_flag=7\r\n"),
        {{"money", "EUR"}});
    auto w = window(AddonTable::Blinds);
    // The row is looked up by key, so the test does not depend on where the list sorts it.
    w->list()->setCurrentIndex(w->controller().list().index(w->controller().list().rowOf(QStringLiteral("ODD"))));
    // Without this stop, the checks below could pass or fail on some other row's values.
    ASSERT_EQ(w->controller().shownKey(), QStringLiteral("ODD"));
    auto* fill = control<QComboBox>(*w, "ImageComboFill");
    EXPECT_EQ(fill->currentText(), QStringLiteral("9"));
    // The stored flag 7 is shown as entry 1 of the price list.
    EXPECT_EQ(control<QComboBox>(*w, "Use_price")->currentIndex(), 1);
    // Nothing was edited, so Save has to write the 9 back and not one of the chooser's own fills.
    w->Command_Save()->click();
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Fill_type"), column(AddonTable::Blinds, "ODD", "Variables").toString()),
              QStringLiteral("9"));
    // Another row shown: the chooser selects that row's fill and offers
    // its own entries again, so 9 cannot be chosen for it.
    w->list()->setCurrentIndex(w->controller().list().index(w->controller().list().rowOf(QStringLiteral("RB-37"))));
    EXPECT_EQ(fill->currentText(), QStringLiteral("3"));
    // The count is back to the three own entries, so the 9 was added for the one row only and does
    // not pile up as rows are walked.
    EXPECT_EQ(fill->count(), 3);
    EXPECT_EQ(fill->findText(QStringLiteral("9")), -1);
}

// Showing a row and picking an option both set the radio buttons, but only the pick may clear a
// text. The stored row therefore has both a profit and a formula, and both must survive being
// shown.
TEST_F(AddonWindow, TheProfitOptionEmptiesABoxOnlyWhenTheUserPicksIt)
{
    put(AddonTable::Mosquito, QStringLiteral("BOTH"),
        QStringLiteral("\r\nOwnFormula=1\r\nProfit=10\r\nProfitFormula=MOS*0.2\r\n"), {{"money", "EUR"}});
    auto w = window(AddonTable::Mosquito);
    w->show();
    w->list()->setCurrentIndex(w->controller().list().index(w->controller().list().rowOf(QStringLiteral("BOTH"))));
    auto* profit = control<QLineEdit>(*w, "TextProfit");
    auto* formula = control<QLineEdit>(*w, "TextProfitFormula");
    EXPECT_EQ(profit->text(), QStringLiteral("10"));
    EXPECT_EQ(formula->text(), QStringLiteral("MOS*0.2"));
    // Option9 is selected although a formula is stored too; the formula text was still there a
    // moment ago.
    EXPECT_TRUE(control<QRadioButton>(*w, "Option9")->isChecked());
    EXPECT_TRUE(profit->isVisible());
    EXPECT_TRUE(profit->isEnabled());
    // click() emits clicked as a user's pick does, while setChecked would emit only toggled. The
    // formula is emptied and disabled, and the profit of 10 stays.
    control<QRadioButton>(*w, "Option10")->click();
    EXPECT_TRUE(formula->text().isEmpty());
    EXPECT_FALSE(formula->isEnabled());
    EXPECT_EQ(profit->text(), QStringLiteral("10"));
    // Own formula off: the panel collapses and keeps its texts.
    control<QCheckBox>(*w, "CheckOwnFormula")->click();
    EXPECT_FALSE(profit->isVisible());
    // Read through the editor because the box is now hidden; hiding must not lose the 10 that Save
    // is about to store.
    EXPECT_EQ(w->editor().box(QStringLiteral("TextProfit")), QStringLiteral("10"));
    w->Command_Save()->click();
    const QString vars = column(AddonTable::Mosquito, "BOTH", "Variables").toString();
    // The line ends on both sides make the match exact: Profit=100 would not pass for Profit=10,
    // and ProfitFormula= must be present with nothing after it.
    EXPECT_TRUE(vars.contains(QStringLiteral("\r\nOwnFormula=0\r\n"))) << vars.toStdString();
    EXPECT_TRUE(vars.contains(QStringLiteral("\r\nProfit=10\r\n"))) << vars.toStdString();
    EXPECT_TRUE(vars.contains(QStringLiteral("\r\nProfitFormula=\r\n"))) << vars.toStdString();
}

// New, the delete mark and a refused Save put the focus into a box once;
// the user's own moves afterwards keep it where the user put it.
TEST_F(AddonWindow, AFocusRequestIsCarriedOutOnce)
{
    for (const AddonTable t : {AddonTable::Blinds, AddonTable::Sill}) {
        SCOPED_TRACE(addonTableName(t).toStdString());
        auto w = window(t);
        w->show();
        w->activateWindow();
        // hasFocus() is true only in the active window, so the test stops here if the window does
        // not become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        auto* id = w->control(QStringLiteral("Text(0)"));
        w->Command_new()->click();
        EXPECT_TRUE(id->hasFocus());
        // The list walked with the arrow keys: each row shows, the list keeps the keyboard.
        w->list()->setFocus();
        // The list still stands on its first row after New, so Down shows key(1) and Up returns to
        // key(0). If the focus request of New were still pending, showing a row would pull the
        // keyboard into the Id box.
        QTest::keyClick(w->list(), Qt::Key_Down);
        EXPECT_EQ(w->controller().shownKey(), w->controller().list().key(1));
        EXPECT_TRUE(w->list()->hasFocus());
        QTest::keyClick(w->list(), Qt::Key_Up);
        EXPECT_EQ(w->controller().shownKey(), w->controller().list().key(0));
        EXPECT_TRUE(w->list()->hasFocus());
        // The delete mark makes a new request, so the focus must return to the Id box although the
        // earlier request is spent.
        w->Check1()->click();
        EXPECT_TRUE(id->hasFocus());
        auto* own = control<QCheckBox>(*w, "CheckOwnFormula");
        // click() does not move the focus by itself, so it is set first. The click then changes
        // the panel, and a request left over from the delete mark would show as lost focus.
        own->setFocus();
        own->click();
        EXPECT_TRUE(own->hasFocus());
    }
}

// Over an empty table the boxes keep their first values, and New, which
// leaves the area and heat-transfer boxes as they are, saves them.
TEST_F(AddonWindow, AnEmptyTableShowsTheFirstValuesAndNewSavesThem)
{
    struct Case {
        AddonTable table;
        int fillItems;
    };
    for (const Case& c : {Case{AddonTable::Blinds, 3}, Case{AddonTable::GlPacked, 7}, Case{AddonTable::Sill, 0}}) {
        SCOPED_TRACE(addonTableName(c.table).toStdString());
        // The rows go before the window is built, so it has none to show and the boxes can only
        // hold their first values.
        db(c.table).execute(QStringLiteral("DELETE FROM ") + addonTableName(c.table));
        auto w = window(c.table);
        w->show();
        EXPECT_EQ(control<QLineEdit>(*w, "TextSmalGlass")->text(), QStringLiteral("0.5"));
        const bool glass = c.table == AddonTable::GlPacked;
        if (glass) {
            EXPECT_EQ(control<QLineEdit>(*w, "KoefGlass")->text(), QStringLiteral("0"));
            EXPECT_EQ(control<QLineEdit>(*w, "KoefGlasHolder")->text(), QStringLiteral("0"));
        }
        auto* fill = control<QComboBox>(*w, "ImageComboFill");
        if (fill) {
            EXPECT_EQ(fill->count(), c.fillItems);
            // No fill is selected while no row is shown.
            EXPECT_EQ(fill->currentIndex(), -1);
        }
        w->Command_new()->click();
        type(control<QLineEdit>(*w, "Text(0)"), QStringLiteral("NEW-1273"));
        auto* money = control<QComboBox>(*w, "DBCombo1");
        money->setCurrentText(QStringLiteral("EUR"));
        // Cleared here so that the check after Save covers that Save alone.
        logged.clear();
        w->Command_Save()->click();
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
        const QString vars = column(c.table, "NEW-1273", "Variables").toString();
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("TextSmalGlass"), vars), QStringLiteral("0.5"));
        if (glass)
            EXPECT_EQ(vx::common::VarGet(QStringLiteral("KoefGlasHolder"), vars), QStringLiteral("0"));
        if (fill) {
            // The chooser stood at -1 before New, yet 1 is stored. The unchanged count shows that
            // this fill is one of its own entries and not one added for the row.
            EXPECT_EQ(vx::common::VarGet(QStringLiteral("Fill_type"), vars), QStringLiteral("1"));
            EXPECT_EQ(fill->count(), c.fillItems);
        }
    }
}

TEST_F(AddonWindow, ThePriceSourceListSwitchesTheBoxes)
{
    auto w = window(AddonTable::Sill);
    w->show();
    auto* use = control<QComboBox>(*w, "Use_price");
    use->setCurrentIndex(0);
    // Setting the index from code does not emit activated, the signal of a user's choice, so it is
    // emitted by hand.
    emit use->activated(0);
    EXPECT_FALSE(w->control(QStringLiteral("Text(3)"))->isEnabled());
    // Out of view in the sill window, but switched all the same.
    EXPECT_FALSE(w->control(QStringLiteral("TextSmalGlass"))->isVisible());
    EXPECT_FALSE(w->control(QStringLiteral("TextSmalGlass"))->isEnabled());
    use->setCurrentIndex(1);
    emit use->activated(1);
    EXPECT_TRUE(w->control(QStringLiteral("Text(3)"))->isEnabled());
    EXPECT_TRUE(w->control(QStringLiteral("TextSmalGlass"))->isEnabled());
}

// The demo blind RB-MIN has a comment of 58 characters (the box takes 50):
// a new scrap is saved and the comment kept, as the Id of a row imported
// longer than the Id box. A Save with no edit changes no byte, of the demo's
// rows or of the long ones.
TEST_F(AddonWindow, StoredTextsLongerThanTheirBoxesAreKeptBySaves)
{
    for (const AddonTable t : kAddonTables) {
        SCOPED_TRACE(addonTableName(t).toStdString());
        logged.clear();
        const QString comment = QStringLiteral("A comment stored longer than the fifty characters of its box");
        const QString id = QStringLiteral("LONG-ADDON-ID-0020");
        // This first window serves only to learn the key of the first row; the one built after
        // put() has the long row in its list.
        auto w = window(t);
        // Settings as a Save of the demo's first row leaves them.
        const QString first = w->controller().list().key(0);
        QVariantMap cols{{"comment", comment}};
        if (t != AddonTable::Sill)
            cols.insert(QStringLiteral("money"), QStringLiteral("EUR"));  // the sill's is a key
        put(t, id, column(t, first, "Variables"), cols);
        w = window(t);
        w->show();
        // Taken after the long row is stored, so the comparison after the saves covers it together
        // with the demo's rows.
        const QString before = rows(t);
        for (const QString& key : w->controller().list().keys()) {
            w->list()->setCurrentIndex(w->controller().list().index(w->controller().list().rowOf(key)));
            ASSERT_EQ(w->controller().shownKey(), key);
            w->Command_Save()->click();
        }
        EXPECT_EQ(rows(t).toStdString(), before.toStdString());
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();

        w->list()->setCurrentIndex(w->controller().list().index(w->controller().list().rowOf(id)));
        ASSERT_EQ(w->controller().shownKey(), id);
        EXPECT_EQ(control<QLineEdit>(*w, "Text(0)")->text(), id);
        EXPECT_EQ(control<QPlainTextEdit>(*w, "Text(1)")->toPlainText(), comment);
        // An edit of another box.
        const char* edited = t == AddonTable::Sill ? "TextSillwidth" : "ScrapTxt";
        auto* box = control<QLineEdit>(*w, edited);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("5"));
        w->Command_Save()->click();
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
        EXPECT_EQ(column(t, id, "comment").toString(), comment);
        // Proves that the edit reached the table; otherwise an unchanged comment would show
        // nothing.
        EXPECT_NE(rows(t), before);
    }

    auto w = window(AddonTable::Blinds);
    w->show();
    w->list()->setCurrentIndex(w->controller().list().index(w->controller().list().rowOf(QStringLiteral("RB-MIN"))));
    const QString comment = column(AddonTable::Blinds, "RB-MIN", "comment").toString();
    // The case holds only while the demo comment is longer than its box, so a shortened demo row
    // stops the test.
    ASSERT_GT(comment.size(), 50);
    // Read before the edit: the expected text is this one with Brak_group set to 5, so a change to
    // any other key fails.
    const QString variables = column(AddonTable::Blinds, "RB-MIN", "Variables").toString();
    auto* scrap = control<QLineEdit>(*w, "ScrapTxt");
    scrap->setFocus();
    QTest::keyClick(scrap, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(scrap, QStringLiteral("5"));
    logged.clear();
    w->Command_Save()->click();
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
    // Only the scrap's key changes.
    EXPECT_EQ(column(AddonTable::Blinds, "RB-MIN", "Variables").toString(),
              vx::common::VarSet(QStringLiteral("Brak_group"), QStringLiteral("5"), variables));
    EXPECT_EQ(column(AddonTable::Blinds, "RB-MIN", "comment").toString(), comment);
    EXPECT_EQ(column(AddonTable::Blinds, "RB-MIN", "Price").toString(), QStringLiteral("18*S+6*P"));
}

// An accessory list typed into an add-on is stored with CR LF line ends, as
// the bill of materials reads it line by line; the comment likewise.
TEST_F(AddonWindow, TypedListsAreStoredLineByLine)
{
    for (const AddonTable t : kAddonTables) {
        SCOPED_TRACE(addonTableName(t).toStdString());
        logged.clear();
        auto w = window(t);
        w->show();
        const QString id = w->controller().list().key(0);
        w->list()->setCurrentIndex(w->controller().list().index(0));
        ASSERT_EQ(w->controller().shownKey(), id);
        // Attrib_Text is stored in the accessories column and Text(1) in the comment column; both
        // get the same two entries.
        for (const char* name : {"Attrib_Text", "Text(1)"}) {
            auto* box = control<QPlainTextEdit>(*w, name);
            ASSERT_TRUE(box) << name;
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("SL-END=2"));
            // The box holds its lines separated by a bare line feed, so the carriage return in the
            // stored text has to be added on the way to the table.
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, QStringLiteral("HW-STAY=1"));
        }
        w->Command_Save()->click();
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
        EXPECT_EQ(column(t, id, "accessories").toString(), QStringLiteral("SL-END=2\r\nHW-STAY=1"));
        EXPECT_EQ(column(t, id, "comment").toString(),
                  QStringLiteral("SL-END=2\r\nHW-STAY=1"));
    }
}

}  // namespace
}  // namespace vx::catalogue::test
