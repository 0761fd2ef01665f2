#include "production/cutting_manager/link_run.h"

#include <QTimer>

namespace vx::production {

void LinkRun::finishWith(LinkRunOutcome outcome)
{
    m_running = false;
    // The run's last handler returns before its owner hears of the end.
    QTimer::singleShot(0, this, [this, outcome] { Q_EMIT finished(outcome); });
}

QString runErrorLine(const QString& description)
{
    return QStringLiteral("Sending the plan to the saw failed: ") + description;
}

}  // namespace vx::production
