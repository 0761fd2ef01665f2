/*
 * Runs a database copy for the administration window and reports its result in one message box.
 * The four named entry points differ just in the operation's name and the database kind they hand
 * to runCopyConversion. That method completes the caller's services from the context, calls
 * copyDatabaseInto and returns its outcome unchanged, so a caller can still read the counts or the
 * cause after the message has been shown.
 */
#include "admin/copy_conversions.h"

#include "admin/admin_context.h"
#include "common/language_texts.h"
#include "common/program_state.h"
#include "platform/ui/dialogs.h"

namespace vx::admin {


CopyOutcome runCopyConversion(const AdminContext& ctx, const QString& name, vx::database::DbKind kind, const QString& Sourse_DB,
                              const QString& Dest_DB, const CopyServices& services)
{
    CopyServices s = services;
    // A folder or text source the caller has set wins; the context fills in what was left empty.
    // The work is done on a copy because the caller's services are const.
    if (s.programFolder.isEmpty())
        s.programFolder = ctx.state.ProgramFolder;
    if (!s.langText) {
        const vx::common::ProgramState& state = ctx.state;
        // The lambda holds a reference to the context's state, not a copy. It lives in the local s
        // and so ends with this call.
        s.langText = [&state](const QString& form, int number) { return vx::common::LangText(state, form, number); };
    }
    const CopyOutcome out = copyDatabaseInto(kind, Sourse_DB, Dest_DB, s);
    if (out.ok())
        ctx.dialogs.msgBox(vx::common::LangText(ctx.state, QStringLiteral("Conv"), 71), vx::ui::vbOKOnly);
    else
        ctx.dialogs.msgBox(name + QStringLiteral(" - ") + out.description, vx::ui::vbOKOnly);
    return out;
}

CopyOutcome VexlanConvert(const AdminContext& ctx, const QString& Sourse_DB, const QString& Dest_DB,
                          const CopyServices& services)
{
    return runCopyConversion(ctx, QStringLiteral("VexlanConvert"), vx::database::DbKind::Catalog, Sourse_DB, Dest_DB, services);
}

CopyOutcome OffersConvert(const AdminContext& ctx, const QString& Sourse_DB, const QString& Dest_DB,
                          const CopyServices& services)
{
    return runCopyConversion(ctx, QStringLiteral("OffersConvert"), vx::database::DbKind::Offers, Sourse_DB, Dest_DB, services);
}

CopyOutcome GlassesConvert(const AdminContext& ctx, const QString& Sourse_DB, const QString& Dest_DB,
                           const CopyServices& services)
{
    return runCopyConversion(ctx, QStringLiteral("GlassesConvert"), vx::database::DbKind::Glazing, Sourse_DB, Dest_DB, services);
}

CopyOutcome StoreConvert(const AdminContext& ctx, const QString& Sourse_DB, const QString& Dest_DB,
                         const CopyServices& services)
{
    return runCopyConversion(ctx, QStringLiteral("StoreConvert"), vx::database::DbKind::Store, Sourse_DB, Dest_DB, services);
}

}  // namespace vx::admin
