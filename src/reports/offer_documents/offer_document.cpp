/*
 * Builds the offer documents in three layouts through one run class, which the three print
 * functions at the end call with their layout. A run checks that an offer and a module are open,
 * asks about saving, keeps the user's module behind a guard, and then prices and draws the stored
 * modules one by one into a table. Text and prices come from the stored rows, while pictures and
 * extended descriptions come from the module currently open in the host, so opening, drawing and
 * describing must stay in that order. An exception during the build turns into the Failed status,
 * and lesser failures still give a document, marked Incomplete.
 */
#include "reports/offer_documents/offer_document.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "model/additional_costs.h"
#include "platform/vb/vb_number.h"
#include "reports/offer_documents/offer_document_parts.h"

#include <exception>
#include <stdexcept>

namespace vx::reports {

namespace {

namespace od = offer_docs;

const QString kLf = QStringLiteral("\n");
const QString kCrLf = QStringLiteral("\r\n");

enum class OfferLayout {
    Price,  // base price in the module text, price lines after the dimensions
    Offer,  // the price block first, no base price
    Plus,   // two rows per module, group cost lines, no bill of materials
};

// The description's runs of blanks and doubled line ends shortened, each
// replacement one pass from left to right.
QString tidyDescription(QString d)
{
    // Three blanks go first, then two, and a long run is not always reduced to one: five blanks
    // become three after this line and two after the next. In the same way four line ends in a row
    // become two.
    d.replace(QStringLiteral("   "), QStringLiteral(" "));
    d.replace(QStringLiteral("  "), QStringLiteral(" "));
    d.replace(kCrLf + kCrLf, kCrLf);
    return d;
}

// Lets the kit colour follow on the same line as the last kit. Any mix of CR and LF at the end
// goes, so "a\r\n\n" gives "a", and a text of line ends alone gives an empty one.
QString withoutTrailingLineFeeds(QString s)
{
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    return s;
}

// One run of one document. It holds the context and host by reference, so both must outlive it.
// The layout and the details flag stay fixed for the run and decide between them the columns, the
// rows, the text blocks and the file name.
class OfferDocumentRun {
public:
    OfferDocumentRun(OfferDocumentContext& ctx, OfferDocumentHost& host, OfferLayout layout, bool details)
        : m_ctx(ctx), m_host(host), m_layout(layout), m_details(details)
    {
    }

    OfferDocumentResult run()
    {
        OfferDocumentResult result;
        const int32_t offerId = m_host.CurOfferId();
        // Checked before the save question, so the user is not asked anything when there is
        // nothing to print. An id below 1 counts as not open.
        if (m_host.CurModulId() < 1 || offerId < 1) {
            if (m_ctx.log)
                m_ctx.log(model::LogLine{T(189), QString(), 5003, true});
            result.status = OfferDocumentResult::Status::NotAvailable;
            return result;
        }
        const SaveAnswer answer = m_host.askSave(T(173));
        if (answer == SaveAnswer::Cancel) {
            result.status = OfferDocumentResult::Status::Cancelled;
            return result;
        }
        // The save has to come before the build, because the build reads the stored rows and opens
        // the stored modules. After the answer No, the open module is printed as it was last
        // stored.
        if (answer == SaveAnswer::Yes)
            m_host.mnu_Modul_Save_Click();
        // Read before the first module replaces the open one.
        const QString clientName = m_host.Client_name();
        // Stands outside the try block, so the user's module comes back on each way out from here
        // on, including the early return without modules and the caught exception. It also comes
        // after the save, so what it keeps is the state after saving.
        od::UserModuleGuard keep(m_host);
        try {
            build(result, offerId, clientName);
        } catch (const std::exception& e) {
            od::logDocumentFailure(m_ctx, QString::fromUtf8(e.what()));
            // The build may already have set the document when the writing fails. Starting again
            // from an empty result keeps a document that was not written from reaching the caller.
            result = OfferDocumentResult{};
            result.status = OfferDocumentResult::Status::Failed;
        }
        return result;
    }

private:
    // Without a langText function each caption is empty, and the figures are still printed.
    QString T(int n) const { return m_ctx.langText ? m_ctx.langText(QStringLiteral("Print_Rep"), n) : QString(); }
    QString num(double x, int decimals = 2) const { return vb::Str(vb::Round(x, decimals), m_ctx.decimalSeparator); }
    QString money(double x) const { return od::moneyText(num(x), m_ctx.CurrencyText); }

    void build(OfferDocumentResult& result, int32_t offerId, const QString& clientName)
    {
        const std::optional<od::StoredOffer> offer = od::readStoredOffer(m_ctx.offers, offerId);
        // The message goes out as UTF-8 through toStdString, and run() reads it back with fromUtf8
        // before logging it.
        if (!offer)
            throw std::runtime_error(QStringLiteral("The offer %1 does not exist").arg(offerId).toStdString());
        const double corr = offer->correction;
        const model::ChargeCurrencies currencies = od::chargeCurrencies(m_ctx);
        const std::vector<od::StoredModule> modules = od::readStoredModules(m_ctx.offers, offerId);
        // Leaves before pricing, templates and the first Modul_open, so an offer without modules
        // costs no further work and gives no document.
        if (modules.empty()) {
            result.status = OfferDocumentResult::Status::NoModules;
            return;
        }
        // Every figure of the document, by the rule the offer window prints.
        const od::OfferPricing priced = od::priceStoredOffer(m_ctx, currencies, offerId, *offer);
        // Both templates are read before any module is opened: a damaged one
        // ends the run before the user's module is touched.
        const std::optional<office::Document> opening = od::loadTemplate(m_ctx.office, QStringLiteral("Offers"));
        const std::optional<office::Document> closing = od::loadTemplate(m_ctx.office, QStringLiteral("OffersEnd"));

        office::Document body;
        body.insertText(od::withClient(T(174) + QString::number(offerId), clientName) + kLf + kLf);
        body.insertText(offer->comment + u' ' + kLf + kLf);
        const int n = int(modules.size());
        // Column 0 takes the picture and column 1 the price text. With details the dimensions join
        // column 1 and the description stands in column 2; without them the dimensions get column
        // 2 and the description column 3.
        const int columns = m_details ? 3 : 4;
        // The plus layout reserves the most it can need, since writePlusModule uses one or two
        // rows per module. For 4 modules that is 8 rows, numbered 0 to 7.
        const int rows = m_layout == OfferLayout::Plus ? 2 * n : n;
        std::shared_ptr<office::DocTable> table = body.appendTable(rows, columns);
        table->borders = true;
        table->columnWidthsMm = {od::ptToMm(300), od::ptToMm(110), od::ptToMm(110)};

        // Starts from the pricing's completeness and can only turn false in the loop. It picks
        // Written or Incomplete at the end, without stopping the run.
        bool whole = priced.complete;
        double openArea = 0, fixedArea = 0;
        int row = 0;
        for (const od::StoredModule& m : modules) {
            const model::ModuleRecord& rec = m.rec;
            // The add-on pictures of the plus layout leave the view mode at 1 or 2, so it is set
            // back before the next module is opened and drawn.
            m_host.setViewMode(0);
            const bool opened = m_host.Modul_open(offerId, rec.Modul_id);
            // A module that did not open gets no picture or description of
            // its own rather than those of the module before it.
            const bool drawn = opened && m_host.drawPicture(2, 11);
            whole = whole && drawn;
            // The plus layout builds no bill of materials, and the plain offer builds one only
            // with details.
            const bool buildsBom =
                m_layout == OfferLayout::Price || (m_layout == OfferLayout::Offer && m_details);
            if (opened && buildsBom && !m_host.fillReportTables())
                whole = false;
            Modul_Ext_Info info;
            if (opened && m_details) {
                info = m_host.ModuleExtendedInfo(corr);
                whole = whole && info.complete;
            }
            m_host.processEvents();

            // The stored areas are per piece, so a module with 3 pieces and an open area of 1.5
            // adds 4.5 to the closing sum.
            openArea += rec.Modul_Count * rec.m2_open;
            fixedArea += rec.Modul_Count * rec.m2_fix;
            // The prices were worked out in a separate pass over the offer and are matched by
            // module id. A module without a price ends the run as Failed, so no document appears
            // with a price left out.
            const od::ModulePricing* found = priced.module(rec.Modul_id);
            if (!found)
                throw std::runtime_error(QStringLiteral("The module %1 of the offer %2 was not priced")
                                             .arg(rec.Modul_id)
                                             .arg(offerId)
                                             .toStdString());
            const od::ModulePricing& price = *found;
            const model::ModuleMoney& figures = price.money;

            // Two decimals decide whether the line appears, but three are printed: 0.004 rounds to
            // 0 and gives no line, while 0.006 rounds to 0.01 and prints as 0.006. A coefficient
            // missing from the stored text gives no line either.
            const double heat = common::ValNum(common::VarGet(QStringLiteral("Modul_KoefHotPriemAll"), m.variables));
            const QString heatLine =
                vb::Round(heat, 2) > 0 ? QString(kLf + T(350) + num(heat, 3) + QStringLiteral(" W/m2K")) : QString();
            const QString sizes = T(178) + QString::number(rec.shape.width) + T(179) + kLf + T(180) +
                                  QString::number(rec.shape.height) + T(181) + kLf + T(182) + num(rec.m2_open) +
                                  T(183) + kLf + T(184) + num(rec.m2_fix) + T(185);
            const QString head = T(175) + QString::number(rec.Modul_id) + kLf + T(176) +
                                 QString::number(rec.Modul_Count) + kLf;
            // With several pieces both the price of one and the total are shown; a single piece
            // gets one price line.
            const QString priceBlock =
                rec.Modul_Count > 1 ? QString(head + T(249) + money(figures.piece) + kLf + T(188) + money(figures.total))
                                    : QString(head + T(177) + money(figures.piece));

            // writePlusModule takes the row by reference and moves it on itself, so the continue
            // must skip the increment at the end of the loop.
            if (m_layout == OfferLayout::Plus) {
                writePlusModule(*table, row, m, info, price, priceBlock, sizes + heatLine, drawn);
                continue;
            }

            QString dimensions = sizes + kLf;
            if (!price.costs.Lines.isEmpty())
                dimensions += kLf + price.costs.Lines;
            dimensions += heatLine;
            // The price layout puts the base price here and leaves the final prices to the lines
            // after the dimensions. The plain offer gives its full price block at once.
            if (m_layout == OfferLayout::Price)
                common::DocTableCellText(*table, 1, row, head + T(177) + money(figures.base()));
            else
                common::DocTableCellText(*table, 1, row, priceBlock);
            if (m_details)
                common::DocTableCellText(*table, 1, row, kLf + kLf + dimensions);
            else
                common::DocTableCellText(*table, 2, row, dimensions);
            if (m_layout == OfferLayout::Price) {
                const QString priceLines =
                    rec.Modul_Count > 1 ? QString(T(249) + money(figures.piece) + kLf + T(188) + money(figures.total))
                                        : QString(T(188) + money(figures.piece));
                common::DocTableCellText(*table, 1, row, kLf + kLf + priceLines);
            }
            // The picture call takes row before column, the cell text call column before row. The
            // row number serves as the name part, which keeps the names of the main pictures
            // apart.
            if (drawn)
                m_host.InsertPicInDoc(*table, int16_t(row), 0, 4300, QString::number(row), false);
            QString description = rec.comment.isEmpty() ? QString() : rec.comment + kCrLf;
            if (m_details)
                description += extendedDescription(info, figures, corr);
            common::DocTableCellText(*table, m_details ? 2 : 3, row, tidyDescription(description));
            ++row;
        }

        const model::AddCosts_Summary& own = priced.ownCosts;
        // Taken from the offer's pricing, not summed up in the loop above, so the printed total
        // follows the same rule as the module prices.
        const double offerTotal = priced.money.total.total;
        QString closingBlock = kLf + T(186) + num(openArea) + T(185) + kLf + T(187) + num(fixedArea) + T(185) + kLf;
        if (!own.Lines.isEmpty())
            closingBlock += kLf + own.Lines;
        closingBlock += kLf + T(188) + money(offerTotal) + kLf + kLf + kLf +
                        T(279) + QStringLiteral(": ") + offer->moddate;
        body.insertText(closingBlock);

        std::optional<office::PageMargins> margins;
        // The price layout passes no margins, so assembleDocument keeps those of the opening
        // template. The other layouts replace right, left and top and keep the rest of the
        // template's margins, or of the defaults when there is no template.
        if (m_layout != OfferLayout::Price) {
            office::PageMargins pm = opening ? opening->margins : office::PageMargins{};
            pm.rightMm = od::ptToMm(20);
            pm.leftMm = od::ptToMm(60);
            pm.topMm = od::ptToMm(60);
            margins = pm;
        }
        result.document = std::make_shared<office::Document>(od::assembleDocument(opening, body, closing, margins));
        result.path = common::LeaveDocumentOpen(m_ctx.office, common::OfficeDocument{result.document}, baseName(offerId));
        // Set last, after the document is stored. Until then the result carries its default
        // status, Failed.
        result.status = whole ? OfferDocumentResult::Status::Written : OfferDocumentResult::Status::Incomplete;
    }

    QString baseName(int32_t offerId) const
    {
        // Only the plain offer has separate names with and without details: offer 12 gives
        // Offer_details_12 or Offer_12. The other two layouts use the same name for both forms.
        switch (m_layout) {
        case OfferLayout::Price: return QStringLiteral("Offer_details_price_%1").arg(offerId);
        case OfferLayout::Plus: return QStringLiteral("Offer_details_plus_%1").arg(offerId);
        case OfferLayout::Offer: break;
        }
        return (m_details ? QStringLiteral("Offer_details_%1") : QStringLiteral("Offer_%1")).arg(offerId);
    }

    // The profile system, glass, kits and the priced add-ons, each add-on
    // at its part of the module's printed price.
    QString extendedDescription(const Modul_Ext_Info& info, const model::ModuleMoney& figures, double corr) const
    {
        // The plain list decides whether a group appears, and the priced list supplies its lines.
        // Blinds and nets start with a line end of their own, the sills do not.
        QString d = profileGlassKits(info);
        if (!info.Sill_List.isEmpty())
            d += T(295) + QStringLiteral(": ") + pricedList(info.Sill_Prices, corr, figures.sills);
        if (!info.Blind_List.isEmpty())
            d += kCrLf + T(296) + QStringLiteral(": ") + pricedList(info.Blind_Prices, corr, figures.blinds);
        if (!info.Mosq_List.isEmpty())
            d += kCrLf + T(301) + QStringLiteral(": ") + pricedList(info.Mosq_Prices, corr, figures.nets);
        return d;
    }

    // LF, the add-on, ": ", its price and the currency, per add-on.
    QString pricedList(const QList<Modul_Ext_Info::PricedAddOn>& addOns, double corr, double part) const
    {
        // Prices are matched to add-ons by position, so addOnPrices must return one price per
        // add-on in the same order.
        const QList<double> prices = od::addOnPrices(addOns, corr, part);
        QString list;
        for (qsizetype i = 0; i < addOns.size(); ++i)
            list += kLf + addOns[i].head + QStringLiteral(": ") + money(prices[i]);
        return list;
    }

    QString profileGlassKits(const Modul_Ext_Info& info) const
    {
        QString d;
        if (!info.Prof_List.isEmpty()) {
            d += T(272) + u' ' + info.Prof_Catalog + u':' + kCrLf;
            if (!info.Prof_Color.isEmpty())
                d += T(275) + QStringLiteral(" - ") + info.Prof_Color + kCrLf;
            d += info.Prof_List;
        }
        if (!info.Glass_List.isEmpty())
            d += T(273) + QStringLiteral(": ") + info.Glass_List;
        if (!info.Kit_List.isEmpty()) {
            d += T(274) + QStringLiteral(": ");
            // The colour belongs on the list's last line, so the line ends are cut only when a
            // colour follows.
            d += info.Kit_Color.isEmpty()
                     ? info.Kit_List
                     : QString(withoutTrailingLineFeeds(info.Kit_List) + QStringLiteral(" - ") + info.Kit_Color);
        }
        return d;
    }

    // The module's first row and, when it has insect screens or blinds,
    // the second; row moves past them.
    void writePlusModule(office::DocTable& table, int& row, const od::StoredModule& m, const Modul_Ext_Info& info,
                         const od::ModulePricing& price, const QString& priceBlock,
                         const QString& dimensions, bool drawn)
    {
        common::DocTableCellText(table, 1, row, priceBlock);
        if (m_details)
            common::DocTableCellText(table, 1, row, kLf + kLf + dimensions);
        else
            common::DocTableCellText(table, 2, row, dimensions);
        if (drawn)
            m_host.InsertPicInDoc(table, int16_t(row), 0, 4300, QString::number(row), false);
        QString description = m.rec.comment.isEmpty() ? QString() : m.rec.comment + kCrLf;
        // Without details the extended info was never filled, so the cost lines and the second row
        // are left out and the module takes exactly one row.
        if (!m_details) {
            common::DocTableCellText(table, 3, row, tidyDescription(description));
            ++row;
            return;
        }
        description += profileGlassKits(info);
        // The sills are listed without single prices here; their money appears in the group line
        // below.
        if (!info.Sill_List.isEmpty())
            description += T(295) + QStringLiteral(": ") + info.Sill_List;
        // Each group at its part of the module's printed price, as the other
        // documents print it.
        const pricing::Price_Scheme& s = price.money.scheme;
        const model::ModuleMoney& f = price.money;
        QString costLines;
        const struct {
            int caption;
            double sum, printed;
        } groups[] = {{273, s.Glaz.Total + s.Glaz.OwnTotal, f.glass},
                      {295, s.Sill.Total + s.Sill.OwnTotal, f.sills},
                      {301, s.Mosq.Total + s.Mosq.OwnTotal, f.nets},
                      {296, s.Blind.Total + s.Blind.OwnTotal, f.blinds}};
        // The scheme's own sum decides whether a group gets a line, but the amount printed is its
        // part of the module price. With a glass sum of 120 and a sill sum of 0, only the glass
        // line appears, showing f.glass.
        for (const auto& g : groups)
            if (g.sum > 0)
                costLines += T(g.caption) + QStringLiteral(": ") + money(g.printed) + kLf;
        if (!price.costs.Lines.isEmpty())
            costLines += kLf + price.costs.Lines;
        // Only the description is tidied, so the line ends between the cost lines stay as built.
        common::DocTableCellText(table, 2, row, tidyDescription(description) + kLf + costLines);

        // Moves to the second row only when there is something to put in it: nets in column 0,
        // blinds in column 1. Together with the increment below, a module takes two rows here and
        // one otherwise.
        if (!info.Mosq_List.isEmpty() || !info.Blind_List.isEmpty()) {
            ++row;
            // The add-on's own layer, drawn as the scheme picture; the
            // picture is sized by the form, as the word processor pastes it.
            if (!info.Mosq_List.isEmpty())
                addOnPicture(table, row, 0, 2, QStringLiteral("m"), 301, info.Mosq_List, drawn);
            if (!info.Blind_List.isEmpty())
                addOnPicture(table, row, 1, 1, QStringLiteral("b"), 296, info.Blind_List, drawn);
        }
        ++row;
    }

    // The caller passes whether the main picture was drawn, so a module without one gets no add-on
    // picture either. The caption and list are written in both cases. The prefix keeps the names
    // of net and blind pictures in the same row apart.
    void addOnPicture(office::DocTable& table, int row, int col, int viewMode, const QString& prefix, int caption,
                      const QString& list, bool moduleOpened)
    {
        m_host.setViewMode(viewMode);
        if (moduleOpened && m_host.drawPicture(1, 12))
            m_host.InsertPicInDoc(table, int16_t(row), int16_t(col), 5000, prefix + QString::number(row), true);
        common::DocTableCellText(table, col, row, T(caption) + QStringLiteral(": ") + list);
    }

    OfferDocumentContext& m_ctx;
    OfferDocumentHost& m_host;
    OfferLayout m_layout;
    bool m_details;
};

}  // namespace

// This and the next two functions differ only in the layout they pass. The run object lives for
// the one call, and nothing is kept between documents.
OfferDocumentResult Print_OfferDocPrice(OfferDocumentContext& ctx, OfferDocumentHost& host, bool details)
{
    return OfferDocumentRun(ctx, host, OfferLayout::Price, details).run();
}

OfferDocumentResult Print_OfferDoc(OfferDocumentContext& ctx, OfferDocumentHost& host, bool details)
{
    return OfferDocumentRun(ctx, host, OfferLayout::Offer, details).run();
}

OfferDocumentResult Print_OfferDocPlus(OfferDocumentContext& ctx, OfferDocumentHost& host, bool details)
{
    return OfferDocumentRun(ctx, host, OfferLayout::Plus, details).run();
}

}  // namespace vx::reports
