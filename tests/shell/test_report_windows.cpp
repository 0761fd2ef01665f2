// Reports > Generate in the running workstation: the menu item opens the
// Generate reports window once, over the program's state and settings.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "common/office/office_output.h"
#include "platform/db/database.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"
#include "platform/vb/vb_number.h"
#include "reports/windows/Gen_report_string.h"
#include "support/independent_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace vx::shell::test {
namespace {

class ReportWindows : public WorkstationFixture {
protected:
    // Reports > Generate with the prime cost and the optimisation ticked
    // (the plan is cut for the sheet) over the offers of selection.
    reports::Gen_report_string* generateWithTheOptimisation(const QString& selection)
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
        settle();
        auto* w = child<reports::Gen_report_string>("Gen_report_string");
        if (!w || !w->model().setBox(QStringLiteral("Check1(0)"), 1) || !w->model().setBox(QStringLiteral("Check1(4)"), 1))
            return nullptr;
        w->model().setSelection(selection);
        return w;
    }
};

TEST_F(ReportWindows, GenerateOpensTheWindowOnceWithTheLastSelection)
{
    for (int modul : {3, 5})
        program->state().OffersDb->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (?, ?)"),
                                           {12, modul});
    program->state().ReportTitle = QStringLiteral("12(3)");
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label9"))->text(), QStringLiteral("12(3)"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("12(3)"));
    EXPECT_EQ(w->Change_ID_Combo()->count(), 3);
    // The tree shows the stored modules with the last selection ticked; a
    // tick there changes the selection shown.
    QTreeWidget* tree = w->TreeView1();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* offer = tree->topLevelItem(0);
    ASSERT_EQ(offer->childCount(), 2);
    // Opened: the ticked module shows, not just its offer's bold mark.
    EXPECT_TRUE(offer->isExpanded());
    EXPECT_EQ(offer->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(offer->child(1)->checkState(0), Qt::Unchecked);
    offer->child(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("12"));
    EXPECT_EQ(w->model().Label1(), QStringLiteral("12"));

    // Every sheet and document box has its writer and can be ticked, the
    // optimisation box too.
    for (const char* name : {"Check1(0)", "Check1(2)", "Check1(3)", "Check1(4)", "Check1(5)", "Check1(6)", "Check1(7)",
                             "Check1(8)", "Check1(9)", "Check1(10)", "CheckMaterialiGroup", "CheckArcs",
                             "CheckMedial_Result", "CheckBlinds", "CheckBlindAcc", "CheckMosquito",
                             "CheckMosquitoAcc", "CheckIrGlazing", "CheckBlindsDetails", "CheckMosquitoDetails"}) {
        QCheckBox* box = w->box(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isEnabled()) << name;
        // in sight, so the user can tick it
        EXPECT_TRUE(box->isVisibleTo(w)) << name;
    }
    EXPECT_TRUE(w->box(QStringLiteral("CheckbyModul"))->isEnabled());

    // The command again shows the same window.
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    EXPECT_EQ(child<reports::Gen_report_string>("Gen_report_string"), w);
}

// Each report window starts its run when a mouse button goes down on its
// run button, whichever button it is: the right and the middle one too.
TEST_F(ReportWindows, TheRunButtonsStartOnAnyMouseButton)
{
    for (int modul : {3, 5})
        program->state().OffersDb->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (?, ?)"),
                                           {12, modul});
    program->state().ReportTitle = QStringLiteral("12(3)");
    const struct {
        const char* command;
        const char* window;
    } windows[] = {{"mnuGen", "Gen_report_string"},
                   {"Generate2", "Gen_report_string2"},
                   {"mnu_offer_copmare", "Gen_report_string4"},
                   {"mnu_ExtendedPrice", "Gen_report_string6"}};
    const QDir reports(QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports")));
    // What a run leaves: a question or notice, a log line, a file.
    const auto traces = [&] {
        return dialogs.calls.size() + logged().size() + reports.entryList(QDir::Files).size();
    };
    for (const auto& w : windows) {
        program->window().model().runMenuCommand(QLatin1String(w.command));
        settle();
        QWidget* form = child<QWidget>(w.window);
        ASSERT_NE(form, nullptr) << w.window;
        auto* run = form->findChild<QPushButton*>(QStringLiteral("Gen_Comm"));
        ASSERT_NE(run, nullptr) << w.window;
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            const qsizetype before = traces();
            QTest::mousePress(run, button, {}, run->rect().center());
            settle();
            QTest::mouseRelease(run, button, {}, run->rect().center());
            settle();
            EXPECT_GT(traces(), before) << w.window << " button " << int(button);
        }
    }
}

TEST_F(ReportWindows, GenerateWithTheOptimisationCutsThePiecesAndWritesTheOptimisedCostSheet)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    auto* w = generateWithTheOptimisation(QStringLiteral("41"));
    ASSERT_NE(w, nullptr);
    const reports::GenerateRunResult r = w->model().Gen_Comm_MouseDown();
    settle();
    ASSERT_EQ(r.status, reports::GenerateRunResult::Status::Done) << logged().join(u'\n').toStdString();
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u',').toStdString();
    // Both passes stored their bars; the prime cost is the optimised sheet.
    vx::db::Database& work = *program->state().WorkDb;
    EXPECT_GT(work.scalar(QStringLiteral("SELECT COUNT(*) FROM Report")).toInt(), 0);
    EXPECT_EQ(r.written.value(0), QStringLiteral("PrCost")) << r.written.join(u',').toStdString();
    EXPECT_FALSE(r.workbookPath.isEmpty());
    // The optimisation window stays open with the pieces it cut.
    EXPECT_NE(child<QWidget>("Optima_l_Form"), nullptr);
}

// The optimised prime cost written to a file by Reports > Generate with the
// prime cost and the optimisation ticked, under the comma, in both office
// kinds, read back by another reader: its three blocks (the store holds
// pieces the optimisation uses), every figure a number cell (the 7,5 % of a
// price group too), and each block's totals those of its rows.
TEST_F(ReportWindows, TheOptimisedCostSheetReadsBackWithEveryFigureANumberInBothOfficeKinds)
{
    struct CommaScope {
        CommaScope() { vx::vb::setDecimalSeparatorOverride(u','); }
        ~CommaScope() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    } comma;
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    auto& st = program->state();
    st.StoreDb->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('VF7001', 2.85, 2), "
                                       "('VW7101', 3.4, 1), ('ST-F70', 4.35, 3)"));
    st.CatalogDb->execute(QStringLiteral("UPDATE groups SET discount = 7.5 WHERE Id = 'PVC-PROF'"));
    // "Use Offcuts" ticked in the optimisation window of an earlier session.
    program->settings().SaveStatusSetting(QStringLiteral("Optima use pieces"), QStringLiteral("1"));
    const QDir reports(QDir(st.ProgramFolder).filePath(QStringLiteral("Reports")));
    const auto T = [this](int n) { return vx::common::LangText(program->state(), QStringLiteral("Print_Rep"), n); };

    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(kind ? "xlsx" : "ods");
        st.CurOfficeKind = kind;
        program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
        settle();
        auto* w = child<reports::Gen_report_string>("Gen_report_string");
        ASSERT_NE(w, nullptr);
        for (const char* box : {"Check1(0)", "Check1(4)"}) {
            if (!w->box(QLatin1String(box))->isChecked())
                w->box(QLatin1String(box))->click();
            ASSERT_TRUE(w->box(QLatin1String(box))->isChecked()) << box;
        }
        // The whole offer ticked.
        ASSERT_EQ(w->TreeView1()->topLevelItemCount(), 1);
        w->TreeView1()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        settle();
        ASSERT_EQ(w->model().Label1(), QStringLiteral("41"));
        const QStringList filters{kind ? QStringLiteral("*.xlsx") : QStringLiteral("*.ods")};
        const QStringList before = reports.entryList(filters, QDir::Files);
        click(w->Gen_Comm());
        settle();
        QStringList written = reports.entryList(filters, QDir::Files);
        for (const QString& f : before)
            written.removeAll(f);
        ASSERT_EQ(written.size(), 1) << logged().join(u'\n').toStdString();
        QString error;
        const QJsonObject dump = vx::test::independentDump(kind ? vx::test::kXlsxDump : vx::test::kOdsDump,
                                                           reports.filePath(written[0]), &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
        ASSERT_EQ(sheets.size(), 1);
        const QJsonObject cells = sheets[0].toObject().value(QStringLiteral("cells")).toObject();
        auto at = [&cells](char column, int row) {
            return cells.value(QString(QLatin1Char(column)) + QString::number(row)).toObject().value(QStringLiteral("v"));
        };

        // A block: its title (none for the first), captions, rows, total.
        struct Block {
            int title, total;
        };
        const Block blocks[] = {{2, 22}, {24, 44}, {46, 66}};
        int row = 4;
        int groupOfSevenAndAHalf = 0;
        for (const Block& b : blocks) {
            SCOPED_TRACE(T(b.total).toStdString());
            if (b.title != 2) {
                while (row < 200 && at('A', row).toString() != T(b.title))
                    ++row;
                ASSERT_LT(row, 200) << "no block " << T(b.title).toStdString();
                row += 1;
            }
            ASSERT_EQ(at('A', row).toString(), T(b.title + 1));
            ASSERT_EQ(at('Q', row).toString(), T(b.title + 17));
            double amounts = 0, totals = 0;
            int lines = 0;
            for (++row; at('L', row).toString() != T(b.total); ++row) {
                ASSERT_LT(lines++, 40) << "no total row";
                SCOPED_TRACE(at('A', row).toString().toStdString());
                // Factor, price quantity, unit price, amount, group % and
                // total; the bars and their length, or a blank for none.
                for (char c : {'H', 'I', 'K', 'M', 'Q', 'R'})
                    EXPECT_TRUE(at(c, row).isDouble()) << c << row;
                for (char c : {'E', 'F'})
                    EXPECT_TRUE(at(c, row).isDouble() || at(c, row).toString() == QStringLiteral(" ")) << c << row;
                EXPECT_EQ(at('E', row).isDouble(), at('F', row).isDouble()) << row;
                amounts += at('M', row).toDouble();
                totals += at('R', row).toDouble();
                if (at('Q', row).toDouble() == 7.5)
                    ++groupOfSevenAndAHalf;
                // The total is the unrounded amount with its group's percentage.
                EXPECT_NEAR(at('R', row).toDouble(), at('M', row).toDouble() * (1 + at('Q', row).toDouble() / 100), 0.011);
            }
            EXPECT_GT(lines, 0);
            EXPECT_NEAR(at('M', row).toDouble(), amounts, 0.015);
            EXPECT_NEAR(at('R', row).toDouble(), totals, 0.005);
        }
        EXPECT_GT(groupOfSevenAndAHalf, 3);
        if (QWidget* o = child<QWidget>("Optima_l_Form"))
            o->close();
        settle();
    }
}

TEST_F(ReportWindows, GenerateWithTheOptimisationPutsTheStockBarsOnTheMaterialsSheet)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->model().setBox(QStringLiteral("Check1(6)"), 1));
    ASSERT_TRUE(w->model().setBox(QStringLiteral("Check1(4)"), 1));
    w->model().setSelection(QStringLiteral("41"));
    const reports::GenerateRunResult r = w->model().Gen_Comm_MouseDown();
    settle();
    ASSERT_EQ(r.status, reports::GenerateRunResult::Status::Done) << logged().join(u'\n').toStdString();
    EXPECT_EQ(r.written, QStringList{QStringLiteral("Mat")});
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u',').toStdString();
    // The materials sheet's rows carry the bars the plan used.
    vx::db::Database& work = *program->state().WorkDb;
    EXPECT_GT(work.scalar(QStringLiteral("SELECT COUNT(*) FROM ReportTotal WHERE s8 = 'm' AND a8 > 0")).toInt(), 0);
}

TEST_F(ReportWindows, GenerateWritesTheCostSheetsAndOrderListsOfADemoOffer)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    const char* const boxes[] = {"Check1(0)", "Check1(8)", "Check1(3)", "CheckBlinds", "CheckBlindAcc",
                                 "CheckMosquito", "CheckMosquitoAcc"};
    for (const char* b : boxes) {
        EXPECT_TRUE(w->box(QLatin1String(b))->isEnabled()) << b;
        ASSERT_TRUE(w->model().setBox(QLatin1String(b), 1)) << b;
    }
    w->model().setSelection(QStringLiteral("41"));
    const reports::GenerateRunResult r = w->model().Gen_Comm_MouseDown();
    settle();
    EXPECT_EQ(r.status, reports::GenerateRunResult::Status::Done);
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u',').toStdString();
    EXPECT_EQ(r.written, (QStringList{"PrCostS", "Glaz", "Blind", "BlindAcc", "Mosq", "MosqAcc", "GlMat"}));
    EXPECT_FALSE(r.workbookPath.isEmpty());
    // The demo windows have profiles and glass packs: the prime-cost sheet
    // and the glass list carry totals.
    const reports::ReportRun& run = w->model().lastRun();
    EXPECT_GT(run.position(QStringLiteral("PrCostS")).row, 6);
    EXPECT_GT(run.position(QStringLiteral("Glaz")).row, 4);
}

TEST_F(ReportWindows, ASheetThatFailedHalfWrittenIsNamedToTheUserWhenTheRunEnds)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    // The materials sheet writes its title, then loses its table.
    w->model().sheets().add(QStringLiteral("Mat"), [](reports::ReportRun& run, reports::SheetPos& pos) -> reports::WriterResult {
        run.takeSheet(QStringLiteral("Mat"), pos);
        QVariant v = QStringLiteral("half");
        vx::common::SheetSetCell(*run.office, run.office->ReportBook, int16_t(pos.index), 0, pos.row++, v, false, false);
        throw std::runtime_error("no such table: ReportTotal");
    });
    for (const char* b : {"Check1(6)", "Check1(3)"})
        ASSERT_TRUE(w->model().setBox(QLatin1String(b), 1)) << b;
    w->model().setSelection(QStringLiteral("41"));
    dialogs.calls.clear();
    w->Gen_Comm()->click();
    settle();
    const auto text = [this](int n) { return vx::common::LangText(program->state(), QStringLiteral("Gen_report_string"), n); };
    QStringList shown;
    for (const auto& c : dialogs.calls)
        if (c.kind == QLatin1String("msgBox"))
            shown << c.prompt;
    EXPECT_EQ(shown, QStringList{text(38) + text(6)});
    EXPECT_TRUE(program->window().isEnabled());
}

// A glass whose pack has gone from the glazing catalogue stays on the glass
// list with the sizes it had, and its missing pack is told once.
TEST_F(ReportWindows, AGlassWhosePackIsMissingStaysOnTheGlassListWithItsSizes)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    const QString pack = QStringLiteral("4-16-4LE");
    // The code, width and height of each line of the glass list.
    auto glassLines = [&]() -> QStringList {
        program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
        settle();
        auto* w = child<reports::Gen_report_string>("Gen_report_string");
        if (!w)
            return {QStringLiteral("no window")};
        for (const char* b : {"Check1(0)", "Check1(8)", "Check1(3)"})
            w->model().setBox(QLatin1String(b), QLatin1String(b) == QLatin1String("Check1(3)") ? 1 : 0);
        w->model().setSelection(QStringLiteral("41"));
        const reports::GenerateRunResult r = w->model().Gen_Comm_MouseDown();
        settle();
        if (r.workbookPath.isEmpty())
            return {QStringLiteral("no workbook")};
        const vx::office::Workbook book = vx::office::loadWorkbook(r.workbookPath);
        // The glass list is the one sheet ticked.
        if (book.sheetCount() != 1)
            return {QStringLiteral("not one sheet")};
        const int sheet = 0;
        QStringList lines;
        for (const auto& [at, cell] : book.sheet(sheet).cells())
            if (at.second == 0 && cell.value.toString() == pack)
                lines << pack + u' ' + book.sheet(sheet).value(at.first, 2).toString() + u'x' +
                             book.sheet(sheet).value(at.first, 3).toString();
        return lines;
    };
    const QStringList withPack = glassLines();
    ASSERT_EQ(withPack.size(), 3) << withPack.join(u',').toStdString();

    ASSERT_EQ(program->state().GlazingDb->execute(QStringLiteral("DELETE FROM gl_packed WHERE Id = ?"), {pack}), 1);
    const qsizetype loggedBefore = logged().size();
    EXPECT_EQ(glassLines().join(u',').toStdString(), withPack.join(u',').toStdString());
    // Newest lines first: one line for each glass names the missing pack.
    const QStringList runLines = logged().mid(0, logged().size() - loggedBefore);
    EXPECT_EQ(runLines.filter(pack).size(), 3) << runLines.join(u'\n').toStdString();
}

// Report with a report ticked but no module: it says why and writes nothing.
TEST_F(ReportWindows, GenerateWithNoModuleTickedSaysWhyAndWritesNothing)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    w->box(QStringLiteral("Check1(6)"))->click();
    QTreeWidgetItem* offer = w->TreeView1()->topLevelItem(0);
    ASSERT_NE(offer, nullptr);
    for (int i = 0; i < offer->childCount(); ++i)
        offer->child(i)->setCheckState(0, Qt::Unchecked);
    settle();
    ASSERT_TRUE(w->model().Label1().isEmpty());
    const QDir reports(QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports")));
    const QStringList filesBefore = reports.entryList(QDir::Files);
    const qsizetype shown = messages().size();
    click(w->Gen_Comm());
    settle();
    EXPECT_EQ(messages().mid(shown),
              QStringList{vx::common::LangText(program->state(), QStringLiteral("Gen_report_string"), 40)});
    EXPECT_EQ(reports.entryList(QDir::Files), filesBefore);
    EXPECT_TRUE(w->Gen_Comm()->isEnabled());
}

// A start without a recovery copy has no module open: a run that opens
// the selection's modules leaves none open again, and draws none.
TEST_F(ReportWindows, GenerateWithNoModuleOpenLeavesNoneOpenAndLogsNoError)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    program->state().WorkDb->execute(QStringLiteral("DELETE FROM Working_table"));
    program.reset();
    ASSERT_EQ(start(), StartOutcome::Loaded);
    program->window().show();
    settle();
    auto& st = program->state();
    ASSERT_EQ(st.CurModulId, 0);
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    w->box(QStringLiteral("Check1(6)"))->click();
    w->TreeView1()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    settle();
    ASSERT_EQ(w->model().Label1(), QStringLiteral("41"));
    const qsizetype loggedBefore = logged().size();
    click(w->Gen_Comm());
    settle();
    EXPECT_EQ(st.ReportTitle, QStringLiteral("41"));
    EXPECT_EQ(st.CurOfferId, 0);
    EXPECT_EQ(st.CurModulId, 0);
    // The log shows newest first: the run's lines are the first ones.
    const QStringList runLines = logged().mid(0, logged().size() - loggedBefore);
    EXPECT_TRUE(runLines.filter(QStringLiteral("Error")).isEmpty()) << runLines.join(u'\n').toStdString();
    EXPECT_FALSE(runLines.isEmpty()) << "the workbook's notice";
}

// With the automatic export on, the modules given to the robot line are
// left out of the pieces to cut only once the Optimization menu has opened
// the window in this session: before that, the cutting scheme of Reports >
// Generate cuts every module, the robot's ones too.
TEST_F(ReportWindows, GenerateCutsTheRobotsModulesUntilTheOptimizationMenuHasOpenedTheWindow)
{
    auto& st = program->state();
    st.AutomaticExportMode = 1;
    program->settings().SaveStatusSetting(QStringLiteral("Module Robot"), QStringLiteral("1"));
    ASSERT_TRUE(importCommands(mullionWindowOffer(66)));
    auto* w = generateWithTheOptimisation(QStringLiteral("66"));
    ASSERT_NE(w, nullptr);
    auto profilesListed = [this] {
        QStringList out;
        if (QWidget* form = child<QWidget>("Optima_l_Form"))
            if (auto* list = form->findChild<QListWidget*>(QStringLiteral("List1")))
                for (int i = 0; i < list->count(); ++i)
                    out << list->item(i)->text();
        return out;
    };
    ASSERT_EQ(w->model().Gen_Comm_MouseDown().status, reports::GenerateRunResult::Status::Done)
        << logged().join(u'\n').toStdString();
    settle();
    vx::db::Database& work = *st.WorkDb;
    // The module is the robot's: its frame sides carry the choice.
    ASSERT_GT(work.scalar(QStringLiteral("SELECT COUNT(*) FROM Report1 WHERE s0 = 'VF7001' AND a25 = 1")).toInt(), 0);
    EXPECT_TRUE(profilesListed().contains(QStringLiteral("VF7001"))) << profilesListed().join(u',').toStdString();
    EXPECT_GT(work.scalar(QStringLiteral("SELECT COUNT(*) FROM Report WHERE s0 = 'VF7001'")).toInt(), 0);

    // The menu opens the window: from now on the robot's profiles stay out.
    program->window().model().runMenuCommand(QStringLiteral("mnuOptima"));
    settle();
    EXPECT_FALSE(profilesListed().contains(QStringLiteral("VF7001"))) << profilesListed().join(u',').toStdString();
    ASSERT_EQ(w->model().Gen_Comm_MouseDown().status, reports::GenerateRunResult::Status::Done)
        << logged().join(u'\n').toStdString();
    settle();
    EXPECT_FALSE(profilesListed().contains(QStringLiteral("VF7001"))) << profilesListed().join(u',').toStdString();
}

}  // namespace
}  // namespace vx::shell::test
