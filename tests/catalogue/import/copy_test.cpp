// Rows travel by column name, and a value the open catalogue cannot hold
// refuses its item only.

#include "import_fixture.h"

namespace vx::catalogue::test {
namespace {

using vx::db::FieldDef;
using vx::db::FieldType;

FieldDef col(const char* name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    return f;
}

// The source's price groups with these columns and one row of these values.
void remakeGroups(vx::db::Database& db, const QList<FieldDef>& fields, const QVariantList& row)
{
    db.dropTable(QStringLiteral("groups"));
    vx::db::TableDef def;
    def.name = QStringLiteral("groups");
    def.fields = fields;
    vx::db::IndexDef key;
    key.name = QStringLiteral("PrimaryKey");
    key.fields = QStringList{QStringLiteral("Id")};
    key.primary = true;
    def.indexes << key;
    db.createTable(def);
    QStringList names;
    QStringList marks;
    for (const FieldDef& f : fields) {
        names << vx::db::sqlName(f.name);
        marks << QStringLiteral("?");
    }
    db.execute(QStringLiteral("INSERT INTO groups (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')), row);
}

TEST_F(ImportFixture, RowsTravelByColumnName)
{
    struct Case {
        const char* name;
        QList<FieldDef> fields;
        QVariantList row;
        bool held;  // the open catalogue holds G1 (comment "mine", discount1 4)
        QVariantList expected;  // comment, discount, discount1, correction
    };
    const QList<FieldDef> reordered{col("correction", FieldType::Text, 255), col("discount", FieldType::Double),
                                    col("ID", FieldType::Text, 50),          col("Comment", FieldType::Text, 255),
                                    col("discount1", FieldType::Double)};
    const QList<FieldDef> fewer{col("Id", FieldType::Text, 50), col("discount", FieldType::Double)};
    const QList<FieldDef> more{col("Id", FieldType::Text, 50), col("extra", FieldType::Text, 20),
                               col("comment", FieldType::Text, 255), col("discount", FieldType::Double),
                               col("discount1", FieldType::Double), col("correction", FieldType::Text, 255)};
    const Case cases[] = {
        {"reordered", reordered, {"x*2", 5.0, "G1", "theirs", 6.0}, false, {"theirs", 5.0, 6.0, "x*2"}},
        {"fewer, added", fewer, {"G1", 5.0}, false, {"", 5.0, 0.0, ""}},
        {"fewer, overwritten", fewer, {"G1", 5.0}, true, {"mine", 5.0, 4.0, ""}},
        {"more", more, {"G1", "ignored", "theirs", 5.0, 6.0, "y"}, false, {"theirs", 5.0, 6.0, "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editSource([&](vx::db::Database& db) { remakeGroups(db, c.fields, c.row); });
        cat().execute(QStringLiteral("DELETE FROM groups"));
        if (c.held)
            cat().execute(QStringLiteral("INSERT INTO groups (Id, comment, discount1) VALUES ('G1', 'mine', 4)"));
        listMode(13);
        ASSERT_TRUE(controller->openSource(sourcePath));  // the changed file, chosen again
        controller->UpdateStand = true;
        choose({QStringLiteral("G1")});
        controller->CommImport_Click();
        EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
        auto rs = cat().openRecordset(QStringLiteral("SELECT comment, discount, discount1, correction FROM groups"),
                                      vx::db::RecordsetType::Snapshot);
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->value(0).toString(), c.expected.at(0).toString());
        EXPECT_DOUBLE_EQ(rs->value(1).toDouble(), c.expected.at(1).toDouble());
        EXPECT_DOUBLE_EQ(rs->value(2).toDouble(), c.expected.at(2).toDouble());
        EXPECT_EQ(rs->value(3).toString(), c.expected.at(3).toString());
    }
}

TEST_F(ImportFixture, AValueTooLongRefusesItsItemNamingTheColumn)
{
    editSource([](vx::db::Database& db) {
        remakeGroups(db, {col("Id", FieldType::Text, 50), col("comment", FieldType::Memo)},
                     {QStringLiteral("LONG"), QString(300, u'x')});
        db.execute(QStringLiteral("INSERT INTO groups (Id, comment) VALUES ('SHORT', 'fine')"));
    });
    listMode(13);
    choose({QStringLiteral("LONG"), QStringLiteral("SHORT")});
    controller->CommImport_Click();
    EXPECT_EQ(count(QStringLiteral("groups")), 1);
    EXPECT_EQ(count(QStringLiteral("groups"), QStringLiteral("Id = 'SHORT'")), 1);
    EXPECT_EQ(stillSelected(), QStringList{"LONG"});
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().startsWith(QStringLiteral("Error ImportPrice_group:  - "))) << errors().first().toStdString();
    EXPECT_TRUE(errors().first().contains(QStringLiteral("comment"))) << errors().first().toStdString();
}

}  // namespace
}  // namespace vx::catalogue::test
