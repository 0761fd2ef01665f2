#include "shell/rep_comp.h"

#include "common/message_log.h"
#include "common/program_state.h"
#include "platform/db/db_types.h"
#include "platform/db/maintenance.h"

#include <QDir>
#include <QFile>

namespace vx::shell {

bool Rep_Comp(const ShellContext& ctx, const QString& path)
{
    // A scratch file left by an earlier failure goes first.
    QFile::remove(QDir(ctx.state.ProgramFolder).filePath(QStringLiteral("compac.tmp")));
    try {
        vx::db::repairDatabase(path, ctx.state.now());
        vx::db::compactInPlace(path);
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
