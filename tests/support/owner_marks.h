#pragma once
// Marks of temporary names as other processes of this machine make them:
// one that has ended, one that still runs.

#include "platform/files/leftovers.h"
#include "support/child_process.h"

#include <QString>

namespace vx::test {

inline QString ownerMarkOf(qint64 pid)
{
    const QString own = vx::files::ownerMark();
    return QStringLiteral("p%1").arg(pid) + own.mid(own.indexOf(u'm'));
}

inline QString goneOwnerMark()
{
    return ownerMarkOf(endedProcessId());
}

}  // namespace vx::test
