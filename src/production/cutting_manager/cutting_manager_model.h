#pragma once
// The cutting manager's logic (window CutingManager): the loaded plan, its
// profile and bar lists, the bar drawing's state, labels and the Transmit
// command with its serial runs. The widget is a thin view over this model.

#include "production/cutting_manager/bar_drawing.h"
#include "production/cutting_manager/cut_plan.h"
#include "production/cutting_manager/dovir_link.h"
#include "production/cutting_manager/host_link.h"
#include "production/cutting_manager/omron_senders.h"
#include "production/cutting_manager/writers/job_file.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace vx::drawing {
class DrawTarget;
}

namespace vx::production {

class CuttingManagerHost;
class LabelPrinter;

struct CuttingManagerTimings {
    HostLinkTimings hostLink;
    OmronTimings omron;
};

class CuttingManagerModel : public QObject {
    Q_OBJECT
public:
    explicit CuttingManagerModel(CuttingManagerHost& host, QObject* parent = nullptr);
    ~CuttingManagerModel() override;

    // --- plan (callers set FileLoaded, then LoadProfList and setMyName) ---
    QString FileLoaded;
    // The window's load step: settings, and the last plan when none is named.
    void formLoad();
    // Loads FileLoaded; false (logged, nothing changed) when it cannot be
    // read. While a transmission runs the plan waits for its end (false
    // now). An empty FileLoaded loads nothing.
    bool LoadProfList();
    void setMyName(const QString& fileName);
    // A plan named during a transmission, loaded at its end.
    bool loadPending() const { return m_pendingPlan.has_value(); }
    QString caption() const { return m_caption; }
    const std::optional<CutPlan>& plan() const { return m_plan; }
    int machineType() const { return m_plan ? m_plan->machine.MachineType : 0; }

    // --- lists ---
    QStringList profiles() const { return m_plan ? m_plan->profiles : QStringList(); }
    int profileIndex() const { return m_profile; }
    QString selectedProfile() const;
    // Profile and bar clicks wait for a running transmission: refused then.
    bool selectProfile(int index);
    const QStringList& bars() const { return m_bars; }
    int barIndex() const { return m_bar; }
    bool selectBar(int index);

    // --- drawing ---
    int DrawMode = 0;
    void setTargets(vx::drawing::DrawTarget* picture1, vx::drawing::DrawTarget* picture2);
    void toggleDrawMode();  // Image1 / Image2
    // A click on the bar drawing at x twips.
    void clickDrawing(double x);
    const BarDrawState& drawState() const { return m_draw; }
    // The window's height in twips for the layout.
    int windowHeight() const;

    // --- settings boxes ---
    int32_t MinStick = 300;
    QString LabelFontName;
    QString LabelFontSize;
    int printType = 0;  // 0 "All Rods", 1 "By Rods"
    bool checkAsFile = false;
    bool asciiMode = false;
    DovirBoxes dovir;

    // --- Transmit and the other buttons ---
    bool SendMode() const { return bool(m_run); }
    QString transmitCaption() const;
    bool transmitEnabled() const { return machineType() != 0; }
    // Command3: starts a run or asks the running one to stop.
    void Command3_Click();
    // Command1: prints the labels, then keeps the print type.
    bool Command1_Click(LabelPrinter& printer);
    // How the last job file writer of Transmit ended (nullopt: none ran, or
    // the type has no writer yet and the notice was shown).
    std::optional<JobStatus> lastJobStatus() const { return m_lastJob; }
    // Com_Print_Wo: the plan document of the loaded plan, left open; false
    // (logged) when it could not be made.
    bool printPlanDocument();

    // --- what the last or running transmission shows ---
    QString sendBox() const;     // Text4
    QString receiveBox() const;  // Text1_com3
    int coPieces() const { return m_coPieces; }
    // The position of the Dovir telegram's character just sent (Label5).
    int charPosition() const { return m_charPosition; }

    // For tests: shorter reply bounds and pauses.
    CuttingManagerTimings timings;
    // The run in progress (null when idle), for the tests' probe.
    HostLink* hostLink() const { return m_link.get(); }

Q_SIGNALS:
    void changed();
    void runFinished();
    // A character went out: the position, and what the send box gains of
    // it as the ASCII box says; nothing else changed.
    void characterSent(int position, const QString& shown);

private:
    void readDovirSettings();
    void drawSelected(int pieceIx);
    vx::common::PieceTextOptions pieceOptions() const;
    bool openPort(const QString& defaultSettings);
    std::optional<LinkRunInput> runInput();
    void startRun(std::unique_ptr<LinkRun> run);
    void onRunFinished(const LinkRunOutcome& outcome);
    void notAvailable();
    void writeJob(int machineType);
    QString text(int n) const;

    CuttingManagerHost& m_host;
    std::optional<CutPlan> m_plan;
    std::shared_ptr<const QHash<QString, QString>> m_offerNames;
    int m_profile = -1;
    QStringList m_bars;
    int m_bar = -1;
    QString m_caption;
    bool m_loading = false;
    std::optional<QString> m_pendingPlan, m_pendingName;
    vx::drawing::DrawTarget* m_picture1 = nullptr;
    vx::drawing::DrawTarget* m_picture2 = nullptr;
    BarDrawState m_draw;
    std::unique_ptr<vx::serial::SerialPort> m_port;
    vx::serial::PortSettings m_portSettings;
    std::unique_ptr<HostLink> m_link;
    std::unique_ptr<LinkRun> m_run;
    QString m_sendBox, m_receiveBox;
    QString m_sentCodes, m_sentText, m_receivedCodes, m_receivedText;
    int m_coPieces = 0;
    int m_charPosition = 0;
    std::optional<JobStatus> m_lastJob;
};

}  // namespace vx::production
