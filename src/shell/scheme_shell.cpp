#include "shell/scheme_shell.h"

#include "common/FotoF.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/office/office_output.h"
#include "common/program_state.h"
#include "drawing/drawing_session.h"
#include "drawing/picture_form.h"
#include "drawing/renderer.h"
#include "geometry/glass_outline.h"
#include "geometry/working_session.h"
#include "model/module_marks.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "reports/schemes/scheme_documents.h"
#include "shell/drawing_workbench.h"
#include "shell/module_price_shell.h"
#include "shell/report_run_shell.h"

namespace vx::shell {

SchemeShell::SchemeShell(ShellContext ctx, common::OfficeContext& office, DrawingWorkbench& bench,
                         ModuleStorageShell& storage, ModulePriceShell& price, ReportRunShell& run)
    : m_ctx(ctx), m_office(office), m_bench(bench), m_storage(storage), m_price(price), m_run(run)
{
}

SchemeShell::~SchemeShell() = default;

reports::SchemeServices SchemeShell::services()
{
    common::ProgramState& st = m_ctx.state;
    reports::SchemeServices s;
    s.office = &m_office;
    s.workDb = st.WorkDb.get();
    s.glazingDb = st.GlazingDb.get();
    s.offersDb = st.OffersDb.get();
    s.langText = [&st](const QString& form, int n) { return common::LangText(st, form, n); };
    common::MessageLog* log = &m_ctx.log;
    s.logError = [log](const QString& text) { log->LogMessage(text, QString(), 0, true); };
    s.log = log;
    return s;
}

bool SchemeShell::refusedForMarks(int32_t modulId)
{
    common::ProgramState& st = m_ctx.state;
    if (!st.OffersDb)
        return true;
    const QString marked = catalogue::isErrorsRefusal(catalogue::Get_IsErrors(*st.OffersDb, st.CurOfferId, modulId));
    if (marked.isEmpty())
        return false;
    m_ctx.log.LogMessage(mainText(m_ctx, 145) + QString::number(st.CurOfferId) + u'(' + marked +
                             QStringLiteral("); "),
                         QString(), 0);
    return true;
}

SchemeShell::CommandResult SchemeShell::moduleScheme(int16_t documentKind)
{
    CommandResult r;
    common::ProgramState& st = m_ctx.state;
    if (st.CurOfferId <= 0 || st.CurModulId <= 0)
        return r;
    const QString action = documentKind == 3   ? QStringLiteral("mnu_modul_brief_scheme_Click")
                           : documentKind == 2 ? QStringLiteral("SchemeObjectsDescription_Click")
                                               : QStringLiteral("mnu_Modul_print1_Click");
    st.CurAction = common::makeCurAction(action);
    if (refusedForMarks(st.CurModulId)) {
        r.outcome = CommandResult::Outcome::Refused;
        st.CurAction.clear();
        return r;
    }
    // The texts read the module's priced bill of materials; the brief
    // scheme asks first. Both once the templates were read: a damaged one
    // refuses the document before the module is priced.
    // A failed price leaves the tables with the rows of an earlier price:
    // no document is written from them.
    bool blocked = false;
    const auto priceFirst = [this, documentKind, &blocked] {
        const bool price =
            documentKind != 3 || m_ctx.log.MsgBoxOrLog(mainText(m_ctx, 73), ui::vbYesNo, ui::vbNo) == ui::vbYes;
        blockInput(true);
        blocked = true;
        if (price && m_price.Calc_Modul_price().status == pricing::ModulePriceStatus::Failed) {
            m_ctx.log.LogMessage(QStringLiteral("The scheme document was not written: the module could not be priced"),
                                 QString(), 0, true);
            return false;
        }
        return true;
    };
    r.path = reports::writeModuleScheme(*this, services(), documentKind, priceFirst);
    if (blocked)
        blockInput(false);
    r.outcome = CommandResult::Outcome::Ran;
    st.CurAction.clear();
    return r;
}

SchemeShell::CommandResult SchemeShell::offerScheme(int16_t documentKind)
{
    CommandResult r;
    common::ProgramState& st = m_ctx.state;
    if (st.CurOfferId <= 0 || st.CurModulId <= 0)
        return r;
    const QString action = documentKind == 3   ? QStringLiteral("mnu_sheme_brief_Click")
                           : documentKind == 2 ? QStringLiteral("OfferSchemeObjectsDescription_Click")
                                               : QStringLiteral("mnu_offer_exportScheme_Click");
    st.CurAction = common::makeCurAction(action);
    if (refusedForMarks(0)) {
        r.outcome = CommandResult::Outcome::Refused;
        st.CurAction.clear();
        return r;
    }
    reports::SchemeDocument document(*this, services());
    document.baseName = reports::schemeBaseName(documentKind, st.CurOfferId);
    m_run.document = &document;
    const reports::GenReportResult run =
        m_run.Gen_Report(QString::number(st.CurOfferId), 4, documentKind, 0, 0, QString(), QString());
    m_run.document = nullptr;
    r.outcome = CommandResult::Outcome::Ran;
    r.runStatus = run.status;
    r.path = document.path();
    st.CurAction.clear();
    return r;
}

reports::GenReportResult SchemeShell::selectionScheme(const QString& selection, int16_t restore, int16_t robotOnly,
                                                      const QString& start, const QString& period)
{
    reports::SchemeDocument document(*this, services());
    m_run.document = &document;
    const reports::GenReportResult r = m_run.Gen_Report(selection, 4, 0, restore, robotOnly, start, period);
    m_run.document = nullptr;
    return r;
}

const model::Construction* SchemeShell::construction()
{
    const common::ProgramState& st = m_ctx.state;
    drawing::DrawingSession* s = m_bench.openSession();
    if (!s || st.CurOfferId <= 0 || st.CurModulId <= 0)
        return nullptr;
    return &s->construction();
}

reports::SchemeModuleInfo SchemeShell::moduleInfo()
{
    const common::ProgramState& st = m_ctx.state;
    const model::ModuleRecord& rec = m_storage.session().record;
    reports::SchemeModuleInfo m;
    m.offerId = st.CurOfferId;
    m.modulId = st.CurModulId;
    m.Modul_Count = rec.Modul_Count;
    m.Client_name = st.OfferRec.Client_name;
    m.offerModdate = st.OfferRec.moddate;
    m.comment = rec.comment;
    m.moddate = rec.moddate;
    m.Modul_StartMakeDate = rec.Modul_StartMakeDate;
    m.Modul_MakePeriod = rec.Modul_MakePeriod;
    m.width = rec.shape.width;
    m.height = rec.shape.height;
    if (drawing::DrawingSession* s = m_bench.openSession())
        m.DrawScale = s->state().DrawScale;
    return m;
}

int16_t SchemeShell::ViewMode() const
{
    return m_ctx.state.ViewMode;
}

void SchemeShell::setViewMode(int16_t mode)
{
    m_ctx.state.ViewMode = mode;
    if (drawing::DrawingSession* s = m_bench.openSession())
        s->state().ViewMode = mode;
}

bool SchemeShell::drawModule(common::FotoF& foto, int markWidth, int32_t markId)
{
    drawing::DrawingSession* s = m_bench.openSession();
    if (!s)
        return false;
    drawing::Renderer& renderer = s->renderer();
    drawing::PictureFormTarget target(foto);
    drawing::DrawTarget* before = renderer.picture;
    renderer.picture = &target;
    int width = markWidth;
    const bool drawn = renderer.Visu_modul(1, drawing::kBlack, 12, width, markId);
    renderer.picture = before;
    return drawn;
}

geometry::GeometryInfo SchemeShell::glassGeometry(int32_t cellId)
{
    drawing::DrawingSession* s = m_bench.openSession();
    if (!s)
        return {};
    common::ProgramState& st = m_ctx.state;
    const geometry::GlassPoly poly = geometry::Calc_Glass_Poligon(s->construction(), cellId, s->geometry());
    const geometry::OutlineTexts names =
        geometry::loadOutlineTexts([&st](const QString& form, int n) { return common::LangText(st, form, n); });
    return geometry::Fill_Glazing_Geometry(poly, names, vb::decimalSeparator());
}

bool SchemeShell::Modul_open(int32_t offerId, int32_t modulId)
{
    // Neither a recovery copy nor a drawing: the user's module comes back.
    if (!m_storage.openModule(offerId, modulId, false, false))
        return false;
    if (drawing::DrawingSession* s = m_bench.openSession())
        s->working().recalculate(true);
    return m_ctx.state.CurOfferId == offerId && m_ctx.state.CurModulId == modulId;
}

void SchemeShell::keepUserModule()
{
    m_kept = m_storage.keepModule();
}

void SchemeShell::putBackUserModule()
{
    m_storage.putBackModule(m_kept);
    m_kept = {};
}

void SchemeShell::blockInput(bool blocked)
{
    if (blockInputHook)
        blockInputHook(blocked);
}

}  // namespace vx::shell
