// One offer with add-ons, charges in two currencies and a correction, read
// back from every document of both office kinds: each module's lines add up
// to its price, each amount carries the correction, and the client is quoted
// what the offer window shows.

#include "offer_document_fixture.h"

#include "common/val_num.h"
#include "offers/extra_charges.h"
#include "offers/offer_price_sheet.h"
#include "reports/offer_documents/extended_info_fixtures.h"
#include "reports/offer_documents/price_workbook.h"

#include <QRegularExpression>

// A namespace of its own: the tests of this folder share one unity batch.
namespace offer_totals_test {

using namespace vx;
using offer_document_test::OfferDocFixture;
using offer_document_test::readBack;
using offer_document_test::RecordingHost;
using offer_document_test::strings;

// A module's quantities for one piece: profiles, glass and its three add-ons.
struct Piece {
    int32_t id;
    int count;
    double pr, g, sill, net, blind;
};
const Piece kPieces[] = {
    {1, 1, 180.37, 63.61, 15.41, 16.66, 28.19},
    {2, 2, 143.29, 51.07, 12.83, 14.39, 24.71},
    {3, 3, 97.53, 38.45, 9.97, 11.21, 19.37},
};

const Piece& pieceOf(int32_t modul)
{
    for (const Piece& p : kPieces)
        if (p.id == modul)
            return p;
    throw std::out_of_range("no such module");
}

// Each module described by the real description over a construction with a
// sill, an insect screen and a blind, and report rows priced for it.
class DescribingHost : public RecordingHost {
public:
    test::DescriptionFixture d;
    pricing::Price_Scheme scheme;
    QList<double> corrections;

    DescribingHost()
    {
        d.ctx.CurOfferId = 7;
        d.add(2, model::TypFrame, model::SubFrame).exNodes = QStringLiteral("\r\nSill00=S1\r\n");
        d.add(4, model::TypFrame, 1, 0, 0, 1273, 1437).exNodes = QStringLiteral("\r\nMosquito00=NET-1\r\n");
        d.add(5, model::TypCell, model::SubCellPlain, 0, 0, 1273, 1437).exNodes =
            QStringLiteral("\r\nBlindS00=BL-1\r\nBlindS00SelStr=(5)\r\n");
        // Amounts for all pieces of the module, as the bill of materials writes them.
        for (const Piece& p : kPieces) {
            const QString m = QStringLiteral("7/%1/").arg(p.id);
            d.reportRow("Report15", "s20", m + QStringLiteral("2/0"), {1.273, double(p.count), p.count * p.sill, 0, 1, 0, 0});
            d.reportRow("Report13", "s3", m + QStringLiteral("4"), {1.83, double(p.count), p.count * p.net, 0, 1, 0, 0});
            d.reportRow("Report11", "s3", m + QStringLiteral("5"), {1.83, double(p.count), p.count * p.blind, 0, 1, 0, 0});
        }
    }

    reports::Modul_Ext_Info ModuleExtendedInfo(double correction) override
    {
        corrections << correction;
        d.ctx.CurModulId = openModul;
        d.ctx.Modul_Count = pieceOf(openModul).count;
        d.ctx.OfferPriceScheme = scheme;
        d.ctx.PriceCorrPr = correction;
        return d.describe();
    }
};

struct TotalsFixture : OfferDocFixture {
    DescribingHost describing;
    std::unique_ptr<db::Database> config = makeDb(database::DbKind::Config, QStringLiteral("Config.mdb"));
    QChar sep;
    double correction;

    TotalsFixture(double corr, QChar separator) : sep(separator), correction(corr)
    {
        vb::setDecimalSeparatorOverride(sep);
        config->execute(QStringLiteral("INSERT INTO money_group (Id, Relation) VALUES ('EUR', 1), ('USD', 0.92)"));
        // The formulas are written with the system's separator.
        pricing::Price_Scheme& s = describing.scheme;
        s.Name = QStringLiteral("Retail");
        s.Const.Mat = QStringLiteral("PR");
        s.Glaz.Mat = QStringLiteral("G");
        s.Sill.Mat = QStringLiteral("SILL*1") + sep + QStringLiteral("083");
        s.Mosq.Mat = QStringLiteral("MOS*1") + sep + QStringLiteral("1");
        s.Blind.Mat = QStringLiteral("BL*1") + sep + QStringLiteral("07");
        describing.d.ctx.decimalSeparator = sep;
        addOffer(7, corr, QStringLiteral("Second floor"), s);
        addOffer(8, 0, QStringLiteral("Without extras"), s);
        for (int32_t offer : {7, 8})
            for (const Piece& p : kPieces) {
                Module m;
                m.id = p.id;
                m.count = p.count;
                m.pr = p.pr;
                m.g = p.g;
                m.x = 1273;
                m.y = 1437;
                m.variables = QStringLiteral("Modul_Sill_price=%1\r\nModul_Mosquito_price=%2\r\nModul_Blinds_price=%3\r\n")
                                  .arg(p.sill)
                                  .arg(p.net)
                                  .arg(p.blind);
                addModule(offer, m);
            }
        // The module window stores each module's charges in the base currency.
        charge(7, 2, QStringLiteral("Mount"), 25, QStringLiteral("EUR"));
        charge(7, 2, QStringLiteral("Fee"), 10, QStringLiteral("USD"));
        charge(7, 3, QStringLiteral("Fee"), 7.5, QStringLiteral("usd"));
        storedModuleCharges(7, 2, 25 + 9.2);
        storedModuleCharges(7, 3, 6.9);
        charge(7, 0, QStringLiteral("Delivery"), 48.5, QString());
        charge(7, 0, QStringLiteral("Fee"), 10, QStringLiteral("USD"));
        // The offer window's save stores its charges' total.
        offers::ExtraCharges charges({offers.get(), config.get(), QStringLiteral("EUR"), {}});
        EXPECT_TRUE(charges.load(7));
        offers->execute(QStringLiteral("UPDATE Offerta_propertis SET Add_money = ? WHERE Offerta_id = 7"),
                        {vb::Round(charges.total(), 2)});
        host.offerId = 7;
    }
    ~TotalsFixture() { vb::setDecimalSeparatorOverride(QChar()); }

    void charge(int32_t offer, int32_t modul, const QString& id, double price, const QString& money)
    {
        offers->execute(
            QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price, money) VALUES (?, ?, ?, ?, ?)"),
            {offer, modul, id, price, money});
    }
    void storedModuleCharges(int32_t offer, int32_t modul, double addMoney)
    {
        offers->execute(QStringLiteral("UPDATE Modul_propertis SET Add_money = ? WHERE Offerta_id = ? AND Modul_id = ?"),
                        {addMoney, offer, modul});
    }

    // The offer window's final price of offer 7.
    double windowPrice()
    {
        offers::SheetContext sheetCtx;
        sheetCtx.offersDb = offers.get();
        sheetCtx.langText = [](const QString&, int) { return QString(); };
        sheetCtx.log = [](const QString&, int32_t) {};
        sheetCtx.decimalSeparator = sep;
        sheetCtx.currencies = model::ChargeCurrencies::load(*config, QStringLiteral("EUR"));
        model::OfferRecord rec;
        {
            offers::ExtraCharges charges({offers.get(), config.get(), QStringLiteral("EUR"), {}});
            EXPECT_TRUE(charges.load(7));
            rec.Add_money = vb::Round(charges.total(), 2);
        }
        rec.Offerta_PriceCorrPr = correction;
        model::OfferPriceScheme scheme = describing.scheme;
        offers::OfferPriceSheet sheet;
        EXPECT_TRUE(offers::Offerta_Show_Price(sheetCtx, 7, rec, scheme, sheet));
        return common::ValNum(sheet.Price);
    }

    reports::OfferDocumentContext documentContext(int16_t kind)
    {
        office.CurOfficeKind = kind;
        reports::OfferDocumentContext c = context();
        c.config = config.get();
        c.decimalSeparator = sep;
        return c;
    }
};

// An amount as a document writes it, with either separator.
double amount(const QString& text)
{
    QString t = text;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return v;
}

// What one module's cells print.
struct ModulePrint {
    std::optional<double> base, piece, total;  // [177] base (with prices), [249] piece, the module's total
    QMap<QString, double> addOns;              // "Sill one", "Roller", "Frame net"
    QMap<QString, double> groups;              // [273] [295] [301] [296] of the group lines
    QList<double> charges;                     // "<id>: <amount> EUR" lines
};

const QRegularExpression kCaptioned(QStringLiteral("^\\[(\\d+)\\]:? ?(-?\\d+(?:[.,]\\d+)?) EUR$"));
const QRegularExpression kCharge(QStringLiteral("^(Mount|Fee|Delivery): (-?\\d+(?:[.,]\\d+)?) EUR$"));
const QRegularExpression kAddOn(QStringLiteral("^(Sill one|Roller|Frame net)\\b.*: (-?\\d+(?:[.,]\\d+)?) EUR$"));

// Reads the lines of a module's cells. base177: whether [177] is the base
// price (the offer details with prices) rather than the module's price.
ModulePrint readModule(const QStringList& cells, bool base177)
{
    ModulePrint p;
    std::optional<double> c177, c188;
    for (const QString& cell : cells)
        for (const QString& line : cell.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
            if (const auto m = kCaptioned.match(line); m.hasMatch()) {
                const int caption = m.captured(1).toInt();
                const double v = amount(m.captured(2));
                if (caption == 177)
                    c177 = v;
                else if (caption == 188)
                    c188 = v;
                else if (caption == 249)
                    p.piece = v;
                else
                    p.groups[m.captured(1)] = v;
            } else if (const auto c = kCharge.match(line); c.hasMatch()) {
                p.charges << amount(c.captured(2));
            } else if (const auto a = kAddOn.match(line); a.hasMatch()) {
                p.addOns[a.captured(1)] = amount(a.captured(2));
            }
        }
    if (base177)
        p.base = c177;
    p.total = c188 ? c188 : c177;
    if (!p.piece)
        p.piece = p.total;
    return p;
}

double sum(const QList<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

struct Doc {
    const char* name;
    int kind;  // 0 offer, 1 offer details with prices, 2 pictures, 3 comparison
    bool details;
};

// The closing block's charge lines and total (the comparison: its last row's cell).
struct Closing {
    QList<double> charges;
    std::optional<double> total;
};

Closing readClosing(const QStringList& lines)
{
    Closing c;
    for (const QString& line : lines) {
        if (const auto m = kCharge.match(line); m.hasMatch())
            c.charges << amount(m.captured(2));
        else if (const auto t = kCaptioned.match(line); t.hasMatch() && t.captured(1) == QLatin1String("188"))
            c.total = amount(t.captured(2));
    }
    return c;
}

}  // namespace offer_totals_test

using namespace offer_totals_test;

TEST(OfferTotals, EveryDocumentAddsUpAndQuotesTheOfferWindowsPrice)
{
    const Doc docs[] = {
        {"offer details with prices", 1, true},
        {"offer with prices, four columns", 1, false},
        {"offer", 0, false},
        {"offer details", 0, true},
        {"offer details +", 2, true},
        {"offer with pictures", 2, false},
        {"comparison", 3, false},
    };
    const struct {
        double correction;
        QChar separator;
    } cases[] = {{-5.5, u','}, {3, u'.'}};
    for (const auto& c : cases) {
        for (int16_t officeKind : {int16_t(1), int16_t(0)}) {
            TotalsFixture f(c.correction, c.separator);
            const double window = f.windowPrice();
            const double k = 1 + c.correction / 100;
            // The add-ons of the offer details with prices, by module: every
            // other document prints the same amounts.
            QMap<int32_t, ModulePrint> priced;
            for (const Doc& d : docs) {
                SCOPED_TRACE(testing::Message() << d.name << ", correction " << c.correction << ", "
                                                << (officeKind ? ".docx" : ".odt"));
                reports::OfferDocumentContext ctx = f.documentContext(officeKind);
                f.describing.calls.clear();
                const reports::OfferDocumentResult r =
                    d.kind == 0   ? reports::Print_OfferDoc(ctx, f.describing, d.details)
                    : d.kind == 1 ? reports::Print_OfferDocPrice(ctx, f.describing, d.details)
                    : d.kind == 2 ? reports::Print_OfferDocPlus(ctx, f.describing, d.details)
                                  : reports::Print_CompareOffers(ctx, f.describing, QStringLiteral("7;8"));
                ASSERT_EQ(r.status, offer_document_test::DocStatus::Written) << f.logTexts().join(u'\n').toStdString();
                const QJsonObject dump = readBack(r.path);
                const QJsonArray tables = dump.value(QStringLiteral("tables")).toArray();
                ASSERT_EQ(tables.size(), 1);
                const QJsonArray rows = tables[0].toArray();

                double modulesTotal = 0;
                Closing closing;
                for (const Piece& p : kPieces) {
                    SCOPED_TRACE(testing::Message() << "module " << p.id);
                    // The comparison: a row per module after the heading, offer 7 in column 2.
                    // Offer details +: a second row per module for its screen and blind.
                    const int row = d.kind == 3 ? p.id : d.kind == 2 && d.details ? 2 * (p.id - 1) : p.id - 1;
                    ASSERT_LT(row, rows.size());
                    QStringList cells = strings(rows[row].toArray());
                    if (d.kind == 3)
                        cells = QStringList{cells.value(2)};
                    else
                        cells.removeFirst();  // the picture
                    const ModulePrint m = readModule(cells, d.kind == 1);
                    ASSERT_TRUE(m.total && m.piece);
                    // The count: the module's total is its printed piece's, to the cent.
                    EXPECT_NEAR(*m.total, p.count * *m.piece, 0.005);
                    modulesTotal += *m.total;

                    // Charges in the base currency, with the correction.
                    const double charges = p.id == 2 ? 25 + 9.2 : p.id == 3 ? 6.9 : 0;
                    const bool chargeLines = !(d.kind == 2 && !d.details);
                    if (chargeLines)
                        EXPECT_NEAR(sum(m.charges), charges * k, 0.01);

                    if (d.kind == 1 && d.details) {
                        // Base, add-ons and charges add up to the piece's price, each
                        // line moved by a cent at most from its own amount to do so.
                        ASSERT_TRUE(m.base);
                        ASSERT_EQ(m.addOns.size(), 3);
                        double lines = *m.base + sum(m.charges);
                        for (double a : m.addOns)
                            lines += a;
                        EXPECT_NEAR(lines, *m.piece, 0.005);
                        const double line = 0.015 + 1e-9;
                        EXPECT_NEAR(m.addOns.value(QStringLiteral("Sill one")), p.sill * 1.083 * k, line);
                        EXPECT_NEAR(m.addOns.value(QStringLiteral("Frame net")), p.net * 1.1 * k, line);
                        EXPECT_NEAR(m.addOns.value(QStringLiteral("Roller")), p.blind * 1.07 * k, line);
                        priced[p.id] = m;
                    } else if (d.details && d.kind == 0) {
                        EXPECT_EQ(m.addOns, priced.value(p.id).addOns);
                    } else if (d.details && d.kind == 2) {
                        // The group lines: glass, sill, net and blind, each with the correction.
                        const ModulePrint& w = priced.value(p.id);
                        EXPECT_NEAR(m.groups.value(QStringLiteral("273")), p.g * k, 0.015 + 1e-9);
                        EXPECT_EQ(m.groups.value(QStringLiteral("295")), w.addOns.value(QStringLiteral("Sill one")));
                        EXPECT_EQ(m.groups.value(QStringLiteral("301")), w.addOns.value(QStringLiteral("Frame net")));
                        EXPECT_EQ(m.groups.value(QStringLiteral("296")), w.addOns.value(QStringLiteral("Roller")));
                    }
                    if (!(d.kind == 1 && d.details))
                        EXPECT_EQ(*m.piece, *priced.value(p.id).piece);
                }
                if (d.kind == 3) {
                    const QStringList last = strings(rows[rows.size() - 1].toArray());
                    closing = readClosing(last.value(2).split(u'\n'));
                } else {
                    closing = readClosing(strings(dump.value(QStringLiteral("paragraphs")).toArray()));
                }
                ASSERT_TRUE(closing.total);
                EXPECT_NEAR(sum(closing.charges), (48.5 + 9.2) * k, 0.01);
                EXPECT_NEAR(modulesTotal + sum(closing.charges), *closing.total, 0.01);
                // The client is quoted what the offer window shows, to the cent.
                EXPECT_NEAR(*closing.total, window, 0.005);
            }
            EXPECT_FALSE(f.describing.corrections.isEmpty());
            for (double corr : f.describing.corrections)
                EXPECT_EQ(corr, c.correction);
        }
    }
}
