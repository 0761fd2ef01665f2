// A locked offer in the running workstation, tried by every command that
// writes module rows: each is refused with Module › Delete's box, or (a run
// of the program's own) leaves the locked offer alone and goes on. The offer
// is locked in its window (every module's lock) or by its own record.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "offers/windows/Export.h"
#include "offers/windows/FormSaveOfferAs.h"
#include "offers/windows/GenFromFile.h"
#include "offers/windows/Open_offerta_Form.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "pricing/window/Modul_price_form.h"
#include "reports/windows/Gen_report_string2.h"
#include "shell/report_run_shell.h"

#include <QCheckBox>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace vx::shell::test {
namespace locked_offer_paths_test {

// Runs a table of commands, one after another, against one locked offer, first with one kind of
// lock and then with the other in a fresh set-up. The fixture imports offers 170, 171 and 172 and
// locks 170. The test then opens 171/1 before a path, notes the rows of 170, runs the path, and
// compares the rows and the boxes shown since. The paths share one program and database, so their
// order counts: the copy that adds offer 173 comes last, because earlier paths expect three offers
// in the export list.
enum class Lock { InItsWindow, ByItsRecord };

class LockedOfferPaths : public WorkstationFixture, public ::testing::WithParamInterface<Lock> {
protected:
    // The base set-up comes first because the imports and the locking work on the program it
    // starts. Offer 170 has three modules and takes the lock, 171 supplies the module opened
    // before a path, and 172 is the other offer for the production order.
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        // New Module's box with the standard's comment is not among the boxes counted here.
        program->state().ShowStdMessage = 0;
        ASSERT_TRUE(importCommands(threeModuleOffer(170)));
        ASSERT_TRUE(importCommands(oneWindowOffer(171)));
        ASSERT_TRUE(importCommands(oneWindowOffer(172)));
        if (GetParam() == Lock::InItsWindow) {
            // Offer window, Check1: every module of 170 locked.
            ASSERT_TRUE(program->moduleStorage().openModule(170, 1));
            settle();
            menu("mnu_Offerta_Propertis");
            auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
            ASSERT_NE(w, nullptr);
            // The answer is queued before the click because the question comes up while the click
            // is being handled.
            dialogs.queueMsgBox(ui::vbYes);
            click(w->Check1());
            ASSERT_EQ(w->Check1()->checkState(), Qt::Checked);
            w->close();
            settle();
            // The window was closed without its OK, so this checks the table and not the tick: the
            // flag must be stored on all three modules. The filter works because rows() writes a
            // cell as name=value.
            ASSERT_EQ(rows(kModules).filter(QStringLiteral("lock_flag=1")).size(), 3);
        } else {
            // Written straight to the offer's record, so no window or question takes part and the
            // flags on the module rows stay as imported. That is why this lock has a refusal text
            // of its own.
            program->state().OffersDb->execute(QStringLiteral("UPDATE Offerta_propertis SET lock_flag = 1 WHERE Offerta_id = 170"));
        }
    }
    void menu(const char* name)
    {
        program->window().model().runMenuCommand(QLatin1String(name));
        settle();
    }
    // The refusal of Module › Delete for this lock.
    QString refusal() const
    {
        // Read from the program's language texts so that the comparison follows the language in
        // use: 24 when the modules carry the lock, 17 when the offer's record does.
        return common::LangText(program->state(), QStringLiteral("Open_offerta_Form"),
                                GetParam() == Lock::InItsWindow ? 24 : 17);
    }
    static constexpr const char* kModules = "SELECT * FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id";
    static constexpr const char* kElements = "SELECT * FROM Main WHERE Offerta_id = ? ORDER BY Modul_id, Id";
    static constexpr const char* kRecord = "SELECT * FROM Offerta_propertis WHERE Offerta_id = ?";
    // Turns a row into one text such as Modul_id=1|lock_flag=1, so two states of a table compare
    // as plain string lists. Order matters in that comparison, hence the ORDER BY in the queries
    // that return several rows. An offer with no rows gives an empty list.
    QStringList rows(const char* sql, int32_t offer = 170)
    {
        QStringList out;
        auto rs = program->state().OffersDb->openRecordset(QLatin1String(sql), db::RecordsetType::Snapshot, {offer});
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            // The offer's number aside, so that a copy compares with its source.
            for (int i = 1; i < rs->fieldCount(); ++i)
                cells << rs->fieldName(i) + u'=' + rs->value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // Module › New with these numbers (a taken one confirmed), drawn as New leaves it.
    void newModuleIn(int32_t offer, int32_t module)
    {
        menu("mnu_New_Modul");
        auto* dlg = child<drawing::New_Modul_Form>("New_Modul_Form");
        ASSERT_NE(dlg, nullptr);
        type(dlg->Offerta_Text, QString::number(offer));
        type(dlg->Modul_Text, QString::number(module));
        click(dlg->New_command);
        ASSERT_EQ(program->state().CurOfferId, offer);
        ASSERT_EQ(program->state().CurModulId, module);
    }
    // Unlike the child lookups that a path asserts on, a window already gone is no failure here,
    // so a path may call this whether or not its command closed the window.
    void closeChild(const char* name)
    {
        if (QWidget* w = program->childWindow(QLatin1String(name)))
            w->close();
        settle();
    }
    // Looks at top-level items alone. The separator is part of the match, so 17 would not find
    // "170 - ". Gives null when the offer is not listed, which the caller has to check.
    static QTreeWidgetItem* offerItem(QTreeWidget* tree, int32_t offer)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).startsWith(QString::number(offer) + QStringLiteral(" - ")))
                return tree->topLevelItem(i);
        return nullptr;
    }
};

// One command that would write the locked offer 170, tried with 171/1 open.
// Each new module takes a number of its own, so that a path that wrote one
// is seen even after an earlier path did.
struct Path {
    const char* name;
    // Entries that stop after this member take the defaults below: exactly one box, and the
    // offer's record compared as well.
    std::function<void()> run;
    // Refused with Module › Delete's box: the boxes shown, the refusal once
    // among them; 0: a path that goes on without it.
    int boxes = 1;
    bool recordKept = true;  // the offer's own record untouched too
};

TEST_P(LockedOfferPaths, NoCommandWritesTheLockedOffersModules)
{
    const Path paths[] = {
        {"Module › Save as onto a locked module",
         [this] {
             menu("mnu_Modul_Save_as");
             auto* d = child<offers::Open_offerta_Form>("Open_offerta_Form");
             ASSERT_NE(d, nullptr);
             type(d->Text2(), QStringLiteral("170"));
             type(d->Text3(), QStringLiteral("1"));
             click(d->OK_Command());
             // A refused save must not move the program to the target: 171/1 stays the open
             // module.
             EXPECT_EQ(program->state().CurOfferId, 171);
             EXPECT_EQ(program->state().CurModulId, 1);
             closeChild("Open_offerta_Form");
         }},
        {"Module › Save as, a new module of the locked offer",
         [this] {
             menu("mnu_Modul_Save_as");
             auto* d = child<offers::Open_offerta_Form>("Open_offerta_Form");
             ASSERT_NE(d, nullptr);
             type(d->Text2(), QStringLiteral("170"));
             // The offer has modules 1 to 3, so 5 is free and the refusal has to come from the
             // lock on the offer, not from a module already there.
             type(d->Text3(), QStringLiteral("5"));
             click(d->OK_Command());
             EXPECT_EQ(program->state().CurOfferId, 171);
             closeChild("Open_offerta_Form");
         }},
        {"Offer › Import/Export, the locked offer deleted after the question",
         [this] {
             menu("mnu_Oferta_Inport");
             auto* x = child<offers::Export>("Export");
             ASSERT_NE(x, nullptr);
             // Sets the selection of all the items, clearing the others too, so the delete command
             // works on offer 170 alone. The separator keeps a longer number from matching.
             for (int i = 0; i < x->List1()->count(); ++i)
                 x->List1()->item(i)->setSelected(x->List1()->item(i)->text().startsWith(QStringLiteral("170 - ")));
             ASSERT_EQ(x->List1()->selectedItems().size(), 1);
             click(x->DelOfferL());
             EXPECT_EQ(x->List1()->count(), 3);
             closeChild("Export");
         },
         2},
        {"Module › New over a locked module, then Module › Save",
         [this] {
             newModuleIn(170, 1);
             menu("mnu_Modul_Save");
         },
         2},  // the taken number confirmed first
        {"Module › New in the locked offer, then Module › Save",
         [this] {
             // Number 5 is still free because the Save as above was refused. Had that path stored
             // it, New would ask about the taken number and the box count would be two.
             newModuleIn(170, 5);
             menu("mnu_Modul_Save");
         }},
        {"Module › New in the locked offer, then a report run",
         [this] {
             newModuleIn(170, 6);
             const reports::GenReportResult r = program->reportRun().Gen_Report(QStringLiteral("171"), 2, 0, 0, 0, {}, {});
             settle();
             // How far the report got is not the point here, so an incomplete run will do. What
             // counts is that it ran, did not store the open module, and left 170/6 open.
             EXPECT_TRUE(r.status == reports::GenReportResult::Status::Completed ||
                         r.status == reports::GenReportResult::Status::Incomplete)
                 << r.reason.toStdString();
             EXPECT_FALSE(r.userModuleSaved);
             EXPECT_EQ(program->state().CurOfferId, 170);
             EXPECT_EQ(program->state().CurModulId, 6);
         },
         0},
        {"Module › New in the locked offer, then Offert › Order of another offer",
         [this] {
             newModuleIn(170, 7);
             menu("Generate2");
             auto* w = child<reports::Gen_report_string2>("Gen_report_string2");
             ASSERT_NE(w, nullptr);
             QTreeWidgetItem* item = offerItem(w->TreeView1(), 172);
             ASSERT_NE(item, nullptr);
             item->setCheckState(0, Qt::Checked);
             // The signal is emitted directly, so whatever is connected to the press runs without
             // a mouse event.
             Q_EMIT w->Gen_Comm()->pressed();
             settle();
             EXPECT_EQ(w->lastRun().status, reports::ProductionOrderRun::Status::Done);
             EXPECT_EQ(program->state().CurOfferId, 170);
             EXPECT_EQ(program->state().CurModulId, 7);
             closeChild("Gen_report_string2");
         },
         0},
        {"Module › New in the locked offer, then Offer › Price's repricing",
         [this] {
             newModuleIn(170, 8);
             menu("mnu_Offerta_Propertis");
             auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
             ASSERT_NE(w, nullptr);
             // The offer's own record may change in this path, so it is left out of the
             // comparison; the module and element rows must still stay as they were.
             click(w->Gen_Price_Command());
             closeChild("Propertis_Offerta_Form");
         },
         0, false},
        {"Offer › Price's repricing of the locked offer itself",
         [this] {
             ASSERT_TRUE(program->moduleStorage().openModule(170, 1));
             settle();
             // The log keeps growing over the paths, so the count before is taken off. Joining the
             // lines finds the refusal inside a longer line too, which counting in the list would
             // miss.
             const qsizetype before = logged().join(u'\n').count(refusal());
             menu("mnu_Offerta_Propertis");
             auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
             ASSERT_NE(w, nullptr);
             click(w->Gen_Price_Command());
             closeChild("Propertis_Offerta_Form");
             // Its modules are passed over as locked, not priced and then
             // refused one by one.
             EXPECT_EQ(logged().join(u'\n').count(refusal()), before) << logged().join(u'\n').toStdString();
         },
         0, false},
        {"Module › New in the locked offer, then the offer window's OK",
         [this] {
             newModuleIn(170, 9);
             menu("mnu_Offerta_Propertis");
             auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
             ASSERT_NE(w, nullptr);
             click(w->OK_Command());
             closeChild("Propertis_Offerta_Form");
         },
         0, false},
        {"Module › New in the locked offer, then the module price window's OK",
         [this] {
             newModuleIn(170, 10);
             menu("mnu_Modul_Propertis");
             auto* w = child<pricing::Modul_price_form>("Modul_price_form");
             ASSERT_NE(w, nullptr);
             click(w->OK_Command);
             closeChild("Modul_price_form");
         },
         2},  // the window's own notice that nothing was stored follows
        {"Offer › GenFromFile naming the open locked offer",
         [this] {
             ASSERT_TRUE(program->moduleStorage().openModule(170, 1));
             settle();
             // Starts as Built so that the check for Refused can pass only if the run really sets
             // the outcome.
             auto outcome = offers::GenFromFileModel::Outcome::Built;
             ASSERT_NE(runCommands(threeModuleOffer(170), outcome), nullptr);
             EXPECT_EQ(outcome, offers::GenFromFileModel::Outcome::Refused);
             closeChild("GenFromFile");
         }},
        // An offer is never overwritten by a copy: the number taken refuses these.
        {"Offer › Save offer as onto the locked offer",
         [this] {
             menu("mnu_Oferta_SaveAs");
             auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
             ASSERT_NE(save, nullptr);
             offers::SaveOfferAsModel& m = save->model();
             m.TreeView1_NodeClick(1);
             // Nodes are picked by position, so the tag confirms that position 1 is offer 171
             // before the copy is tried.
             ASSERT_EQ(m.nodes[m.selected].tag, QStringLiteral("171"));
             m.TextNewID = QStringLiteral("170");
             EXPECT_FALSE(m.Gen_Comm_MouseDown());
             closeChild("FormSaveOfferAs");
         },
         0},
        {"Offer › Import/Export, a copy back under the locked offer's number",
         [this] {
             menu("mnu_Oferta_Inport");
             auto* x = child<offers::Export>("Export");
             ASSERT_NE(x, nullptr);
             for (int i = 0; i < x->List1()->count(); ++i)
                 x->List1()->item(i)->setSelected(x->List1()->item(i)->text().startsWith(QStringLiteral("171 - ")));
             click(x->Command1());
             ASSERT_EQ(x->List2()->count(), 1);
             x->List2()->item(0)->setSelected(true);
             type(x->Offer_ID_Text(), QStringLiteral("170"));
             click(x->Command4());
             // Still 170, 171 and 172: the copy back neither added an offer nor replaced one.
             EXPECT_EQ(x->List1()->count(), 3);
             closeChild("Export");
         },
         0},
        // The copy keeps the source's locks: its modules are not rebuilt.
        {"Offer › Save offer as of the locked offer",
         [this] {
             menu("mnu_Oferta_SaveAs");
             auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
             ASSERT_NE(save, nullptr);
             offers::SaveOfferAsModel& m = save->model();
             m.TreeView1_NodeClick(0);
             ASSERT_EQ(m.nodes[m.selected].tag, QStringLiteral("170"));
             m.TextNewID = QStringLiteral("173");
             ASSERT_TRUE(m.Gen_Comm_MouseDown());
             EXPECT_EQ(m.notRebuilt, (QList<int32_t>{1, 2, 3}));
             // Comparing 173 with 170 works because rows() leaves the offer number out; lock flags
             // are among the cells compared.
             EXPECT_EQ(rows(kModules, 173), rows(kModules));
             EXPECT_EQ(rows(kElements, 173), rows(kElements));
             closeChild("FormSaveOfferAs");
         },
         0},
    };
    // Without this, an offer with no modules would pass the comparisons below, empty list against
    // empty list.
    ASSERT_EQ(rows(kModules).size(), 3);
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        // Opened again for each path because several of them leave a module of 170 open.
        ASSERT_TRUE(program->moduleStorage().openModule(171, 1));
        settle();
        const qsizetype shown = messages().size();
        // Taken anew for each path, so a record changed by a path that is allowed to do so does
        // not fail the next one.
        const QStringList modules = rows(kModules), elements = rows(kElements), record = rows(kRecord);
        p.run();
        EXPECT_EQ(rows(kModules), modules);
        EXPECT_EQ(rows(kElements), elements);
        if (p.recordKept) {
            EXPECT_EQ(rows(kRecord), record);
        }
        // Boxes from the set-up and earlier paths are cut off. With two boxes expected, as for New
        // over a taken number, one must be the refusal word for word; with 0, other boxes may
        // appear but not the refusal.
        const QStringList boxes = messages().mid(shown);
        if (p.boxes) {
            EXPECT_EQ(boxes.size(), p.boxes) << boxes.join(u'\n').toStdString();
            EXPECT_EQ(boxes.count(refusal()), 1);
        } else {
            EXPECT_FALSE(boxes.contains(refusal())) << boxes.join(u'\n').toStdString();
        }
        // An answer left in the queue would mean an expected question never came, and it could
        // answer a box of a later path.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedOfferPaths, ::testing::Values(Lock::InItsWindow, Lock::ByItsRecord),
                         [](const ::testing::TestParamInfo<Lock>& i) {
                             // Becomes the last part of the test's name, where the framework
                             // accepts letters, digits and underscores but no spaces.
                             return i.param == Lock::InItsWindow ? "InItsWindow" : "ByItsRecord";
                         });

}  // namespace locked_offer_paths_test
}  // namespace vx::shell::test
