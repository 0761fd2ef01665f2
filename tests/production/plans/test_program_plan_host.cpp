/*
 * Runs the cutting plan and urban exports through a ProgramPlanHost that sits on real databases, a
 * settings store and a message log inside a temporary folder, with dialog answers taken from a
 * queue. The fixture fills the program state first, then builds the log and the host over it. A
 * test inserts Report rows into WorkDb, calls an export with programPlanContext, and checks the
 * returned status, the files on disk or the messages that reached ErrorLog.
 */
#include "production/plans/program_plan_host.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "production/plans/machine_exports.h"
#include "production/plans/plan_file.h"
#include "plans_fixture.h"

#include <gtest/gtest.h>

using namespace vx::production;

namespace program_plan_host_tests {

// The program's own settings, log, shipped language texts and store.
struct ProgramHostFixture {
    // Declaration order matters: store needs the folder's path, settings needs store and dialogs,
    // and destruction runs backwards, so host and log go before the state and settings they were
    // built on.
    vx::test::TempProgramFolder folder;
    vx::settings::SettingsStore store{folder.settingsPath()};
    vx::ui::ScriptedDialogs dialogs;
    vx::common::UserSettings settings{store, &dialogs};
    vx::common::ProgramState state;
    std::unique_ptr<vx::common::MessageLog> log;
    std::unique_ptr<ProgramPlanHost> host;
    vx::store::StockLengthBoxes boxes{true, 6000, 300};

    ProgramHostFixture()
    {
        state.setProgramFolder(folder.path());
        auto make = [this](vx::database::DbKind kind, const QString& path) {
            vx::database::createEmptyDatabase(kind, path);
            return vx::db::Database::open(path);
        };
        state.WorkDb = make(vx::database::DbKind::Work, state.WorkDbPath);
        state.ErrorLogRs = state.WorkDb->openRecordset(QStringLiteral("ErrorLog"), vx::db::RecordsetType::Dynaset);
        state.LangDb = make(vx::database::DbKind::Language, state.LangDbPath);
        // The texts go into the language database first, because LanguageTexts is built from that
        // database on the next line.
        vx::common::loadLanguageTexts(*state.LangDb);
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
        state.CatalogDb = make(vx::database::DbKind::Catalog, folder.filePath(QStringLiteral("catalog.mdb")));
        state.OffersDb = make(vx::database::DbKind::Offers, folder.filePath(QStringLiteral("offers.mdb")));
        state.StoreDb = make(vx::database::DbKind::Store, folder.filePath(QStringLiteral("store.mdb")));
        state.ReportTitle = QStringLiteral("125(1)");
        log = std::make_unique<vx::common::MessageLog>(state, settings);
        // The callback reads boxes through this when it is called, so a change a test makes to
        // boxes after construction reaches later calls.
        host = std::make_unique<ProgramPlanHost>(state, settings, *log, &dialogs, [this] { return boxes; });
        QDir(folder.path()).mkpath(QStringLiteral("Optimizations"));
        QDir(folder.path()).mkpath(QStringLiteral("centre"));
        settings.SaveStatusSetting(QStringLiteral("CentMachineFolder"), folder.filePath(QStringLiteral("centre")));
    }

    // Reads the stored rows in Id order, so last() is the one with the highest Id; going through
    // SQL shows that a message reached the table, not just the log object.
    QStringList events() const
    {
        QStringList out;
        auto rs = state.WorkDb->openRecordset(QStringLiteral("SELECT Message FROM ErrorLog ORDER BY Id"),
                                              vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
};

TEST(ProgramPlanHost, PlanFileWithTheShippedTextsAndTheProgramsSettings)
{
    ProgramHostFixture f;
    // Group G becomes the _G suffix of the file name, and F70 with one bar of 6000 becomes the
    // line "F70 - 1x6000mm".
    f.state.WorkDb->execute(QStringLiteral("INSERT INTO Report (s14, s0, a3, a0, A1, m1) VALUES ('G', 'F70', 6000, 0, 1, '')"));
    const PlanFileResult r = SaveOptinizationIn_opt(programPlanContext(f.state, *f.host), -1, 1, QString());
    ASSERT_EQ(r.status, PlanStatus::Written) << f.events().join(u'\n').toStdString();
    EXPECT_EQ(r.lastName, QDir(f.folder.filePath(QStringLiteral("Optimizations"))).filePath(QStringLiteral("125(1)_G.opt")));
    EXPECT_TRUE(vx::test::plans::PlansFixture::read(r.lastName).startsWith("\"Cutting plan:125(1)\r\nF70\r\n; F70 - 1x6000mm:  "));
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("LastOptimisation"), QString()).toString(), r.lastName);
    ASSERT_FALSE(f.events().isEmpty());
    EXPECT_TRUE(f.events().last().contains(QStringLiteral("Cutting plan saved: ") + r.lastName)) << f.events().last().toStdString();
}

TEST(ProgramPlanHost, TheSaveDialogAndItsCancel)
{
    ProgramHostFixture f;
    f.state.WorkDb->execute(QStringLiteral("INSERT INTO Report (s14, s0, a3, a0, A1, m1) VALUES ('G', 'F70', 6000, 0, 1, '')"));
    // The group suffix goes in before the extension: the answer mine.opt is written as mine_G.opt.
    f.dialogs.queueText(f.folder.filePath(QStringLiteral("Optimizations/mine.opt")));
    PlanFileResult r = SaveOptinizationIn_opt(programPlanContext(f.state, *f.host), 0, 1, QString());
    EXPECT_EQ(r.status, PlanStatus::Written);
    EXPECT_TRUE(QFile::exists(f.folder.filePath(QStringLiteral("Optimizations/mine_G.opt"))));
    // A null string is the answer of a cancelled dialog.
    f.dialogs.queueText(QString());
    r = SaveOptinizationIn_opt(programPlanContext(f.state, *f.host), 0, 1, QString());
    EXPECT_EQ(r.status, PlanStatus::Cancelled);
}

TEST(ProgramPlanHost, RemnantLabelsFollowTheStoresShortestPiece)
{
    ProgramHostFixture f;
    QDir(f.folder.path()).mkpath(QStringLiteral("Config"));
    f.folder.writeFile(QStringLiteral("Config/etk.etk"), "<ETNO>\r\n");
    f.folder.writeFile(QStringLiteral("Config/etk_offcut.etk"), "R<PRLEN>\r\n");
    // With a shortest piece of 600 for this profile, the rest of 500 gets no label and the rest of
    // 700 gets R700.
    f.state.StoreDb->execute(QStringLiteral("INSERT INTO nomen (nom_N, min_size) VALUES ('P1(white)', 600)"));
    f.state.WorkDb->execute(QStringLiteral("INSERT INTO Report1 (s0, s15) VALUES ('P1(white)', 'x')"));
    for (int a0 : {500, 700})
        f.state.WorkDb->execute(QStringLiteral("INSERT INTO Report (s14, s0, a3, a0, A1, m1) VALUES "
                                               "('U;1002;', 'P1(white)', 6000, ?, 1, '1000mm/90/90(1/2/3/1/0/0/0/0/0/0/0);  ')"),
                                {a0});
    ASSERT_EQ(ExportUrbanMachineFile(programPlanContext(f.state, *f.host), QStringLiteral("JOB")), PlanStatus::Written)
        << f.events().join(u'\n').toStdString();
    // The piece number runs on across the two bars, and an empty line closes the file.
    EXPECT_EQ(vx::test::plans::PlansFixture::read(f.folder.filePath(QStringLiteral("centre/JOB.etk"))),
              QByteArray("0001\r\n0002\r\nR700\r\n\r\n"));
}

}  // namespace program_plan_host_tests
