#include "reports/schemes/gen_report.h"

#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "pricing/prices/module_price.h"
#include "reports/run/report_run.h"
#include "reports/run/report_selection.h"
#include "reports/schemes/text_chars.h"

#include <optional>
#include <stdexcept>

namespace vx::reports {

namespace {

QString refusal(const ParsedSelection& parsed)
{
    const QString item = u'"' + parsed.badElement + u'"';
    switch (parsed.fault) {
    case ParsedSelection::Fault::NotClosed:
        return QStringLiteral("the selection item %1 has no \")\"").arg(item);
    case ParsedSelection::Fault::OfferNotNumber:
        return QStringLiteral("the offer of the selection item %1 is no number").arg(item);
    case ParsedSelection::Fault::ModuleOutOfRange:
        return QStringLiteral("a module of the selection item %1 is out of range").arg(item);
    case ParsedSelection::Fault::None:
        break;
    }
    return QStringLiteral("the selection item %1 cannot be read").arg(item);
}

// The modules in run order; an offer without a list stands for all its
// stored modules, read after the user's module was saved (a new module of
// that offer is then among them).
QList<ModuleRef> modulesOf(db::Database* offersDb, const QList<SelectionItem>& items)
{
    QList<ModuleRef> out;
    for (const SelectionItem& item : items) {
        if (!item.allModules) {
            for (int32_t m : item.modules)
                out.append({item.offerId, m});
            continue;
        }
        if (!offersDb)
            throw std::runtime_error("no offers database");
        auto rs = offersDb->openRecordset(
            QStringLiteral("SELECT Modul_id FROM Modul_propertis WHERE Offerta_id = ? ORDER BY Modul_id"),
            db::RecordsetType::Snapshot, {item.offerId});
        for (; !rs->eof(); rs->moveNext())
            out.append({item.offerId, rs->value(0).toInt()});
    }
    return out;
}

}  // namespace

QString genReportError(const QString& description)
{
    return errorLine(QStringLiteral("Gen_Report"), description);
}

GenReportResult Gen_Report(GenReportHost& host, const QString& selection, const GenReportOptions& options)
{
    GenReportResult r;
    const int16_t kind = options.ReportKind;
    auto stop = [&](GenReportResult::Status status, const QString& reason) {
        host.logError(genReportError(reason));
        r.status = status;
        r.reason = reason;
        return r;
    };

    // Whatever cannot run is refused before anything changes.
    const bool exportMode = host.AutomaticExportMode();
    if (kind == 4 && !options.document)
        return stop(GenReportResult::Status::NotAvailable, QStringLiteral("the scheme document is not available"));
    if (exportMode && options.robotOnly == -1 && !options.lineExport)
        return stop(GenReportResult::Status::NotAvailable,
                    QStringLiteral("the production-line export is not available"));
    const ParsedSelection parsed = parseReportString(selection);
    if (!parsed.ok)
        return stop(GenReportResult::Status::Refused, refusal(parsed));

    host.blockInput(true);
    bool kept = false;
    bool documentOpen = false;
    QList<ModuleRef> stamped;
    // The title says what the report tables hold, so it changes only with
    // them: a run that ends before emptying them leaves the earlier title.
    bool tablesChanged = false;
    // A scheme document empties the tables before each module: at the end
    // they hold the last module whose priced rows went in, or nothing.
    std::optional<ModuleRef> held;
    try {
        // A document that cannot be opened (a damaged template) refuses the
        // run before anything is stored or emptied.
        if (kind == 4) {
            if (!options.document->open())
                throw std::runtime_error("the scheme document could not be opened");
            documentOpen = true;
        }
        if (options.restore == 0) {
            // The reports must see the user's latest edits.
            if (host.currentOfferId() > 0 && host.currentModulId() > 0 && !host.openModuleLocked()) {
                if (!host.Modul_save())
                    throw std::runtime_error("the open module could not be saved");
                r.userModuleSaved = true;
            }
        }
        host.keepUserModule();
        kept = true;
        const QList<ModuleRef> modules = modulesOf(host.offersDb(), parsed.items);

        if (!host.Clear_Report_Tables())
            throw std::runtime_error("the report tables could not be emptied");
        tablesChanged = true;
        const bool lineFiles = exportMode && options.lineExport;
        const bool offerFiles = options.context && options.context->OfferFilesExport;
        if (lineFiles)
            options.lineExport->begin(host.offersDb());

        const bool cars = (kind == 1 || kind == 2) &&
                          common::ValNum(host.statusSetting(QStringLiteral("UseCars"), 0)) == 1;
        const bool dates = !options.start.isEmpty() && host.ShowMakeDates() > 0;
        int32_t SchemeTableNo = 1;
        for (const ModuleRef& m : modules) {
            if (lineFiles) {
                const ProductionLineExport::Gathered g = options.lineExport->gather(m.offerId, m.modulId, offerFiles);
                using G = ProductionLineExport::Gathered::Status;
                if (g.status == G::Failed)
                    throw std::runtime_error(g.error.isEmpty() ? "the production-line data could not be gathered"
                                                               : g.error.toStdString());
                if (g.Modul_Robot == 1 && options.context)
                    options.context->RobotModulesFound = true;
                if (!g.priceComplete)
                    r.linePriceIncomplete.append(m);
                if (options.robotOnly == -1 && g.Modul_Robot == 0) {
                    r.notRobot.append(m);
                    continue;
                }
            }
            // Rows of another module must never stand under these ids.
            if (!host.Modul_open(m.offerId, m.modulId) || host.currentOfferId() != m.offerId ||
                host.currentModulId() != m.modulId) {
                r.failed.append(m);
                continue;
            }
            host.Calc_From();
            bool ok = true;
            if (dates) {
                if (host.setModulDates(m.offerId, m.modulId, options.start, options.period))
                    stamped.append(m);
                else
                    ok = false;
            }
            if (kind == 4) {
                held.reset();
                if (!host.Clear_Report_Tables())
                    throw std::runtime_error("the report tables could not be emptied");
            }
            const TablesStep fill = host.Fill_Report_Tables(cars);
            if (!fill.ok) {
                r.failed.append(m);
                continue;
            }
            r.skipped += fill.skipped;
            if (kind == 4) {
                // The document reads this module's priced rows alone.
                const TablesStep priced = host.priceReportTables();
                r.skipped += priced.skipped;
                if (!priced.ok) {
                    r.failed.append(m);
                    continue;
                }
                held = m;
            }
            r.run.append(m);
            if (kind == 4) {
                if (!options.document->writeModule(options.documentKind, SchemeTableNo))
                    ok = false;
                ++SchemeTableNo;
            }
            if (!ok)
                r.failed.append(m);
        }
        if (kind != 4 && !r.run.isEmpty()) {
            const TablesStep priced = host.priceReportTables();
            r.skipped += priced.skipped;
            if (!priced.ok)
                throw std::runtime_error("the report tables could not be priced");
        }
        if (lineFiles && offerFiles) {
            // The tables are whole by now: the caller goes on without the
            // line's offer files, and says they are missing.
            QString error;
            if (!options.lineExport->write(selection, &error)) {
                r.lineFilesError = error.isEmpty() ? QStringLiteral("the production-line files could not be written")
                                                   : error;
                host.logError(QStringLiteral("The production line's offer files were not written: ") +
                              r.lineFilesError);
            }
        }
        r.status = r.failed.isEmpty() && r.skipped.isEmpty() && r.linePriceIncomplete.isEmpty()
                       ? GenReportResult::Status::Completed
                       : GenReportResult::Status::Incomplete;
    } catch (const std::exception& e) {
        stop(GenReportResult::Status::Failed, QString::fromUtf8(e.what()));
    } catch (...) {
        stop(GenReportResult::Status::Failed, QStringLiteral("unknown error"));
    }
    // The user's construction comes back however the run ended.
    if (kept) {
        try {
            host.putBackUserModule();
            // The user's module, when stamped, gets the dates again: the
            // record put back is older, and its next save would store it.
            const ModuleRef user{host.currentOfferId(), host.currentModulId()};
            if (stamped.contains(user) &&
                !host.setModulDates(user.offerId, user.modulId, options.start, options.period))
                r.failed.append(user);
        } catch (const std::exception& e) {
            stop(GenReportResult::Status::Failed, QString::fromUtf8(e.what()));
        }
    }
    if (tablesChanged) {
        if (kind == 4)
            host.setReportTitle(held ? pricing::moduleReportTitle(held->offerId, held->modulId) : QString());
        else
            // Tables left half-filled by a failure belong to no selection:
            // the next run of any selection recalculates.
            host.setReportTitle(r.status == GenReportResult::Status::Failed ? QString() : selection);
    }
    host.blockInput(false);
    if (documentOpen) {
        if (r.status != GenReportResult::Status::Failed)
            options.document->appendEnd();
        else
            options.document->leaveAsWritten();
    }
    return r;
}

}  // namespace vx::reports
