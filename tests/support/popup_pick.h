#pragma once
// Answers the next pop-up menu that a press opens, as a user picks from it:
// the item whose object name is item is chosen with Return when it is there
// and enabled; otherwise Esc closes the menu. picked tells which it was.

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWindow>

namespace vx::test {

// The open pop-up menu once the window system shows it, else null. A user
// picks only from a menu on the screen; a pick made before then lets the
// window system's late news of the menu's showing arrive after it closed,
// and that activates the closed menu instead of the window beneath.
inline QMenu* menuOnScreen()
{
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return m && m->windowHandle() && m->windowHandle()->isExposed() ? m : nullptr;
}

inline void pickFromNextPopup(QObject* owner, const char* item, bool* picked)
{
    *picked = false;
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, item, picked] {
        QMenu* m = menuOnScreen();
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
