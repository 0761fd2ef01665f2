/*
 * Fills the machine operations of frame elements from the standards they name. LoadOperations
 * walks a copy of the construction's rows, lets operationsTag choose the section of the standard
 * by the kind of element, and replaces MachineOperations with the text found there. The copy goes
 * back at the very end, so an exception on the way leaves the construction as it was.
 */
#include "standards/standards_fill.h"

#include "common/key_value_text.h"
#include "common/standard_text.h"
#include "common/val_num.h"
#include "model/command_runner.h"

#include <QHash>

namespace vx::standards {

namespace {

struct OpsTag {
    QString tag;
    int leaf = 0;
    bool known = false;
};

// known stays false for an element that is no TypFrame or has no case here; the caller then leaves
// the row's operations untouched.
OpsTag operationsTag(const model::Element& e)
{
    auto t = [](const char* tag, int leaf) { return OpsTag{QString::fromLatin1(tag), leaf, true}; };
    if (e.Typ != model::TypFrame)
        return {};
    switch (e.subtyp) {
    case 0:
        switch (e.Relation) {
        case 0: return t("B0", 0);
        case 4: return t("F27B20", 0);
        case 5: return t("F29B20", 0);
        case 6: return t("F28B20", 0);
        case 7: return t("F30B20", 0);
        default: return {};
        }
    case 1: return t("B1", 0);
    case 2: return t("B2", 0);
    case 3: return t("B2", 1);
    case 4: return t("B4", 0);
    case 5: return t("B5", 0);
    case 6: return t("B5", 1);
    // Leaves count from 0: Braders_n 1 gives leaf 0, Braders_n 2 gives leaf 1.
    case 7: return t("B7", e.Braders_n - 1);
    default: return {};
    }
}

}  // namespace

void StandardsApplier::LoadOperations(model::Construction& c)
{
    const QString crlf = QStringLiteral("\r\n");
    try {
        const bool drainage = common::ValNum(setting("LoadWingDranageCell", 1)) == 1;
        // Each standard is read once for the whole walk.
        QHash<QString, std::optional<StandardsCatalogue::Standard>> standards;
        model::Construction::Rows rows = c.rows;
        for (auto& [rowId, row] : rows) {
            const OpsTag t = operationsTag(row);
            if (!t.known)
                continue;
            const QString name = common::VarGet(QStringLiteral("StandardID"), row.Variables);
            if (name.isEmpty())
                continue;
            const QString key = name.toCaseFolded();
            // A standard that was not found is kept as an empty entry too, so it is not looked up
            // again. The folded key lets names that differ in case share one entry.
            if (!standards.contains(key))
                standards.insert(key, m_colours.standard(name));
            const auto& std = standards.value(key);
            if (!std)
                continue;
            QString ops = crlf + common::GetDataTxtStandard(std->Corrections, t.tag, QStringLiteral("D6"), t.leaf);
            // Subtypes 3 and 6, and 7 with a Braders_n other than 1, get no drainage text of their
            // own; neither does subtype 0.
            const bool ownDrainage = row.subtyp == 1 || row.subtyp == 2 || row.subtyp == 4 || row.subtyp == 5 ||
                                     (row.subtyp == 7 && row.Braders_n == 1);
            if (drainage && ownDrainage)
                ops += crlf + common::GetDataTxtStandard(std->Corrections, QStringLiteral("B10"), QStringLiteral("D6"), 0);
            row.MachineOperations = ops;
        }
        c.rows = std::move(rows);
    } catch (const model::EditError&) {
        // Passed on unchanged, so its message does not get the prefix added below.
        throw;
    } catch (const std::exception& ex) {
        throw model::EditError(QStringLiteral("Error LoadOperations - ") + QString::fromStdString(ex.what()));
    }
}

bool LoadOperationsCommand(model::CommandRunner& runner, StandardsApplier& applier)
{
    return runner.run(QStringLiteral("LoadOperations"),
                      [&](model::ConstructionEditor& ed) { applier.LoadOperations(ed.construction()); });
}

}  // namespace vx::standards
