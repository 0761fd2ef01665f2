#include "shell/rep_comp.h"

#include "common/message_log.h"
#include "common/program_state.h"
#include "platform/db/db_types.h"
#include "platform/db/maintenance.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::shell {

namespace {

// One line: what was not done, then why (the reason says what to do). The
// start-up runs this before the language texts are read.
void failed(const ShellContext& ctx, const QString& reason)
{
    QString head = mainText(ctx, 76);
    if (head.isEmpty())
        head = QStringLiteral("The work database could not be repaired and compacted.");
    ctx.log.LogMessage(head + u' ' + reason, QString(), 0, true);
}

}  // namespace

bool Rep_Comp(const ShellContext& ctx, const QString& path, vx::ui::ProgressModel* progress)
{
    // A scratch file left by an earlier failure goes first.
    QFile::remove(QDir(ctx.state.ProgramFolder).filePath(QStringLiteral("compac.tmp")));
    const QString file = QFileInfo(path).fileName();
    auto run = [progress](const QString& name, const std::function<void()>& work) {
        if (progress)
            vx::ui::runStep(*progress, name, work);
        else
            work();
    };
    try {
        // The clock is read here: the steps may run on a worker thread.
        const QDateTime now = ctx.state.now();
        run(QStringLiteral("Checking %1").arg(file), [&path, &now] { vx::db::repairDatabase(path, now); });
        run(QStringLiteral("Compacting %1").arg(file), [&path] { vx::db::compactInPlace(path); });
        return true;
    } catch (const vx::db::DbError& e) {
        failed(ctx, e.message());
    } catch (const std::exception& e) {
        failed(ctx, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

}  // namespace vx::shell
