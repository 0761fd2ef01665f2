#pragma once
// The state of the optimisation window (Optima_l_Form) that other subsystems
// and the run read: options, lengths, the blade width, the profile list with
// its ticks, the two grids, totals, progress and the run flags. The window
// shows it; tests and the report dialogs drive it without a display.

#include "production/optimisation/bar_search.h"
#include "store/stock_lengths/stock_lengths.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace vx::common {
class MessageLog;
class UserSettings;
}  // namespace vx::common

namespace vx::production {

// A line of the pieces grid (List_Razkroi), as the grid's texts.
struct OptimaPieceLine {
    QString count;     // A5
    QString length;    // a0
    QString angle1;    // A1
    QString angle2;    // A2
    QString position;  // s3
    // The columns of the row the line was shown from that the grid does not
    // show; Save keeps them. A typed line has no row.
    bool fromRow = false;
    QString s4, s15, s25;
    double a18 = 0, a19 = 0;
};

struct OptimaProfileEntry {
    QString code;
    bool ticked = false;
};

enum class OptimaCutMode { Single, Paired };  // Option1 "x 1", Option2 "x 2"

class OptimaModel : public QObject {
    Q_OBJECT
public:
    explicit OptimaModel(common::UserSettings& settings, QObject* parent = nullptr);

    // The five settings into the boxes (a missing key is stored with its default).
    void loadSettings();
    // Form_Unload: the five settings from the boxes.
    void saveSettings();

    // Inputs: refused (false) while a run lasts.
    // Cut_Text: the box's text, kept as typed. BladeWidth follows it only
    // when it is a whole number of millimetres from 0 to 32767 (false
    // otherwise): a fraction is never cut as a rounded width, and a run
    // refuses while the box holds one (cutTextWhole).
    bool setCut_Text(const QString& text);
    bool setLen_Text(const QString& text);
    bool setMin_stick_Text(const QString& text);
    // OptionSZ2 "Use Store"; the choice is saved at once as "UseStockLen".
    bool setUseStore(bool useStore);
    bool setUseOffcuts(bool ticked);
    bool setMode(OptimaCutMode mode);
    bool setTicked(int entry, bool ticked);

    const QString& Cut_Text() const { return m_cutText; }
    // The last whole width the box held: what is cut and saved.
    int32_t BladeWidth() const { return m_bladeWidth; }
    bool cutTextWhole() const { return m_cutWhole; }
    const QString& Len_Text() const { return m_lenText; }
    const QString& Min_stick_Text() const { return m_minStickText; }
    bool useStore() const { return m_useStore; }
    bool useOffcuts() const { return m_useOffcuts; }
    OptimaCutMode mode() const { return m_mode; }

    // The lengths the stock-length look-ups take when the store gives none:
    // the leading number of the box to the nearest whole number (0 when it
    // is out of range).
    int32_t boxStockLength() const;
    int32_t boxMinLength() const;
    // "Use Store" and the two boxes, as the stock-length look-ups take them.
    store::StockLengthBoxes stockLengthBoxes() const { return {m_useStore, boxStockLength(), boxMinLength()}; }

    // List1, the chosen profile and the two grids.
    QList<OptimaProfileEntry> profiles;
    QString ChosenProfile;
    std::vector<OptimaPieceLine> pieceLines;
    std::vector<OptimaOffcutRow> Sticks_Grid;
    // Every offcut free again: column 2 := column 1 where column 1 is above 0.
    void freeOffcuts();

    OptimaTotals totals;
    void setTotals(const OptimaTotals& t);

    // Show, Store and Save have a plan to work on.
    bool planButtonsEnabled = false;
    // Set by the Optimization menu and the production order before they open the window.
    bool OptimaOpenedFlag = false;

    // Run control. A run holds OptimaBusy from begin to end; a second start is
    // refused, every input but Stop is disabled, and Stop only asks.
    bool OptimaBusy() const { return m_busy; }
    bool StopRequested() const { return m_stopRequested; }
    bool inputsEnabled() const { return !m_busy; }
    bool stopEnabled() const { return m_busy; }
    void requestStop();
    void clearStop();

    // Holds the run; OptimaBusy is cleared again on every way out.
    class Run {
    public:
        explicit Run(OptimaModel& model);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        // false: another run holds the model, this one must not start.
        bool started() const { return m_started; }

    private:
        OptimaModel& m_model;
        bool m_started = false;
    };

Q_SIGNALS:
    void changed();

private:
    bool applyCutText(const QString& text);

    common::UserSettings& m_settings;
    QString m_cutText = QStringLiteral("12");
    int32_t m_bladeWidth = 12;
    bool m_cutWhole = true;
    QString m_lenText = QStringLiteral("6000");
    QString m_minStickText = QStringLiteral("300");
    bool m_useStore = false;
    bool m_useOffcuts = false;
    OptimaCutMode m_mode = OptimaCutMode::Single;
    bool m_busy = false;
    bool m_stopRequested = false;
};

// The notice of a bar whose search reached its budget, naming the profile.
void logSearchBudgetReached(common::MessageLog& log, const QString& profile);

}  // namespace vx::production
