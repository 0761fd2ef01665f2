/*
 * Checks the extra charges of an offer from loading through editing to saving. A fixture fills the
 * config database with charge kinds and hands both databases, the base currency EUR and a log
 * callback to one ExtraCharges object. The tests then load offer 12, change rows by index and look
 * at the row states, the total and the log. The save tests also compare the AddCostsList table
 * with what it held before. The kinds must be in place before load, and services must be set
 * before the object is used.
 */
#include "offer_fixtures.h"

#include "offers/extra_charges.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::test::OfferFixture;
using vx::test::SeparatorScope;

namespace {

// The log callback captures this, so a fixture has to stay where it was built. The separator scope
// sets a decimal point for the fixture's whole life, which the expected total texts depend on.
struct ChargesFixture : OfferFixture {
    SeparatorScope point{u'.'};
    QList<QPair<QString, int>> logged;
    offers::ExtraCharges charges;

    ChargesFixture()
    {
        // Inserts one charge kind. The price is stored as text because it may be a formula or use
        // a decimal comma; variables and bType are the same for all kinds, so one test can check
        // that they reach the row.
        auto kind = [this](const char* id, const char* price, const char* money, int del = 0) {
            config->execute(QStringLiteral("INSERT INTO AddCosts1 (id, name, comment, Price, money, del_flag, variables, bType) "
                                           "VALUES (?, ?, 'c', ?, ?, ?, 'k=v', 3)"),
                            QVariantList{QString::fromLatin1(id), QString(QStringLiteral("name of ") + QString::fromLatin1(id)),
                                         QString::fromLatin1(price), QString::fromLatin1(money), del});
        };
        kind("Crane", "120", "");
        kind("Trip", "2,5", "EUR");
        kind("Area", "S*10", "");
        // A kind with del_flag 1 stays in the table but is neither listed nor accepted by
        // chooseKind.
        kind("Old", "5", "", 1);
        kind("Usd", "10", "USD");
        kind("Xyz", "4", "XYZ");
        // One USD counts as 0.9 of the base currency, so 10 USD adds 9 to a total. XYZ gets no
        // relation on purpose, which makes it the unknown currency.
        config->execute(QStringLiteral("INSERT INTO money_group (Id, Relation) VALUES ('USD', 0.9)"));
        charges.setServices({offers.get(), config.get(), QStringLiteral("EUR"),
                             [this](const QString& t, int code) { logged << qMakePair(t, code); }});
    }
    // Writes a charge past the class under test, with a key the test chooses. The money column is
    // left out, so the dumps show it empty.
    void stored(qint64 idx, int32_t offer, int32_t modul, const char* id, double price)
    {
        offers->execute(QStringLiteral("INSERT INTO AddCostsList (idx, offerid, modulid, id, Price) VALUES (?, ?, ?, ?, ?)"),
                        {idx, offer, modul, QString::fromLatin1(id), price});
    }
    // Finds a row by its stored key, so that the tests need not rely on the order in which load
    // returns the rows. The result is -1 when no row carries the key.
    int rowOf(qint64 idx) const
    {
        for (int i = 0; i < charges.rows().size(); ++i)
            if (charges.rows()[i].idx == idx)
                return i;
        return -1;
    }
    // Dumps the charges of all offers and modules, so a comparison also notices a change to rows
    // that a save must leave alone.
    test::Rows table() { return test::dumpRows(*offers, QStringLiteral("SELECT * FROM AddCostsList ORDER BY idx")); }
};

}  // namespace

TEST(ExtraCharges, AnOfferWithoutChargesOpensWithFiveEmptyRowsAndOnlyLiveKinds)
{
    ChargesFixture f;
    ASSERT_TRUE(f.charges.load(12));
    EXPECT_EQ(f.charges.rows().size(), 5);
    EXPECT_EQ(f.charges.totalText(), QStringLiteral("0"));
    QStringList ids;
    for (const auto& k : f.charges.kinds())
        ids << k.id;
    // The kinds come sorted by id, not in the order the fixture inserted them, and Old is missing.
    EXPECT_EQ(ids, (QStringList{"Area", "Crane", "Trip", "Usd", "Xyz"}));
    EXPECT_FALSE(f.charges.chooseKind(0, QStringLiteral("Old")));
    // A refused choice leaves the row equal to a default one; nothing of the deleted kind is
    // copied into it.
    EXPECT_EQ(f.charges.rows()[0], offers::ChargeRow{});
}

TEST(ExtraCharges, KindsAndAmountsMakeTheRowStates)
{
    ChargesFixture f;
    ASSERT_TRUE(f.charges.load(12));
    // The id is matched without regard to letter case, and the row takes the spelling of the kind:
    // crane becomes Crane.
    ASSERT_TRUE(f.charges.chooseKind(0, QStringLiteral("crane")));
    const offers::ChargeRow& r = f.charges.rows()[0];
    EXPECT_EQ(r.id, QStringLiteral("Crane"));
    EXPECT_EQ(r.name, QStringLiteral("name of Crane"));
    EXPECT_EQ(r.variables, QStringLiteral("k=v"));
    EXPECT_EQ(r.bType, 3);
    EXPECT_EQ(r.Price, 120);
    EXPECT_TRUE(r.valid());

    ASSERT_TRUE(f.charges.chooseKind(1, QStringLiteral("Trip")));
    // The stored text 2,5 is read as 2.5 although the separator in force is a point.
    EXPECT_EQ(f.charges.rows()[1].Price, 2.5);

    // An area-priced kind asks for an amount.
    ASSERT_TRUE(f.charges.chooseKind(2, QStringLiteral("Area")));
    // The price S*10 is not a number, so the amount stays 0, the row is not valid yet and one log
    // line quotes the formula.
    EXPECT_EQ(f.charges.rows()[2].Price, 0);
    EXPECT_FALSE(f.charges.rows()[2].valid());
    ASSERT_EQ(f.logged.size(), 1);
    EXPECT_TRUE(f.logged[0].first.contains(QStringLiteral("S*10")));

    struct Typed {
        const char* text;
        bool accepted;
        double amount;
    };
    // The order matters: -3 is the last accepted amount, and the three refused texts after it must
    // leave exactly that value in the row.
    const Typed typed[] = {{"12,5", true, 12.5}, {" 12.5 ", true, 12.5}, {"-3", true, -3}, {"abc", false, -3},
                           {"1.2.3", false, -3}, {"", false, -3}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        f.logged.clear();
        EXPECT_EQ(f.charges.setAmount(2, QString::fromLatin1(t.text)), t.accepted);
        EXPECT_EQ(f.charges.rows()[2].Price, t.amount);
        if (!t.accepted) {
            ASSERT_EQ(f.logged.size(), 1);
            EXPECT_TRUE(f.logged[0].first.startsWith(QStringLiteral("Extra charge amount: \"")));
        }
    }
    // A blank kind with an amount is not counted.
    f.charges.setKindText(3, QStringLiteral("  "));
    ASSERT_TRUE(f.charges.setAmount(3, QStringLiteral("7")));
    EXPECT_FALSE(f.charges.rows()[3].valid());
    // A negative amount counts as a deduction: 120 + 2.5 - 3 = 119.5. The 7 of the blank kind is
    // left out.
    EXPECT_EQ(f.charges.total(), 120 + 2.5 - 3);

    // The marked row stays in the list until a save, so indexes do not shift; only its 2.5 leaves
    // the total.
    f.charges.markDeleted(1);
    EXPECT_FALSE(f.charges.rows()[1].valid());
    EXPECT_EQ(f.charges.total(), 117);

    // Typing into the last row gives a new empty one below it.
    const int last = int(f.charges.rows().size()) - 1;
    ASSERT_TRUE(f.charges.setAmount(last, QStringLiteral("1")));
    // The list had last + 1 rows, so one more makes last + 2.
    EXPECT_EQ(f.charges.rows().size(), last + 2);
}

TEST(ExtraCharges, TotalConvertsCurrenciesAndRoundsHalfToEven)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> rows;  // kind, amount
        const char* total;
        int warnings;
    };
    // In the second case 2 + 0.125 = 2.125 lies halfway and goes to the even digit, 2.12; rounding
    // half up would give 2.13. An unknown currency counts one to one: 4 + 1 + 1 = 6.
    const Case cases[] = {
        {"EUR plus USD", {{"Crane", "100"}, {"Usd", "10"}}, "109", 0},
        {"base currency named", {{"Trip", "2"}, {"Crane", "0.125"}}, "2.12", 0},
        {"unknown currency stays and is warned about once", {{"Xyz", "4"}, {"Xyz", "1"}, {"Crane", "1"}}, "6", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChargesFixture f;
        ASSERT_TRUE(f.charges.load(12));
        int row = 0;
        for (const auto& [kind, amount] : c.rows) {
            ASSERT_TRUE(f.charges.chooseKind(row, QString::fromLatin1(kind)));
            // The typed amount replaces the price that chooseKind took from the kind.
            ASSERT_TRUE(f.charges.setAmount(row, QString::fromLatin1(amount)));
            ++row;
        }
        EXPECT_EQ(f.charges.totalText(), QString::fromLatin1(c.total));
        // The total is asked for twice so that a warning repeated on a later call would show in
        // the count below.
        EXPECT_EQ(f.charges.totalText(), QString::fromLatin1(c.total));
        EXPECT_EQ(f.logged.size(), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(f.logged[0].second, 1103);
        }
    }
}

TEST(ExtraCharges, SaveDeletesWritesAndReadsBackInOneGo)
{
    ChargesFixture f;
    f.stored(1, 12, 0, "Crane", 100);  // kept, amount changed
    f.stored(2, 12, 0, "Trip", 5);     // marked deleted
    f.stored(3, 12, 0, "Crane", 7);    // amount set to 0
    f.stored(4, 12, 0, "Trip", 8);     // kind blanked
    f.stored(5, 12, 3, "Crane", 9);    // a module's charge
    f.stored(6, 13, 0, "Crane", 11);   // another offer's
    ASSERT_TRUE(f.charges.load(12));
    // Four stored charges of offer 12 with module 0, and one empty row to type into. Charges 5 and
    // 6 are not loaded.
    ASSERT_EQ(f.charges.rows().size(), 5);
    ASSERT_TRUE(f.charges.setAmount(f.rowOf(1), QStringLiteral("150")));
    f.charges.markDeleted(f.rowOf(2));
    ASSERT_TRUE(f.charges.setAmount(f.rowOf(3), QStringLiteral("0")));
    f.charges.setKindText(f.rowOf(4), QString());
    // Filling the empty row 4 adds row 5 below it, which the next choice uses.
    ASSERT_TRUE(f.charges.chooseKind(4, QStringLiteral("Usd")));  // new, valid
    ASSERT_TRUE(f.charges.chooseKind(5, QStringLiteral("Crane")));  // new, then marked deleted
    f.charges.markDeleted(5);
    ASSERT_TRUE(f.charges.save());

    const auto rows = test::dumpRows(*f.offers, QStringLiteral("SELECT idx, offerid, modulid, id, Price, money FROM AddCostsList ORDER BY idx"));
    // Charges 2, 3 and 4 are gone for three different reasons, and the new row that was marked
    // deleted never reaches the table. The new Usd charge gets key 7, one above the highest.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "idx=1|offerid=12|modulid=0|id=Crane|Price=150|money=");
    EXPECT_EQ(rows[1], "idx=5|offerid=12|modulid=3|id=Crane|Price=9|money=");
    EXPECT_EQ(rows[2], "idx=6|offerid=13|modulid=0|id=Crane|Price=11|money=");
    EXPECT_EQ(rows[3], "idx=7|offerid=12|modulid=0|id=Usd|Price=10|money=USD");
    // The rows are read back with their keys: a second save changes nothing.
    EXPECT_EQ(f.charges.rows()[1].idx, 7);
    // 150 plus 10 USD at 0.9 gives 159.
    EXPECT_EQ(f.charges.totalText(), QStringLiteral("159"));
    const auto before = f.table();
    ASSERT_TRUE(f.charges.save());
    EXPECT_EQ(f.table(), before);
}

TEST(ExtraCharges, AFailedSaveLeavesTableAndRowsAsTheyWere)
{
    ChargesFixture f;
    f.stored(1, 12, 0, "Crane", 100);
    f.stored(2, 12, 0, "Trip", 5);
    // The trigger refuses only the new Usd row, so the deletion of charge 2 and the changed amount
    // of charge 1 must be undone with it.
    f.offers->execute(QStringLiteral("CREATE TRIGGER refuse_usd BEFORE INSERT ON AddCostsList WHEN NEW.id = 'Usd' "
                                     "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    ASSERT_TRUE(f.charges.load(12));
    f.charges.markDeleted(f.rowOf(2));
    ASSERT_TRUE(f.charges.setAmount(f.rowOf(1), QStringLiteral("1")));
    ASSERT_TRUE(f.charges.chooseKind(3, QStringLiteral("Usd")));
    const auto table = f.table();
    // A copy of the rows with their unsaved edits. After the failure the edits must still be
    // there, not the stored values.
    const auto rows = f.charges.rows();
    EXPECT_FALSE(f.charges.save());
    EXPECT_EQ(f.table(), table);
    EXPECT_EQ(f.charges.rows(), rows);
    ASSERT_FALSE(f.logged.isEmpty());
    EXPECT_TRUE(f.logged.last().first.startsWith(QStringLiteral("Error Propertis_Offerta_Form  CommandSaveAdd_Click - ")));
}
