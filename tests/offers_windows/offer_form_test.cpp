#include "offer_window_fixture.h"

#include "offers/windows/Propertis_Offerta_Form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vx;
using vx::test::OfferWindowFixture;

TEST(OfferForm, ToolTipsFollowTheSetting)
{
    for (bool show : {true, false}) {
        SCOPED_TRACE(show);
        OfferWindowFixture f;
        f.st.ShowTooltips = show;
        offers::Propertis_Offerta_Form w(f.services);
        w.Form_Load();
        EXPECT_EQ(w.OK_Command()->toolTip(), show ? QStringLiteral("Propertis_Offerta_Form#22") : QString());
        EXPECT_EQ(w.Comimport2()->toolTip(), show ? QStringLiteral("Propertis_Offerta_Form#94") : QString());
        EXPECT_EQ(w.clientBox()->toolTip(), show ? QStringLiteral("Propertis_Offerta_Form#26") : QString());
    }
}

TEST(OfferForm, OkStoresTheTypedFieldsAndClosesAnOtherOfferClosesWithoutStoring)
{
    OfferWindowFixture f;
    offers::Propertis_Offerta_Form w(f.services);
    w.Form_Load();
    w.show();
    EXPECT_EQ(w.Price()->text(), QStringLiteral("203"));
    w.clientBox()->setText(QStringLiteral("Typed"));
    w.earnestBox()->setText(QStringLiteral("7,25"));
    w.OK_Command()->click();
    EXPECT_EQ(f.st.OfferRec.Client_name, QStringLiteral("Typed"));
    EXPECT_EQ(f.st.OfferRec.Offerta_Earnest, 7.25);
    EXPECT_EQ(f.host.saves, 1);
    EXPECT_FALSE(w.isVisible()) << "OK stores and closes";

    // The open offer changed meanwhile: OK closes and stores nothing.
    w.show();
    f.st.CurOfferId = 15;
    w.clientBox()->setText(QStringLiteral("Not stored"));
    w.OK_Command()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(f.host.saves, 1);
    EXPECT_EQ(f.st.OfferRec.Client_name, QStringLiteral("Typed"));
}

TEST(OfferForm, ChargesAreEditedInTheGrid)
{
    OfferWindowFixture f;
    offers::Propertis_Offerta_Form w(f.services);
    w.Form_Load();
    w.show();
    QTableWidget* grid = w.MSFlexGrid1();
    ASSERT_EQ(grid->rowCount(), 5);
    auto* kind = qobject_cast<QComboBox*>(grid->cellWidget(0, 0));
    ASSERT_NE(kind, nullptr);
    kind->setCurrentIndex(kind->findText(QStringLiteral("Usd")));
    emit kind->activated(kind->currentIndex());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("10"));
    EXPECT_EQ(w.model().Add_money, QStringLiteral("5"));  // 10 USD at 0.5

    grid->item(0, 1)->setText(QStringLiteral("12,5"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.model().charges().rows()[0].Price, 12.5);
    EXPECT_EQ(w.model().Add_money, QStringLiteral("6.25"));

    // Text that is no number is refused and the cell shows the amount again.
    grid->item(0, 1)->setText(QStringLiteral("twelve"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.model().charges().rows()[0].Price, 12.5);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("12.5"));

    grid->setCurrentCell(0, 1);
    w.Command1()->click();
    EXPECT_TRUE(grid->isRowHidden(0));
    EXPECT_EQ(grid->rowCount(), 6);  // the delete adds an empty row
    w.Comimport2()->click();
    EXPECT_EQ(grid->rowCount(), 7);
}
