/*
 * Runs the main window's commands for the manual and web pages, saving the open module, the search
 * for ids shared between catalogue tables, and the check and choice of the four databases. A
 * command that would replace the open module or end the program first calls askSaveOpenModule and
 * goes on unless it returns vbCancel. A save passes through the lock checks, the construction
 * test, the pricing and the storage step, which are callbacks that may be unset. Its failures meet
 * in tellNotSaved, which picks one way to tell the user. The steps share the program state, whose
 * error count and failed-step flag decide how a save is reported.
 */
#include "shell/main_commands.h"

#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "database/program_folder.h"
#include "database/structure_upgrade.h"
#include "model/module_storage.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings/settings_store.h"
#include "platform/system/system_services.h"
#include "platform/ui/dialogs.h"
#include "shell/main_form_peers.h"
#include "shell/startup.h"

#include <QDir>
#include <QFileInfo>

namespace vx::shell {

using vx::db::Database;

namespace {

// One row describes one database. The member pointers name its fields in ProgramState, so the same
// code serves all four kinds. Two vocabularies must be kept apart: kindWord is compared with the
// word stored in the database itself, testKind with the answers of databaseMarkerKind and
// TestDatabases, as in "Offerts" against "offers".
struct DbCode {
    std::unique_ptr<Database> vx::common::ProgramState::*db;
    QString vx::common::ProgramState::*path;
    const char* kindWord;
    const char* key;
    const char* title;
    const char* testKind;
};

// Codes count from 1, so code 3 gives codes[2], the glazing row. Codes such as 0 or 5 give null,
// which callers must check before they use the row. The order of the table is therefore part of
// its meaning.
const DbCode* dbCode(int code)
{
    using S = vx::common::ProgramState;
    static const DbCode codes[] = {
        {&S::CatalogDb, &S::CatalogDbPath, "Vexlan", vx::database::kCatalogDbKey, " Select Vexlan Database ", "catalog"},
        {&S::OffersDb, &S::OffersDbPath, "Offerts", vx::database::kOffersDbKey, " Select Offerts Database ", "offers"},
        {&S::GlazingDb, &S::GlazingDbPath, "Glasses", vx::database::kGlazingDbKey, " Select Glazing Database ", "glasses"},
        {&S::StoreDb, &S::StoreDbPath, "Sklad", vx::database::kStoreDbKey, " Select Store Database ", "store"},
    };
    return code >= 1 && code <= 4 ? &codes[code - 1] : nullptr;
}

}  // namespace

MainCommands::MainCommands(ShellContext ctx, vx::sys::DesktopOpener& opener) : m_ctx(ctx), m_opener(opener) {}

// A refusal by the opener and an exception both come back as false, so the caller has a single
// failure to handle.
bool MainCommands::Openpdf(const QString& path)
{
    try {
        return m_opener.open(path);
    } catch (...) {
        return false;
    }
}

bool MainCommands::OpenBrowser(const QString& address)
{
    QString a = address;
    if (!a.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        a = QStringLiteral("http://") + a;
    try {
        return m_opener.open(a);
    } catch (...) {
        return false;
    }
}

// Joins the host from the settings with a path that must bring its own leading slash. An empty
// result means that no host is set, and callers test for it before opening a browser.
QString MainCommands::webPage(const QString& path) const
{
    // Read without writing a default back: there is no host to write.
    QString host = m_ctx.settings.store()
                       .getSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"),
                                   QString::fromLatin1(kWebHostKey))
                       .trimmed();
    // Stripped before the test for empty, so a setting of "/" counts as no host, and "host//" with
    // "/forum" joins as "host/forum" without doubled slashes.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    if (host.isEmpty())
        return QString();
    if (!host.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        host = QStringLiteral("https://") + host;
    return host + path;
}

// Tries the manual in the program folder first, then the documentation page, and explains where a
// manual belongs when there is neither.
void MainCommands::mnu_help_manual_Click()
{
    try {
        const QString name = m_ctx.state.LangIndex == 1 ? QStringLiteral("Vexlan_bg.chm") : QStringLiteral("Vexlan_en.chm");
        const QString path = QDir(m_ctx.state.ProgramFolder).filePath(name);
        if (QFileInfo::exists(path)) {
            if (!Openpdf(path))
                m_ctx.dialogs.msgBox(QStringLiteral("No application on this computer opens the manual %1.")
                                         .arg(QDir::toNativeSeparators(path)),
                                     vx::ui::vbOKOnly + vx::ui::vbExclamation, QStringLiteral("Vexlan"));
            // An installed manual ends the command even when no application opens it; the web page
            // is offered only when the file is absent.
            return;
        }
        const QString docs = webPage(QStringLiteral("/download/documentation"));
        if (docs.isEmpty()) {
            m_ctx.dialogs.msgBox(QStringLiteral("No help file is installed with this copy of Vexlan, so there is no manual "
                                                "to open. A manual copied into the program folder as %1 opens here.")
                                     .arg(QDir::toNativeSeparators(path)),
                                 vx::ui::vbOKOnly + vx::ui::vbInformation, QStringLiteral("Vexlan"));
            return;
        }
        if (m_ctx.dialogs.msgBox(mainText(m_ctx, 130), vx::ui::vbYesNo + vx::ui::vbQuestion, QStringLiteral("Vexlan")) == vx::ui::vbYes)
            OpenBrowser(docs);
    } catch (...) {
    }
}

void MainCommands::tellNoWebHost()
{
    m_ctx.dialogs.msgBox(QStringLiteral("No web address of the maker is set for this installation (the setting \"%1\").")
                             .arg(QLatin1String(kWebHostKey)),
                         vx::ui::vbOKOnly + vx::ui::vbInformation, QStringLiteral("Vexlan"));
}

void MainCommands::mnu_help_website_Click()
{
    try {
        const QString page = webPage(QString());
        if (page.isEmpty())
            tellNoWebHost();
        else
            OpenBrowser(page);
    } catch (...) {
        m_ctx.log.LogMessage(QStringLiteral("Error mnu_help_website_Click"), QString(), 0, true);
    }
}

void MainCommands::mnuAdmin_ZelmarSupport_Click()
{
    try {
        const QString page = webPage(QStringLiteral("/forum"));
        if (page.isEmpty())
            tellNoWebHost();
        else
            OpenBrowser(page);
    } catch (...) {
    }
}

// Returns 0 when there was nothing to ask, vbYes when the module was saved, vbNo when its changes
// may be dropped and vbCancel when the caller must stop. A save that did not succeed also gives
// vbCancel.
int MainCommands::askSaveOpenModule()
{
    const vx::common::ProgramState& st = m_ctx.state;
    // Entries typed into open windows but not yet applied count as unsaved work, even when the
    // module itself has no changes.
    const bool typed = windowEditsPending && windowEditsPending();
    if (!(st.CurOfferId > 0 && st.CurModulId > 0) || !openModule || (!openModule->unsaved() && !typed))
        return 0;
    if (openModule->locked() && openModule->unsaved()) {
        // No save stores it under its numbers: its work is kept only under
        // others. Yes opens Module > Save as, and the command waits for it.
        const int answer = m_ctx.log.MsgBoxOrLog(mainText(m_ctx, kTextLockedModuleQuestion),
                                                 vx::ui::vbYesNoCancel + vx::ui::vbExclamation, vx::ui::vbCancel);
        if (answer == vx::ui::vbNo)
            return vx::ui::vbNo;
        if (answer == vx::ui::vbYes && saveModuleAs)
            saveModuleAs();
        // Cancel is returned after Save as too, so the calling command ends here whatever was done
        // there and has to be started again.
        return vx::ui::vbCancel;
    }
    // Silent, the work is saved rather than lost.
    const int answer =
        m_ctx.log.MsgBoxOrLog(mainText(m_ctx, 75), vx::ui::vbYesNoCancel + vx::ui::vbQuestion, vx::ui::vbYes);
    // Any answer other than Yes or No is taken as Cancel, which keeps the module open.
    if (answer != vx::ui::vbYes)
        return answer == vx::ui::vbNo ? vx::ui::vbNo : vx::ui::vbCancel;
    // The windows' OK saves the module with what they hold.
    if (typed && applyWindowEdits && !applyWindowEdits())
        return vx::ui::vbCancel;
    // Applying the window edits may already have saved the module, so its mark is read again to
    // avoid a second save.
    if (openModule->unsaved() && saveModule)
        saveModule();
    // saveModule returns nothing, so the module's own mark is the proof. If it is still unsaved,
    // the save failed or was refused, and Cancel keeps the caller from dropping the work.
    return openModule->unsaved() ? vx::ui::vbCancel : vx::ui::vbYes;
}

// Hands over to the administration program and ends this one. The order matters: the save question
// comes first, and endProcess runs only after the other program has started, so a failed start
// leaves this program running and returns false.
bool MainCommands::mnu_Options_Click()
{
    try {
        if (askSaveOpenModule() == vx::ui::vbCancel)
            return false;
        QString error;
        if (!m_ctx.system.startProgram(m_ctx.system.adminProgramPath(), {QStringLiteral("0"), QStringLiteral("1")}, &error))
            throw std::runtime_error(error.toStdString());
    } catch (...) {
        m_ctx.log.LogMessage(QStringLiteral("Error mnu_Options_Click"), QString(), 0, true);
        return false;
    }
    if (endProcess)
        endProcess();
    return true;
}

void MainCommands::testConstructionForSave()
{
    if (saveSteps.TestConstruction && vx::common::MessageLog::switchOn(m_ctx.settings, QStringLiteral("ConstructionTest")))
        saveSteps.TestConstruction();
}

// The branches run from the strongest reason not to save to the save itself: no storage step, an
// unreadable lock, a lock, then the real work. They are branches rather than early returns, so
// that each one still reaches the end, where the busy state and CurAction are cleared.
void MainCommands::mnu_Modul_Save_Click()
{
    vx::common::ProgramState& st = m_ctx.state;
    auto busy = [this](bool b) {
        if (setBusy)
            setBusy(b);
    };
    auto run = [](const std::function<void()>& step) {
        if (step)
            step();
    };
    busy(true);
    try {
        if (st.CurModulId > 0 && st.CurOfferId > 0) {
            st.CurAction = vx::common::makeCurAction(QStringLiteral("Modul_Save"));
            if (!saveSteps.Modul_save) {
                // Without the storage nothing would be saved: no "OK" for it.
                m_ctx.log.LogMessage(notAvailableText(), QString(), 5000, false);
            } else if (const QString unread = openModule ? openModule->lockUnread() : QString(); !unread.isEmpty()) {
                // A lock that cannot be read is no lock, and no save either:
                // the step ends with the reason, before anything is priced.
                m_ctx.log.LogMessage(unread, QString(), 0, true, QStringLiteral("Modul_save"));
                tellNotSaved(unread);
            } else if (openModule && openModule->locked()) {
                const QString refusal = openModule->lockRefusal();
                m_ctx.log.MsgBoxOrLog(refusal.isEmpty() ? mainText(m_ctx, 74) : refusal,
                                      vx::ui::vbOKOnly + vx::ui::vbExclamation, vx::ui::vbNo);
            } else {
                // What the test, the pricing and the storage report from here on
                // decides "OK" or "Error" and the module's mark.
                st.resetLogState();
                testConstructionForSave();
                run(saveSteps.Calc_Modul_price);
                // A module priced as it is stored is saved by no one: the
                // settings go on naming the module saved last.
                if (!saveSteps.writesNothing || !saveSteps.writesNothing()) {
                    m_ctx.settings.SaveStatusSetting(QStringLiteral("Last offer"), st.CurOfferId);
                    m_ctx.settings.SaveStatusSetting(QStringLiteral("Last module"), st.CurModulId);
                }
                // A disk or database that failed ends the save where it
                // failed: nothing after it would be stored either.
                QString failure;
                // Stays false when the test or the pricing has already met a failed disk or
                // database. Modul_save is then skipped, and tellNotSaved below still reports the
                // module as not saved.
                bool stored = false;
                if (!m_ctx.log.stepFailed()) {
                    // Set to -1 only while Modul_save runs. An exception jumps over the reset two
                    // lines on, which is why both handlers below set it to 0 as well.
                    ModulBusy = -1;
                    stored = saveSteps.Modul_save(failure);
                    ModulBusy = 0;
                }
                run(saveSteps.RefreshForm);
                // This result is separate from stored: a module with construction errors can be
                // stored, and is then logged as "Error" without the not-saved message.
                m_ctx.log.LogEvent(st.ErrorCount != 0 ? QStringLiteral("Error") : QStringLiteral("OK"), QString());
                // The error count goes to the module only while no step has failed, since this
                // write would need the same storage.
                if (saveSteps.Set_IsErrors && !m_ctx.log.stepFailed())
                    saveSteps.Set_IsErrors(st.CurOfferId, st.CurModulId, st.ErrorCount);
                if (!stored)
                    tellNotSaved(failure);
            }
        }
    } catch (const std::exception& e) {
        // No save stays under way after a failed one.
        ModulBusy = 0;
        const QString line = mainText(m_ctx, vx::model::kTextModuleNotSaved) + QString::fromLocal8Bit(e.what());
        const auto* dbe = dynamic_cast<const vx::db::DbError*>(&e);
        // A storage failure is not logged here as an ordinary error; tellNotSaved has its own
        // message for a failed step.
        if (!dbe || !dbe->isStorageFailure())
            m_ctx.log.LogMessage(line, QString(), 0, true, QStringLiteral("mnu_Modul_Save_Click"));
        tellNotSaved(line);
    } catch (...) {
        ModulBusy = 0;
        const QString line = mainText(m_ctx, vx::model::kTextModuleNotSaved);
        m_ctx.log.LogMessage(line, QString(), 0, true, QStringLiteral("mnu_Modul_Save_Click"));
        tellNotSaved(line);
    }
    busy(false);
    st.CurAction.clear();
}

// Remembers which window started the save for as long as it runs. If "B" saves while a save from
// "A" is under way, the name stays "A" during and after the inner save, and only the outermost
// call sets it back to empty.
void MainCommands::saveFromWindow(const QString& window)
{
    // A save started while another runs keeps the outer one's window.
    const QString outer = m_savingWindow;
    if (outer.isEmpty())
        m_savingWindow = window;
    mnu_Modul_Save_Click();
    m_savingWindow = outer;
}

// Takes the reason to show; an empty one is replaced by the general not-saved text. A failed
// storage step comes before the batch check, so it goes to tellStepFailure even in a batch.
void MainCommands::tellNotSaved(const QString& failure)
{
    // A disk or database that failed: the step's one box says so, what was
    // not saved and what to do.
    if (m_ctx.log.stepFailed()) {
        m_ctx.log.tellStepFailure(mainText(m_ctx, vx::model::kTextModuleNotSaved) +
                                  vx::common::MessageLog::storageFailureReason(vx::db::lastStorageFailure()) +
                                  QStringLiteral("\r\n\r\n") + mainText(m_ctx, vx::model::kTextModuleStaysOpen));
        return;
    }
    // A batch of command files has no one to read a box: the log has it.
    if (m_ctx.state.AutomaticExportMode == 1)
        return;
    const QString reason = failure.isEmpty() ? mainText(m_ctx, vx::model::kTextModuleNotSaved) : failure;
    m_ctx.log.MsgBoxOrLog(reason + QStringLiteral("\r\n\r\n") + mainText(m_ctx, vx::model::kTextModuleStaysOpen),
                          vx::ui::vbOKOnly + vx::ui::vbCritical);
}

// Looks for ids that occur in more than one of the tables Frame, wing, Beam and Accessories. The
// results are collected first and logged afterwards, so the heading stands above them.
void MainCommands::mnu_DR_Click()
{
    struct Pair {
        const char* first;
        const char* second;
        const char* from;
        int message;
    };
    // The six rows are all the pairs that four tables can form. The third name must be one of the
    // row's two tables; the last row gives "SELECT Beam.id FROM Accessories INNER JOIN Beam ON
    // Accessories.id = Beam.id".
    static const Pair pairs[] = {
        {"Frame", "Beam", "Frame", 67},      {"Frame", "wing", "Frame", 68},
        {"wing", "Beam", "wing", 69},        {"Frame", "Accessories", "Frame", 70},
        {"wing", "Accessories", "wing", 71}, {"Accessories", "Beam", "Beam", 72},
    };
    vx::common::MessageLog& log = m_ctx.log;
    // The heading is no error; each shared id is one. What the pairs before
    // a failure found is told before the failure.
    QStringList found;
    QString failure;
    try {
        Database* db = m_ctx.state.CatalogDb.get();
        if (!db)
            throw std::runtime_error("the catalogue is not open");
        for (const Pair& p : pairs) {
            // Fixed table names only; no value enters the statement.
            const QString sql = QStringLiteral("SELECT %3.id FROM %1 INNER JOIN %2 ON %1.id = %2.id")
                                    .arg(QLatin1String(p.first), QLatin1String(p.second), QLatin1String(p.from));
            auto rs = db->openRecordset(sql, vx::db::RecordsetType::Snapshot);
            const QString what = mainText(m_ctx, p.message);
            // Each pair adds its own line, so an id present in Frame, wing and Beam is listed
            // three times.
            for (; !rs->eof(); rs->moveNext())
                found << QLatin1Char('\t') + rs->value(0).toString() + QLatin1Char('\t') + what;
        }
    } catch (const vx::db::DbError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // "None" is logged only when every query ran; an empty list after a failure proves nothing.
    if (found.isEmpty() && failure.isEmpty()) {
        log.LogMessage(mainText(m_ctx, 66) + QStringLiteral(" none."), QString(), 5000, false);
        return;
    }
    log.LogMessage(mainText(m_ctx, 66), QString(), 5000, false);
    for (const QString& line : std::as_const(found))
        log.LogMessage(line, QString(), 0, true);
    if (!failure.isEmpty())
        log.LogMessage(QStringLiteral("Error mnu_DR_Click ") + failure, QString(), 0, true);
}

// Compares the word in the Propertis row with id 1 to the one expected for this code, ignoring
// outer spaces but not case. A missing row is simply false, while a database that is not open or a
// failing query is also logged.
bool MainCommands::Check_Right_DB(int code)
{
    const DbCode* c = dbCode(code);
    if (!c)
        return false;
    try {
        Database* db = (m_ctx.state.*(c->db)).get();
        if (!db)
            throw std::runtime_error("not open");
        auto rs = db->openRecordset(QStringLiteral("SELECT Value FROM Propertis WHERE id = ?"),
                                    vx::db::RecordsetType::Snapshot, {1});
        if (rs->eof())
            return false;
        return rs->value(0).toString().trimmed() == QLatin1String(c->kindWord);
    } catch (...) {
        m_ctx.log.LogMessage(QStringLiteral(" Error in Check_Right_DB - main "), QString(), 0, true);
        return false;
    }
}

// Asks for a database file only when the known path is empty or no longer names a file. Every
// refusal returns before the last two statements, so the path in the state and the setting change
// together or not at all.
void MainCommands::Check_DbS1111111111(int code)
{
    const DbCode* c = dbCode(code);
    if (!c)
        return;
    QString& path = m_ctx.state.*(c->path);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return;
    const QString chosen = m_ctx.dialogs.openFileName(QString::fromLatin1(c->title), QFileInfo(path).absolutePath(),
                                                      QStringLiteral("Databases (*.mdb)"));
    if (chosen.isEmpty())
        return;  // cancelled: nothing changes
    // A database of another kind is refused before its test would upgrade or
    // synchronise it as what it is.
    const QString marked = databaseMarkerKind(chosen);
    // A file without a readable marker passes this check and is left for TestDatabases to judge.
    if (!marked.isEmpty() && marked != QLatin1String(c->testKind)) {
        m_ctx.dialogs.msgBox(mainText(m_ctx, 160) + QDir::toNativeSeparators(chosen), vx::ui::vbOKOnly + vx::ui::vbExclamation,
                             QStringLiteral("Vexlan"));
        return;
    }
    vx::database::UpgradeServices services;
    services.dialogs = &m_ctx.dialogs;
    vx::common::ProgramState* state = &m_ctx.state;
    services.now = [state] { return state->now(); };
    const QString kind = vx::database::TestDatabases(chosen, true, false, services);
    if (kind != QLatin1String(c->testKind))
        return;  // the test has said why
    path = chosen;
    m_ctx.settings.SaveStatusSetting(QString::fromLatin1(c->key), QDir::toNativeSeparators(chosen));
}

}  // namespace vx::shell
