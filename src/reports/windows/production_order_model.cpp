/*
 * Runs the production order for the ticked modules: the selection is recalculated, optimised,
 * printed with its store documents and exported for the machines, each step through the host.
 * Ticks in the tree become the selection text in m_label1, which the order run and the scheme
 * button both read along with the start date and the period. Those two share m_running, so neither
 * starts while the other is under way. Form_Load fills the tree, the settings and the start date,
 * so it comes before any use, and a finished order calls it again.
 */
#include "reports/windows/production_order_model.h"

#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>

namespace vx::reports {

namespace production_order {

// Numbers for text(), which looks them up under kForm. The kOwn numbers below belong to ownText()
// and a different set, so the two must not be mixed: 5 means something else in each.
constexpr int kTextAsk = 5;
constexpr int kTextAskEnd = 6;
constexpr int kTextNothingSelected = 8;
constexpr int kTextPeriodBox = 10;

// The window's own notices.
constexpr int kOwnBadPeriod = 1;
constexpr int kOwnOptimisation = 2;
constexpr int kOwnNoStoreDocuments = 3;
constexpr int kOwnBusy = 4;
constexpr int kOwnRecalc = 5;
constexpr int kOwnStepsFailed = 6;
constexpr int kOwnSaveFailed = 7;
constexpr int kOwnAlreadyOrdered = 9;

// Goes with the run's notices; errors logged by logError and Form_Load carry 0 instead.
constexpr int32_t kNoticeCode = 5001;

// Gives 0 when the conversion throws. Catching it here rather than in Form_Load means that an
// unusable ShowMakeDates reads as off and the period is still loaded after it.
int32_t roundedSetting(const QVariant& v)
{
    try {
        return vb::CLng(common::ValNum(v));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace production_order

namespace po = production_order;

// The order of kTags decides, not the position inside the text. Rows ";1004;" and ";1002;1001;"
// first give found = 1004, 1001, because the second row matches ;1001; before ;1002; is tried.
QStringList sawCentreTags(const QStringList& s14Texts)
{
    static const QStringList kTags{QStringLiteral(";1001;"), QStringLiteral(";1002;"), QStringLiteral(";1004;")};
    QStringList found;
    for (const QString& s14 : s14Texts) {
        for (const QString& tag : kTags) {
            if (s14.contains(tag)) {
                // A row counts for its first tag only.
                if (!found.contains(tag))
                    found << tag;
                break;
            }
        }
    }
    // A second walk over kTags puts the tags into the fixed order, so the example above returns
    // ;1001; and then ;1004;, whichever row came first.
    QStringList ordered;
    for (const QString& tag : kTags)
        if (found.contains(tag))
            ordered << tag;
    return ordered;
}

bool isWholePeriod(const QString& text)
{
    // Trimming comes before the match, so " 10 " passes, while an empty text, "-1", "2.5" and the
    // six digits of "123456" do not. The largest period accepted is 99999.
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]{1,5}$"));
    return kDigits.match(text.trimmed()).hasMatch();
}

// The tree takes its log from the member m_services because the parameter has been moved from by
// then. This relies on m_services being declared before m_tree in the class.
ProductionOrderModel::ProductionOrderModel(common::ProgramState& state, ProductionOrderHost& host, Services services)
    : m_state(state),
      m_host(host),
      m_services(std::move(services)),
      m_tree(ReportTree::Variant::ProductionOrder, m_services.log)
{
}

QString ProductionOrderModel::text(int number) const
{
    // Without a langText function the text is empty; calling an empty std::function would throw.
    return m_services.langText ? m_services.langText(QLatin1String(kForm), number) : QString();
}

QString ProductionOrderModel::ownText(int number) const
{
    return m_services.langText ? m_services.langText(QLatin1String(kOwnTexts), number) : QString();
}

// An empty caption also tells Check1 that the index is no box of this window, and caption 6 serves
// as the title of the materials sheet.
QString ProductionOrderModel::Check1Caption(int index)
{
    switch (index) {
    case 4: return QStringLiteral("Optimization");
    case 6: return QStringLiteral("Stuff");
    case 10: return QStringLiteral("Store Documents");
    default: return QString();
    }
}

// One flag stands for all three boxes. The order passes Check1(10) to printMaterials as its
// request for store documents, so setBoxes(true) has to come before that step.
bool ProductionOrderModel::Check1(int index) const
{
    return m_boxes && !Check1Caption(index).isEmpty();
}

void ProductionOrderModel::setBoxes(bool ticked) { m_boxes = ticked; }

// The parts are joined without separators; callers bring their own blanks and dash inside
// procedure.
void ProductionOrderModel::logError(const QString& procedure, const QString& description)
{
    m_host.logMessage(QStringLiteral("Error  ") + QLatin1String(kForm) + procedure + description, 0);
}

// May be called again at any time to start afresh. It leaves m_label1 alone, so a caller that
// wants the selection gone clears it itself. An exception while reading the settings is logged,
// the fields not yet reached keep their values, and the start date is still set.
void ProductionOrderModel::Form_Load()
{
    if (m_services.offersDb)
        m_tree.Load_From_DB(*m_services.offersDb);  // logs its own failures
    try {
        if (m_services.settings) {
            m_check2 = po::roundedSetting(m_services.settings->GetStatusSetting(QStringLiteral("ShowMakeDates"), 0)) != 0;
            const double period =
                common::ValNum(m_services.settings->GetStatusSetting(QStringLiteral("MakePeriod"), 10));
            // The stored text passes through a number, so "10.0" comes back as "10". A stored 2.5
            // stays "2.5" and is left for periodRefused to turn down.
            m_text3 = QString::number(period, 'g', 15);
        } else {
            m_check2 = false;
            m_text3 = QStringLiteral("10");
        }
    } catch (const std::exception& e) {
        m_host.logMessage(QStringLiteral("Error   ") + QLatin1String(kForm) + QStringLiteral("  Load - ") +
                              QString::fromUtf8(e.what()),
                          0);
    }
    m_start = m_state.now().date();
}

void ProductionOrderModel::TreeView1_NodeCheck(int node, bool ticked)
{
    // An index outside the current nodes changes neither the ticks nor the selection.
    if (node < 0 || node >= m_tree.nodes().size())
        return;
    m_label1 = m_tree.userTicked(node, ticked);
}

QString ProductionOrderModel::TreeView1_NodeClick(int node) const
{
    if (!m_services.offersDb || node < 0 || node >= m_tree.nodes().size())
        return QString();
    return m_tree.comment(*m_services.offersDb, node);
}

void ProductionOrderModel::Check2_Click(bool on)
{
    // The tick changes even without settings, but then it lasts only until the next Form_Load,
    // which sets it to false.
    m_check2 = on;
    if (m_services.settings)
        m_services.settings->SaveStatusSetting(QStringLiteral("ShowMakeDates"), on ? 1 : 0);
}

void ProductionOrderModel::Text3_Change(const QString& text)
{
    // Nothing is checked here, since a text still being typed need not be a period yet;
    // periodRefused looks at it when a run is asked for.
    m_text3 = text;
    if (m_services.settings)
        m_services.settings->SaveStatusSetting(QStringLiteral("MakePeriod"), text);
}

QString ProductionOrderModel::startDateText() const
{
    // One form whatever the system's short date format: the modules keep it
    // as text and the documents print it.
    return m_start.toString(QStringLiteral("dd.MM.yyyy"));
}

// True tells the caller to stop, and the user has been told why by then. With ShowMakeDates at 0
// or below any text passes, even an empty one.
bool ProductionOrderModel::periodRefused()
{
    // The period goes into every module only while this program writes
    // dates; a text that is no period must not.
    if (m_state.ShowMakeDates <= 0 || isWholePeriod(m_text3))
        return false;
    m_host.ask(ownText(po::kOwnBadPeriod) + text(po::kTextPeriodBox) + QStringLiteral(": ") + m_text3, vx::ui::vbOKOnly,
               vx::ui::vbOK);
    return true;
}

GenReportResult::Status ProductionOrderModel::Shema_Click()
{
    if (m_running) {
        m_host.logMessage(ownText(po::kOwnBusy), po::kNoticeCode);
        return GenReportResult::Status::Refused;
    }
    if (periodRefused())
        return GenReportResult::Status::Refused;
    m_running = true;
    // Resets the flag on a normal return and also when schemeDocument throws; otherwise one
    // exception would leave every later scheme or order refused as busy.
    struct End {
        bool& running;
        ~End() { running = false; }
    } end{m_running};
    return m_host.schemeDocument(m_label1.trimmed(), startDateText(), m_text3.trimmed()).status;
}

// The checks that change nothing come first, then the steps in their fixed order. Only a run that
// reaches Done clears the selection and reloads the tree; every other end returns early with its
// status and leaves both as they were.
ProductionOrderRun ProductionOrderModel::Gen_Comm_MouseDown()
{
    ProductionOrderRun run;
    if (m_running) {
        // The first run's tables and plans are in use until it ends.
        m_host.logMessage(ownText(po::kOwnBusy), po::kNoticeCode);
        run.status = ProductionOrderRun::Status::Busy;
        return run;
    }
    const QString selection = m_label1.trimmed();
    if (selection.isEmpty()) {
        // The locked modules stay ticked: with only those ticked, the user
        // learns that they are ordered already, not that nothing is ticked.
        const QList<ReportTree::Node>& nodes = m_tree.nodes();
        const bool ordered = std::any_of(nodes.cbegin(), nodes.cend(), [](const ReportTree::Node& n) { return n.locked; });
        m_host.ask(ordered ? ownText(po::kOwnAlreadyOrdered) : text(po::kTextNothingSelected), vx::ui::vbOKOnly,
                   vx::ui::vbNo);
        run.status = ProductionOrderRun::Status::EmptySelection;
        return run;
    }
    if (periodRefused()) {
        run.status = ProductionOrderRun::Status::BadPeriod;
        return run;
    }

    // Set after the last plain refusal, so those returns leave the flag, the current action and
    // the input state untouched.
    m_running = true;
    m_state.CurAction = common::makeCurAction(QStringLiteral("Offer->Order"));
    setBoxes(true);
    m_host.blockInput(true);
    // The pointer and the action come back however the run ends.
    struct End {
        // Destroyed when the method returns, which is after the closing notice and the reload.
        // Until then m_running stays true, and a second press during the notice is answered with
        // Busy.
        ProductionOrderModel& m;
        ~End()
        {
            m.m_host.blockInput(false);
            m.m_state.CurAction.clear();
            m.m_running = false;
        }
    } end{*this};

    try {
        // The open module is saved before the question is asked, so a declined order still leaves
        // it stored. With no open module, or a locked one, the save is skipped and the run goes
        // on.
        const int32_t offerId = m_host.openOfferId();
        const int32_t modulId = m_host.openModulId();
        if (offerId > 0 && modulId > 0 && !m_host.openModuleLocked() && !m_host.Modul_save()) {
            m_host.logMessage(ownText(po::kOwnSaveFailed), po::kNoticeCode);
            run.status = ProductionOrderRun::Status::SaveFailed;
            return run;
        }
        // A silent run must not lock modules and post stock unasked.
        if (m_host.ask(text(po::kTextAsk) + m_label1 + text(po::kTextAskEnd), vx::ui::vbYesNo, vx::ui::vbNo) != vx::ui::vbYes) {
            run.status = ProductionOrderRun::Status::Declined;
            return run;
        }

        m_state.resetLogState();
        // Incomplete with an empty failed list goes on; Incomplete with one failed entry, or any
        // other status but Completed, ends as RecalcFailed.
        const GenReportResult recalc = m_host.recalculate(selection, startDateText(), m_text3.trimmed());
        // Skipped catalogue items were logged and leave the rest whole; a
        // module left out would be locked and posted without its materials.
        if (recalc.status != GenReportResult::Status::Completed &&
            (recalc.status != GenReportResult::Status::Incomplete || !recalc.failed.isEmpty())) {
            m_host.logMessage(ownText(po::kOwnRecalc), po::kNoticeCode);
            run.status = ProductionOrderRun::Status::RecalcFailed;
            return run;
        }
        m_host.logEvent(QStringLiteral("Calc - OK - ") + selection);
        // A fault in the line files is kept for the closing notice and does not stop the order.
        if (!recalc.lineFilesError.isEmpty())
            run.failedSteps << QStringLiteral("Gen_Report (Offers_price, Offers_all, From_Robot)");

        // Comes before both passes, which work on the pieces gathered here.
        if (!m_host.showOptimisation()) {
            m_host.logMessage(ownText(po::kOwnOptimisation), po::kNoticeCode);
            run.status = ProductionOrderRun::Status::OptimisationIncomplete;
            return run;
        }
        // Paired bars run first, then single bars. Either pass ending in anything but Completed
        // leaves before printMaterials, so no module gets locked.
        for (const int mode : {2, 1}) {
            m_state.resetLogState();
            if (m_host.runOptimisation(mode) != OrderPassStatus::Completed) {
                m_host.logMessage(ownText(po::kOwnOptimisation), po::kNoticeCode);
                run.status = ProductionOrderRun::Status::OptimisationIncomplete;
                return run;
            }
        }

        // This step can post stock and lock the modules. The checks that call the order off
        // therefore stand above it, and failures reported by the exports below are collected
        // instead of ending the run.
        const MaterialsResult materials = m_host.printMaterials(selection, Check1Caption(6), Check1(10));
        // Copied before the result is tested, so a MaterialsFailed run still tells what became of
        // the store documents.
        run.storeDocument = materials.storeDocument;
        if (materials.result != 0) {
            logError(QStringLiteral("  Gen_Comm_MouseDown - "), QString());
            run.status = ProductionOrderRun::Status::MaterialsFailed;
            return run;
        }

        // Governs the line files and the robot scheme only; the plan files, the printed tables and
        // the saw centres' files are made in either case.
        const bool exportMode = m_state.AutomaticExportMode == 1;
        if (exportMode && !m_host.ExportAutoLineFiles())
            run.failedSteps << QStringLiteral("ExportAutoLineFiles");
        // The paired plan's files take the single plan's name.
        QString planName;
        // Type 1 has to precede type 2 because it fills planName. A failure here is noted, and the
        // paired call still runs with whatever name planName holds.
        if (!m_host.SaveOptinizationIn_opt(1, planName))
            run.failedSteps << QStringLiteral("SaveOptinizationIn_opt(1)");
        QString pairedName = planName;
        if (!m_host.SaveOptinizationIn_opt(2, pairedName))
            run.failedSteps << QStringLiteral("SaveOptinizationIn_opt(2)");
        for (const int mode : {2, 1})
            if (!m_host.Print_OfertaOOficeTab(mode))
                run.failedSteps << QStringLiteral("Print_OfertaOOficeTab(%1)").arg(mode);
        // The answer stems from the recalculation above. Here even Incomplete counts as a failed
        // step.
        if (exportMode && m_host.robotModulFound()) {
            const GenReportResult robots = m_host.robotScheme(selection);
            if (robots.status != GenReportResult::Status::Completed)
                run.failedSteps << QStringLiteral("Gen_Report");
        }
        run.sawCentres = sawCentreTags(m_host.planSawTags());
        for (const QString& tag : std::as_const(run.sawCentres)) {
            bool ok = true;
            // The last branch stands for ;1004;, the one tag left. A tag added to sawCentreTags
            // would fall into it too unless it gets a branch of its own.
            if (tag == QLatin1String(";1001;"))
                ok = m_host.ExportDovirMachineFile(selection);
            else if (tag == QLatin1String(";1002;"))
                ok = m_host.ExportUrbanMachineFile(selection);
            else
                ok = m_host.ExportKabanMachineFile(selection);
            if (!ok)
                run.failedSteps << tag;
        }
        run.status = ProductionOrderRun::Status::Done;
    } catch (const std::exception& e) {
        // Steps finished before the exception stay done, and the fields of run filled so far are
        // returned with it, but no closing notice is shown.
        logError(QStringLiteral("  Gen_Comm_MouseDown - "), QString::fromUtf8(e.what()));
        run.status = ProductionOrderRun::Status::Failed;
        return run;
    }

    // A Done run can still have something to report. With no store documents made and tag ;1002;
    // failed, the notice has two lines, the second ending in ";1002;".
    QStringList notice;
    if (run.storeDocument != MaterialsResult::StoreDocument::Made)
        notice << ownText(po::kOwnNoStoreDocuments);
    if (!run.failedSteps.isEmpty())
        notice << ownText(po::kOwnStepsFailed) + run.failedSteps.join(QStringLiteral(", "));
    run.notice = notice.join(u'\n');
    if (!run.notice.isEmpty())
        m_host.ask(run.notice, vx::ui::vbOKOnly, vx::ui::vbOK);

    setBoxes(false);
    // Cleared by hand because Form_Load does not do it; otherwise the old selection would remain
    // beside the reloaded tree and could be ordered again.
    m_label1.clear();
    Form_Load();
    return run;
}

}  // namespace vx::reports
