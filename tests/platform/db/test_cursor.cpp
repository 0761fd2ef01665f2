// Table-type recordsets: index order, Seek, and stepping while rows change.

#include "db_fixture.h"

using namespace vx::db;
using namespace vx::db::test;
using K = DbError::Kind;

namespace {

// Keys: Grp Text(10) + Pos Long, not unique, with a Null group among them.
class CursorTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        TableDef t;
        t.name = "Rows";
        t.fields.resize(3);
        t.fields[0].name = "Grp";
        t.fields[0].size = 10;
        t.fields[1].name = "Pos";
        t.fields[1].type = FieldType::Long;
        t.fields[2].name = "Tag";
        t.fields[2].size = 20;
        t.indexes = {IndexDef{"GrpPos", {"Grp", "Pos"}, false, false}};
        db->createTable(t);
        add("b", 2, "b2");
        add("A", 1, "a1");
        add("b", 1, "b1");
        add(QVariant(), 5, "null5");
        add("a", 3, "a3");
        add("C", 1, "c1");
        add("b", 2, "b2'");  // a duplicate key after its twin
    }
    void add(const QVariant& g, int p, const QString& tag)
    {
        db->execute("INSERT INTO Rows (Grp, Pos, Tag) VALUES (?, ?, ?)", {g, p, tag});
    }
    static QStringList tags(Recordset& rs) { return columnValues(rs, "Tag"); }
};

}  // namespace

TEST_F(CursorTest, IndexOrderIgnoresCaseAndPutsNullFirst)
{
    auto rs = db->openRecordset("Rows", RecordsetType::Table);
    EXPECT_EQ(rs->index(), QString());
    EXPECT_EQ(tags(*rs), QStringList({"b2", "a1", "b1", "null5", "a3", "c1", "b2'"}));  // as added
    rs->setIndex("grppos");
    EXPECT_EQ(rs->index(), "GrpPos");
    EXPECT_EQ(tags(*rs), QStringList({"null5", "a1", "a3", "b1", "b2", "b2'", "c1"}));
    EXPECT_DB_ERROR(rs->setIndex("Nope"), K::NoSuchIndex);
    auto dyn = db->openRecordset("Rows");
    EXPECT_DB_ERROR(dyn->seek(SeekOp::Equal, {"a"}), K::Sql);
    EXPECT_DB_ERROR(rs->findFirst("Pos = 1"), K::Sql);
}

TEST_F(CursorTest, SeekOnEveryOperator)
{
    auto rs = db->openRecordset("Rows", RecordsetType::Table);
    EXPECT_DB_ERROR(rs->seek(SeekOp::Equal, {"a"}), K::NoSuchIndex);
    rs->setIndex("GrpPos");
    struct Case {
        SeekOp op;
        QVariantList keys;
        const char* tag;  // nullptr: no match
    } cases[] = {
        {SeekOp::Equal, {"B"}, "b1"},              // first of equal keys in index order
        {SeekOp::Equal, {"b", 2}, "b2"},
        {SeekOp::Equal, {"b", 4}, nullptr},
        {SeekOp::Equal, {QVariant()}, "null5"},
        {SeekOp::GreaterOrEqual, {"b"}, "b1"},
        {SeekOp::GreaterOrEqual, {"b", 3}, "c1"},
        {SeekOp::GreaterOrEqual, {"d"}, nullptr},
        {SeekOp::Greater, {"a"}, "b1"},
        {SeekOp::Greater, {"b", 1}, "b2"},
        {SeekOp::Greater, {"c", 1}, nullptr},
        {SeekOp::LessOrEqual, {"B"}, "b2'"},       // last key at or below
        {SeekOp::LessOrEqual, {"a", 2}, "a1"},
        {SeekOp::LessOrEqual, {"0"}, "null5"},
        {SeekOp::Less, {"b"}, "a3"},
        {SeekOp::Less, {"b", 2}, "b1"},
        {SeekOp::Less, {QVariant()}, nullptr},
        {SeekOp::Equal, {"c", "1"}, "c1"},         // a number given as text compares as the column's type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(int(c.op)).arg(c.keys.value(0).toString()).toStdString());
        rs->moveFirst();
        rs->moveNext();  // on "a1"
        rs->seek(c.op, c.keys);
        EXPECT_EQ(rs->noMatch(), c.tag == nullptr);
        if (c.tag)
            EXPECT_EQ(rs->value("Tag").toString(), c.tag);
        else  // no current row: nothing is read from the row it was on before
            EXPECT_DB_ERROR(rs->value("Tag"), K::NoCurrentRecord);
    }
    // After a miss the next move goes on from where the key would be.
    rs->seek(SeekOp::Equal, {"b", 0});
    EXPECT_TRUE(rs->noMatch());
    EXPECT_FALSE(rs->eof());
    rs->moveNext();
    EXPECT_EQ(rs->value("Tag").toString(), "b1");
    rs->seek(SeekOp::Equal, {"b", 0});
    rs->movePrevious();
    EXPECT_EQ(rs->value("Tag").toString(), "a3");
    rs->seek(SeekOp::Equal, {"z"});
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_DB_ERROR(rs->seek(SeekOp::Equal, {"a", 1, 2}), K::Sql);
    // Seek then step on in index order.
    rs->seek(SeekOp::GreaterOrEqual, {"b"});
    QStringList after;
    for (; !rs->eof(); rs->moveNext())
        after << rs->value("Tag").toString();
    EXPECT_EQ(after, QStringList({"b1", "b2", "b2'", "c1"}));
}

TEST_F(CursorTest, StepsCorrectlyWhileRowsAreAddedAndDeleted)
{
    auto rs = db->openRecordset("Rows", RecordsetType::Table);
    rs->setIndex("GrpPos");
    rs->seek(SeekOp::Equal, {"a", 3});
    ASSERT_FALSE(rs->noMatch());
    // Changes by others: a row before, a row right after, the next row deleted.
    add("a", 0, "a0");
    add("a", 4, "a4");
    db->execute("DELETE FROM Rows WHERE Tag = ?", {"b1"});
    EXPECT_EQ(rs->value("Tag").toString(), "a3");
    rs->moveNext();
    EXPECT_EQ(rs->value("Tag").toString(), "a4");
    rs->moveNext();
    EXPECT_EQ(rs->value("Tag").toString(), "b2");
    // Changes through the cursor itself.
    rs->addNew();
    rs->setValue("Grp", "b");
    rs->setValue("Pos", 1);
    rs->setValue("Tag", "new b1");
    rs->update();
    EXPECT_EQ(rs->value("Tag").toString(), "b2");  // still on the same row
    rs->movePrevious();
    EXPECT_EQ(rs->value("Tag").toString(), "new b1");
    rs->edit();
    rs->setValue("Pos", 9);  // moves the row to the end of group b
    rs->update();
    EXPECT_EQ(rs->value("Tag").toString(), "new b1");
    rs->moveNext();
    EXPECT_EQ(rs->value("Tag").toString(), "c1");
    rs->movePrevious();
    rs->movePrevious();
    EXPECT_EQ(rs->value("Tag").toString(), "b2'");
    rs->deleteRecord();
    EXPECT_DB_ERROR(rs->value("Tag"), K::NoCurrentRecord);
    rs->moveNext();
    EXPECT_EQ(rs->value("Tag").toString(), "new b1");
    // The current row deleted by someone else: the next move goes on after it.
    db->execute("DELETE FROM Rows WHERE Tag = ?", {"new b1"});
    rs->moveNext();
    EXPECT_EQ(rs->value("Tag").toString(), "c1");
    // A transaction rolled back elsewhere is seen too.
    {
        Transaction t = db->transaction();
        add("c", 0, "c0");
        EXPECT_EQ(rs->recordCount(), 8);
        t.rollback();
    }
    EXPECT_EQ(rs->recordCount(), 7);
    EXPECT_EQ(tags(*rs), QStringList({"null5", "a0", "a1", "a3", "a4", "b2", "c1"}));
    db->execute("DELETE FROM Rows");
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->eof());
}

TEST_F(CursorTest, TwoCursorsOnOneTableSeeEachOthersChanges)
{
    auto a = db->openRecordset("Rows", RecordsetType::Table);
    auto b = db->openRecordset("Rows", RecordsetType::Table);
    a->setIndex("GrpPos");
    b->setIndex("GrpPos");
    a->seek(SeekOp::Equal, {"a", 3});
    b->seek(SeekOp::Equal, {"b", 1});
    b->edit();
    b->setValue("Grp", "a");  // moves b1 right after a3 in a's order
    b->setValue("Pos", 4);
    b->update();
    b->seek(SeekOp::Equal, {"c"});
    b->deleteRecord();
    b->moveFirst();
    b->addNew();
    b->setValue("Grp", "a");
    b->setValue("Pos", 2);
    b->setValue("Tag", "a2");
    b->update();
    EXPECT_EQ(a->value("Tag").toString(), "a3");
    a->movePrevious();
    EXPECT_EQ(a->value("Tag").toString(), "a2");
    a->moveNext();
    a->moveNext();
    EXPECT_EQ(a->value("Tag").toString(), "b1");
    EXPECT_EQ(a->value("Pos").toInt(), 4);
    EXPECT_EQ(tags(*a), QStringList({"null5", "a1", "a2", "a3", "b1", "b2", "b2'"}));
}

TEST_F(CursorTest, SeekOnATableDeclaredWithoutThisLayersTypes)
{
    db->execute("CREATE TABLE Raw (Name TEXT, N INTEGER)");
    db->execute("CREATE INDEX \"Raw.ByName\" ON Raw (Name)");
    for (const char* n : {"b", "A", "C", "a"})
        db->execute("INSERT INTO Raw (Name, N) VALUES (?, 1)", {n});
    auto rs = db->openRecordset("Raw", RecordsetType::Table);
    rs->setIndex("ByName");
    rs->seek(SeekOp::GreaterOrEqual, {"B"});
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->value("Name").toString(), "b");
    rs->moveNext();
    EXPECT_EQ(rs->value("Name").toString(), "C");
}

TEST_F(CursorTest, SeesWritesOfAnotherConnection)
{
    auto rs = db->openRecordset("Rows", RecordsetType::Table);
    rs->setIndex("GrpPos");
    rs->seek(SeekOp::Equal, {"A", 3});
    auto other = Database::open(path);
    other->execute("INSERT INTO Rows (Grp, Pos, Tag) VALUES (?, ?, ?)", {"a", 5, "a5"});
    rs->moveNext();
    EXPECT_EQ(rs->value("Tag").toString(), "a5");
}

TEST_F(CursorTest, LongScanWithUpdatesKeepsOrder)
{
    db->execute("DELETE FROM Rows");
    {
        Transaction t = db->transaction();
        for (int i = 0; i < 2000; ++i)
            add(QString("g%1").arg(i % 7), i, QString::number(i));
        t.commit();
    }
    auto rs = db->openRecordset("Rows", RecordsetType::Table);
    rs->setIndex("GrpPos");
    int n = 0;
    QString lastGrp;
    int lastPos = -1;
    Transaction t = db->transaction();
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString g = rs->value("Grp").toString();
        const int p = rs->value("Pos").toInt();
        EXPECT_TRUE(g > lastGrp || (g == lastGrp && p > lastPos)) << g.toStdString() << p;
        lastGrp = g;
        lastPos = p;
        rs->edit();
        rs->setValue("Tag", "seen");
        rs->update();
        ++n;
    }
    t.commit();
    EXPECT_EQ(n, 2000);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Rows WHERE Tag = ?", {"SEEN"}).toInt(), 2000);
}

// Long scans read rows ahead along the index, or by a list of rows where a
// key is Null or the table orders its text otherwise than the cursor; each
// row must still show its own values, forwards and backwards, also when a
// row ahead is deleted or changed behind the cursor's back.
TEST_F(CursorTest, LongScansReadAheadGiveEveryRowItsOwnValues)
{
    db->execute("DELETE FROM Rows");
    db->execute("CREATE TABLE Raw (Grp TEXT, Pos INTEGER, Tag TEXT)");
    db->execute("CREATE INDEX \"Raw.GrpPos\" ON Raw (Grp, Pos)");
    const QVariant groups[] = {"a", "B", "b", QVariant(), "c", "A"};
    {
        Transaction t = db->transaction();
        for (int i = 0; i < 700; ++i)
            for (const char* table : {"Rows", "Raw"})
                db->execute(QString("INSERT INTO %1 (Grp, Pos, Tag) VALUES (?, ?, ?)").arg(table),
                            {groups[i % 6], (i * 7) % 13, QString::number(i)});
        t.commit();
    }
    struct Case {
        const char* table;
        const char* index;
        const char* order;  // the cursor's order, spelled out
    };
    const Case cases[] = {
        {"Rows", "", "rowid"},
        {"Rows", "GrpPos", "Grp COLLATE VXNOCASE, Pos, rowid"},
        {"Raw", "GrpPos", "Grp COLLATE VXNOCASE, Pos, rowid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " / " + c.index);
        auto expected = [&] {
            auto snap = db->openRecordset(QString("SELECT Tag, Pos FROM %1 ORDER BY %2").arg(c.table, c.order),
                                          RecordsetType::Snapshot);
            QStringList out;
            for (; !snap->eof(); snap->moveNext())
                out << snap->value("Tag").toString() + "/" + snap->value("Pos").toString();
            return out;
        };
        auto rs = db->openRecordset(c.table, RecordsetType::Table);
        if (*c.index)
            rs->setIndex(c.index);
        const QStringList before = expected();
        QStringList forwards, backwards;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            forwards << rs->value("Tag").toString() + "/" + rs->value("Pos").toString();
        EXPECT_EQ(forwards, before);
        for (rs->moveLast(); !rs->bof(); rs->movePrevious())
            backwards.prepend(rs->value("Tag").toString() + "/" + rs->value("Pos").toString());
        EXPECT_EQ(backwards, before);

        // Half way, one row ahead goes and another changes (from this
        // program's statement and from another program).
        QStringList seen;
        rs->moveFirst();
        for (int i = 0; i < 350; ++i, rs->moveNext())
            seen << rs->value("Tag").toString() + "/" + rs->value("Pos").toString();
        const QString gone = before[400].section('/', 0, 0);
        const QString changed = before[500].section('/', 0, 0);
        db->execute(QString("DELETE FROM %1 WHERE Tag = ?").arg(c.table), {gone});
        Database::open(path)->execute(QString("UPDATE %1 SET Tag = Tag || 'x' WHERE Tag = ?").arg(c.table), {changed});
        for (; !rs->eof(); rs->moveNext())
            seen << rs->value("Tag").toString() + "/" + rs->value("Pos").toString();
        EXPECT_EQ(seen, expected());
        EXPECT_EQ(seen.size(), before.size() - 1);
        EXPECT_TRUE(seen.contains(changed + "x/" + before[500].section('/', 1)));
    }
}
