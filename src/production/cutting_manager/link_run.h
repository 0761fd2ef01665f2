#pragma once
// One transmission of a loaded plan to a saw over the serial port. A run
// takes the bars chosen at its start, checks every piece and field before
// its first byte, and is driven by the port's signals and timers alone: no
// nested event loop, no waiting call. A stop takes effect after the group
// or telegram in progress.

#include "common/cut_list_text.h"
#include "production/cutting_manager/cut_plan.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vx::production {

class CuttingManagerHost;

struct LinkRunInput {
    QStringList bars;       // the bar entries to send, in order
    int firstBarIndex = 0;  // the bar list's index of bars[0]
    QString profile;        // the selected profile entry
    MachineRec machine;
    vx::common::PieceTextOptions pieceOptions;
};

struct LinkRunOutcome {
    enum Ending { Completed, Stopped, Refused, Failed, HungUp, Limit, NotReady } ending = Completed;
    QString message;  // for a message box after the run (empty: none)
};

class LinkRun : public QObject {
    Q_OBJECT
public:
    LinkRun(CuttingManagerHost& host, LinkRunInput input, QObject* parent = nullptr)
        : QObject(parent), m_host(host), m_in(std::move(input))
    {
    }
    // Starts the run; it reports its end through finished, never from
    // inside this call.
    virtual void start() = 0;
    void requestStop() { m_stopRequested = true; }
    bool stopRequested() const { return m_stopRequested; }
    bool running() const { return m_running; }

Q_SIGNALS:
    // The bar list's index of the bar the run has come to.
    void barReached(int listIndex);
    void progress();
    void finished(const vx::production::LinkRunOutcome& outcome);

protected:
    void finishWith(LinkRunOutcome outcome);

    CuttingManagerHost& m_host;
    LinkRunInput m_in;
    bool m_stopRequested = false;
    bool m_running = false;
};

// "Sending the plan to the saw failed: " and what ended a run.
QString runErrorLine(const QString& description);

}  // namespace vx::production
