// Offert > Order in the running workstation, over offers built from command
// files: the window from its menu with its tree, and an order of one offer
// through every step, with the user's module back afterwards.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "drawing/draw_form_model.h"
#include "common/language_texts.h"
#include "common/val_num.h"
#include "model/module_marks.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "production/cutting_manager/cutting_manager_window.h"
#include "production/cutting_manager/writers/job_file.h"
#include "production/cutting_manager/writers/job_writers.h"
#include "offers/windows/Open_offerta_Form.h"
#include "reports/windows/Gen_report_string2.h"
#include "shell/module_storage_shell.h"
#include "shell/report_run_shell.h"
#include "shell/store_windows_shell.h"
#include "support/independent_reader.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QMdiArea>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace vx::shell::test {
namespace production_order_window_test {

class ProductionOrderWindow : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        ASSERT_TRUE(importCommands(threeModuleOffer(61)));
        ASSERT_TRUE(importCommands(oneWindowOffer(62)));
    }
    reports::Gen_report_string2* open()
    {
        program->window().model().runMenuCommand(QStringLiteral("Generate2"));
        settle();
        return child<reports::Gen_report_string2>("Gen_report_string2");
    }
    static QTreeWidgetItem* offerItem(reports::Gen_report_string2* w, int32_t offer)
    {
        for (int i = 0; i < w->TreeView1()->topLevelItemCount(); ++i)
            if (w->TreeView1()->topLevelItem(i)->text(0).startsWith(QString::number(offer) + QStringLiteral(" - ")))
                return w->TreeView1()->topLevelItem(i);
        return nullptr;
    }
    // The window from the menu bar with the mouse, the offer ticked on its
    // box: the selection is that offer.
    void tickByMouse(int32_t offer, reports::Gen_report_string2*& w)
    {
        ASSERT_NO_FATAL_FAILURE(choose({QStringLiteral("mnu_Offerta"), QStringLiteral("Generate2")}));
        w = child<reports::Gen_report_string2>("Gen_report_string2");
        ASSERT_NE(w, nullptr);
        QTreeWidgetItem* item = offerItem(w, offer);
        ASSERT_NE(item, nullptr);
        tickInTree(w->TreeView1(), item);
        ASSERT_EQ(w->Label1()->text(), QString::number(offer));
    }
    // The same, the order button clicked and its question answered Yes.
    void orderByMouse(int32_t offer, reports::Gen_report_string2*& w)
    {
        ASSERT_NO_FATAL_FAILURE(tickByMouse(offer, w));
        dialogs.queueMsgBox(vx::ui::vbYes);
        desktopClick(w->Gen_Comm());
    }
    // The window from its menu, the offers ticked, the order started and its
    // question answered Yes; null when the window or an offer is not there.
    reports::Gen_report_string2* order(std::initializer_list<int32_t> offers)
    {
        reports::Gen_report_string2* w = open();
        if (!w)
            return nullptr;
        for (int32_t offer : offers) {
            QTreeWidgetItem* item = offerItem(w, offer);
            if (!item)
                return nullptr;
            item->setCheckState(0, Qt::Checked);
        }
        dialogs.queueMsgBox(vx::ui::vbYes);
        Q_EMIT w->Gen_Comm()->pressed();
        settle();
        return w;
    }
    // The materials sheet the last order left in the reports folder, by the
    // code in column A: the cells of its row by column letter.
    QHash<QString, QJsonObject> sheetRows()
    {
        const QDir reports(QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports")));
        const QFileInfoList books = reports.entryInfoList({QStringLiteral("Report*.xlsx")}, QDir::Files, QDir::Time);
        QHash<QString, QJsonObject> out;
        if (books.isEmpty())
            return out;
        QString error;
        const QJsonObject dump = vx::test::independentDump(vx::test::kXlsxDump, books[0].filePath(), &error);
        const QJsonObject cells =
            dump.value(QStringLiteral("sheets")).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
        for (int row = 1; row < 100; ++row) {
            const QString code = cells.value(QStringLiteral("A%1").arg(row)).toObject().value(QStringLiteral("v")).toString();
            if (code.isEmpty())
                continue;
            QJsonObject r;
            for (char c = 'A'; c <= 'L'; ++c)
                r.insert(QString(QLatin1Char(c)), cells.value(QString(QLatin1Char(c)) + QString::number(row)).toObject().value(QStringLiteral("v")));
            out.insert(code, r);
        }
        return out;
    }
    // The store's items, remnants and documents as their values read.
    QString storeValues()
    {
        QStringList out;
        for (const char* sql : {"SELECT nom_N, f_razb, col_all, cod_m FROM nomen ORDER BY nom_N",
                                "SELECT nom_N, razm, Col FROM razb_col ORDER BY nom_N, razm",
                                "SELECT * FROM doc_out_h", "SELECT * FROM doc_out_list", "SELECT * FROM doc_in_h",
                                "SELECT * FROM doc_in_list"}) {
            auto rs = program->state().StoreDb->openRecordset(QLatin1String(sql), vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    cells << rs->value(i).toString();
                out << cells.join(u'|');
            }
            out << QStringLiteral("--");
        }
        return out.join(u'\n');
    }
    // Offer 62 ordered with the saw group on the Kaban centre, whose job
    // file does not come out: the order ends, naming the centre as failed.
    void orderWithoutKabanFile(const char* group, reports::Gen_report_string2*& w)
    {
        program->state().CatalogDb->execute(QStringLiteral("UPDATE Group2 SET MachineID = 1004 WHERE id = ?"),
                                            {QLatin1String(group)});
        w = order({62});
        ASSERT_NE(w, nullptr);
        const reports::ProductionOrderRun& r = w->lastRun();
        ASSERT_EQ(r.status, reports::ProductionOrderRun::Status::Done) << logged().join(u'\n').toStdString();
        EXPECT_EQ(r.sawCentres, QStringList{";1004;"});
        EXPECT_EQ(r.failedSteps, QStringList{";1004;"});
    }
};

TEST_F(ProductionOrderWindow, TheMenuShowsTheOffersAndTheirModules)
{
    auto& st = program->state();
    reports::Gen_report_string2* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), vx::common::LangText(st, QStringLiteral("Gen_report_string2"), 1));
    QTreeWidgetItem* o61 = offerItem(w, 61);
    QTreeWidgetItem* o62 = offerItem(w, 62);
    ASSERT_NE(o61, nullptr);
    ASSERT_NE(o62, nullptr);
    EXPECT_EQ(o61->childCount(), 3);
    o61->child(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("61(3)"));
    // Blue: the offer's unlocked modules are partly ticked.
    EXPECT_EQ(o61->foreground(0).color(), QColor(0, 0, 255));
    // The command again shows the same window.
    program->window().model().runMenuCommand(QStringLiteral("Generate2"));
    settle();
    EXPECT_EQ(child<reports::Gen_report_string2>("Gen_report_string2"), w);
}

TEST_F(ProductionOrderWindow, AnOrderLocksItsModulesAndPutsTheUsersModuleBack)
{
    auto& st = program->state();
    ASSERT_TRUE(program->moduleStorage().openModule(61, 2));
    settle();
    const auto before = session().construction().rows.size();
    reports::Gen_report_string2* w = open();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* o62 = offerItem(w, 62);
    ASSERT_NE(o62, nullptr);
    o62->setCheckState(0, Qt::Checked);
    ASSERT_EQ(w->Label1()->text(), QStringLiteral("62"));
    dialogs.queueMsgBox(vx::ui::vbYes);
    Q_EMIT w->Gen_Comm()->pressed();
    settle();
    const reports::ProductionOrderRun& r = w->lastRun();
    ASSERT_EQ(r.status, reports::ProductionOrderRun::Status::Done) << logged().join(u'\n').toStdString();
    EXPECT_EQ(r.storeDocument, reports::MaterialsResult::StoreDocument::Made);
    EXPECT_TRUE(r.failedSteps.isEmpty()) << r.failedSteps.join(u',').toStdString();
    EXPECT_TRUE(r.notice.isEmpty()) << r.notice.toStdString();
    // The user's module is the open one again, as it was.
    EXPECT_EQ(st.CurOfferId, 61);
    EXPECT_EQ(st.CurModulId, 2);
    EXPECT_EQ(session().construction().rows.size(), before);
    EXPECT_TRUE(st.CurAction.isEmpty());
    EXPECT_TRUE(program->window().isEnabled());
    // The window loaded again: the ordered offer locked, nothing selected.
    EXPECT_TRUE(w->Label1()->text().isEmpty());
    o62 = offerItem(w, 62);
    ASSERT_NE(o62, nullptr);
    EXPECT_TRUE(o62->font(0).bold());
    EXPECT_EQ(o62->child(0)->checkState(0), Qt::Checked);
    EXPECT_FALSE(offerItem(w, 61)->font(0).bold());
    // The materials workbook, the store documents and the plan files.
    const QDir folder(st.ProgramFolder);
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("Reports"))).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(st.StoreDb->scalar(QStringLiteral("SELECT COUNT(*) FROM doc_out_h")).toInt(), 1);
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("Optimizations")))
                     .entryList({QStringLiteral("62*.opt")}, QDir::Files)
                     .isEmpty());
    EXPECT_NE(program->childWindow(QStringLiteral("Optima_l_Form")), nullptr);

    // Order again with the ordered offer ticked: it says the offer is
    // already ordered and locked, and nothing runs.
    const qsizetype shown = messages().size();
    Q_EMIT w->Gen_Comm()->pressed();
    settle();
    EXPECT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::EmptySelection);
    EXPECT_EQ(messages().mid(shown), QStringList{vx::common::LangText(st, QStringLiteral("ProductionOrder"), 9)});
    EXPECT_EQ(st.StoreDb->scalar(QStringLiteral("SELECT COUNT(*) FROM doc_out_h")).toInt(), 1);
}

// After an order of a window with a mullion (611 from the left) the
// optimisation window it opened shows that order's run, not a run made
// before it: Start over the same list shows the same read-outs. The notice
// of stock taken below zero names every item the order took below zero, the
// profiles cut from stock bars among them.
TEST_F(ProductionOrderWindow, AfterAnOrderTheOptimisationAndTheStockNoticeTellThisOrder)
{
    ASSERT_TRUE(importCommands(QByteArray(
        "[OFFER]\r\nOFFER=64\r\n"
        "[MODULE]\r\nMODULE=1\r\nWIDTH=1273\r\nHEIGHT=1437\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
        "[COMMANDS]\r\nFRAME(636;718)\r\nV_BEAM(636;718;611)\r\nWINDOW(300;718;TT-1W)\r\nSAVE\r\n")));
    // An earlier run of offer 61's pieces from the menu's window.
    const auto bill = program->reportRun().Gen_Report(QStringLiteral("61"), 2, 0, -1, 0, {}, {});
    settle();
    ASSERT_EQ(bill.status, vx::reports::GenReportResult::Status::Completed) << bill.reason.toStdString();
    auto optima = [this] { return program->childWindow(QStringLiteral("Optima_l_Form")); };
    auto startAll = [&] {
        auto* list = optima()->findChild<QListWidget*>(QStringLiteral("List1"));
        ASSERT_GT(list->count(), 1);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
        settle();
        click(optima()->findChild<QPushButton*>(QStringLiteral("Start")));
    };
    auto readOuts = [&] {
        QStringList out;
        for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"})
            out << optima()->findChild<QLineEdit*>(QLatin1String(name))->text();
        return out.join(u' ');
    };
    program->window().model().runMenuCommand(QStringLiteral("mnuOptima"));
    settle();
    ASSERT_NE(optima(), nullptr);
    ASSERT_NO_FATAL_FAILURE(startAll());
    const QString earlier = readOuts();

    reports::Gen_report_string2* w = open();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* o64 = offerItem(w, 64);
    ASSERT_NE(o64, nullptr);
    o64->setCheckState(0, Qt::Checked);
    dialogs.queueMsgBox(vx::ui::vbYes);
    const qsizetype lines = logged().size();
    Q_EMIT w->Gen_Comm()->pressed();
    settle();
    ASSERT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::Done) << logged().join(u'\n').toStdString();

    const QString heading = vx::common::LangText(program->state(), QStringLiteral("Sclad_Doc_Out_List"), 40);
    const QStringList notices = loggedSince(lines).filter(heading);
    ASSERT_EQ(notices.size(), 1) << loggedSince(lines).join(u'\n').toStdString();
    ASSERT_NE(optima(), nullptr);
    auto* list = optima()->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_GT(list->count(), 1);
    for (const char* accessory : {"MC-CONN", "HW-HANDLE"})
        EXPECT_TRUE(notices[0].contains(QStringLiteral("\r\n") + QLatin1String(accessory) + QStringLiteral(" = ")))
            << accessory << ": " << notices[0].toStdString();
    for (int i = 0; i < list->count(); ++i)
        EXPECT_TRUE(notices[0].contains(QStringLiteral("\r\n") + list->item(i)->text() + QStringLiteral(" = -")))
            << list->item(i)->text().toStdString() << ": " << notices[0].toStdString();

    const QString after = readOuts();
    EXPECT_NE(after, earlier);
    ASSERT_NO_FATAL_FAILURE(startAll());
    EXPECT_EQ(readOuts(), after);
}

TEST_F(ProductionOrderWindow, TheOrdersSaveOfTheOpenModuleKeepsItsErrorMark)
{
    // The order saves the user's module first; that save tests nothing, so
    // the mark of the last save that did stays, marked or not.
    auto& st = program->state();
    ASSERT_TRUE(importCommands(oneWindowOffer(63)));
    const auto mark = [&] {
        return vx::common::VarGet(
            QStringLiteral("IsErrors"),
            st.OffersDb->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = 61 AND Modul_id = 2"))
                .toString());
    };
    for (const auto [problems, ordered] : {std::pair{1, 62}, std::pair{0, 63}}) {
        SCOPED_TRACE(problems);
        ASSERT_TRUE(program->moduleStorage().openModule(61, 2));
        settle();
        ASSERT_TRUE(vx::catalogue::Set_IsErrors(*st.OffersDb, 61, 2, problems));
        reports::Gen_report_string2* w = open();
        ASSERT_NE(w, nullptr);
        QTreeWidgetItem* item = offerItem(w, ordered);
        ASSERT_NE(item, nullptr);
        item->setCheckState(0, Qt::Checked);
        dialogs.queueMsgBox(vx::ui::vbYes);
        Q_EMIT w->Gen_Comm()->pressed();
        settle();
        ASSERT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::Done);
        EXPECT_EQ(mark(), QString::number(problems));
        EXPECT_EQ(vx::catalogue::Get_IsErrors(*st.OffersDb, 61, 0), problems ? QStringLiteral("2") : QString());
    }
}

// The demo's second saw (the steel reinforcements' group) gets a plan its job
// file can be written from: the plan puts the profile's name after its id.
// A saw centre the plan names whose job file does not come out is told.
TEST_F(ProductionOrderWindow, TheSecondSawsPlanWritesAndAMissingJobFileIsTold)
{
    auto& st = program->state();
    reports::Gen_report_string2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(orderWithoutKabanFile("SAW-ST", w));
    const reports::ProductionOrderRun& r = w->lastRun();
    EXPECT_TRUE(r.notice.contains(QStringLiteral(";1004;"))) << r.notice.toStdString();

    const QDir plans(QDir(st.ProgramFolder).filePath(QStringLiteral("Optimizations")));
    const QStringList steel = plans.entryList({QStringLiteral("62_SAW-ST.opt")}, QDir::Files);
    ASSERT_EQ(steel.size(), 1) << plans.entryList().join(u' ').toStdString();
    QString error;
    const auto plan = production::readPlanBars(plans.filePath(steel.first()), st.LegacyCodePage, 3, &error);
    ASSERT_TRUE(plan) << error.toStdString();
    ASSERT_FALSE(plan->bars.isEmpty());
    EXPECT_TRUE(plan->bars.first().field(1).startsWith(QStringLiteral("ST-")));
    EXPECT_TRUE(production::elumatecE550Text(*plan, &error).has_value()) << error.toStdString();
}

// A file form the setting does not know writes no job file: the order tells
// that the setting stopped it, not that the plan had no piece to send.
TEST_F(ProductionOrderWindow, AnUnknownJobFileFormIsToldAsTheReasonNoFileCameOut)
{
    auto& st = program->state();
    const QString centre = QDir(st.ProgramFolder).filePath(QStringLiteral("Centre"));
    ASSERT_TRUE(QDir().mkpath(centre));
    setSetting(QStringLiteral("CentMachineFolder"), centre);
    setSetting(QStringLiteral("ExpCSVFileFormat"), QStringLiteral("7"));
    reports::Gen_report_string2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(orderWithoutKabanFile("SAW-PVC", w));
    EXPECT_EQ(QDir(centre).entryList(QDir::Files), QStringList());
    const QString noPiece = vx::common::LangText(st, QLatin1String(reports::ProductionOrderModel::kOwnTexts), 8);
    const QString unknownForm = vx::common::LangText(st, QStringLiteral("Machine_exports"), 2);
    EXPECT_TRUE(logged().filter(noPiece).isEmpty()) << logged().join(u'\n').toStdString();
    EXPECT_EQ(logged().filter(unknownForm + QStringLiteral("7")).size(), 1) << logged().join(u'\n').toStdString();
}

// The plan chooser open beside the order: the plan files the order writes
// are in its list at once, ready to be opened, as after the optimisation
// window's Save.
TEST_F(ProductionOrderWindow, ThePlansAnOrderWritesAreInTheOpenPlanChooser)
{
    const QString plans = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Optimizations"));
    QDir().mkpath(plans);
    setSetting(QStringLiteral("Optimizations Path"), plans);
    program->window().model().runMenuCommand(QStringLiteral("Mnu_OptimizationList"));
    settle();
    auto* loader = child<production::CutingManagerLoader>("CutingManagerLoader");
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->fileList()->count(), 0);
    reports::Gen_report_string2* w = order({62});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::Done) << logged().join(u'\n').toStdString();
    const QStringList written = QDir(plans).entryList({QStringLiteral("*.opt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(written.isEmpty());
    QStringList listed;
    for (int i = 0; i < loader->fileList()->count(); ++i)
        listed << loader->fileList()->item(i)->text();
    for (const QString& f : written)
        EXPECT_TRUE(listed.contains(QFileInfo(f).completeBaseName()) || listed.contains(f))
            << f.toStdString() << " not in " << listed.join(u' ').toStdString();
}

// A saw group that cuts two bars at a time: the order's paired run cuts the
// pairs the gathering put in the paired table (the frame's and the sashes'
// opposite sides of a window with a mullion at 611,5), each pair on one
// paired bar, and its plan file and document come out beside the single ones.
TEST_F(ProductionOrderWindow, ThePairedRunCutsEveryPairTheOrderGathered)
{
    auto& st = program->state();
    st.CatalogDb->execute(QStringLiteral("UPDATE Group2 SET variables = 'Optim2pc=1' WHERE id = 'SAW-PVC'"));
    ASSERT_TRUE(importCommands(mullionWindowOffer(65)));
    reports::Gen_report_string2* w = order({65});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::Done) << logged().join(u'\n').toStdString();
    EXPECT_TRUE(w->lastRun().failedSteps.isEmpty()) << w->lastRun().failedSteps.join(u',').toStdString();

    // Every pair of the paired table lies on a paired bar, once.
    auto count = [&](const char* sql) { return st.WorkDb->scalar(QLatin1String(sql)).toInt(); };
    const int pairs = count("SELECT SUM(a5) FROM Report60 WHERE s0 IN ('VF7001', 'VW7101')");
    ASSERT_EQ(pairs, 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Report0 WHERE s0 = 'VF7001'"), 1);
    EXPECT_EQ(count("SELECT SUM(A1) FROM Report0 WHERE s0 IN ('VF7001', 'VW7101')"), pairs);
    // The mullion has no partner: it is cut singly.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Report WHERE s0 = 'VM7201'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Report WHERE s0 IN ('VF7001', 'VW7101')"), 0);
    const QDir folder(st.ProgramFolder);
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Optimizations"))).entryList({QStringLiteral("65_*x2_SAW-PVC.opt")}, QDir::Files).size(), 1)
        << QDir(folder.filePath(QStringLiteral("Optimizations"))).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Reports"))).entryList({QStringLiteral("CuttingPlan*.docx")}, QDir::Files).size(), 2);
}

// With the production line's export on, the order's optimisation leaves the
// robot line's modules out, also when it is the first to open the
// optimisation window since the program started: the robot makes them.
TEST_F(ProductionOrderWindow, TheOrdersOptimisationLeavesTheRobotsModulesOut)
{
    setSetting(QStringLiteral("AutomaticExport"), QStringLiteral("1"));
    setSetting(QStringLiteral("Module Robot"), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(importCommands(mullionWindowOffer(67)));
    auto& st = program->state();
    ASSERT_GT(st.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Report1 WHERE a25 <> 0")).toInt(), 0);
    reports::Gen_report_string2* w = order({62, 67});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::Done) << logged().join(u'\n').toStdString();
    auto pieces = [&](const char* offer) {
        return st.WorkDb
            ->scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Report6 WHERE s3 LIKE ?) + "
                                    "(SELECT COUNT(*) FROM Report60 WHERE s3 LIKE ?)"),
                     {QString::fromLatin1(offer), QString::fromLatin1(offer)})
            .toInt();
    };
    EXPECT_GT(pieces("62/%"), 0);
    EXPECT_EQ(pieces("67/%"), 0);
}

// With the production-line export on and its folder setting naming a file,
// the order chosen from the menu, the offer ticked on its box and the run
// button pressed: every module is recalculated, so the order goes on to
// the materials, the store documents and the locks; only the line's files
// are missing, and the notice and the message list say so and what to do.
TEST_F(ProductionOrderWindow, ALineFolderThatIsAFileCostsOnlyTheLinesFiles)
{
    const QString notAFolder = folder.filePath(QStringLiteral("line-export.txt"));
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("not a folder\r\n") > 0);
    }
    setSetting(QStringLiteral("AutomaticExport"), QStringLiteral("1"));
    setSetting(QStringLiteral("ExportAutoLineDir"), notAFolder);
    ASSERT_NO_FATAL_FAILURE(restart());
    auto& st = program->state();
    reports::Gen_report_string2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(tickByMouse(62, w));
    dialogs.queueMsgBox(vx::ui::vbYes);
    const qsizetype lines = logged().size();
    const qsizetype shown = boxes().size();
    desktopClick(w->Gen_Comm());

    const reports::ProductionOrderRun& r = w->lastRun();
    const QString told = loggedSince(lines).join(u'\n');
    ASSERT_EQ(r.status, reports::ProductionOrderRun::Status::Done) << told.toStdString();
    EXPECT_EQ(r.storeDocument, reports::MaterialsResult::StoreDocument::Made);
    EXPECT_EQ(st.StoreDb->scalar(QStringLiteral("SELECT COUNT(*) FROM doc_out_h")).toInt(), 1);
    EXPECT_EQ(st.ReportTitle, QStringLiteral("62"));
    EXPECT_TRUE(offerItem(w, 62)->font(0).bold());
    EXPECT_FALSE(told.contains(vx::common::LangText(st, QStringLiteral("ProductionOrder"), 5))) << told.toStdString();
    // Both writers of the line's files failed on the folder, and each says
    // which folder and which setting to change.
    EXPECT_EQ(r.failedSteps.size(), 2) << r.failedSteps.join(u',').toStdString();
    const QStringList folderLines = loggedSince(lines).filter(QDir::toNativeSeparators(notAFolder));
    EXPECT_EQ(folderLines.size(), 2) << told.toStdString();
    for (const QString& l : folderLines)
        EXPECT_TRUE(l.contains(QStringLiteral("\"ExportAutoLineDir\""))) << l.toStdString();
    const QStringList notices = boxes().mid(shown);
    ASSERT_EQ(notices.size(), 1) << notices.join(u'\n').toStdString();
    EXPECT_TRUE(notices[0].startsWith(vx::common::LangText(st, QStringLiteral("ProductionOrder"), 6)))
        << notices[0].toStdString();
}

// The materials sheet of an order shows, for each profile cut from new stock
// bars, how many the plan takes and how long one is: a pair of the paired
// run counts as two bars, the store's bar length of its item (6500) is
// used, and the optimisation's box (5800) for the profile the store lacks;
// a profile cut from a store remnant alone shows no bars. The outgoing
// document takes the same bars.
TEST_F(ProductionOrderWindow, TheSheetShowsTheNewStockBarsThePlanTakes)
{
    setSetting(QStringLiteral("UseStockLen"), QStringLiteral("1"));
    setSetting(QStringLiteral("Optima len stick"), QStringLiteral("5800"));
    setSetting(QStringLiteral("Optima use pieces"), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(restart());
    auto& st = program->state();
    st.CatalogDb->execute(QStringLiteral("UPDATE Group2 SET variables = 'Optim2pc=1' WHERE id = 'SAW-PVC'"));
    st.StoreDb->execute(QStringLiteral("UPDATE nomen SET max_size = 6500 WHERE nom_N = 'VW7101'"));
    st.StoreDb->execute(QStringLiteral("DELETE FROM nomen WHERE nom_N = 'VM7201'"));
    st.StoreDb->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('ST-M70', 1.31, 2)"));
    st.StoreDb->execute(QStringLiteral("UPDATE nomen SET col_all = 2.62 WHERE nom_N = 'ST-M70'"));
    ASSERT_TRUE(importCommands(mullionWindowOffer(68)));
    reports::Gen_report_string2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(orderByMouse(68, w));
    ASSERT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::Done) << logged().join(u'\n').toStdString();
    ASSERT_EQ(w->lastRun().storeDocument, reports::MaterialsResult::StoreDocument::Made);

    const QHash<QString, QJsonObject> sheet = sheetRows();
    struct Expected {
        const char* code;
        double bars, length;  // 0 bars: none shown
    };
    for (const Expected& e : {Expected{"VF7001", 2, 6}, Expected{"VW7101", 2, 6.5}, Expected{"VM7201", 1, 5.8},
                              Expected{"ST-F70", 1, 6}, Expected{"ST-W70", 2, 6}, Expected{"ST-M70", 0, 0},
                              Expected{"EPDM-G1", 0, 0}}) {
        SCOPED_TRACE(e.code);
        ASSERT_TRUE(sheet.contains(QLatin1String(e.code)));
        const QJsonObject row = sheet.value(QLatin1String(e.code));
        if (e.bars == 0) {
            EXPECT_FALSE(row.value(QStringLiteral("H")).isDouble());
            EXPECT_FALSE(row.value(QStringLiteral("I")).isDouble());
            EXPECT_EQ(row.value(QStringLiteral("K")).toDouble(), row.value(QStringLiteral("C")).toDouble());
            continue;
        }
        EXPECT_EQ(row.value(QStringLiteral("H")).toDouble(), e.bars);
        EXPECT_EQ(row.value(QStringLiteral("I")).toDouble(), e.length);
        EXPECT_EQ(row.value(QStringLiteral("J")).toString(), QStringLiteral("m"));
        EXPECT_NEAR(row.value(QStringLiteral("K")).toDouble(), e.bars * e.length, 1e-9);
        EXPECT_EQ(st.StoreDb->scalar(QStringLiteral("SELECT SUM(col) FROM doc_out_list WHERE nom_N = ? AND razm = ?"),
                                     {QLatin1String(e.code), e.length})
                      .toDouble(),
                  e.bars);
    }
    EXPECT_EQ(st.StoreDb->scalar(QStringLiteral("SELECT col FROM doc_out_list WHERE nom_N = 'ST-M70' AND razm = 1.31")).toInt(), 1);
}

// A profile whose stock item is not kept in "m" stops the order's store
// documents: every line written so far, the store remnants the plan took
// among them, goes back to stock and the document is deleted; the user's
// own document stays, shown in the goods-out window as before, the sheet
// still comes and the ordered modules stay unlocked.
TEST_F(ProductionOrderWindow, AUnitStopGivesTheOrdersOutgoingDocumentBack)
{
    setSetting(QStringLiteral("UseStockLen"), QStringLiteral("1"));
    setSetting(QStringLiteral("Optima use pieces"), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(restart());
    auto& st = program->state();
    st.StoreDb->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('VW7101', 3.4, 1), ('VM7201', 1.32, 2)"));
    st.StoreDb->execute(QStringLiteral("UPDATE nomen SET col_all = 2.64 WHERE nom_N = 'VM7201'"));
    st.StoreDb->execute(QStringLiteral("UPDATE nomen SET col_all = 3.4, cod_m = 'M' WHERE nom_N = 'VW7101'"));

    // The user's goods-out document of 7 screws, saved in its window.
    program->window().model().runMenuCommand(QStringLiteral("Out_Docs"));
    settle();
    auto* out = dynamic_cast<StoreDocWindow*>(program->childWindow(QStringLiteral("Sclad_Doc_Out_List")));
    ASSERT_TRUE(out);
    click(out->addLineButton());
    auto* picker = dynamic_cast<StockSelectWindow*>(program->childWindow(QStringLiteral("Stock_select")));
    ASSERT_TRUE(picker);
    type(picker->search(), QStringLiteral("FS-SCREW"));
    key(picker->search(), Qt::Key_Return);
    settle();
    out->editor()->setText(QString());
    key(out->editor(), Qt::Key_7, QStringLiteral("7"));
    key(out->editor(), Qt::Key_Return);
    key(out->editor(), Qt::Key_Return);
    click(out->findChild<QPushButton*>(QStringLiteral("Command_Save")));
    ASSERT_FALSE(out->model().isNew());
    ASSERT_EQ(out->model().number(), 1);
    const QString before = storeValues();

    ASSERT_TRUE(importCommands(mullionWindowOffer(69)));
    reports::Gen_report_string2* w = nullptr;
    const qsizetype lines = logged().size();
    ASSERT_NO_FATAL_FAILURE(orderByMouse(69, w));
    const reports::ProductionOrderRun& r = w->lastRun();
    const QString told = loggedSince(lines).join(u'\n');
    ASSERT_EQ(r.status, reports::ProductionOrderRun::Status::Done) << told.toStdString();
    EXPECT_EQ(r.storeDocument, reports::MaterialsResult::StoreDocument::UnitStop);
    // The plan took both remnants: they are back, as is every other line.
    EXPECT_EQ(st.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Report WHERE a3 IN (1320, 3400)")).toInt(), 2);
    EXPECT_EQ(storeValues(), before);
    EXPECT_TRUE(told.contains(vx::common::LangText(st, QStringLiteral("Print_Rep"), 71) + QStringLiteral("VW7101")))
        << told.toStdString();
    EXPECT_TRUE(r.notice.contains(vx::common::LangText(st, QStringLiteral("ProductionOrder"), 3))) << r.notice.toStdString();
    EXPECT_FALSE(offerItem(w, 69)->font(0).bold());
    EXPECT_TRUE(sheetRows().contains(QStringLiteral("VF7001")));

    program->window().model().runMenuCommand(QStringLiteral("Out_Docs"));
    settle();
    auto* list = out->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(out->model().number(), 1);
    EXPECT_EQ(out->grid()->item(1, 0)->text(), QStringLiteral("FS-SCREW - Fixing screw"));
    EXPECT_EQ(out->grid()->item(1, 3)->text(), QStringLiteral("7"));
}

// The order keeps the program's windows shut while it runs; once the user
// has answered No to its question the keyboard is back in the order window
// where it was (the tree just ticked), so that Tab and Space work there and
// not in another window.
TEST_F(ProductionOrderWindow, AfterTheQuestionTheKeyboardIsBackInTheOrderWindow)
{
    reports::Gen_report_string2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(tickByMouse(62, w));
    ASSERT_EQ(QApplication::focusWidget(), w->TreeView1());
    dialogs.queueMsgBox(vx::ui::vbNo);
    desktopClick(w->Gen_Comm());
    ASSERT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::Declined);
    EXPECT_TRUE(program->window().isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->TreeView1());
    EXPECT_EQ(program->window().mdiArea()->activeSubWindow(), w->parentWidget());
}

// The order leaves the optimisation window and the message list over its
// own window; Offert > Order again brings the order window to the top,
// where the user sees its tree with the ordered offer locked.
TEST_F(ProductionOrderWindow, TheMenuBringsTheOrderWindowBackOverTheRunsWindows)
{
    reports::Gen_report_string2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(tickByMouse(62, w));
    dialogs.queueMsgBox(vx::ui::vbYes);
    desktopClick(w->Gen_Comm());
    ASSERT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::Done) << logged().join(u'\n').toStdString();
    QMdiArea* area = program->window().mdiArea();
    ASSERT_NE(area->subWindowList(QMdiArea::StackingOrder).last(), w->parentWidget());
    ASSERT_NO_FATAL_FAILURE(choose({QStringLiteral("mnu_Offerta"), QStringLiteral("Generate2")}));
    EXPECT_EQ(child<reports::Gen_report_string2>("Gen_report_string2"), w);
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), w->parentWidget());
    EXPECT_EQ(area->activeSubWindow(), w->parentWidget());
}

TEST_F(ProductionOrderWindow, SchWritesTheSelectionsSchemeAndPutsTheUsersModuleBack)
{
    auto& st = program->state();
    ASSERT_TRUE(program->moduleStorage().openModule(61, 2));
    settle();
    const model::Construction before = session().construction();
    reports::Gen_report_string2* w = open();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* o61 = offerItem(w, 61);
    ASSERT_NE(o61, nullptr);
    o61->child(0)->setCheckState(0, Qt::Checked);
    o61->child(2)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(w->Label1()->text(), QStringLiteral("61(1,3)"));
    const QDir reports(QDir(st.ProgramFolder).filePath(QStringLiteral("Reports")));
    const QStringList documentsBefore = reports.entryList({QStringLiteral("*.docx"), QStringLiteral("*.odt")}, QDir::Files);
    w->Shema()->click();
    settle();
    EXPECT_EQ(w->lastScheme(), reports::GenReportResult::Status::Completed) << logged().join(u'\n').toStdString();
    EXPECT_EQ(reports.entryList({QStringLiteral("*.docx"), QStringLiteral("*.odt")}, QDir::Files).size(),
              documentsBefore.size() + 1);
    EXPECT_EQ(st.CurOfferId, 61);
    EXPECT_EQ(st.CurModulId, 2);
    EXPECT_EQ(session().construction().rows, before.rows);
    // The selection stays for the order.
    EXPECT_EQ(w->Label1()->text(), QStringLiteral("61(1,3)"));
}

// Sch writes the scheme and stores nothing of the user's: an edit not saved
// yet stays unsaved, in the drawing and not in the offers database.
TEST_F(ProductionOrderWindow, SchLeavesTheUsersUnsavedEditUnstored)
{
    auto& st = program->state();
    ASSERT_TRUE(program->moduleStorage().openModule(61, 3));
    settle();
    const auto stored = [&st] {
        return st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 61 AND Modul_id = 3"))
            .toInt();
    };
    const int storedBefore = stored();
    const size_t rowsBefore = session().construction().rows.size();
    use(drawing::WINDOW, 611.5, 750);
    ASSERT_GT(session().construction().rows.size(), rowsBefore);
    const model::Construction edited = session().construction();
    reports::Gen_report_string2* w = open();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* o61 = offerItem(w, 61);
    ASSERT_NE(o61, nullptr);
    o61->child(0)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(w->Label1()->text(), QStringLiteral("61(1)"));
    click(w->Shema());
    EXPECT_EQ(w->lastScheme(), reports::GenReportResult::Status::Completed) << logged().join(u'\n').toStdString();
    EXPECT_EQ(QDir(QDir(st.ProgramFolder).filePath(QStringLiteral("Reports")))
                  .entryList({QStringLiteral("*.docx")}, QDir::Files)
                  .size(),
              1);
    EXPECT_EQ(stored(), storedBefore);
    EXPECT_TRUE(program->moduleStorage().unsaved());
    EXPECT_EQ(st.CurModulId, 3);
    EXPECT_EQ(session().construction().rows, edited.rows);
}

// In the production-line export mode, a module ticked in the order window
// and then deleted through Module > Delete: the order stops at its
// recalculation, naming the module, before anything is locked, posted or
// written, and the line's files of an earlier order of that name stay.
TEST_F(ProductionOrderWindow, AModuleDeletedAfterItsTickStopsTheOrderBeforeAnythingChanges)
{
    setSetting(QStringLiteral("AutomaticExport"), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(restart());
    auto& st = program->state();
    const QDir exportDir(QDir(st.ProgramFolder).filePath(QStringLiteral("Export")));
    const QByteArray earlier("#offer/modul/n\r\n61;2;1\r\n\r\n");
    for (const char* sub : {"Offers_price", "Offers_all", "From_Robot"}) {
        ASSERT_TRUE(exportDir.mkpath(QLatin1String(sub)));
        QFile f(exportDir.filePath(QLatin1String(sub) + QStringLiteral("/61(2).csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
    }

    ASSERT_NO_FATAL_FAILURE(choose({QStringLiteral("mnu_Offerta"), QStringLiteral("Generate2")}));
    auto* w = child<reports::Gen_report_string2>("Gen_report_string2");
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* o61 = offerItem(w, 61);
    ASSERT_NE(o61, nullptr);
    o61->setExpanded(true);
    settle();
    tickInTree(w->TreeView1(), o61->child(1));
    ASSERT_EQ(w->Label1()->text(), QStringLiteral("61(2)"));

    ASSERT_NO_FATAL_FAILURE(choose({QStringLiteral("mnu_modul"), QStringLiteral("mnu_Modul_Del")}));
    auto* del = child<offers::Open_offerta_Form>("Open_offerta_Form");
    ASSERT_NE(del, nullptr);
    type(del->Text2(), QStringLiteral("61"));
    type(del->Text3(), QStringLiteral("2"));
    dialogs.queueMsgBox(vx::ui::vbOK);
    click(del->OK_Command());
    ASSERT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = 61")).toInt(), 2);

    const qsizetype lines = logged().size();
    dialogs.queueMsgBox(vx::ui::vbYes);
    desktopClick(w->Gen_Comm());
    const QString told = loggedSince(lines).join(u'\n');
    EXPECT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::RecalcFailed) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("61(2)"))) << told.toStdString();
    EXPECT_TRUE(told.contains(vx::common::LangText(st, QStringLiteral("ProductionOrder"), 5))) << told.toStdString();
    EXPECT_EQ(st.StoreDb->scalar(QStringLiteral("SELECT COUNT(*) FROM doc_out_h")).toInt(), 0);
    auto rs = st.OffersDb->openRecordset(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = 61"),
                                         vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        EXPECT_EQ(vx::common::ValNum(vx::common::VarGet(QStringLiteral("lock_flag"), rs->value(0).toString())), 0);
    EXPECT_FALSE(offerItem(w, 61)->font(0).bold());
    for (const char* sub : {"Offers_price", "Offers_all", "From_Robot"}) {
        QFile f(exportDir.filePath(QLatin1String(sub) + QStringLiteral("/61(2).csv")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sub;
        EXPECT_EQ(f.readAll(), earlier) << sub;
    }
}

}  // namespace production_order_window_test
}  // namespace vx::shell::test
