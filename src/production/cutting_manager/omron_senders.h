#pragma once
// The two Kaban saws behind an Omron controller: SendOmronDM fills the data
// memory's slot table (machine type 1) and clears the slots after its last
// group; SendKabanOmron hands one group at a time to the IR block (machine
// type 111). A group enters the protocol only when every word of it is
// acknowledged; the first failure ends the run. LastCom.txt is saved at
// every ending and says how the run ended.

#include "production/cutting_manager/host_link.h"
#include "production/cutting_manager/link_run.h"

#include <QList>
#include <QTimer>

#include <optional>

namespace vx::production {

// Runs of equal pieces on one bar, as the controller takes them.
struct PieceGroup {
    int number = 0;  // from 1 (the DM slot)
    int32_t length = 0;
    int left = 0;   // angles: 45, every other value 90
    int right = 0;
    int count = 0;
    int32_t brother = 0;  // Kaban: BrotherSize
    int32_t stick = 0;    // Kaban: the bar's stick length
    int barIndex = 0;     // index into the run's bars
};

struct GroupPlan {
    QList<PieceGroup> groups;
    int barsTaken = 0;     // bars before the table limit (all when none):
                           // at the limit, the index of the bar that did not fit
    bool limitReached = false;
};

// The DM table's groups of bars, every piece checked first: length 1-9999,
// both angles given, no parse error. A failure: nullopt and *error naming
// bar, piece and field.
std::optional<GroupPlan> dmGroups(const QStringList& bars, const QString& profile,
                                  const vx::common::PieceTextOptions& options, QString* error);
// The Kaban groups: pieces equal in length, angles and BrotherSize; values
// checked against the IR words' range.
std::optional<GroupPlan> kabanGroups(const QStringList& bars, const QString& profile,
                                     const vx::common::PieceTextOptions& options, QString* error);

inline constexpr int kDmSlots = 300;
inline constexpr int kKabanGroupLimit = 2498;

struct OmronTimings {
    int kabanPauseMs = 500;  // between Kaban groups without the ready check
};

class OmronRun : public LinkRun {
    Q_OBJECT
public:
    enum Kind { DM, Kaban };
    OmronRun(Kind kind, CuttingManagerHost& host, LinkRunInput input, HostLink& link, OmronTimings timings = {},
             QObject* parent = nullptr);

    void start() override;
    // The "Send" box's text.
    const QString& protocol() const { return m_protocol; }

private:
    struct Unit {
        QList<HostLinkCommand> words;
        QString protocolLine;  // appended when every word is acknowledged
        QString refusedLine;   // Kaban: a group not sent, logged instead
        int barIndex = -1;
        bool kabanWait = false;
    };

    void afterStatus(const HostLink::Result& r);
    void buildUnits(const GroupPlan& plan);
    void nextUnit();
    void readyCheck(int read);
    void writeWords(int word);
    void unitDone();
    void end(LinkRunOutcome::Ending ending, const QString& error = {}, const QString& message = {});
    void saveLastCom();

    Kind m_kind;
    HostLink& m_link;
    OmronTimings m_timings;
    QTimer m_pause;
    QString m_protocol;
    QList<Unit> m_units;
    int m_unit = 0;
    int m_lastBar = -1;
    bool m_limit = false;
    int m_limitBar = -1;  // the bar that did not fit the controller's table
};

}  // namespace vx::production
