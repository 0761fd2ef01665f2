#include "reports/offer_documents/module_price.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "formula/price_scheme.h"
#include "model/module_record.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "reports/offer_documents/module_quantities.h"
#include "reports/offer_documents/scheme_messages.h"

#include <stdexcept>

namespace vx::reports {

namespace {

void logFailure(const model::LogSink& log, const QString& description)
{
    if (log)
        log(model::LogLine{QStringLiteral(" Erorr Print_Price_Report: ") + QStringLiteral(" - ") + description,
                           QString(), 0, true});
}

}  // namespace

Modul_Price_Rec GetModulPrice(db::Database& offers, int32_t offerId, int32_t modulId, QChar decimalSeparator,
                              const pricing::LangTextFunction& langText, const model::LogSink& log)
{
    Modul_Price_Rec out;
    try {
        QString offerVariables;
        {
            auto rs = offers.openRecordset(
                QStringLiteral("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = ?"),
                db::RecordsetType::Snapshot, {offerId});
            if (rs->eof())
                throw std::runtime_error(QStringLiteral("The offer %1 does not exist").arg(offerId).toStdString());
            const QVariant v = rs->value(0);
            offerVariables = v.isNull() ? QString() : v.toString();
        }
        out.Scheme = pricing::Load_OpM(offerVariables);
        out.Offerta_Earnest = common::ValNum(common::VarGet(QStringLiteral("Offerta_Earnest"), offerVariables));
        out.Offerta_PriceCorrPr =
            common::ValNum(common::VarGet(QStringLiteral("Offerta_PriceCorrPr"), offerVariables));

        auto rs = openStoredModuleRows(offers, offerId, modulId);
        if (rs->eof())
            return out;
        // Read whole before anything is taken: a row that does not read leaves no half of it.
        const model::ModuleRecord row = model::readModuleRecord(*rs);
        out.Modul_Count = row.Modul_Count;
        out.Args = GetModulVariables(row);
        const pricing::CalcTpMResult result = pricing::Calc_TpM(out.Scheme, out.Args, decimalSeparator);
        logFormulaMessages(result.messages, langText, log);
        if (!result.ok) {
            out.complete = false;
            logFailure(log, result.error);
        }
    } catch (const std::exception& e) {
        out.complete = false;
        logFailure(log, QString::fromUtf8(e.what()));
    }
    return out;
}

}  // namespace vx::reports
