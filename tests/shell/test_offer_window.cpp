// The offer window through the workstation: a module drawn and saved on the
// demo catalogue, Offer > Price, the client typed, an extra charge chosen and
// OK clicked; then the module locked and OK again.

#include "workstation_fixture.h"

#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "common/language_texts.h"
#include "offers/windows/Open_offerta_Form.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"
#include "pricing/window/Modul_price_form.h"
#include "shell/module_storage_shell.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QDir>
#include <QTableWidget>
#include <QToolButton>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class OfferWindowShellTest : public WorkstationFixture {
protected:
    vx::offers::Propertis_Offerta_Form* offerForm()
    {
        return child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    }
    // Offer > Price on the first module of the demo offer 67, the client's
    // name typed; the client stored before is kept in stored.
    vx::offers::Propertis_Offerta_Form* offerWithClientTyped(QString& stored)
    {
        if (!importCommands(threeModuleOffer(67)) || !program->moduleStorage().openModule(67, 1))
            return nullptr;
        settle();
        stored = offerScalar("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?");
        program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
        settle();
        vx::offers::Propertis_Offerta_Form* w = offerForm();
        if (w)
            type(w->clientBox(), QStringLiteral("Jorn Wessel"));
        return w;
    }
    QString offerScalar(const char* sql)
    {
        return program->state().OffersDb->scalar(QString::fromLatin1(sql), {program->state().CurOfferId}).toString();
    }
};

TEST_F(OfferWindowShellTest, PriceFromTheMenuStoresTheOfferWithItsCharges)
{
    auto& st = program->state();
    // Without an open module the command does nothing.
    program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
    settle();
    EXPECT_EQ(offerForm(), nullptr);

    st.ConfigDb->execute(QStringLiteral("INSERT INTO AddCosts1 (id, name, Price, money) VALUES ('Transport', 'Transport', '80', 'USD')"));
    // The new offer takes the scheme of the offer saved last.
    program->settings().SaveStatusSetting(QStringLiteral("Formula"), QStringLiteral("Retail"));
    newModule("1200", "1500");
    EXPECT_EQ(st.OfferPriceScheme.Name, QStringLiteral("Retail"));
    EXPECT_EQ(st.OfferPriceScheme.Const.Tax, 20);
    session().edit().ModeTab = vx::model::ModeManual;
    session().edit().DBCombo_Frame = QStringLiteral("VF7001");
    use(vx::drawing::FRAME, 600, 750);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    ASSERT_EQ(offerScalar("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"), QStringLiteral("1"));

    program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
    settle();
    vx::offers::Propertis_Offerta_Form* w = offerForm();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->model().Offerta_id, QString::number(st.CurOfferId));
    EXPECT_FALSE(w->Price()->text().isEmpty());
    EXPECT_EQ(w->GridPrices()->rowCount(), 13);
    EXPECT_EQ(w->model().priceTabCaption, QStringLiteral("Prices - Retail"));
    EXPECT_EQ(w->MakeGrid()->item(1, 0)->text(), QStringLiteral("1"));
    // The prices are shown to their last column, the totals, without scrolling.
    QTableWidget* prices = w->GridPrices();
    const int last = prices->columnCount() - 1;
    ASSERT_GT(last, 0);
    EXPECT_LE(prices->columnViewportPosition(last) + prices->columnWidth(last), prices->viewport()->width());

    type(w->clientBox(), QStringLiteral("Hanna Corv"));
    auto* kind = qobject_cast<QComboBox*>(w->MSFlexGrid1()->cellWidget(0, 1 - 1));
    ASSERT_NE(kind, nullptr);
    kind->setCurrentIndex(kind->findText(QStringLiteral("Transport")));
    emit kind->activated(kind->currentIndex());
    settle();
    EXPECT_EQ(w->model().Add_money, QStringLiteral("73.6"));  // 80 USD at 0.92
    click(w->OK_Command());
    EXPECT_EQ(offerForm(), nullptr) << "OK stores and closes";
    EXPECT_EQ(offerScalar("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"), QStringLiteral("Hanna Corv"));
    EXPECT_EQ(offerScalar("SELECT Add_money FROM Offerta_propertis WHERE Offerta_id = ?"), QStringLiteral("73.6"));
    EXPECT_EQ(offerScalar("SELECT COUNT(*) FROM AddCostsList WHERE offerid = ? AND modulid = 0"), QStringLiteral("1"));
    EXPECT_EQ(st.OfferRec.Client_name, QStringLiteral("Hanna Corv"));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
    settle();
    w = offerForm();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->clientBox()->text(), QStringLiteral("Hanna Corv"));
    EXPECT_TRUE(w->noticeLabel()->text().isEmpty());
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("offer_window.png"));
    ASSERT_TRUE(w->grab().toImage().save(png));

    // Locked: the box asks, every module is locked; OK then keeps the module
    // and the window, which says so.
    dialogs.queueMsgBox(vx::ui::vbYes);
    click(w->Check1());
    EXPECT_EQ(w->Check1()->checkState(), Qt::Checked);
    EXPECT_TRUE(program->moduleStorage().locked());
    type(w->clientBox(), QStringLiteral("Locked Client"));
    click(w->OK_Command());
    EXPECT_EQ(offerScalar("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"), QStringLiteral("Locked Client"));
    EXPECT_FALSE(w->noticeLabel()->text().isEmpty());

    // No puts the box back and writes nothing.
    dialogs.queueMsgBox(vx::ui::vbNo);
    click(w->Check1());
    EXPECT_EQ(w->Check1()->checkState(), Qt::Checked);
    EXPECT_TRUE(program->moduleStorage().locked());
}

// The close box asks as Esc does over what is typed and not stored: Cancel
// keeps the window with it, No closes it and stores nothing. Another module
// opened through Module > Open asks too, before the window shows its offer.
TEST_F(OfferWindowShellTest, TheCloseBoxAsksOverWhatIsTyped)
{
    QString stored;
    vx::offers::Propertis_Offerta_Form* w = offerWithClientTyped(stored);
    ASSERT_NE(w, nullptr);
    const QString question = vx::common::LangText(program->state(), QStringLiteral("Window_keys"), 1);
    for (int answer : {vx::ui::vbCancel, vx::ui::vbNo}) {
        SCOPED_TRACE(answer);
        const int asked = int(dialogs.calls.size());
        dialogs.queueMsgBox(answer);
        w->parentWidget()->close();
        settle();
        ASSERT_EQ(int(dialogs.calls.size()), asked + 1) << "asked once";
        EXPECT_EQ(dialogs.calls.last().prompt, question);
        if (answer == vx::ui::vbCancel) {
            ASSERT_EQ(offerForm(), w);
            EXPECT_EQ(w->clientBox()->text(), QStringLiteral("Jorn Wessel"));
        }
    }
    EXPECT_EQ(offerForm(), nullptr);
    EXPECT_EQ(offerScalar("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"), stored);

    program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
    settle();
    w = offerForm();
    ASSERT_NE(w, nullptr);
    type(w->clientBox(), QStringLiteral("Jorn Wessel"));
    const int asked = int(dialogs.calls.size());
    dialogs.queueMsgBox(vx::ui::vbCancel);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Open"));
    settle();
    auto* open = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
    ASSERT_NE(open, nullptr);
    type(open->Text2(), QStringLiteral("67"));
    type(open->Text3(), QStringLiteral("2"));
    click(open->OK_Command());
    ASSERT_GT(int(dialogs.calls.size()), asked);
    EXPECT_EQ(dialogs.calls.at(asked).prompt, question);
    EXPECT_EQ(program->state().CurModulId, 1) << "Cancel keeps the open module";
    ASSERT_EQ(offerForm(), w);
    EXPECT_EQ(w->clientBox()->text(), QStringLiteral("Jorn Wessel"));
}

// The recalculate button prices the modules again and stores the offer
// record as it is: the client typed waits for OK, so the close box still
// asks over it and OK stores it.
TEST_F(OfferWindowShellTest, RecalculateKeepsWhatIsTypedForOk)
{
    QString stored;
    vx::offers::Propertis_Offerta_Form* w = offerWithClientTyped(stored);
    ASSERT_NE(w, nullptr);
    // The question answered Cancel, then OK.
    for (int answer : {vx::ui::vbCancel, vx::ui::vbOK}) {
        SCOPED_TRACE(answer);
        dialogs.queueMsgBox(answer);
        click(w->Gen_Price_Command());
        ASSERT_EQ(offerForm(), w);
        EXPECT_EQ(w->clientBox()->text(), QStringLiteral("Jorn Wessel"));
        EXPECT_EQ(offerScalar("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"), stored);
        EXPECT_TRUE(w->hasUnsavedEdits());
    }

    const int asked = int(dialogs.calls.size());
    dialogs.queueMsgBox(vx::ui::vbCancel);
    w->parentWidget()->close();
    settle();
    ASSERT_EQ(int(dialogs.calls.size()), asked + 1) << "the close box asks";
    ASSERT_EQ(offerForm(), w);
    click(w->OK_Command());
    EXPECT_EQ(offerForm(), nullptr);
    EXPECT_EQ(offerScalar("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"), QStringLiteral("Jorn Wessel"));
}

// The sheet shows the stored modules whenever one changes elsewhere, also
// while something typed in the window waits for its OK: a count stored by
// the module price window's OK and a module deleted through Module > Delete
// show in the totals and the production dates, and the client and the
// correction typed stay, as does the price with that correction.
TEST_F(OfferWindowShellTest, TheSheetFollowsModulesStoredOrDeletedElsewhereKeepingWhatIsTyped)
{
    ASSERT_TRUE(importCommands(mullionWindowOffer(71, true)));
    ASSERT_TRUE(program->moduleStorage().openModule(71, 1));
    settle();
    auto& st = program->state();
    // The offer's profiles and wings as the stored rows give them.
    auto stored = [&st](const char* sum) {
        return st.OffersDb->scalar(QStringLiteral("SELECT %1 FROM Modul_propertis WHERE Offerta_id = 71")
                                       .arg(QLatin1String(sum)))
            .toDouble();
    };
    auto cell = [](QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
    program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
    settle();
    vx::offers::Propertis_Offerta_Form* w = offerForm();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(cell(w->GridOfferInfo(), 29, 1), QStringLiteral("3"));
    type(w->clientBox(), QStringLiteral("Hanna Corv"));
    type(w->correctionBox(), QStringLiteral("-2,5"));
    const QString typedPrice = w->Price()->text();

    // Count 7 for the first module, typed in Module > Price and stored by its OK.
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Propertis"));
    settle();
    auto* price = child<vx::pricing::Modul_price_form>("Modul_price_form");
    ASSERT_NE(price, nullptr);
    type(price->Countidade, QStringLiteral("7"));
    click(price->OK_Command);
    ASSERT_EQ(stored("SUM(Modul_Count)"), 8);
    ASSERT_EQ(offerForm(), w);
    EXPECT_EQ(cell(w->GridOfferInfo(), 1, 1),
              vx::vb::Str(vx::vb::Round(stored("SUM(Modul_Count * Base_profiles_price)"), 2)));
    EXPECT_EQ(cell(w->GridOfferInfo(), 29, 1), QStringLiteral("15")) << "wings: 7 x 2 + 1";
    EXPECT_EQ(w->clientBox()->text(), QStringLiteral("Hanna Corv"));
    EXPECT_EQ(w->correctionBox()->text(), QStringLiteral("-2,5"));
    EXPECT_NE(w->Price()->text(), typedPrice);
    EXPECT_TRUE(w->hasUnsavedEdits());

    // The second module deleted: its wing and its production row go.
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Del"));
    settle();
    auto* del = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
    ASSERT_NE(del, nullptr);
    type(del->Text2(), QStringLiteral("71"));
    type(del->Text3(), QStringLiteral("2"));
    dialogs.queueMsgBox(vx::ui::vbOK);
    click(del->OK_Command());
    ASSERT_EQ(stored("COUNT(*)"), 1);
    ASSERT_EQ(offerForm(), w);
    EXPECT_EQ(cell(w->GridOfferInfo(), 29, 1), QStringLiteral("14"));
    EXPECT_EQ(cell(w->GridOfferInfo(), 1, 1),
              vx::vb::Str(vx::vb::Round(stored("SUM(Modul_Count * Base_profiles_price)"), 2)));
    EXPECT_EQ(cell(w->MakeGrid(), 1, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(w->MakeGrid(), 2, 0), QString());
    EXPECT_EQ(w->clientBox()->text(), QStringLiteral("Hanna Corv"));

    // What the window shows with the correction typed is what its OK stores.
    const QString shown = w->Price()->text();
    click(w->OK_Command());
    EXPECT_EQ(offerForm(), nullptr);
    EXPECT_EQ(offerScalar("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"), QStringLiteral("Hanna Corv"));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
    settle();
    ASSERT_NE(offerForm(), nullptr);
    EXPECT_EQ(offerForm()->correctionBox()->text(), QStringLiteral("-2.5"));
    EXPECT_EQ(offerForm()->Price()->text(), shown);
}

}  // namespace

// The extra charges typed with the keys, cell by cell: what is typed stays,
// and Tab goes on from the cell it left, in the window.
namespace vx::shell::test {
namespace {

class OfferChargesTyped : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        if (HasFatalFailure())
            return;
        newModule("1273", "1437");
        session().edit().ModeTab = model::ModeManual;
        session().edit().DBCombo_Frame = QStringLiteral("VF7001");
        use(drawing::FRAME, 600, 700);
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
        settle();
        program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
        settle();
        offer = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
        ASSERT_NE(offer, nullptr);
        program->window().activateWindow();
        QApplication::setActiveWindow(&program->window());
        settle();
        grid = offer->MSFlexGrid1();
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void press(int key)
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), Qt::Key(key));
        settle();
    }
    static void typeHere(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            ASSERT_NE(focused(), nullptr);
            QTest::keyClick(focused(), *c);
            settle();
        }
    }
    QComboBox* kindBox(int row) const { return qobject_cast<QComboBox*>(grid->cellWidget(row, 0)); }
    bool inKindBox(int row) const
    {
        QComboBox* box = kindBox(row);
        return box && (focused() == box || box->isAncestorOf(focused()));
    }
    QModelIndex cell(int row, int column) const { return grid->model()->index(row, column); }

    offers::Propertis_Offerta_Form* offer = nullptr;
    QTableWidget* grid = nullptr;
};

// Name, Tab, amount, Tab: both kept, and the keyboard in the next row's
// kind box; an amount, Tab, Tab goes on to that row's amount, never out of
// the window.
TEST_F(OfferChargesTyped, NameTabAmountTabKeepsBothAndGoesOnToTheNextRow)
{
    ASSERT_GE(grid->rowCount(), 1);
    ASSERT_NE(kindBox(0), nullptr);
    kindBox(0)->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_TRUE(inKindBox(0)) << (focused() ? focused()->metaObject()->className() : "nothing");
    typeHere("Montage");
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), grid);
    ASSERT_EQ(grid->currentIndex(), cell(0, 1));
    typeHere("10,5");
    press(Qt::Key_Tab);
    const auto& rows = offer->model().charges().rows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0].id, QStringLiteral("Montage"));
    EXPECT_EQ(rows[0].Price, 10.5) << "the amount typed after the name is kept";
    EXPECT_EQ(kindBox(0)->currentText(), QStringLiteral("Montage"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("10,5")) << "the cell shows what was typed";
    EXPECT_TRUE(inKindBox(1)) << "Tab goes on to the next row's kind box, not to "
                              << (focused() ? focused()->objectName().toStdString() : std::string("nothing"));

    // The next row: its amount, then on again.
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), grid);
    ASSERT_EQ(grid->currentIndex(), cell(1, 1));
    typeHere("57.30");
    press(Qt::Key_Tab);
    EXPECT_EQ(offer->model().charges().rows().value(1).Price, 57.3);
    EXPECT_TRUE(offer->isAncestorOf(focused())) << "Tab after an amount stays in the window";
    EXPECT_TRUE(inKindBox(2));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), grid);
    EXPECT_EQ(grid->currentIndex(), cell(2, 1));
    EXPECT_EQ(offer->model().charges().rows().value(0).Price, 10.5);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("57.30"));
}

// Enter in a row's kind box goes on to its amount; Enter after the amount
// takes it and goes on to the next row's kind box, a row added after the last.
TEST_F(OfferChargesTyped, EnterGoesFromTheKindToTheAmountAndOnToTheNextRow)
{
    const int last = grid->rowCount() - 1;
    ASSERT_GE(last, 0);
    ASSERT_NE(kindBox(last), nullptr);
    kindBox(last)->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_TRUE(inKindBox(last));
    typeHere("Montage");
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), grid) << (focused() ? focused()->metaObject()->className() : "nothing");
    ASSERT_EQ(grid->currentIndex(), cell(last, 1));
    typeHere("12,5");
    press(Qt::Key_Return);
    const auto& rows = offer->model().charges().rows();
    ASSERT_GT(rows.size(), last + 1) << "a row is added after the last";
    EXPECT_EQ(rows[last].id, QStringLiteral("Montage"));
    EXPECT_EQ(rows[last].Price, 12.5);
    EXPECT_EQ(kindBox(last)->currentText(), QStringLiteral("Montage"));
    EXPECT_TRUE(inKindBox(last + 1)) << "the keyboard is in "
                                     << (focused() ? focused()->metaObject()->className() : "nothing");
    EXPECT_NE(child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form"), nullptr) << "Enter in the grid is not the window's OK";
}

}  // namespace
}  // namespace vx::shell::test
