#pragma once
// Progress of a long run (compaction, reports, optimisation, serial sending):
// the run names its steps in a model; a window shows them with a busy
// pointer, and the work of a step runs beside the event loop so that the
// program's windows keep answering.

#include <QObject>
#include <QProgressDialog>
#include <QString>

#include <functional>

namespace vx::ui {

class ProgressModel : public QObject {
    Q_OBJECT
public:
    // steps: how many steps the run will name; 0 when that is not known.
    void begin(const QString& title, int steps = 0);
    // The next step and its name. A run that names more steps than it
    // announced only grows the count.
    void step(const QString& name);
    void finish();

    bool active() const { return m_active; }
    QString title() const { return m_title; }
    QString stepName() const { return m_step; }
    // Steps finished so far, and the announced count (0: unknown).
    int value() const { return m_value; }
    int maximum() const { return m_maximum; }

Q_SIGNALS:
    void changed();

private:
    bool m_active = false;
    QString m_title;
    QString m_step;
    int m_value = 0;
    int m_maximum = 0;
    int m_started = 0;
};

// The window of a progress model: shown while a run is active, with the
// step's name, and a busy pointer over the whole program meanwhile.
class ProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    ProgressDialog(ProgressModel& model, QWidget* parent = nullptr);
    ~ProgressDialog() override;

private:
    void follow();

    ProgressModel& m_model;
    bool m_busyCursor = false;
};

// Runs work as the model's next step on a worker thread while this thread
// keeps handling its events; returns when the work is done and rethrows what
// it threw. work must not touch widgets.
void runStep(ProgressModel& model, const QString& name, const std::function<void()>& work);

}  // namespace vx::ui
