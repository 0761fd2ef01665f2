/*
 * Holds the selection of offers to compare, decides whether they may be compared and starts the
 * comparison document. Ticks pass through the tree, which returns the selection as a string in
 * m_label1; the run splits that string into offers again. Each refusal logs a notice and returns
 * its own status, and the document is printed once all checks have passed. Input blocking, the
 * current action and the running flag are set at the start of a run and undone by a local object's
 * destructor.
 */
#include "reports/windows/compare_offers_model.h"

#include "common/program_state.h"
#include "common/val_num.h"
#include "model/module_marks.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "reports/run/report_selection.h"

#include <exception>
#include <vector>

namespace vx::reports {

namespace {

constexpr int32_t kCompareNoticeCode = 5001;

int32_t offerNumber(const SelectionElement& e)
{
    return vb::CLng(common::ValNum(e.text));
}

// Exact: a Null matches only a Null, numbers only the same number.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // A Null converts to 0, so without this test a missing size would equal a size of 0.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toDouble() == b.toDouble();
}

}  // namespace

CompareOffersModel::CompareOffersModel(common::ProgramState& state, CompareOffersHost& host, db::Database* offersDb,
                                       std::function<QString(const QString& form, int n)> langText,
                                       common::MessageLog* log)
    : m_state(state),
      m_host(host),
      m_offers(offersDb),
      m_langText(std::move(langText)),
      m_tree(ReportTree::Variant::Comparison, log)
{
}

QString CompareOffersModel::text(int number) const
{
    return m_langText ? m_langText(QLatin1String(kForm), number) : QString();
}

void CompareOffersModel::logError(const QString& label, const QString& description)
{
    m_host.logMessage(QStringLiteral("Error  ") + QLatin1String(kForm) + label + description, 0);
}

void CompareOffersModel::notice(const QString& text)
{
    m_host.logMessage(text, kCompareNoticeCode);
}

// Without an offers database the tree is left as it is and just the selection is cleared.
void CompareOffersModel::Form_Load()
{
    // The tree logs its own failures and keeps what it read.
    if (m_offers)
        m_tree.Load_From_DB(*m_offers);
    m_label1.clear();
}

void CompareOffersModel::TreeView1_NodeCheck(int node, bool ticked)
{
    // An index outside the tree is ignored and the selection stays as it was.
    if (node < 0 || node >= m_tree.nodes().size())
        return;
    m_label1 = m_tree.userTicked(node, ticked);
}

QString CompareOffersModel::TreeView1_NodeClick(int node) const
{
    if (!m_offers)
        return QString();
    return m_tree.comment(*m_offers, node);
}

// Compares every other offer with the first in two steps: the number of module rows, then each of
// the first offer's modules by number. With modules 1, 2, 3 in the first offer, an offer holding
// 1, 2 fails on the count; one holding 1, 2, 4 passes the count but fails when module 3 is not
// found.
bool CompareOffersModel::TestSelOffers(const QString& selection)
{
    try {
        if (!m_offers)
            throw std::runtime_error("the offers database is not open");
        const QList<SelectionElement> elements = splitReportString(selection);
        if (elements.size() < 2)
            return false;
        const int32_t first = offerNumber(elements[0]);
        std::vector<int32_t> others;
        for (qsizetype k = 1; k < elements.size(); ++k)
            others.push_back(offerNumber(elements[k]));

        struct Row {
            QVariant modul, count, x, y;
        };
        // The first offer's rows are copied out once, then checked against each of the other
        // offers.
        std::vector<Row> rows;
        auto rs = m_offers->openRecordset(
            QStringLiteral("SELECT Modul_id, Modul_Count, X_Dim, Y_Dim FROM Modul_propertis WHERE Offerta_id = ?"),
            db::RecordsetType::Snapshot, {first});
        for (; !rs->eof(); rs->moveNext())
            rows.push_back({rs->value(0), rs->value(1), rs->value(2), rs->value(3)});

        bool comparable = true;
        for (int32_t other : others) {
            const QVariant modcount = m_offers->scalar(
                QStringLiteral("SELECT COUNT(*) AS modcount FROM Modul_propertis WHERE Offerta_id = ?"), {other});
            // The loop below looks up the first offer's modules alone, so an extra module in
            // another offer would go unnoticed without this count.
            if (modcount.toLongLong() != qint64(rows.size()))
                comparable = false;
        }
        for (const Row& row : rows) {
            for (int32_t other : others) {
                auto match = m_offers->openRecordset(
                    QStringLiteral("SELECT Modul_Count, X_Dim, Y_Dim FROM Modul_propertis "
                                   "WHERE Offerta_id = ? AND Modul_id = ?"),
                    db::RecordsetType::Snapshot, {other, row.modul});
                // eof is tested first, so no value is read from an empty result.
                if (match->eof() || !sameValue(match->value(0), row.count) || !sameValue(match->value(1), row.x)
                    || !sameValue(match->value(2), row.y))
                    comparable = false;
            }
        }
        return comparable;
    } catch (const std::exception& e) {
        // A failure counts as not comparable: the run then shows notice 7, and the cause is in the
        // log.
        logError(QStringLiteral("  TestSelOffers - "), QString::fromUtf8(e.what()));
        return false;
    }
}

// The checks run from the cheapest to the database comparison, and the first that fails ends the
// run. The caller reads the outcome from status and, for Ran, from report.
CompareOffersRun CompareOffersModel::Gen_Comm_MouseDown()
{
    CompareOffersRun run;
    // The document and the user's module serve one run at a time.
    if (m_running)
        return run;
    m_running = true;
    m_state.CurAction = common::makeCurAction(QStringLiteral("CompareOffers"));
    m_host.blockInput(true);
    // Declared outside the try block, so it is destroyed after the catch handler too; an error is
    // logged while input is still blocked.
    struct End {
        CompareOffersModel& m;
        // The normal pointer, then no action, whatever way the run ends.
        ~End()
        {
            m.m_host.blockInput(false);
            m.m_state.CurAction.clear();
            m.m_running = false;
        }
    } end{*this};

    try {
        // A copy, so the whole run works on one selection even if m_label1 changes meanwhile.
        const QString selection = m_label1;
        if (selection.trimmed().isEmpty()) {
            notice(text(4));
            run.status = CompareOffersRun::Status::NothingTicked;
            return run;
        }
        const QList<SelectionElement> elements = splitReportString(selection);
        if (!selection.contains(u';') || elements.size() < 2) {
            notice(text(6));
            run.status = CompareOffersRun::Status::OneOffer;
            return run;
        }
        // Both lists are filled for all offers before either is tested, so a notice names every
        // offer concerned. If both have entries, the marked modules are reported.
        QString errors;
        QString missing;
        for (const SelectionElement& e : elements) {
            const int32_t offerId = offerNumber(e);
            // Without a database both lists stay empty; TestSelOffers then logs the error and the
            // run ends as NotComparable.
            const QString marked =
                m_offers ? catalogue::isErrorsRefusal(catalogue::Get_IsErrors(*m_offers, offerId, 0)) : QString();
            if (!marked.trimmed().isEmpty())
                errors += e.text + u'(' + marked + QStringLiteral("); ");
            if (m_offers
                && m_offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"),
                                    {offerId})
                           .toLongLong() == 0)
                missing += e.text + QStringLiteral("; ");
        }
        if (!errors.isEmpty()) {
            notice((m_langText ? m_langText(QStringLiteral("Main_form"), 145) : QString()) + errors);
            run.status = CompareOffersRun::Status::Marked;
            run.notice = errors;
            return run;
        }
        // Without its row an offer would be priced with no scheme at all,
        // its modules' costs shown as their prices.
        if (!missing.isEmpty()) {
            notice(text(8) + missing);
            run.status = CompareOffersRun::Status::MissingOffer;
            run.notice = missing;
            return run;
        }
        if (!TestSelOffers(selection)) {
            notice(text(7));
            run.status = CompareOffersRun::Status::NotComparable;
            return run;
        }
        run.report = m_host.Print_CompareOffers(selection);
        run.status = CompareOffersRun::Status::Ran;
    } catch (const std::exception& e) {
        logError(QStringLiteral("  Gen_Comm_MouseDown - "), QString::fromUtf8(e.what()));
        // An exception also ends as Ran, so a caller must look at report.status to tell a printed
        // document from a failed one.
        run.status = CompareOffersRun::Status::Ran;
        run.report.status = OfferDocumentResult::Status::Failed;
    }
    return run;
}

}  // namespace vx::reports
