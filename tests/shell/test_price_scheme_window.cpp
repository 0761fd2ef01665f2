// Admin > Price in the running workstation: the price scheme window opened
// from its menu, formulas typed into its boxes and Save pressed.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "pricing/windows/Adm_Standart_price_form.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace vx::shell::test {
namespace {

class PriceSchemeWindowShell : public WorkstationFixture {
protected:
    pricing::Adm_Standart_price_form* open()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuStandartPrice"));
        settle();
        return child<pricing::Adm_Standart_price_form>("Adm_Standart_price_form");
    }
    // The tab clicked, then the box: what is typed replaces its text.
    void typeOnTab(pricing::Adm_Standart_price_form* w, int tab, const char* key, const char* text)
    {
        QTabBar* bar = w->tabs()->tabBar();
        click(bar, QRectF(bar->tabRect(tab)).center());
        ASSERT_EQ(w->tabs()->currentIndex(), tab);
        QLineEdit* box = w->box(QLatin1String(key));
        ASSERT_NE(box, nullptr) << key;
        type(box, QString::fromLatin1(text));
        ASSERT_EQ(box->text(), QString::fromLatin1(text));
    }
};

// Save tests the formulas tab by tab, the blinds before the mosquito nets
// (which the window shows before them): with a wrong formula on both, the
// blind's is named, its tab brought forward and its text selected.
TEST_F(PriceSchemeWindowShell, SaveNamesTheBlindsFormulaBeforeTheNets)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    const int netTab = 3, blindTab = 4;
    typeOnTab(w, netTab, "MosqMat", "MOS*2,5+7");
    typeOnTab(w, blindTab, "BlindLabour", "BL*1,3+11");
    click(w->tabs()->tabBar(), QRectF(w->tabs()->tabBar()->tabRect(0)).center());
    const qsizetype before = logged().size();
    click(w->Command_Save());
    const QStringList lines = logged().mid(0, logged().size() - before);
    ASSERT_EQ(lines.size(), 1) << logged().join(u'\n').toStdString();
    const QString refusal = common::LangText(program->state(), QStringLiteral("Adm_Standart_price_form"), 25);
    EXPECT_TRUE(lines.first().contains(refusal + QStringLiteral(" - BL*1")) &&
                lines.first().contains(QStringLiteral("+11")))
        << lines.first().toStdString();
    EXPECT_EQ(w->tabs()->currentIndex(), blindTab);
    QLineEdit* blind = w->box(QStringLiteral("BlindLabour"));
    EXPECT_EQ(w->focusWidget(), blind);
    EXPECT_EQ(blind->selectedText(), blind->text());
    EXPECT_FALSE(blind->text().isEmpty());
}

}  // namespace
}  // namespace vx::shell::test
