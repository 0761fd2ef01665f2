// Text compares without letter case in every script; the former engine's LIKE patterns.

#include "db_fixture.h"

using namespace vx::db;
using namespace vx::db::test;
using K = DbError::Kind;

// The stored names mix cases and scripts, and each probe spells its name in another case than the
// stored one. The same rule is checked in plain SQL, in an index seek, in a find over a snapshot,
// in the unique key and in sorting, so a change to the case rule has to reach all of these paths.
TEST_F(DbTest, CyrillicIgnoresLetterCase)
{
    db->createTable(partsDef());
    for (const char* n : {"профиль", "Штапик", "ёлка", "Frame", "ärger"})
        addPart(QString::fromUtf8(n));
    struct Case {
        const char* sql;
        QVariantList params;
        // A row count, except in the instr row, where it is a 1-based position in letters: "ФИЛ"
        // starts at the fourth letter of "профиль". Counted in UTF-8 bytes it would be 7.
        int expected;
    } cases[] = {
        {"SELECT count(*) FROM Parts WHERE Name = ?", {QString::fromUtf8("ПРОФИЛЬ")}, 1},
        {"SELECT count(*) FROM Parts WHERE ? = Name", {QString::fromUtf8("ШТАПИК")}, 1},
        {"SELECT count(*) FROM Parts WHERE Name IN (?, ?)", {QString::fromUtf8("ЁЛКА"), QString::fromUtf8("FRAME")}, 2},
        {"SELECT count(*) FROM Parts WHERE Name LIKE ?", {QString::fromUtf8("ПРОФ%")}, 1},
        {"SELECT count(*) FROM Parts WHERE Name LIKE ?", {QString::fromUtf8("%ТАП%")}, 1},
        {"SELECT count(*) FROM Parts WHERE Name LIKE ?", {QString::fromUtf8("Ä_GER")}, 1},
        {"SELECT count(*) FROM Parts WHERE upper(Name) = ?", {QString::fromUtf8("ПРОФИЛЬ")}, 1},
        {"SELECT count(*) FROM Parts WHERE lower(Name) = ?", {QString::fromUtf8("штапик")}, 1},
        {"SELECT instr(Name, ?) FROM Parts WHERE Name = ?", {QString::fromUtf8("ФИЛ"), QString::fromUtf8("профиль")}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db->scalar(c.sql, c.params).toInt(), c.expected);
    }
    // Seek on a text key and finds in a copied set ignore case the same way.
    auto cursor = db->openRecordset("Parts", RecordsetType::Table);
    // The key given to seek belongs to the index chosen here, so this comes first.
    cursor->setIndex("Name");
    cursor->seek(SeekOp::Equal, {QString::fromUtf8("ШТАПИК")});
    ASSERT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->value("Name").toString(), QString::fromUtf8("Штапик"));
    // "профиль" equals the key once case is ignored, so Greater has to pass over it and stop at
    // the next name.
    cursor->seek(SeekOp::Greater, {QString::fromUtf8("ПРОФИЛЬ")});
    EXPECT_EQ(cursor->value("Name").toString(), QString::fromUtf8("Штапик"));
    auto copy = db->openRecordset("SELECT * FROM Parts ORDER BY ID", RecordsetType::Snapshot);
    copy->findFirst("Name = ?", {QString::fromUtf8("ЁЛКА")});
    ASSERT_FALSE(copy->noMatch());
    EXPECT_EQ(copy->value("Name").toString(), QString::fromUtf8("ёлка"));
    // Unique keys refuse a name that differs only in case.
    EXPECT_DB_ERROR(addPart(QString::fromUtf8("ПРОФИЛЬ")), K::DuplicateKey);
    // Folding in the key must also cover Latin letters outside ASCII: "ärger" is already stored.
    EXPECT_DB_ERROR(addPart(QString::fromUtf8("ÄRGER")), K::DuplicateKey);
    // ORDER BY interleaves letter cases.
    db->execute("DELETE FROM Parts");
    // By bare code points the capitals would come first: АБВ, Бета, Гамма, альфа, вега.
    for (const char* n : {"Бета", "альфа", "Гамма", "вега", "АБВ"})
        addPart(QString::fromUtf8(n));
    QStringList order;
    auto rs = db->openRecordset("SELECT Name FROM Parts ORDER BY Name", RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        order << rs->value(0).toString();
    // АБВ precedes альфа because the first letters tie and б comes before л.
    EXPECT_EQ(order, QStringList({QString::fromUtf8("АБВ"), QString::fromUtf8("альфа"), QString::fromUtf8("Бета"),
                                  QString::fromUtf8("вега"), QString::fromUtf8("Гамма")}));
}

TEST_F(DbTest, LikeKeepsNullAndEscape)
{
    db->createTable(partsDef());
    addPart("100%");
    addPart("100 mm");
    // Just one row gets a Note; the other stays null for the checks below.
    db->execute("UPDATE Parts SET Note = ? WHERE Name = ?", {"a_b", "100%"});
    // The pattern that reaches SQL is 100\% with one backslash. Were the percent sign still a
    // wildcard, "100 mm" would match too and the count would be 2.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Name LIKE ? ESCAPE '\\'", {"100\\%"}).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Note LIKE ?", {"%"}).toInt(), 1);  // Null matches nothing
    // A set with one member makes the underscore literal, while A and B still match in either
    // case.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Note LIKE ?", {"A[_]B"}).toInt(), 1);
    EXPECT_TRUE(db->scalar("SELECT upper(Note) FROM Parts WHERE Name = ?", {"100 mm"}).isNull());
}

// Percent and underscore are ordinary characters in the source pattern, so they come out
// bracketed, whereas a bracketed * or ? needs no brackets after translation. A leading ! in a set
// turns into ^, and a [ that is never closed stands for itself.
TEST(JetLike, TranslatesPatterns)
{
    struct Case {
        const char* jet;
        const char* like;
    } cases[] = {
        {"*", "%"},
        {"Fr?me*", "Fr_me%"},
        {"##mm", "[0-9][0-9]mm"},
        {"[abc]*", "[abc]%"},
        {"[!a-c]x", "[^a-c]x"},
        {"[*]", "*"},
        {"[?][#][[]", "?#[[]"},
        {"50%_x", "50[%][_]x"},
        {"a[b", "a[[]b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translateJetLike(QString::fromUtf8(c.jet)), QString::fromUtf8(c.like)) << c.jet;
}

TEST_F(DbTest, JetPatternsMatchThroughLikeAndJetlike)
{
    db->createTable(partsDef());
    // "Sash*" and "x?y" contain wildcard characters as text, so the bracketed patterns have
    // something literal to find.
    for (const char* n : {"Frame 60", "FRAME 7A", "Sash*", "Профиль 58", "x?y"})
        addPart(QString::fromUtf8(n));
    struct Case {
        const char* jet;
        int expected;
    } cases[] = {
        {"frame *", 2}, {"Frame ##", 1}, {"Frame #[A-Z]", 1}, {"*[*]", 1}, {"[!F]*", 3},
        {"профиль ##", 1}, {"x[?]y", 1}, {"?????", 1}, {"*", 5}, {"[fs]*", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jet);
        const QString jet = QString::fromUtf8(c.jet);
        EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Name LIKE ?", {translateJetLike(jet)}).toInt(), c.expected);
        // jetlike takes the untranslated pattern, and takes it first. Both routes must give the
        // same count, so a change to one needs the same change in the other.
        EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE jetlike(?, Name)", {jet}).toInt(), c.expected);
    }
}
