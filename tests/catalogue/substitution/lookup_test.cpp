// The report-id look-ups and the editors' report-id text over a small
// substitution table: modes, blanks, letter case, missing rows, a closed
// cursor, and changes made anywhere seen at once.

#include "catalogue/substitution/subst_fixture.h"

namespace vx::catalogue::test {
namespace {

// Calls the two look-ups and the editors' text function directly on a table whose five rows each
// stand for an edge case. All three search through the cursor held in the shared state. When there
// is nothing to use, the look-ups give back the caller's id or name, while the text function shows
// an empty value after the equals sign. Failures are not thrown at the caller but go to the log
// passed in, so tests also check whether it stayed empty.
class Lookup : public SubstFixture {
protected:
    void SetUp() override
    {
        SubstFixture::SetUp();
        emptyCatalogue();
        // The outer blanks are stored on purpose: the look-ups return "X-100" and "Handle white",
        // so trimming happens on reading.
        addSubstitution(QStringLiteral("A1"), QStringLiteral(" X-100 "), QStringLiteral(" Handle white "));
        // A colour variant is an ordinary row whose id is the base id with the key in parentheses.
        addSubstitution(QStringLiteral("A1(W1)"), QStringLiteral("X-100W"), QString());
        addSubstitution(QStringLiteral("B2"), QStringLiteral("   "), QStringLiteral("   "));
        // Holds both kinds of quote, so a search that pasted the id into its SQL text would break
        // on it.
        addSubstitution(QStringLiteral("Q\"1'"), QStringLiteral("QQ"), QStringLiteral("Quoted"));
        // Letters outside ASCII show that ignoring case isn't limited to A to Z, as it is in
        // SQLite's built-in NOCASE.
        addSubstitution(QStringLiteral("Ёлка"), QStringLiteral("TREE"), QStringLiteral("Tree"));
    }
};

TEST_F(Lookup, IdAndNameByModeBlanksCaseAndMissingRows)
{
    struct Case {
        const char* id;
        int16_t mode;
        const char* expectedId;
        const char* expectedName;  // the caller's name is "given"
    };
    const Case cases[] = {
        {"A1", 1, "X-100", "Handle white"},     // trimmed
        {"A1", 2, "X-100", "Handle white"},     // "Replaced ID+Original ID" asks like 1
        {"A1", 0, "A1", "given"},               // "Original ID"
        {"A1", -3, "A1", "given"},
        {"a1", 1, "X-100", "Handle white"},     // letter case ignored, as the key compares
        {"ёЛКА", 1, "TREE", "Tree"},             // in every script
        {"A1(W1)", 1, "X-100W", "given"},       // an empty name keeps the caller's
        {"B2", 1, "B2", "given"},               // blanks only: no substitution
        {"Z9", 1, "Z9", "given"},               // no row
        {"", 1, "", "given"},
        {"Q\"1'", 1, "QQ", "Quoted"},           // quotes are searched as text
        {"A1 ", 1, "A1 ", "given"},             // the id is not trimmed for the search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf8(c.id).toStdString() + " mode " + std::to_string(c.mode));
        // The literals are UTF-8 bytes, and decoding them as anything else would spoil the
        // Cyrillic ids.
        const QString id = QString::fromUtf8(c.id);
        EXPECT_EQ(GetSubstitutionID(state, id, c.mode, errorLog()), QString::fromUtf8(c.expectedId));
        EXPECT_EQ(GetSubstitutionName(state, id, c.mode, QStringLiteral("given"), errorLog()),
                  QString::fromUtf8(c.expectedName));
    }
    // A missing row, a blank replacement and an empty id are normal answers, so none of them may
    // be logged.
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(Lookup, ChangesAreSeenAtOnceFromThisAndAnotherConnection)
{
    // Asked before the row exists, so a remembered "not found" would show up in the look-up after
    // the insert.
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("NEW"), 1), QStringLiteral("NEW"));
    addSubstitution(QStringLiteral("NEW"), QStringLiteral("N-1"), QStringLiteral("New one"));
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("NEW"), 1), QStringLiteral("N-1"));

    // Another connection to the same file, as another window or program writes.
    auto other = vx::db::Database::open(state.CatalogDbPath);
    // The write goes past the state and its connection, so nothing in them is told of it and the
    // look-up has to read the table again.
    other->execute(QStringLiteral("UPDATE substitution_id SET substitution_id = 'N-2' WHERE id = 'NEW'"));
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("NEW"), 1), QStringLiteral("N-2"));
    other->execute(QStringLiteral("DELETE FROM substitution_id WHERE id = 'A1'"));
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("A1"), 1), QStringLiteral("A1"));
    EXPECT_EQ(GetSubstitutionName(state, QStringLiteral("NEW"), 1, QStringLiteral("x")), QStringLiteral("New one"));

    // A rolled-back change is not seen.
    {
        vx::db::Transaction t = db().transaction();
        db().execute(QStringLiteral("UPDATE substitution_id SET substitution_id = 'ROLLED' WHERE id = 'NEW'"));
        // Inside the open transaction its own connection already sees the new value. Having read
        // it here makes the last check stricter, because a kept copy would still say ROLLED after
        // the rollback instead of N-2.
        EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("NEW"), 1), QStringLiteral("ROLLED"));
        t.rollback();
    }
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("NEW"), 1), QStringLiteral("N-2"));
}

TEST_F(Lookup, AClosedCursorIsLoggedAndGivesTheIdOrName)
{
    // Leaves the cursor pointer null while the table itself is still there.
    state.SubstitutionRs.reset();
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("A1"), 1, errorLog()), QStringLiteral("A1"));
    EXPECT_EQ(GetSubstitutionName(state, QStringLiteral("A1"), 1, QStringLiteral("given"), errorLog()),
              QStringLiteral("given"));
    EXPECT_EQ(updateChangeIDInfo(state, QStringLiteral("A1"), QString(), errorLog()), QString());
    // One line for each of the three calls, and all of them carry the same prefix whichever
    // function failed.
    ASSERT_EQ(logged.size(), 3);
    for (const LogLine& l : logged)
        EXPECT_TRUE(l.text.startsWith(QStringLiteral("Error updateChangeIDInfo  - "))) << l.text.toStdString();
    // Mode 0 searches nothing, so nothing fails.
    logged.clear();
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("A1"), 0, errorLog()), QStringLiteral("A1"));
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(Lookup, ATableThatCannotBeReadIsLogged)
{
    // The opposite of the closed cursor: the cursor is still set, but the search itself fails. The
    // result is the same, the id comes back and one line is logged.
    db().execute(QStringLiteral("DROP TABLE substitution_id"));
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("A1"), 1, errorLog()), QStringLiteral("A1"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.at(0).text.startsWith(QStringLiteral("Error updateChangeIDInfo  - ")));
}

TEST_F(Lookup, ChangeIdInfoListsTheIdAndEachColourKey)
{
    struct Case {
        const char* name;
        const char* id;
        const char* colours;
        const char* expected;
    };
    // In the first case the id comes first as "A1=X-100". Then each colour line is cut at its
    // equals sign, so "W1=12.5" asks for A1(W1) and finds X-100W, and "W2/2=14" asks for A1(W2/2),
    // which has no row and leaves the value empty. What follows the equals sign in the colour text
    // is not shown, and each line written ends with a line break, the last one too.
    const Case cases[] = {
        {"the worked example", "A1", "W1=12.5\r\nW2/2=14", "A1=X-100\r\nA1(W1)=X-100W\r\nA1(W2/2)=\r\n"},
        {"blanks around a key", "A1", "  W1  = 3", "A1=X-100\r\nA1(W1)=X-100W\r\n"},
        {"no colour text", "A1", "", "A1=X-100\r\n"},
        {"blank colour text", "A1", "   ", "A1=X-100\r\n"},
        {"lines without = or starting with it", "A1", "W1\r\n=5\r\n  =6\r\n\r\n   ", "A1=X-100\r\n"},
        {"a key twice gives two lines", "A1", "W1=1\r\nW1=2", "A1=X-100\r\nA1(W1)=X-100W\r\nA1(W1)=X-100W\r\n"},
        {"blank replacement and no row", "B2", "K=1", "B2=\r\nB2(K)=\r\n"},
        {"an empty id", "", "W1=1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(updateChangeIDInfo(state, QString::fromUtf8(c.id), QString::fromUtf8(c.colours), errorLog()),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(Lookup, ChangeIdInfoIsEmptyWhileSwitchedOffAndTheLookUpsAreNot)
{
    // The switch governs only the text for the editors; the look-up must go on replacing ids while
    // it is off.
    state.SubstitutionOn = 0;
    EXPECT_EQ(updateChangeIDInfo(state, QStringLiteral("A1"), QStringLiteral("W1=1")), QString());
    EXPECT_EQ(GetSubstitutionID(state, QStringLiteral("A1"), 1), QStringLiteral("X-100"));
    state.SubstitutionOn = 2;  // only 1 switches it on
    EXPECT_EQ(updateChangeIDInfo(state, QStringLiteral("A1"), QString()), QString());
}

}  // namespace
}  // namespace vx::catalogue::test
