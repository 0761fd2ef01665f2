#pragma once
// Answers the next pop-up menu that a press opens, as a user picks from it:
// the item whose object name is item is chosen with Return when it is there
// and enabled; otherwise Esc closes the menu. picked tells which it was.

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace vx::test {

inline void pickFromNextPopup(QObject* owner, const char* item, bool* picked)
{
    *picked = false;
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, item, picked] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m)
            return;
        poll->stop();
        poll->deleteLater();
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String(item) && a->isEnabled()) {
                *picked = true;
                m->setActiveAction(a);
            }
        QKeyEvent key(QEvent::KeyPress, *picked ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(m, &key);
    });
    poll->start(10);
}

}  // namespace vx::test
