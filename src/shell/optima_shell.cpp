/*
 * Connects the optimisation window to the program's databases: one function builds what a run
 * needs, the other the actions the window can start. A start builds its context afresh, so the run
 * works on the databases open at that moment. The callbacks hold references to the model, the
 * program state and the log, which therefore have to outlive the window that uses them.
 */
#include "shell/optima_shell.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "production/optimisation/offcut_grid.h"
#include "production/optimisation/optima_run.h"
#include "production/optimisation/cut_list_import.h"
#include "store/stock_lengths/stock_lengths.h"

#include <QCoreApplication>

using namespace vx::production;

// The databases go in as plain pointers owned by the program state, null for one that is not open.
// The context must not be kept past a change of database, because the look-ups below capture the
// same pointers.
OptimaRunContext optimaRunContext(OptimaModel& model, vx::common::ProgramState& st, vx::common::MessageLog& log)
{
    OptimaRunContext c;
    c.work = st.WorkDb.get();
    c.catalog = st.CatalogDb.get();
    c.store = st.StoreDb.get();
    c.log = &log;
    // Stop is a click: only user input between bars is taken.
    c.pumpEvents = [] { QCoreApplication::processEvents(); };
    vx::db::Database* store = st.StoreDb.get();
    vx::db::Database* work = st.WorkDb.get();
    c.reloadOffcuts = [&model, work, store, &log] {
        if (work)
            Sticks_load_Comm_Click(model, *work, store, log);
    };
    c.autoStoreSticks = [store, &log](const QString& code) { return vx::store::Get_Auto_Sklad_Sticks(store, code, log); };
    c.stockLength = [&model, store, &log](const QString& code) {
        return vx::store::Get_Max_Stick_length(store, code, model.stockLengthBoxes(), log);
    };
    c.minLength = [&model, store, &log](const QString& code) {
        return vx::store::Get_Min_Stick_length(store, code, model.stockLengthBoxes(), log);
    };
    c.metalByProfiles = st.OptimMetalByProfiles == 1;
    c.decimalSeparator = vx::vb::decimalSeparator();
    return c;
}

OptimaWindowHooks optimaWindowHooks(OptimaModel& model, vx::common::ProgramState& st, vx::common::MessageLog& log,
                                    vx::ui::Dialogs* dialogs)
{
    OptimaWindowHooks h;
    // A missing work database comes back as a failed run with its reason, so the window has one
    // kind of result to handle.
    h.startRun = [&model, &st, &log](int16_t automatic, int16_t mode) {
        if (!st.WorkDb) {
            OptimaRunResult r;
            r.status = OptimaRunStatus::Failed;
            r.error = QStringLiteral("the work database is not open");
            return r;
        }
        return Start_Optima(model, optimaRunContext(model, st, log), automatic, mode);
    };
    h.loadOffcuts = [&model, &st, &log] {
        if (st.WorkDb)
            Sticks_load_Comm_Click(model, *st.WorkDb, st.StoreDb.get(), log);
    };
    // Answers true once the workbook is imported, even if pieces were left out. A declined
    // question, a cancelled file choice and a failed import give false.
    h.importPieces = [&st, &log, dialogs]() -> bool {
        const QString form = QStringLiteral("Optima_l_Form");
        if (log.MsgBoxOrLog(vx::common::LangText(st, form, 39), vx::ui::vbOKCancel, vx::ui::vbNo) != vx::ui::vbOK)
            return false;
        if (!dialogs || !st.WorkDb)
            return false;
        const QString path = dialogs->openFileName(QStringLiteral("Open"), QString(), QString());
        if (path.isEmpty())
            return false;
        const PiecesImportResult r = importPiecesWorkbook(*st.WorkDb, path, st.LegacyCodePage);
        if (!r.ok) {
            log.MsgBoxOrLog(r.error, vx::ui::vbOKOnly);
            return false;
        }
        // A piece without a reason is logged with its size: length 1200 and count 3 read "1200 x
        // 3". Str puts a blank before a positive number, as in Visual Basic, hence the trimming.
        for (const LeftOutPiece& p : r.leftOut)
            log.LogMessage(p.reason.isEmpty()
                               ? QString(vx::common::LangText(st, form, 103) + QLatin1Char(' ') + p.s0 +
                                         QStringLiteral(": ") + vx::vb::Str(p.length).trimmed() +
                                         QStringLiteral(" x ") + vx::vb::Str(p.count).trimmed())
                               : QString(vx::common::LangText(st, form, 112) + QLatin1Char(' ') + p.s0 +
                                         QStringLiteral(", ") + p.reason),
                           p.table, 0, false);
        return true;
    };
    return h;
}
