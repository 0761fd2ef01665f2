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
        ctx.log.LogMessage(mainText(ctx, 76) + QLatin1Char('\r') + mainText(ctx, 77) + QString::number(int(e.kind()))
                               + QLatin1Char('\r') + e.message(),
                           QString(), 0, true);
    } catch (const std::exception& e) {
        ctx.log.LogMessage(mainText(ctx, 76) + QLatin1Char('\r') + mainText(ctx, 77) + QStringLiteral("0")
                               + QLatin1Char('\r') + QString::fromLocal8Bit(e.what()),
                           QString(), 0, true);
    }
    return false;
}

}  // namespace vx::shell
