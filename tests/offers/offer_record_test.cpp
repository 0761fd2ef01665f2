/*
 * Checks how an offer's record travels between the open session and the tables: saving, loading,
 * starting a new offer, asking for its lock and fetching a price scheme by name. The fixture's
 * session holds the offer number, the offer fields and the scheme; a save writes them to one
 * Offerta_propertis row, with the scheme as key=value lines in Variables, and a load rebuilds them
 * from it. Saving needs a module row of the same offer first. The tests also watch the side
 * effects: the Formula setting, the status panel and the log.
 */
#include "offer_fixtures.h"

#include "common/key_value_text.h"
#include "formula/price_scheme.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::test::OfferFixture;
using vx::test::SeparatorScope;

namespace {

// A scheme whose every number differs, with sill values apart from the sill
// own values, so a value stored under the wrong key shows.
model::OfferPriceScheme richScheme()
{
    // Const comes first in the loop and d is raised before each assignment, so Const.Tax is 1.25 +
    // 1 = 2.25, the value the save test looks for. The .25 in every number forces a decimal
    // separator into the stored text.
    model::OfferPriceScheme s;
    s.Name = QStringLiteral("Retail \"A\"");
    s.Note = QStringLiteral("spring prices");
    double d = 1.25;
    for (auto c : {pricing::SchemeCategory::Const, pricing::SchemeCategory::Glaz, pricing::SchemeCategory::Hardware,
                   pricing::SchemeCategory::Blind, pricing::SchemeCategory::Mosq, pricing::SchemeCategory::Sill}) {
        auto& g = pricing::category(s, c);
        const QString p = pricing::categoryPrefix(c);
        g.Mat = p + QStringLiteral("*PR");
        g.Labour = QStringLiteral("M2*2,5");
        g.Mont = QString();
        g.Profit = QStringLiteral("10");
        g.ProfitFormula = QString();
        g.Tax = d += 1;
        g.MatVal = d += 1;
        g.LabourVal = d += 1;
        g.MontVal = d += 1;
        g.ProfitVal = d += 1;
        g.Total = d += 1;
        // The own fields are filled just for categories that have them; the rest stay at their
        // defaults, which a loaded scheme must match as well.
        if (pricing::hasOwnValues(c)) {
            g.OwnMatVal = d += 1;
            g.OwnLabourVal = d += 1;
            g.OwnMontVal = d += 1;
            g.OwnProfitVal = d += 1;
            g.OwnTotal = d += 1;
        }
    }
    return s;
}

// Returns the keys in the order of their lines. Only the part before the first "=" is taken, so a
// value may contain that sign.
QStringList keysOf(const QString& text)
{
    QStringList keys;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        keys << line.section(u'=', 0, 0).trimmed();
    return keys;
}

}  // namespace

TEST(OfferRecord, SavedUnderACommaReadsBackUnderAPointWithForeignLinesKept)
{
    OfferFixture f;
    // A save is turned away with NoModules unless the offer has a module row.
    f.addModule(12, 1, 1);
    // The offer's row exists already, so the save must update it: the row count stays 1 and the
    // Foreign line survives, while the old ConstMat value is replaced.
    f.offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name, Variables) VALUES (12, 'x', ?)"),
                      {QStringLiteral("Foreign=kept\r\nConstMat=old")});
    f.s.scheme = richScheme();
    f.s.offer.Client_name = QStringLiteral("Marta Vell");
    f.s.offer.Offerta_Earnest = 1500.5;
    f.s.offer.Offerta_PriceCorrPr = -2.5;
    f.s.offer.Offerta_OutAditionalAccessories = 1;
    f.s.offer.Add_money = 12.5;
    f.s.offer.Offerta_cr_year = 2025;
    f.s.offer.Offerta_cr_month = 11;
    f.s.offer.Offerta_cr_day = 3;

    QString first;
    {
        // The braces end the comma before the load sets its point. The stored text must read back
        // under a separator other than the one it was written with.
        SeparatorScope comma(u',');
        ASSERT_EQ(offers::Offerta_propertis_save(f.ctx, f.s), offers::OfferSave::Saved);
        first = f.offerVariables(12);
        EXPECT_EQ(common::VarGet(QStringLiteral("ConstTax"), first), QStringLiteral("2,25"));
    }
    // A key already in the text keeps its place; the others follow in order.
    QStringList expected = {QStringLiteral("Foreign"), QStringLiteral("ConstMat")};
    // ConstMat already stands second and is skipped, so the 91 keys and the foreign one make 92
    // lines, none of them twice.
    for (const QString& k : model::offerVariablesKeys())
        if (k != QStringLiteral("ConstMat"))
            expected << k;
    ASSERT_EQ(model::offerVariablesKeys().size(), 91);
    EXPECT_EQ(keysOf(first), expected);
    // Saving also stores the scheme's name as the Formula setting, from which the next new offer
    // takes its scheme.
    EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("Formula"), QString()).toString(), f.s.scheme.Name);
    EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis")), 1);

    // A fresh session, so every value compared below must come from the row and not from the
    // session that was saved.
    model::ModuleSession loaded;
    {
        SeparatorScope point(u'.');
        ASSERT_TRUE(offers::Offerta_propertis_load(f.ctx, loaded, 12));
    }
    EXPECT_EQ(loaded.CurOfferId(), 12);
    EXPECT_EQ(loaded.scheme, f.s.scheme);
    // Guards the test data: with equal totals, a value read from the wrong one of the two sill
    // keys would go unseen.
    EXPECT_NE(loaded.scheme.Sill.Total, loaded.scheme.Sill.OwnTotal);
    EXPECT_EQ(loaded.offer.Client_name, QStringLiteral("Marta Vell"));
    EXPECT_EQ(loaded.offer.Offerta_Earnest, 1500.5);
    EXPECT_EQ(loaded.offer.Offerta_PriceCorrPr, -2.5);
    EXPECT_EQ(loaded.offer.Offerta_OutAditionalAccessories, 1);
    EXPECT_EQ(loaded.offer.Add_money, 12.5);
    EXPECT_EQ(loaded.offer.Formula, f.s.scheme.Name);
    EXPECT_EQ(loaded.offer.Offerta_cr_year, 2025);
    EXPECT_EQ(f.display.panels.value(1), QStringLiteral("[Propertis_Offerta_Form 46]12"));

    // The comma again, so that saving the loaded record must reproduce the first text exactly, in
    // the order of its lines and in the form of each number.
    SeparatorScope comma(u',');
    ASSERT_EQ(offers::Offerta_propertis_save(f.ctx, loaded), offers::OfferSave::Saved);
    EXPECT_EQ(f.offerVariables(12), first);
    EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis")), 1);
}

// With no row for the offer, the save inserts one. The record's creation date is left unset and
// the row gets the day of the fixture's clock, 5 March 2026, and a lock_flag of 0.
TEST(OfferRecord, ANewRowTakesTodayAndTheChargesAndCommentsOfTheRecord)
{
    OfferFixture f;
    f.addModule(12, 1, 1);
    f.s.offer.Add_money = 40;
    f.s.offer.Comment_add_money = QStringLiteral("transport");
    f.s.offer.comment = QStringLiteral("call first");
    f.s.offer.moddate = QStringLiteral("old");
    ASSERT_EQ(offers::Offerta_propertis_save(f.ctx, f.s), offers::OfferSave::Saved);
    auto rows = test::dumpRows(*f.offers, QStringLiteral("SELECT Offerta_cr_year, Offerta_cr_month, Offerta_cr_day, "
                                                         "Add_money, Comment_add_money, comment, lock_flag FROM Offerta_propertis"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "Offerta_cr_year=2026|Offerta_cr_month=3|Offerta_cr_day=5|Add_money=40|"
                       "Comment_add_money=transport|comment=call first|lock_flag=0");
    // The save also writes the time into the session, replacing "old", so the open record agrees
    // with what was stored.
    EXPECT_EQ(f.s.offer.moddate, vb::dateTimeText(f.clock));
    EXPECT_EQ(f.display.panels.value(1), QStringLiteral("[Propertis_Offerta_Form 45]12"));
}

TEST(OfferRecord, SaveWithoutModulesOrForOfferZero)
{
    struct Case {
        const char* name;
        int32_t offerId;
        int32_t moduleOfOffer;  // -1: no module row
        offers::OfferSave outcome;
        bool logsOfferZero;
    };
    // The module check comes before the check for offer 0: without a module row, offer 0 ends as
    // NoModules with no log line, and only with one is it Refused and logged. A module row of
    // another offer does not help.
    const Case cases[] = {
        {"no module row", 12, -1, offers::OfferSave::NoModules, false},
        {"module rows of another offer", 12, 13, offers::OfferSave::NoModules, false},
        {"offer 0 without module rows", 0, -1, offers::OfferSave::NoModules, false},
        {"offer 0 with a module row", 0, 0, offers::OfferSave::Refused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferFixture f;
        if (c.moduleOfOffer >= 0)
            f.addModule(c.moduleOfOffer, 1, 1);
        f.s.record.Offerta_id = c.offerId;
        f.s.scheme.Name = QStringLiteral("S1");
        EXPECT_EQ(offers::Offerta_propertis_save(f.ctx, f.s), c.outcome);
        EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis")), 0);
        // The read has "before" as its default, so getting it back shows that S1 was not stored.
        // It must come after the save, since reading a missing key stores the default.
        EXPECT_EQ(f.settings.GetStatusSetting(QStringLiteral("Formula"), QStringLiteral("before")).toString(),
                  QStringLiteral("before"));
        EXPECT_EQ(f.logTexts(), c.logsOfferZero ? QStringList{QStringLiteral("Error Offer 0")} : QStringList{});
        EXPECT_TRUE(f.display.panels.isEmpty());
    }
}

TEST(OfferRecord, LoadOfNullAndEmptyFieldsAndOfRowsThatDoNotRead)
{
    struct Case {
        const char* name;
        const char* insert;  // the row of offer 30
        bool loads;
        const char* logStart;
    };
    // Null and empty text both read as 0 or an empty text and do not stop the load. The last two
    // cases fail in different ways, and the log tells them apart: a row that cannot be read, and
    // no row at all.
    const Case cases[] = {
        {"Null client, dates, charges and Variables",
         "INSERT INTO Offerta_propertis (Offerta_id, Client_name, Offerta_cr_year, Offerta_cr_month, Offerta_cr_day, "
         "Add_money, Comment_add_money, comment, Formula, Variables, moddate) "
         "VALUES (30, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
         true, nullptr},
        {"empty date parts and texts",
         "INSERT INTO Offerta_propertis (Offerta_id, Client_name, Offerta_cr_year, Offerta_cr_month, Offerta_cr_day, "
         "Variables) VALUES (30, '', '', '', '', '')",
         true, nullptr},
        {"a year too large for its type",
         "INSERT INTO Offerta_propertis (Offerta_id, Offerta_cr_year) VALUES (30, 99999)", false,
         "Error Propertis_Offerta_Form  Offer propertis_load - "},
        {"no row for the number", "INSERT INTO Offerta_propertis (Offerta_id) VALUES (31)", false,
         "Error load modul propertis!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferFixture f;
        f.offers->execute(QString::fromLatin1(c.insert));
        // Values of an offer that is already open. A successful load must replace all of them,
        // also where the new row has nothing to offer.
        f.s.offer.Client_name = QStringLiteral("open one");
        f.s.offer.Offerta_Earnest = 7;
        f.s.scheme.Name = QStringLiteral("open scheme");
        // A failed load has to leave the session as it was, so values may not go into it one by
        // one while the row is still being read: the bad year would leave half of another offer
        // behind.
        const model::ModuleSession before = f.s;
        const bool ok = offers::Offerta_propertis_load(f.ctx, f.s, 30);
        EXPECT_EQ(ok, c.loads);
        if (c.loads) {
            EXPECT_EQ(f.s.CurOfferId(), 30);
            EXPECT_EQ(f.s.offer.Client_name, QString());
            EXPECT_EQ(f.s.offer.Offerta_cr_year, 0);
            EXPECT_EQ(f.s.offer.Offerta_cr_month, 0);
            EXPECT_EQ(f.s.offer.Add_money, 0);
            EXPECT_EQ(f.s.offer.Offerta_Earnest, 0);
            EXPECT_EQ(f.s.offer.Offerta_OutAditionalAccessories, 0);
            // Null or empty Variables reset the scheme as well; keeping the open one would price
            // offer 30 with the scheme of another offer.
            EXPECT_EQ(f.s.scheme, model::OfferPriceScheme{});
            EXPECT_TRUE(f.lines.isEmpty());
        } else {
            EXPECT_EQ(f.s.CurOfferId(), before.CurOfferId());
            EXPECT_EQ(f.s.offer, before.offer);
            EXPECT_EQ(f.s.scheme, before.scheme);
            ASSERT_EQ(f.lines.size(), 1);
            EXPECT_TRUE(f.lines[0].text.startsWith(QString::fromLatin1(c.logStart))) << f.lines[0].text.toStdString();
        }
    }
}

TEST(OfferRecord, AdditionalAccessoriesOptionReadsAsAWholeNumber)
{
    // Halves round to the even number, 0,5 to 0 and 1.5 to 2, with either separator. The result is
    // a number and not a yes or no, so 2 is kept, and a missing key gives 0.
    const std::pair<const char*, int> cases[] = {{"Offerta_OutAditionalAccessories=1", 1},
                                                  {"Offerta_OutAditionalAccessories=0,5", 0},
                                                  {"Offerta_OutAditionalAccessories=1.5", 2},
                                                  {"Other=1", 0}};
    for (const auto& [vars, expected] : cases) {
        SCOPED_TRACE(vars);
        OfferFixture f;
        f.offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Variables) VALUES (5, ?)"),
                          {QString::fromLatin1(vars)});
        ASSERT_TRUE(offers::Offerta_propertis_load(f.ctx, f.s, 5));
        EXPECT_EQ(f.s.offer.Offerta_OutAditionalAccessories, expected);
    }
}

TEST(OfferRecord, LockQuery)
{
    OfferFixture f;
    // A flag that rounds to 0 leaves the offer open, so 0 and 0.5 do, while 1, -1 and 1.5 lock it.
    // Null and empty text lock as well.
    const std::pair<int, QVariant> rows[] = {{1, 0}, {2, 1}, {3, -1}, {4, 0.5}, {5, QVariant()}, {6, 1.5}, {7, QString()}};
    for (const auto& [id, flag] : rows)
        f.offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, lock_flag) VALUES (?, ?)"), {id, flag});
    // In doubt the answer is locked: text that is no number, an empty text and a missing database
    // all give true. A proper number without a row, such as 99, is not locked.
    const std::pair<const char*, bool> cases[] = {
        {"1", false}, {"2", true},  {"3", true},     {"4", false}, {"5", true}, {"6", true}, {"7", true},
        {"99", false}, {"abc", true}, {"", true}, {" 2 ", true}, {"1; DROP TABLE Offerta_propertis", true},
    };
    for (const auto& [text, locked] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(offers::Offerta_Locked(f.offers.get(), QString::fromLatin1(text)), locked);
    }
    EXPECT_TRUE(offers::Offerta_Locked(nullptr, QStringLiteral("1")));
    // All seven rows are still there, so the text with the DROP statement was not run as SQL.
    EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis")), 7);
    EXPECT_TRUE(f.lines.isEmpty());
}

TEST(OfferRecord, NewOfferWithAndWithoutTheFormulaSetting)
{
    for (bool withSetting : {true, false}) {
        SCOPED_TRACE(withSetting);
        OfferFixture f;
        // ConstTotal is a result and AdditionalAccess an option; both stand in the stored scheme
        // to show that a new offer does not take them over.
        f.addScheme(QStringLiteral("Dealer"), QStringLiteral("for dealers"),
                    QStringLiteral("ConstMat=PR*2\r\nConstTax=20,5\r\nAdditionalAccess=1\r\nConstTotal=99"));
        if (withSetting)
            f.settings.SaveStatusSetting(QStringLiteral("Formula"), QStringLiteral("Dealer"));
        f.settings.SaveStatusSetting(QStringLiteral("OutAditionalAccessories"), 1);
        f.s.offer.Client_name = QStringLiteral("old");
        f.s.offer.Add_money = 5;
        f.s.offer.moddate = QStringLiteral("kept");
        f.s.offer.Offerta_Earnest = 9;
        // A result left from the offer open before. The new scheme must start with a total of 0,
        // neither this 44 nor the stored 99.
        f.s.scheme.Const.Total = 44;
        offers::Offerta_Propertis_New(f.ctx, f.s, f.config.get());

        // The number is the one the session already had: starting a new offer does not draw one,
        // so it must be set beforehand.
        EXPECT_EQ(f.s.CurOfferId(), 12);
        EXPECT_EQ(f.s.offer.Client_name, QString());
        EXPECT_EQ(f.s.offer.Add_money, 0);
        EXPECT_EQ(f.s.offer.Offerta_Earnest, 0);
        // The modification time is the field that survives the reset here; the other fields
        // checked are emptied or filled anew.
        EXPECT_EQ(f.s.offer.moddate, QStringLiteral("kept"));
        // Comes from the setting of the same name saved above, not from the scheme.
        EXPECT_EQ(f.s.offer.Offerta_OutAditionalAccessories, 1);
        EXPECT_EQ(f.s.offer.Offerta_cr_year, 2026);
        EXPECT_EQ(f.s.offer.Offerta_cr_day, 5);
        EXPECT_EQ(f.display.panels.value(1), QStringLiteral("[Propertis_Offerta_Form 47]12"));
        if (withSetting) {
            EXPECT_EQ(f.s.offer.Formula, QStringLiteral("Dealer"));
            EXPECT_EQ(f.s.scheme.Name, QStringLiteral("Dealer"));
            EXPECT_EQ(f.s.scheme.Const.Mat, QStringLiteral("PR*2"));
            EXPECT_EQ(f.s.scheme.Const.Total, 0);
            EXPECT_TRUE(f.lines.isEmpty());
        } else {
            EXPECT_EQ(f.s.offer.Formula, QString());
            EXPECT_EQ(f.s.scheme, model::OfferPriceScheme{});
            ASSERT_EQ(f.lines.size(), 1);
            // The two blanks stand around the empty scheme name. The lookup is made and reported
            // even when no name is set.
            EXPECT_EQ(f.lines[0].text, QStringLiteral("Formula  not found!"));
            EXPECT_EQ(f.lines[0].code, 1104);
            // The missing key is stored with its default.
            const auto stored = f.settings.GetStatusSettings();
            ASSERT_TRUE(stored.has_value());
            EXPECT_TRUE(stored->contains(qMakePair(QStringLiteral("Formula"), QString())));
        }
        // A new offer lives in the session alone until it is saved.
        EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis")), 0);
    }
}

TEST(OfferRecord, LoadOpMCopiesTheInputsOnly)
{
    OfferFixture f;
    // SillTotal and AdditionalAccess are there to be left behind: the formulas and taxes are
    // copied, and the results start at 0.
    f.addScheme(QStringLiteral("Comma"), QString(), QStringLiteral("SillTax=20,5\r\nSillMat=LT*3\r\nAdditionalAccess=1\r\nSillTotal=8"));
    f.addScheme(QStringLiteral("Point"), QStringLiteral("n"), QStringLiteral("SillTax=20.5"));
    // Both kinds of quotation marks are in the name, so a lookup that pasted it into the SQL text
    // would break on one or the other.
    f.addScheme(QStringLiteral("O'Brien \"quoted\""), QStringLiteral("q"), QString());
    // A row with del_flag set is still found by name, so an offer that refers to such a scheme can
    // go on using it.
    f.config->execute(QStringLiteral("INSERT INTO formuli (formula_name, Variables, del_flag) VALUES ('Deleted', 'GlazMat=G', -1)"));

    for (const char* name : {"Comma", "Point"}) {
        SCOPED_TRACE(name);
        const auto s = offers::LoadOpM(f.ctx, f.config.get(), QString::fromLatin1(name));
        EXPECT_EQ(s.Name, QString::fromLatin1(name));
        EXPECT_EQ(s.Sill.Tax, 20.5);
        EXPECT_EQ(s.AdditionalAccess, 0);
        EXPECT_EQ(s.Sill.Total, 0);
    }
    // A scheme with empty Variables counts as found: the note is filled, the formulas are empty
    // and nothing is logged.
    const auto quoted = offers::LoadOpM(f.ctx, f.config.get(), QStringLiteral("O'Brien \"quoted\""));
    EXPECT_EQ(quoted.Note, QStringLiteral("q"));
    EXPECT_EQ(quoted.Const.Mat, QString());
    EXPECT_EQ(offers::LoadOpM(f.ctx, f.config.get(), QStringLiteral("Deleted")).Glaz.Mat, QStringLiteral("G"));
    EXPECT_TRUE(f.lines.isEmpty());

    // An unknown name gives a default scheme without even the name in it, plus one log line; the
    // caller gets no other sign of the failure.
    EXPECT_EQ(offers::LoadOpM(f.ctx, f.config.get(), QStringLiteral("Missing")), model::OfferPriceScheme{});
    ASSERT_EQ(f.lines.size(), 1);
    EXPECT_EQ(f.lines[0].text, QStringLiteral("Formula Missing not found!"));
    EXPECT_EQ(f.lines[0].code, 1104);
}
