/*
 * Loads a cutting plan, tracks its selected profile and bar, and turns that selection into
 * drawings, labels, job files or a serial run. A plan goes from FileLoaded through LoadProfList
 * into m_plan, then selectProfile fills m_bars and m_bar, which drawing, labels and runs read. A
 * serial run needs the port opened first, then the link if it uses one, then the run object, and
 * it is taken down from the run backwards. While m_run is set, selection is refused and a new plan
 * is parked, so the bar indexes a run reports still fit m_bars. onRunFinished frees the port and
 * then loads the parked plan.
 */
#include "production/cutting_manager/cutting_manager_model.h"

#include "common/val_num.h"
#include "drawing/draw_target.h"
#include "production/cutting_manager/cutting_manager_host.h"
#include "production/cutting_manager/print/cutting_plan_document.h"
#include "production/cutting_manager/writers/job_writers.h"
#include "production/cutting_manager/cut_labels.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QDir>

#include <cmath>

namespace vx::production {

namespace {

// Reads a setting as a whole number. Infinite, NaN or huge values (2e9 and up) give 0, which keeps
// the cast to int within range; "300" gives 300.
int roundedSetting(const QVariant& v)
{
    const double d = vx::vb::Round(vx::common::ValNum(v));
    return std::isfinite(d) && std::fabs(d) < 2e9 ? int(d) : 0;
}

// Up to 15 significant digits without trailing zeros: 50 becomes "50", 0.5 becomes "0.5".
QString numberText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

CuttingManagerModel::CuttingManagerModel(CuttingManagerHost& host, QObject* parent) : QObject(parent), m_host(host) {}

CuttingManagerModel::~CuttingManagerModel()
{
    // A run still going when the window goes is ended without its report.
    if (m_run)
        m_run->disconnect(this);
    // The run holds references to the link or the port, and the link one to the port, so they go
    // in that order.
    m_run.reset();
    m_link.reset();
    m_port.reset();
}

QString CuttingManagerModel::text(int n) const { return m_host.languageText(QLatin1String(kCutingManager), n); }

void CuttingManagerModel::formLoad()
{
    MinStick = roundedSetting(m_host.GetStatusSetting(QStringLiteral("Optima min stick"), QStringLiteral("300")));
    // Any stored value that does not round to 0 counts as 1, so printType holds one of its two
    // known values.
    printType = roundedSetting(m_host.GetStatusSetting(QStringLiteral("Print_method"), 0)) == 0 ? 0 : 1;
    LabelFontName = m_host.GetStatusSetting(QStringLiteral("LabelPrFontName"), QStringLiteral("Zelmar")).toString();
    LabelFontSize = m_host.GetStatusSetting(QStringLiteral("LabelPrFontSize"), 14).toString();
    // The last plan is loaded once, and only when there is one: loading
    // must not come back here.
    if (FileLoaded.isEmpty() && !m_loading) {
        FileLoaded = m_host.GetStatusSetting(QStringLiteral("LastOptimisation"), QString()).toString();
        if (!FileLoaded.isEmpty() && LoadProfList()) {
            // Either separator may end the folder part: "C:\plans\a.opt" gives "a.opt". A path
            // with no separator gives an empty name in the caption.
            const qsizetype slash = std::max(FileLoaded.lastIndexOf(u'\\'), FileLoaded.lastIndexOf(u'/'));
            setMyName(slash < 0 ? QString() : FileLoaded.mid(slash + 1));
        }
    }
    Q_EMIT changed();
}

bool CuttingManagerModel::LoadProfList()
{
    if (m_run) {
        // Another plan waits for the run's end: the run keeps the bars it
        // started with, and the window the plan they came from.
        m_pendingPlan = FileLoaded;
        // A name kept for an earlier waiting plan must not end up on this one; the setMyName call
        // that follows supplies the new name. When several plans are named during a run, the last
        // one wins.
        m_pendingName.reset();
        FileLoaded = m_plan ? m_plan->FileLoaded : QString();
        return false;
    }
    if (FileLoaded.isEmpty())
        return false;
    // Set until the bars are listed, so a formLoad reached during the load does not start a second
    // one.
    m_loading = true;
    QString error;
    auto plan = loadCutPlan(FileLoaded, m_host.codePage(), &error);
    if (!plan) {
        m_loading = false;
        m_host.LogMessage(QStringLiteral("Error(LoadProfList): - ") + error);
        // The plan shown stays the one loaded before.
        if (m_plan)
            FileLoaded = m_plan->FileLoaded;
        return false;
    }
    // The old plan is replaced only here, after reading succeeded. Everything derived from it
    // (offer names, selection, drawing state) is reset below, since the old indexes mean nothing
    // in the new lists.
    m_plan = std::move(*plan);
    // Indexed once per plan and shared by pointer, because pieceOptions is built anew for each
    // drawing, run and job.
    m_offerNames = vx::common::indexOfferNames(m_plan->OffersText);
    m_profile = -1;
    m_bars.clear();
    m_bar = -1;
    m_draw = BarDrawState();
    if (m_picture1)
        m_picture1->clear();
    if (m_picture2)
        m_picture2->clear();
    // Must come before selectProfile below: with DrawMode already 1, the first bar is drawn as
    // soon as it is selected.
    if (machineType() == 3) {
        readDovirSettings();
        DrawMode = 1;
    }
    // The port keys are kept with their defaults (an existing value stays);
    // the plan's own port and settings are what openPort uses.
    if (machineType() == 1 || machineType() == 8) {
        m_host.GetStatusSetting(QStringLiteral("PortN"), QStringLiteral("1"));
        m_host.GetStatusSetting(QStringLiteral("PortString"), QStringLiteral("9600,e,7,2"));
    }
    // The bars are read from the file again: a plan gone in between is
    // reported by the selection and the load counts as failed.
    const bool listed = m_plan->profiles.isEmpty() || selectProfile(0);
    m_loading = false;
    Q_EMIT changed();
    return listed;
}

// Uses the machine type of the plan now loaded, so it has to be called after LoadProfList. While a
// plan waits for a run to end, the name waits with it and the caption stays that of the plan
// shown.
void CuttingManagerModel::setMyName(const QString& fileName)
{
    if (m_run && m_pendingPlan) {
        m_pendingName = fileName;
        return;
    }
    m_caption = text(1) + u'(' + fileName + captionSuffix(machineType());
    Q_EMIT changed();
}

void CuttingManagerModel::readDovirSettings()
{
    // Passing the value through a number and back gives the box clean numeric text, even if the
    // setting was stored as something else.
    auto box = [this](const char* key, int def) {
        return numberText(vx::common::ValNum(m_host.GetStatusSetting(QLatin1String(key), def)));
    };
    checkAsFile = roundedSetting(m_host.GetStatusSetting(QStringLiteral("Check_As_File"), 0)) != 0;
    asciiMode = roundedSetting(m_host.GetStatusSetting(QStringLiteral("Dovir_Ascii"), 0)) != 0;
    dovir.startGap = box("Dovir_Start_code_int", 50);
    dovir.waitMaxer = box("Wait_Maxer", 500);
    dovir.charInterval = box("Dovir_ChInt", 3);
    dovir.pieceWait = box("Dovir_PieInt", 3);
    dovir.sendByCount = box("SendByCount", 998);
    dovir.startCode = box("Dovir_StartB", 200);
    dovir.confirmCode = box("Code_from_Maxer", 201);
    dovir.pieceEndCode = box("Dovir_StopB", 202);
    dovir.endCode = box("Dovir_stopBL", 203);
}

// Empty when there is no plan or no valid selection, so callers need no check of their own.
QString CuttingManagerModel::selectedProfile() const
{
    return m_plan && m_profile >= 0 && m_profile < m_plan->profiles.size() ? m_plan->profiles[m_profile] : QString();
}

// A refused index changes nothing. If the bars cannot be read, the profile stays selected with an
// empty bar list and m_bar at -1.
bool CuttingManagerModel::selectProfile(int index)
{
    if (m_run || !m_plan || index < 0 || index >= m_plan->profiles.size())
        return false;
    // Set before the read, because selectedProfile() takes the name from it.
    m_profile = index;
    QString error;
    const auto bars = barEntriesOf(*m_plan, selectedProfile(), m_host.codePage(), &error);
    if (!bars) {
        m_host.LogMessage(QStringLiteral("Error(ListPriD_Click): - ") + error);
        m_bars.clear();
        m_bar = -1;
        Q_EMIT changed();
        return false;
    }
    m_bars = *bars;
    // Keeps m_bar a valid index into m_bars, or -1 when the list is empty.
    m_bar = m_bars.isEmpty() ? -1 : 0;
    if (DrawMode == 1)
        drawSelected(1);
    Q_EMIT changed();
    return true;
}

bool CuttingManagerModel::selectBar(int index)
{
    if (m_run || index < 0 || index >= m_bars.size())
        return false;
    m_bar = index;
    if (DrawMode == 1)
        drawSelected(1);
    Q_EMIT changed();
    return true;
}

// Gathers what turning a piece into text needs, from the current plan and language. Without a plan
// the colour and offer texts stay empty and the machine type is 0.
vx::common::PieceTextOptions CuttingManagerModel::pieceOptions() const
{
    vx::common::PieceTextOptions o;
    o.variant = vx::common::PieceTextVariant::CuttingManager;
    o.machineType = machineType();
    if (m_plan) {
        o.colorsText = m_plan->ColorsText;
        o.offersText = m_plan->OffersText;
        o.offerNames = m_offerNames;
    }
    // The position in sideNames matters: entry 0 is text 54 and entry 7, the last, is text 53.
    for (int n : {54, 55, 56, 57, 58, 59, 60, 53})
        o.sideNames << text(n);
    return o;
}

// The targets are not owned. They must stay alive while set; passing null for either one turns
// drawing off.
void CuttingManagerModel::setTargets(vx::drawing::DrawTarget* picture1, vx::drawing::DrawTarget* picture2)
{
    m_picture1 = picture1;
    m_picture2 = picture2;
}

// Draws the selected bar with piece pieceIx, counted from 1, picked out. Does nothing without both
// targets or a valid bar, so callers may call it freely. m_draw is handed along and is what
// clickDrawing later searches.
void CuttingManagerModel::drawSelected(int pieceIx)
{
    if (!m_picture1 || !m_picture2 || m_bar < 0 || m_bar >= m_bars.size())
        return;
    BarDrawInput in;
    in.entry = m_bars[m_bar];
    in.profile = selectedProfile();
    in.restText = text(16);
    in.pieceOptions = pieceOptions();
    DrawRoth(in, pieceIx, *m_picture1, *m_picture2, m_draw);
}

// For machine type 3 the drawing cannot be switched off, so the toggle ends at 1 there.
void CuttingManagerModel::toggleDrawMode()
{
    DrawMode = DrawMode == 0 ? 1 : 0;
    if (machineType() == 3)
        DrawMode = 1;
    if (DrawMode == 1)
        drawSelected(1);
    Q_EMIT changed();
}

void CuttingManagerModel::clickDrawing(double x)
{
    // A result of 0 or less means that no piece was hit, and the drawing stays as it is.
    const int k = pieceAt(m_draw.CurPieces, x);
    if (k > 0) {
        drawSelected(k);
        Q_EMIT changed();
    }
}

// Type 3 gets 5560 whatever the draw mode; the others get 3620 with the drawing and 2770 without.
int CuttingManagerModel::windowHeight() const
{
    if (DrawMode == 1 || machineType() == 3)
        return machineType() == 3 ? 5560 : 3620;
    return 2770;
}

QString CuttingManagerModel::transmitCaption() const
{
    if (m_run)
        return text(13);
    return machineType() == 2 ? text(15) : text(4);
}

void CuttingManagerModel::notAvailable()
{
    m_host.dialogs().msgBox(m_host.languageText(QLatin1String(kCutingManagerLink), 1));
}

// Opens the plan's port into m_port and keeps the parsed settings for the link. Needs a loaded
// plan. Port number 0 means 1, and a blank PortString means defaultSettings. Each failure is
// logged and returns false, and the caller then starts no run.
bool CuttingManagerModel::openPort(const QString& defaultSettings)
{
    const int n = m_plan->machine.PortN == 0 ? 1 : m_plan->machine.PortN;
    const QString text = m_plan->machine.PortString.trimmed().isEmpty() ? defaultSettings : m_plan->machine.PortString;
    QString error;
    const auto settings = vx::serial::parsePortSettings(text, &error);
    if (!settings) {
        m_host.LogMessage(runErrorLine(error + QStringLiteral(" (plan %1)").arg(QDir::toNativeSeparators(FileLoaded))));
        return false;
    }
    CuttingManagerHost* host = &m_host;
    const auto device = vx::serial::portDeviceName(n, [host](const QString& key) {
        return host->GetStatusSetting(key, QString()).toString();
    });
    if (!device) {
        m_host.LogMessage(runErrorLine(QStringLiteral("port number %1 (plan %2)").arg(n).arg(QDir::toNativeSeparators(FileLoaded))));
        return false;
    }
    m_port = std::make_unique<vx::serial::SerialPort>();
    if (!m_port->open(*device, *settings, &error)) {
        m_port.reset();
        m_host.LogMessage(runErrorLine(error));
        return false;
    }
    m_portSettings = *settings;
    return true;
}

// Collects the bars to send, from the selected one to the end. If that is not the first, the user
// is asked whether to begin at the first. With 5 bars and m_bar 2, No sends 3 bars with
// firstBarIndex 2, and Yes sends all 5 from 0. Needs a loaded plan and always returns a value, so
// callers dereference it unchecked.
std::optional<LinkRunInput> CuttingManagerModel::runInput()
{
    LinkRunInput in;
    if (!m_bars.isEmpty() && m_bar != 0 &&
        m_host.dialogs().msgBox(text(10), vx::ui::vbYesNo + vx::ui::vbQuestion) == vx::ui::vbYes)
        m_bar = 0;
    const int start = m_bar < 0 ? 0 : m_bar;
    in.bars = m_bars.mid(start);
    in.firstBarIndex = start;
    in.profile = selectedProfile();
    in.machine = m_plan->machine;
    in.pieceOptions = pieceOptions();
    return in;
}

void CuttingManagerModel::Command3_Click()
{
    if (!m_plan)
        return;
    const int t = machineType();
    if (m_run) {
        // This only asks the run to stop. m_run stays set until its finished signal reaches
        // onRunFinished, so the port is not closed here.
        m_run->requestStop();
        Q_EMIT changed();
        return;
    }
    if (t == 1 || t == 111) {
        // The question is asked before the port is opened, so the port is not held while the
        // dialog waits.
        const auto in = runInput();
        if (!openPort(QStringLiteral("9600,e,7,2")))
            return;
        // The link must exist before the run, which keeps a reference to it.
        m_link = std::make_unique<HostLink>(*m_port, m_portSettings, timings.hostLink);
        startRun(std::make_unique<OmronRun>(t == 1 ? OmronRun::DM : OmronRun::Kaban, m_host, *in, *m_link,
                                            timings.omron));
        return;
    }
    if (t == 3) {
        // The boxes are stored before anything is checked or sent, so they are kept even when the
        // values are rejected or the port does not open.
        m_host.SaveStatusSetting(QStringLiteral("Check_As_File"), checkAsFile ? 1 : 0);
        m_host.SaveStatusSetting(QStringLiteral("Dovir_Ascii"), asciiMode ? 1 : 0);
        m_host.SaveStatusSetting(QStringLiteral("Dovir_Start_code_int"), dovir.startGap);
        m_host.SaveStatusSetting(QStringLiteral("Wait_Maxer"), dovir.waitMaxer);
        m_host.SaveStatusSetting(QStringLiteral("Dovir_ChInt"), dovir.charInterval);
        m_host.SaveStatusSetting(QStringLiteral("Dovir_PieInt"), dovir.pieceWait);
        m_host.SaveStatusSetting(QStringLiteral("SendByCount"), dovir.sendByCount);
        m_host.SaveStatusSetting(QStringLiteral("Dovir_StartB"), dovir.startCode);
        m_host.SaveStatusSetting(QStringLiteral("Code_from_Maxer"), dovir.confirmCode);
        m_host.SaveStatusSetting(QStringLiteral("Dovir_StopB"), dovir.pieceEndCode);
        m_host.SaveStatusSetting(QStringLiteral("Dovir_stopBL"), dovir.endCode);
        if (checkAsFile) {
            writeJob(t);
            return;
        }
        QString error;
        // The full name is needed: the member function of the same name would hide the free one
        // that parses the boxes.
        const auto settings = vx::production::readDovirSettings(dovir, &error);
        if (!settings) {
            m_host.LogMessage(QStringLiteral("Error SendRothDovir: - ") + error);
            return;
        }
        if (m_bars.isEmpty())
            return;
        const auto in = runInput();
        if (!openPort(QStringLiteral("9600,n,8,1")))
            return;
        startRun(std::make_unique<DovirRun>(m_host, *in, *m_port, *settings));
        return;
    }
    // The remaining types write a job file and use no port here. Type 0, which also stands for no
    // plan, does nothing.
    if (t == 2 || (t >= 4 && t <= 13))
        writeJob(t);
}

// Passes the plan's path rather than m_bars, so the selected bar plays no part in the job file.
void CuttingManagerModel::writeJob(int machineType)
{
    m_lastJob = writeJobFile(machineType, m_host, FileLoaded, pieceOptions(), MinStick);
    if (!m_lastJob)
        notAvailable();
}

// Takes ownership of the run, empties the boxes of the last one, connects the signals and only
// then starts it, so that nothing sent from within start() is missed.
void CuttingManagerModel::startRun(std::unique_ptr<LinkRun> run)
{
    m_run = std::move(run);
    m_sentCodes.clear();
    m_sentText.clear();
    m_receivedCodes.clear();
    m_receivedText.clear();
    m_coPieces = 0;
    m_charPosition = 0;
    LinkRun* r = m_run.get();
    // A character per tick: the window adds it, without a whole refresh.
    if (auto* d = qobject_cast<DovirRun*>(r))
        connect(d, &DovirRun::characterSent, this,
                [this](int position, const QString& code, const QString& character) {
                    m_charPosition = position;
                    // asciiMode is read at each character, so switching the box during a run takes
                    // effect with the next one.
                    Q_EMIT characterSent(position, asciiMode ? code : character);
                });
    connect(r, &LinkRun::barReached, this, [this](int index) {
        // The index is a position in the whole m_bars list, not counted from the bar the run began
        // at.
        if (index >= 0 && index < m_bars.size()) {
            m_bar = index;
            if (DrawMode == 1)
                drawSelected(1);
        }
        Q_EMIT changed();
    });
    connect(r, &LinkRun::progress, this, [this, r] {
        if (auto* o = qobject_cast<OmronRun*>(r)) {
            // This run has one protocol text, so both send texts get it and the ASCII box makes no
            // difference.
            m_sentText = m_sentCodes = o->protocol();
        } else if (auto* d = qobject_cast<DovirRun*>(r)) {
            m_sentCodes = d->sentCodes();
            m_sentText = d->sentText();
            m_receivedCodes = d->receivedCodes();
            m_receivedText = d->receivedText();
            m_coPieces = d->coPieces();
        }
        Q_EMIT changed();
    });
    connect(r, &LinkRun::finished, this, &CuttingManagerModel::onRunFinished);
    Q_EMIT changed();
    r->start();
}

// Frees the port before showing the run's message, so an open dialog does not hold it. A waiting
// plan is loaded after that, and runFinished comes last, when its listeners already see the new
// plan.
void CuttingManagerModel::onRunFinished(const LinkRunOutcome& outcome)
{
    // The run is still on the stack: it goes once its signal has returned.
    LinkRun* run = m_run.release();
    run->disconnect(this);
    run->deleteLater();
    m_link.reset();
    if (m_port)
        m_port->close();
    m_port.reset();
    Q_EMIT changed();
    if (!outcome.message.isEmpty())
        m_host.dialogs().msgBox(outcome.message);
    if (m_pendingPlan) {
        // The exchange empties m_pendingPlan before the load, so loadPending() is already false
        // while the plan is read.
        FileLoaded = *std::exchange(m_pendingPlan, std::nullopt);
        LoadProfList();
        if (m_pendingName)
            setMyName(*std::exchange(m_pendingName, std::nullopt));
    }
    Q_EMIT runFinished();
}

QString CuttingManagerModel::sendBox() const { return asciiMode ? m_sentCodes : m_sentText; }
QString CuttingManagerModel::receiveBox() const { return asciiMode ? m_receivedCodes : m_receivedText; }

// Prints labels for the bars from the selected one on (printType 0, after asking whether to begin
// at the first) or for the selected bar alone. Refused during a run, whose barReached also moves
// m_bar.
bool CuttingManagerModel::Command1_Click(LabelPrinter& printer)
{
    if (m_run)
        return false;
    m_sentCodes.clear();
    m_sentText.clear();
    LabelRun run;
    if (!m_bars.isEmpty()) {
        if (printType == 0) {
            if (m_bar != 0 && m_host.dialogs().msgBox(text(10), vx::ui::vbYesNo + vx::ui::vbQuestion) == vx::ui::vbYes)
                m_bar = 0;
            run.bars = m_bars.mid(m_bar < 0 ? 0 : m_bar);
        } else if (m_bar >= 0) {
            run.bars = QStringList{m_bars[m_bar]};
        } else {
            // No bar was selected, so none is printed; the first one becomes the selection.
            m_bar = 0;
        }
    }
    // Taken after the question may have moved m_bar. The printer counts from the first bar it was
    // given: with first 3, its bar 1 is m_bar 4.
    const int first = m_bar < 0 ? 0 : m_bar;
    run.profile = selectedProfile();
    run.hardwareLines = m_plan ? m_plan->HardwareLines : QStringList();
    run.minStick = MinStick;
    run.fontName = LabelFontName;
    run.fontSize = LabelFontSize;
    run.pieceOptions = pieceOptions();
    run.text = [this](int n) { return text(n); };
    run.log = [this](const QString& line) { m_host.LogMessage(line); };
    run.barReached = [this, first](int b) {
        m_bar = first + b;
        if (DrawMode == 1)
            drawSelected(1);
    };
    const LabelResult result = PrintPieceLabels(run, printer);
    // Stored whether or not the printing was completed.
    m_host.SaveStatusSetting(QStringLiteral("Print_method"), printType);
    Q_EMIT changed();
    return result.complete;
}

bool CuttingManagerModel::printPlanDocument()
{
    if (!m_plan)
        return false;
    CuttingPlanDocInput in;
    in.chooser = false;
    in.planPath = FileLoaded;
    in.title = m_plan->title;
    in.text8 = text(8);
    in.text9 = text(9);
    return Print_OPtOOficeTab(m_host, m_host.officeContext(), in);
}

}  // namespace vx::production
