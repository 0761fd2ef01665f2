#pragma once
// What the offer documents and the offer comparison share: the stored offer
// and module rows, a module's price from them, the user's module kept over
// a run, and the assembly of templates and content. Internal to this folder.

#include "common/price_scheme_record.h"
#include "model/additional_costs.h"
#include "model/module_record.h"
#include "model/offer_money.h"
#include "platform/office/document.h"
#include "reports/offer_documents/offer_document.h"

#include <optional>
#include <vector>

namespace vx::reports::offer_docs {

struct StoredOffer {
    QString comment;
    QString variables;
    QString Client_name;
    QString moddate;
    double correction = 0;  // Offerta_PriceCorrPr, percent
    double Add_money = 0;   // the offer's own extra money as stored
    pricing::Price_Scheme scheme;
};

// The offer's row; nothing when the offer has none.
std::optional<StoredOffer> readStoredOffer(db::Database& offers, int32_t offerId);

struct StoredModule {
    model::ModuleRecord rec;
    QString variables;
    QString statinfo;
};

// The offer's modules in Modul_id order; a row that does not read throws.
std::vector<StoredModule> readStoredModules(db::Database& offers, int32_t offerId);
std::optional<StoredModule> readStoredModule(db::Database& offers, int32_t offerId, int32_t modulId);

// A module's figures by the money rule (model/offer_money.h) and its
// charge lines, corrected.
struct ModulePricing {
    model::ModuleMoney money;
    model::AddCosts_Summary costs;
    bool complete = true;  // false: a formula or a currency failed (logged)
};

// The offer's figures: every module's and its own charges; each module's
// evaluation told through the context's log.
struct OfferPricing {
    model::OfferMoney money;
    std::vector<ModulePricing> modules;  // in Modul_id order
    model::AddCosts_Summary ownCosts;    // the offer's own charge lines
    bool complete = true;
    // The module's figures; none when the offer has no such module.
    const ModulePricing* module(int32_t modulId) const;
};
// Throws DbError.
OfferPricing priceStoredOffer(const OfferDocumentContext& ctx, const model::ChargeCurrencies& currencies,
                              int32_t offerId, const StoredOffer& offer);

// The printed prices of a module's sills, insect screens or blinds: each
// corrected, adding up to the part of the module's price they make.
QList<double> addOnPrices(const QList<Modul_Ext_Info::PricedAddOn>& addOns, double percent, double part);

// The charges' currencies of the run (the configuration's relations over
// CurrencyText as the base). Throws DbError.
model::ChargeCurrencies chargeCurrencies(const OfferDocumentContext& ctx);

// An amount as the documents show it: the number, a blank, the currency.
QString moneyText(const QString& amount, const QString& currency);

// The heading's "before the number, number" with " - " and the client when
// there is one: no dash is left hanging without a client.
QString withClient(const QString& heading, const QString& client);

// The user's module kept and input blocked for the lifetime of the guard;
// both undone on every way out.
class UserModuleGuard {
public:
    explicit UserModuleGuard(OfferDocumentHost& host);
    ~UserModuleGuard();
    UserModuleGuard(const UserModuleGuard&) = delete;
    UserModuleGuard& operator=(const UserModuleGuard&) = delete;

private:
    OfferDocumentHost& m_host;
    int m_viewMode;
};

// The opening template up to its last three paragraphs, the content (its
// final empty paragraph left out), those paragraphs, then the closing
// template before the very last paragraph. Without an opening template the
// content stands alone; its margins are the template's unless margins are
// given.
office::Document assembleDocument(const std::optional<office::Document>& opening, const office::Document& content,
                                  const std::optional<office::Document>& closing,
                                  const std::optional<office::PageMargins>& margins);

// Loads a Config template; a damaged one throws naming it.
std::optional<office::Document> loadTemplate(const common::OfficeContext& office, const QString& name);

// Points to millimetres, for the widths and margins the documents set.
constexpr double ptToMm(double pt) { return pt * 25.4 / 72.0; }

// Logs the failure of a document run the way every one reports it.
void logDocumentFailure(const OfferDocumentContext& ctx, const QString& description);

}  // namespace vx::reports::offer_docs
