// Reports > Generate in the running workstation writes the assembly sheets
// for a demo offer: the workbook reaches the user and the outside reader
// reads both sheets.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "reports/windows/Gen_report_string.h"
#include "support/independent_reader.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>

namespace vx::shell::test {
namespace {

// Puts a three-module offer into the workstation, then works the report window through its own
// widgets. Paths recorded by the opener lead to the produced workbook, which is dumped to JSON by
// a reader outside the program. Both sheets are reduced to maps from the text in column A to a
// total, and the maps are compared whole.
class AssemblyReports : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    }
};

TEST_F(AssemblyReports, GenerateWritesTheAssemblySheetsOfADemoOffer)
{
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* offer = nullptr;
    for (int i = 0; i < w->TreeView1()->topLevelItemCount(); ++i)
        if (w->TreeView1()->topLevelItem(i)->text(0) == QStringLiteral("41"))
            offer = w->TreeView1()->topLevelItem(i);
    ASSERT_NE(offer, nullptr);
    offer->setCheckState(0, Qt::Checked);
    // click() does nothing on a disabled box and toggles an enabled one, so a box that was already
    // ticked would end up unticked and fail here.
    for (const char* box : {"Check1(9)", "Check1(10)"}) {
        QCheckBox* b = w->box(QLatin1String(box));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << box;
        b->click();
        ASSERT_TRUE(b->isChecked()) << box;
    }
    // Counted before the click, so that files opened earlier are not taken for this run's output.
    const qsizetype openedBefore = opener.opened.size();
    w->Gen_Comm()->click();
    settle();

    QString workbook, document;
    for (qsizetype i = openedBefore; i < opener.opened.size(); ++i) {
        const QString suffix = QFileInfo(opener.opened[i]).suffix();
        if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("ods"))
            workbook = opener.opened[i];
        else if (suffix == QLatin1String("docx") || suffix == QLatin1String("odt"))
            document = opener.opened[i];
    }
    ASSERT_FALSE(workbook.isEmpty()) << opener.opened.join(u'\n').toStdString();
    QString error;
    const bool xlsx = workbook.endsWith(QLatin1String(".xlsx"));
    const QJsonObject book = vx::test::independentDump(xlsx ? vx::test::kXlsxDump : vx::test::kOdsDump, workbook, &error);
    ASSERT_FALSE(book.isEmpty()) << error.toStdString();
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 2);
    // The demo kits are all broken down into their accessories: the
    // assembly sheet totals the same accessories as the accessories sheet's
    // totals of all, and no kit is shown as one item, so no document.
    auto cellsOf = [&](int sheet) { return sheets.at(sheet).toObject().value(QStringLiteral("cells")).toObject(); };
    // Both sheets' values become text to compare alike. Numbers keep six significant digits, and a
    // missing cell reads as "0", not as empty text.
    auto value = [](const QJsonObject& cells, const QString& at) {
        const QJsonValue v = cells.value(at).toObject().value(QStringLiteral("v"));
        return v.isString() ? v.toString() : QString::number(v.toDouble());
    };
    QMap<QString, QString> assembly, accessories;
    const QJsonObject ass = cellsOf(0), accs = cellsOf(1);
    // Rows are read from 5 to the first without a cell in A; a repeated key keeps its last row.
    for (int row = 5; ass.contains(QStringLiteral("A%1").arg(row)); ++row)
        assembly.insert(value(ass, QStringLiteral("A%1").arg(row)), value(ass, QStringLiteral("C%1").arg(row)));
    const QString allTotals = vx::common::LangText(program->state(), QStringLiteral("Print_Rep"), 104);
    // Without the heading the search stops at row 1000.
    int heading = 1;
    while (heading < 1000 && value(accs, QStringLiteral("A%1").arg(heading)) != allTotals)
        ++heading;
    // The row right under the heading is skipped: with the heading in A12, reading starts at A14
    // and D14.
    for (int row = heading + 2; accs.contains(QStringLiteral("A%1").arg(row)); ++row)
        accessories.insert(value(accs, QStringLiteral("A%1").arg(row)), value(accs, QStringLiteral("D%1").arg(row)));
    // Two empty maps would compare equal, so the next check needs this one.
    EXPECT_FALSE(assembly.isEmpty());
    EXPECT_EQ(assembly, accessories);
    EXPECT_TRUE(document.isEmpty()) << document.toStdString();
    EXPECT_TRUE(logged().filter(QStringLiteral("Error")).isEmpty()) << logged().join(u'\n').toStdString();
}

}  // namespace
}  // namespace vx::shell::test
