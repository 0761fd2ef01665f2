/*
 * Rebuilds the stock-bars grid of the optimisation model from the remnants in the store.
 * Sticks_load_Comm_Click clears the grid and calls Load_PartProfil_Grid once per listed profile;
 * that function reads razb_col, turns the stored number of bars into the number the cutting mode
 * may take, and appends to the shared model.Sticks_Grid. Bad cells travel as exceptions from
 * numberOf to the catch in Load_PartProfil_Grid, so one bad profile does not keep the next from
 * loading.
 */
#include "production/optimisation/offcut_grid.h"

#include "common/message_log.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "production/optimisation/optima_model.h"
#include "store/stock_lengths/stock_lengths.h"

#include <stdexcept>

namespace vx::production {

namespace offcut_grid_detail {

// Blank rows the grid keeps below its data for remnants typed by hand.
constexpr size_t kTypedRows = 8;

void logError(common::MessageLog& log, const char* procedure, const std::exception& e)
{
    log.LogMessage(QStringLiteral("Error Optima_l_Form  ") + QLatin1String(procedure) + QStringLiteral(" - ") +
                       QString::fromUtf8(e.what()),
                   QString(), 0);
}

// A Null or a non-number throws rather than counting as 0, and the message names the column for
// the log. The throw ends the reading of the current profile, so its later remnants are not
// listed.
double numberOf(const QVariant& v, const char* column)
{
    if (v.isNull())
        throw std::runtime_error(std::string("Invalid use of Null (") + column + ")");
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(std::string("Type mismatch (") + column + ")");
    return d;
}

}  // namespace offcut_grid_detail

void Load_PartProfil_Grid(OptimaModel& model, db::Database& work, db::Database* store, const QString& profile,
                          common::MessageLog& log)
{
    using namespace offcut_grid_detail;
    try {
        const bool hasPairs =
            work.scalar(QStringLiteral("SELECT 1 FROM Report60 WHERE s0 = ? LIMIT 1"), {profile}).isValid();
        if (!store)
            throw std::runtime_error("no store database is open");
        auto rs = store->openRecordset(QStringLiteral("SELECT nom_N, razm, col FROM razb_col WHERE nom_N = ? ORDER BY rowid"),
                                       db::RecordsetType::Snapshot, {profile});
        const store::StockLengthBoxes boxes = model.stockLengthBoxes();
        const bool paired = model.mode() == OptimaCutMode::Paired;
        for (; !rs->eof(); rs->moveNext()) {
            const double metres = numberOf(rs->value(1), "razm");
            const double col = numberOf(rs->value(2), "col");
            // razm is in metres and becomes whole millimetres for the comparison with the full
            // stock length: 1.25 gives 1250.
            const int32_t length = vb::CLng(metres * 1000);
            if (length == store::Get_Max_Stick_length(store, profile, boxes, log))
                continue;  // a full stock bar
            double count = 0;
            if (paired) {
                if (col <= 1)
                    continue;
                // Integer division drops the odd bar: a col of 5 offers 2 pairs.
                count = vb::CLng(col) / 2;
            } else {
                if (col <= 0)
                    continue;
                if (hasPairs) {
                    count = vb::CLng(col) % 2;
                    if (count == 0)
                        continue;  // the pairs stay for the "x 2" run
                } else {
                    count = col;
                }
            }
            const QString countText = vb::Str(count);
            // Both count texts start equal; freeOffcuts later restores the second from the first.
            // The length keeps its decimals here, unlike the rounded one compared above.
            model.Sticks_Grid.push_back({rs->value(0).toString(), countText, countText, vb::Str(metres * 1000)});
        }
    } catch (const std::exception& e) {
        logError(log, "Load_PartProfil_Grid", e);
    }
}

void Sticks_load_Comm_Click(OptimaModel& model, db::Database& work, db::Database* store, common::MessageLog& log)
{
    model.Sticks_Grid.clear();
    for (const OptimaProfileEntry& entry : model.profiles)
        Load_PartProfil_Grid(model, work, store, entry.code, log);
    if (model.Sticks_Grid.size() < offcut_grid_detail::kTypedRows)
        model.Sticks_Grid.resize(offcut_grid_detail::kTypedRows);
    Q_EMIT model.changed();
}

}  // namespace vx::production
