// Failures that are told as what they are, in the running workstation: an
// offers database whose offer records cannot be read is no lock, and every
// command that would have passed its modules by as locked says what failed;
// a save on a disk where every write fails says so in one box.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "drawing/Modul_dimensions_form.h"
#include "model/module_marks.h"
#include "model/module_storage.h"
#include "offers/windows/Open_offerta_Form.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "pricing/windows/Table_AddCosts.h"
#include "pricing/prices/offer_repricing.h"
#include "reports/schemes/gen_report.h"
#include "reports/windows/Gen_report_string2.h"
#include "shell/module_price_shell.h"
#include "shell/module_storage_shell.h"
#include "shell/report_run_shell.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace vx::shell::test {
namespace {

class FailuresTold : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(importCommands(threeModuleOffer(170)));
        ASSERT_TRUE(importCommands(oneWindowOffer(171)));
        settle();
        dialogs.calls.clear();
    }
    void TearDown() override
    {
        db::observeWrites({});
        WorkstationFixture::TearDown();
    }
    void menu(const char* name)
    {
        program->window().model().runMenuCommand(QLatin1String(name));
        settle();
    }
    // Every row the offers database holds of modules and their elements.
    QStringList storedModules()
    {
        QStringList out;
        for (const char* sql : {"SELECT * FROM Modul_propertis ORDER BY Offerta_id, Modul_id",
                                "SELECT * FROM Main ORDER BY Offerta_id, Modul_id, Id"}) {
            auto rs = program->state().OffersDb->openRecordset(QLatin1String(sql), db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    cells << rs->value(i).toString();
                out << cells.join(u'|');
            }
        }
        return out;
    }
    // The offer records cannot be read: the table is not where the lock query looks.
    void hideOfferRecords()
    {
        program->state().OffersDb->execute(QStringLiteral("ALTER TABLE Offerta_propertis RENAME TO Offerta_aside"));
    }
    QString lockText(int n) const { return common::LangText(program->state(), QStringLiteral("Open_offerta_Form"), n); }
    QString newLines(qsizetype before) const { return logged().mid(0, logged().size() - before).join(u'\n'); }
};

TEST_F(FailuresTold, AnUnreadableOfferRecordIsNoLockForModuleSave)
{
    const QStringList stored = storedModules();
    hideOfferRecords();
    const qsizetype lines = logged().size();
    menu("mnu_Modul_Save");
    const QStringList boxes = messages();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes[0].contains(QLatin1String("no such table: Offerta_propertis"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].startsWith(common::LangText(program->state(), QStringLiteral("Main_form"),
                                                      model::kTextModuleNotSaved)))
        << boxes[0].toStdString();
    for (int n : {17, 24})
        EXPECT_FALSE(boxes[0].contains(lockText(n)));
    // The message window and the event log have it too.
    EXPECT_TRUE(newLines(lines).contains(QLatin1String("no such table: Offerta_propertis"))) << newLines(lines).toStdString();
    // Nothing was stored, the error mark neither.
    EXPECT_EQ(storedModules(), stored);
    EXPECT_EQ(program->state().CurOfferId, 171);
}

// The refusal the delete has always given, now with the reason logged.
TEST_F(FailuresTold, ModuleDeleteRefusesAndLogsWhyItCouldNotReadTheLock)
{
    const QStringList stored = storedModules();
    hideOfferRecords();
    menu("mnu_Modul_Del");
    auto* d = child<offers::Open_offerta_Form>("Open_offerta_Form");
    ASSERT_NE(d, nullptr);
    type(d->Text2(), QStringLiteral("170"));
    type(d->Text3(), QStringLiteral("2"));
    const qsizetype lines = logged().size();
    click(d->OK_Command());
    EXPECT_EQ(messages(), QStringList{lockText(17)});
    EXPECT_TRUE(newLines(lines).contains(QLatin1String("no such table: Offerta_propertis"))) << newLines(lines).toStdString();
    EXPECT_EQ(storedModules(), stored);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// The runs that save the open module first, or each module of the offer,
// do not pass the modules by as locked: they end with the failure.
TEST_F(FailuresTold, RunsOverAnUnreadableOfferEndWithTheFailure)
{
    struct Run {
        const char* name;
        std::function<void()> run;
    };
    const Run runs[] = {
        {"the offer's repricing",
         [this] {
             ASSERT_TRUE(program->moduleStorage().openModule(170, 1));
             settle();
             hideOfferRecords();
             const pricing::RepricingResult r = program->modulePrice().Calc_Offera_Price();
             EXPECT_FALSE(r.ok);
             EXPECT_TRUE(r.locked.isEmpty());
             EXPECT_TRUE(r.saved.isEmpty());
         }},
        {"a report run that saves the open module first",
         [this] {
             hideOfferRecords();
             const reports::GenReportResult r = program->reportRun().Gen_Report(QStringLiteral("170"), 2, 0, 0, 0, {}, {});
             settle();
             EXPECT_EQ(r.status, reports::GenReportResult::Status::Failed) << r.reason.toStdString();
             EXPECT_FALSE(r.userModuleSaved);
         }},
        {"Offert › Order",
         [this] {
             menu("Generate2");
             auto* w = child<reports::Gen_report_string2>("Gen_report_string2");
             ASSERT_NE(w, nullptr);
             QTreeWidgetItem* item = nullptr;
             for (int i = 0; i < w->TreeView1()->topLevelItemCount(); ++i)
                 if (w->TreeView1()->topLevelItem(i)->text(0).startsWith(QStringLiteral("170 - ")))
                     item = w->TreeView1()->topLevelItem(i);
             ASSERT_NE(item, nullptr);
             item->setCheckState(0, Qt::Checked);
             hideOfferRecords();
             Q_EMIT w->Gen_Comm()->pressed();
             settle();
             EXPECT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::SaveFailed);
             w->close();
             settle();
         }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(program->moduleStorage().openModule(171, 1));
        settle();
        const QStringList stored = storedModules();
        const qsizetype lines = logged().size();
        r.run();
        EXPECT_TRUE(newLines(lines).contains(QLatin1String("no such table: Offerta_propertis")))
            << newLines(lines).toStdString();
        EXPECT_EQ(storedModules(), stored);
        program->state().OffersDb->execute(QStringLiteral("ALTER TABLE Offerta_aside RENAME TO Offerta_propertis"));
    }
}

// A command of a command file that finds nothing at its point is no
// success: its line is told in the import window and the message window,
// the module it was meant for is stored marked, and the import is not Built.
TEST_F(FailuresTold, ACommandFileCommandThatFindsNothingIsToldAndMarksItsModule)
{
    struct Case {
        const char* command;  // in a 1000 x 1000 module with a frame
        int line;
    };
    const Case cases[] = {
        {"WINDOW(10;500;TT-1W)", 11},  // on the frame's profile: no cell there
        {"CELL(990;500;4-16-4LE)", 11},  // on the frame's profile
    };
    int32_t offer = 180;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const QByteArray file = QStringLiteral(
                                    "[OFFER]\r\nOFFER=%1\r\n"
                                    "[MODULE]\r\nMODULE=1\r\nWIDTH=1000\r\nHEIGHT=1000\r\nSTANDARD=VX70 Window\r\n"
                                    "DEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(500;500)\r\n%2\r\nSAVE\r\n"
                                    "[MODULE]\r\nMODULE=2\r\nWIDTH=1000\r\nHEIGHT=1000\r\nSTANDARD=VX70 Window\r\n"
                                    "DEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(500;500)\r\nWINDOW(500;500;TT-1W)\r\n"
                                    "SAVE\r\n")
                                    .arg(offer)
                                    .arg(QLatin1String(c.command))
                                    .toUtf8();
        const qsizetype lines = logged().size();
        auto outcome = offers::GenFromFileModel::Outcome::Failed;
        offers::GenFromFile* gen = runCommands(file, outcome);
        ASSERT_NE(gen, nullptr);
        EXPECT_EQ(outcome, offers::GenFromFileModel::Outcome::Incomplete) << gen->model().TextLog.toStdString();
        const QString told = QStringLiteral("line %1: '%2' - ").arg(c.line).arg(QLatin1String(c.command));
        EXPECT_TRUE(gen->model().TextLog.contains(told)) << gen->model().TextLog.toStdString();
        EXPECT_TRUE(newLines(lines).contains(told)) << newLines(lines).toStdString();
        // Both modules are stored; the one the command missed in is marked.
        EXPECT_EQ(catalogue::Get_IsErrors(*program->state().OffersDb, offer, 0), QStringLiteral("1"));
        gen->close();
        settle();
        ++offer;
    }
}

// Module › Save of a module stored as it is, on a disk where every write
// fails: one box, as for every other step, and no line besides it.
TEST_F(FailuresTold, SaveOfAnUnchangedModuleOnAFullDiskIsOneBox)
{
    menu("mnu_Modul_Save");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    const QStringList stored = storedModules();
    const qsizetype lines = logged().size();
    db::observeWrites([](int64_t) { throw db::DbError(db::DbError::Kind::DiskFull, QStringLiteral("The disk is full")); });
    menu("mnu_Modul_Save");
    db::observeWrites({});
    const QStringList boxes = messages();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes[0].contains(QLatin1String("The disk is full"))) << boxes[0].toStdString();
    EXPECT_EQ(logged().size(), lines) << newLines(lines).toStdString();
    EXPECT_EQ(storedModules(), stored);
}

// A typed formula that the evaluator cannot read is refused with what it
// found: Module > Dimensions, the box typed over a dimension on the drawing,
// and the price of an extra-charge kind.
class FormulaRefusals : public WorkstationFixture {
protected:
    // What the workstation said since the log held logFrom lines and boxesFrom boxes were shown.
    QString saidSince(qsizetype logFrom, qsizetype boxesFrom) const
    {
        const QStringList lines = logged();
        const QStringList boxes = messages();
        return (lines.mid(0, lines.size() - logFrom) + boxes.mid(boxesFrom)).join(u'\n');
    }
};

struct Refusal {
    const char* typed;  // a size; the price takes "*S" after it, to be a price formula
    const char* cause;  // as the evaluator names it
};
const Refusal kRefusals[] = {
    {"1350+FOO", "Unknown word in the formula: FOO"},
    {"1350/(2-2)", "Division by zero"},
    {"(1350", "Unmatched bracket ("},
};

TEST_F(FormulaRefusals, EachPlaceNamesTheCauseBesideItsOwnRefusal)
{
    newModule("1273", "1437");
    for (const Refusal& r : kRefusals) {
        const QString typed = QString::fromLatin1(r.typed);
        const QString cause = QString::fromLatin1(r.cause);
        SCOPED_TRACE(r.typed);

        // Module > Dimensions: the width.
        program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_dim"));
        settle();
        auto* dims = child<drawing::Modul_dimensions_form>("Modul_dimensions_form");
        ASSERT_NE(dims, nullptr);
        qsizetype lines = logged().size(), boxes = messages().size();
        type(dims->X_Dim, typed);
        click(dims->OK_Command);
        EXPECT_EQ(session().geometry().module.width, 1273);
        EXPECT_TRUE(saidSince(lines, boxes).contains(QStringLiteral("a size is no number: ") + cause + " - " + typed))
            << saidSince(lines, boxes).toStdString();
        type(dims->X_Dim, QStringLiteral("1273"));

        // The overall width typed on the drawing.
        const drawing::DimEdge overall = session().state().dimEdges.X.last();
        clickAt((overall.Text_x1 + overall.Text_x2) / 2.0, (overall.Text_y1 + overall.Text_y2) / 2.0);
        QLineEdit* box = form()->dimText();
        ASSERT_TRUE(box->isVisible());
        lines = logged().size();
        boxes = messages().size();
        for (QChar c : typed)
            QTest::keyClick(box, c.toLatin1());
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        EXPECT_EQ(session().geometry().module.width, 1273);
        EXPECT_TRUE(saidSince(lines, boxes).contains(QStringLiteral("\"%1\" is no dimension: %2").arg(typed, cause)))
            << saidSince(lines, boxes).toStdString();
        QTest::keyClick(box, Qt::Key_Escape);
        settle();
    }

    // The price of a new extra-charge kind: the text numbers it had, and
    // the cause.
    program->window().model().runMenuCommand(QStringLiteral("mnuAdmin_AddCosts"));
    settle();
    auto* costs = child<pricing::Table_AddCosts>("Table_AddCosts");
    ASSERT_NE(costs, nullptr);
    const QString refused = common::LangText(program->state(), QStringLiteral("Table_AddCosts"), 27);
    ASSERT_FALSE(refused.isEmpty());
    for (const Refusal& r : kRefusals) {
        const QString price = QString::fromLatin1(r.typed) + QStringLiteral("*S");
        SCOPED_TRACE(price.toStdString());
        const qsizetype rows = costs->DBGrid1()->rowCount();
        click(costs->Command_new());
        type(costs->idBox(), QStringLiteral("Montage"));
        type(costs->priceBox(), price);
        const qsizetype lines = logged().size(), boxes = messages().size();
        click(costs->Command_Save());
        EXPECT_EQ(costs->DBGrid1()->rowCount(), rows) << "nothing stored";
        EXPECT_TRUE(saidSince(lines, boxes).contains(refused + QString::fromLatin1(r.cause) + " - " + price))
            << saidSince(lines, boxes).toStdString();
    }
}

}  // namespace
}  // namespace vx::shell::test
