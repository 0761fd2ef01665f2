#pragma once
// CalckFunctionsFillREport: the pricing pass at the end of a bill of
// materials. The row pricers run in their fixed order, item tables after the
// accessory tables they sum; then the machining operations, the raw-material
// substitution and the numbering of ungrouped kit rows. Each step runs in a
// savepoint of the run's transaction: a failing step keeps none of its
// changes, is logged, marks the pass failed, and the next step still runs.

#include "pricing/materials/bill_of_materials.h"
#include "pricing/prices/row_pricers.h"

#include <QString>
#include <functional>
#include <memory>

namespace vx::pricing {

// The steps of the pass that other subsystems own. Unset ones are skipped.
struct PricingHooks {
    // The machining operations; false when a step failed (it logs itself):
    // the pass then rolls that step back and is failed.
    std::function<bool(db::Database& workDb, const QString& table)> CalckOperations;
    std::function<bool(db::Database& workDb)> CalckOperationFormula;
    std::function<bool(db::Database& workDb)> ApplyCentreToolChanges;
    std::function<bool(db::Database& workDb)> ExpandProfileOperations;
    // False when it failed (it logs itself).
    std::function<bool(db::Database& workDb)> ChangeIDwithRAWmaterial;
};

struct PricingSetup {
    db::Database* catalogDb = nullptr;
    db::Database* glazingDb = nullptr;
    db::Database* configDb = nullptr;  // money_group
    QString CurrencyText;              // "Currency"
    QString UseRawMaterials;           // "Use raw materials" as the settings give it
    bool mayAddScrapGroup = false;     // the user's right "Add scrap group"
    std::function<QVariant(const QString& key, const QVariant& def)> statusSetting;
    LangTextFunction langText;
    model::EngineLog* log = nullptr;
    QChar decimalSeparator = u'.';
    PricingHooks hooks;
};

// Whether "Use raw materials" asks for the substitution: the text's number is 1.
bool usesRawMaterials(const QString& setting);

// The twelve pricers and the steps after them, one call each in this order;
// a test records the calls, the pass below runs the real ones.
class PricingSteps {
public:
    virtual ~PricingSteps() = default;
    virtual void accessories(const QString& table) = 0;
    virtual void profiles() = 0;
    virtual void kits() = 0;
    virtual void glasses() = 0;
    virtual void blinds() = 0;
    virtual void nets() = 0;
    virtual void sills() = 0;
    virtual void machining() = 0;
    virtual void rawMaterials() = 0;
    virtual void numberKits() = 0;
};

// Runs the steps in the pass's order; raw materials only when asked for.
void runPricingSteps(PricingSteps& steps, bool useRawMaterials);

// Gives the kit rows without a brother group (a13 = 0) 1001, 1002, ... in stored order.
void numberUngroupedKits(db::Database& workDb);

class PricingPass : public ReportPricing {
public:
    explicit PricingPass(PricingSetup setup);
    ~PricingPass() override;

    void CalckFunctionsFillREport(db::Database& workDb) override;

    bool failed() const { return m_failed; }
    const QList<SkippedItem>& skipped() const { return m_skipped; }

private:
    class Steps;
    PricingSetup m_setup;
    bool m_failed = false;
    QList<SkippedItem> m_skipped;
};

}  // namespace vx::pricing
