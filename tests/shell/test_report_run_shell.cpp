// The recalculation run of the reports in the workstation, over offers built
// on the demo catalogue: every module of the selection lands in the report
// tables, the production dates go in only when the program shows them, and
// the user's drawing is the same afterwards, whatever the run met.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/val_num.h"
#include "model/edit_context.h"
#include "model/module_marks.h"
#include "offers/windows/Open_offerta_Form.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "pricing/prices/module_price.h"
#include "shell/module_storage_shell.h"
#include "reports/windows/Gen_report_string.h"
#include "shell/report_run_shell.h"
#include "support/independent_reader.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>

namespace vx::shell::test {
namespace {

using Status = vx::reports::GenReportResult::Status;
using vx::reports::ModuleRef;


class ReportRunShellTest : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        ASSERT_TRUE(importCommands(threeModuleOffer(41)));
        ASSERT_TRUE(importCommands(oneWindowOffer(42)));
        // The user's own module: drawn, not saved.
        newModule("1100", "1300");
        session().edit().ModeTab = vx::model::ModeManual;
        session().edit().DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 550, 650);
        ASSERT_GT(session().construction().size(), 1);
    }

    QStringList rows(vx::db::Database& d, const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        auto rs = d.openRecordset(sql, vx::db::RecordsetType::Snapshot, params);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i)
                cells << rs->fieldName(i) + u'=' + rs->value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // The user's construction as the work table, the program and the
    // drawing hold it.
    struct UserModule {
        QStringList working;
        int32_t offer = 0, modul = 0;
        QString selection;
        int elements = 0;
        bool changed = false;
        bool operator==(const UserModule&) const = default;
    };
    UserModule userModule()
    {
        auto& st = program->state();
        return {rows(*st.WorkDb, QStringLiteral("SELECT * FROM Working_table ORDER BY Id")), st.CurOfferId,
                st.CurModulId, session().state().SelectedIds, int(session().construction().size()),
                program->moduleStorage().changed()};
    }
    // The tree's node of an offer, by its number.
    static QTreeWidgetItem* offerNode(reports::Gen_report_string* w, const char* offer)
    {
        for (int i = 0; i < w->TreeView1()->topLevelItemCount(); ++i)
            if (w->TreeView1()->topLevelItem(i)->text(0) == QLatin1String(offer))
                return w->TreeView1()->topLevelItem(i);
        return nullptr;
    }
    // The module keys of the rows in the report tables that carry one.
    QSet<QString> reportedModules()
    {
        QSet<QString> out;
        for (const char* table : {"Report1", "Report2", "Report3", "Report4"})
            for (const QString& r : rows(*program->state().WorkDb,
                                         QStringLiteral("SELECT DISTINCT s14 FROM ") + QLatin1String(table) +
                                             QStringLiteral(" WHERE s14 IS NOT NULL AND s14 <> ''")))
                out.insert(r.section(u'=', 1));
        return out;
    }
    QString moduleVariables(int32_t offer, int32_t modul)
    {
        return program->state()
            .OffersDb
            ->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                     {offer, modul})
            .toString();
    }
    // Module > Open, the offer and module typed, OK.
    bool openThroughTheDialog(const char* offer, const char* modul)
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Open"));
        settle();
        auto* dialog = child<vx::offers::Open_offerta_Form>("Open_offerta_Form");
        if (!dialog)
            return false;
        type(dialog->Text2(), QLatin1String(offer));
        type(dialog->Text3(), QLatin1String(modul));
        click(dialog->OK_Command());
        return true;
    }
    vx::reports::GenReportResult genReport(const QString& selection, int16_t kind, int16_t restore,
                                           const QString& start = {}, const QString& period = {})
    {
        auto r = program->reportRun().Gen_Report(selection, kind, 0, restore, 0, start, period);
        settle();
        return r;
    }
};

TEST_F(ReportRunShellTest, EveryModuleOfTheSelectionIsInTheReportTablesAndTheUsersModuleIsBack)
{
    auto& st = program->state();
    for (int16_t restore : {int16_t(-1), int16_t(0)}) {
        SCOPED_TRACE(restore);
        st.WorkDb->execute(QStringLiteral("DELETE FROM Report1"));
        const UserModule before = userModule();
        const auto r = genReport(QStringLiteral("41; 42(1)"), 2, restore);
        EXPECT_TRUE(r.status == Status::Completed || r.status == Status::Incomplete) << r.reason.toStdString();
        EXPECT_EQ(r.run, (QList<ModuleRef>{{41, 1}, {41, 2}, {41, 3}, {42, 1}}));
        EXPECT_TRUE(r.failed.isEmpty());
        EXPECT_EQ(reportedModules(), (QSet<QString>{"41/1", "41/2", "41/3", "42/1"}));
        EXPECT_EQ(st.ReportTitle, QStringLiteral("41; 42(1)"));
        UserModule after = userModule();
        // Restore flag 0 saved the user's module first: it is stored now.
        if (restore == 0) {
            EXPECT_TRUE(r.userModuleSaved);
            EXPECT_FALSE(after.changed);
            after.changed = before.changed;
        }
        EXPECT_EQ(after, before);
        EXPECT_TRUE(program->window().isEnabled());
    }
}

TEST_F(ReportRunShellTest, TheReportTablesArePricedAsEachModulesOwnPrice)
{
    auto& st = program->state();
    // The import priced and saved every module (one piece each): the rows
    // of the run sum to the prices stored.
    const auto stored = [&](const char* column, const QString& where) {
        return st.OffersDb
            ->scalar(QStringLiteral("SELECT SUM(") + QLatin1String(column) +
                     QStringLiteral(") FROM Modul_propertis WHERE ") + where)
            .toDouble();
    };
    for (const auto& [selection, where] : {std::pair{"42(1)", "Offerta_id = 42"}, std::pair{"41", "Offerta_id = 41"},
                                           std::pair{"41;42", "Offerta_id IN (41, 42)"}}) {
        SCOPED_TRACE(selection);
        const auto r = genReport(QString::fromLatin1(selection), 2, -1);
        ASSERT_TRUE(r.status == Status::Completed || r.status == Status::Incomplete) << r.reason.toStdString();
        const vx::pricing::ModulePriceSums sums = vx::pricing::sumModulePrice(*st.WorkDb, 1);
        const QString w = QLatin1String(where);
        EXPECT_GT(sums.Base_profiles_price, 0);
        EXPECT_NEAR(sums.Base_profiles_price, stored("Base_profiles_price", w), 1e-6);
        EXPECT_NEAR(sums.Accessories_price, stored("Accessories_price", w), 1e-6);
        EXPECT_NEAR(sums.Gl_packed_price, stored("Gl_packed_price", w), 1e-6);
    }
}

TEST_F(ReportRunShellTest, TheUsersModuleIsBackAfterAModuleThatDoesNotOpenAndAfterAFailure)
{
    auto& st = program->state();
    const UserModule before = userModule();
    auto r = genReport(QStringLiteral("41(1,9,2)"), 1, -1);
    EXPECT_EQ(r.status, Status::Incomplete);
    EXPECT_EQ(r.failed, QList<ModuleRef>{(ModuleRef{41, 9})});
    EXPECT_EQ(r.run, (QList<ModuleRef>{{41, 1}, {41, 2}}));
    EXPECT_EQ(userModule(), before);

    // The report tables cannot be emptied: the run ends, logged.
    st.WorkDb->execute(QStringLiteral("ALTER TABLE Report5 RENAME TO Report5_gone"));
    r = genReport(QStringLiteral("41"), 2, -1);
    st.WorkDb->execute(QStringLiteral("ALTER TABLE Report5_gone RENAME TO Report5"));
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_TRUE(logged().join(u'\n').contains(QStringLiteral("Error Gen_Report:  - "))) << logged().join(u'\n').toStdString();
    EXPECT_EQ(userModule(), before);
    EXPECT_TRUE(program->window().isEnabled());
}

TEST_F(ReportRunShellTest, ABadSelectionChangesNothing)
{
    auto& st = program->state();
    genReport(QStringLiteral("42"), 2, -1);
    const QStringList tables = rows(*st.WorkDb, QStringLiteral("SELECT * FROM Report1 ORDER BY rowid"));
    const QString title = st.ReportTitle;
    const UserModule before = userModule();
    const auto r = genReport(QStringLiteral("41(1,2"), 2, 0, QStringLiteral("01.02.2027"));
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(rows(*st.WorkDb, QStringLiteral("SELECT * FROM Report1 ORDER BY rowid")), tables);
    EXPECT_EQ(st.ReportTitle, title);
    EXPECT_EQ(userModule(), before);  // not even saved
    EXPECT_TRUE(vx::common::VarGet(QStringLiteral("Modul_StartMakeDate"), moduleVariables(41, 1)).isEmpty());
    EXPECT_TRUE(logged().join(u'\n').contains(QStringLiteral("\"41(1,2\"")));
}

TEST_F(ReportRunShellTest, DatesAreStampedOnlyWhenTheProgramShowsThem)
{
    auto& st = program->state();
    st.ShowMakeDates = 0;
    genReport(QStringLiteral("41(1)"), 1, -1, QStringLiteral("01.02.2027"), QStringLiteral("4"));
    EXPECT_TRUE(vx::common::VarGet(QStringLiteral("Modul_StartMakeDate"), moduleVariables(41, 1)).isEmpty());

    st.ShowMakeDates = 1;
    st.clock = [] { return QDateTime(QDate(2027, 1, 15), QTime(9, 0)); };
    const UserModule before = userModule();
    const auto r = genReport(QStringLiteral("41(1,3)"), 1, -1, QStringLiteral("01.02.2027"), QStringLiteral("4"));
    EXPECT_TRUE(r.failed.isEmpty());
    for (int32_t m : {1, 3}) {
        const QString v = moduleVariables(41, m);
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("Modul_StartMakeDate"), v), QStringLiteral("01.02.2027"));
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("Modul_MakePeriod"), v), QStringLiteral("4"));
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("Modul_ConfirmDate"), v), QStringLiteral("15.01.2027"));
    }
    EXPECT_TRUE(vx::common::VarGet(QStringLiteral("Modul_StartMakeDate"), moduleVariables(41, 2)).isEmpty());
    EXPECT_EQ(userModule(), before);
}

TEST_F(ReportRunShellTest, TheUsersModuleInTheSelectionKeepsItsDates)
{
    auto& st = program->state();
    st.ShowMakeDates = 1;
    // Saved by the run first (restore flag 0), then stamped with the rest.
    const QString selection = QStringLiteral("41(1);%1(%2)").arg(st.CurOfferId).arg(st.CurModulId);
    const auto r = genReport(selection, 1, 0, QStringLiteral("01.02.2027"), QStringLiteral("4"));
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(r.run.size(), 2);
    const auto& record = program->moduleStorage().session().record;
    EXPECT_EQ(record.Modul_StartMakeDate, QStringLiteral("01.02.2027"));
    EXPECT_EQ(record.Modul_MakePeriod, QStringLiteral("4"));
    // A save of the user's module keeps them.
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Modul_StartMakeDate"), moduleVariables(st.CurOfferId, st.CurModulId)),
              QStringLiteral("01.02.2027"));
}

TEST_F(ReportRunShellTest, TheRunsSaveOfTheUsersModuleKeepsItsErrorMark)
{
    // A report run saves the user's module first (restore flag 0) and tests
    // nothing: the mark of the last save that did stays, marked or not.
    auto& st = program->state();
    ASSERT_TRUE(genReport(QStringLiteral("42"), 2, 0).userModuleSaved);
    const int32_t offer = st.CurOfferId, modul = st.CurModulId;
    for (const int problems : {1, 0}) {
        SCOPED_TRACE(problems);
        ASSERT_TRUE(vx::catalogue::Set_IsErrors(*st.OffersDb, offer, modul, problems));
        const auto r = genReport(QStringLiteral("42"), 2, 0);
        EXPECT_TRUE(r.userModuleSaved);
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("IsErrors"), moduleVariables(offer, modul)),
                  QString::number(problems));
        EXPECT_EQ(vx::catalogue::Get_IsErrors(*st.OffersDb, offer, modul), problems ? QString::number(modul) : QString());
    }
}

TEST_F(ReportRunShellTest, ASecondRunWhileOneGoesOnIsRefused)
{
    auto& st = program->state();
    // The first run's module opens call back into the program; a second
    // run started from there is refused and the first one goes on.
    vx::reports::GenReportResult inner;
    bool asked = false;
    auto& run = program->reportRun();
    const auto block = run.blockInput;
    run.blockInput = [&](bool blocked) {
        if (blocked && !asked) {
            asked = true;
            inner = run.Gen_Report(QStringLiteral("42"), 2, 0, -1, 0, {}, {});
        }
        if (block)
            block(blocked);
    };
    const auto r = genReport(QStringLiteral("41(2)"), 2, -1);
    run.blockInput = block;
    EXPECT_TRUE(asked);
    EXPECT_EQ(inner.status, Status::Refused);
    EXPECT_EQ(logged().filter(QStringLiteral("Error Gen_Report:  - a report run is going on")).size(), 1)
        << logged().join(u'\n').toStdString();
    EXPECT_EQ(r.run, QList<ModuleRef>{(ModuleRef{41, 2})});
    EXPECT_EQ(reportedModules(), QSet<QString>{QStringLiteral("41/2")});
    EXPECT_EQ(st.ReportTitle, QStringLiteral("41(2)"));
}

TEST_F(ReportRunShellTest, OpeningAndPricingAModuleTitleTheReportTables)
{
    auto& st = program->state();
    // Saved first: the open asks nothing about it.
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    ASSERT_TRUE(openThroughTheDialog("41", "2"));
    ASSERT_EQ(st.CurModulId, 2);
    EXPECT_EQ(st.ReportTitle, QStringLiteral("41(2)"));

    st.ReportTitle = QStringLiteral("12;15");
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    EXPECT_EQ(st.ReportTitle, QStringLiteral("41(2)"));
}

// The Generate window stays open while the user opens and prices another
// module: back in it, it tells the module now open and what the report
// tables now hold, not what they held when it was opened.
TEST_F(ReportRunShellTest, BackInTheGenerateWindowItTellsWhatTheTablesHoldNow)
{
    auto& st = program->state();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    auto* label7 = w->findChild<QLabel*>(QStringLiteral("Label7"));
    auto* label9 = w->findChild<QLabel*>(QStringLiteral("Label9"));
    ASSERT_NE(label7, nullptr);
    ASSERT_NE(label9, nullptr);
    ASSERT_NE(st.ReportTitle, QStringLiteral("41(2)"));

    ASSERT_TRUE(openThroughTheDialog("41", "2"));
    ASSERT_EQ(st.ReportTitle, QStringLiteral("41(2)"));

    // The user clicks the Generate window to bring it back.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->mdiArea()->activeSubWindow(), sub);
    desktopClick(label9);
    ASSERT_EQ(sub->mdiArea()->activeSubWindow(), sub);
    EXPECT_EQ(label9->text(), QStringLiteral("41(2)"));
    EXPECT_EQ(label7->text(), QStringLiteral("41(2)"));
}

TEST_F(ReportRunShellTest, GenerateRecalculatesTheTickedOfferFromTheWindow)
{
    auto& st = program->state();
    const UserModule before = userModule();
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* offer42 = offerNode(w, "42");
    ASSERT_NE(offer42, nullptr);
    offer42->setCheckState(0, Qt::Checked);
    ASSERT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("42"));
    w->Gen_Comm()->click();
    settle();
    EXPECT_EQ(st.ReportTitle, QStringLiteral("42"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label9"))->text(), QStringLiteral("42"));
    // The user's new module was saved into the open offer 42 first, so the
    // run took it too.
    QSet<QString> expected{"42/1"};
    if (before.offer == 42)
        expected.insert(QStringLiteral("42/%1").arg(before.modul));
    EXPECT_EQ(reportedModules(), expected);
    EXPECT_TRUE(st.CurAction.isEmpty());
    // Input is back once the run ended.
    EXPECT_TRUE(program->window().isEnabled());
    UserModule after = userModule();
    after.changed = before.changed;  // saved before the run
    EXPECT_EQ(after, before);
}

TEST_F(ReportRunShellTest, AFailedRecalculationLeavesTheTitleOfWhatTheTablesHold)
{
    auto& st = program->state();
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->model().setBox(QStringLiteral("Check1(6)"), 1));
    auto run = [&](const char* selection) {
        w->model().setSelection(QLatin1String(selection));
        const reports::GenerateRunResult r = w->model().Gen_Comm_MouseDown();
        settle();
        return r;
    };
    auto questions = [&] {
        int n = 0;
        for (const auto& c : dialogs.calls)
            n += c.kind == QLatin1String("msgBox");
        return n;
    };
    ASSERT_EQ(run("42").status, reports::GenerateRunResult::Status::Done);
    ASSERT_EQ(st.ReportTitle, QStringLiteral("42"));
    const QStringList tables = rows(*st.WorkDb, QStringLiteral("SELECT * FROM Report1 ORDER BY rowid"));

    // The report tables cannot be emptied: they still hold offer 42.
    st.WorkDb->execute(QStringLiteral("ALTER TABLE Report5 RENAME TO Report5_gone"));
    const reports::GenerateRunResult failed = run("41");
    st.WorkDb->execute(QStringLiteral("ALTER TABLE Report5_gone RENAME TO Report5"));
    EXPECT_EQ(failed.status, reports::GenerateRunResult::Status::RecalcFailed);
    EXPECT_EQ(rows(*st.WorkDb, QStringLiteral("SELECT * FROM Report1 ORDER BY rowid")), tables);
    EXPECT_EQ(st.ReportTitle, QStringLiteral("42"));
    EXPECT_EQ(w->model().Label9(), QStringLiteral("42"));

    // The same selection again recalculates without a question.
    const int asked = questions();
    const reports::GenerateRunResult again = run("41");
    EXPECT_EQ(again.status, reports::GenerateRunResult::Status::Done);
    EXPECT_TRUE(again.recalculated);
    EXPECT_EQ(questions(), asked);
    EXPECT_EQ(st.ReportTitle, QStringLiteral("41"));
    EXPECT_TRUE(reportedModules().contains(QStringLiteral("41/3")));
}

// A reports workbook of the Config folder that cannot be read refuses the
// Generate run before it changes anything: the user's drawn module is not
// stored, the report tables and their title stay as they were, and no
// workbook is written.
TEST_F(ReportRunShellTest, ADamagedReportsTemplateRefusesTheRunBeforeTheUsersModuleIsStored)
{
    auto& st = program->state();
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    w->model().setSelection(QStringLiteral("41"));
    ASSERT_EQ(w->model().Label1(), QStringLiteral("41"));
    ASSERT_TRUE(w->model().setBox(QStringLiteral("Check1(6)"), 1));

    const QDir config(QDir(st.ProgramFolder).filePath(QStringLiteral("Config")));
    const QDir written(QDir(st.ProgramFolder).filePath(QStringLiteral("Reports")));
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto workbooks = [&written] {
        return written.entryList({QStringLiteral("*.xlsx"), QStringLiteral("*.ods")}, QDir::Files);
    };
    const QStringList templates = {config.filePath(QStringLiteral("Reports.xlsx")),
                                   config.filePath(QStringLiteral("Reports.ods"))};
    QList<QByteArray> good;
    for (const QString& t : templates) {
        good << bytesOf(t);
        ASSERT_FALSE(good.last().isEmpty()) << t.toStdString();
    }
    const QByteArray document = bytesOf(config.filePath(QStringLiteral("Scheme.docx")));
    ASSERT_FALSE(document.isEmpty());
    const struct {
        const char* kind;
        QByteArray bytes;
    } damages[] = {{"text", "Reports\r\nMat;CutSch\r\n"},
                   {"empty", ""},
                   {"one line", "Reports"},
                   {"cut short", good[0].left(good[0].size() / 2)},
                   {"document", document}};
    for (const auto& d : damages) {
        SCOPED_TRACE(d.kind);
        for (const QString& t : templates) {
            QFile f(t);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(d.bytes), d.bytes.size());
        }
        const QString title = st.ReportTitle;
        const QStringList tables = rows(*st.WorkDb, QStringLiteral("SELECT * FROM Report1 ORDER BY rowid"));
        const QStringList before = workbooks();
        const qsizetype told = messages().size();
        ASSERT_TRUE(program->moduleStorage().unsaved());
        click(w->Gen_Comm());
        settle();
        EXPECT_TRUE(program->moduleStorage().unsaved());
        EXPECT_EQ(st.ReportTitle, title);
        EXPECT_EQ(w->model().Label9(), title);
        EXPECT_TRUE(rows(*st.WorkDb, QStringLiteral("SELECT * FROM Report1 ORDER BY rowid")) == tables);
        EXPECT_EQ(workbooks(), before);
        const QStringList shown = messages().mid(told);
        EXPECT_EQ(shown.filter(QStringLiteral("1004 - ")).size(), 1) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(st.CurAction.isEmpty());
        EXPECT_TRUE(program->window().isEnabled());
    }
    for (int i = 0; i < templates.size(); ++i) {
        QFile f(templates[i]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(good[i]), good[i].size());
    }
    // With the workbook whole again the same press writes it.
    click(w->Gen_Comm());
    settle();
    EXPECT_EQ(st.ReportTitle, QStringLiteral("41"));
    EXPECT_EQ(workbooks().size(), 1);
}

TEST_F(ReportRunShellTest, GenerateWritesTheMaterialAndCuttingSheetsOfTheOffer)
{
    auto& st = program->state();
    st.ReportTitle.clear();
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < w->TreeView1()->topLevelItemCount(); ++i)
        if (w->TreeView1()->topLevelItem(i)->text(0) == QStringLiteral("41"))
            w->TreeView1()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(w->model().Label1(), QStringLiteral("41"));
    const QStringList boxes = {"Check1(6)", "CheckMaterialiGroup", "Check1(2)", "CheckArcs", "CheckMedial_Result"};
    for (const QString& box : boxes)
        ASSERT_TRUE(w->model().setBox(box, 1)) << box.toStdString();
    const vx::reports::GenerateRunResult r = w->model().Gen_Comm_MouseDown();
    settle();
    ASSERT_EQ(r.status, vx::reports::GenerateRunResult::Status::Done);
    EXPECT_EQ(r.written, QStringList({"Mat", "MatGrp", "CutSch", "Arcs", "MedRes"}));
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u' ').toStdString();
    ASSERT_FALSE(r.workbookPath.isEmpty());

    QString error;
    const bool xlsx = r.workbookPath.endsWith(QStringLiteral(".xlsx"));
    const QJsonObject dump = vx::test::independentDump(xlsx ? vx::test::kXlsxDump : vx::test::kOdsDump, r.workbookPath, &error);
    const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 5) << error.toStdString();
    // The template's order: Mat, CutSch, Arcs, MedRes, MatGrp.
    auto cellsOf = [&sheets](int i) { return sheets[i].toObject().value(QStringLiteral("cells")).toObject(); };
    auto value = [](const QJsonObject& cells, const QString& ref) {
        return cells.value(ref).toObject().value(QStringLiteral("v")).toVariant().toString();
    };
    auto text = [&st](int n) { return vx::common::LangText(st, QStringLiteral("Print_Rep"), n); };
    const int titles[] = {203, 164, 240, 248, 280};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(value(cellsOf(i), QStringLiteral("A1")), text(titles[i]) + QStringLiteral("41")) << i;
    // Every profile of the offer's straight pieces is on the materials
    // sheet and the cutting scheme; the windows have no arcs, so the arc
    // sheet holds its subtotal and total of 0.
    const QStringList profiles = rows(*st.WorkDb, QStringLiteral("SELECT DISTINCT s0 FROM Report1 WHERE s2 = 'line'"));
    ASSERT_FALSE(profiles.isEmpty());
    for (int sheet : {0, 1}) {
        QStringList columnA;
        const QJsonObject cells = cellsOf(sheet);
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it.key().startsWith(u'A'))
                columnA << it.value().toObject().value(QStringLiteral("v")).toVariant().toString();
        for (const QString& p : profiles)
            EXPECT_TRUE(columnA.contains(p.section(u'=', 1))) << sheet << " " << p.toStdString();
    }
    EXPECT_EQ(value(cellsOf(2), QStringLiteral("O5")), text(262));
    EXPECT_EQ(value(cellsOf(2), QStringLiteral("P5")), QStringLiteral("0"));
    EXPECT_EQ(value(cellsOf(2), QStringLiteral("O7")), text(142));
    // The medial sheet has one row per grouped straight piece.
    const int pieces = st.WorkDb
                           ->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT s0, s1, s3, s10, s14, a14, a1, a2 "
                                                   "FROM Report1 WHERE s2 = 'line')"))
                           .toInt();
    EXPECT_FALSE(value(cellsOf(3), QStringLiteral("A%1").arg(4 + pieces)).isEmpty());
    EXPECT_TRUE(value(cellsOf(3), QStringLiteral("A%1").arg(5 + pieces)).isEmpty());
}

TEST_F(ReportRunShellTest, SavedModulesKeepTheirMeasuredTotals)
{
    // The offer window, the price workbooks and the reports read a stored
    // module's areas, counts and lengths from its record.
    auto row = [this](int32_t modul, const char* columns) {
        return program->state().OffersDb->openRecordset(
            QStringLiteral("SELECT ") + QLatin1String(columns) +
                QStringLiteral(" FROM Modul_propertis WHERE Offerta_id = 41 AND Modul_id = ?"),
            vx::db::RecordsetType::Snapshot, {modul});
    };
    // 1200 x 1400 with one wing: most of it opens, and all of it is counted.
    auto window = row(1, "m2_fix, m2_open, Frames");
    ASSERT_FALSE(window->eof());
    EXPECT_GT(window->value(1).toDouble(), 1.0);
    EXPECT_NEAR(window->value(0).toDouble() + window->value(1).toDouble(), 1.2 * 1.4, 1e-9);
    EXPECT_GT(window->value(2).toDouble(), 0);
    // 1500 x 1500 fixed: nothing opens.
    auto fixed = row(3, "m2_fix, m2_open");
    ASSERT_FALSE(fixed->eof());
    EXPECT_NEAR(fixed->value(0).toDouble(), 2.25, 1e-9);
    EXPECT_EQ(fixed->value(1).toDouble(), 0);
    const QString variables = moduleVariables(41, 1);
    EXPECT_GT(vx::common::ValNum(vx::common::VarGet(QStringLiteral("Modul_L_Frame"), variables)), 0)
        << variables.toStdString();
}

// One press of the run button is one run, however the mouse moves before it
// is let go: the button is out of use while the run works, and a pointer
// that moves on it afterwards, the button still held, is no second press.
// The same holds when the run asks whether to recalculate again, answered
// No or Yes.
TEST_F(ReportRunShellTest, OnePressOfTheRunButtonIsOneRun)
{
    auto& st = program->state();
    st.ReportTitle.clear();
    choose({QStringLiteral("mnuGene"), QStringLiteral("mnuGen")});
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* offer42 = offerNode(w, "42");
    ASSERT_NE(offer42, nullptr);
    tickInTree(w->TreeView1(), offer42);
    ASSERT_EQ(w->model().Label1(), QStringLiteral("42"));
    // on its check mark: a wide box answers only there and on its caption
    QCheckBox* mat = w->box(QStringLiteral("Check1(6)"));
    desktopClick(mat, QPoint(8, mat->height() / 2));
    ASSERT_TRUE(w->box(QStringLiteral("Check1(6)"))->isChecked());

    const QDir written(QDir(st.ProgramFolder).filePath(QStringLiteral("Reports")));
    const auto workbooks = [&written] {
        return written.entryList({QStringLiteral("*.xlsx"), QStringLiteral("*.ods")}, QDir::Files).size();
    };
    const auto questions = [this] {
        return dialogs.calls.size() - boxes().size() -
               std::count_if(dialogs.calls.begin(), dialogs.calls.end(),
                             [](const auto& c) { return c.kind != QLatin1String("msgBox"); });
    };
    // The events go to the button itself, as the pointer's grab sends them
    // from the press on: the message window that tells of each workbook
    // stands over it afterwards.
    QPushButton* run = w->Gen_Comm();
    const QPoint at = run->rect().center();
    const struct {
        const char* what;
        int answer;  // to the question of a press on the same selection; 0: a new one, none asked
        QPoint moved;
    } presses[] = {
        {"a new selection, the pointer still", 0, {0, 0}},
        {"the same selection, No, the pointer still", vx::ui::vbNo, {0, 0}},
        {"the same selection, No, the pointer moved", vx::ui::vbNo, {3, 1}},
        {"the same selection, Yes, the pointer moved", vx::ui::vbYes, {-2, 2}},
        {"a new selection, the pointer moved", 0, {2, 1}},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        if (!p.answer)
            st.ReportTitle.clear();
        else
            dialogs.queueMsgBox(p.answer);
        const qsizetype booksBefore = workbooks();
        const qsizetype askedBefore = questions();
        QTest::mousePress(run, Qt::LeftButton, Qt::NoModifier, at);
        settle();
        if (!p.moved.isNull()) {
            QTest::mouseMove(run, at + p.moved);
            settle();
        }
        QTest::mouseRelease(run, Qt::LeftButton, Qt::NoModifier, at + p.moved);
        settle();
        EXPECT_EQ(workbooks(), booksBefore + 1);
        EXPECT_EQ(questions(), askedBefore + (p.answer ? 1 : 0));
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_TRUE(run->isEnabled());
        EXPECT_FALSE(run->isDown());
        EXPECT_EQ(st.ReportTitle, QStringLiteral("42"));
    }
}

}  // namespace
}  // namespace vx::shell::test
