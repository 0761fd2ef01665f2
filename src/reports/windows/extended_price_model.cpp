/*
 * Holds the selection for the extended price workbook and runs its creation. The selection starts
 * as the program's ReportTitle, is replaced by the tree's string at each valid tick and is what
 * the run hands to Print_ExtendPrice_Report. Before that, the run refuses the whole selection if
 * an offer in it has modules marked with errors. The workbook's result is reduced to the few
 * statuses the window needs, and the full result stays in the run's report.
 */
#include "reports/windows/extended_price_model.h"

#include "common/program_state.h"
#include "common/val_num.h"
#include "model/module_marks.h"
#include "platform/vb/vb_number.h"
#include "reports/run/report_selection.h"

#include <exception>

namespace vx::reports {

namespace {

constexpr int kNoticeMarked = 145;  // of Main_form
constexpr int32_t kNoticeCode = 5001;

}  // namespace

ExtendedPriceModel::ExtendedPriceModel(common::ProgramState& state, ExtendedPriceHost& host,
                                       ExtendedPriceServices services)
    : m_state(state),
      m_host(host),
      m_services(std::move(services)),
      m_tree(ReportTree::Variant::ExtendedPrice, m_services.log)
{
}

QString ExtendedPriceModel::text(int number) const
{
    return m_services.langText ? m_services.langText(QLatin1String(kForm), number) : QString();
}

void ExtendedPriceModel::logError(const QString& label, const QString& description)
{
    m_host.logMessage(QStringLiteral("Error   ") + QLatin1String(kForm) + label + description, 0);
}

void ExtendedPriceModel::Form_Load()
{
    try {
        // The tree logs its own failures and keeps what it read.
        if (m_services.offersDb)
            m_tree.Load_From_DB(*m_services.offersDb);
        // Comes after the database load, because the ticks of the stored selection need nodes to
        // land on.
        m_tree.Load_Report_Str_To_Tree(m_state.ReportTitle);
    } catch (const std::exception& e) {
        logError(QStringLiteral("  Load - "), QString::fromUtf8(e.what()));
    }
    // Outside the try block, so the label shows the stored selection even when loading threw.
    m_label1 = m_state.ReportTitle;
}

void ExtendedPriceModel::TreeView1_NodeCheck(int node, bool ticked)
{
    if (node < 0 || node >= m_tree.nodes().size())
        return;
    // ReportTitle is not written here; the new selection lives in m_label1.
    m_label1 = m_tree.userTicked(node, ticked);
}

QString ExtendedPriceModel::TreeView1_NodeClick(int node) const
{
    if (!m_services.offersDb || node < 0 || node >= m_tree.nodes().size())
        return QString();
    return m_tree.comment(*m_services.offersDb, node);
}

// Does the checks, writes the workbook and translates its result. Exceptions end here as Failed
// and do not reach the window.
ExtendedPriceRun ExtendedPriceModel::Gen_Comm_MouseDown()
{
    ExtendedPriceRun run;
    // The workbook and the action serve one run at a time.
    if (m_running)
        return run;
    const QString selection = m_label1;
    if (selection.trimmed().isEmpty()) {
        // The guard object below does not exist yet, so this early return clears the action
        // itself. Input has not been blocked, so there is nothing else to undo.
        m_state.CurAction.clear();
        return run;
    }
    m_running = true;
    m_host.blockInput(true);
    // Made right after the flag and the block are set, so each later return, and the catch
    // handler's path, undoes both.
    struct End {
        ExtendedPriceModel& m;
        // The normal pointer, then no action, whatever way the run ends.
        ~End()
        {
            m.m_host.blockInput(false);
            m.m_state.CurAction.clear();
            m.m_running = false;
        }
    } end{*this};
    m_state.CurAction = common::makeCurAction(QStringLiteral("PriceExtend_Report"));

    try {
        // Every module of a selected offer counts, ticked or not.
        QString errors;
        // The offer is looked up by offerText, while the notice uses the element's full text. Two
        // elements of one offer therefore each add an entry.
        for (const SelectionElement& e : splitReportString(selection)) {
            int32_t offerId = 0;
            // Caught per element, so one number that cannot be converted does not stop the marks
            // of the others from being found.
            try {
                offerId = vb::CLng(common::ValNum(e.offerText));
            } catch (const std::exception&) {
                offerId = 0;  // no offer of that number: nothing marked; the workbook refuses the element
            }
            const QString marked = m_services.offersDb
                                       ? catalogue::isErrorsRefusal(catalogue::Get_IsErrors(*m_services.offersDb, offerId, 0))
                                       : QString();
            if (!marked.trimmed().isEmpty())
                errors += e.text + u'(' + marked + QStringLiteral("); ");
        }
        // One marked offer refuses the whole selection; no workbook is begun for the rest.
        if (!errors.isEmpty()) {
            const QString notice =
                m_services.langText ? m_services.langText(QStringLiteral("Main_form"), kNoticeMarked) : QString();
            m_host.logMessage(notice + errors, kNoticeCode);
            run.status = ExtendedPriceRun::Status::Refused;
            run.refusal = errors;
            return run;
        }
        // The mark check passes quietly without a database, so the lack is caught here; the throw
        // is logged below and gives Failed.
        if (!m_services.offersDb || !m_services.office)
            throw std::runtime_error("the offers database or the office output is not available");
        // The callbacks capture this model, so they may be used just while it lives.
        ExtendPriceContext ctx{*m_services.office, *m_services.offersDb,
                               [this](int n) {
                                   return m_services.langText ? m_services.langText(QStringLiteral("Print_Rep"), n)
                                                              : QString();
                               },
                               [this](const model::LogLine& l) { m_host.logMessage(l.text, l.code); },
                               m_services.decimalSeparator, m_services.langText};
        run.report = Print_ExtendPrice_Report(ctx, selection);
        switch (run.report.status) {
        case ExtendPriceResult::Status::Written:
        case ExtendPriceResult::Status::Incomplete:  // logged per module; the workbook is there
            run.status = ExtendedPriceRun::Status::Written;
            break;
        case ExtendPriceResult::Status::Nothing: run.status = ExtendedPriceRun::Status::Nothing; break;
        // Refused by the workbook and Failed look alike in status; run.report still tells them
        // apart.
        case ExtendPriceResult::Status::Refused:
        case ExtendPriceResult::Status::Failed: run.status = ExtendedPriceRun::Status::Failed; break;
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral(" Gen_Comm_MouseDown - "), QString::fromUtf8(e.what()));
        run.status = ExtendedPriceRun::Status::Failed;
    }
    return run;
}

}  // namespace vx::reports
