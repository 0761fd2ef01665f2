/*
 * Puts two or more offers side by side in one document, with a row for each module of the first
 * offer, a column for each offer and a closing row of totals. Print_CompareOffers makes one
 * CompareRun, whose run() settles the save question and catches errors while build() does the
 * work. Each offer is read and priced once into a ComparedOffer; priceCell then looks a module up
 * there and returns the amount for the running total. The charge currencies must be loaded before
 * the first offer is priced. Whatever could not be priced or drawn whole clears m_whole, which
 * turns the final status into Incomplete.
 */
#include "reports/offer_documents/offer_document.h"

#include "common/val_num.h"
#include "model/additional_costs.h"
#include "platform/vb/vb_number.h"
#include "reports/offer_documents/offer_document_parts.h"
#include "reports/run/report_selection.h"

#include <exception>
#include <stdexcept>
#include <vector>

namespace vx::reports {

namespace {

namespace od = offer_docs;

// One offer's column: its heading, scheme, correction, own costs and the
// running sum of its module amounts.
struct ComparedOffer {
    int32_t id = 0;
    // Shown in the column heading and in error texts. For the first offer it is rebuilt from the
    // number, for the others it is the selection text as typed.
    QString idText;
    od::StoredOffer offer;
    od::OfferPricing priced;  // every figure by the money rule
    // Holds module amounts while the table is filled; the offer's own charges are added only for
    // the totals row.
    double total = 0;         // of the modules shown
};

// Serves a single run: m_whole starts true and is not set back, so a second run on the same object
// would inherit the first one's gaps.
class CompareRun {
public:
    CompareRun(OfferDocumentContext& ctx, OfferDocumentHost& host) : m_ctx(ctx), m_host(host) {}

    OfferDocumentResult run(const QString& selection)
    {
        OfferDocumentResult result;
        // build() opens modules in the host, so the user is asked first when one is already open
        // there. Cancel ends before anything has been read, and No goes on without saving.
        if (m_host.CurModulId() > 0 && m_host.CurOfferId() > 0) {
            const SaveAnswer answer = m_host.askSave(T(173));
            if (answer == SaveAnswer::Cancel) {
                result.status = OfferDocumentResult::Status::Cancelled;
                return result;
            }
            if (answer == SaveAnswer::Yes)
                m_host.mnu_Modul_Save_Click();
        }
        // Made after the save and before build() opens the first module. It lives until run()
        // returns, so it also covers the path through the catch.
        od::UserModuleGuard keep(m_host);
        try {
            build(result, selection);
        } catch (const std::exception& e) {
            od::logDocumentFailure(m_ctx, QString::fromUtf8(e.what()));
            // The result is started afresh, so no document or path set before the error is handed
            // out with the Failed status.
            result = OfferDocumentResult{};
            result.status = OfferDocumentResult::Status::Failed;
        }
        return result;
    }

private:
    QString T(int n) const { return m_ctx.langText ? m_ctx.langText(QStringLiteral("Print_Rep"), n) : QString(); }
    QString num(double x) const { return vb::Str(vb::Round(x, 2), m_ctx.decimalSeparator); }
    QString money(double x) const { return od::moneyText(num(x), m_ctx.CurrencyText); }

    // One piece gets a single price line. With a count of 3 and a piece price of 100 there are two
    // lines, the piece price and the module total.
    QString priceText(double count, const model::ModuleMoney& m) const
    {
        if (count > 1)
            return u'\n' + T(249) + money(m.piece) + u'\n' + T(188) + money(m.total);
        return u'\n' + T(177) + money(m.piece);
    }

    // Reads an offer's column; an offer without its row is refused by
    // name, since its modules would show their costs alone as prices.
    ComparedOffer readOffer(int32_t id, const QString& idText)
    {
        ComparedOffer c;
        c.id = id;
        c.idText = idText;
        std::optional<od::StoredOffer> o = od::readStoredOffer(m_ctx.offers, id);
        if (!o)
            throw std::runtime_error(QStringLiteral("The offer %1 does not exist").arg(idText).toStdString());
        c.offer = std::move(*o);
        c.priced = od::priceStoredOffer(m_ctx, m_currencies, id, c.offer);
        // One offer priced incompletely is enough to make the whole comparison incomplete,
        // whatever the later offers give.
        m_whole = m_whole && c.priced.complete;
        return c;
    }

    void build(OfferDocumentResult& result, const QString& selection)
    {
        const QList<SelectionElement> elements = splitReportString(selection);
        // The first element is the base and the rest are compared with it, so a selection of one
        // offer is refused before any offer is read.
        if (elements.size() < 2) {
            if (m_ctx.log)
                m_ctx.log(model::LogLine{QStringLiteral("The offers were not compared: two offers or more are "
                                                        "needed: \"%1\"")
                                             .arg(selection),
                                         QString(), 0, true});
            result.status = OfferDocumentResult::Status::Refused;
            return;
        }
        // readOffer passes this member to the pricing, so it has to be filled before the loop
        // below.
        m_currencies = od::chargeCurrencies(m_ctx);
        std::vector<ComparedOffer> others;
        for (qsizetype k = 1; k < elements.size(); ++k)
            others.push_back(readOffer(vb::CLng(common::ValNum(elements[k].text)), elements[k].text));
        const int32_t baseId = vb::CLng(common::ValNum(elements[0].text));
        ComparedOffer base = readOffer(baseId, QString::number(baseId));

        const std::vector<od::StoredModule> modules = od::readStoredModules(m_ctx.offers, baseId);
        // Only the base offer's modules make rows, so only their absence ends the run here.
        // Another offer without modules simply gets empty cells.
        if (modules.empty()) {
            result.status = OfferDocumentResult::Status::NoModules;
            return;
        }
        const std::optional<office::Document> opening = od::loadTemplate(m_ctx.office, QStringLiteral("OffersComp"));
        const std::optional<office::Document> closing =
            od::loadTemplate(m_ctx.office, QStringLiteral("OffersCompEnd"));

        office::Document body;
        body.insertText(T(277) + QStringLiteral(": ") + base.offer.Client_name + QStringLiteral(" \n\n\n"));
        const int n = int(modules.size());
        // Two columns for picture and data, one for the base and one for each other offer: two
        // others give 5 columns. The n + 2 rows are the headings, the modules and the totals.
        const int columns = int(others.size()) + 3;
        std::shared_ptr<office::DocTable> table = body.appendTable(n + 2, columns);
        table->borders = true;
        auto heading = [this](const ComparedOffer& c) -> QString {
            return T(174) + u' ' + c.idText + u'\n' + c.offer.comment;
        };
        common::DocTableCellText(*table, 2, 0, heading(base));
        for (size_t k = 0; k < others.size(); ++k)
            common::DocTableCellText(*table, int(3 + k), 0, heading(others[k]));

        double sumOpen = 0, sumFixed = 0;
        // Row 0 holds the headings. The counter also serves as the text handed over with the
        // picture.
        int r = 1;
        for (const od::StoredModule& m : modules) {
            const model::ModuleRecord& rec = m.rec;
            // The picture is drawn from the module open in the host, so opening comes first. If
            // either step fails, only the picture is left out; the texts and prices come from the
            // stored records and are still written.
            const bool opened = m_host.Modul_open(baseId, rec.Modul_id);
            const bool drawn = opened && m_host.drawPicture(2, 11);
            m_whole = m_whole && drawn;
            m_host.processEvents();
            // Areas are counted for all pieces: 3 pieces with 1.2 open add 3.6.
            sumOpen += rec.Modul_Count * rec.m2_open;
            sumFixed += rec.Modul_Count * rec.m2_fix;
            base.total += priceCell(*table, 2, r, m, base);
            if (drawn)
                m_host.InsertPicInDoc(*table, int16_t(r), 0, 4300, QString::number(r), false);
            common::DocTableCellText(
                *table, 1, r,
                T(175) + QString::number(rec.Modul_id) + u'\n' + T(176) + QString::number(rec.Modul_Count) + u'\n' +
                    T(178) + QString::number(rec.shape.width) + T(179) + u'\n' + T(180) +
                    QString::number(rec.shape.height) + T(181) + u'\n' + T(186) + num(rec.m2_open) + T(183) + u'\n' +
                    T(184) + num(rec.m2_fix) + T(185));
            for (size_t k = 0; k < others.size(); ++k) {
                ComparedOffer& c = others[k];
                // Modules are matched by the same Modul_id in the other offer. Where that offer
                // has none, its cell stays empty and its total does not grow, so totals may cover
                // different sets of modules.
                const std::optional<od::StoredModule> mk = od::readStoredModule(m_ctx.offers, c.id, rec.Modul_id);
                if (mk)
                    c.total += priceCell(*table, int(3 + k), r, *mk, c);
            }
            ++r;
        }

        const int last = n + 1;
        common::DocTableCellText(*table, 1, last,
                                 T(186) + num(sumOpen) + T(185) + u'\n' + T(187) + num(sumFixed) + T(185));
        // The charges belong to the offer and not to a module, so they join the sum once, after
        // the module loop.
        base.total += base.priced.money.total.charges;
        common::DocTableCellText(*table, 2, last,
                                 base.priced.ownCosts.Lines + u'\n' + T(188) + money(base.total));
        for (size_t k = 0; k < others.size(); ++k) {
            const ComparedOffer& c = others[k];
            const double total = vb::Round(c.total + c.priced.money.total.charges, 2);
            // A compared offer without extra money shows its total alone, while the base column
            // writes its cost lines in either case.
            if (c.priced.ownCosts.extraMoney == 0) {
                common::DocTableCellText(*table, int(3 + k), last, T(188) + money(total));
            } else {
                common::DocTableCellText(*table, int(3 + k), last,
                                         c.priced.ownCosts.Lines + u'\n' + T(188) + money(total));
            }
        }

        result.document = std::make_shared<office::Document>(od::assembleDocument(opening, body, closing, {}));
        result.path = common::LeaveDocumentOpen(m_ctx.office, common::OfficeDocument{result.document},
                                                QStringLiteral("Compare_offers_%1").arg(baseId));
        // An incomplete comparison is still assembled and left open; the status is what tells the
        // caller about the gaps.
        result.status = m_whole ? OfferDocumentResult::Status::Written : OfferDocumentResult::Status::Incomplete;
    }

    // The module's stored description, its cost lines and its price under
    // the offer's own scheme and correction; returns the module's amount.
    double priceCell(office::DocTable& table, int col, int row, const od::StoredModule& m, const ComparedOffer& c)
    {
        const od::ModulePricing* p = c.priced.module(m.rec.Modul_id);
        // Stopping here ends the whole document as Failed. Going on would leave the module out of
        // the offer's total without any sign of it.
        if (!p)
            throw std::runtime_error(QStringLiteral("The module %1 of the offer %2 was not priced")
                                         .arg(m.rec.Modul_id)
                                         .arg(c.idText)
                                         .toStdString());
        common::DocTableCellText(table, col, row, m.statinfo + u'\n' + p->costs.Lines);
        common::DocTableCellText(table, col, row, priceText(m.rec.Modul_Count, p->money));
        return p->money.total;
    }

    OfferDocumentContext& m_ctx;
    model::ChargeCurrencies m_currencies;
    OfferDocumentHost& m_host;
    // Cleared by an offer priced incompletely or by a module picture that could not be drawn.
    bool m_whole = true;
};

}  // namespace

OfferDocumentResult Print_CompareOffers(OfferDocumentContext& ctx, OfferDocumentHost& host, const QString& selection)
{
    return CompareRun(ctx, host).run(selection);
}

}  // namespace vx::reports
