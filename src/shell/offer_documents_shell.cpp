/*
 * Starts the offer documents and the comparison's document, and then serves as the host the report
 * code works through while it writes them. runExport and Print_CompareOffers share one running
 * flag, so neither starts while the other is at work, and both take a fresh context from
 * documentContext. The host methods let a run set the user's module aside, open other modules,
 * fill and price the report tables, and draw. A drawing lands in the picture form held by Impl,
 * and InsertPicInDoc takes it from there, so drawing comes before inserting. Exceptions from
 * drawing and pricing are logged and become a false answer.
 */
#include "shell/offer_documents_shell.h"

#include "common/FotoF.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "drawing/drawing_session.h"
#include "drawing/picture_form.h"
#include "drawing/renderer.h"
#include "geometry/catalogue_db.h"
#include "model/model_log.h"
#include "model/module_marks.h"
#include "offers/windows/export_offer_model.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "pricing/materials/report_tables.h"
#include "pricing/prices/module_price.h"
#include "reports/pictures/doc_pictures.h"
#include "shell/drawing_workbench.h"
#include "shell/main_commands.h"
#include "shell/module_price_shell.h"
#include "shell/module_storage_shell.h"

#include <QCoreApplication>
#include <exception>

namespace vx::shell {

// foto stands first because target and pictures are built over it: members are constructed in the
// order of declaration and destroyed in reverse, so the form is there for as long as the two that
// use it. kept is the single slot for the user's module.
struct OfferDocumentsShell::Impl {
    explicit Impl(common::MessageLog& log) : target(foto), pictures(foto, &log) {}
    common::FotoF foto;
    drawing::PictureFormTarget target;
    reports::DocPictures pictures;
    ModuleStorageShell::KeptModule kept;
};

OfferDocumentsShell::OfferDocumentsShell(ShellContext ctx, common::OfficeContext& office, DrawingWorkbench& bench,
                                         ModuleStorageShell& storage, ModulePriceShell& price, MainCommands& commands)
    : m_ctx(ctx),
      m_office(office),
      m_bench(bench),
      m_storage(storage),
      m_price(price),
      m_commands(commands),
      d(std::make_unique<Impl>(ctx.log))
{
}

OfferDocumentsShell::~OfferDocumentsShell() = default;

// Builds the context anew for each run, after syncOffice has had its turn, so a changed option or
// currency text reaches the next document.
reports::OfferDocumentContext OfferDocumentsShell::documentContext()
{
    common::ProgramState& st = m_ctx.state;
    if (syncOffice)
        syncOffice();
    // OffersDb is dereferenced without a test here, so a caller has to check it first, as
    // runExport and Print_CompareOffers do.
    reports::OfferDocumentContext c(*st.OffersDb, m_office);
    c.config = st.ConfigDb.get();
    c.langText = [&st](const QString& form, int n) { return common::LangText(st, form, n); };
    c.CurrencyText = st.CurrencyText;
    c.decimalSeparator = vb::decimalSeparator();
    common::MessageLog* log = &m_ctx.log;
    // The log pointer is captured by value because the context is returned and its callback is
    // used after this function's locals are gone.
    c.log = [log](const model::LogLine& l) { log->LogMessage(l.text, l.elementText, l.code, l.withContext); };
    return c;
}

// The checks go from cheap to final: something open and no run going on, then the price-scheme
// dialog, then the error marks, and the document last. An early return leaves the outcome that
// tells the menu which of them stopped it.
OfferExportResult OfferDocumentsShell::runExport(OfferExport kind, bool skipDialog)
{
    OfferExportResult result;
    common::ProgramState& st = m_ctx.state;
    if (st.CurOfferId <= 0 || st.CurModulId <= 0 || !st.OffersDb || m_running)
        return result;
    // Indexed by the enum's value, which starts at 1, hence the empty entry in front.
    // OfferDetailsPlus is 3 and takes the text with AddPic; OfferDetailsPrice is 4 and shares the
    // text of the plain offer. A new export kind needs its entry here as well.
    static const char* const kActions[] = {"", "Print_OfertaOOfice", "Print_OfertaOOfice Extend",
                                           "Print_OfertaOOficeAddPic", "Print_OfertaOOfice"};
    st.CurAction = common::makeCurAction(QLatin1String(kActions[int(kind)]));
    // Clears the action on every way out, the dialog, the refusal and an exception included.
    struct ClearAction {
        common::ProgramState& st;
        ~ClearAction() { st.CurAction.clear(); }
    } clearAction{st};

    if (!skipDialog && showSchemeChoice
        && offers::schemeChoiceWanted(
            st, m_ctx.settings.GetStatusSetting(QStringLiteral("PrintOfferChangeFormulaDialog"), 0))) {
        // The dialog is shown while m_running is still false, so its OK can call runExport again
        // with skipDialog set and get past the first check.
        showSchemeChoice(kind);
        result.outcome = OfferExportResult::Outcome::SchemeChoice;
        return result;
    }
    // The price details are written whatever the marks say.
    if (kind != OfferExport::OfferDetailsPrice) {
        // A text that is blank after trimming lets the document go on; otherwise the text goes
        // into the log line after the offer's number.
        const QString marked = catalogue::isErrorsRefusal(catalogue::Get_IsErrors(*st.OffersDb, st.CurOfferId, 0));
        if (!marked.trimmed().isEmpty()) {
            m_ctx.log.LogMessage(common::LangText(st, QStringLiteral("Main_form"), 145) +
                                     QString::number(st.CurOfferId) + u'(' + marked + QStringLiteral("); "),
                                 QString(), 0);
            result.outcome = OfferExportResult::Outcome::Refused;
            return result;
        }
    }
    // Set after the early returns, and lowered by the guard's destructor, so an exception from the
    // report code does not leave the exports locked.
    m_running = true;
    struct EndRun {
        bool& running;
        ~EndRun() { running = false; }
    } endRun{m_running};
    reports::OfferDocumentContext ctx = documentContext();
    switch (kind) {
    case OfferExport::Offer: result.report = reports::Print_OfferDoc(ctx, *this, false); break;
    case OfferExport::OfferDetails: result.report = reports::Print_OfferDoc(ctx, *this, true); break;
    case OfferExport::OfferDetailsPlus: result.report = reports::Print_OfferDocPlus(ctx, *this, true); break;
    case OfferExport::OfferDetailsPrice: result.report = reports::Print_OfferDocPrice(ctx, *this, true); break;
    }
    result.outcome = OfferExportResult::Outcome::Ran;
    return result;
}

// Unlike runExport it needs no open offer or module, just the offers database. A call during
// another run comes back as Failed.
reports::OfferDocumentResult OfferDocumentsShell::Print_CompareOffers(const QString& selection)
{
    reports::OfferDocumentResult result;
    if (!m_ctx.state.OffersDb || m_running) {
        result.status = reports::OfferDocumentResult::Status::Failed;
        return result;
    }
    m_running = true;
    struct EndRun {
        bool& running;
        ~EndRun() { running = false; }
    } endRun{m_running};
    reports::OfferDocumentContext ctx = documentContext();
    return reports::Print_CompareOffers(ctx, *this, selection);
}

int32_t OfferDocumentsShell::CurOfferId() const { return m_ctx.state.CurOfferId; }
int32_t OfferDocumentsShell::CurModulId() const { return m_ctx.state.CurModulId; }
QString OfferDocumentsShell::Client_name() const { return m_ctx.state.OfferRec.Client_name; }

// The hook may be unset, and then nothing counts as typed.
bool OfferDocumentsShell::windowsTyped() const
{
    return m_commands.windowEditsPending && m_commands.windowEditsPending();
}

reports::SaveAnswer OfferDocumentsShell::askSave(const QString& question)
{
    // As the module menu asks: only when there is unsaved work, a value
    // typed in the offer, price or property windows and not yet applied
    // included.
    if (!m_storage.unsaved() && !windowsTyped())
        return reports::SaveAnswer::No;
    // An answer other than Yes or No counts as Cancel.
    switch (m_ctx.dialogs.msgBox(question, ui::vbYesNoCancel + ui::vbQuestion)) {
    case ui::vbYes: return reports::SaveAnswer::Yes;
    case ui::vbNo: return reports::SaveAnswer::No;
    default: return reports::SaveAnswer::Cancel;
    }
}

void OfferDocumentsShell::mnu_Modul_Save_Click()
{
    // The windows' OK stores what they hold; the save then stores the
    // module's own changes.
    if (windowsTyped() && m_commands.applyWindowEdits)
        m_commands.applyWindowEdits();
    // Asked after the windows' values were applied, so that the test sees the state they leave
    // behind.
    if (m_storage.unsaved())
        m_commands.mnu_Modul_Save_Click();
}

// A second keep before the put-back would replace the first module, so the two calls have to come
// in pairs.
void OfferDocumentsShell::keepUserModule() { d->kept = m_storage.keepModule(); }

void OfferDocumentsShell::putBackUserModule()
{
    m_storage.putBackModule(d->kept);
    // Emptied so that the copy is not held on to between runs.
    d->kept = {};
}

void OfferDocumentsShell::blockInput(bool blocked)
{
    if (blockInputHook)
        blockInputHook(blocked);
}

int OfferDocumentsShell::ViewMode() const { return m_ctx.state.ViewMode; }

void OfferDocumentsShell::setViewMode(int mode)
{
    m_ctx.state.ViewMode = int16_t(mode);
    m_bench.syncState();
}

bool OfferDocumentsShell::Modul_open(int32_t offerId, int32_t modulId)
{
    // Not drawn on the screen; the scale is the one the drawing window
    // would show it at, as the pictures take it.
    if (!m_storage.openModule(offerId, modulId, false, false))
        return false;
    if (drawing::DrawingSession* s = m_bench.openSession())
        s->fitScale();
    return true;
}

// Draws the open module into the picture form instead of on the screen. The form is sized first
// from the module and the current scale: a module 1400 high and 900 wide at scale 3 gives a form
// 1400 * 3 + 1500 = 5700 high and 900 * 3 + 1200 = 3900 wide. Modul_open sets that scale through
// fitScale.
bool OfferDocumentsShell::drawPicture(int penWidth, int mode)
{
    drawing::DrawingSession* s = m_bench.openSession();
    if (!s)
        return false;
    const double scale = s->state().DrawScale;
    d->foto.setHeight(int(s->geometry().module.height * scale + 1500));
    d->foto.setWidth(int(s->geometry().module.width * scale + 1200));
    drawing::Renderer& r = s->renderer();
    drawing::DrawTarget* before = r.picture;
    r.picture = &d->target;
    int highlight = 0;
    bool drawn = false;
    try {
        drawn = r.Visu_modul(penWidth, drawing::kBlack, mode, highlight, 0);
    } catch (const std::exception& e) {
        m_ctx.log.LogMessage(QStringLiteral("Error Visu_modul: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()),
                             QString(), 0, true);
    }
    // Reached after a caught exception too. Without it the renderer would go on drawing into the
    // form when the screen's turn comes.
    r.picture = before;
    return drawn;
}

// Takes the picture from the form that drawPicture filled last.
void OfferDocumentsShell::InsertPicInDoc(office::DocTable& table, int16_t row, int16_t col, int16_t maxSize,
                                         const QString& namePart, bool fit)
{
    d->pictures.InsertPicInDoc(table, row, col, maxSize, reports::kPictureFormSource, namePart, fit);
}

// Clears, fills and prices the tables in that order. The answer is true when the filling and the
// pricing both succeed and neither skipped an item. With skipped items the tables are still filled
// and priced, but the caller gets false.
bool OfferDocumentsShell::fillReportTables()
{
    common::ProgramState& st = m_ctx.state;
    common::MessageLog* log = &m_ctx.log;
    model::EngineLog engineLog(
        [log](const model::LogLine& l) { log->LogMessage(l.text, l.elementText, l.code, l.withContext); });
    drawing::DrawingSession* s = m_bench.openSession();
    if (!s || !st.WorkDb) {
        engineLog.error(QStringLiteral("Error Fill_Report_Tables - no open module"));
        return false;
    }
    // Cleared first, so that the rows of a module done before do not mix with this one's.
    if (!pricing::Clear_Report_Tables(*st.WorkDb, m_price.reportState(), engineLog))
        return false;
    try {
        const pricing::ModulePriceContext ctx = m_price.priceContext(*s, engineLog);
        // Logged there; a skipped item leaves the module's tables without it.
        const pricing::BomResult b = pricing::fillReportTables(ctx, m_storage.session().record, false);
        if (!b.ok)
            return false;
        // The documents print the rows' prices (a sill's, a net's, a
        // blind's), so the tables are priced as the module price is.
        const pricing::TablesPricing priced = pricing::priceReportTables(ctx);
        return priced.ok && b.skipped.isEmpty() && priced.skipped.isEmpty();
    } catch (const std::exception& e) {
        engineLog.error(QStringLiteral("Error Fill_Report_Tables - ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Without a work database the result comes back marked incomplete. Otherwise the module's number
// of pieces comes from the storage session's record, while offer, module and price scheme come
// from the program's state.
reports::Modul_Ext_Info OfferDocumentsShell::ModuleExtendedInfo(double priceCorrection)
{
    common::ProgramState& st = m_ctx.state;
    reports::Modul_Ext_Info out;
    if (!st.WorkDb) {
        out.complete = false;
        return out;
    }
    common::MessageLog* log = &m_ctx.log;
    // Has to live until the call at the end returns, since the context holds a plain pointer to
    // it. It stays null when no catalogue is open.
    std::unique_ptr<geometry::CatalogueDb> ownPrices;
    if (st.CatalogDb)
        ownPrices = std::make_unique<geometry::CatalogueDb>(
            *st.CatalogDb, st.GlazingDb.get(), [&st](const QString& w, int n) { return common::LangText(st, w, n); });
    reports::ExtendedInfoContext x{*st.WorkDb, st.CatalogDb.get(), st.GlazingDb.get(), m_ctx.settings,
                                   ownPrices.get()};
    x.CurOfferId = st.CurOfferId;
    x.CurModulId = st.CurModulId;
    x.Modul_Count = m_storage.session().record.Modul_Count;
    x.OfferPriceScheme = st.OfferPriceScheme;
    x.PriceCorrPr = priceCorrection;
    x.CurrencyText = st.CurrencyText;
    x.decimalSeparator = vb::decimalSeparator();
    x.langText = [&st](const QString& form, int n) { return common::LangText(st, form, n); };
    x.log = [log](const model::LogLine& l) { log->LogMessage(l.text, l.elementText, l.code, l.withContext); };
    return reports::ModuleExtendedInfo(x);
}

void OfferDocumentsShell::processEvents()
{
    // Input is blocked: only painting and timers run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OfferDocumentsShell::logMessage(const QString& message, int32_t code)
{
    m_ctx.log.LogMessage(message, QString(), code);
}

}  // namespace vx::shell
