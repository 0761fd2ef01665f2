/*
 * Supplies the steps an offer document is built from: reading the stored offer and its modules,
 * pricing them, guarding the user's open module and joining the finished content with the
 * templates. The offer read first carries the scheme, the added money and the correction that the
 * pricing then needs. Pricing gathers a completeness flag from each module and from the offer's
 * own charges, so a caller can tell a whole result from a partial one. Reading and assembling
 * return copies held in memory, which do not depend on an open recordset or on the template
 * objects.
 */
#include "reports/offer_documents/offer_document_parts.h"

#include "common/key_value_text.h"
#include "common/office/office_output.h"
#include "common/val_num.h"
#include "formula/price_scheme.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/office_error.h"
#include "reports/offer_documents/module_quantities.h"
#include "reports/offer_documents/scheme_messages.h"

#include <QVariant>
#include <variant>

namespace vx::reports::offer_docs {

namespace {

// A column the table lacks and a null value both read as an empty text, so callers need not tell
// them apart.
QString textOf(const db::Recordset& rs, const QString& column)
{
    if (rs.fieldIndex(column) < 0)
        return QString();
    const QVariant v = rs.value(column);
    return v.isNull() ? QString() : v.toString();
}

// The raw Variables text is kept beside the parsed record, because the document looks up further
// keys in it, such as the heat coefficient.
StoredModule readRow(const db::Recordset& rs)
{
    StoredModule m;
    m.rec = model::readModuleRecord(rs);
    m.variables = textOf(rs, QStringLiteral("Variables"));
    m.statinfo = textOf(rs, QStringLiteral("statinfo"));
    return m;
}

}  // namespace

std::optional<StoredOffer> readStoredOffer(db::Database& offers, int32_t offerId)
{
    auto rs = offers.openRecordset(QStringLiteral("SELECT * FROM Offerta_propertis WHERE Offerta_id = ?"),
                                   db::RecordsetType::Snapshot, {offerId});
    if (rs->eof())
        return std::nullopt;
    StoredOffer o;
    o.comment = textOf(*rs, QStringLiteral("comment"));
    o.variables = textOf(*rs, QStringLiteral("Variables"));
    o.Client_name = textOf(*rs, QStringLiteral("Client_name"));
    o.moddate = textOf(*rs, QStringLiteral("moddate"));
    // The correction is a percentage kept as a key in the Variables text, not in a column of its
    // own. The price scheme below is read from the same text.
    o.correction = common::ValNum(common::VarGet(QStringLiteral("Offerta_PriceCorrPr"), o.variables));
    // The column is optional. Without it Add_money keeps its initial value.
    if (rs->fieldIndex(QStringLiteral("Add_money")) >= 0)
        o.Add_money = common::ValNum(rs->value(QStringLiteral("Add_money")));
    o.scheme = pricing::Load_OpM(o.variables);
    return o;
}

// Reads all rows into memory first, so the caller can open modules one after the other without a
// recordset still standing on the table.
std::vector<StoredModule> readStoredModules(db::Database& offers, int32_t offerId)
{
    std::vector<StoredModule> out;
    auto rs = openStoredModuleRows(offers, offerId);
    for (; !rs->eof(); rs->moveNext())
        out.push_back(readRow(*rs));
    return out;
}

std::optional<StoredModule> readStoredModule(db::Database& offers, int32_t offerId, int32_t modulId)
{
    auto rs = openStoredModuleRows(offers, offerId, modulId);
    if (rs->eof())
        return std::nullopt;
    return readRow(*rs);
}

// The currency is trimmed and set after one blank: "1250" and " EUR " give "1250 EUR". A blank
// currency leaves the amount alone, with no trailing blank.
QString moneyText(const QString& amount, const QString& currency)
{
    return currency.trimmed().isEmpty() ? amount : amount + u' ' + currency.trimmed();
}

QString withClient(const QString& heading, const QString& client)
{
    return client.trimmed().isEmpty() ? heading : heading + QStringLiteral(" - ") + client.trimmed();
}

model::ChargeCurrencies chargeCurrencies(const OfferDocumentContext& ctx)
{
    return ctx.config ? model::ChargeCurrencies::load(*ctx.config, ctx.CurrencyText)
                      : model::ChargeCurrencies(ctx.CurrencyText);
}

// Returns a pointer into the modules vector, valid only while this pricing lives and the vector is
// not changed. Null means that no module has the id.
const ModulePricing* OfferPricing::module(int32_t modulId) const
{
    for (const ModulePricing& m : modules)
        if (m.money.modulId == modulId)
            return &m;
    return nullptr;
}

OfferPricing priceStoredOffer(const OfferDocumentContext& ctx, const model::ChargeCurrencies& currencies,
                              int32_t offerId, const StoredOffer& offer)
{
    OfferPricing p;
    p.money = model::offerMoney(ctx.offers, offerId, offer.scheme, offer.Add_money, offer.correction, currencies,
                                ctx.decimalSeparator);
    // The charge summary runs even when the scheme evaluation was incomplete, so the messages of
    // both reach the log. One incomplete module marks the whole offer incomplete, but the
    // remaining modules are still priced.
    for (const model::ModuleMoney& m : p.money.modules) {
        ModulePricing mp;
        mp.money = m;
        mp.complete = logSchemeEvaluation(m.evaluation, ctx.langText, ctx.log);
        mp.costs = model::chargeSummary(m.charges, offer.correction, currencies.base(), ctx.log);
        mp.complete = mp.complete && mp.costs.complete;
        p.complete = p.complete && mp.complete;
        p.modules.push_back(std::move(mp));
    }
    // The charges of the offer itself are summed up apart from those of the modules, with the same
    // correction and base currency.
    p.ownCosts = model::chargeSummary(p.money.charges, offer.correction, currencies.base(), ctx.log);
    p.complete = p.complete && p.ownCosts.complete;
    return p;
}

QList<double> addOnPrices(const QList<Modul_Ext_Info::PricedAddOn>& addOns, double percent, double part)
{
    QList<double> exact;
    // The correction is applied without rounding: 200 at 10 percent gives 220, and 80 at -5
    // percent gives 76. Fitting the lines to the printed part is left to linesAddingUpTo, which
    // needs the exact values.
    for (const Modul_Ext_Info::PricedAddOn& a : addOns)
        exact << (percent != 0 ? a.price + a.price * percent / 100 : a.price);
    return model::linesAddingUpTo(exact, part);
}

// The view mode is read before the run can change it, and the module is kept before input is
// blocked.
UserModuleGuard::UserModuleGuard(OfferDocumentHost& host) : m_host(host), m_viewMode(host.ViewMode())
{
    m_host.keepUserModule();
    m_host.blockInput(true);
}

UserModuleGuard::~UserModuleGuard()
{
    // Input is released last, so the user cannot act on the construction before their own module
    // and view mode are back.
    m_host.setViewMode(m_viewMode);
    m_host.putBackUserModule();
    m_host.blockInput(false);
}

office::Document assembleDocument(const std::optional<office::Document>& opening, const office::Document& content,
                                  const std::optional<office::Document>& closing,
                                  const std::optional<office::PageMargins>& margins)
{
    std::vector<office::DocBlock> blocks;
    // Copies of the parts, so that no table is shared with a template or
    // with the content the caller keeps.
    const office::Document body(content);
    // A local copy, so dropping the final paragraph leaves the caller's content as it was.
    std::vector<office::DocBlock> bodyBlocks = body.blocks();
    // An empty final mark goes: the template's paragraphs follow.
    if (const auto* last = std::get_if<office::Paragraph>(&bodyBlocks.back()); last && last->isEmpty())
        bodyBlocks.pop_back();
    // The margins come from the caller if given, else from the opening template, else from the
    // defaults.
    office::PageMargins pageMargins;
    if (opening) {
        const office::Document head(*opening);
        const std::vector<office::DocBlock>& all = head.blocks();
        pageMargins = head.margins;
        // The split stands before the last three paragraphs; a shorter
        // template keeps its first paragraph in front of the content.
        std::vector<size_t> paragraphs;
        // Counts paragraphs only but remembers their places among all blocks, so tables in the
        // template do not shift the split. With ten paragraphs the content goes in before the
        // eighth.
        for (size_t i = 0; i < all.size(); ++i)
            if (std::holds_alternative<office::Paragraph>(all[i]))
                paragraphs.push_back(i);
        const size_t tail = std::min<size_t>(3, paragraphs.size() - 1);
        const size_t split = paragraphs[paragraphs.size() - tail];
        blocks.assign(all.begin(), all.begin() + qsizetype(split));
        blocks.insert(blocks.end(), bodyBlocks.begin(), bodyBlocks.end());
        blocks.insert(blocks.end(), all.begin() + qsizetype(split), all.end());
    } else {
        blocks = std::move(bodyBlocks);
    }
    if (margins)
        pageMargins = *margins;
    // The closing template goes after the last text: a final mark that
    // holds text stays before it.
    if (closing && !blocks.empty()) {
        if (const auto* last = std::get_if<office::Paragraph>(&blocks.back()); last && !last->isEmpty())
            blocks.emplace_back(office::Paragraph());
    }
    office::Document out = office::Document::fromBlocks(std::move(blocks), pageMargins);
    if (closing)
        out.insertDocumentBeforeLastParagraph(*closing);
    return out;
}

std::optional<office::Document> loadTemplate(const common::OfficeContext& office, const QString& name)
{
    try {
        return common::LoadDocumentTemplate(office, name);
    } catch (const std::exception& e) {
        // Adds the template's name to the message, since the log entry made from it would
        // otherwise not say which of the two templates failed.
        throw office::OfficeError(QStringLiteral("The template %1 cannot be read: %2")
                                      .arg(name, QString::fromUtf8(e.what())));
    }
}

void logDocumentFailure(const OfferDocumentContext& ctx, const QString& description)
{
    if (ctx.log)
        ctx.log(model::LogLine{QStringLiteral("The offer document was not written: ") + description, QString(), 0, true});
}

}  // namespace vx::reports::offer_docs
