#include "kit_fixture.h"

#include "catalogue/kits/window/Table_Kits.h"
#include "catalogue/kits/window/kit_window_controller.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "platform/vb/vb_number.h"
#include "standards/menus/Menu_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace vx::catalogue::kits::test {

class KitWindowTest : public KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        state = std::make_unique<vx::common::ProgramState>();
        state->CatalogDb = vx::db::Database::open(catalog->path());
        state->ConfigDb = vx::db::Database::open(config->path());
        state->CurrencyText = QStringLiteral("EUR");
        answers.clear();
        questions.clear();
        c = std::make_unique<KitWindowController>(services(), *work);
        c->Form_Load();
    }
    void TearDown() override
    {
        c.reset();
        state.reset();
        KitFixture::TearDown();
    }
    KitWindowServices services()
    {
        KitWindowServices s;
        s.state = state.get();
        s.log = [this](const QString& t, int32_t) { logged << t; };
        s.langText = [](const QString& form, int n) -> QString { return form + u'#' + QString::number(n); };
        s.ask = [this](const QString& q) {
            questions << q;
            return !answers.isEmpty() && answers.takeFirst();
        };
        return s;
    }
    vx::db::Database& cat() { return *state->CatalogDb; }
    QString catalogueDump() { return dump(cat(), "Kits") + u'\n' + dump(cat(), "Kit_types"); }
    QString variables(const QString& kit) { return readKit(cat(), kit)->Variables; }
    bool wc_cellsEmpty(CellBounds b) { return c->workingCopy().cellsAt(c->grid().Id, b).isEmpty(); }

    std::unique_ptr<vx::common::ProgramState> state;
    std::unique_ptr<KitWindowController> c;
    QList<bool> answers;
    QStringList questions;
};

TEST_F(KitWindowTest, LoadingAKitFillsTheWindow)
{
    EXPECT_EQ(c->kitList.size(), 9);
    c->DBList1_MouseDown(QStringLiteral("TT-1W-L"));
    EXPECT_EQ(c->grid().Id, QStringLiteral("TT-1W-L"));
    EXPECT_EQ(c->Name, QStringLiteral("TT"));
    EXPECT_EQ(c->grid().Use_price, 1);
    EXPECT_EQ(c->Sprav_price, 1);
    EXPECT_EQ(c->Handle_Flag, 1);
    EXPECT_EQ(c->Handle_Side, 3);
    EXPECT_EQ(c->opening().KitOpeningString, QStringLiteral("4"));
    EXPECT_EQ(c->grid().Cols(), 4);
    EXPECT_EQ(c->grid().Rows(), 4);
    EXPECT_EQ(c->workingCopy().cells().size(), readCells(cat(), QStringLiteral("TT-1W-L")).size());

    const struct {
        const char* vars;
        int use, sprav, tab, handle;
        bool handleShown;
        const char* opening;
    } cases[] = {
        {"", 1, 1, 0, 0, true, "16"},
        {"\r\nUse_price_flag=0\r\n", 0, 0, 0, 0, true, "16"},
        {"\r\nWngsCount=2\r\nOpeningString=1;3\r\nHandle_Flag=1\r\n", 1, 1, 0, 0, false, "1;3"},
        {"\r\nComposite_Flag=1\r\nPrimitive_List=TT-1W-L;TT-1W-R\r\n", 1, 1, 1, 0, true, "16"},
    };
    int k = 0;
    for (const auto& cs : cases) {
        const QString name = QStringLiteral("K%1").arg(++k);
        addKit(name, QString(), QString(), QString::fromLatin1(cs.vars));
        c->DBList1_MouseDown(name);
        EXPECT_EQ(c->grid().Use_price, cs.use) << cs.vars;
        EXPECT_EQ(c->Sprav_price, cs.sprav) << cs.vars;
        EXPECT_EQ(c->opening().compositeTab, cs.tab) << cs.vars;
        EXPECT_EQ(c->Handle_Flag, cs.handle) << cs.vars;
        EXPECT_EQ(c->handleVisible, cs.handleShown) << cs.vars;
        EXPECT_EQ(c->opening().KitOpeningString, QString::fromLatin1(cs.opening)) << cs.vars;
        EXPECT_EQ(c->grid().Cols(), 2) << cs.vars;  // a blank R_L: no data columns
    }
    // The composite kit's strip shows its kits' codes.
    EXPECT_EQ(c->opening().pictogramString(), QStringLiteral("4;2"));
}

TEST_F(KitWindowTest, ANewKitSavedBeforeAnyCell)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    c->Command_new_Click();
    EXPECT_TRUE(c->grid().New_Kit_Flag);
    EXPECT_EQ(c->grid().boxes.money, QStringLiteral("EUR"));
    EXPECT_EQ(c->grid().boxes.price, QStringLiteral("0"));
    EXPECT_EQ(c->Name, QStringLiteral("TT"));  // the group stays
    EXPECT_EQ(c->grid().Cols(), 3);
    EXPECT_EQ(c->grid().cell(0, 1), QStringLiteral("100"));
    EXPECT_EQ(count(*work, "Kits"), 0);

    c->grid().Id = QStringLiteral("  NEW-1 ");
    c->grid().boxes.price = QStringLiteral("0");
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(c->grid().Id, QStringLiteral("NEW-1"));
    const auto kit = readKit(cat(), QStringLiteral("NEW-1"));
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->R_L, QStringLiteral("|100"));
    EXPECT_EQ(kit->R_H, QStringLiteral("|100"));
    EXPECT_TRUE(readCells(cat(), QStringLiteral("NEW-1")).isEmpty());
    EXPECT_EQ(kit->Variables.count(QStringLiteral("\r\n")), 11);  // the ten keys
    EXPECT_FALSE(c->grid().New_Kit_Flag);
    EXPECT_TRUE(c->kitList.contains(QStringLiteral("NEW-1")));
}

TEST_F(KitWindowTest, TheFirstClickSavesANewKitThenTheCellFollows)
{
    c->Command_new_Click();
    // Without an Id nothing is stored and text 22 says why.
    c->grid().LH_Grid_MouseDown(1, 1, 1);
    c->grid().boxes = {"12.5", "EUR", "HW-STAY=1", ""};
    c->grid().LH_Grid_MouseDown(2, 2, 1);
    EXPECT_TRUE(logged.contains(QStringLiteral("Table_Kits#22")));
    EXPECT_EQ(count(*work, "Kit_types"), 0);

    c->grid().Id = QStringLiteral("FIRST");
    c->grid().LH_Grid_MouseDown(1, 1, 1);
    ASSERT_TRUE(readKit(cat(), QStringLiteral("FIRST")));
    // The new kit keeps the wing values of the kit shown before (TT-1W).
    EXPECT_EQ(variables(QStringLiteral("FIRST")), QStringLiteral("\r\nWngsCount=1\r\nOpeningString=6\r\n"));
    c->grid().boxes = {"12.5", "EUR", "HW-STAY=1", ""};
    c->grid().LH_Grid_MouseDown(2, 2, 1);
    ASSERT_TRUE(c->Command_Save_Click());
    const auto cells = readCells(cat(), QStringLiteral("FIRST"));
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0].Price.toDouble(), 12.5);
    EXPECT_EQ(KitKeys::read(variables(QStringLiteral("FIRST"))).Handle_Flag, 1);
}

TEST_F(KitWindowTest, BadInputIsRefusedAndWritesNothing)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    const struct {
        const char* name;
        QString id;
        const char* refuse;
        int text;
    } cases[] = {
        {"empty Id", QStringLiteral("  "), "0", 32},
        {"parenthesis", QStringLiteral("A(B"), "0", 32},
        {"double quote", QStringLiteral("A\"B"), "0", 32},
        {"too long", QString(51, u'x'), "0", 32},
        {"scrap not a number", QStringLiteral("TT-1W"), "5x", 42},
    };
    for (const auto& cs : cases) {
        const QString before = catalogueDump();
        logged.clear();
        c->grid().Id = cs.id;
        c->Brak_group = QString::fromLatin1(cs.refuse);
        EXPECT_FALSE(c->Command_Save_Click()) << cs.name;
        EXPECT_EQ(catalogueDump(), before) << cs.name;
        EXPECT_TRUE(logged.contains(QStringLiteral("Table_Kits#%1").arg(cs.text))) << cs.name;
    }
    // The first save checks the Id the same way.
    c->Command_new_Click();
    c->grid().Id = QStringLiteral("A(B");
    const QString before = catalogueDump();
    c->grid().LH_Grid_MouseDown(1, 1, 1);
    EXPECT_EQ(catalogueDump(), before);
    // A blank scrap percentage is 0.
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    c->Brak_group = QString();
    EXPECT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(readKit(cat(), QStringLiteral("TT-1W"))->Brak_group.toDouble(), 0);
}

TEST_F(KitWindowTest, RightsGuardNewAndSave)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    state->Rights.ChangeDBase = 0;
    const QString before = catalogueDump();
    EXPECT_FALSE(c->Command_Save_Click());
    EXPECT_TRUE(logged.contains(QStringLiteral("Table_Kits#20")));
    EXPECT_EQ(catalogueDump(), before);
    state->Rights.AddDBase = 0;
    c->Command_new_Click();
    EXPECT_FALSE(c->grid().New_Kit_Flag);
    c->Comimpirt2_Click();
    EXPECT_EQ(logged.count(QStringLiteral("Table_Kits#19")), 2);
}

TEST_F(KitWindowTest, TheImportWindowsAreReachedThroughInterfaces)
{
    int catalogueImports = 0, kitImports = 0;
    c->Comimpirt2_Click();
    c->Form_DblClick();
    EXPECT_EQ(logged.count(QStringLiteral("Table_Kits#44")), 2);  // neither window is there
    KitWindowServices s = services();
    s.openCatalogueImport = [&] { ++catalogueImports; };
    s.openKitImportWindow = [&] { ++kitImports; };
    KitWindowController w(s, *work);
    w.Comimpirt2_Click();
    w.Form_DblClick();
    EXPECT_EQ(catalogueImports, 1);
    EXPECT_EQ(kitImports, 1);
}

TEST_F(KitWindowTest, SavingOverAnotherKitAsksFirst)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    c->grid().Id = QStringLiteral("tt-2w");
    const QString before = catalogueDump();
    answers = {false};
    EXPECT_FALSE(c->Command_Save_Click());
    EXPECT_EQ(questions, QStringList{"Table_Kits#43tt-2w"});
    EXPECT_EQ(catalogueDump(), before);
    answers = {true};
    EXPECT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(readCells(cat(), QStringLiteral("TT-2W")).size(), readCells(cat(), QStringLiteral("TT-1W")).size());
    // Its own name asks nothing; a new name keeps the former kit.
    questions.clear();
    EXPECT_TRUE(c->Command_Save_Click());
    c->grid().Id = QStringLiteral("TT-1W-COPY");
    EXPECT_TRUE(c->Command_Save_Click());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(readKit(cat(), QStringLiteral("TT-1W")));
    EXPECT_EQ(readCells(cat(), QStringLiteral("TT-1W-COPY")).size(), 9);
    // The grid goes on showing the cells under the new Id.
    c->grid().LH_Grid_MouseDown(1, 1, 1);
    EXPECT_FALSE(c->grid().boxes.accessories.isEmpty());
}

TEST_F(KitWindowTest, TheFullSaveWritesTheChangedKeysAndColours)
{
    catalog->execute(QStringLiteral("UPDATE Kits SET Variables = Variables || ? WHERE Kit_Name = 'TT-1W-R'"),
                     {QStringLiteral("Foo=1\r\n")});
    c->DBList1_MouseDown(QStringLiteral("TT-1W-R"));
    c->Frame2_MouseDown(1200, 300);
    EXPECT_EQ(c->Handle_Side, 3);
    c->Handle_Flag_Click(0);
    c->grid().LH_Grid_MouseDown(1, 1, 1);
    c->grid().boxes.accessories = QStringLiteral("IF COLOR = Gold\r\nHW-HANDLE-C=1\r\nENDIF");
    c->grid().LH_Grid_MouseDown(1, 2, 1);
    c->opening().press(1);
    c->CountWingAdd();
    ASSERT_TRUE(c->Command_Save_Click());
    const KitKeys k = KitKeys::read(variables(QStringLiteral("TT-1W-R")));
    EXPECT_EQ(k.WngsCount, 2);
    EXPECT_EQ(k.OpeningString, QStringLiteral("2;16"));
    EXPECT_EQ(k.Handle_Flag, 0);
    EXPECT_EQ(k.Handle_Side, 3);  // the side stays when the handle is off
    EXPECT_TRUE(k.Hardware_colors.split(u';').contains(QStringLiteral("Gold"))) << k.Hardware_colors.toStdString();
    // A key no window writes stays.
    EXPECT_TRUE(variables(QStringLiteral("TT-1W-R")).contains(QStringLiteral("\r\nFoo=1\r\n")));
}

TEST_F(KitWindowTest, AFailedSaveWriteLeavesTheCatalogue)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    c->comment = QStringLiteral("changed");
    const QString before = catalogueDump();
    for (int64_t n = 1; n <= 12; ++n) {
        logged.clear();
        vx::db::failNthWrite(n);
        c->Command_Save_Click();
        const int64_t writes = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        if (writes < n)
            break;
        // A failure in the working copy or in the copy to the catalogue: the
        // catalogue holds the kit as before.
        EXPECT_EQ(catalogueDump(), before) << n;
        EXPECT_FALSE(logged.isEmpty()) << n;
    }
}

// A save that fails at any write, the copy to the catalogue included, says
// so and stays unsaved; the next press saves. Shown for both saves: the full
// one and the first save of a new kit at the grid's click.
TEST_F(KitWindowTest, AFailedSaveSaysSoAndTheNextPressSaves)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    c->comment = QStringLiteral("changed");
    const QString before = catalogueDump();
    auto commentStored = [this] { return readKit(cat(), QStringLiteral("TT-1W"))->comment == u"changed"; };
    for (int64_t n = 1;; ++n) {
        logged.clear();
        vx::db::failNthWrite(n);
        const bool saved = c->Command_Save_Click();
        const int64_t writes = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        EXPECT_EQ(saved, commentStored()) << n;
        if (writes < n)
            break;  // every write failed once; this save went through
        EXPECT_FALSE(saved) << n;
        EXPECT_EQ(catalogueDump(), before) << n;
        EXPECT_FALSE(logged.isEmpty()) << n;
    }
    EXPECT_TRUE(commentStored());

    for (int64_t n = 1;; ++n) {
        c->Command_new_Click();
        c->grid().Id = QStringLiteral("NK");
        logged.clear();
        vx::db::failNthWrite(n);
        c->grid().LH_Grid_MouseDown(1, 1, 1);
        const int64_t writes = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        // Stored in the catalogue, or still new and said why.
        const bool stored = readKit(cat(), QStringLiteral("NK")).has_value();
        EXPECT_EQ(c->grid().New_Kit_Flag, !stored) << n;
        EXPECT_EQ(logged.isEmpty(), writes < n) << n;
        if (!stored) {
            // The next press retries the first save.
            c->grid().LH_Grid_MouseDown(1, 1, 1);
            EXPECT_TRUE(readKit(cat(), QStringLiteral("NK"))) << n;
            EXPECT_FALSE(c->grid().New_Kit_Flag) << n;
        }
        if (writes < n)
            break;
        catalog->execute(QStringLiteral("DELETE FROM Kits WHERE Kit_Name = 'NK'"));
        catalog->execute(QStringLiteral("DELETE FROM Kit_types WHERE Kit_name = 'NK'"));
    }
}

TEST_F(KitWindowTest, AKitNamedWithAQuoteLoadsAndIsPurged)
{
    const QString odd = QStringLiteral("K\"2");
    addKit(odd, "|100", "|100", QString(), {cellOf({0, 100, 0, 100}, 3)});
    c->Form_Load();
    c->DBList1_MouseDown(odd);
    EXPECT_EQ(c->grid().cell(1, 1), QStringLiteral("3"));
    catalog->execute(QStringLiteral("UPDATE Kits SET del_flag = 1 WHERE Kit_Name = ?"), {odd});
    c->Form_Unload();
    EXPECT_FALSE(readKit(cat(), odd));
    EXPECT_TRUE(readCells(cat(), odd).isEmpty());
}

TEST_F(KitWindowTest, TheKitMenusActOnTheWindowThatPopped)
{
    c->DBList1_MouseDown(QStringLiteral("TT-1W"));
    KitWindowController other(services(), *work);
    vx::standards::menus::Menu_form menus([](const QString&, int, const QString&) -> QString { return QString(); },
                                          [](const QString&, const QString&, int) {});
    c->grid().LH_Grid_MouseDown(1, 1, 1);
    vx::standards::menus::MenuContext ctx;
    ctx.kit = c.get();
    menus.trigger(QStringLiteral("popDelKit"), ctx);
    EXPECT_TRUE(wc_cellsEmpty({0, 400, 0, 500}));
    // The refill ends on the grid's corner; the next right click picks the cell again.
    c->grid().LH_Grid_MouseDown(1, 1, 2);
    menus.trigger(QStringLiteral("popRemColKit"), ctx);
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT R_L FROM Kits")).toString(), QStringLiteral("800|1300"));
    EXPECT_EQ(other.grid().Cols(), 0);
}

TEST_F(KitWindowTest, TheWindowEditsAndSavesADemoKit)
{
    state->WorkDb = vx::db::Database::open(work->path());
    auto controller = std::make_unique<KitWindowController>(services(), *state->WorkDb);
    Table_Kits window(std::move(controller), nullptr);
    window.show();
    window.chooseKit(QStringLiteral("TT-1W"));
    window.clickGrid(2, 2, Qt::LeftButton);
    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("Attrib_Text"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("HW-TT-BASE=1\nHW-HANDLE=1\nHW-TT-LOCK=2"));
    box->setPlainText(QStringLiteral("HW-TT-BASE=1\nHW-HANDLE=1\nHW-TT-LOCK=4"));
    window.save();
    const auto cell = cellForSize(cat(), QStringLiteral("TT-1W"), 600, 800);
    ASSERT_TRUE(cell);
    // The box's lines are stored with CR LF, as every accessory text.
    EXPECT_EQ(cell->accessories, QStringLiteral("HW-TT-BASE=1\r\nHW-HANDLE=1\r\nHW-TT-LOCK=4"));
    // The grid shows the price from the accessories: 18.5 + 4.9 + 4 x 2.4.
    EXPECT_EQ(window.gridWidget()->item(2, 2)->text(), QStringLiteral("33"));

    // A break typed into the trailing column's header becomes a column.
    window.clickGrid(0, 4, Qt::LeftButton);
    window.typeHeader(QStringLiteral("1500"));
    window.clickGrid(1, 1, Qt::LeftButton);
    EXPECT_EQ(window.gridWidget()->columnCount(), 6);
    const QString shot = dir.filePath(QStringLiteral("Table_Kits.png"));
    EXPECT_TRUE(window.grab().save(shot));
    window.close();
    state->WorkDb.reset();
}

// Under kit pricing the grid shows the cell's price while it is typed; the
// box keeps every key, and a header or accessory pricing takes nothing.
TEST_F(KitWindowTest, TheCellShowsThePriceWhileItIsTyped)
{
    state->WorkDb = vx::db::Database::open(work->path());
    Table_Kits window(std::make_unique<KitWindowController>(services(), *state->WorkDb), nullptr);
    window.show();
    window.chooseKit(QStringLiteral("TT-1W"));
    auto* usePrice = window.findChild<QComboBox*>(QStringLiteral("Use_price"));
    auto* price = window.findChild<QLineEdit*>(QStringLiteral("Text1_2"));
    ASSERT_TRUE(usePrice && price);
    emit usePrice->activated(1);
    window.clickGrid(2, 2, Qt::LeftButton);
    const QString before = window.gridWidget()->item(2, 2)->text();
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("1273,5"));
    EXPECT_EQ(price->text(), QStringLiteral("1273,5"));
    EXPECT_EQ(window.gridWidget()->item(2, 2)->text(), vb::Str(1273.5));
    EXPECT_NE(window.gridWidget()->item(2, 2)->text(), before);

    // A break cell is current: the breaks stay.
    window.clickGrid(0, 1, Qt::LeftButton);
    const QString breakText = window.gridWidget()->item(0, 1)->text();
    QTest::keyClicks(price, QStringLiteral("7"));
    EXPECT_EQ(window.gridWidget()->item(0, 1)->text(), breakText);

    // Priced from the accessories, the cell shows its worked-out price.
    emit usePrice->activated(0);
    window.clickGrid(2, 2, Qt::LeftButton);
    const QString worked = window.gridWidget()->item(2, 2)->text();
    QTest::keyClicks(price, QStringLiteral("9"));
    EXPECT_EQ(window.gridWidget()->item(2, 2)->text(), worked);
    window.close();
    state->WorkDb.reset();
}

// A break typed key by key into a header takes every key: the editor's
// text is selected when it opens, not again at each key.
TEST_F(KitWindowTest, ABreakIsTypedKeyByKey)
{
    state->WorkDb = vx::db::Database::open(work->path());
    Table_Kits window(std::make_unique<KitWindowController>(services(), *state->WorkDb), nullptr);
    window.show();
    window.chooseKit(QStringLiteral("TT-1W"));
    window.clickGrid(0, 1, Qt::LeftButton);
    auto* editor = window.findChild<QLineEdit*>(QStringLiteral("Kit_text_grid"));
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->selectedText(), QStringLiteral("400"));
    QTest::keyClicks(editor, QStringLiteral("350"));
    EXPECT_EQ(editor->text(), QStringLiteral("350"));
    window.clickGrid(1, 1, Qt::LeftButton);
    EXPECT_EQ(window.gridWidget()->item(0, 1)->text(), QStringLiteral("350"));
    EXPECT_EQ(window.controller().grid().KitR_L, QStringLiteral("350|800|1300"));
    window.close();
    state->WorkDb.reset();
}

// The chooser of a simple kit holds the 16 opening pictures without their
// numbers; that of a composite kit the primitive kits by name, each with
// the picture of its opening string.
TEST_F(KitWindowTest, TheChooserItemsFollowTheTab)
{
    addKit(QStringLiteral("PX-3"), QString(), QString(), QStringLiteral("\r\nwngscount=1\r\nOpeningString=3\r\n"));
    addKit(QStringLiteral("PX-BAD"), QString(), QString(), QStringLiteral("\r\nwngscount=1\r\nOpeningString=x\r\n"));
    addKit(QStringLiteral("PX-17"), QString(), QString(), QStringLiteral("\r\nwngscount=1\r\nOpeningString=17\r\n"));
    addKit(QStringLiteral("CX"), QString(), QString(),
           QStringLiteral("\r\nComposite_Flag=1\r\nPrimitive_List=PX-3;PX-BAD\r\n"));
    state->WorkDb = vx::db::Database::open(work->path());
    Table_Kits window(std::make_unique<KitWindowController>(services(), *state->WorkDb), nullptr);
    KitWindowController& k = window.controller();
    window.chooseKit(QStringLiteral("TT-1W"));
    ASSERT_EQ(k.chooserItems.size(), 16);
    EXPECT_TRUE(k.chooserTextHidden);
    EXPECT_EQ(k.chooserItems[2], (KitChooserItem{QStringLiteral("3S"), QStringLiteral("3"), 3}));
    QComboBox* chooser = window.chooserWidget();
    ASSERT_EQ(chooser->count(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(chooser->itemText(i).isEmpty()) << i;
        EXPECT_FALSE(chooser->itemIcon(i).isNull()) << i;
    }

    window.chooseKit(QStringLiteral("CX"));
    EXPECT_FALSE(k.chooserTextHidden);
    EXPECT_EQ(k.chooserWidth, 2000);
    const struct {
        const char* name;
        int picture;
    } primitives[] = {{"PX-3", 3}, {"PX-BAD", 0}, {"PX-17", 0}};
    for (const auto& p : primitives) {
        const QString name = QString::fromLatin1(p.name);
        const auto it = std::find_if(k.chooserItems.cbegin(), k.chooserItems.cend(),
                                     [&](const KitChooserItem& item) { return item.text == name; });
        ASSERT_NE(it, k.chooserItems.cend()) << p.name;
        EXPECT_EQ(it->picture, p.picture) << p.name;
        const int shown = chooser->findText(name);
        ASSERT_GE(shown, 0) << p.name;
        EXPECT_EQ(chooser->itemIcon(shown).isNull(), p.picture == 0) << p.name;
    }
    // A choice puts the primitive kit, by its name, in the selected wing's place.
    k.opening().press(2);
    emit chooser->activated(chooser->findText(QStringLiteral("PX-17")));
    EXPECT_EQ(k.opening().KitPrimitiveList, QStringLiteral("PX-3;PX-17"));
    window.close();
    state->WorkDb.reset();
}

// A composite kit has no grid: the window narrows to its left part and
// widens again for a simple kit, on its own or in the main window's area.
TEST_F(KitWindowTest, TheWindowWidthFollowsTheTab)
{
    addKit(QStringLiteral("CX"), QString(), QString(),
           QStringLiteral("\r\nComposite_Flag=1\r\nPrimitive_List=TT-1W-L;TT-1W-R\r\n"));
    state->WorkDb = vx::db::Database::open(work->path());
    for (bool inArea : {false, true}) {
        QMdiArea area;
        auto* window = new Table_Kits(std::make_unique<KitWindowController>(services(), *state->WorkDb), nullptr);
        std::unique_ptr<Table_Kits> alone(inArea ? nullptr : window);
        QWidget* shown = window;
        if (inArea) {
            shown = area.addSubWindow(window, Table_Kits::kWindowFlags);
            area.resize(1400, 800);
            area.show();
        }
        shown->show();
        // The first kit of each kind sizes the window; the sizes then hold.
        window->chooseKit(QStringLiteral("CX"));
        window->chooseKit(QStringLiteral("TT-1W"));
        const int simple = shown->width();
        EXPECT_TRUE(window->gridWidget()->isVisible()) << inArea;
        window->chooseKit(QStringLiteral("CX"));
        EXPECT_FALSE(window->gridWidget()->isVisible()) << inArea;
        EXPECT_LT(shown->width(), simple) << inArea;
        window->chooseKit(QStringLiteral("TT-1W"));
        EXPECT_TRUE(window->gridWidget()->isVisible()) << inArea;
        EXPECT_EQ(shown->width(), simple) << inArea;
    }
    state->WorkDb.reset();
}

// Switching between a simple and a composite kit keeps what was typed into
// the kit's boxes and the cell's boxes: the next grid click or save stores it.
TEST_F(KitWindowTest, TheCompositeTabKeepsWhatWasTyped)
{
    state->WorkDb = vx::db::Database::open(work->path());
    Table_Kits window(std::make_unique<KitWindowController>(services(), *state->WorkDb), nullptr);
    window.show();
    window.chooseKit(QStringLiteral("TT-1W"));
    window.clickGrid(2, 2, Qt::LeftButton);
    auto* id = window.findChild<QLineEdit*>(QStringLiteral("Text1_0"));
    auto* refuse = window.findChild<QLineEdit*>(QStringLiteral("Text1_6"));
    auto* comment = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1_3"));
    auto* accessories = window.findChild<QPlainTextEdit*>(QStringLiteral("Attrib_Text"));
    QTabWidget* tabs = nullptr;
    for (QTabWidget* t : window.findChildren<QTabWidget*>())
        if (t->widget(0)->findChild<QComboBox*>(QStringLiteral("Use_price")))
            tabs = t;
    ASSERT_TRUE(id && refuse && comment && accessories && tabs);
    const QString typedAccessories = accessories->toPlainText() + QStringLiteral("\nHW-TT-LOCK=3");

    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("TT-1W-NEU"));
    refuse->selectAll();
    QTest::keyClicks(refuse, QStringLiteral("2,5"));
    comment->setPlainText(QStringLiteral("1273 x 1437"));
    accessories->setPlainText(typedAccessories);
    for (int tab : {1, 0}) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_EQ(tabs->currentIndex(), tab);
        EXPECT_EQ(id->text(), QStringLiteral("TT-1W-NEU")) << tab;
        EXPECT_EQ(refuse->text(), QStringLiteral("2,5")) << tab;
        EXPECT_EQ(comment->toPlainText(), QStringLiteral("1273 x 1437")) << tab;
        EXPECT_EQ(accessories->toPlainText(), typedAccessories) << tab;
    }
    // A press on the tab bar beside its tabs picks no tab: the kit stays simple or composite.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    emit tabs->tabBarClicked(-1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(window.controller().opening().compositeTab, 1);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    ASSERT_EQ(window.controller().opening().compositeTab, 0);
    // An import that reads no file leaves the window as it was.
    auto* importXls = window.findChild<QPushButton*>(QStringLiteral("Command_import_from_xls"));
    ASSERT_TRUE(importXls);
    refuse->selectAll();
    QTest::keyClicks(refuse, QStringLiteral("3,25"));
    importXls->click();
    EXPECT_EQ(id->text(), QStringLiteral("TT-1W-NEU"));
    EXPECT_EQ(refuse->text(), QStringLiteral("3,25"));
    EXPECT_EQ(accessories->toPlainText(), typedAccessories);
    // The cell left takes the typed accessories under the typed Id.
    window.clickGrid(1, 1, Qt::LeftButton);
    int stored = 0;
    for (const KitCell& cell : window.controller().workingCopy().cells())
        stored += cell.Kit_name == QLatin1String("TT-1W-NEU") && cell.accessories.endsWith(QLatin1String("HW-TT-LOCK=3"));
    EXPECT_EQ(stored, 1);
    window.close();
    state->WorkDb.reset();
}

// A new kit is started with the focus in its Id box, ready for the name,
// also when the press came from the grid's header editor.
TEST_F(KitWindowTest, ANewKitPutsTheFocusInTheIdBox)
{
    state->WorkDb = vx::db::Database::open(work->path());
    Table_Kits window(std::make_unique<KitWindowController>(services(), *state->WorkDb), nullptr);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.chooseKit(QStringLiteral("TT-1W"));
    window.clickGrid(0, 1, Qt::LeftButton);
    auto* editor = window.findChild<QLineEdit*>(QStringLiteral("Kit_text_grid"));
    auto* id = window.findChild<QLineEdit*>(QStringLiteral("Text1_0"));
    auto* newButton = window.findChild<QPushButton*>(QStringLiteral("Command_new"));
    ASSERT_TRUE(editor && id && newButton);
    ASSERT_TRUE(editor->hasFocus());
    newButton->click();
    EXPECT_TRUE(id->hasFocus());
    EXPECT_TRUE(id->text().isEmpty());
    // Typed at once, the name is the new kit's Id.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NEU-1273"));
    EXPECT_EQ(id->text(), QStringLiteral("NEU-1273"));
    window.close();
    state->WorkDb.reset();
}

// With the decimal comma a kit priced by its cells shows its prices with
// the comma, in the grid and in the price box, as the cells priced from
// their accessories and the scrap box do; an unedited save keeps the price.
TEST_F(KitWindowTest, CellPricesTakeTheDecimalComma)
{
    const auto stored = cellForSize(cat(), QStringLiteral("TT-1W"), 600, 800);
    ASSERT_TRUE(stored);
    const CellBounds b = stored->bounds;
    cat().execute(QStringLiteral("UPDATE Kit_types SET Price = 1273.5 WHERE Kit_name = 'TT-1W' AND Lmin = ? AND "
                                 "Lmax = ? AND Hmin = ? AND Hmax = ?"),
                  {b.Lmin, b.Lmax, b.Hmin, b.Hmax});
    cat().execute(QStringLiteral("UPDATE Kits SET Brak_group = 2.5 WHERE Kit_Name = 'TT-1W'"));
    state->WorkDb = vx::db::Database::open(work->path());
    KitWindowServices s = services();
    s.decimalSeparator = u',';
    Table_Kits window(std::make_unique<KitWindowController>(s, *state->WorkDb), nullptr);
    window.show();
    window.chooseKit(QStringLiteral("TT-1W"));
    auto* usePrice = window.findChild<QComboBox*>(QStringLiteral("Use_price"));
    auto* price = window.findChild<QLineEdit*>(QStringLiteral("Text1_2"));
    auto* refuse = window.findChild<QLineEdit*>(QStringLiteral("Text1_6"));
    ASSERT_TRUE(usePrice && price && refuse);
    EXPECT_EQ(refuse->text(), QStringLiteral("2,5"));
    emit usePrice->activated(1);
    EXPECT_EQ(window.gridWidget()->item(2, 2)->text(), QStringLiteral("1273,5"));
    window.clickGrid(2, 2, Qt::LeftButton);
    EXPECT_EQ(price->text(), QStringLiteral("1273,5"));
    // Typed key by key, with either separator, the cell shows the comma.
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("1437.25"));
    EXPECT_EQ(window.gridWidget()->item(2, 2)->text(), QStringLiteral("1437,25"));
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("1273,5"));
    window.clickGrid(1, 1, Qt::LeftButton);
    window.save();
    const auto saved = cellForSize(cat(), QStringLiteral("TT-1W"), 600, 800);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Price.toDouble(), 1273.5);
    window.close();
    state->WorkDb.reset();
}

// The window's font is the program's; its tool tips are the language texts
// while the setting is on, and none at all while it is off.
TEST_F(KitWindowTest, ToolTipsAndFont)
{
    const struct {
        const char* control;
        const char* tip;
    } tips[] = {
        {"LH_Grid", "Table_Kits#8"},      {"Text1_2", "Table_Kits#9"},       {"Text1_3", "Table_Kits#10"},
        {"Command_new", "Table_Kits#11"}, {"Check1", "Table_Kits#12"},       {"Command_Save", "Table_Kits#13"},
        {"Text1_4", "Table_Kits#14"},     {"DBList1", "Table_Kits#15"},      {"Text1_6", "Table_Kits#16"},
        {"Attrib_Text", "Table_Kits#17"}, {"tColor", "Table_Kits#18"},       {"Command_export_xls", "Table_Kits#40"},
        {"Command_import_from_xls", "Table_Kits#41"},                        {"Comimpirt2", "Import"},
    };
    state->WorkDb = vx::db::Database::open(work->path());
    state->FontName = QStringLiteral("Serif Test Face");
    for (bool on : {true, false}) {
        state->ShowTooltips = on;
        Table_Kits window(std::make_unique<KitWindowController>(services(), *state->WorkDb), nullptr);
        for (const auto& t : tips) {
            QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(t.control));
            ASSERT_TRUE(w) << t.control;
            EXPECT_EQ(w->toolTip(), on ? QString::fromLatin1(t.tip) : QString()) << t.control << on;
            EXPECT_EQ(w->font().family(), state->FontName) << t.control;
        }
        if (!on) {
            for (QWidget* w : window.findChildren<QWidget*>())
                EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();
        }
    }
    state->WorkDb.reset();
}

TEST_F(KitWindowTest, TheExchangeButtonsGoThroughTheOfficeLayer)
{
    vx::common::OfficeContext office;
    QDir(dir.path()).mkpath(QStringLiteral("Reports"));
    office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
    office.openResults = false;
    office.CurOfficeKind = 0;
    KitWindowServices s = services();
    s.office = &office;
    QString chosen;
    s.openFileName = [&chosen]() -> QString { return chosen; };
    KitWindowController w(s, *work);
    w.Form_Load();
    w.Command_export_xls_Click();
    const QStringList files = QDir(office.reportsFolder).entryList({QStringLiteral("*.ods")});
    ASSERT_EQ(files.size(), 1);

    // A cancelled choice does nothing; a file with a bad row names it and changes nothing.
    const QString before = catalogueDump();
    w.Command_import_from_xls_Click();
    const QString csv = dir.filePath(QStringLiteral("bad.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TT-1W;G;0;400\r\n;;500;abc\r\n;\r\n;1\r\n;6\r\n");
    }
    chosen = csv;
    logged.clear();
    w.Command_import_from_xls_Click();
    EXPECT_EQ(catalogueDump(), before);
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.first().contains(QStringLiteral("row 2"))) << logged.first().toStdString();

    // The exported file imports without a question and without a change.
    chosen = QDir(office.reportsFolder).filePath(files.first());
    w.Command_import_from_xls_Click();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(catalogueDump(), before);
}

}  // namespace vx::catalogue::kits::test
