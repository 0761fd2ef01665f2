#include "platform/ui/progress.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>

#include <atomic>
#include <exception>
#include <thread>

namespace vx::ui {

void ProgressModel::begin(const QString& title, int steps)
{
    m_active = true;
    m_title = title;
    m_step.clear();
    m_value = 0;
    m_started = 0;
    m_maximum = std::max(0, steps);
    Q_EMIT changed();
}

void ProgressModel::step(const QString& name)
{
    if (!m_active)
        begin(QString());
    // The step before this one is done.
    m_value = m_started;
    ++m_started;
    if (m_maximum > 0 && m_started > m_maximum)
        m_maximum = m_started;
    m_step = name;
    Q_EMIT changed();
}

void ProgressModel::finish()
{
    if (!m_active)
        return;
    m_active = false;
    m_value = m_maximum > 0 ? m_maximum : m_started;
    Q_EMIT changed();
}

ProgressDialog::ProgressDialog(ProgressModel& model, QWidget* parent)
    : QProgressDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // A step cannot be broken off: the run stops only between steps.
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setMinimumWidth(360);
    // The dialog's own timer would show it as soon as it is made: only the
    // model shows it.
    reset();
    hide();
    connect(&m_model, &ProgressModel::changed, this, &ProgressDialog::follow);
    follow();
}

ProgressDialog::~ProgressDialog()
{
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

void ProgressDialog::follow()
{
    if (!m_model.active()) {
        reset();
        hide();
        if (m_busyCursor) {
            m_busyCursor = false;
            QApplication::restoreOverrideCursor();
        }
        return;
    }
    if (!m_busyCursor) {
        m_busyCursor = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    setWindowTitle(m_model.title().isEmpty() ? QCoreApplication::applicationName() : m_model.title());
    setLabelText(m_model.stepName());
    // Without a known count the bar runs as a busy indicator.
    if (m_model.maximum() > 0) {
        setRange(0, m_model.maximum());
        setValue(m_model.value());
    } else {
        setRange(0, 0);
        setValue(0);
    }
    if (!isVisible()) {
        show();
        raise();
    }
}

void runStep(ProgressModel& model, const QString& name, const std::function<void()>& work)
{
    model.step(name);
    // Let the window paint its new step before the work begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    std::exception_ptr error;
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Input stays out: the run's own window is all there is to see meanwhile.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

}  // namespace vx::ui
