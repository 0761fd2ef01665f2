// Module > Price in the workstation: the window opens for the open module,
// OK stores its values and saves the module, the save reloads it, and
// Module > New unloads it.

#include "support/test_paths.h"
#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/stored_text.h"
#include "platform/vb/vb_number.h"
#include "offers/windows/Open_offerta_Form.h"
#include "pricing/window/Modul_price_form.h"
#include "shell/module_storage_shell.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class ModulPriceWindowTest : public WorkstationFixture {
protected:
    vx::pricing::Modul_price_form* priceForm() { return child<vx::pricing::Modul_price_form>("Modul_price_form"); }
    void runMenu(const char* name)
    {
        program->window().model().runMenuCommand(QString::fromLatin1(name));
        settle();
    }
    // A new module with a frame of the demo catalogue drawn with the palette,
    // and Module > Price on it.
    vx::pricing::Modul_price_form* priceOfAFrame(const char* width, const char* height)
    {
        newModule(width, height);
        vx::model::EditContext& e = session().edit();
        e.ModeTab = vx::model::ModeManual;
        e.DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 600, 750);
        runMenu("mnu_Modul_Propertis");
        return priceForm();
    }
    // The keyboard goes to the workstation, as when the user works in it.
    void activate()
    {
        program->window().activateWindow();
        QApplication::setActiveWindow(&program->window());
        settle();
    }
    // Each key to where the keyboard is then.
    static void typeHere(const QString& text)
    {
        for (QChar c : text) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            settle();
        }
    }
    static void pressHere(Qt::Key key)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
        settle();
    }
    // A click on a cell of the additional costs (column 0 the kind, 1 the amount).
    static void clickCost(vx::pricing::Modul_price_form* f, int row, int column)
    {
        QTableWidget* grid = f->MSFlexGrid1;
        click(grid->viewport(), QRectF(grid->visualRect(grid->model()->index(row, column))).center());
    }
    static bool keyboardIn(const QWidget* box)
    {
        const QWidget* w = QApplication::focusWidget();
        return w && (w == box || box->isAncestorOf(w));
    }
    static QString costCell(vx::pricing::Modul_price_form* f, int row, int column)
    {
        const QTableWidgetItem* item = f->MSFlexGrid1->item(row, column);
        return item ? item->text() : QString();
    }
    // The module's stored costs, kind and amount, in the order stored.
    QStringList storedCosts()
    {
        const auto& st = program->state();
        QStringList out;
        auto rs = st.OffersDb->openRecordset(
            QStringLiteral("SELECT id, Price FROM AddCostsList WHERE offerid = ? AND modulid = ? ORDER BY idx"),
            vx::db::RecordsetType::Snapshot, {st.CurOfferId, st.CurModulId});
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString() + u'=' + vx::vb::Str(rs->value(1).toDouble(), u'.');
        return out;
    }
};

// The system's separator is the German desktop's decimal comma.
struct CommaScope {
    CommaScope() { vx::vb::setDecimalSeparatorOverride(u','); }
    ~CommaScope() { vx::vb::setDecimalSeparatorOverride(QChar()); }
};

TEST_F(ModulPriceWindowTest, PriceOpensStoresOnOkReloadsAfterASaveAndClosesWithANewModule)
{
    // Without an open module the command does nothing.
    runMenu("mnu_Modul_Propertis");
    EXPECT_EQ(priceForm(), nullptr);

    newModule("1200", "1500");
    auto& st = program->state();
    // A frame of the demo catalogue, drawn with the palette.
    vx::model::EditContext& e = session().edit();
    e.ModeTab = vx::model::ModeManual;
    e.DBCombo_Frame = QStringLiteral("VF7001");
    use(vx::drawing::FRAME, 600, 750);
    ASSERT_EQ(session().construction().size(), 3);
    runMenu("mnu_Modul_Propertis");
    vx::pricing::Modul_price_form* f = priceForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->model().ModulPriceFormOpen, -1);
    EXPECT_EQ(f->Countidade->text(), QStringLiteral("1"));
    EXPECT_FALSE(f->Price->text().isEmpty());
    EXPECT_TRUE(f->windowTitle().contains(QString::number(st.CurOfferId)));
    EXPECT_EQ(f->model().GridOfferInfo().text(1, 4), st.CurrencyText);
    // The load priced the module: its frame profiles have a price.
    EXPECT_GT(program->moduleStorage().session().record.Base_profiles_price, 0);
    EXPECT_NE(f->model().GridOfferInfo().text(1, 1), QStringLiteral("0"));

    // A new module has no period: the window proposes the setting's.
    EXPECT_EQ(f->Text3->text(), QStringLiteral("10"));
    type(f->Countidade, QStringLiteral("3"));
    f->comment->setPlainText(QStringLiteral("kitchen"));
    click(f->OK_Command);
    EXPECT_EQ(priceForm(), nullptr) << "OK stores and closes";
    const QVariant count = st.OffersDb->scalar(
        QStringLiteral("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
        {st.CurOfferId, st.CurModulId});
    EXPECT_EQ(count.toInt(), 3);
    // The period shown is stored with the module, for its documents to print.
    const QString variables = st.OffersDb->scalar(
        QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
        {st.CurOfferId, st.CurModulId}).toString();
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Modul_MakePeriod"), variables), QStringLiteral("10"));
    EXPECT_EQ(program->moduleStorage().session().record.Modul_MakePeriod, QStringLiteral("10"));
    // Opened again it shows the stored module: its modification date is set.
    runMenu("mnu_Modul_Propertis");
    f = priceForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Countidade->text(), QStringLiteral("3"));
    EXPECT_FALSE(f->model().LabelModified.endsWith(QStringLiteral(": ")));

    // Module > Save reloads the open window too.
    f->model().Countidade = QStringLiteral("9");
    runMenu("mnu_Modul_Save");
    EXPECT_EQ(f->Countidade->text(), QStringLiteral("3"));

    const QString out = vx::test::testOutputRoot() + QStringLiteral("/shell");
    QDir().mkpath(out);
    EXPECT_TRUE(f->grab().save(QDir(out).filePath(QStringLiteral("Modul_price_form.png"))));

    // Another module's numbers shown by the module-open window: OK only closes.
    f->showOtherModule(st.CurOfferId, st.CurModulId + 1, QStringLiteral("5"), QStringLiteral("other"),
                       QStringLiteral("0"), QStringLiteral("12"));
    EXPECT_EQ(f->Price->text(), QStringLiteral("12"));
    click(f->OK_Command);
    EXPECT_EQ(priceForm(), nullptr);
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                  {st.CurOfferId, st.CurModulId})
                  .toInt(),
              3);

    // A new module unloads the window.
    runMenu("mnu_Modul_Propertis");
    ASSERT_NE(priceForm(), nullptr);
    program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
    settle();
    EXPECT_EQ(priceForm(), nullptr);
}

// A count with a fraction is refused whichever separator it has: the window
// stays open and nothing is stored. Count 0 is stored as 1, and OK says so
// before the window closes.
TEST_F(ModulPriceWindowTest, OkRefusesAFractionOfACountAndStoresCountZeroAsOneSayingSo)
{
    vx::pricing::Modul_price_form* f = priceOfAFrame("1200", "1500");
    ASSERT_NE(f, nullptr);
    auto& st = program->state();
    const auto storedModules = [&] {
        return st.OffersDb
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                     {st.CurOfferId, st.CurModulId})
            .toInt();
    };
    for (const char* typed : {"2,5", "2.6"}) {
        SCOPED_TRACE(typed);
        type(f->Countidade, QLatin1String(typed));
        const qsizetype before = messages().size();
        click(f->OK_Command);
        ASSERT_EQ(priceForm(), f) << "the window stays open";
        EXPECT_EQ(messages().mid(before),
                  QStringList{vx::common::LangText(st, QStringLiteral("Modul_price_form"), 134) + QStringLiteral(" (") +
                              QLatin1String(typed) + u')'});
        EXPECT_EQ(storedModules(), 0);
        EXPECT_EQ(f->Countidade->text(), QLatin1String(typed));
    }
    type(f->Countidade, QStringLiteral("0"));
    const qsizetype before = messages().size();
    click(f->OK_Command);
    EXPECT_EQ(priceForm(), nullptr) << "OK stores and closes";
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                  {st.CurOfferId, st.CurModulId})
                  .toInt(),
              1);
    EXPECT_EQ(messages().mid(before),
              QStringList{vx::common::LangText(st, QStringLiteral("Modul_price_form"), 141)});
}

// Every column that holds a text lies whole inside its grid, on both price
// tabs and the heat transfer grid: the Total and the currency beside it too.
TEST_F(ModulPriceWindowTest, EveryColumnOfThePriceGridsIsShownWhole)
{
    vx::pricing::Modul_price_form* f = priceOfAFrame("1200", "1500");
    ASSERT_NE(f, nullptr);
    // Opened again: a reload keeps the window's width.
    runMenu("mnu_Modul_Propertis");
    const int width = f->width();
    runMenu("mnu_Modul_Propertis");
    EXPECT_EQ(f->width(), width);
    for (int tab : {0, 1, 2}) {
        QTableView* v = tab == 0 ? f->GridPrices : tab == 1 ? f->GridOfferInfo : f->GridModulAddInfo;
        if (tab < 2)
            f->SSTab1->setCurrentIndex(tab);
        else
            f->SSTab2->setCurrentIndex(1);
        settle();
        ASSERT_TRUE(v->isVisible()) << v->objectName().toStdString();
        const QHeaderView* h = v->horizontalHeader();
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            bool text = false;
            for (int r = 0; r < v->model()->rowCount() && !text; ++r)
                text = !v->model()->index(r, c).data().toString().trimmed().isEmpty();
            if (!text)
                continue;
            SCOPED_TRACE(QStringLiteral("%1 column %2 (%3)")
                             .arg(v->objectName())
                             .arg(c)
                             .arg(v->model()->index(0, c).data().toString())
                             .toStdString());
            EXPECT_FALSE(v->isColumnHidden(c));
            EXPECT_GE(h->sectionViewportPosition(c), 0);
            EXPECT_LE(h->sectionViewportPosition(c) + h->sectionSize(c), v->viewport()->width());
        }
    }
}

// The price-scheme table as it opens shows its thirteen rows, the bold
// totals row last, without scrolling the table.
TEST_F(ModulPriceWindowTest, TheSchemeTableShowsItsTotalsRowWithoutScrolling)
{
    vx::pricing::Modul_price_form* f = priceOfAFrame("1273", "1437");
    ASSERT_NE(f, nullptr);
    QTableView* v = f->GridPrices;
    ASSERT_TRUE(v->isVisible());
    const int last = v->model()->rowCount() - 1;
    ASSERT_EQ(v->model()->index(last, 0).data().toString(), vx::common::LangText(program->state(), QStringLiteral("Modul_price_form"), 84));
    EXPECT_EQ(v->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(v->rowViewportPosition(0), 0);
    EXPECT_LE(v->rowViewportPosition(last) + v->rowHeight(last), v->viewport()->height());
}

// The window's own buttons and boxes show the model again: what the user
// typed in the other boxes, and the page of the tab they are on, stay as
// they were, and the thermal page's OK stores what was typed.
TEST_F(ModulPriceWindowTest, AClickOnABoxOrButtonKeepsWhatIsTypedAndThePageShown)
{
    vx::pricing::Modul_price_form* f = priceOfAFrame("1273", "1437");
    ASSERT_NE(f, nullptr);
    auto& st = program->state();
    f->SSTab2->setCurrentIndex(1);
    settle();
    click(f->Check_koefHotPremDog_HandFlag);
    ASSERT_TRUE(f->Text_koefHotPremDog_Hand->isEnabled());
    EXPECT_EQ(f->SSTab2->currentIndex(), 1) << "the thermal page stays shown";
    click(f->Check2);
    ASSERT_TRUE(f->Text3->isEnabled());
    type(f->Text_koefHotPremDog_Hand, QStringLiteral("1,3"));
    type(f->Countidade, QStringLiteral("3"));
    type(f->Text3, QStringLiteral("12"));
    f->comment->setPlainText(QStringLiteral("Küche"));
    const struct {
        const char* name;
        QAbstractButton* button;
    } clicks[] = {{"Command_SettingKooefHotPremHand", f->Command_SettingKooefHotPremHand},
                  {"Check_koefHotPremGlass_HandFlag", f->Check_koefHotPremGlass_HandFlag},
                  {"Check_koefHotPremGlass_HandFlag again", f->Check_koefHotPremGlass_HandFlag},
                  {"DimOffer", f->DimOffer},
                  {"DimSchem", f->DimSchem},
                  {"Check1", f->Check1},
                  {"Check1 again", f->Check1},
                  {"Check2", f->Check2},
                  {"Check2 again", f->Check2}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.button->isVisible());
        click(c.button);
        EXPECT_EQ(f->Countidade->text(), QStringLiteral("3"));
        EXPECT_EQ(f->comment->toPlainText(), QStringLiteral("Küche"));
        EXPECT_EQ(f->Text3->text(), QStringLiteral("12"));
        EXPECT_EQ(f->Text_koefHotPremDog_Hand->text(), QStringLiteral("1,3"));
        EXPECT_EQ(f->SSTab2->currentIndex(), 1);
    }
    // The thermal page's OK stores the hand value with the rest, and its page stays shown.
    click(f->CommandOK_HotPrem);
    ASSERT_EQ(priceForm(), f);
    EXPECT_EQ(f->SSTab2->currentIndex(), 1);
    const vx::model::ModuleRecord& rec = program->moduleStorage().session().record;
    EXPECT_EQ(rec.Modul_Count, 3);
    EXPECT_EQ(rec.comment, QStringLiteral("Küche"));
    EXPECT_EQ(rec.Modul_MakePeriod, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(rec.Modul_koefHotPremDog_Hand, 1.3);
    EXPECT_EQ(rec.Modul_koefHotPremDog_HandFlag, 1);
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                  {st.CurOfferId, st.CurModulId})
                  .toInt(),
              3);
}

// The additional costs as a new user keys them on the demo data: a kind of
// the demo's configuration typed into its box proposes its price, and what
// the user types over a proposed or stored amount replaces it; Tab from the
// kind goes on to its amount. A row with an amount and no kind is refused
// by OK with a sentence and stays; Esc asks before it goes.
TEST_F(ModulPriceWindowTest, WhatIsTypedOverAProposedOrStoredAmountReplacesIt)
{
    CommaScope comma;
    vx::pricing::Modul_price_form* f = priceOfAFrame("1273", "1437");
    ASSERT_NE(f, nullptr);
    activate();

    // The demo's mounting proposes its price; Enter goes on to the amount.
    clickCost(f, 0, 0);
    ASSERT_TRUE(keyboardIn(f->Combo1)) << "the kind box takes the keyboard";
    EXPECT_GE(f->Combo1->findText(QStringLiteral("Delivery")), 0) << "the demo holds the kind";
    EXPECT_GE(f->Combo1->findText(QStringLiteral("Mounting")), 0) << "the demo holds the kind";
    typeHere(QStringLiteral("Mounting"));
    pressHere(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->Text1) << "the amount is next";
    EXPECT_EQ(f->Text1->text(), QStringLiteral("45"));
    typeHere(QStringLiteral("45,5"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("45,5"));
    pressHere(Qt::Key_Tab);
    EXPECT_EQ(costCell(f, 0, 1), QStringLiteral("45,5"));

    // The delivery, its 12,5 replaced by 7.
    clickCost(f, 1, 0);
    typeHere(QStringLiteral("Delivery"));
    pressHere(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->Text1);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("12,5"));
    typeHere(QStringLiteral("7"));
    pressHere(Qt::Key_Tab);
    EXPECT_EQ(costCell(f, 1, 1), QStringLiteral("7"));

    // Tab from a kind box goes on to its amount, also for the kind the list shows already.
    clickCost(f, 2, 0);
    typeHere(QStringLiteral("Delivery"));
    pressHere(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Text1) << "Tab from the kind goes on to its amount";
    EXPECT_EQ(costCell(f, 2, 0), QStringLiteral("Delivery"));
    typeHere(QStringLiteral("3"));
    pressHere(Qt::Key_Tab);
    EXPECT_EQ(costCell(f, 2, 1), QStringLiteral("3"));
    click(f->OK_Command);
    const QStringList three{QStringLiteral("Mounting=45.5"), QStringLiteral("Delivery=7"), QStringLiteral("Delivery=3")};
    EXPECT_EQ(storedCosts(), three);

    // Over a stored amount, what is typed replaces it too.
    runMenu("mnu_Modul_Propertis");
    f = priceForm();
    ASSERT_NE(f, nullptr);
    activate();
    ASSERT_EQ(costCell(f, 1, 1), QStringLiteral("7"));
    clickCost(f, 1, 1);
    ASSERT_EQ(QApplication::focusWidget(), f->Text1);
    typeHere(QStringLiteral("9"));
    pressHere(Qt::Key_Tab);
    EXPECT_EQ(costCell(f, 1, 1), QStringLiteral("9"));

    // An amount without a kind: OK says to choose one and stores nothing.
    clickCost(f, 3, 1);
    typeHere(QStringLiteral("2"));
    pressHere(Qt::Key_Tab);
    const qsizetype before = messages().size();
    click(f->OK_Command);
    ASSERT_EQ(priceForm(), f) << "the window stays open";
    EXPECT_EQ(messages().mid(before),
              QStringList{vx::common::LangText(program->state(), QStringLiteral("Modul_price_form"), 142)});
    EXPECT_EQ(storedCosts(), three);
    EXPECT_EQ(costCell(f, 1, 1), QStringLiteral("9")) << "what was typed stays";
    EXPECT_EQ(costCell(f, 3, 1), QStringLiteral("2"));
    EXPECT_TRUE(f->Combo1->isVisible() && keyboardIn(f->Combo1)) << "the kind of that row is next";
    EXPECT_EQ(f->Combo1->geometry().center().y(),
              f->MSFlexGrid1->visualRect(f->MSFlexGrid1->model()->index(3, 0)).center().y());
    // Esc asks over it; No leaves the stored costs as they were.
    const int asked = int(dialogs.calls.size());
    dialogs.queueMsgBox(vx::ui::vbNo);
    pressHere(Qt::Key_Escape);
    EXPECT_GT(int(dialogs.calls.size()), asked);
    EXPECT_EQ(dialogs.calls.last().prompt, vx::common::LangText(program->state(), QStringLiteral("Window_keys"), 1));
    EXPECT_EQ(priceForm(), nullptr);
    EXPECT_EQ(storedCosts(), three);
}

// A kind being typed into its box stays what was typed while the window is
// drawn again: by a save from the main window (the keyboard still in the
// box), or by a click on another box or button of the window, which leaves
// the box: a kind of the list is then taken, with the keyboard where the
// user clicked; a text that is no kind stays in its box, and OK says so
// instead of storing without it.
TEST_F(ModulPriceWindowTest, AKindBeingTypedStaysThroughARedrawAndOkTakesIt)
{
    vx::pricing::Modul_price_form* f = priceOfAFrame("1273", "1437");
    ASSERT_NE(f, nullptr);
    activate();
    auto kindBoxOn = [&](int row) {
        return f->Combo1->isVisible()
               && f->Combo1->geometry().center().y()
                      == f->MSFlexGrid1->visualRect(f->MSFlexGrid1->model()->index(row, 0)).center().y();
    };
    // A desktop's click, which moves the keyboard.
    auto desktopClick = [](QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    };
    clickCost(f, 0, 0);
    ASSERT_TRUE(keyboardIn(f->Combo1));
    typeHere(QStringLiteral("Deliv"));
    const QString typed = f->Combo1->currentText();
    ASSERT_TRUE(typed.startsWith(QStringLiteral("Deliv"))) << typed.toStdString();
    EXPECT_TRUE(f->hasUnsavedEdits()) << "a kind being typed is unsaved work";
    runMenu("mnu_Modul_Save");
    ASSERT_EQ(priceForm(), f);
    EXPECT_TRUE(kindBoxOn(0));
    EXPECT_EQ(f->Combo1->currentText(), typed);
    EXPECT_TRUE(keyboardIn(f->Combo1));

    desktopClick(f->Check2);
    EXPECT_EQ(costCell(f, 0, 0), QStringLiteral("Delivery")) << "the kind is taken as the box is left";
    EXPECT_EQ(costCell(f, 0, 1), QStringLiteral("12.5"));
    EXPECT_TRUE(keyboardIn(f->Check2)) << "the keyboard stays where the user clicked";

    clickCost(f, 1, 0);
    ASSERT_TRUE(keyboardIn(f->Combo1));
    typeHere(QStringLiteral("Xyz"));
    const struct {
        const char* name;
        QWidget* clicked;
    } clicks[] = {{"the start date's box", f->Check2}, {"the offer's dimension style", f->DimOffer}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        desktopClick(c.clicked);
        EXPECT_TRUE(kindBoxOn(1));
        EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("Xyz"));
        EXPECT_FALSE(keyboardIn(f->Combo1)) << "the keyboard stays where the user clicked";
    }
    const qsizetype before = messages().size();
    click(f->OK_Command);
    ASSERT_EQ(priceForm(), f) << "a kind that is none stays to be mended";
    EXPECT_EQ(messages().mid(before).size(), 1);
    EXPECT_TRUE(storedCosts().isEmpty());
    EXPECT_TRUE(kindBoxOn(1));
    EXPECT_TRUE(keyboardIn(f->Combo1));

    key(f->Combo1->lineEdit(), Qt::Key_A, QString(), Qt::ControlModifier);
    typeHere(QStringLiteral("Mounting"));
    click(f->OK_Command);
    EXPECT_EQ(storedCosts(), (QStringList{QStringLiteral("Delivery=12.5"), QStringLiteral("Mounting=45")}));
}

// What is typed in the window and not stored goes only after the window's
// question, whichever way the window goes: its close box, Module > New,
// another module opened through Module > Open or by the offer's price
// command, or Exit. Cancel leaves the window, its typing and the open module
// as they were; No drops the typing; Yes stores it.
TEST_F(ModulPriceWindowTest, TypingGoesOnlyAfterAQuestionHoweverTheWindowGoes)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(73)));
    auto& st = program->state();
    ModuleStorageShell& storage = program->moduleStorage();
    const QString question = vx::common::LangText(st, QStringLiteral("Window_keys"), 1);
    auto storedCount = [&](int module) {
        return st.OffersDb->scalar(QStringLiteral("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = 73 AND Modul_id = ?"),
                                   {module}).toInt();
    };
    auto closeBox = [&] {
        priceForm()->parentWidget()->close();
        settle();
    };
    auto newModule = [&] { runMenu("mnu_New_Modul"); };
    auto openSecond = [&] {
        runMenu("mnu_Modul_Open");
        auto* open = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
        ASSERT_NE(open, nullptr);
        type(open->Text2(), QStringLiteral("73"));
        type(open->Text3(), QStringLiteral("2"));
        click(open->OK_Command());
    };
    // The offer window's price command opens, prices and saves every module in turn.
    auto repriceOffer = [&] {
        runMenu("mnu_Offerta_Propertis");
        QWidget* offer = program->childWindow(QStringLiteral("Propertis_Offerta_Form"));
        ASSERT_NE(offer, nullptr);
        auto* button = offer->findChild<QToolButton*>(QStringLiteral("Gen_Price_Command"));
        ASSERT_NE(button, nullptr);
        click(button);
        offer->parentWidget()->close();
        settle();
    };
    const struct {
        const char* name;
        std::function<void()> gesture;
        int answer;
        bool windowStays;    // with the typed count
        int storedCount;     // of module 1 afterwards
        int openModule;
        bool offerAsksFirst = false;
    } cases[] = {
        {"the close box, Cancel", closeBox, vx::ui::vbCancel, true, 1, 1},
        {"the close box, No", closeBox, vx::ui::vbNo, false, 1, 1},
        {"the close box, Yes", closeBox, vx::ui::vbYes, false, 7, 1},
        {"Module > New, Cancel", newModule, vx::ui::vbCancel, true, 1, 1},
        {"Module > New, No", newModule, vx::ui::vbNo, false, 1, 0},
        {"Module > New, Yes", newModule, vx::ui::vbYes, false, 7, 0},
        {"Module > Open another, Cancel", openSecond, vx::ui::vbCancel, true, 1, 1},
        {"Module > Open another, No", openSecond, vx::ui::vbNo, false, 1, 2},
        {"Module > Open another, Yes", openSecond, vx::ui::vbYes, false, 7, 2},
        {"Exit, Cancel", [&] { runMenu("mnu_exit"); }, vx::ui::vbCancel, true, 1, 1},
        {"the offer's price command, Cancel", repriceOffer, vx::ui::vbCancel, true, 1, 1, true},
        {"the offer's price command, No", repriceOffer, vx::ui::vbNo, false, 1, 3, true},
        {"the offer's price command, Yes", repriceOffer, vx::ui::vbYes, false, 7, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"New_Modul_Form", "Open_offerta_Form", "Propertis_Offerta_Form", "Modul_price_form"})
            if (QWidget* w = program->childWindow(QLatin1String(name))) {
                w->parentWidget()->close();
                settle();
            }
        ASSERT_TRUE(st.OffersDb->execute(QStringLiteral("UPDATE Modul_propertis SET Modul_Count = "
                                                        "CASE WHEN Modul_id = 3 THEN 2 ELSE 1 END WHERE Offerta_id = 73"))
                    >= 0);
        ASSERT_TRUE(storage.openModule(73, 1));
        settle();
        runMenu("mnu_Modul_Propertis");
        vx::pricing::Modul_price_form* f = priceForm();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Countidade->text(), QStringLiteral("1"));
        type(f->Countidade, QStringLiteral("7"));
        // The offer's own question comes first there, and goes on.
        if (c.offerAsksFirst)
            dialogs.queueMsgBox(vx::ui::vbOK);
        const int asked = int(dialogs.calls.size()) + (c.offerAsksFirst ? 1 : 0);
        dialogs.queueMsgBox(c.answer);
        // The module's own question, where it follows, keeps the module.
        dialogs.queueMsgBox(vx::ui::vbNo);
        c.gesture();
        if (int(dialogs.calls.size()) > asked)
            EXPECT_EQ(dialogs.calls.at(asked).prompt, question);
        else
            ADD_FAILURE() << "gone without a question";
        // An answer not asked for goes, so that the next case starts clean.
        while (dialogs.pendingAnswers() > 0)
            dialogs.msgBox(QString(), vx::ui::vbYesNoCancel);
        if (c.windowStays) {
            EXPECT_EQ(priceForm(), f);
            if (priceForm() == f)
                EXPECT_EQ(f->Countidade->text(), QStringLiteral("7"));
        } else if (c.openModule > 1) {
            EXPECT_NE(priceForm(), nullptr) << "the window shows the module opened";
            if (priceForm())
                EXPECT_EQ(priceForm()->Countidade->text(), QString::number(c.openModule == 3 ? 2 : 1));
        } else {
            EXPECT_EQ(priceForm(), nullptr);
        }
        EXPECT_EQ(storedCount(1), c.storedCount);
        if (c.openModule)
            EXPECT_EQ(st.CurModulId, c.openModule);
        else
            EXPECT_NE(program->childWindow(QStringLiteral("New_Modul_Form")), nullptr) << "the new module is asked for";
    }
}

// Module > Price on the window already open brings it up as it is: what is
// typed in it stays, a kind being typed included.
TEST_F(ModulPriceWindowTest, PriceAgainOnTheOpenWindowKeepsWhatIsTyped)
{
    vx::pricing::Modul_price_form* f = priceOfAFrame("1273", "1437");
    ASSERT_NE(f, nullptr);
    activate();
    type(f->Countidade, QStringLiteral("3"));
    clickCost(f, 0, 0);
    typeHere(QStringLiteral("Xyz"));
    runMenu("mnu_Modul_Propertis");
    ASSERT_EQ(priceForm(), f);
    EXPECT_EQ(f->Countidade->text(), QStringLiteral("3"));
    EXPECT_TRUE(f->Combo1->isVisible());
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("Xyz"));
}

// A dimension setting that is no number (a settings file edited by hand) is
// told when a module is started, and the new module still starts clean:
// nothing of the module open before, its note, its period or its prices,
// reaches the new one.
TEST_F(ModulPriceWindowTest, ANewModuleStartsCleanWhenADimensionSettingIsNoNumber)
{
    CommaScope comma;
    vx::pricing::Modul_price_form* f = priceOfAFrame("1273", "1437");
    ASSERT_NE(f, nullptr);
    f->comment->setPlainText(QStringLiteral("kitchen"));
    type(f->Countidade, QStringLiteral("3"));
    click(f->OK_Command);
    ASSERT_EQ(priceForm(), nullptr);
    const vx::model::ModuleRecord& before = program->moduleStorage().session().record;
    ASSERT_EQ(before.comment, QStringLiteral("kitchen"));
    ASSERT_GT(before.Base_profiles_price, 0);
    ASSERT_FALSE(before.Modul_MakePeriod.isEmpty());
    const int32_t previous = program->state().CurModulId;

    setSetting(QStringLiteral("Draw_Dimensions"), QStringLiteral("abc"));
    const qsizetype lines = logged().size();
    newModule("1000", "1200");
    ASSERT_NE(program->state().CurModulId, previous);
    const QStringList told = loggedSince(lines);
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Error Modul_Propertis_New:  - ")) && l.contains(QStringLiteral("abc"));
    })) << told.join(u'\n').toStdString();
    // The drawing window names the new module.
    EXPECT_TRUE(form()->windowTitle().contains(QStringLiteral("Module ") + QString::number(program->state().CurModulId)))
        << form()->windowTitle().toStdString();

    const vx::model::ModuleRecord& r = program->moduleStorage().session().record;
    EXPECT_EQ(r.comment, QString());
    EXPECT_EQ(r.Comment_add_money, QString());
    EXPECT_EQ(r.Base_profiles_price, 0);
    EXPECT_EQ(r.Modul_MakePeriod, QString());
    runMenu("mnu_Modul_Propertis");
    f = priceForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vx::ui::plainText(f->comment), QString());
}

// Module > Price on a drawing changed since its last save prices it as
// drawn: its quantities are those of the same drawing, not of the save.
TEST_F(ModulPriceWindowTest, APriceOfTheDrawingAsItIsShowsItsQuantitiesWithItsPrices)
{
    ASSERT_TRUE(importCommands(mullionWindowOffer(71)));
    ASSERT_TRUE(program->moduleStorage().openModule(71, 1));
    settle();
    // A sill on the frame, a net on each sash and a blind, not saved.
    ASSERT_TRUE(addOnsOnOpenModule());
    runMenu("mnu_Modul_Propertis");
    vx::pricing::Modul_price_form* f = priceForm();
    ASSERT_NE(f, nullptr);
    auto shown = [f](int r, int c) { return f->GridOfferInfo->model()->index(r, c).data().toString(); };
    EXPECT_NE(shown(10, 1), QStringLiteral("0")) << "the sill is priced";
    const struct {
        int row;
        const char* count;
    } counts[] = {{17, "2"}, {21, "1"}, {23, "2"}, {25, "1"}, {27, "1"}, {29, "2"}, {31, "14"}};
    for (const auto& x : counts)
        EXPECT_EQ(shown(x.row, 1), QLatin1String(x.count)) << shown(x.row, 0).toStdString();
    EXPECT_EQ(shown(25, 3), QStringLiteral("1.2")) << "the sill's length";
    EXPECT_EQ(shown(14, 3), QStringLiteral("1.829")) << "1273 x 1437";
}

// A locked module is not priced again, but its quantities are those of its
// drawing as it is now: the lock box ticked and OK, a sill, nets and a blind
// drawn, then Module > Price.
TEST_F(ModulPriceWindowTest, ALockedModuleShowsItsStoredPricesWithTheQuantitiesOfItsDrawing)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(73)));
    ASSERT_TRUE(program->moduleStorage().openModule(73, 1));
    settle();
    runMenu("mnu_Modul_Propertis");
    vx::pricing::Modul_price_form* f = priceForm();
    ASSERT_NE(f, nullptr);
    click(f->Check1);
    click(f->OK_Command);
    ASSERT_TRUE(program->moduleStorage().locked());
    ASSERT_TRUE(addOnsOnOpenModule());
    runMenu("mnu_Modul_Propertis");
    f = priceForm();
    ASSERT_NE(f, nullptr);
    auto shown = [f](int r, int c) { return f->GridOfferInfo->model()->index(r, c).data().toString(); };
    EXPECT_EQ(shown(10, 1), QStringLiteral("0")) << "not priced again: the sill has no price";
    EXPECT_EQ(shown(21, 1), QStringLiteral("1")) << "blinds";
    EXPECT_EQ(shown(23, 1), QStringLiteral("1")) << "nets";
    EXPECT_EQ(shown(25, 1), QStringLiteral("1")) << "sills";
}

// A module save from elsewhere (Module > Save after the drawing changed)
// while something is typed in the window: the tables and the price show the
// module as just priced, and what is typed stays for the window's OK.
TEST_F(ModulPriceWindowTest, ASaveElsewhereShowsTheNewFiguresAndKeepsWhatIsTyped)
{
    ASSERT_TRUE(importCommands(mullionWindowOffer(71)));
    ASSERT_TRUE(program->moduleStorage().openModule(71, 1));
    settle();
    runMenu("mnu_Modul_Propertis");
    vx::pricing::Modul_price_form* f = priceForm();
    ASSERT_NE(f, nullptr);
    auto shown = [](QTableView* v, int r, int c) { return v->model()->index(r, c).data().toString(); };
    ASSERT_EQ(shown(f->GridOfferInfo, 25, 1), QStringLiteral("0")) << "no sill yet";
    const QString before = f->Price->text();
    type(f->Countidade, QStringLiteral("3"));
    click(f->comment);
    for (QChar c : QStringLiteral("Küche"))
        key(f->comment, c.unicode(), QString(c));
    settle();

    // A sill, two nets and a blind drawn, then Module > Save.
    ASSERT_TRUE(addOnsOnOpenModule());
    runMenu("mnu_Modul_Save");
    ASSERT_EQ(priceForm(), f);
    const vx::model::ModuleRecord& rec = program->moduleStorage().session().record;
    ASSERT_GT(rec.Modul_Sill_price, 0);
    const struct {
        int row, col;
        double value;
    } figures[] = {{10, 1, rec.Modul_Sill_price}, {8, 1, rec.Modul_Mosquito_price}, {6, 1, rec.Modul_Blinds_price},
                   {21, 1, rec.Modul_N_Blinds},   {23, 1, rec.Modul_N_Mosquito},    {25, 1, rec.Modul_N_Sill},
                   {25, 3, rec.Modul_Lt_Sill}};
    for (const auto& x : figures) {
        SCOPED_TRACE(x.row);
        EXPECT_NE(x.value, 0);
        EXPECT_EQ(shown(f->GridOfferInfo, x.row, x.col), vx::pricing::priceCellText(x.value));
    }
    EXPECT_NE(shown(f->GridPrices, 9, 5), QStringLiteral("0")) << "the sills' row of the scheme";
    EXPECT_NE(f->Price->text(), before);
    EXPECT_EQ(f->Price->text(), shown(f->GridPrices, 12, 5)) << "no extra money, no correction";
    EXPECT_EQ(f->Countidade->text(), QStringLiteral("3"));
    EXPECT_EQ(f->comment->toPlainText(), QStringLiteral("Küche"));
    EXPECT_TRUE(f->hasUnsavedEdits());

    click(f->OK_Command);
    EXPECT_EQ(priceForm(), nullptr);
    EXPECT_EQ(rec.Modul_Count, 3);
    EXPECT_EQ(rec.comment, QStringLiteral("Küche"));
}

}  // namespace
