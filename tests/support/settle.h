#pragma once
// Lets the event loop deliver what a window flow posted (deferred deletes
// included), so the next step sees the windows as a user would.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

namespace vx::test {

inline void settle()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

}  // namespace vx::test
