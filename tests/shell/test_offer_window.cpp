// The offer window through the workstation: a module drawn and saved on the
// demo catalogue, Offer > Price, the client typed, an extra charge chosen and
// OK clicked; then the module locked and OK again.

#include "workstation_fixture.h"

#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "shell/module_storage_shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QTableWidget>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class OfferWindowShellTest : public WorkstationFixture {
protected:
    vx::offers::Propertis_Offerta_Form* offerForm()
    {
        return child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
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

}  // namespace
