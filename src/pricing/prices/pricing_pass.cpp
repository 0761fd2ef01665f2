/*
 * Runs the pricers over the report tables in a fixed sequence, with the database as the link
 * between them: what one step writes back, later steps read. CalckFunctionsFillREport clears the
 * last run's outcome, builds a Steps object for this run and hands it to runPricingSteps. The
 * steps share one pricer environment, and they report through the pass's failure flag and skipped
 * list, which a caller reads once the run is over. An exception inside a step ends that step
 * alone.
 */
#include "pricing/prices/pricing_pass.h"

#include "common/val_num.h"
#include "model/model_log.h"
#include "platform/db/database.h"

namespace vx::pricing {

// The pricers' flag and the decision to run the substitution step both come from this test, so the
// two agree within a pass.
bool usesRawMaterials(const QString& setting)
{
    return common::ValNum(setting) == 1;
}

// The steps return nothing, so the sequence cannot stop early: a pricer also runs after a failed
// accessory step, over that table as the rollback left it.
void runPricingSteps(PricingSteps& steps, bool useRawMaterials)
{
    steps.accessories(QStringLiteral("report4"));
    steps.profiles();
    steps.accessories(QStringLiteral("report5"));
    steps.kits();
    // Item tables after the accessory tables whose sums they read.
    steps.accessories(QStringLiteral("report8"));
    steps.glasses();
    steps.accessories(QStringLiteral("report10"));
    steps.accessories(QStringLiteral("report12"));
    steps.accessories(QStringLiteral("report14"));
    steps.blinds();
    steps.nets();
    steps.sills();
    steps.machining();
    // The switch leaves out this step alone; kit numbering follows either way.
    if (useRawMaterials)
        steps.rawMaterials();
    steps.numberKits();
}

// Rows with a13 of 0, 5 and 0 end as 1001, 5 and 1002. A null a13 does not match the condition and
// stays null. A repeated call finds no zeros left and changes nothing.
void numberUngroupedKits(db::Database& workDb)
{
    // The whole list is read before the first update, since each update takes its row out of the
    // a13 = 0 condition.
    const QList<ReportLine> rows =
        readReportLines(workDb, QStringLiteral("Report2"), LineOrder::Stored, QStringLiteral("a13 = 0"), {});
    double counter = 1001;
    for (const ReportLine& r : rows) {
        workDb.execute(QStringLiteral("UPDATE Report2 SET a13 = ? WHERE rowid = ?"), {counter, r.rowid});
        counter += 1;
    }
}

// The real steps: each table is read, priced in memory and written back in
// a savepoint of its own.
class PricingPass::Steps : public PricingSteps {
public:
    Steps(PricingPass& pass, db::Database& workDb)
        : m_pass(pass), m_db(workDb),
          m_catalogue(PriceCatalogue::kept(pass.m_setup.catalogDb, pass.m_setup.glazingDb, pass.m_setup.configDb))
    {
        const PricingSetup& s = pass.m_setup;
        m_env.catalogue = &m_catalogue;
        // Without a caller's log the messages go to m_quiet, so the code below can use the pointer
        // unchecked.
        m_env.log = s.log ? s.log : &m_quiet;
        m_env.langText = s.langText;
        m_env.CurrencyText = s.CurrencyText;
        m_env.decimalSeparator = s.decimalSeparator;
        m_env.useRawMaterials = usesRawMaterials(s.UseRawMaterials);
        m_env.mayAddScrapGroup = s.mayAddScrapGroup;
        m_env.statusSetting = s.statusSetting;
        // This list lives outside the database: entries made by a step stay even when its
        // savepoint is rolled back.
        m_env.skipped = &pass.m_skipped;
        // The sums are read from the table at the moment of the call, so the accessory rows must
        // already be written back by then. The lambda holds this, which ties it to the lifetime of
        // this Steps object.
        m_env.groupSums = [this](const QString& table, const QString& key) {
            return SumReportByGroup(m_db, table, key, m_env.decimalSeparator, *m_env.log);
        };
    }

    void accessories(const QString& table) override
    {
        price(QStringLiteral("Calc_Accessories_price"), table, LineOrder::Stored,
              [&](QList<ReportLine>& rows) { Calc_Accessories_price(table, rows, m_env); });
    }
    void profiles() override
    {
        price(QStringLiteral("Calc_Base_Profiles_Price"), QStringLiteral("report1"), LineOrder::Stored,
              [&](QList<ReportLine>& rows) { Calc_Base_Profiles_Price(rows, m_env); });
    }
    void kits() override
    {
        price(QStringLiteral("Calc_Kits_price"), QStringLiteral("report2"), LineOrder::Stored,
              [&](QList<ReportLine>& rows) { Calc_Kits_price(rows, m_env); });
    }
    void glasses() override
    {
        // report7 is converted before report3 is priced. They are two steps with savepoints of
        // their own, so a failed conversion does not stop the pricing; both log under the same
        // name.
        price(QStringLiteral("Calc_Glasses_Price"), QStringLiteral("report7"), LineOrder::Stored,
              [&](QList<ReportLine>& rows) { convertPackGlasses(rows, m_env); });
        price(QStringLiteral("Calc_Glasses_Price"), QStringLiteral("report3"), LineOrder::ByS0,
              [&](QList<ReportLine>& rows) { Calc_Glasses_Price(rows, m_env); });
    }
    void blinds() override
    {
        price(QStringLiteral("Calc_Blinds_Price"), QStringLiteral("report11"), LineOrder::ByS0,
              [&](QList<ReportLine>& rows) { Calc_Blinds_Price(rows, m_env); });
    }
    void nets() override
    {
        price(QStringLiteral("Calc_Mosquito_Price"), QStringLiteral("report13"), LineOrder::ByS0,
              [&](QList<ReportLine>& rows) { Calc_Mosquito_Price(rows, m_env); });
    }
    void sills() override
    {
        price(QStringLiteral("Calc_Sill_Price"), QStringLiteral("report15"), LineOrder::ByS0,
              [&](QList<ReportLine>& rows) { Calc_Sill_Price(rows, m_env); });
    }
    void machining() override
    {
        const PricingHooks& h = m_pass.m_setup.hooks;
        // One savepoint per table: a failure on report4 neither undoes nor prevents the work on
        // report5.
        if (h.CalckOperations) {
            checked(QStringLiteral("CalckOperations"), [&] { return h.CalckOperations(m_db, QStringLiteral("report4")); });
            checked(QStringLiteral("CalckOperations"), [&] { return h.CalckOperations(m_db, QStringLiteral("report5")); });
        }
        if (h.CalckOperationFormula)
            checked(QStringLiteral("CalckOperationFormula"), [&] { return h.CalckOperationFormula(m_db); });
        if (h.ApplyCentreToolChanges)
            checked(QStringLiteral("ApplyCentreToolChanges"), [&] { return h.ApplyCentreToolChanges(m_db); });
        if (h.ExpandProfileOperations)
            checked(QStringLiteral("ExpandProfileOperations"), [&] { return h.ExpandProfileOperations(m_db); });
    }
    void rawMaterials() override
    {
        const PricingHooks& h = m_pass.m_setup.hooks;
        if (h.ChangeIDwithRAWmaterial)
            step(QStringLiteral("ChangeIDwithRAWmaterial"), [&] {
                if (!h.ChangeIDwithRAWmaterial(m_db))
                    m_pass.m_failed = true;
            });
    }
    void numberKits() override
    {
        step(QStringLiteral("CalckFunctionsFillREport"), [&] { numberUngroupedKits(m_db); });
    }

private:
    // Opening the savepoint and committing it both lie inside the try, so a failure there counts
    // as a failure of the step. Leaving the block by an exception skips the commit and drops the
    // changes.
    template <class F>
    void step(const QString& name, F&& f)
    {
        try {
            auto sp = m_db.transaction();
            f();
            sp.commit();
        } catch (const std::exception& e) {
            // Nothing lowers the flag again during a run, so one failed step marks the pass even
            // if all later ones succeed.
            m_pass.m_failed = true;
            m_env.log->error(QStringLiteral("Error ") + name + QStringLiteral(": ") + QStringLiteral(" - ") +
                             QString::fromUtf8(e.what()));
        }
    }

    // A step that tells its own failure (logged by it): rolled back.
    template <class F>
    void checked(const QString& name, F&& f)
    {
        step(name, [&] {
            // A second savepoint inside the one from step. When f returns false it goes out of
            // scope uncommitted and its changes are undone, while the outer one commits normally
            // and no further message is logged. An exception passes through both to the handler in
            // step.
            auto sp = m_db.transaction();
            if (f())
                sp.commit();
            else
                m_pass.m_failed = true;
        });
    }

    template <class F>
    void price(const QString& name, const QString& table, LineOrder order, F&& pricer)
    {
        step(name, [&] {
            QList<ReportLine> rows = readReportLines(m_db, table, order);
            // An empty table is no failure: the pricer is not called and the untouched savepoint
            // commits.
            if (rows.isEmpty())
                return;
            // QList copies share their data until one is modified, so this keeps the values as
            // read while the pricer edits rows.
            const QList<ReportLine> before = rows;
            pricer(rows);
            writeChangedReportLines(m_db, table, rows, before);
        });
    }

    PricingPass& m_pass;
    db::Database& m_db;
    PriceCatalogue& m_catalogue;
    model::EngineLog m_quiet;
    PricerEnv m_env;
};

PricingPass::PricingPass(PricingSetup setup) : m_setup(std::move(setup)) {}
PricingPass::~PricingPass() = default;

void PricingPass::CalckFunctionsFillREport(db::Database& workDb)
{
    // Reset first, so that failed() and skipped() describe the latest run only when a pass object
    // is used again.
    m_failed = false;
    m_skipped.clear();
    Steps steps(*this, workDb);
    runPricingSteps(steps, usesRawMaterials(m_setup.UseRawMaterials));
}

}  // namespace vx::pricing
