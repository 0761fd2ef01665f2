// The commands that put another module into the work database (Module >
// Open, Module > New, a document run that puts the user's module back, the
// offer copy, a command file), stopped at each of their writes: once by a
// kill (a copy of the work database as a kill at that write leaves it, read
// as the next start reads it) and once by a write that fails. Whatever the
// point, the module the program shows and the one the next start brings
// back are one module whole, the one before the command or the one after
// it: its numbers, its rows and its undo position together, never the rows
// of one under the record of the other.

#include "workstation_fixture.h"

#include "drawing/tools_palette.h"
#include "geometry/working_session.h"
#include "model/edit_context.h"
#include "model/module_marks.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "offers/windows/FormSaveOfferAs.h"
#include "offers/windows/GenFromFile.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/write_fault.h"
#include "platform/settings/settings_store.h"
#include "shell/module_storage_shell.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace vx::shell::test {
namespace {

// A module as the program or a start finds it.
struct Module {
    int32_t offer = 0, modul = 0;
    model::Construction::Rows rows;
    int32_t undoPos = 0, undoCount = 0;
    QString client;
    bool operator==(const Module&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Module& m)
{
    return os << "module " << m.offer << '/' << m.modul << ", " << m.rows.size() << " rows, undo " << m.undoPos
              << " of " << m.undoCount << ", client '" << m.client.toStdString() << "'";
}

class WholeModuleSteps : public WorkstationFixture {
public:
    using ProgramFixture::dialogs;
    using ProgramFixture::folder;
    using ProgramFixture::program;
    using WorkstationFixture::child;

    // A stored module (41/1), then the user's module beside it: a frame
    // saved, then a mullion not yet saved (two undo steps).
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(importCommands(oneWindowOffer(41)));
        settle();
        newModule("1200", "1500");
        ASSERT_FALSE(program->state().CurOfferId == 41 && program->state().CurModulId == 1);
        OptionsPanel* panel = program->window().model().peers().optionsPanel;
        ASSERT_NE(panel, nullptr);
        panel->setModeTab(model::ModeManual);
        panel->ModeTab_Click(0);
        model::EditContext& e = session().edit();
        e.DBCombo_Frame = QStringLiteral("VF7001");
        e.DBCombo_Beam = QStringLiteral("VM7201");
        use(drawing::FRAME, 600, 750);
        menu("mnu_Modul_Save");
        type(palette()->box(drawing::BoxV_Beam), QStringLiteral("600"));
        click(palette()->button(drawing::V_BEAM));
        clickAt(600, 750);
        ASSERT_TRUE(session().construction().contains(6));
        ASSERT_GE(session().working().snapshots().UndoCount, 2);
    }
    void TearDown() override
    {
        db::observeWrites({});
        db::failNthWrite(0);
        WorkstationFixture::TearDown();
    }
    void menu(const char* name)
    {
        program->window().model().runMenuCommand(QLatin1String(name));
        settle();
    }
    // The open module as the program holds it; Working_table must hold its rows.
    Module shown()
    {
        const common::ProgramState& st = program->state();
        model::Construction table;
        model::loadWorkingTable(*st.WorkDb, table);
        EXPECT_TRUE(table.rows == session().construction().rows) << "Working_table holds other rows than the drawing";
        const auto& undo = session().working().snapshots();
        return {st.CurOfferId, st.CurModulId, session().construction().rows, undo.UndoPos, undo.UndoCount,
                st.OfferRec.Client_name};
    }
    // The module the next start brings back from a copy of the work database.
    Module nextStart(const QString& copy)
    {
        auto work = db::Database::open(copy);
        QTemporaryDir dir;
        settings::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        common::UserSettings settings(store, nullptr);
        model::StorageContext ctx{*work, nullptr, settings, {}, {}, {}, nullptr, {}, {}, false};
        model::ModuleSession s;
        const model::RecoveryOutcome outcome = model::Modul_propertis_Recovery_load(ctx, s);
        if (outcome != model::RecoveryOutcome::Restored && outcome != model::RecoveryOutcome::WithoutOffer)
            return {};
        model::Construction rows;
        model::loadWorkingTable(*work, rows);
        return {s.CurOfferId(), s.CurModulId(), rows.rows, s.UndoPos, s.UndoCount, s.offer.Client_name};
    }
    Module nextStart()
    {
        const QString copy = copies.filePath(QStringLiteral("now-%1.mdb").arg(++copied));
        db::backupDatabase(program->state().WorkDbPath, copy);
        return nextStart(copy);
    }

    QTemporaryDir copies;
    int copied = 0;
};

// What a command leaves: the module before it, the module after it, or
// (a run) the user's module again, with its undo history or without.
enum class Ends { BeforeOrAfter, UserModuleBack };

// The user's module, with its undo history or, once a run opened a module of
// its own, without.
bool userModuleBack(const Module& m, const Module& user)
{
    Module withHistory = m;
    withHistory.undoPos = user.undoPos;
    withHistory.undoCount = user.undoCount;
    return withHistory == user && (m == user || (m.undoPos == 0 && m.undoCount == 0));
}

struct Step {
    const char* name;
    Ends ends;
    // A command file draws on in the module it made: stopped later, that
    // module comes back with the rows of a later step (a drawing command
    // that fails is told and the file goes on).
    bool drawsOn = false;
    // Given before the stopped command, and again before each try.
    std::function<void(WholeModuleSteps&)> prepare;
    // The command; true when it reports done.
    std::function<bool(WholeModuleSteps&)> run;
};

const Step kSteps[] = {
    {"ModuleOpen", Ends::BeforeOrAfter, false, nullptr,
     [](WholeModuleSteps& t) { return t.program->moduleStorage().openModule(41, 1); }},
    {"ModuleNew", Ends::BeforeOrAfter, false,
     [](WholeModuleSteps& t) {
         if (t.child<drawing::New_Modul_Form>("New_Modul_Form"))
             return;
         t.dialogs.queueMsgBox(ui::vbNo);  // the open module is not saved first
         t.menu("mnu_New_Modul");
         auto* dlg = t.child<drawing::New_Modul_Form>("New_Modul_Form");
         ASSERT_NE(dlg, nullptr);
         type(dlg->L_Dim_Text, QStringLiteral("900"));
         type(dlg->H_Dim_Text, QStringLiteral("1000"));
     },
     [](WholeModuleSteps& t) {
         click(t.child<drawing::New_Modul_Form>("New_Modul_Form")->New_command);
         return t.child<drawing::New_Modul_Form>("New_Modul_Form") == nullptr;
     }},
    {"OfferDocument", Ends::UserModuleBack, false,
     [](WholeModuleSteps& t) {
         // The frame alone is priced with missing items: a document is made
         // of it all the same.
         const common::ProgramState& st = t.program->state();
         ASSERT_TRUE(catalogue::Set_IsErrors(*st.OffersDb, st.CurOfferId, st.CurModulId, 0));
     },
     [](WholeModuleSteps& t) {
         t.dialogs.queueMsgBox(ui::vbNo);  // made without saving the open module first
         t.menu("mnu_Offer_export1");
         return true;
     }},
    {"OfferSaveAs", Ends::UserModuleBack, false,
     [](WholeModuleSteps& t) {
         if (!t.child<offers::FormSaveOfferAs>("FormSaveOfferAs")) {
             t.dialogs.queueMsgBox(ui::vbNo);
             t.menu("mnu_Oferta_SaveAs");
         }
         auto* w = t.child<offers::FormSaveOfferAs>("FormSaveOfferAs");
         ASSERT_NE(w, nullptr);
         type(w->findChild<QLineEdit*>(QStringLiteral("TextNewID")), QStringLiteral("900"));
     },
     [](WholeModuleSteps& t) {
         click(t.child<offers::FormSaveOfferAs>("FormSaveOfferAs")->findChild<QPushButton*>(QStringLiteral("Gen_Comm")));
         return true;
     }},
    {"CommandFile", Ends::BeforeOrAfter, true,
     [](WholeModuleSteps& t) {
         const QString path = t.folder.writeFile(
             QStringLiteral("commands.txt"),
             QByteArray("[OFFER]\r\nOFFER=77\r\nCLIENT=Hanna Corv\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=1000\r\n"
                        "HEIGHT=1000\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\n"
                        "FRAME(500;500)\r\n"));
         t.menu("mnuOfferGenFromFile");
         auto* w = t.child<offers::GenFromFile>("GenFromFile");
         ASSERT_NE(w, nullptr);
         t.dialogs.queueText(path);
         click(w->Open_List2());
         ASSERT_EQ(w->model().TextOffNo, QStringLiteral("77"));
         t.dialogs.queueMsgBox(ui::vbNo);  // the open module is not saved first
     },
     [](WholeModuleSteps& t) {
         return t.child<offers::GenFromFile>("GenFromFile")->model().CommandImport_Click() ==
                offers::GenFromFileModel::Outcome::Built;
     }},
};

class EachStep : public WholeModuleSteps, public ::testing::WithParamInterface<int> {};

TEST_P(EachStep, StoppedAtAnyWriteOneModuleIsShownAndComesBackWhole)
{
    const Step& c = kSteps[GetParam()];
    const Module before = shown();
    ASSERT_EQ(nextStart(), before);
    auto prepare = [&] {
        if (c.prepare)
            c.prepare(*this);
    };
    // A run may end without the user's undo history; a command that was
    // not done leaves everything as it was.

    // Each write fails in turn, until the command is done with none failing.
    Module after;
    bool done = false;
    for (int64_t n = 1; n < 1000 && !done; ++n) {
        SCOPED_TRACE(n);
        prepare();
        ASSERT_FALSE(HasFatalFailure());
        settle();
        db::failNthWrite(n);
        done = c.run(*this);
        settle();
        const bool failed = db::writesCounted() >= n;
        db::failNthWrite(0);
        const Module now = shown();
        const Module next = nextStart();
        EXPECT_EQ(next, now) << "the next start brings back another module than the one shown";
        if (c.ends == Ends::UserModuleBack) {
            EXPECT_TRUE(userModuleBack(now, before)) << now;
            done = !failed;
        } else if (done) {
            // (A command file's drawing command tells its own failure.)
            EXPECT_TRUE(!failed || c.drawsOn) << "a failed write was reported as done";
            after = now;
        } else if (!(c.drawsOn && now.offer != before.offer)) {
            EXPECT_EQ(now, before);
        }
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(done);
    if (c.ends == Ends::BeforeOrAfter) {
        EXPECT_NE(after.offer * 1000 + after.modul, before.offer * 1000 + before.modul);
        EXPECT_FALSE(after.rows == before.rows);
    }
}

TEST_P(EachStep, KilledAtAnyWriteTheNextStartBringsBackOneModuleWhole)
{
    const Step& c = kSteps[GetParam()];
    if (c.prepare)
        c.prepare(*this);
    ASSERT_FALSE(HasFatalFailure());
    settle();
    const Module before = shown();
    // What a kill at each write leaves: the work database as committed then.
    QStringList killed;
    bool copying = false;
    db::observeWrites([&](int64_t n) {
        if (copying)
            return;
        copying = true;
        const QString copy = copies.filePath(QStringLiteral("killed-%1.mdb").arg(n));
        db::backupDatabase(program->state().WorkDbPath, copy);
        killed << copy;
        copying = false;
    });
    db::failNthWrite(0);
    const bool done = c.run(*this);
    settle();
    db::observeWrites({});
    ASSERT_TRUE(done);
    const Module after = shown();
    EXPECT_EQ(nextStart(), after);
    ASSERT_FALSE(killed.isEmpty());

    for (const QString& copy : std::as_const(killed)) {
        SCOPED_TRACE(copy.toStdString());
        const Module next = nextStart(copy);
        if (c.ends == Ends::UserModuleBack) {
            EXPECT_TRUE(userModuleBack(next, before)) << next;
        } else if (c.drawsOn && next.offer == after.offer && next.modul == after.modul) {
            // A command file draws on in its module after making it: the rows
            // of a later step, never the user's.
            EXPECT_FALSE(next.rows == before.rows) << next;
            EXPECT_EQ(next.client, after.client) << next;
        } else {
            EXPECT_EQ(next, before);
        }
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, EachStep, ::testing::Range(0, int(std::size(kSteps))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kSteps[info.param].name); });

}  // namespace
}  // namespace vx::shell::test
