#include "platform/ui/window_keys.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/window_fit.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

namespace vx::ui {

namespace {

WindowEdits* editsOf(QWidget* frame)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
        return dynamic_cast<WindowEdits*>(sub->widget());
    return dynamic_cast<WindowEdits*>(frame);
}

// A filter on a window's frame that may ask the window's question.
class FrameQuestion : public QObject {
public:
    FrameQuestion(QWidget* frame, Dialogs* dialogs, QString question)
        : QObject(frame), m_frame(frame), m_dialogs(dialogs), m_question(std::move(question))
    {
    }

protected:
    QWidget* m_frame;
    Dialogs* m_dialogs;
    QString m_question;
};

class WindowKeys : public FrameQuestion {
public:
    using FrameQuestion::FrameQuestion;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_frame || e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier)
            return false;
        // Esc does what the close box does: a window made without one (the
        // options panel) stays for the whole run.
        const Qt::WindowFlags flags = m_frame->windowFlags();
        if ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowCloseButtonHint))
            return false;
        escape();
        return true;
    }

private:
    void escape()
    {
        QPointer<QWidget> frame = m_frame;
        WindowEdits* edits = editsOf(m_frame);
        if (edits && !mayClose(m_frame, *edits, m_dialogs, m_question))
            return;
        // Applying may have closed the window already; asked once is enough.
        if (frame && frame->isVisible())
            closeWithoutQuestion(frame);
    }
};

class CloseQuestion : public FrameQuestion {
public:
    using FrameQuestion::FrameQuestion;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_frame || e->type() != QEvent::Close || closingWithoutQuestion(m_frame))
            return false;
        WindowEdits* edits = editsOf(m_frame);
        if (!edits || m_asking)
            return false;
        m_asking = true;
        const bool may = mayClose(m_frame, *edits, m_dialogs, m_question);
        m_asking = false;
        if (may)
            return false;
        e->ignore();
        return true;
    }

private:
    bool m_asking = false;
};

}  // namespace

bool mayClose(QWidget* window, WindowEdits& edits, Dialogs* dialogs, const QString& question)
{
    if (!edits.hasUnsavedEdits())
        return true;
    QPointer<QWidget> alive = window;
    const int answer = dialogs ? dialogs->msgBox(question, vbYesNoCancel + vbQuestion) : vbCancel;
    if (answer == vbCancel || !alive)
        return false;
    return answer != vbYes || edits.applyEdits();
}

void followWindowKeys(QWidget* frame, Dialogs* dialogs, const QString& question)
{
    if (frame)
        frame->installEventFilter(new WindowKeys(frame, dialogs, question));
}

void askBeforeClosing(QWidget* frame, Dialogs* dialogs, const QString& question)
{
    if (frame)
        frame->installEventFilter(new CloseQuestion(frame, dialogs, question));
}

void okAppliesAndCloses(QAbstractButton* ok, WindowEdits& edits)
{
    QObject::connect(ok, &QAbstractButton::clicked, ok, [ok, &edits] {
        // Applying may have closed the window already.
        if (edits.applyEdits() && ok->isVisible())
            closeHostWindow(ok);
    });
}

void keysChooseAsClicks(QListWidget* list, const std::function<void(QListWidgetItem*)>& choose,
                        const std::function<bool()>& busy)
{
    auto choosing = std::make_shared<bool>(false);
    QObject::connect(list, &QListWidget::currentItemChanged, list, [list, choose, busy, choosing](QListWidgetItem* item) {
        // The entry a list makes current when it takes the keyboard is not
        // selected: it is not chosen either.
        if (!item || !item->isSelected() || *choosing || !list->hasFocus() ||
            QGuiApplication::mouseButtons() != Qt::NoButton || (busy && busy()))
            return;
        *choosing = true;
        choose(item);
        *choosing = false;
    });
}

}  // namespace vx::ui
