// Opening, statements, values, transactions and table definitions.

#include "db_fixture.h"

#include <functional>
#include <sqlite3.h>
#include <unistd.h>

using namespace vx::db;
using namespace vx::db::test;
using K = DbError::Kind;

// Builds one file per way of not being a database and checks that open() names the right kind and
// leaves the bytes alone. Only a path with no file gives FileMissing; whatever exists but cannot
// be used, even a folder, gives NotADatabase.
TEST(DbOpen, ReportsEachKindOfUnopenableFile)
{
    // The garbage is computed, not random, so each run sees the same bytes. Its first two are 0
    // and 239 (7919 & 0xff), so it cannot pass for the "SQLite format 3" header.
    vx::test::TempProgramFolder tmp;
    QByteArray garbage(8192, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) & 0xff);
    // A real database whose schema page is overwritten after its header.
    const QString damaged = tmp.filePath("Mdb/Damaged.mdb");
    {
        // The inner scope ends this Database before the file is overwritten below, so no
        // connection is left that could write good pages back. The table is needed so that there
        // is a schema to damage.
        auto d = Database::create(damaged);
        d->createTable(partsDef());
    }
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite's file header takes the first 100 bytes. Starting at 100 keeps it intact and
        // spoils bytes 100 to 3099, so a check of the header alone would accept this file; open()
        // has to read the schema to notice.
        f.seek(100);
        f.write(garbage.left(3000));
    }
    struct Case {
        const char* what;
        QString path;
        K kind;
    } cases[] = {
        {"damaged schema", damaged, K::NotADatabase},
        {"missing", tmp.filePath("Mdb/None.mdb"), K::FileMissing},
        {"text file", tmp.writeFile("Mdb/Text.mdb", "This is a text file, not a database.\n"), K::NotADatabase},
        {"empty file", tmp.writeFile("Mdb/Empty.mdb", QByteArray()), K::NotADatabase},
        // SQLite takes a file of one byte for an empty database and would
        // write its own header over it.
        {"one byte", tmp.writeFile("Mdb/One.mdb", "x"), K::NotADatabase},
        {"cut inside the header", tmp.writeFile("Mdb/Head.mdb", QByteArray("SQLite format 3\0", 16).left(9)), K::NotADatabase},
        {"binary garbage", tmp.writeFile("Mdb/Garbage.mdb", garbage), K::NotADatabase},
        {"folder", tmp.filePath("Mdb"), K::NotADatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the missing file and the folder the hash is empty, as neither can be read. The
        // comparison still tells something for the missing one: had open() created even an empty
        // file, its SHA-256 would be 32 bytes long and differ from the empty result.
        const QByteArray before = fileHash(c.path);
        EXPECT_DB_ERROR(Database::open(c.path), c.kind);
        EXPECT_EQ(fileHash(c.path), before);  // nothing written to what is not ours
    }
}

// create() makes new files only. The error kind alone would not show that the old file survived,
// since it could be truncated before the failure, so the contents are read back as well.
TEST(DbOpen, CreateRefusesAnExistingFile)
{
    vx::test::TempProgramFolder tmp;
    const QString p = tmp.writeFile("Mdb/Old.mdb", "keep me");
    EXPECT_DB_ERROR(Database::create(p), K::Io);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}

// The default mode does not fall back to reading when the file cannot be written: it fails with
// ReadOnly, and the caller has to ask for read-only access explicitly. The fixture creates no
// tables, hence the empty list of names.
TEST_F(DbTest, WriteProtectedFileIsReadOnly)
{
    db->close();
    // The super-user may write despite the permission bits, so the open expected to fail would
    // succeed. The skip returns from the test here.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the super-user";
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    EXPECT_DB_ERROR(Database::open(path), K::ReadOnly);
    auto ro = Database::open(path, Database::OpenMode::ReadOnly);
    EXPECT_TRUE(ro->tableNames().isEmpty());
}

// On a read-only connection queries work, while both ways of writing fail with the same kind. A
// recordset refuses already at addNew(), not first at update(), so no row is filled in for
// nothing.
TEST_F(DbTest, ReadOnlyOpenRefusesWrites)
{
    db->createTable(partsDef());
    db->close();
    auto ro = Database::open(path, Database::OpenMode::ReadOnly);
    EXPECT_TRUE(ro->isReadOnly());
    EXPECT_EQ(ro->scalar("SELECT count(*) FROM Parts").toInt(), 0);
    EXPECT_DB_ERROR(ro->execute("INSERT INTO Parts (Name) VALUES (?)", {"x"}), K::ReadOnly);
    auto rs = ro->openRecordset("Parts");
    EXPECT_DB_ERROR(rs->addNew(), K::ReadOnly);
}

TEST_F(DbTest, ClosedDatabaseFailsCleanly)
{
    db->createTable(partsDef());
    addPart("A");
    // Opened before the close on purpose: the recordset has a current row, and must still refuse
    // to give its value once the connection is gone.
    auto rs = db->openRecordset("Parts");
    db->close();
    db->close();  // idempotent
    EXPECT_DB_ERROR(db->execute("DELETE FROM Parts"), K::Sql);
    EXPECT_DB_ERROR(rs->value("Name"), K::Sql);
    // Destroying the Database is a step beyond closing it. A recordset must know that its database
    // is gone without reaching through a pointer to the destroyed object, and must answer with the
    // same Sql error as after close().
    db.reset();  // the recordset outlives its database
    EXPECT_DB_ERROR(rs->moveNext(), K::Sql);
}

// Recordsets keep their statements prepared; closing the database must
// still close the file at once (its WAL goes with the last connection), not
// when the last recordset goes.
TEST_F(DbTest, ClosingReleasesTheFileWhileRecordsetsRemain)
{
    db->createTable(partsDef());
    for (const char* n : {"A", "B", "C"})
        addPart(n);
    auto table = db->openRecordset("Parts", RecordsetType::Table);
    auto dyn = db->openRecordset("SELECT * FROM Parts ORDER BY Name");
    // Walking both recordsets to the end and reading values makes them really use their
    // statements. SQLite does not fully close a connection while statements on it are unfinalized,
    // so close() has to deal with those the recordsets hold.
    for (Recordset* rs : {table.get(), dyn.get()})
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            rs->value("Name");
    dyn->moveFirst();
    dyn->edit();
    dyn->setValue("Qty", 5);
    dyn->update();
    const QString wal = db->path() + "-wal";
    // Asserted first, because the absence of the WAL file after close() proves nothing unless the
    // file was there before. The update above makes sure that something was written.
    ASSERT_TRUE(QFile::exists(wal));
    db->close();
    EXPECT_FALSE(QFile::exists(wal));
    EXPECT_DB_ERROR(table->moveFirst(), K::Sql);
    EXPECT_DB_ERROR(dyn->value("Name"), K::Sql);
}

// Writes one full row and one with gaps, then checks the stored form by SQL and the converted form
// through a recordset. Sash gets no Price, Made or Qty, so those fields are Null in its row.
TEST_F(DbTest, ValuesKeepTheirTypeAndNullDiffersFromEmptyText)
{
    db->createTable(partsDef());
    const QDateTime made(QDate(2024, 2, 29), QTime(13, 45, 7));
    db->execute("INSERT INTO Parts (Name, Price, Active, Note, Made, Qty) VALUES (?, ?, ?, ?, ?, ?)",
                {"Frame", 12.5, true, QString(""), made, 42});
    db->execute("INSERT INTO Parts (Name, Active, Note) VALUES (?, ?, ?)", {"Sash", false, QVariant()});

    // Yes/No is stored as the former engine's -1 and 0.
    EXPECT_EQ(db->scalar("SELECT Active + 0 FROM Parts WHERE Name = ?", {"Frame"}).toInt(), -1);
    // Adding 0 makes the result an expression, and SQLite gives expressions no declared column
    // type. The stored number comes back rather than a bool, whose toInt() would be 1 for true and
    // hide the -1.
    EXPECT_EQ(db->scalar("SELECT Active + 0 FROM Parts WHERE Name = ?", {"Sash"}).toInt(), 0);
    // The bound true has to be turned into the stored form too: passed to SQLite as 1 it would not
    // equal the -1 in the row, and the count would be 0.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Active = ?", {true}).toInt(), 1);

    auto rs = db->openRecordset("SELECT * FROM Parts ORDER BY ID");
    // The type is checked apart from the value because QVariant converts freely: a plain int -1
    // would also pass toBool().
    EXPECT_EQ(rs->value("Active").typeId(), QMetaType::Bool);
    EXPECT_TRUE(rs->value("Active").toBool());
    EXPECT_EQ(rs->value("Price").typeId(), QMetaType::Double);
    EXPECT_EQ(rs->value("Price").toDouble(), 12.5);
    EXPECT_EQ(rs->value("Qty").typeId(), QMetaType::Int);
    EXPECT_EQ(rs->value("Qty").toInt(), 42);
    EXPECT_EQ(rs->value("Made").typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rs->value("Made").toDateTime(), made);
    // A null and an empty QString compare equal in Qt, so the text comparison below cannot tell
    // Null from "". Only isNull() does, and the two counts in SQL further down confirm it in the
    // file.
    EXPECT_FALSE(rs->isNull("Note"));
    EXPECT_EQ(rs->value("Note").toString(), QString());
    rs->moveNext();
    EXPECT_FALSE(rs->value("Active").toBool());
    EXPECT_TRUE(rs->isNull("Note"));
    EXPECT_TRUE(rs->isNull("Made"));
    EXPECT_EQ(rs->value("Note").typeId(), QMetaType::QString);  // a Null of the field's type
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Note IS NULL").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Note = ?", {QString("")}).toInt(), 1);

    // Dates compare with bound dates; a QDate is midnight of that day.
    EXPECT_EQ(db->scalar("SELECT Name FROM Parts WHERE Made = ?", {made}).toString(), "Frame");
    // 13:45:07 on 29 February is later than that day's midnight, so Frame counts. Sash has no
    // date, and a comparison with Null is not true in SQL, so it stays out.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Parts WHERE Made >= ?", {QDate(2024, 2, 29)}).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT Made FROM Parts WHERE Name = ?", {"Frame"}).toDateTime(), made);
}

// Long and Integer fields round to a whole number, Currency to four decimals, and a tie goes to
// the even neighbour. The test takes each number through a recordset and then through plain SQL,
// since the conversion happens at different points on the two paths.
TEST_F(DbTest, WholeNumberAndCurrencyFieldsTakeFractionsHalfToEven)
{
    TableDef t;
    t.name = "Num";
    t.fields.resize(4);
    t.fields[0].name = "L";
    t.fields[0].type = FieldType::Long;
    t.fields[1].name = "I";
    t.fields[1].type = FieldType::Integer;
    t.fields[2].name = "C";
    t.fields[2].type = FieldType::Currency;
    t.fields[3].name = "Single";
    t.fields[3].type = FieldType::Single;
    db->createTable(t);
    // Currency can be followed in units of 0.0001: 1.00005 is 10000.5 units, a tie that goes down
    // to the even 10000; 2.00015 is 20001.5 and goes up to 20002, so 2.0002; 0.49999 is 4999.9, no
    // tie, and becomes 5000, so 0.5. For whole numbers 2.5 gives 2 and 3.5 gives 4.
    struct Case {
        double given;
        int whole;       // in Long and Integer
        double currency;
    } cases[] = {
        {2.5, 2, 2.5},      {3.5, 4, 3.5},           {-2.5, -2, -2.5},   {0.49999, 0, 0.5},
        {1.00005, 1, 1.0},  {2.00015, 2, 2.0002},    {-1.23455, -1, -1.2346},
    };
    auto rs = db->openRecordset("Num");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Through a recordset the field converts on assignment, as the former engine did ...
        rs->addNew();
        for (const char* f : {"L", "I", "C", "Single"})
            rs->setValue(f, c.given);
        // Read before update(), so it is the pending value that is already rounded. A caller sees
        // at once what will be stored.
        EXPECT_EQ(rs->value("L").toInt(), c.whole);
        rs->update();
        // update() after addNew() is not relied on to make the new row current; the test goes to
        // it by the bookmark of the last modified row.
        rs->setBookmark(rs->lastModified());
        EXPECT_EQ(rs->value("L").toInt(), c.whole);
        EXPECT_EQ(rs->value("I").toInt(), c.whole);
        EXPECT_EQ(rs->value("C").toDouble(), c.currency);
        // Exact equality with the double that was assigned. A value cut to 32 bits and widened
        // again would fail for numbers such as 0.49999, which a float cannot hold exactly.
        EXPECT_EQ(rs->value("Single").toDouble(), c.given);
        EXPECT_EQ(db->scalar("SELECT L + 0 FROM Num").toDouble(), c.whole);  // stored as converted
        // ... and a fraction written by SQL reads back by the same rule.
        db->execute("DELETE FROM Num");
        // This path goes past the recordset's conversion on assignment, so the column may hold the
        // fraction as given. Rounding has to happen on reading as well, or the same field would
        // show 2.5 or 2 depending on who wrote it.
        db->execute("INSERT INTO Num (L, I, C) VALUES (?, ?, ?)", {c.given, c.given, c.given});
        EXPECT_EQ(db->scalar("SELECT L FROM Num").toInt(), c.whole);
        EXPECT_EQ(db->scalar("SELECT C FROM Num").toDouble(), c.currency);
        // The recordset still knows the row deleted above. requery() runs it again and leaves it
        // on the first row, so the values can be read without a move.
        rs->requery();
        EXPECT_EQ(rs->value("I").toInt(), c.whole);
        EXPECT_EQ(rs->value("C").toDouble(), c.currency);
        // Each round must start with an empty table: the queries have no WHERE and expect to meet
        // the one row of their own case.
        db->execute("DELETE FROM Num");
    }
}

// execute() returns the number of rows changed and takes one statement with exactly as many values
// as placeholders. What breaks these rules is an Sql error, and nothing is run.
TEST_F(DbTest, ExecuteRunsOneBoundStatement)
{
    db->createTable(partsDef());
    EXPECT_EQ(db->execute("INSERT INTO Parts (Name) VALUES (?)", {"A"}), 1);
    EXPECT_EQ(db->execute("UPDATE Parts SET Qty = ?", {3}), 1);
    // No row at all gives an invalid QVariant.
    EXPECT_FALSE(db->scalar("SELECT Name FROM Parts WHERE Name = ?", {"none"}).isValid());
    // A quote in a value is just text.
    addPart("O'B;DROP--");
    EXPECT_EQ(count(), 2);
    // Both statements are valid on their own, so the count below shows that the first was not run
    // before the second was noticed.
    EXPECT_DB_ERROR(db->execute("DELETE FROM Parts; DELETE FROM Parts"), K::Sql);
    EXPECT_EQ(count(), 2);
    EXPECT_DB_ERROR(db->execute("SELECT * FROM Nowhere"), K::Sql);
    // A quoted name that is no column is an error in any statement, never
    // the text of the name (which every row would then hold).
    EXPECT_EQ(db->scalar("SELECT " + sqlName("Name") + " FROM Parts WHERE Name = 'A'").toString(), "A");
    EXPECT_DB_ERROR(db->scalar("SELECT " + sqlName("Nome") + " FROM Parts"), K::Sql);
    // If SQLite took the unknown quoted name as text, the condition would read 'Nome' = 'Nome',
    // hold for every row and update the whole table without an error.
    EXPECT_DB_ERROR(db->execute("UPDATE Parts SET Qty = 1 WHERE " + sqlName("Nome") + " = 'Nome'"), K::Sql);
    EXPECT_DB_ERROR(db->execute("CREATE INDEX Gone ON Parts (\"Nome\")"), K::Sql);
    // Two values for one placeholder: a surplus value is refused rather than dropped.
    EXPECT_DB_ERROR(db->execute("INSERT INTO Parts (Name) VALUES (?)", {"a", "b"}), K::Sql);
}

TEST_F(DbTest, ConstraintErrorsHaveTheirKinds)
{
    db->createTable(partsDef());
    addPart("Frame");
    EXPECT_DB_ERROR(addPart("FRAME"), K::DuplicateKey);  // unique index ignores case
    // Leaving a required field out counts the same as giving it Null: Name has no default to fill
    // in.
    EXPECT_DB_ERROR(db->execute("INSERT INTO Parts (Qty) VALUES (1)"), K::Required);
    EXPECT_EQ(count(), 1);
}

TEST_F(DbTest, TextOneCharacterTooLongIsRefusedAndNothingWritten)
{
    db->createTable(partsDef());
    // Characters, not bytes, count: Cyrillic, and characters beyond the
    // 16-bit range (one character each, as SQLite's length() counts them,
    // in SQL and through a recordset alike).
    QString astral;
    // Ten characters that take 20 UTF-16 units, so a check by QString::size() would wrongly refuse
    // them in a Text(10) field. The Cyrillic text is the other trap: ten units, but 20 bytes in
    // UTF-8.
    for (int i = 0; i < 10; ++i)
        astral += QString::fromUcs4(U"\U0001F600");
    for (const QString& fits : {QString(10, QChar(0x0416)), astral}) {
        SCOPED_TRACE(fits.toStdString());
        db->execute("DELETE FROM Parts");
        const QString tooLong = fits + u'x';
        addPart(fits);
        EXPECT_DB_ERROR(addPart(tooLong), K::FieldTooSmall);
        EXPECT_DB_ERROR(db->execute("UPDATE Parts SET Name = ?", {tooLong}), K::FieldTooSmall);
        // The kind is already checked above; this round looks at the message, which must carry the
        // wording and name the field. Should nothing be thrown here, the count of 1 below fails.
        try {
            addPart(tooLong);
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("The field is too small to accept the amount of data you attempted to add."));
            EXPECT_TRUE(e.message().contains("Name"));
        }
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(db->scalar("SELECT Name FROM Parts").toString(), fits);

        auto rs = db->openRecordset("Parts");
        rs->addNew();
        // A recordset refuses the text on assignment. The new row remains pending after the error,
        // so it is cancelled before edit() starts on the existing row.
        EXPECT_DB_ERROR(rs->setValue("Name", tooLong), K::FieldTooSmall);
        rs->cancelUpdate();
        rs->edit();
        EXPECT_DB_ERROR(rs->setValue("Name", tooLong), K::FieldTooSmall);
        QString ten = fits;
        // The last character of the emoji text is a surrogate pair, so two units must go: 20 - 2 +
        // 1 leaves 19 units but ten characters. Chopping one would leave half a pair behind.
        ten.chop(fits.back().isLowSurrogate() ? 2 : 1);
        rs->setValue("Name", QString(ten + u'y'));  // still ten characters
        rs->update();
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(db->scalar("SELECT length(Name) FROM Parts").toInt(), 10);
    }
}

// Takes two tables through the same steps, so both ways of making a counter must hand out the same
// numbers: 1, 2, 3 after a delete, 11 after an explicit 10, then on past the numbers lost to
// rollbacks.
TEST_F(DbTest, CounterGivesUniqueIncreasingNumbers)
{
    // As the key (AUTOINCREMENT) and as a plain column (trigger).
    TableDef t;
    t.name = "Log";
    t.fields.resize(2);
    t.fields[0].name = "Code";
    t.fields[0].size = 5;
    t.fields[1].name = "Seq";
    t.fields[1].type = FieldType::Counter;
    t.indexes = {IndexDef{"PrimaryKey", {"Code"}, true, true}};
    db->createTable(t);
    db->createTable(partsDef());
    for (const char* table : {"Parts", "Log"}) {
        SCOPED_TRACE(table);
        const QString counterCol = QString(table) == "Parts" ? "ID" : "Seq";
        const QString keyCol = QString(table) == "Parts" ? "Name" : "Code";
        const QString ins = QString("INSERT INTO %1 (%2) VALUES (?)").arg(table, keyCol);
        db->execute(ins, {"a"});
        // For Log the counter is not the key, yet lastInsertId() is expected to give the counter's
        // value there too.
        const qint64 first = db->lastInsertId();
        db->execute(ins, {"b"});
        const qint64 second = db->lastInsertId();
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 2);
        EXPECT_EQ(db->scalar(QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(counterCol, table, keyCol), {"b"}).toLongLong(), second);
        // A number once given is not given again after its row is deleted.
        db->execute(QString("DELETE FROM %1 WHERE %2 = ?").arg(table, keyCol), {"b"});
        // Row b held the highest number, 2. A plain SQLite rowid is the highest present plus one
        // and would be 2 again; a counter has to remember what it gave and go on to 3.
        db->execute(ins, {"c"});
        EXPECT_EQ(db->lastInsertId(), 3);
        EXPECT_EQ(db->scalar(QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(counterCol, table, keyCol), {"c"}).toInt(), 3);
        // A value given explicitly moves the sequence past it.
        db->execute(QString("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, keyCol, counterCol), {"d", 10});
        db->execute(ins, {"e"});
        EXPECT_EQ(db->scalar(QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(counterCol, table, keyCol), {"e"}).toInt(), 11);
        // A number given inside a transaction that was rolled back, or a
        // savepoint, is not given again: the caller may still hold it.
        {
            // tx ends without commit(), so row f is undone. SQLite keeps its AUTOINCREMENT state
            // in a table that is rolled back along with the rest, so the layer itself must
            // remember that 12 was used.
            Transaction tx = db->transaction();
            db->execute(ins, {"f"});
            EXPECT_EQ(db->lastInsertId(), 12);
        }
        {
            Transaction outer = db->transaction();
            {
                // Only the inner scope is undone: g and its number 13 are lost, while h takes 14
                // in the still open outer transaction and is committed with it.
                Transaction inner = db->transaction();
                db->execute(ins, {"g"});
                EXPECT_EQ(db->lastInsertId(), 13);
            }
            db->execute(ins, {"h"});
            EXPECT_EQ(db->lastInsertId(), 14);
            outer.commit();
        }
        db->execute(ins, {"i"});
        EXPECT_EQ(db->lastInsertId(), 15);
        // The rows after e are h and i alone: f and g went with their rollbacks, and so did 12 and
        // 13, leaving a gap in the numbers.
        EXPECT_EQ(db->scalar(QString("SELECT group_concat(%1) FROM %2 WHERE %3 > ?").arg(counterCol, table, keyCol), {"e"}).toString(),
                  "14,15");
    }
    // Also when the rolled-back row was the table's first.
    TableDef fresh = partsDef("Fresh");
    fresh.indexes.removeLast();
    db->createTable(fresh);
    {
        // The hardest case for remembering: after this rollback neither the table nor SQLite's own
        // sequence shows any trace of number 1.
        Transaction tx = db->transaction();
        db->execute("INSERT INTO Fresh (Name) VALUES (?)", {"x"});
        EXPECT_EQ(db->lastInsertId(), 1);
    }
    db->execute("INSERT INTO Fresh (Name) VALUES (?)", {"y"});
    EXPECT_EQ(db->lastInsertId(), 2);
}

// A Transaction that ends without commit() rolls back in its destructor, so an exception needs no
// clean-up by the caller. After an explicit rollback() the object is spent, and commit() on it is
// an error.
TEST_F(DbTest, TransactionCommitsAndRollsBackOnException)
{
    db->createTable(partsDef());
    {
        Transaction t = db->transaction();
        addPart("A");
        t.commit();
    }
    EXPECT_EQ(count(), 1);
    try {
        Transaction t = db->transaction();
        addPart("B");
        addPart("C");
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count(), 1);
    {
        Transaction t = db->transaction();
        addPart("D");
        t.rollback();
        EXPECT_DB_ERROR(t.commit(), K::Sql);
    }
    EXPECT_EQ(count(), 1);
    // A failing statement inside rolls the whole scope back through the exception.
    try {
        // Uniqueness ignores case, so "a" collides with "A" and the commit is never reached. E was
        // added without trouble but must go as well; the count stays at 1. If nothing were thrown,
        // the count would be 3.
        Transaction t = db->transaction();
        addPart("E");
        addPart("a");  // duplicate of "A"
        t.commit();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), K::DuplicateKey);
    }
    EXPECT_EQ(count(), 1);
}

// The first transaction() opens a real transaction, and those begun inside it are savepoints. An
// inner commit() only hands its rows to the outer scope, which still decides their fate.
TEST_F(DbTest, NestedTransactionsAreSavepoints)
{
    db->createTable(partsDef());
    {
        Transaction outer = db->transaction();
        addPart("A");
        {
            Transaction inner = db->transaction();
            addPart("B");
            inner.commit();
        }
        try {
            // The exception leaves innermost first and then inner, so D and C are rolled back in
            // that order. The outer scope is untouched and still shows A and B.
            Transaction inner = db->transaction();
            addPart("C");
            {
                Transaction innermost = db->transaction();
                addPart("D");
                throw std::runtime_error("x");
            }
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(count(), 2);
        {
            Transaction inner = db->transaction();
            addPart("E");
            // Scopes must finish from the inside out. The refused commit does no harm: inner and
            // then outer can still be committed, which adds E and makes three rows.
            EXPECT_DB_ERROR(outer.commit(), K::Sql);  // the inner one is still open
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(count(), 3);
    {
        Transaction outer = db->transaction();
        {
            Transaction inner = db->transaction();
            addPart("F");
            inner.commit();
        }
        // leaving without commit rolls back the committed savepoint too
    }
    EXPECT_EQ(count(), 3);
    {
        // Both objects live in one scope here, so that inner still exists after outer has been
        // rolled back. Its savepoint is gone by then: commit() must fail, and its destructor must
        // cope with having nothing to undo.
        Transaction outer = db->transaction();
        Transaction inner = db->transaction();
        addPart("G");
        outer.rollback();  // takes the inner scope with it
        EXPECT_DB_ERROR(inner.commit(), K::Sql);
    }
    {
        Transaction t = db->transaction();  // a real transaction again, not a savepoint
        addPart("H");
        t.commit();
    }
    // A, B, E and H. H also shows that the nesting depth went back to zero: had it been opened as
    // a savepoint, its commit would not have reached the file.
    EXPECT_EQ(count(), 4);
    EXPECT_DB_ERROR(db->execute("ROLLBACK"), K::Sql);  // nothing left open
}

// ------------------------------------------------------------ table definitions

TEST_F(DbTest, TableDefReadsBackWhatCreateTableWrote)
{
    struct FieldCase {
        FieldDef f;
    };
    auto fd = [](const char* n, FieldType t, int size, bool req, bool azl, QVariant dflt) {
        FieldDef f;
        f.name = QString::fromUtf8(n);
        f.type = t;
        f.size = size;
        f.required = req;
        f.allowZeroLength = azl;
        f.defaultValue = dflt;
        return f;
    };
    const QList<FieldDef> fields = {
        fd("Id", FieldType::Counter, 0, false, true, {}),
        fd("Flag", FieldType::Boolean, 0, true, true, QVariant(false)),
        fd("Small", FieldType::Byte, 0, false, true, QVariant(7)),
        fd("Short", FieldType::Integer, 0, false, true, QVariant(-3)),
        fd("Whole", FieldType::Long, 0, true, true, QVariant(100000)),
        fd("Money", FieldType::Currency, 0, false, true, QVariant(1.25)),
        fd("Ratio", FieldType::Single, 0, false, true, {}),
        fd("Exact", FieldType::Double, 0, false, true, QVariant(0.1)),
        fd("When", FieldType::Date, 0, false, true, QVariant(QString("Now()"))),
        fd("Since", FieldType::Date, 0, false, true, QVariant(QDateTime(QDate(2000, 1, 2), QTime(3, 4, 5)))),
        fd("Имя", FieldType::Text, 40, true, false, QVariant(QString("it's"))),
        fd("Wide", FieldType::Text, 255, false, true, {}),
        fd("Notes", FieldType::Memo, 0, false, false, {}),
        fd("Picture", FieldType::Binary, 0, false, true, {}),
        fd("Other Seq", FieldType::Long, 0, false, true, {}),
    };
    TableDef t;
    t.name = "All Types";
    t.fields = fields;
    t.indexes = {IndexDef{"PrimaryKey", {"Id"}, true, true},
                 IndexDef{"ByName", {"Имя", "Whole"}, false, true},
                 IndexDef{"When", {"When"}, false, false}};
    db->createTable(t);
    // Another table with an index of the same name: index names are per table.
    TableDef u = partsDef("Other");
    // In SQLite itself index names are shared by the whole database, so the two indexes called
    // When can exist only under different stored names, which tableDef() has to translate back.
    u.indexes.append(IndexDef{"When", {"Made"}, false, false});
    db->createTable(u);

    // Asked for in another case: lookup ignores case, but the definition carries the name as it
    // was declared.
    const TableDef back = db->tableDef("all types");
    EXPECT_EQ(back.name, "All Types");
    // An assertion, as the loop below indexes back.fields by the same i and would run past the end
    // of a shorter list.
    ASSERT_EQ(back.fields.size(), fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& w = fields[i];
        const FieldDef& r = back.fields[i];
        SCOPED_TRACE(w.name.toStdString());
        EXPECT_EQ(r.name, w.name);
        EXPECT_EQ(r.type, w.type);
        EXPECT_EQ(r.size, w.size);
        EXPECT_EQ(r.required, w.required);
        EXPECT_EQ(r.allowZeroLength, w.allowZeroLength);
        EXPECT_EQ(r.defaultValue, w.defaultValue);
        EXPECT_EQ(r.ordinalPosition, i);
    }
    ASSERT_EQ(back.indexes.size(), t.indexes.size());
    for (int i = 0; i < t.indexes.size(); ++i) {
        SCOPED_TRACE(t.indexes[i].name.toStdString());
        EXPECT_EQ(back.indexes[i].name, t.indexes[i].name);
        EXPECT_EQ(back.indexes[i].fields, t.indexes[i].fields);
        EXPECT_EQ(back.indexes[i].primary, t.indexes[i].primary);
        EXPECT_EQ(back.indexes[i].unique, t.indexes[i].unique);
    }
    // PrimaryKey and Name from partsDef() and the added When; the index of the same name on the
    // other table is not counted in.
    EXPECT_EQ(db->tableDef("Other").indexes.size(), 3);
    // SQLite keeps an internal table for AUTOINCREMENT in the same file; it must not show up among
    // the names.
    EXPECT_EQ(db->tableNames(), QStringList({"All Types", "Other"}));
    EXPECT_TRUE(db->tableExists("OTHER"));
    EXPECT_DB_ERROR(db->tableDef("Nowhere"), K::NoSuchTable);

    // Defaults and rules act on insert.
    db->execute("INSERT INTO \"All Types\" (\"Имя\") VALUES (?)", {"x"});
    // The insert above names one field. Flag and Whole are required but have defaults, so leaving
    // them out is no error.
    auto rs = db->openRecordset("All Types");
    EXPECT_EQ(rs->value("Flag").toBool(), false);
    EXPECT_EQ(rs->value("Small").toInt(), 7);
    EXPECT_EQ(rs->value("Whole").toInt(), 100000);
    // The default is the text Now(), which is evaluated when the row is inserted. Up to a minute
    // of difference is allowed for a slow run.
    EXPECT_NEAR(rs->value("When").toDateTime().secsTo(QDateTime::currentDateTime()), 0, 60);
    EXPECT_EQ(rs->value("Id").toInt(), 1);
    EXPECT_DB_ERROR(db->execute("INSERT INTO \"All Types\" (\"Имя\") VALUES (?)", {QString("")}), K::Required);
    // Notes is not required and could be Null, but it does not allow zero length. An empty text
    // there is refused with the same kind as a missing value.
    EXPECT_DB_ERROR(db->execute("INSERT INTO \"All Types\" (\"Имя\", Notes) VALUES (?, ?)", {"y", QString("")}), K::Required);
}

// The table and its indexes are made as one unit. The last index names an unknown field, and its
// failure must take the table with it, or the second createTable() would find the name in use.
TEST_F(DbTest, CreateTableIsAllOrNothing)
{
    TableDef t = partsDef();
    t.indexes.append(IndexDef{"Bad", {"NoSuchField"}, false, false});
    EXPECT_DB_ERROR(db->createTable(t), K::Sql);
    EXPECT_FALSE(db->tableExists("Parts"));
    db->createTable(partsDef());
    EXPECT_DB_ERROR(db->createTable(partsDef("PARTS")), K::Sql);
}

// Adds fields to a table in steps, some of them refused, and checks that a refused one leaves
// nothing behind: the seven fields of partsDef() plus Colour, Seq and Must make ten.
TEST_F(DbTest, AddFieldAppendsAtTheEnd)
{
    db->createTable(partsDef());
    addPart("A");
    addPart("B");
    FieldDef extra;
    extra.name = "Colour";
    extra.type = FieldType::Text;
    extra.size = 20;
    extra.defaultValue = QString("white");
    db->addField("parts", extra);
    FieldDef seq;
    seq.name = "Seq";
    seq.type = FieldType::Counter;
    // ID is already the table's Counter. The same definition is accepted below once its type is
    // Long.
    EXPECT_DB_ERROR(db->addField("Parts", seq), K::Sql);  // one Counter per table
    seq.type = FieldType::Long;
    db->addField("Parts", seq);
    // Required with no default: SQLite cannot add it in place, the table is rebuilt.
    FieldDef must;
    must.name = "Must";
    must.type = FieldType::Long;
    must.required = true;
    EXPECT_DB_ERROR(db->addField("Parts", must), K::Required);  // rows exist without a value
    // With no rows left, there is none that would lack a value for the required field, so adding
    // it now succeeds.
    db->execute("DELETE FROM Parts WHERE Name = ?", {"B"});
    db->execute("DELETE FROM Parts WHERE Name = ?", {"A"});
    db->addField("Parts", must);
    const TableDef back = db->tableDef("Parts");
    ASSERT_EQ(back.fields.size(), 10);
    EXPECT_EQ(back.fields[7].name, "Colour");
    EXPECT_EQ(back.fields[7].size, 20);
    EXPECT_EQ(back.fields[8].type, FieldType::Long);
    EXPECT_EQ(back.fields[9].name, "Must");
    EXPECT_TRUE(back.fields[9].required);
    EXPECT_EQ(back.indexes.size(), 2);  // kept through the rebuild
    EXPECT_DB_ERROR(db->addField("Parts", extra), K::Sql);
    db->execute("INSERT INTO Parts (Name, Must) VALUES (?, ?)", {"C", 1});
    // A and B had 1 and 2. The sequence must be carried over when the table is rebuilt, as no row
    // is left to derive it from.
    EXPECT_EQ(db->lastInsertId(), 3);  // the key numbers of the deleted rows are not given again
    EXPECT_EQ(db->scalar("SELECT Colour FROM Parts").toString(), "white");
    // Counting the indexes does not show that they work: the one on Name must still be unique and
    // ignore case after the rebuild.
    EXPECT_DB_ERROR(db->execute("INSERT INTO Parts (Name, Must) VALUES (?, ?)", {"c", 2}), K::DuplicateKey);
}

TEST_F(DbTest, AddedFieldIsNullInOlderRowsAndDefaultInNewOnes)
{
    struct C { const char* name; FieldType type; QVariant dflt; bool required; QVariant older; QVariant newer; };
    const C cases[] = {
        {"Colour", FieldType::Text, QString("white"), false, QVariant(), QString("white")},
        {"Blank", FieldType::Text, QString(""), false, QVariant(), QString("")},
        {"Count", FieldType::Long, 5, false, QVariant(), 5},
        {"Flag", FieldType::Boolean, true, false, QVariant(), true},
        {"Rate", FieldType::Double, 1.5, false, QVariant(), 1.5},
        // a required field cannot hold Null: older rows take the default
        {"Kind", FieldType::Long, 7, true, 7, 7},
    };
    // Row A is there before the fields are added and row B comes after them. SQLite's own ADD
    // COLUMN would show the default in A too, so the layer has to keep the older rows Null itself.
    db->createTable(partsDef());
    addPart("A");
    for (const C& k : cases) {
        FieldDef f;
        f.name = k.name;
        f.type = k.type;
        f.size = k.type == FieldType::Text ? 20 : 0;
        f.allowZeroLength = true;
        f.defaultValue = k.dflt;
        f.required = k.required;
        db->addField("Parts", f);
    }
    // An expression default makes the table be rebuilt; the rule holds there too.
    FieldDef when;
    when.name = "Added";
    when.type = FieldType::Date;
    when.defaultValue = QString("=Now()");
    db->addField("Parts", when);
    addPart("B");
    for (const C& k : cases) {
        const QString sql = QStringLiteral("SELECT \"%1\" FROM Parts WHERE Name = ?").arg(k.name);
        const QVariant older = db->scalar(sql, {"A"}), newer = db->scalar(sql, {"B"});
        EXPECT_EQ(older.isNull(), k.older.isNull()) << k.name;
        if (!k.older.isNull())
            EXPECT_EQ(older.toString(), k.older.toString()) << k.name;
        // Needed for the Blank case: toString() gives an empty text for Null as well, so the
        // comparison below would pass without a default being applied.
        ASSERT_FALSE(newer.isNull()) << k.name;
        EXPECT_EQ(newer.toString(), k.newer.toString()) << k.name;
    }
    // The rebuild copies row A into the new table, and the copy must keep the field Null rather
    // than let Now() fill it in.
    EXPECT_TRUE(db->scalar("SELECT Added FROM Parts WHERE Name = ?", {"A"}).isNull());
    EXPECT_FALSE(db->scalar("SELECT Added FROM Parts WHERE Name = ?", {"B"}).isNull());
}

// Unlike other added fields, a Counter is not left Null in older rows: they are numbered from 1,
// so b gets 2. The sequence then starts after them, and the next row gets 3.
TEST_F(DbTest, AddedCounterNumbersExistingRows)
{
    TableDef t;
    t.name = "Plain";
    t.fields.resize(1);
    t.fields[0].name = "Code";
    t.fields[0].size = 5;
    db->createTable(t);
    db->execute("INSERT INTO Plain (Code) VALUES (?)", {"a"});
    db->execute("INSERT INTO Plain (Code) VALUES (?)", {"b"});
    FieldDef seq;
    seq.name = "Seq";
    seq.type = FieldType::Counter;
    db->addField("Plain", seq);
    EXPECT_EQ(db->scalar("SELECT Seq FROM Plain WHERE Code = ?", {"b"}).toInt(), 2);
    db->execute("INSERT INTO Plain (Code) VALUES (?)", {"c"});
    EXPECT_EQ(db->lastInsertId(), 3);
    EXPECT_EQ(db->tableDef("Plain").fields.last().type, FieldType::Counter);
}

TEST_F(DbTest, IndexesAndTablesChangeByName)
{
    db->createTable(partsDef());
    addPart("A", 1, 5);
    addPart("B", 2, 5);
    // Both rows have Qty 5, so a unique index cannot be built. The failed attempt must leave no
    // index behind; the later count of 3 is made up of PrimaryKey, Name and Qty.
    EXPECT_DB_ERROR(db->createIndex("Parts", IndexDef{"QtyU", {"Qty"}, false, true}), K::DuplicateKey);
    db->createIndex("Parts", IndexDef{"Qty", {"Qty"}, false, false});
    // Index names clash without regard to case, even when the fields differ.
    EXPECT_DB_ERROR(db->createIndex("Parts", IndexDef{"qty", {"Price"}, false, false}), K::Sql);
    db->renameTable("Parts", "Items");
    EXPECT_FALSE(db->tableExists("Parts"));
    TableDef d = db->tableDef("Items");
    EXPECT_EQ(d.indexes.size(), 3);
    db->dropIndex("Items", "QTY");
    EXPECT_DB_ERROR(db->dropIndex("Items", "Qty"), K::NoSuchIndex);
    // A rename that changes only the case. As names are looked up without regard to case, the new
    // name finds the table itself, and that must not be taken for a clash.
    db->renameTable("Items", "ITEMS");
    EXPECT_EQ(db->tableNames(), QStringList{"ITEMS"});
    db->execute("INSERT INTO ITEMS (Name) VALUES (?)", {"C"});
    // The counter goes on from 2 to 3 across both renames, so its state has to follow the table's
    // name.
    EXPECT_EQ(db->scalar("SELECT ID FROM ITEMS WHERE Name = ?", {"c"}).toInt(), 3);
    db->dropTable("items");
    EXPECT_TRUE(db->tableNames().isEmpty());
    EXPECT_DB_ERROR(db->dropTable("items"), K::NoSuchTable);
}

TEST_F(DbTest, FilesStayReadableBySqliteItself)
{
    db->createTable(partsDef());
    addPart("A");
    db->close();
    // Opens the file with the bare SQLite library, without anything this layer sets up on its
    // connections. The query neither sorts nor compares text, so it needs no collation beyond
    // SQLite's own.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT Name, Qty FROM Parts", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "A");
    // The statement goes first: sqlite3_close() refuses to close a connection that still has one.
    sqlite3_finalize(s);
    sqlite3_close(raw);
}

// A table's change stamp moves with every change of that table, also those
// the row hook cannot see, and stays put when other tables are created,
// filled or dropped (undo snapshots do that between two stores).
// Bound texts arrive as their UTF-8 reads, short and long alike.
TEST_F(DbTest, BoundTextsOfEveryLengthArriveWhole)
{
    db->execute(QStringLiteral("CREATE TABLE Texts (t TEXT)"));
    const QString cyrillic = QStringLiteral("Окно ");
    // The list tries the edges of a conversion from UTF-16 to UTF-8: null against empty, lengths
    // of 256 and 257, texts whose byte count is larger than their unit count (128 emoji are 256
    // units and 512 bytes), and halves of surrogate pairs, which have no valid UTF-8 form.
    const QString texts[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("a"),
        QString(256, QLatin1Char('x')),
        QString(257, QLatin1Char('y')),
        cyrillic.repeated(51) + QStringLiteral("ab"),  // 257 characters, twice as many bytes
        QStringLiteral("🎉").repeated(128),            // 256 UTF-16 units, four bytes a pair
        QStringLiteral("end") + QChar(0xD800),         // a lone surrogate at the end
        QChar(0xDC00) + QStringLiteral("start"),
    };
    for (const QString& t : texts) {
        db->execute(QStringLiteral("DELETE FROM Texts"));
        db->execute(QStringLiteral("INSERT INTO Texts (t) VALUES (?)"), {t.isNull() ? QVariant() : QVariant(t)});
        const QVariant back = db->scalar(QStringLiteral("SELECT t FROM Texts"));
        if (t.isNull()) {
            // The search below cannot be done for Null, since t = NULL is not true for any row in
            // SQL.
            EXPECT_TRUE(back.isNull());
            continue;
        }
        // Compared with Qt's own round trip through UTF-8, not with t: a lone surrogate does not
        // survive the encoding, so t itself would not match.
        EXPECT_EQ(back.toString(), QString::fromUtf8(t.toUtf8())) << t.size();
        // The same text bound in a condition must be encoded exactly as it was on insert, or a row
        // could not be found by its own value.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Texts WHERE t = ?"), {t}).toInt(), 1) << t.size();
    }
}

TEST_F(DbTest, ChangeStampMovesWithItsTableOnly)
{
    db->createTable(partsDef());
    db->execute(QStringLiteral("INSERT INTO Parts (Name, Qty) VALUES ('a', 1), ('b', 2)"));
    struct Case {
        const char* sql;
        bool moves;
    };
    // The statements run in order on one database and build on each other: Snap1 is made, filled,
    // emptied and dropped. SQLite's row hook is not called for a DELETE without WHERE that empties
    // the table at once, nor for a row that REPLACE removes, as the second REPLACE does with ID 1;
    // those changes have to be noticed in another way.
    const Case cases[] = {
        {"CREATE TABLE Snap1 AS SELECT * FROM Parts", false},
        {"INSERT INTO Snap1 SELECT * FROM Parts", false},
        {"DELETE FROM Snap1", false},
        {"DROP TABLE Snap1", false},
        {"CREATE TABLE Other (x INTEGER)", false},
        {"CREATE INDEX OtherX ON Other (x)", false},
        {"SELECT COUNT(*) FROM Parts", false},
        {"UPDATE Parts SET Qty = 3 WHERE Name = 'a'", true},
        {"DELETE FROM Parts WHERE Name = 'b'", true},
        {"DELETE FROM Parts", true},
        {"REPLACE INTO Parts (ID, Name) VALUES (1, 'c')", true},
        {"INSERT OR REPLACE INTO Parts (ID, Name) VALUES (1, 'd')", true},
        {"ALTER TABLE Parts ADD COLUMN Extra INTEGER", true},
        {"CREATE INDEX PartsQty ON Parts (Qty)", true},
        {"DROP INDEX PartsQty", true},
        {"PRAGMA user_version = 7", true},  // what a pragma changes is not known
        {"DROP TABLE Other", false},
    };
    for (const Case& c : cases) {
        // Taken anew for each statement, so each is judged by its own effect. The differing
        // spelling here and below also checks that the name is looked up without regard to case.
        const TableStamp before = db->changeStamp(QStringLiteral("parts"));
        db->execute(QString::fromLatin1(c.sql));
        EXPECT_EQ(!(db->changeStamp(QStringLiteral("Parts")) == before), c.moves) << c.sql;
    }
    // Dropping the table itself and making it again is a change of it.
    const TableStamp before = db->changeStamp(QStringLiteral("Parts"));
    // The new table must not come back to a stamp already given out, or whoever kept the old one
    // would take the table for unchanged.
    db->execute(QStringLiteral("DROP TABLE Parts"));
    db->createTable(partsDef());
    EXPECT_FALSE(db->changeStamp(QStringLiteral("Parts")) == before);
}

// A connection that has changed nothing yet answers its stamps without the
// schema; its first change of a table, under any spelling, must still move
// that table's stamp and leave the others'.
TEST_F(DbTest, ChangeStampOfAFreshConnectionMovesAtItsFirstChange)
{
    db->createTable(partsDef());
    db->execute(QStringLiteral("CREATE TABLE Other (x INTEGER)"));
    // Closed so that each case below opens a connection of its own, which has made no change yet.
    db->close();
    struct Case {
        const char* sql;
        const char* asked;
        bool moves;
    };
    const Case cases[] = {
        {"INSERT INTO Other (x) VALUES (1)", "Parts", false},
        {"INSERT INTO Parts (Name, Qty) VALUES ('a', 1)", "PARTS", true},
        {"UPDATE PARTS SET Qty = 2", "parts", true},
        {"CREATE TABLE Third (y INTEGER)", "Parts", false},
        {"PRAGMA user_version = 3", "Parts", true},
    };
    for (const Case& c : cases) {
        // The file is shared by the cases even though the connections are not: the row inserted by
        // the second case is what the UPDATE in the third changes.
        auto fresh = Database::open(path);
        const TableStamp before = fresh->changeStamp(QString::fromLatin1(c.asked));
        EXPECT_EQ(before, fresh->changeStamp(QStringLiteral("Parts"))) << c.sql;  // spelling does not matter
        fresh->execute(QString::fromLatin1(c.sql));
        EXPECT_EQ(!(fresh->changeStamp(QString::fromLatin1(c.asked)) == before), c.moves) << c.sql;
    }
}

// Definitions are kept between calls: every way a table can change shows in
// the next definition read, also after a change that was rolled back.
TEST_F(DbTest, TableDefinitionFollowsEveryChange)
{
    FieldDef extra;
    extra.name = QStringLiteral("Extra");
    extra.type = FieldType::Long;
    const QStringList parts = {"ID", "Name", "Price", "Active", "Note", "Made", "Qty"};
    // Each case holds one way to change Parts and what its definition must show afterwards. The
    // change gets both the connection and the path, so that it can also be made through a second
    // connection, where nothing passes through the one that keeps the definition.
    const struct {
        const char* name;
        std::function<void(Database&, const QString&)> change;
        QStringList fields;
        int indexes;
    } cases[] = {
        {"field added", [&](Database& d, const QString&) { d.addField("Parts", extra); }, parts + QStringList{"Extra"}, 2},
        {"column added by a statement",
         [](Database& d, const QString&) { d.execute("ALTER TABLE Parts ADD COLUMN Extra INTEGER"); },
         parts + QStringList{"Extra"}, 2},
        {"index added",
         [](Database& d, const QString&) { d.createIndex("Parts", IndexDef{"ByQty", {"Qty"}, false, false}); }, parts, 3},
        {"index dropped", [](Database& d, const QString&) { d.dropIndex("Parts", "Name"); }, parts, 1},
        {"field added by another connection",
         [&](Database&, const QString& p) { Database::open(p)->addField("Parts", extra); }, parts + QStringList{"Extra"},
         2},
        {"a change rolled back, then another",
         [](Database& d, const QString&) {
             {
                 // Reading the definition inside the transaction gets the one with Gone kept.
                 // SQLite's schema version is rolled back too, and the next ALTER raises it to the
                 // same number again, so a definition kept by that number alone would show Gone in
                 // place of Extra.
                 auto tx = d.transaction();
                 d.execute("ALTER TABLE Parts ADD COLUMN Gone INTEGER");
                 EXPECT_EQ(d.tableDef("Parts").fields.last().name, "Gone");
                 tx.rollback();
             }
             EXPECT_EQ(d.tableDef("Parts").fields.size(), 7);
             d.execute("ALTER TABLE Parts ADD COLUMN Extra INTEGER");
         },
         parts + QStringList{"Extra"}, 2},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Every case starts from a new table, so a column or index from an earlier one cannot
        // affect the result.
        if (db->tableExists("Parts"))
            db->dropTable("Parts");
        db->createTable(partsDef());
        // Besides checking the start, this read makes sure a definition is already kept when the
        // change comes. Without it, a stale one could not show up.
        ASSERT_EQ(db->tableDef("Parts").fields.size(), parts.size());
        tc.change(*db, path);
        const TableDef d = db->tableDef("Parts");
        QStringList names;
        for (const FieldDef& f : d.fields)
            names << f.name;
        EXPECT_EQ(names, tc.fields);
        EXPECT_EQ(d.indexes.size(), tc.indexes);
    }
}
