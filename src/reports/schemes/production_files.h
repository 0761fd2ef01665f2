#pragma once
// The production line's offer files, gathered by Gen_Report in the automatic
// export mode: the module prices (Offers_price), the offers' and modules'
// additional costs with the earnest (Offers_all) and the robot-line modules
// (From_Robot), each a ";"-separated file in the legacy code page named after
// the selection, in the export folder of the material files.

#include "reports/schemes/gen_report.h"
#include "reports/material_sheets/autoline_files.h"
#include "model/charge_currency.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vx::common {
struct ProgramState;
class UserSettings;
class MessageLog;
}  // namespace vx::common

namespace vx::reports {

class SheetWriterHost;

// The Offers_price header: 41 names, five of them (the last too) ending in a
// blank, as the line's importer expects them.
const QString& offerPriceHeader();

class ProductionOfferFiles final : public ProductionLineExport {
public:
    using LangText = std::function<QString(const QString& form, int number)>;
    // Today's relations of the currencies; none: every charge counts as it stands.
    using Currencies = std::function<model::ChargeCurrencies()>;
    ProductionOfferFiles(std::shared_ptr<SheetWriterHost> host, LangText langText, Currencies currencies = {});

    void begin(db::Database* offersDb) override;
    // The module's row is read first; without one nothing is gathered and
    // the error names the module.
    Gathered gather(int32_t offerId, int32_t modulId, bool OfferFilesExport) override;
    // A file with nothing to hold removes its older namesake; a cost name or
    // id whose ";" or line breaks were replaced is named in a notice.
    bool write(const QString& selection, QString* error) override;

    // What the last write did.
    const AutoLineResult& lastWrite() const { return m_last; }

private:
    QString numberText(const QVariant& value) const;
    // A line per charge of the offer and module (0: the offer's own), its
    // amount in the base currency as every document counts it.
    QStringList costLines(const QString& lead, int32_t offerId, int32_t modulId, const model::ChargeCurrencies& today);

    std::shared_ptr<SheetWriterHost> m_host;
    LangText m_langText;
    Currencies m_currencies;
    db::Database* m_offers = nullptr;
    QStringList m_price;
    QStringList m_contents;
    QStringList m_robot;
    QSet<int32_t> m_listedOffers;  // offers whose own lines are in m_contents
    QStringList m_changed;
    AutoLineResult m_last;
};

// The workstation's offer files over the program state, its settings,
// message log and language texts: Gen_Report's lineExport.
std::unique_ptr<ProductionLineExport> makeProductionOfferFiles(common::ProgramState& st,
                                                               common::UserSettings& settings,
                                                               common::MessageLog& log);

}  // namespace vx::reports
