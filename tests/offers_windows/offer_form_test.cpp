#include "offer_window_fixture.h"

#include "offers/windows/Propertis_Offerta_Form.h"

#include <QLabel>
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

TEST(OfferForm, OkTakesTheTypedFieldsAndAnOtherOfferClosesTheWindow)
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
    EXPECT_TRUE(w.isVisible());

    // The open offer changed meanwhile: OK closes and stores nothing.
    f.st.CurOfferId = 15;
    w.clientBox()->setText(QStringLiteral("Not stored"));
    w.OK_Command()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(f.host.saves, 1);
    EXPECT_EQ(f.st.OfferRec.Client_name, QStringLiteral("Typed"));
}
