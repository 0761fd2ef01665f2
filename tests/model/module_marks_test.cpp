/*
 * Checks the error mark and the lock flag, both stored as key=value lines in the Variables text of
 * a Modul_propertis row, and the parsing of a report selection. The tests that write seed rows
 * with addModule, call the function on the same offers database, then read single keys back from
 * the stored text, so they see what was saved and not only what was returned. Failures are
 * provoked by dropping the table or by making a chosen write fail. gtest builds a fresh MarksTest
 * for each test, so each starts with its own offers member.
 */
#include "model/module_marks.h"
#include "catalogue/checks/checks_fixture.h"

#include "common/key_value_text.h"
#include "platform/db/recordset.h"

namespace vx::catalogue::test {
namespace {

struct MarksTest : ChecksFixture {
    std::unique_ptr<db::Database> offers = make(vx::database::DbKind::Offers, "Offers.mdb");

    // The text is bound as a parameter, so an invalid QVariant is stored as Null and stands for a
    // module whose text was never written.
    void addModule(int offer, int modul, const QVariant& variables)
    {
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Variables) VALUES (?, ?, ?)"),
                        {offer, modul, variables});
    }
    QVariant variables(int offer, int modul)
    {
        return offers->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                              {offer, modul});
    }
    // A Null text turns into an empty string before the lookup, so a Null text and an absent key
    // both give "", which the lock test reads as not locked.
    QString key(int offer, int modul, const char* k)
    {
        return vx::common::VarGet(QLatin1String(k), variables(offer, modul).toString());
    }
};

TEST_F(MarksTest, SetIsErrorsMarksAfterProblemsAndKeepsTheOtherKeys)
{
    struct Case {
        const char* name;
        QVariant before;
        int count;
        const char* mark;
    };
    // Only a count above zero marks: 300 is stored as 1, not as 300, and -1 as 0.
    const Case cases[] = {
        {"null text, problems", QVariant(), 1, "1"},
        {"null text, clean", QVariant(), 0, "0"},
        {"marked, clean save", QStringLiteral("a=1\r\nIsErrors=1\r\nb=2"), 0, "0"},
        {"clean, many problems", QStringLiteral("IsErrors=0"), 300, "1"},
        {"negative count is no problem", QStringLiteral(""), -1, "0"},
    };
    // Each case gets its own module, 1 to 5, which leaves 99 free for the missing record.
    int modul = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addModule(5, ++modul, c.before);
        EXPECT_TRUE(Set_IsErrors(*offers, 5, modul, c.count));
        EXPECT_EQ(key(5, modul, "IsErrors"), QLatin1String(c.mark));
        if (c.before.toString().contains(QLatin1String("b=2"))) {
            EXPECT_EQ(key(5, modul, "a"), QStringLiteral("1"));
            EXPECT_EQ(key(5, modul, "b"), QStringLiteral("2"));
        }
    }
    // No record: nothing written, nothing made.
    EXPECT_FALSE(Set_IsErrors(*offers, 5, 99, 1));
    EXPECT_FALSE(variables(5, 99).isValid());
}

TEST_F(MarksTest, GetIsErrorsListsMarkedModules)
{
    addModule(12, 5, QStringLiteral("IsErrors=1"));
    addModule(12, 3, QStringLiteral("x=1\r\nIsErrors = 1"));
    addModule(12, 4, QStringLiteral("IsErrors=0"));
    addModule(12, 6, QStringLiteral("IsErrors=2"));  // only 1 marks
    addModule(12, 7, QVariant());
    addModule(12, 8, QStringLiteral("IsErrors=0,6"));  // rounds to 1
    addModule(13, 1, QStringLiteral("IsErrors=1"));
    // Zero or a negative module asks for the whole offer, listed in ascending order although 5 was
    // inserted before 3. A positive module asks for that one alone, and an unmarked or unknown one
    // gives an empty text.
    const std::tuple<int, int, const char*> cases[] = {
        {12, 0, "3, 5, 8"}, {12, -4, "3, 5, 8"}, {12, 3, "3"}, {12, 4, ""}, {12, 6, ""},
        {12, 7, ""},        {12, 99, ""},        {13, 0, "1"}, {77, 0, ""},
    };
    for (const auto& [offer, modul, expected] : cases) {
        const std::optional<QString> got = Get_IsErrors(*offers, offer, modul);
        ASSERT_TRUE(got.has_value()) << offer << "/" << modul;
        EXPECT_EQ(*got, QLatin1String(expected)) << offer << "/" << modul;
        EXPECT_EQ(isErrorsRefusal(got), QLatin1String(expected));
    }
}

TEST_F(MarksTest, UnreadableMarksRefuseAsAMarkDoes)
{
    addModule(12, 1, QStringLiteral("IsErrors=0"));
    // Without the table the query fails, which must give nullopt and not the empty text that means
    // no marks.
    offers->execute(QStringLiteral("DROP TABLE Modul_propertis"));
    EXPECT_FALSE(Get_IsErrors(*offers, 12, 0).has_value());
    EXPECT_FALSE(Get_IsErrors(*offers, 12, 1).has_value());
    EXPECT_EQ(isErrorsRefusal(std::nullopt), QStringLiteral("?"));
}

TEST_F(MarksTest, ReportSelectionIsParsedWithoutBlanks)
{
    struct Case {
        const char* text;
        const char* parsed;  // offer:all or offer:(m,m)
    };
    // No bracket means all modules, while "8(" means a list with nothing in it, so the two must
    // stay distinct. Text after a closing bracket is dropped, and empty parts between semicolons
    // or commas yield nothing.
    const Case cases[] = {
        {"12; 14(1, 3)", "12:all 14:(1,3)"},
        {"12;14(1,3,4)", "12:all 14:(1,3,4)"},
        {" 7 ( 2 ) junk ;", "7:(2)"},
        {"8(", "8:()"},
        {"", ""},
        {";;", ""},
        {"9(1,,2)", "9:(1,2)"},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const SelectionItem& i : parseReportSelection(QLatin1String(c.text))) {
            QStringList m;
            for (int32_t id : i.modules)
                m << QString::number(id);
            got << QString::number(i.offerId) + u':' + (i.allModules ? QStringLiteral("all") : u'(' + m.join(u',') + u')');
        }
        EXPECT_EQ(got.join(u' '), QLatin1String(c.parsed)) << c.text;
    }
}

TEST_F(MarksTest, LockOfferLocksTheNamedModulesInOneTransaction)
{
    for (int m : {1, 2})
        addModule(12, m, QStringLiteral("IsErrors=1"));
    for (int m : {1, 2, 3})
        addModule(14, m, QVariant());
    addModule(15, 1, QVariant());

    // The last two arguments name the open module, 14/3. It is in the selection, so its lock is
    // reported along with the count: 12/1, 12/2, 14/1 and 14/3 make 4.
    const LockOutcome r = set_Lock_Offer(*offers, QStringLiteral("12; 14(1, 3, 9)"), 14, 3);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.locked, 4);  // 14/9 has no record: skipped
    EXPECT_TRUE(r.openModuleLocked);
    const std::tuple<int, int, const char*> state[] = {
        {12, 1, "1"}, {12, 2, "1"}, {14, 1, "1"}, {14, 2, ""}, {14, 3, "1"}, {15, 1, ""},
    };
    for (const auto& [o, m, flag] : state)
        EXPECT_EQ(key(o, m, "lock_flag"), QLatin1String(flag)) << o << "/" << m;
    EXPECT_EQ(key(12, 1, "IsErrors"), QStringLiteral("1"));
    EXPECT_FALSE(variables(14, 9).isValid());

    // Another open module is not reported.
    EXPECT_FALSE(set_Lock_Offer(*offers, QStringLiteral("15"), 14, 3).openModuleLocked);
    // Offer 15 is still locked. 14/3 holds a lock from the first call, but the flag speaks only of
    // what this call locked.
    EXPECT_EQ(key(15, 1, "lock_flag"), QStringLiteral("1"));
}

TEST_F(MarksTest, AFailedLockLocksNothing)
{
    for (int m : {1, 2, 3})
        addModule(20, m, QVariant());
    // Each round makes a later write fail. With n = 3 two writes have already gone through and
    // must be rolled back.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        vx::db::failNthWrite(n);
        const LockOutcome r = set_Lock_Offer(*offers, QStringLiteral("20"), 20, 2);
        // The failure setting lives outside the fixture, so it is cleared before the checks.
        vx::db::failNthWrite(0);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.openModuleLocked);
        EXPECT_FALSE(r.error.isEmpty());
        for (int m : {1, 2, 3})
            EXPECT_TRUE(variables(20, m).isNull()) << m;
    }
}

}  // namespace
}  // namespace vx::catalogue::test
