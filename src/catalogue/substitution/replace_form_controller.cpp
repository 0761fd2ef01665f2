/*
 * Runs the actions of the replace window, leaving the work itself to Replace_in_hardware or to
 * callbacks in the services. The click handlers ask granted for the right before they act, and
 * refusals and errors go to the log callback. The caller sets Text2replace, ReplaceWith and
 * Check_Hardware_accessories beforehand, and lastCount then tells how the last replacement ended.
 */
#include "catalogue/substitution/replace_form_controller.h"

#include "catalogue/substitution/kit_code_replace.h"
#include "catalogue/substitution/substitution_lookup.h"
#include "common/helpers.h"
#include "common/program_state.h"
#include "platform/db/database.h"

namespace vx::catalogue {

using vx::common::trimBlanks;

ReplaceFormController::ReplaceFormController(ReplaceFormServices services) : m_s(std::move(services)) {}

QString ReplaceFormController::text(int n) const
{
    return m_s.langText ? m_s.langText(QString::fromLatin1(kReplaceFormWindow), n) : QString();
}

void ReplaceFormController::log(const QString& message, int32_t code, bool withContext) const
{
    if (m_s.log)
        m_s.log(message, code, withContext);
}

// m_s.state must be set before a right is asked, since it is read directly. The refusal is logged
// here, so the handlers just return on false.
bool ReplaceFormController::granted(bool add)
{
    const vx::common::UserRights& r = m_s.state->Rights;
    if (add ? r.AddDBase != 0 : r.ChangeDBase != 0)
        return true;
    log(text(add ? kReplaceNoAddRight : kReplaceNoChangeRight), 0, true);
    return false;
}

void ReplaceFormController::Command_replace_Click()
{
    // Reset first, so that a run that is refused or fails leaves -1 and not the count of an
    // earlier run; 0 means that it ran without changing a cell.
    lastCount = -1;
    if (!Check_Hardware_accessories)
        return;  // the only scope the window knows
    if (!granted(false))
        return;
    const QString find = trimBlanks(Text2replace).isEmpty() ? QString() : Text2replace;
    const QString with = trimBlanks(ReplaceWith).isEmpty() ? QString() : ReplaceWith;
    try {
        // A closed catalogue is thrown as a DbError so that it takes the same logged way out as a
        // failed replacement.
        vx::db::Database* db = m_s.state->CatalogDb.get();
        if (!db)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("The catalogue is not open."));
        const KitReplaceResult r = Replace_in_hardware(*db, find, with);
        lastCount = r.changedCells;
    } catch (const std::exception& e) {
        const auto* dbError = dynamic_cast<const vx::db::DbError*>(&e);
        log(QStringLiteral("Error Replace_in_hardware - ") + (dbError ? dbError->message() : QString::fromUtf8(e.what())),
            0, true);
        return;
    }
    log(QStringLiteral("Replaced - ") + QString::number(lastCount), 5001, false);
}

void ReplaceFormController::Check_hardware_Click()
{
    if (!granted(false))
        return;
    if (!m_s.uniformColours) {
        log(text(kReplaceNotAvailable) + QStringLiteral("Uniform_if_color_in_hardware"), 0, true);
        return;
    }
    m_s.uniformColours();
}

void ReplaceFormController::Add_Accsessories_Click()
{
    if (!Check_Hardware_accessories)
        return;
    if (!granted(true))
        return;
    if (!m_s.TestKits) {
        log(text(kReplaceNotAvailable) + QStringLiteral("TestKits"), 0, true);
        return;
    }
    m_s.TestKits(true);
}

}  // namespace vx::catalogue
