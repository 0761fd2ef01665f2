// OK and Apply of the offer window, OK of the module price window and Apply
// of the price scheme window on an offer nobody edited, through the
// workstation: the offers database keeps every row as stored (Null texts,
// CR LF, exact amounts) and its dates, and the settings keep naming the
// module saved last. What an edit changes is written and dated.

#include "workstation_fixture.h"

#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "pricing/window/Modul_price_form.h"
#include "pricing/windows/Adm_Standart_price_form.h"
#include "shell/module_storage_shell.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class UneditedOkTest : public WorkstationFixture {
protected:
    void runMenu(const char* name)
    {
        program->window().model().runMenuCommand(QString::fromLatin1(name));
        settle();
    }
    void frameModule(const char* width, const char* height)
    {
        newModule(width, height);
        vx::model::EditContext& e = session().edit();
        e.ModeTab = vx::model::ModeManual;
        e.DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 300, 300);
    }
    // Two framed modules of one offer, the first with a comment typed over
    // two lines in Module > Price, the offer's sheet stored by the offer
    // window's OK; stored values other programs leave (Null texts, an offer
    // charge of 17 digits); then the first opened again, so that the
    // settings name the second as the module saved last.
    void prepare()
    {
        auto& st = program->state();
        frameModule("1200", "1500");
        runMenu("mnu_Modul_Propertis");
        auto* price = child<vx::pricing::Modul_price_form>("Modul_price_form");
        ASSERT_NE(price, nullptr);
        price->comment->setPlainText(QStringLiteral("ул. Ленина 5\nкв. 7"));
        click(price->OK_Command);
        offer = st.CurOfferId;
        ASSERT_EQ(st.CurModulId, 1);
        frameModule("900", "1200");
        runMenu("mnu_Modul_Save");
        ASSERT_EQ(st.CurOfferId, offer);
        ASSERT_EQ(st.CurModulId, 2);
        // The offer's sheet priced over both modules and stored with the offer.
        vx::offers::Propertis_Offerta_Form* w = offerWindow();
        ASSERT_NE(w, nullptr);
        click(w->OK_Command());
        st.OffersDb->execute(QStringLiteral("UPDATE Offerta_propertis SET comment = NULL, Comment_add_money = NULL "
                                            "WHERE Offerta_id = ?"),
                             {offer});
        st.OffersDb->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, name, comment, Price, "
                                            "money, del_flag, variables, bType) "
                                            "VALUES (?, 0, 'Crane', NULL, NULL, 12.345678901234567, NULL, 0, NULL, 0)"),
                             {offer});
        ASSERT_TRUE(program->moduleStorage().openModule(offer, 1));
        settle();
        ASSERT_EQ(setting(QStringLiteral("Last module")), QStringLiteral("2"));
    }
    // Every row of the tables the windows write, Null told apart from empty.
    std::vector<std::string> offersRows()
    {
        std::vector<std::string> out;
        for (const char* t : {"Main", "Modul_propertis", "Offerta_propertis", "AddCostsList"}) {
            auto rs = program->state().OffersDb->openRecordset(
                QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(t)), vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->fieldCount(); ++i) {
                    const QVariant v = rs->value(i);
                    cells << (v.isNull() ? QStringLiteral("<Null>")
                              : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                 : v.toString());
                }
                out.push_back(t + (':' + cells.join(u'|').toStdString()));
            }
        }
        return out;
    }
    // Rows equal; a row that differs is named from where it first differs.
    static void expectRows(const std::vector<std::string>& now, const std::vector<std::string>& stored)
    {
        EXPECT_EQ(now.size(), stored.size());
        for (size_t i = 0; i < std::min(now.size(), stored.size()); ++i) {
            if (now[i] == stored[i])
                continue;
            size_t k = 0;
            while (now[i][k] == stored[i][k])
                ++k;
            const size_t from = k > 40 ? k - 40 : 0;
            ADD_FAILURE() << "row " << i << " was [" << stored[i].substr(from, 160) << "], is now ["
                          << now[i].substr(from, 160) << "]";
        }
    }
    QString offerScalar(const char* sql)
    {
        return program->state().OffersDb->scalar(QString::fromLatin1(sql), {offer}).toString();
    }
    vx::offers::Propertis_Offerta_Form* offerWindow()
    {
        runMenu("mnu_Offerta_Propertis");
        return child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    }
    int32_t offer = 0;
};

TEST_F(UneditedOkTest, NothingEditedNothingWritten)
{
    prepare();
    if (HasFatalFailure())
        return;
    auto& st = program->state();
    const std::vector<std::string> stored = offersRows();
    EXPECT_TRUE(offerScalar("SELECT comment FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = 1")
                    .contains(QStringLiteral("\r\n")));
    const auto unchanged = [&](const char* step) {
        SCOPED_TRACE(step);
        expectRows(offersRows(), stored);
        EXPECT_EQ(setting(QStringLiteral("Last module")).toStdString(), "2");
        EXPECT_TRUE(st.OfferRec.comment.isNull());
        EXPECT_TRUE(program->moduleStorage().session().record.comment.contains(QStringLiteral("\r\n")));
    };

    vx::offers::Propertis_Offerta_Form* w = offerWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->hasUnsavedEdits());
    click(w->OK_Command());
    EXPECT_EQ(child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form"), nullptr) << "OK stores and closes";
    unchanged("the offer window's OK");

    w = offerWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->applyEdits());
    unchanged("the offer window's Apply");

    runMenu("mnu_Modul_Propertis");
    auto* price = child<vx::pricing::Modul_price_form>("Modul_price_form");
    ASSERT_NE(price, nullptr);
    EXPECT_FALSE(price->hasUnsavedEdits());
    click(price->OK_Command);
    unchanged("the module price window's OK");

    runMenu("mnuStandartPrice");
    auto* schemes = child<vx::pricing::Adm_Standart_price_form>("Adm_Standart_price_form");
    ASSERT_NE(schemes, nullptr);
    int row = -1;
    for (int i = 0; i < schemes->model().rows().size(); ++i)
        if (schemes->model().rows()[i].name == st.OfferPriceScheme.Name)
            row = i;
    ASSERT_GE(row, 0) << st.OfferPriceScheme.Name.toStdString();
    schemes->model().showRow(row);
    schemes->model().Command1_Click();
    settle();
    unchanged("the price scheme window's Apply of the offer's own scheme");

    // The client typed: the offer's row takes the client and a new date,
    // its Null comment stays, the modules stay as stored.
    const QString savedAt = offerScalar("SELECT moddate FROM Offerta_propertis WHERE Offerta_id = ?");
    st.clock = [] { return QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)); };
    w = offerWindow();
    ASSERT_NE(w, nullptr);
    type(w->clientBox(), QStringLiteral("Hanna Corv"));
    click(w->OK_Command());
    const std::vector<std::string> after = offersRows();
    ASSERT_EQ(after.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].rfind("Offerta_propertis:", 0) == 0) {
            EXPECT_NE(after[i], stored[i]);
            continue;
        }
        EXPECT_EQ(after[i], stored[i]);
    }
    EXPECT_EQ(offerScalar("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"), QStringLiteral("Hanna Corv"));
    EXPECT_NE(offerScalar("SELECT moddate FROM Offerta_propertis WHERE Offerta_id = ?"), savedAt);
    EXPECT_EQ(offerScalar("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ? AND comment IS NULL"),
              QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("Last module")), QStringLiteral("1"));
}

// The price follows an extra charge as it is chosen (Delivery 50), before OK
// and without opening the window again.
TEST_F(UneditedOkTest, ThePriceFollowsAnExtraChargeAsItIsChosen)
{
    auto& st = program->state();
    st.ConfigDb->execute(QStringLiteral("INSERT INTO AddCosts1 (id, name, Price, money) VALUES ('Delivery', 'Delivery', '50', '')"));
    frameModule("1200", "1500");
    runMenu("mnu_Modul_Save");
    vx::offers::Propertis_Offerta_Form* w = offerWindow();
    ASSERT_NE(w, nullptr);
    const double before = w->Price()->text().toDouble();
    ASSERT_GT(before, 0);
    auto* kind = qobject_cast<QComboBox*>(w->MSFlexGrid1()->cellWidget(0, 0));
    ASSERT_NE(kind, nullptr);
    kind->setCurrentIndex(kind->findText(QStringLiteral("Delivery")));
    emit kind->activated(kind->currentIndex());
    settle();
    EXPECT_EQ(w->model().Add_money, QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(w->Price()->text().toDouble(), before + 50);
    click(w->OK_Command());
    w = offerWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(w->Price()->text().toDouble(), before + 50);
}

}  // namespace
