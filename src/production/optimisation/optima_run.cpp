/*
 * Runs the cutting optimisation over the chosen profiles and stores the resulting plan.
 * Start_Optima holds the model through a Run, bounds the number of bars and pieces, and then feeds
 * the rows of one profile after another to Optima_ID, which hands finished bars and stop queries
 * to RunSink. The bars collect in the OptimaPlanWriter; the plan table is emptied and refilled in
 * one transaction after the last profile, followed by OrderIndex. So a stop, a full plan or a
 * failure before that point leaves the stored plan as it was.
 */
#include "production/optimisation/optima_run.h"

#include "common/helpers.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "production/optimisation/optima_window_controller.h"
#include "production/optimisation/plan_writer.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

namespace vx::production {

namespace {

const QString kWindow = QStringLiteral("Optima_l_Form");

QString windowText(common::MessageLog& log, int number)
{
    return common::LangText(log.state(), kWindow, number);
}

void logError(common::MessageLog& log, const QString& where, const QString& description)
{
    log.LogMessage(QStringLiteral("Error ") + kWindow + QStringLiteral("  ") + where + QStringLiteral(" - ") + description,
                   QString(), 0);
}

QString number(double value) { return vb::Str(value).trimmed(); }

std::atomic<int32_t> g_planLimit{0};

// A stored limit of 0 or below stands for kOptimaMaxBars, so setOptimaPlanLimit(0) brings back the
// usual bound.
int32_t planLimit()
{
    const int32_t limit = g_planLimit.load();
    return limit > 0 ? limit : kOptimaMaxBars;
}

// Pumps events after each bar's search and shows the totals: Stop is seen here.
class RunSink : public OptimaBarSink {
public:
    RunSink(OptimaModel& model, const OptimaRunContext& context, OptimaPlanWriter& writer)
        : m_model(model), m_context(context), m_writer(writer)
    {
    }
    bool stopRequested() override
    {
        // Passing the totals to their own setter changes no value but emits changed, which
        // refreshes the display. The events are pumped before the flag is read, because a click on
        // Stop reaches requestStop during the pumping.
        m_model.setTotals(m_model.totals);
        if (m_context.pumpEvents)
            m_context.pumpEvents();
        return m_model.StopRequested();
    }
    // The bound before the run counts whole millimetres; lengths with
    // decimals may fill their bars less, so the plan is held to the limit
    // as it grows too.
    bool writeBar(const QString& profile, const OptimaBar& bar) override
    {
        // A writer failure also returns false but leaves m_planFull unset, which lets Start_Optima
        // tell the two apart. With a limit of 100, 100 rows pass and the 101st marks the plan
        // full.
        if (!m_writer.writeBar(profile, bar))
            return false;
        m_planFull = m_writer.rows().size() > size_t(planLimit());
        return !m_planFull;
    }
    bool planFull() const { return m_planFull; }
    void searchBudgetReached(const QString& profile) override
    {
        // The search may report the same profile for several bars; the log gets one notice per
        // profile and run.
        if (m_budgetProfiles.contains(profile))
            return;
        m_budgetProfiles.insert(profile);
        logSearchBudgetReached(*m_context.log, profile);
    }

private:
    OptimaModel& m_model;
    const OptimaRunContext& m_context;
    OptimaPlanWriter& m_writer;
    QSet<QString> m_budgetProfiles;
    bool m_planFull = false;
};

// The bars the offcuts of the grid give a profile: one for each whole count free.
double offcutsOf(const std::vector<OptimaOffcutRow>& grid, const QString& code)
{
    double n = 0;
    // A count of 2.7 gives 2 bars, and a negative one gives none.
    for (const OptimaOffcutRow& row : grid)
        if (row.code == code)
            n += std::max(0.0, std::floor(common::ValNum(row.count)));
    return n;
}

double piecesOf(const std::vector<OptimaPieceRow>& rows)
{
    double n = 0;
    for (const OptimaPieceRow& row : rows)
        if (row.a0 > 0 && row.A5 >= 0)
            n += vb::Round(row.A5);
    return n;
}

// "code: count; ..." of the profiles of a run, the largest first.
QString countsByProfile(std::vector<std::pair<QString, double>> counts)
{
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList parts;
    for (const auto& [code, n] : counts)
        parts << code + QStringLiteral(": ") + number(n);
    return parts.join(QStringLiteral("; "));
}

QSet<QString> lowerIds(db::Database& catalog, const QString& table)
{
    QSet<QString> ids;
    auto rs = catalog.openRecordset(QStringLiteral("SELECT Id FROM %1").arg(table), db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        ids.insert(rs->value(0).toString().toLower());
    return ids;
}

}  // namespace

// Numbers the rows of Report0 and Report in s0 order in i8, each table from 1, and writes to a13
// which catalogue table holds the piece's id: 0 for Frame, 1 for Beam, 2 for wing, 100 for none of
// them. Start_Optima calls it inside its own transaction, so the one opened here lies within that.
void OrderIndex(db::Database& work, db::Database& catalog)
{
    // Catalogue ids are compared without letter case, as the catalogue keys them.
    const QSet<QString> frames = lowerIds(catalog, QStringLiteral("Frame"));
    const QSet<QString> beams = lowerIds(catalog, QStringLiteral("Beam"));
    const QSet<QString> wings = lowerIds(catalog, QStringLiteral("wing"));
    db::Transaction tx = work.transaction();
    for (const char* name : {"Report0", "Report"}) {
        const QString table = QString::fromLatin1(name);
        // The rows are read out and the recordset is closed before the first update, so the
        // updates do not run against an open reading of the same table.
        std::vector<std::pair<qint64, QString>> rows;
        {
            auto rs = work.openRecordset(QStringLiteral("SELECT rowid, s0 FROM %1 ORDER BY s0, rowid").arg(table),
                                         db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext())
                rows.emplace_back(rs->value(0).toLongLong(), rs->value(1).toString());
        }
        const QString update = QStringLiteral("UPDATE %1 SET i8 = ?, a13 = ? WHERE rowid = ?").arg(table);
        int32_t b = 1;
        for (const auto& [rowid, s0] : rows) {
            const QString id = common::Extract_ID(s0).toLower();
            // The tests run on without an else, so the last match wins: an id in both Frame and
            // wing gets 2.
            int kind = 100;
            if (frames.contains(id))
                kind = 0;
            if (beams.contains(id))
                kind = 1;
            if (wings.contains(id))
                kind = 2;
            work.execute(update, {b++, kind, rowid});
        }
    }
    tx.commit();
}

namespace testing {
void setOptimaPlanLimit(int32_t bars)
{
    g_planLimit.store(bars);
}
}  // namespace testing

// Gives an upper bound of the bars for one profile without searching. Pieces that take more than
// half the room cannot share a bar with each other, so each counts as one bar. Short ones are
// estimated by their total length, on the footing that a bar is left with less free room than the
// longest short piece takes.
double optimaMostBars(const std::vector<OptimaPieceRow>& rows, int32_t bladeWidth, int32_t stockLength)
{
    const double room = double(stockLength) + bladeWidth;
    double longPieces = 0, shortPieces = 0, shortLength = 0, longestShort = 0;
    for (const OptimaPieceRow& row : rows) {
        // The search leaves these out.
        if (!(row.a0 > 0) || !(row.A5 >= 0))
            continue;
        if (row.a0 > stockLength)
            return 0;
        const int32_t pieceRoom = optimaPieceRoom(row.a0, bladeWidth);
        if (pieceRoom < 0)
            return 0;  // the search refuses the profile
        const double count = vb::Round(row.A5);
        if (2.0 * pieceRoom > room) {
            longPieces += count;
        } else if (count > 0) {
            shortPieces += count;
            shortLength += count * pieceRoom;
            longestShort = std::max(longestShort, double(pieceRoom));
        }
    }
    if (shortPieces == 0)
        return longPieces;
    // Example: stock 6000 and blade 12 make a room of 6012. Ten pieces that take 1012 each total
    // 10120, which divided by 5000 gives 2.024, so at most 3 bars. The divisor cannot reach 0,
    // since a short piece takes no more than half the room. The minimum holds because a bar
    // carries at least one piece.
    return longPieces + std::min(shortPieces, std::ceil(shortLength / (room - longestShort)));
}

// Tries in order the shortest fitting remnant, the max_size of the article and the given stock
// length. With useOffcuts set, a missing remnant leads on to max_size even when useStore is false;
// with neither set, the store is not asked.
int32_t reinforcementBarLength(db::Database* store, const QString& code, double total, bool paired,
                               bool useOffcuts, bool useStore, int32_t stockLength)
{
    if (!store)
        return stockLength;
    if (useOffcuts) {
        // In "x 1" a remnant must give two bars, in "x 2" one is enough.
        const QVariant razm = store->scalar(
            QStringLiteral("SELECT razm FROM razb_col WHERE nom_N = ? AND razm >= ? AND Col > ? ORDER BY razm LIMIT 1"),
            {code, total / 1000.0, paired ? 0 : 1});
        // razm is held in metres, hence the factor of 1000 here and in the query: a total of 1500
        // can find a razm of 1.6, returned as 1600. max_size below is taken without a factor.
        if (razm.isValid() && !razm.isNull())
            return vb::CLng(razm.toDouble() * 1000);
    } else if (!useStore) {
        return stockLength;
    }
    const QVariant maxSize = store->scalar(QStringLiteral("SELECT max_size FROM nomen WHERE nom_N = ? LIMIT 1"), {code});
    if (maxSize.isValid() && !maxSize.isNull())
        return vb::CLng(maxSize.toDouble());
    return stockLength;
}

OptimaRunResult Start_Optima(OptimaModel& model, const OptimaRunContext& context, int16_t automatic, int16_t mode)
{
    OptimaRunResult result;
    common::MessageLog& log = *context.log;
    // Tested before anything is touched, so a second start while events are pumped leaves the
    // totals and mode of the running one alone.
    if (model.OptimaBusy()) {
        log.LogMessage(windowText(log, 105), QString(), 0);
        result.status = OptimaRunStatus::Refused;
        return result;
    }
    // The width shown is the width cut: a fraction in the box cuts nothing.
    if (!model.cutTextWhole()) {
        result.error = windowText(log, 111);
        log.LogMessage(result.error, QString(), 0);
        result.status = OptimaRunStatus::Failed;
        return result;
    }
    const bool isAutomatic = automatic == 1;
    bool otherMode = false;
    if (isAutomatic) {
        // Any mode number but 2 means single cutting. The mode has to be set before the Run below
        // is made, because setMode refuses while the model is busy.
        const OptimaCutMode wanted = mode == 2 ? OptimaCutMode::Paired : OptimaCutMode::Single;
        otherMode = model.mode() != wanted;
        model.setMode(wanted);
    }
    OptimaModel::Run run(model);
    if (!run.started()) {
        result.status = OptimaRunStatus::Refused;
        return result;
    }
    const bool paired = model.mode() == OptimaCutMode::Paired;
    const QString table = paired ? QStringLiteral("Report0") : QStringLiteral("Report");
    // The counters show this run's, never the last one's.
    model.setTotals(OptimaTotals{});

    try {
        // Choosing the other option lists that mode's profiles, as its click
        // does: the pairs live in Report60 alone, and the offcuts below are
        // those of the profiles listed.
        if (otherMode)
            LoadList(model, *context.work, paired, context.metalByProfiles);
        // Counts changed by an earlier run are restored from the totals first, since the bar bound
        // reads them and the search is given the same grid.
        model.freeOffcuts();
        if (isAutomatic && context.reloadOffcuts)
            context.reloadOffcuts();

        // Captured by reference in barLength and set anew for each profile before its search, so
        // the fallback length is that of the profile being cut. It is declared before the writer
        // so that it outlives the stored callback.
        int32_t stockLength = 0;
        OptimaPlanWriter writer(paired, model.BladeWidth(), context.decimalSeparator);
        if (context.metalByProfiles) {
            OptimaReinforcement r;
            r.enabled = true;
            const bool useOffcuts = model.useOffcuts();
            const bool useStore = model.useStore();
            db::Database* store = context.store;
            r.barLength = [store, paired, useOffcuts, useStore, &stockLength](const QString& code, double total) {
                return reinforcementBarLength(store, code, total, paired, useOffcuts, useStore, stockLength);
            };
            writer.setReinforcement(std::move(r));
        }
        RunSink sink(model, context, writer);

        // The profiles to cut and their stock lengths, read once; a run no
        // plan can hold is refused before anything is cut.
        struct ToCut {
            QString code;
            int32_t stockLength = 0;
        };
        std::vector<ToCut> toCut;
        std::vector<std::pair<QString, double>> mostBars, pieces;
        double runBars = 0, runPieces = 0;
        // A copy, so that a callback that alters the model's list cannot disturb the loop.
        const QList<OptimaProfileEntry> profiles = model.profiles;
        for (const OptimaProfileEntry& entry : profiles) {
            bool cut = entry.ticked;
            // An automatic run also cuts unticked profiles, unless autoStoreSticks is set and
            // turns the profile down.
            if (!cut && isAutomatic)
                cut = !context.autoStoreSticks || context.autoStoreSticks(entry.code);
            if (isAutomatic)
                model.planButtonsEnabled = true;
            if (!cut)
                continue;
            const int32_t length = context.stockLength ? context.stockLength(entry.code) : model.boxStockLength();
            // A profile without a usable length adds nothing to the bounds but still goes into
            // toCut, so that the second loop can report it as skipped.
            if (length > 0) {
                writer.loadProfile(*context.work, entry.code);
                const std::vector<OptimaPieceRow> rows = writer.searchRows(entry.code);
                double bars = optimaMostBars(rows, model.BladeWidth(), length);
                // A bar cut from an offcut holds at least one piece, so 5 free offcuts and 3
                // pieces add 3 bars, not 5.
                if (model.useOffcuts())
                    bars += std::min(offcutsOf(model.Sticks_Grid, entry.code), piecesOf(rows));
                // Each bar may be followed by its reinforcement's.
                if (context.metalByProfiles)
                    bars *= 2;
                mostBars.emplace_back(entry.code, bars);
                runBars += bars;
                pieces.emplace_back(entry.code, piecesOf(rows));
                runPieces += pieces.back().second;
            }
            toCut.push_back({entry.code, length});
        }
        if (runBars > planLimit() || runPieces > kOptimaMaxPieces) {
            result.status = OptimaRunStatus::Failed;
            result.error = runBars > planLimit()
                               ? windowText(log, 106).arg(planLimit()).arg(number(runBars)) + QLatin1Char(' ') +
                                     countsByProfile(std::move(mostBars))
                               : windowText(log, 110).arg(kOptimaMaxPieces).arg(number(runPieces)) + QLatin1Char(' ') +
                                     countsByProfile(std::move(pieces));
            log.LogMessage(result.error, QString(), 0);
            return result;
        }

        for (const ToCut& profileToCut : toCut) {
            const QString& code = profileToCut.code;
            model.totals.Text1 = 0;
            model.totals.Text2 = 0;
            model.totals.Text5 = 0;
            model.planButtonsEnabled = true;

            stockLength = profileToCut.stockLength;
            OptimaSearchSettings settings;
            settings.bladeWidth = model.BladeWidth();
            settings.Lmax = stockLength;
            settings.Lmin = context.minLength ? context.minLength(code) : model.boxMinLength();
            settings.useOffcuts = model.useOffcuts();
            // Loaded ahead of the length test because piecesLeftOff is asked about skipped
            // profiles too.
            writer.loadProfile(*context.work, code);
            if (stockLength <= 0) {
                const QString text = windowText(log, 102) + QLatin1Char(' ') + code;
                log.LogMessage(text, QString(), 0);
                result.skipped.append({code, text});
                result.piecesLeftOff += writer.piecesLeftOff(code);
                continue;
            }

            const std::vector<OptimaPieceRow> rows = writer.searchRows(code);
            const OptimaProfileResult profile = Optima_ID(code, rows, settings, model.Sticks_Grid, model.totals, sink);
            model.setTotals(model.totals);
            // Tested ahead of the status, as a full plan makes writeBar return false and could
            // otherwise be taken for a writer failure of this one profile.
            if (sink.planFull()) {
                result.status = OptimaRunStatus::Failed;
                result.error = windowText(log, 109).arg(planLimit()) + QLatin1Char(' ') + code;
                log.LogMessage(result.error, QString(), 0);
                return result;
            }
            for (int index : profile.skippedRows) {
                const OptimaPieceRow& row = rows.at(size_t(index));
                log.LogMessage(windowText(log, 103) + QLatin1Char(' ') + code + QStringLiteral(": ") + number(row.a0) +
                                   QStringLiteral(" x ") + number(row.A5),
                               QString(), 0);
            }

            QString skippedText;
            switch (profile.status) {
            case OptimaProfileStatus::Completed:
                break;
            case OptimaProfileStatus::Stopped:
                log.LogMessage(windowText(log, 104), QString(), 5003);
                result.status = OptimaRunStatus::Stopped;
                // The profile broken off counts as run, but the bars found so far are dropped with
                // the writer and the stored plan stays.
                result.profilesRun += 1;
                return result;
            // This and the following cases give up the profile and not the run: the text ends up
            // in result.skipped and the next profile is cut.
            case OptimaProfileStatus::PieceTooLong:
                skippedText = windowText(log, 53) + QLatin1Char(' ') + QString::number(profile.longestPiece) +
                              QLatin1Char('>') + QString::number(stockLength);
                log.LogMessage(skippedText, QString(), 0);
                break;
            case OptimaProfileStatus::WriteFailed:
                skippedText = writer.errors().isEmpty() ? code : writer.errors().last();
                logError(log, QStringLiteral("Optima_ID"), skippedText);
                break;
            case OptimaProfileStatus::InvalidStockLength:
                skippedText = windowText(log, 102) + QLatin1Char(' ') + code;
                log.LogMessage(skippedText, QString(), 0);
                break;
            case OptimaProfileStatus::InvalidBladeWidth:
            case OptimaProfileStatus::Failed:
                skippedText = code + QStringLiteral(": ") + profile.error;
                logError(log, QStringLiteral("Optima_ID"), skippedText);
                break;
            }
            result.profilesRun += 1;
            if (!skippedText.isEmpty()) {
                result.skipped.append({code, skippedText});
            } else if (profile.placedPieces != profile.Element_counter_var) {
                // Cross-check of a completed profile: the pieces placed must equal the number the
                // search counted. A difference is reported, while the bars already written stay in
                // the plan.
                const QString text = QStringLiteral("Error in Control_Element_counter! ") + code;
                log.LogMessage(text, QString(), 0);
                result.skipped.append({code, text});
            }
            result.piecesLeftOff += writer.piecesLeftOff(code);
        }

        // The plan replaces the mode's table, and both tables are numbered,
        // together or not at all.
        QString stage = QStringLiteral("Start_Optima");
        // An inner try, so that the log names the step that failed: stage is Start_Optima for the
        // storing and OrderIndex for the numbering. Leaving without commit also gives up the
        // DELETE, so the former plan remains.
        try {
            db::Transaction tx = context.work->transaction();
            context.work->execute(QStringLiteral("DELETE FROM %1").arg(table));
            QString error;
            if (!writer.store(*context.work, &error))
                throw std::runtime_error(error.toStdString());
            stage = QStringLiteral("OrderIndex");
            if (!context.catalog)
                throw std::runtime_error("the catalogue is not open");
            OrderIndex(*context.work, *context.catalog);
            tx.commit();
        } catch (const std::exception& e) {
            result.status = OptimaRunStatus::Failed;
            result.error = QString::fromUtf8(e.what());
            logError(log, stage, result.error);
            return result;
        }
        if (!result.piecesLeftOff.isEmpty())
            log.LogMessage(windowText(log, 107) + QLatin1Char(' ') + result.piecesLeftOff.join(QStringLiteral("; ")),
                           QString(), 0);
        // The plan has been committed at this point; Incomplete tells the caller that a profile
        // was reported or pieces were left off.
        if (!result.skipped.isEmpty() || !result.piecesLeftOff.isEmpty())
            result.status = OptimaRunStatus::Incomplete;
    } catch (const std::exception& e) {
        result.status = OptimaRunStatus::Failed;
        result.error = QString::fromUtf8(e.what());
        logError(log, QStringLiteral("Start_Optima"), result.error);
        return result;
    }
    return result;
}

}  // namespace vx::production
