/*
 * Lets the user pick a price scheme from Config.mdb and apply it to the open offer before a
 * document is written. Form_Load fills the list and searchRec moves `current` to the offer's own
 * scheme; both Command1_Click and OK_Command_Click then act on the row at `current`. The offer
 * lives in the shared ProgramState, which is changed in place, and the offer window is driven
 * through callbacks in m_s. Errors thrown inside the handlers end in the log, so callers see them
 * as a false result or an unset closeRequested.
 */
#include "offers/windows/export_offer_model.h"

#include "common/program_state.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "formula/price_scheme.h"

#include <stdexcept>

namespace vx::offers {

bool schemeChoiceWanted(const common::ProgramState& st, const QVariant& setting)
{
    return st.CurModulId > 0 && st.CurOfferId > 0 && common::ValNum(setting) == 1;
}

ExportOfferDialogModel::ExportOfferDialogModel(ExportOfferServices services) : m_s(std::move(services)) {}

QString ExportOfferDialogModel::text(int n) const
{
    return m_s.langText ? m_s.langText(QString::fromLatin1(kWindowName), n) : QString();
}

void ExportOfferDialogModel::fail(const char* routine, const QString& description) const
{
    if (m_s.log)
        m_s.log(QStringLiteral("Error  ") + QLatin1String(kWindowName) + QLatin1String(routine) + description, 0);
}

void ExportOfferDialogModel::Form_Load()
{
    try {
        QList<Scheme> schemes;
        db::Database* config = m_s.state ? m_s.state->ConfigDb.get() : nullptr;
        if (!config)
            throw std::runtime_error("Config.mdb is not open");
        auto rs = config->openRecordset(QStringLiteral("SELECT formula_name, Formula_comment, Variables FROM formuli"),
                                        db::RecordsetType::Snapshot);
        // A NULL column becomes an empty string, so a scheme without a note or variables still
        // gets its row.
        auto text = [&rs](int i) {
            const QVariant v = rs->value(i);
            return common::isNull(v) ? QString() : v.toString();
        };
        for (; !rs->eof(); rs->moveNext())
            schemes << Scheme{text(0), text(1), text(2)};
        // Assigned after the last row was read: an error halfway through leaves the previous list
        // and selection in place. An empty table gives current = -1, which the range checks in
        // Command1_Click and OK_Command_Click turn into "No current record.".
        m_schemes = schemes;
        current = m_schemes.isEmpty() ? -1 : 0;
    } catch (const std::exception& e) {
        fail("  load - ", QString::fromUtf8(e.what()));
    }
}

// Leaves `current` untouched when no name matches, so the first row is selected then because
// Form_Load put it there; call it after Form_Load.
void ExportOfferDialogModel::searchRec()
{
    if (!m_s.state)
        return;
    for (int i = 0; i < m_schemes.size(); ++i) {
        if (m_schemes[i].name == m_s.state->OfferPriceScheme.Name) {
            current = i;
            return;
        }
    }
}

bool ExportOfferDialogModel::Command1_Click()
{
    common::ProgramState& st = *m_s.state;
    if (st.CurOfferId < 1 || st.CurModulId < 1)
        return false;
    try {
        if (current < 0 || current >= m_schemes.size())
            throw std::runtime_error("No current record.");
        const Scheme& row = m_schemes[current];
        // The inputs of the chosen scheme, as the price-scheme editor applies
        // them; the results stay until the sheet prices the offer again.
        pricing::Price_Scheme applied = st.OfferPriceScheme;
        // The inputs go into a copy of the offer's scheme, so an exception while the row is parsed
        // or applied leaves the offer's scheme as it was.
        applySchemeInputs(applied, pricing::priceSchemeFromRow(row.name, row.note, row.variables));
        st.OfferPriceScheme = applied;
        const int16_t additional = applied.AdditionalAccess;
        // Scheme and formula name are set before the offer window reloads, since its Form_Load
        // builds the price tab's caption from the scheme's name.
        st.OfferRec.Formula = row.name;
        if (m_s.offerFormLoad)
            m_s.offerFormLoad();
        // The costly recompute runs when the scheme makes a choice about accessories and that
        // choice differs from the offer's record. The new value is in the record and the settings
        // before the recompute starts.
        if (pricing::additionalAccessChosen(additional) && additional != st.OfferRec.Offerta_OutAditionalAccessories) {
            st.OfferRec.Offerta_OutAditionalAccessories = additional;
            if (m_s.saveStatusSetting)
                m_s.saveStatusSetting(QStringLiteral("OutAditionalAccessories"), int(additional));
            if (m_s.offerRecompute)
                m_s.offerRecompute();
        }
        // A missing offerOk callback counts as not stored, as the caller must be able to rely on
        // true meaning the offer was kept.
        if (!m_s.offerOk || !m_s.offerOk())
            throw std::runtime_error("The offer was not stored");
        return true;
    } catch (const std::exception& e) {
        fail("  Command1_Click - ", QString::fromUtf8(e.what()));
        return false;
    }
}

void ExportOfferDialogModel::OK_Command_Click()
{
    try {
        if (current < 0 || current >= m_schemes.size())
            throw std::runtime_error("No current record.");
        if (m_schemes[current].name != m_s.state->OfferPriceScheme.Name && !Command1_Click())
            return;  // the document is not written under a scheme that was not applied
        // With ExportType::None no document is written, yet the dialog still closes.
        // closeRequested comes after the writing, so an exception from it keeps the dialog open.
        if (exportType != ExportType::None && m_s.writeDocument)
            m_s.writeDocument(exportType);
        closeRequested = true;
    } catch (const std::exception& e) {
        fail("  OK_Command_Click - ", QString::fromUtf8(e.what()));
    }
}

void ExportOfferDialogModel::Check1_Click(bool checked)
{
    // The box means "do not show", so the setting is its inverse: checked stores 0, and
    // schemeChoiceWanted, which looks for 1, then returns false.
    if (m_s.saveStatusSetting)
        m_s.saveStatusSetting(QStringLiteral("PrintOfferChangeFormulaDialog"), checked ? 0 : 1);
}

}  // namespace vx::offers
