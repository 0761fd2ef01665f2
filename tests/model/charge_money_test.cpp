// The money rule: lines that add up to the figure they print, a charge at
// the relation fixed on its row, the store that fixes today's, and the
// price of one piece of a module with the offer's correction.

#include "model/additional_costs.h"
#include "model/charge_money.h"
#include "model/offer_money.h"

#include "model/storage_fixtures.h"
#include "common/key_value_text.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>

using namespace vx::model;

namespace charge_money_test {

struct Rates : vx::test::StorageFixture {
    Rates() { vx::vb::setDecimalSeparatorOverride(u'.'); }
    ~Rates() { vx::vb::setDecimalSeparatorOverride(QChar()); }
    static ChargeCurrencies usdAt(double relation)
    {
        ChargeCurrencies c(QStringLiteral("EUR"));
        c.setRelation(QStringLiteral("USD"), relation);
        c.setRelation(QStringLiteral("BGN"), 0.5113);
        return c;
    }
    void charge(int32_t offer, int32_t modul, const QString& id, double price, const QString& money,
                const QString& variables = {})
    {
        offers->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price, money, variables) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {offer, modul, id, price, money, variables});
    }
    // Each row as "id=its fixed relation", with any other key it holds.
    QStringList relations()
    {
        QStringList out;
        auto rs = offers->openRecordset(QStringLiteral("SELECT id, variables FROM AddCostsList ORDER BY idx"),
                                        vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString v = rs->value(1).toString();
            QString row = rs->value(0).toString() + u'=' + vx::common::VarGet(QLatin1String(kChargeRelationKey), v);
            if (const QString colour = vx::common::VarGet(QStringLiteral("Colour"), v); !colour.isEmpty())
                row += QStringLiteral(" Colour=") + colour;
            out << row;
        }
        return out;
    }
};

}  // namespace charge_money_test

using namespace charge_money_test;

TEST(ChargeMoney, LinesAddUpToTheFigureTheyPrint)
{
    struct Case {
        const char* name;
        QList<double> exact;
        double total;
        QList<double> lines;
    };
    const Case cases[] = {
        {"short by a cent: the line rounding took most from", {10.004, 5.001}, 15.01, {10.01, 5}},
        {"three halves that each round up: the two nearest the next cent down", {0.335, 0.335, 0.335}, 1,
         {0.33, 0.33, 0.34}},
        {"short of the total: the line rounding took most from gains the cent", {98.2449, 1.3449, -1.35}, 98.25,
         {98.25, 1.35, -1.35}},
        {"a line of nothing takes no cent", {0, 102.5, 10.25}, 112.76, {0, 102.51, 10.25}},
        {"over by two cents: negative lines give one each", {-7.084, -4.164}, -11.26, {-7.09, -4.17}},
        {"more cents off than lines: each as it rounds", {10, 20}, 30.05, {10, 20}},
        {"one line is the total when a cent apart", {-1.346625}, -1.35, {-1.35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<double> got = linesAddingUpTo(c.exact, c.total);
        ASSERT_EQ(got.size(), c.lines.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i], c.lines[i]) << i;
    }
}

// GetAddCosts rounds each line once, from its exact amount in the base
// currency, and the lines make the corrected total; the extra money is the
// charges' sum to the cent.
TEST(ChargeMoney, ChargeLinesAreRoundedOnceAndAddUpToTheCorrectedCharges)
{
    struct Charge {
        const char* id;
        double price;
        const char* money;
    };
    struct Case {
        const char* name;
        QList<Charge> charges;
        double percent;
        const char* lines;
        const char* total;
        double corrected;
    };
    const Case cases[] = {
        {"-1.5 USD at 0.95 lowered by 5.5 %: -1.425 x 0.945 is -1.3466", {{"Fee", -1.5, "USD"}}, -5.5,
         "Fee: -1.35 EUR\n", "-1.42", -1.35},
        {"three charges that each round up", {{"A", 0.335, "EUR"}, {"B", 0.335, "EUR"}, {"C", 0.335, "EUR"}}, 0,
         "A: 0.33 EUR\nB: 0.33 EUR\nC: 0.34 EUR\n", "1", 1},
        {"BGN and USD, positive and negative, raised by 3 %",
         {{"Duty", -12.5, "BGN"}, {"Fee", 10, "USD"}, {"Mount", 25.55, "EUR"}}, 3,
         "Duty: -6.58 EUR\nFee: 9.78 EUR\nMount: 26.32 EUR\n", "28.66", 29.52},
        {"lowered by 100 %", {{"Fee", 10, "USD"}, {"Mount", 25.55, "EUR"}}, -100, "Fee: 0 EUR\nMount: 0 EUR\n",
         "35.05", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rates f;
        for (const Charge& ch : c.charges)
            f.charge(7, 2, QString::fromLatin1(ch.id), ch.price, QString::fromLatin1(ch.money));
        const AddCosts_Summary s = GetAddCosts(*f.offers, 7, 2, c.percent, Rates::usdAt(0.95), {});
        EXPECT_EQ(s.Lines, QString::fromUtf8(c.lines));
        EXPECT_EQ(s.Total, QString::fromUtf8(c.total));
        EXPECT_DOUBLE_EQ(s.correctedTotal, c.corrected);
        EXPECT_TRUE(s.complete);
    }
}

// A charge counts at the relation fixed on its row when its module or offer
// was last stored; a row never stored, at today's; the base as it stands.
TEST(ChargeMoney, AChargeCountsAtTheRelationFixedOnItsRow)
{
    const ChargeCurrencies today = Rates::usdAt(0.95);
    const QString fixed = QStringLiteral("Colour=RAL 9016\r\n") + QLatin1String(kChargeRelationKey) + "=0,92";
    auto inBase = [&](const char* money, const QString& variables) {
        return chargeInBase(12.5, QString::fromLatin1(money), variables, today).value_or(-1);
    };
    EXPECT_DOUBLE_EQ(inBase("USD", fixed), 12.5 * 0.92);
    EXPECT_DOUBLE_EQ(inBase("usd", QStringLiteral("Colour=RAL 9016")), 12.5 * 0.95);
    EXPECT_DOUBLE_EQ(inBase("EUR", fixed), 12.5);
    EXPECT_DOUBLE_EQ(inBase("", QString()), 12.5);
    EXPECT_EQ(chargeInBase(12.5, QStringLiteral("GBP"), QString(), today), std::nullopt);
    // A relation fixed for a currency the table has lost still counts.
    EXPECT_DOUBLE_EQ(inBase("GBP", fixed), 12.5 * 0.92);
}

// The store fixes today's relation on the rows in another known currency
// that hold another one or none, and nothing else; a second store with the
// same rates writes nothing.
TEST(ChargeMoney, AStoreFixesTodaysRelationsOnItsOwnRowsOnly)
{
    Rates f;
    const QString key = QLatin1String(kChargeRelationKey);
    f.charge(7, 2, QStringLiteral("Fee"), 10, QStringLiteral("USD"), QStringLiteral("Colour=RAL 9016"));
    f.charge(7, 2, QStringLiteral("Duty"), -12.5, QStringLiteral("BGN"), key + QStringLiteral("=0.5113"));
    f.charge(7, 2, QStringLiteral("Mount"), 25, QStringLiteral("EUR"));
    f.charge(7, 2, QStringLiteral("Odd"), 5, QStringLiteral("XYZ"));
    f.charge(7, 3, QStringLiteral("Other module"), 10, QStringLiteral("USD"));

    EXPECT_FALSE(chargeRelationsFixed(*f.offers, 7, 2, Rates::usdAt(0.92)));
    EXPECT_TRUE(fixChargeRelations(*f.offers, 7, 2, Rates::usdAt(0.92)));
    EXPECT_EQ(f.relations(),
              (QStringList{"Fee=0.92 Colour=RAL 9016", "Duty=0.5113", "Mount=", "Odd=", "Other module="}));
    EXPECT_TRUE(chargeRelationsFixed(*f.offers, 7, 2, Rates::usdAt(0.92)));
    EXPECT_FALSE(fixChargeRelations(*f.offers, 7, 2, Rates::usdAt(0.92)));

    // The rate changed: the rows keep the old one until the next store.
    const Charges before = readCharges(*f.offers, 7, 2, Rates::usdAt(0.95));
    EXPECT_DOUBLE_EQ(before.rows[0].inBase, 9.2);
    EXPECT_DOUBLE_EQ(readCharges(*f.offers, 7, 2, Rates::usdAt(0.95), RelationsAt::Today).rows[0].inBase, 9.5);
    EXPECT_FALSE(before.complete());  // XYZ
    EXPECT_TRUE(fixChargeRelations(*f.offers, 7, 2, Rates::usdAt(0.95)));
    EXPECT_DOUBLE_EQ(readCharges(*f.offers, 7, 2, Rates::usdAt(0.92)).rows[0].inBase, 9.5);
}

// One piece: the groups and the extra money to the cent, then corrected and
// to the cent again; its printed parts add up to it; its total is the
// count times it; the offer's total is its modules' and its own charges.
TEST(ChargeMoney, APieceItsPartsAndTheOffersTotal)
{
    vx::pricing::Price_Scheme s;
    s.Const.Total = 61.004;
    s.Hardware.Total = 11.5;
    s.Glaz.Total = 20.331;
    s.Glaz.OwnTotal = 3.2;
    s.Sill.Total = 7.2049;
    s.Mosq.Total = 9.6149;
    s.Blind.Total = 12.0449;
    Charges charges;
    charges.rows = {{QStringLiteral("Duty"), QString(), true, -7.5 * 0.5113, QStringLiteral("BGN"), true}};
    charges.sum = -7.5 * 0.5113;
    for (double percent : {-5.5, 3.0, -100.0, 0.0}) {
        SCOPED_TRACE(percent);
        const ModuleMoney m = moduleMoney(s, charges, 0, 7, percent);
        EXPECT_DOUBLE_EQ(m.extraMoney, -3.83);
        const double before = vx::vb::Round(-3.83 + 124.8997, 2);
        EXPECT_DOUBLE_EQ(m.beforeCorrection, before);
        EXPECT_DOUBLE_EQ(m.piece, vx::vb::Round(before + before * percent / 100, 2));
        EXPECT_DOUBLE_EQ(m.total, vx::vb::Round(7 * m.piece, 2));
        EXPECT_NEAR(m.glass + m.constructionHardware + m.sills + m.nets + m.blinds + m.charged, m.piece, 1e-9);
        EXPECT_NEAR(m.piece - m.beforeCorrection, m.correction, 1e-9);

        const OfferTotal t = offerTotal({{7, m.beforeCorrection}, {2, 10.005}}, 48.5 + 9.2, percent);
        EXPECT_NEAR(t.total, m.total + vx::vb::Round(2 * vx::vb::Round(10.005 + 10.005 * percent / 100, 2), 2) +
                                 vx::vb::Round(57.7 + 57.7 * percent / 100, 2),
                    1e-9);
    }
}
