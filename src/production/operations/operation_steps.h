#pragma once
// The machining steps of the pricing pass over the bill of materials:
// accessory operations placed on profile sides (m0 of Report1), machine
// positions (M2), the mullion tool exchange and the per-piece expansion;
// and the Brava mark of a lock-side profile.
//
// Bad lines never end a step: a line with too few fields, a position the
// evaluator refuses, an empty coordinate, a side that names no profile or a
// repeat step of 0 or below is logged with the row's key and the line, and
// dropped. A database failure ends the step with Failed (logged); the pass
// rolls the step back.

#include "formula/formula.h"
#include "pricing/materials/bill_of_materials.h"
#include "pricing/prices/pricing_pass.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::model {
class Construction;
class EngineLog;
}

namespace vx::production {

enum class StepStatus { Done, Failed };

struct OperationsContext {
    db::Database* workDb = nullptr;
    db::Database* catalogDb = nullptr;  // none: every W is 0
    const model::Construction* construction = nullptr;
    model::EngineLog* log = nullptr;
    int32_t CurOfferId = 0;
    int32_t CurModulId = 0;
    QChar decimalSeparator = u'.';
    // The per-user settings (section Status): the three directions.
    std::function<QVariant(const QString& key, const QVariant& def)> statusSetting;
    QString utilFolder;  // where DovirCentSett.txt lies
    // The language texts a refused position names its cause in.
    pricing::LangTextFunction langText;
};

// Dim_in and Dim_out of every row of the catalogue table wing, first row of
// an id winning, read once per run. Ids compare without letter case, as the
// catalogue's look-ups do.
class WingDims {
public:
    void load(db::Database& catalogDb);
    // (Dim_in, Dim_out); (0, 0) for an id that is not there.
    QPair<double, double> GetWingProfileDims(const QString& profileId) const;

private:
    QHash<QString, QPair<double, double>> m_dims;  // by the case-folded id
};

// The accessory operations of the open module's rows of table ("report4",
// "report5"), in stored order, appended to the profile sides they name.
StepStatus CalckOperations(const OperationsContext& ctx, const QString& table);

// M2 of every Report1 row with operations: the positions along the bar from
// the end the direction settings name.
StepStatus CalckOperationFormula(const OperationsContext& ctx);

// The tool pairs of beam faces after the two mullion lists of the settings
// file; nothing without the file or with either list empty.
StepStatus ApplyCentreToolChanges(const OperationsContext& ctx);

// The final lists: operations off the profile dropped, repeat marks
// ("300XL") expanded, six fields a line.
StepStatus ExpandProfileOperations(const OperationsContext& ctx);

// The Brava mark on the lock side of an element whose accessory is in line
// 12 of the settings file (cached until the file is written again).
class BravaMarking : public pricing::ProfileMarking {
public:
    BravaMarking(QString utilFolder, model::EngineLog& log) : m_util(std::move(utilFolder)), m_log(log) {}
    void MarkProfileForBrava(QList<pricing::ReportRow>& rows, const QString& accessoryId,
                             const QString& elementKey, double opening) override;

private:
    QString m_util;
    model::EngineLog& m_log;
};

// The steps as the pricing pass calls them, in its order.
void installOperationSteps(pricing::PricingHooks& hooks, const OperationsContext& ctx);

}  // namespace vx::production
