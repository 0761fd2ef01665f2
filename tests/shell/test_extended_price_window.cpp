// Reports > Extended Price in the running workstation, over offers built
// from command files: the window from its menu, its ticks, the refusal of
// an offer with modules marked with errors, and the workbook, whose totals
// are the offer window's prices.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "common/val_num.h"
#include "model/module_marks.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "reports/windows/Gen_report_string6.h"
#include "support/independent_reader.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace vx::shell::test {
namespace {


class ExtendedPriceWindow : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        ASSERT_TRUE(importCommands(threeModuleOffer(61)));
        ASSERT_TRUE(importCommands(oneWindowOffer(62)));
    }
    reports::Gen_report_string6* open()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_ExtendedPrice"));
        settle();
        return child<reports::Gen_report_string6>("Gen_report_string6");
    }
    static QTreeWidgetItem* offerItem(reports::Gen_report_string6* w, int32_t offer)
    {
        for (int i = 0; i < w->TreeView1()->topLevelItemCount(); ++i)
            if (w->TreeView1()->topLevelItem(i)->text(0).startsWith(QString::number(offer) + QStringLiteral(" - ")))
                return w->TreeView1()->topLevelItem(i);
        return nullptr;
    }
    QStringList workbooks() const
    {
        return QDir(QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports")))
            .entryList({QStringLiteral("Modules_Price*")}, QDir::Files);
    }
};

TEST_F(ExtendedPriceWindow, TheMenuShowsTheTreeAndTheTicksMakeTheSelection)
{
    auto& st = program->state();
    st.ReportTitle = QStringLiteral("61(2)");
    reports::Gen_report_string6* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), vx::common::LangText(st, QStringLiteral("Gen_report_string6"), 1));
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("61(2)"));
    QTreeWidgetItem* o61 = offerItem(w, 61);
    QTreeWidgetItem* o62 = offerItem(w, 62);
    ASSERT_NE(o61, nullptr);
    ASSERT_NE(o62, nullptr);
    ASSERT_EQ(o61->childCount(), 3);
    EXPECT_EQ(o61->child(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(o61->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(o61->font(0).bold());

    o61->child(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("61(1,2)"));
    o62->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("61(1,2);62"));
    EXPECT_EQ(o62->child(0)->checkState(0), Qt::Checked);

    // The command again shows the same window with its ticks.
    program->window().model().runMenuCommand(QStringLiteral("mnu_ExtendedPrice"));
    settle();
    EXPECT_EQ(child<reports::Gen_report_string6>("Gen_report_string6"), w);
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("61(1,2);62"));
}

TEST_F(ExtendedPriceWindow, AnOfferWithAModuleMarkedWithErrorsIsRefused)
{
    auto& st = program->state();
    ASSERT_TRUE(vx::catalogue::Set_IsErrors(*st.OffersDb, 61, 3, 1));
    st.ReportTitle.clear();
    reports::Gen_report_string6* w = open();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* o61 = offerItem(w, 61);
    ASSERT_NE(o61, nullptr);
    o61->child(0)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(w->Label1()->text(), QStringLiteral("61(1)"));
    const int before = logged().size();
    w->Gen_Comm()->click();
    settle();
    EXPECT_EQ(w->lastRun().status, reports::ExtendedPriceRun::Status::Refused);
    EXPECT_TRUE(workbooks().isEmpty());
    const QString notice = vx::common::LangText(st, QStringLiteral("Main_form"), 145) + QStringLiteral("61(1)(3); ");
    EXPECT_TRUE(logged().mid(before).join(u'\n').contains(notice)) << logged().mid(before).join(u'\n').toStdString();
    EXPECT_TRUE(st.CurAction.isEmpty());
    EXPECT_TRUE(program->window().isEnabled());
}

TEST_F(ExtendedPriceWindow, TheWorkbookOfTheOpenOfferTotalsTheOfferWindowsPrices)
{
    auto& st = program->state();
    const int32_t offer = st.CurOfferId;
    ASSERT_TRUE(offer == 61 || offer == 62);
    st.ReportTitle.clear();
    reports::Gen_report_string6* w = open();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* item = offerItem(w, offer);
    ASSERT_NE(item, nullptr);
    item->setCheckState(0, Qt::Checked);
    ASSERT_EQ(w->Label1()->text(), QString::number(offer));
    w->Gen_Comm()->click();
    settle();
    ASSERT_EQ(w->lastRun().status, reports::ExtendedPriceRun::Status::Written) << logged().join(u'\n').toStdString();
    EXPECT_EQ(w->lastRun().report.status, reports::ExtendPriceResult::Status::Written);
    const QString path = w->lastRun().report.workbookPath;
    ASSERT_EQ(workbooks().size(), 1);
    EXPECT_EQ(QFileInfo(path).fileName(), workbooks().first());
    EXPECT_TRUE(st.CurAction.isEmpty());
    EXPECT_TRUE(program->window().isEnabled());

    QString error;
    const bool xlsx = path.endsWith(QStringLiteral(".xlsx"));
    const QJsonObject dump = vx::test::independentDump(xlsx ? vx::test::kXlsxDump : vx::test::kOdsDump, path, &error);
    const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 1) << error.toStdString();
    const QJsonObject cells = sheets[0].toObject().value(QStringLiteral("cells")).toObject();
    const int modules = offer == 61 ? 3 : 1;
    const int totalRow = 5 + modules;  // 0-based
    auto cell = [&cells](const char* column, int row) {
        return cells.value(QLatin1String(column) + QString::number(row + 1)).toObject().value(QStringLiteral("v"));
    };
    ASSERT_EQ(cell("A", totalRow).toString(), vx::common::LangText(st, QStringLiteral("Print_Rep"), 338));

    program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
    settle();
    auto* form = child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    ASSERT_NE(form, nullptr);
    const vx::offers::SheetGrid& grid = form->model().sheet().GridPrices;
    // The offer window's scheme rows and the sheet's groups: material,
    // labour, mounting, profit.
    struct Group {
        int gridRow;
        const char* columns[4];
    };
    const Group groups[] = {
        {1, {"D", "E", "F", "G"}},      // construction
        {4, {"H", "I", "J", "K"}},      // hardware
        {2, {"L", "M", "N", "O"}},      // glazing
        {7, {"P", "Q", "R", "S"}},      // blinds
        {8, {"T", "U", "V", "W"}},      // blinds, own price
        {5, {"X", "Y", "Z", "AA"}},     // nets
        {9, {"AB", "AC", "AD", "AE"}},  // sills
    };
    double priced = 0;
    for (const Group& g : groups) {
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(std::string(g.columns[v]));
            const double shown = vx::common::ValNum(grid.text(g.gridRow, v + 1));
            // Each module's cell and the window's figure are rounded to the cent.
            EXPECT_NEAR(cell(g.columns[v], totalRow).toDouble(), shown, 0.01 * (modules + 1) + 1e-9);
            priced += std::abs(shown);
        }
    }
    EXPECT_GT(priced, 0);
}

}  // namespace
}  // namespace vx::shell::test
