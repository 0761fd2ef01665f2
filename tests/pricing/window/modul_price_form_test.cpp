// The module price window itself, offscreen: what the keyboard and the mouse
// do to the additional costs' amount editor, and what OK then stores.

#include "modul_price_fixture.h"

#include "platform/ui/window_tab.h"
#include "pricing/window/Modul_price_form.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vx::test {
namespace {

class ModulPriceForm : public ModulPriceFixture {
protected:
    std::unique_ptr<pricing::Modul_price_form> w;

    void SetUp() override
    {
        ModulPriceFixture::SetUp();
        clearPrices();
    }
    void TearDown() override
    {
        w.reset();
        ModulPriceFixture::TearDown();
    }
    // The window as Module > Price opens it; its save reloads it, as the
    // program's does.
    void open()
    {
        w.reset();
        pricing::ModulPriceServices s = services();
        s.saveModule = [this] {
            const bool ok = model::Modul_save(sf.ctx, sf.s);
            if (w)
                w->reload();
            return ok;
        };
        w = std::make_unique<pricing::Modul_price_form>(s, std::function<QIcon(int)>{});
        // Tab as the workstation makes it go through each of its windows.
        vx::ui::followTabRule(w.get());
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void clickCell(int row, int col)
    {
        QTableWidget* g = w->MSFlexGrid1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, col)).center());
    }
    QString cell(int row, int col) const
    {
        const QTableWidgetItem* item = w->MSFlexGrid1->item(row, col);
        return item ? item->text() : QString();
    }
    QVariant storedAmount()
    {
        return sf.offers->scalar(QStringLiteral("SELECT Price FROM AddCostsList WHERE offerid = ? AND modulid = ?"),
                                 {st.CurOfferId, st.CurModulId});
    }
};

// Typed key by key, with either decimal separator, whatever the system's is:
// the box shows every key as typed and the grid keeps the stored amount until
// the cell is left; Tab, a click on another cell and OK each read the amount
// once, and what is stored is what was typed.
TEST_F(ModulPriceForm, AnAmountTypedKeyByKeyIsReadOnceWhenItsCellIsLeft)
{
    const struct {
        const char* typed;
        double amount;
        QChar separator;  // the system's
    } cases[] = {
        {"12,5", 12.5, u'.'},
        {"7.5", 7.5, u','},
        {"0,25", 0.25, u','},
        {"1273.37", 1273.37, u'.'},
    };
    enum Leave { ByTab, ByClick, ByOk };
    for (Leave leave : {ByTab, ByClick, ByOk}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (leave == ByTab ? " left by Tab" : leave == ByClick ? " left by a click" : " left by OK"));
            vb::setDecimalSeparatorOverride(c.separator);
            sf.offers->execute(QStringLiteral("DELETE FROM AddCostsList"));
            sf.addCost(st.CurOfferId, st.CurModulId, QStringLiteral("MOUNT"));
            open();
            ASSERT_EQ(cell(0, 0), QStringLiteral("MOUNT"));
            clickCell(0, 1);
            ASSERT_TRUE(w->Text1->isVisible());
            ASSERT_TRUE(w->Text1->hasFocus());
            EXPECT_EQ(w->Text1->text(), QStringLiteral("10"));
            w->Text1->selectAll();
            QString sofar;
            for (QChar ch : QString::fromLatin1(c.typed)) {
                QTest::keyClicks(w->Text1, QString(ch));
                sofar += ch;
                EXPECT_EQ(w->Text1->text(), sofar);
                EXPECT_EQ(cell(0, 1), QStringLiteral("10"));
            }
            const QString shown = vb::Str(c.amount);
            if (leave == ByTab) {
                QTest::keyClick(w->Text1, Qt::Key_Tab);
                EXPECT_FALSE(w->Text1->hasFocus());
            } else if (leave == ByClick) {
                clickCell(1, 0);
                EXPECT_TRUE(w->Combo1->isVisible());
            }
            if (leave != ByOk) {
                EXPECT_FALSE(w->Text1->isVisible());
                EXPECT_EQ(cell(0, 1), shown);
                EXPECT_EQ(w->Add_money->text(), shown);
            }
            QTest::mouseClick(w->OK_Command, Qt::LeftButton);
            EXPECT_DOUBLE_EQ(storedAmount().toDouble(), c.amount);
            EXPECT_DOUBLE_EQ(stored("Add_money").toDouble(), c.amount);
            // The reload after the save shows what was stored.
            EXPECT_EQ(cell(0, 1), shown);
            EXPECT_EQ(w->Add_money->text(), shown);
        }
    }
}

// A module without a period: the window proposes the setting's. An OK with
// nothing typed over a module stored as it is writes nothing; an OK that
// stores the module (a count typed) stores the period shown with it, and the
// reload shows what was stored.
TEST_F(ModulPriceForm, AnOkThatStoresTheModuleStoresThePeriodItShows)
{
    sf.s.record.Modul_MakePeriod.clear();
    ASSERT_TRUE(model::Modul_save(sf.ctx, sf.s));
    markErrors(st.CurOfferId, st.CurModulId, false);
    open();
    EXPECT_EQ(w->Text3->text(), QStringLiteral("10"));
    const Rows before = sf.offersState();
    QTest::mouseClick(w->OK_Command, Qt::LeftButton);
    EXPECT_EQ(sf.offersState(), before);
    EXPECT_EQ(storedKey("Modul_MakePeriod"), QString());

    open();
    EXPECT_EQ(w->Text3->text(), QStringLiteral("10"));
    w->Countidade->setFocus();
    w->Countidade->selectAll();
    QTest::keyClicks(w->Countidade, QStringLiteral("3"));
    QTest::mouseClick(w->OK_Command, Qt::LeftButton);
    EXPECT_EQ(stored("Modul_Count").toInt(), 3);
    EXPECT_EQ(storedKey("Modul_MakePeriod"), QStringLiteral("10"));
    EXPECT_EQ(sf.s.record.Modul_MakePeriod, QStringLiteral("10"));
    EXPECT_EQ(w->Text3->text(), QStringLiteral("10"));
}

}  // namespace
}  // namespace vx::test
