/*
 * Collects text lines for the production line's three offer files while Gen_Report walks its
 * modules, and writes them when the run is over. The calls go begin, then gather once per module,
 * then write. Lines pile up in m_price, m_contents and m_robot between gather and write, and
 * m_listedOffers keeps an offer's own costs from being listed again for its further modules.
 * Prices and charges come from the pricing and model code; decimal separator, code page and log
 * come from the sheet writer host. The factory at the end binds all this to the program state.
 */
#include "reports/schemes/production_files.h"

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "model/charge_money.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "reports/offer_documents/module_price.h"
#include "reports/material_sheets/sheet_writer_host.h"
#include "reports/material_sheets/specification_writers.h"

#include <limits>
#include <stdexcept>

namespace vx::reports {

// The names stand in the order in which gather joins its values: 3 for the module, 20 for five
// cost categories, 14 quantities and 4 sill costs, 41 in all. A field moved or added there must
// move here too, or the columns no longer match.
const QString& offerPriceHeader()
{
    static const QString header = QStringLiteral(
        "#offer;module;Number;Constructions_Materials;Constructions_Labor_cost;Constructions_Montage;"
        "Constructions_Profit;Glazing_Materials;Glazing_Labor_cost;Glazing_Montage;Glazing_Profit;"
        "Hardware_Materials;Hardware_Labor_cost;Hardware_Montage;Hardware_Profit;MosquitoNet_Materials;"
        "MosquitoNet_Labor_cost;MosquitoNet_Montage;MosquitoNet_Profit;Blinds_Materials;Blinds_Labor_cost;"
        "Blinds_Montage;Blinds_Profit;Glazing_Number;Glazing_Area;MosquitoNet_Number ;MosquitoNet_Area ;"
        "Blinds_Number ;Blinds_Area ;Frames_Number;Wings_Number;Beams_Number;Unions_Number;"
        "Total length of profiles;Open Area;Fixed Area;Hardware number;Sill_Materials;Sill_Labor_cost;"
        "Sill_Montage;Sill_Profit ");
    return header;
}

namespace {

// Form name under which the notice for a missing module is looked up in the language texts.
constexpr char kNoticeWindow[] = "Production_files";

int32_t wholeNumber(double v)
{
    // Only 0 and 1 mean anything; a huge value is neither, not an error.
    const double r = vb::Round(v);
    // The bounds are tested before the cast because converting a double outside the range of
    // int32_t is undefined in C++. A value of 3e9 thus comes out as 2147483647.
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

}  // namespace

// No database is set here: until begin has supplied one, gather answers with an error.
ProductionOfferFiles::ProductionOfferFiles(std::shared_ptr<SheetWriterHost> host, LangText langText,
                                           Currencies currencies)
    : m_host(std::move(host)), m_langText(std::move(langText)), m_currencies(std::move(currencies))
{
}

// Everything from an earlier run goes, the listed offers too; an offer left in that set would get
// no cost lines of its own in the new run. The database is only pointed to, so it must stay open
// until the last gather.
void ProductionOfferFiles::begin(db::Database* offersDb)
{
    m_offers = offersDb;
    m_price.clear();
    m_contents.clear();
    m_robot.clear();
    m_listedOffers.clear();
    m_changed.clear();
    m_last = {};
}

// A null value gives an empty text rather than 0, so the field stays in its place but holds
// nothing.
QString ProductionOfferFiles::numberText(const QVariant& value) const
{
    return value.isNull() ? QString() : vb::Str(value.toDouble(), m_host->decimalSeparator());
}

// Each line is the lead, the charge's name, its id and its amount, which fits the type, text and
// price columns of Offers_all. With the lead "12;3;2;" a line reads offer 12, module 3, count 2,
// then the charge. Module 0 asks for the offer's own charges.
QStringList ProductionOfferFiles::costLines(const QString& lead, int32_t offerId, int32_t modulId,
                                            const model::ChargeCurrencies& today)
{
    const model::Charges charges = model::readCharges(*m_offers, offerId, modulId, today);
    const model::ChargeLines lines = model::chargeLines(charges, 0);
    QStringList out;
    // Amounts are matched to charges by position, hence the index: amounts[i] belongs to rows[i].
    for (qsizetype i = 0; i < charges.rows.size(); ++i) {
        const model::Charge& c = charges.rows[i];
        // An unknown currency is logged, but the charge keeps its line.
        if (!c.known)
            m_host->log(model::unknownChargeCurrency(c.money, c.id), 1103);
        // Names and ids are typed by users: a ";" or a line break in them would
        // shift the line's fields.
        const QString n = autoLineField(c.name, m_changed);
        const QString id = autoLineField(c.id, m_changed);
        // A charge without an amount leaves the price empty after its semicolon, so the number of
        // fields holds.
        out << lead + n + QLatin1Char(';') + id + QLatin1Char(';') +
                   (lines.amounts[i] ? numberText(*lines.amounts[i]) : QString());
    }
    return out;
}

// Gathered starts out as Failed, so each early return reports a failure without setting the
// status. Exceptions are caught and turned into an error text, which Gen_Report throws on to end
// its run. Without OfferFilesExport the module's row is still read, because Gen_Report needs
// Modul_Robot from it.
ProductionLineExport::Gathered ProductionOfferFiles::gather(int32_t offerId, int32_t modulId, bool OfferFilesExport)
{
    Gathered g;
    if (!m_offers) {
        g.error = QStringLiteral("no offers database");
        return g;
    }
    const QString O = QString::number(offerId);
    const QString M = QString::number(modulId);
    try {
        QVariant count;
        QString variables;
        {
            // The recordset is confined to this block, so it is gone before the price and the
            // charges are read from the same database.
            auto rs = m_offers->openRecordset(
                QStringLiteral("SELECT Modul_Count, Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                db::RecordsetType::Snapshot, {offerId, modulId});
            if (rs->eof()) {
                // A module deleted since it was chosen: an order without it
                // must not be locked and posted as if it were whole.
                const QString text = m_langText ? m_langText(QLatin1String(kNoticeWindow), 2) : QString();
                // Offer 12 and module 3 give "12(3)". As this is part of the error in both cases
                // below, the error is not empty and Gen_Report shows it in place of its general
                // wording.
                const QString ref = O + QLatin1Char('(') + M + QLatin1Char(')');
                // Named even when the language table lacks the text.
                g.error = text.contains(QLatin1String("%1")) ? text.arg(ref) : text + ref;
                return g;
            }
            count = rs->value(0);
            variables = rs->value(1).toString();
        }
        g.Modul_Robot = wholeNumber(common::ValNum(common::VarGet(QStringLiteral("Modul_Robot"), variables)));

        // The module's lines go in whole or not at all.
        QStringList price, contents, robot;
        // Remembers that this call made the offer's own lines, so that the offer is marked as
        // listed only once they are stored.
        bool listsOffer = false;
        if (g.Modul_Robot == 1)
            robot << O + QLatin1Char(';') + M + QLatin1Char(';') + numberText(count);
        if (OfferFilesExport) {
            // The price code logs through this callback. It holds a plain pointer to the host,
            // which m_host keeps alive during the call.
            const Modul_Price_Rec rec = GetModulPrice(
                *m_offers, offerId, modulId, m_host->decimalSeparator(), m_langText,
                [host = m_host.get()](const model::LogLine& l) { host->log(l.text, l.code); });
            // An incomplete price does not fail the module: its line is written with the values
            // reached, and Gen_Report lists the module in linePriceIncomplete.
            g.priceComplete = rec.complete;
            const pricing::Price_Scheme& s = rec.Scheme;
            const pricing::Formula_Vars& a = rec.Args;
            QStringList f{O, M, numberText(count)};
            // Categories and the four values in each must keep this order to match the header. The
            // sill costs are not among them, as their columns come last.
            for (const pricing::Price_Scheme_Category* c : {&s.Const, &s.Glaz, &s.Hardware, &s.Mosq, &s.Blind})
                for (double v : {c->MatVal, c->LabourVal, c->MontVal, c->ProfitVal})
                    f << numberText(v);
            // Open and fixed area are rounded to 3 decimals; the other values go in as they come.
            for (double v : {a.GN, a.M2G, a.MOSN, a.MOSM2, a.BLINDN, a.BLINDM2, a.FC, a.FW, a.BN, a.N, a.LT,
                             vb::Round(a.M2O, 3), vb::Round(a.M2F, 3), a.HWN, s.Sill.MatVal, s.Sill.LabourVal,
                             s.Sill.MontVal, s.Sill.ProfitVal})
                f << numberText(v);
            price << f.join(QLatin1Char(';'));

            // The currency relations are fetched anew for each module, when a source for them was
            // given.
            const model::ChargeCurrencies today = m_currencies ? m_currencies() : model::ChargeCurrencies();
            // The first module of an offer brings the offer's own costs and earnest along; later
            // modules of that offer add just their own charges.
            if (!m_listedOffers.contains(offerId)) {
                listsOffer = true;
                // The module and count fields stay empty, as in the file's second header line.
                // Offer 12 gives "12;;;", and the earnest line goes on with "Earnest;;" and the
                // amount, leaving the text field empty.
                const QString lead = O + QStringLiteral(";;;");
                contents << costLines(lead, offerId, 0, today);
                contents << lead + QStringLiteral("Earnest;;") + numberText(vb::Round(rec.Offerta_Earnest, 2));
            }
            const QString lead = O + QLatin1Char(';') + M + QLatin1Char(';') + numberText(count) + QLatin1Char(';');
            contents << costLines(lead, offerId, modulId, today);
        }
        // Nothing above has touched the stored lines, so an exception in pricing or charges leaves
        // the three lists as they were.
        m_price += price;
        m_contents += contents;
        m_robot += robot;
        if (listsOffer)
            m_listedOffers.insert(offerId);
        g.status = Gathered::Status::Gathered;
    } catch (const std::exception& e) {
        g.status = Gathered::Status::Failed;
        g.error = QString::fromUtf8(e.what());
    }
    return g;
}

// Checks the folder first, then the name, then writes the three files in turn. m_last is reset at
// the start and gets ok at the very end, so after a failure lastWrite does not show the previous
// success.
bool ProductionOfferFiles::write(const QString& selection, QString* error)
{
    m_last = {};
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QString why;
    const QString folder = autoLineFolder(*m_host, &why);
    if (folder.isEmpty())
        return fail(why);
    // A blank selection gathered nothing and names no file.
    if (selection.trimmed().isEmpty())
        return true;
    const QString name = autoLineFileName(selection);
    if (name.isEmpty())
        return fail(QStringLiteral("the selection \"%1\" cannot name a file").arg(selection));

    // No lines give an empty list without even the header, which is how a file with nothing to
    // hold is told from one with content. Otherwise an empty entry closes the list: one header and
    // two lines make four entries.
    auto file = [](const QStringList& header, const QStringList& lines) {
        return lines.isEmpty() ? QStringList() : header + lines + QStringList{QString()};
    };
    // Offers_all has two header lines because it mixes two kinds of line, those of a module and
    // those of the offer itself, where module and count are empty.
    const struct {
        const char* sub;
        QStringList lines;
    } files[] = {
        {"Offers_price", file({offerPriceHeader()}, m_price)},
        {"Offers_all",
         file({QStringLiteral("#offer;modul;Number;type;text;price"), QStringLiteral("#offer;;;type;text;price")},
              m_contents)},
        {"From_Robot", file({QStringLiteral("#offer/modul/n")}, m_robot)},
    };
    // The first failure ends the loop, so the files after it are not attempted and no notice of
    // changed fields is logged.
    for (const auto& f : files)
        if (!putAutoLineFile(folder, QLatin1String(f.sub), name, f.lines, m_host->codePage(), m_last, &why))
            return fail(why);
    m_last.changed = m_changed;
    logChangedFields(*m_host, m_langText ? m_langText(QStringLiteral("Print_Rep"), 451) : QString(), m_changed);
    m_last.ok = true;
    return true;
}

// The callbacks hold st by reference, so the program state must outlive the returned object.
std::unique_ptr<ProductionLineExport> makeProductionOfferFiles(common::ProgramState& st,
                                                               common::UserSettings& settings,
                                                               common::MessageLog& log)
{
    return std::make_unique<ProductionOfferFiles>(
        makeSheetWriterHost(st, settings, log),
        [&st](const QString& form, int n) { return common::LangText(st, form, n); },
        [&st] {
            // The relations are loaded at each call, so a gather sees what the database holds at
            // that moment. Without a configuration database they rest on CurrencyText alone.
            return st.ConfigDb ? model::ChargeCurrencies::load(*st.ConfigDb, st.CurrencyText)
                               : model::ChargeCurrencies(st.CurrencyText);
        });
}

}  // namespace vx::reports
