// The store exchange: documents copied whole between two store databases,
// deleted on either side, and a new exchange database from the template.

#include "store_fixture.h"

#include "platform/db/write_fault.h"
#include "platform/files/atomic_file.h"
#include "store/exchange/store_exchange.h"
#include "support/killed_writes.h"
#include "support/owner_marks.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>

namespace vx::store::test {
namespace store_exchange_test {

// Gives every test a current store at path, a second empty store and a template, all in one
// folder, plus a model whose two callbacks only record what they were given.
class StoreExchangeTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base comes first: folder and path, used by the rest of the setup, are its members.
        StoreFixture::SetUp();
        otherPath = folder.filePath(QStringLiteral("Store_2026_3_5_9-7-4.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, otherPath);
        QDir(folder.path()).mkpath(QStringLiteral("Util"));
        templatePath = folder.filePath(QStringLiteral("Util/stock.tmp"));
        // The template is an ordinary empty store database; only its extension differs.
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, templatePath);
        model = std::make_unique<StoreExchangeModel>(
            path, [this](const QString& p, bool allow, bool silent) {
                // Each call is kept as file name, allow and silent, with the flags as 0 or 1, so a
                // plain opening reads "name.mdb 0 0".
                gated << QStringLiteral("%1 %2 %3").arg(QFileInfo(p).fileName()).arg(allow).arg(silent);
                return QStringLiteral("store");
            },
            [this](const QString& q) {
                asked << q;
                // Read through this at the time of the question, so a test can change answer
                // between two calls on the same model.
                return answer;
            });
    }
    // Zero switches the write fault off, so a test that ends with it armed does not make the
    // writes of the next test fail.
    void TearDown() override { vx::db::failNthWrite(0); }

    // Writes a document straight into the tables, without the model. The date takes the last digit
    // of n as its day, so 9 gives 09.03.2026; keep n from 1 to 9, as 10 would give day 00. The
    // deletion mark goes on the header and on its lines alike.
    static void doc(vx::db::Database& d, DocKind kind, int32_t n, int16_t del, std::initializer_list<const char*> items)
    {
        DocHeader h;
        h.number = n;
        h.Date = QStringLiteral("0%1.03.2026").arg(n % 10);
        h.comment = QStringLiteral("doc %1").arg(n);
        h.del_flag = del;
        insertHeader(d, kind, h);
        for (const char* i : items)
            insertLine(d, kind, {n, QString::fromUtf8(i), 2, 1.5, QStringLiteral("m"), del});
    }
    // Turns all tables into a list with one text per row, "table:cell|cell", so two states of a
    // database can be compared with a single EXPECT_EQ. It opens the file read-only, as taking the
    // dump must not change what is compared.
    static QStringList dumpOf(const QString& p)
    {
        auto d = vx::db::Database::open(p, vx::db::Database::OpenMode::ReadOnly);
        QStringList out;
        for (const QString& t : d->tableNames()) {
            QStringList cols;
            for (const vx::db::FieldDef& f : d->tableDef(t).fields)
                cols << vx::db::sqlName(f.name);
            cols.sort(Qt::CaseInsensitive);  // by name: the column order may differ
            // Rows come in rowid order, so the dump also notices a row that moved, not just one
            // that changed.
            auto rs = d->openRecordset(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(cols.join(u','), vx::db::sqlName(t)),
                                       vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    cells << rs->value(i).toString();
                out << t + u':' + cells.join(u'|');
            }
        }
        return out;
    }
    // A list that was refused comes out empty here, just like a side without documents. Where the
    // difference matters, check has_value() on list() itself.
    QStringList texts(ExchangeSide side)
    {
        QStringList out;
        for (const ExchangeEntry& e : model->list(side).value_or(QList<ExchangeEntry>{}))
            out << e.text;
        return out;
    }
    // Rebuilds a table of a database with its columns in reverse order, or
    // without one column.
    static void reshape(const QString& p, const QString& table, const QString& drop = QString())
    {
        auto d = vx::db::Database::open(p);
        // The definition has to be read before the table is dropped, as the new table is made from
        // it.
        vx::db::TableDef def = d->tableDef(table);
        std::reverse(def.fields.begin(), def.fields.end());
        def.fields.erase(std::remove_if(def.fields.begin(), def.fields.end(),
                                        [&](const vx::db::FieldDef& f) { return f.name == drop; }),
                         def.fields.end());
        // The rows go with the old table and are not put back. Reshape a table while it is empty,
        // or take the dump to compare with afterwards.
        d->dropTable(table);
        d->createTable(def);
    }

    QString otherPath, templatePath;
    std::unique_ptr<StoreExchangeModel> model;
    // What the callbacks saw, in order of the calls: gated for openings, asked for questions to
    // the user.
    QStringList gated, asked;
    // The user's reply to each question; yes unless a test sets it otherwise.
    bool answer = true;
};

TEST_F(StoreExchangeTest, CopyBothWaysKeepsRowsAndPostsNothing)
{
    // Stock for item A, which the copied documents name. The same 7 and 1.5 x 3 are expected at
    // the end, which shows that a copied document is not posted.
    addItem("A", 1, 7);
    addRemnant("A", 1.5, 3);
    // NOT_THERE was never added as an item. Its line must be copied all the same, so document 1
    // arrives with two lines.
    doc(*db, DocKind::In, 1, 0, {"A", "NOT_THERE"});
    doc(*db, DocKind::In, 2, 1, {"A"});  // marked for deletion: copied with its mark
    doc(*db, DocKind::In, 3, 0, {"A"});
    {
        auto other = vx::db::Database::open(otherPath);
        doc(*other, DocKind::In, 3, 0, {"B"});  // a number the target holds
        doc(*other, DocKind::In, 9, 0, {"B"});
        // a line left without a header stays, the copied ones join it
        insertLine(*other, DocKind::In, {2, QStringLiteral("orphan"), 1, 1, QStringLiteral("m"), 0});
    }
    EXPECT_FALSE(model->list(ExchangeSide::Other).has_value());  // none open yet
    ASSERT_TRUE(model->openOther(otherPath));
    EXPECT_EQ(gated, QStringList{"Store_2026_3_5_9-7-4.mdb 0 0"});
    EXPECT_EQ(texts(ExchangeSide::Current), (QStringList{"1 - 01.03.2026", "2 - 02.03.2026", "3 - 03.03.2026"}));

    // Taken after openOther, so the later comparison covers the copy alone.
    const QStringList currentBefore = dump();
    // 5 was deleted since the list was shown: gone, not taken by the target
    ExchangeOutcome r = model->copy(ExchangeSide::Current, {1, 3, 5, 2});
    // Done covers the call as a whole, even when some documents were not copied; the three lists
    // tell what became of each number. Of 1, 3, 5 and 2, the target holds 3 and the source lacks
    // 5, so 1 and 2 are left as done, in the order asked.
    EXPECT_EQ(r.status, ExchangeStatus::Done);
    EXPECT_EQ(r.done, (QList<int32_t>{1, 2}));
    EXPECT_EQ(r.refused, QList<int32_t>{3});
    EXPECT_EQ(r.gone, QList<int32_t>{5});
    EXPECT_EQ(dump(), currentBefore);  // the source is only read
    // The copied documents follow those already there: the list is not sorted by number.
    EXPECT_EQ(texts(ExchangeSide::Other), (QStringList{"3 - 03.03.2026", "9 - 09.03.2026", "1 - 01.03.2026", "2 - 02.03.2026"}));
    {
        auto other = vx::db::Database::open(otherPath);
        EXPECT_EQ(readHeader(*other, DocKind::In, 2)->del_flag, 1);
        EXPECT_EQ(readLines(*other, DocKind::In, 1).size(), 2);
        // One copied line and the orphan that was waiting under number 2.
        EXPECT_EQ(readLines(*other, DocKind::In, 2).size(), 2);
        // The refused document keeps its own line B; nothing of the source's 3 was mixed into it.
        EXPECT_EQ(readLines(*other, DocKind::In, 3).first().nom_N, "B");
    }

    // back the other way: only 9 is new; stock stays as it was
    r = model->copy(ExchangeSide::Other, {9, 1});
    // Number 1 is now on both sides after the first copy, so it is refused in this direction.
    EXPECT_EQ(r.done, QList<int32_t>{9});
    EXPECT_EQ(r.refused, QList<int32_t>{1});
    EXPECT_EQ(colAll("A"), 7);
    EXPECT_EQ(remnants("A"), QStringList{"1.5 x 3"});
    EXPECT_EQ(readLines(*db, DocKind::In, 9).first().nom_N, "B");
    // A document brings its lines but not the items they name, so B stays unknown in the current
    // store.
    EXPECT_FALSE(readNomen(*db, "B").has_value());

    // the outgoing kind lists its own table
    model->setKind(DocKind::Out);
    EXPECT_TRUE(texts(ExchangeSide::Current).isEmpty());
}

TEST_F(StoreExchangeTest, ColumnsMatchByNameAndMissingOnesRefuse)
{
    doc(*db, DocKind::In, 1, 0, {"A"});
    // Both tables are still empty here, so the rebuild loses no rows.
    reshape(otherPath, "doc_in_h");
    reshape(otherPath, "doc_in_list");
    ASSERT_TRUE(model->openOther(otherPath));
    ExchangeOutcome r = model->copy(ExchangeSide::Current, {1});
    ASSERT_EQ(r.status, ExchangeStatus::Done) << r.message.toStdString();
    {
        auto other = vx::db::Database::open(otherPath);
        // read by name: the reshaped tables hold their columns in another order
        EXPECT_EQ(other->scalar("SELECT comment FROM doc_in_h WHERE doc_in_N = 1").toString(), "doc 1");
        // In SQL, joining with a NULL gives NULL, so this text also proves that the empty profil
        // arrived as an empty text. Without a WHERE it relies on document 1 being the sole header.
        EXPECT_EQ(other->scalar("SELECT Date || '|' || profil || '|' || del_flag FROM doc_in_h").toString(), "01.03.2026||0");
        EXPECT_EQ(other->scalar("SELECT nom_N || '|' || Col || '|' || razm || '|' || cod_m FROM doc_in_list").toString(),
                  "A|2.0|1.5|m");
    }
    // a round trip changes nothing
    const QStringList before = dump();
    // The document now exists only on the other side, so the copy back has to restore it from
    // there.
    EXPECT_EQ(model->remove(ExchangeSide::Current, {1}).status, ExchangeStatus::Done);
    EXPECT_EQ(model->copy(ExchangeSide::Other, {1}).done, QList<int32_t>{1});
    QStringList after = dump();
    EXPECT_EQ(after.size(), before.size());
    // Rows put back may stand in another order, so they are compared as sets. A set hides
    // duplicates, which is why the sizes are compared first.
    EXPECT_EQ(QSet<QString>(after.begin(), after.end()), QSet<QString>(before.begin(), before.end()));

    // This also empties the header table on the other side, so the dump to compare with is taken
    // after it.
    reshape(otherPath, "doc_in_h", "profil");
    doc(*db, DocKind::In, 2, 0, {"A"});
    const QStringList otherBefore = dumpOf(otherPath);
    r = model->copy(ExchangeSide::Current, {2});
    // A column with no counterpart refuses the whole copy before anything is written, rather than
    // dropping its value, and the message names the column.
    EXPECT_EQ(r.status, ExchangeStatus::Refused);
    EXPECT_TRUE(r.message.contains("profil")) << r.message.toStdString();
    EXPECT_EQ(dumpOf(otherPath), otherBefore);
}

TEST_F(StoreExchangeTest, OtherKindsAndVersionsAreRefused)
{
    // A way to make a good store unacceptable. The first two change the rows of propertis that
    // hold the version and the kind; the last replaces the whole file with text.
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
    } cases[] = {
        {"older version", [](const QString& p) { vx::db::Database::open(p)->execute("UPDATE propertis SET Value = '8' WHERE id = 2"); }},
        {"another kind", [](const QString& p) { vx::db::Database::open(p)->execute("UPDATE propertis SET Value = 'Vexlanv17' WHERE id = 1"); }},
        {"not a database", [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("not a database at all");
         }},
    };
    // A document that could be copied, so the refusal below is due to the other database and not
    // to an empty request.
    doc(*db, DocKind::In, 1, 0, {"A"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = folder.filePath(QStringLiteral("spoilt_%1.mdb").arg(QString::fromUtf8(c.name).replace(' ', '_')));
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, p);
        // No gate is given, and the question is always answered yes, so a refused delete cannot be
        // mistaken for a declined one.
        StoreExchangeModel m(path, {}, [](const QString&) { return true; });
        ASSERT_TRUE(m.openOther(p));
        // Spoilt only after it was opened: list, copy and remove must each check the file again
        // instead of relying on the check made by openOther.
        c.spoil(p);
        // Raw bytes are compared because the text file cannot be dumped as a database.
        const QByteArray bytes = [&] { QFile f(p); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QString why;
        EXPECT_FALSE(m.list(ExchangeSide::Other, &why).has_value());
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(m.copy(ExchangeSide::Current, {1}).status, ExchangeStatus::Refused);
        EXPECT_EQ(m.remove(ExchangeSide::Other, {1}).status, ExchangeStatus::Refused);
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), bytes);
        // A model that has not seen the file while it was good must refuse it at the opening
        // itself.
        StoreExchangeModel fresh(path, {}, {});
        EXPECT_FALSE(fresh.openOther(p));
    }
}

TEST_F(StoreExchangeTest, EveryFailedWriteLeavesBothDatabases)
{
    doc(*db, DocKind::Out, 1, 0, {"A", "B"});
    doc(*db, DocKind::Out, 2, 0, {"A"});
    {
        auto other = vx::db::Database::open(otherPath);
        // Numbers 5 and 6 do not clash with 1 and 2, so no copy is refused and each step finishes
        // with two documents done.
        doc(*other, DocKind::Out, 5, 0, {"C", "D"});
        doc(*other, DocKind::Out, 6, 0, {"C"});
    }
    model->setKind(DocKind::Out);
    ASSERT_TRUE(model->openOther(otherPath));
    // The order matters, as each step works on what the one before left: after both copies each
    // side holds 1, 2, 5 and 6, and the deletes then take two from each.
    struct Step {
        const char* name;
        std::function<ExchangeOutcome()> run;
    } steps[] = {
        {"copy >", [&] { return model->copy(ExchangeSide::Current, {1, 2}); }},
        {"copy <", [&] { return model->copy(ExchangeSide::Other, {5, 6}); }},
        {"delete left", [&] { return model->remove(ExchangeSide::Current, {1, 2}); }},
        {"delete right", [&] { return model->remove(ExchangeSide::Other, {5, 6}); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const QStringList left = dumpOf(path);
        const QStringList right = dumpOf(otherPath);
        // Fails the first write, then the second and so on, until n is past the last write and the
        // step succeeds. Every failed run must leave both sides as they were, so the next run
        // starts from the same state and the two dumps can be taken once per step.
        for (int64_t n = 1;; ++n) {
            SCOPED_TRACE(n);
            vx::db::failNthWrite(n);
            const ExchangeOutcome r = s.run();
            // Disarmed at once, so the fault cannot reach anything but the step itself.
            vx::db::failNthWrite(0);
            if (r.status == ExchangeStatus::Done) {
                EXPECT_EQ(r.done.size(), 2);
                // Success at n = 3 or later means that at least two runs did fail; a fault that
                // never struck would end the loop at n = 1.
                EXPECT_GT(n, 2);
                break;
            }
            // Stops the test if a step keeps failing for a reason other than the fault, as the
            // loop has no end of its own.
            ASSERT_LT(n, 50);
            EXPECT_EQ(r.status, ExchangeStatus::Failed);
            EXPECT_FALSE(r.message.isEmpty());
            EXPECT_EQ(dumpOf(path), left);
            EXPECT_EQ(dumpOf(otherPath), right);
        }
    }
}

TEST_F(StoreExchangeTest, DeleteAsksOnceAndTouchesNoStock)
{
    addItem("A", 1, 7);
    addRemnant("A", 1.5, 3);
    doc(*db, DocKind::In, 1, 0, {"A"});
    doc(*db, DocKind::In, 2, 0, {"A"});
    answer = false;
    const QStringList before = dump();
    EXPECT_EQ(model->remove(ExchangeSide::Current, {1, 2}).status, ExchangeStatus::Declined);
    EXPECT_EQ(dump(), before);
    answer = true;
    // 44 does not exist. It is still named in the question and does not keep the other two from
    // being deleted.
    const ExchangeOutcome r = model->remove(ExchangeSide::Current, {1, 2, 44});
    EXPECT_EQ(r.status, ExchangeStatus::Done);
    EXPECT_EQ(asked, (QStringList{"1, 2", "1, 2, 44"}));
    EXPECT_TRUE(readHeaders(*db, DocKind::In).isEmpty());
    // The lines must go together with their headers, or they would stay as orphans.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM doc_in_list").toInt(), 0);
    EXPECT_EQ(colAll("A"), 7);
    EXPECT_EQ(remnants("A"), QStringList{"1.5 x 3"});
    // the other side without a database is refused
    EXPECT_EQ(model->remove(ExchangeSide::Other, {1}).status, ExchangeStatus::Refused);
    EXPECT_EQ(model->copy(ExchangeSide::Current, {1}).status, ExchangeStatus::Refused);
}

TEST_F(StoreExchangeTest, NewExchangeDatabase)
{
    // Month, day and time are written without leading zeros: 5 March, 09:07:04 becomes 3_5_9-7-4.
    EXPECT_EQ(StoreExchangeModel::defaultNewName("/arch", QDateTime(QDate(2017, 3, 5), QTime(9, 7, 4))),
              "/arch/Store_2017_3_5_9-7-4.mdb");
    // Only what follows the last dot of the file name is replaced, so x.y.z becomes x.y.mdb; a
    // name without a dot gets the extension added.
    const struct {
        const char* chosen;
        const char* result;
    } names[] = {
        {"/a/b/new", "/a/b/new.mdb"},
        {"/a/b/new.txt", "/a/b/new.mdb"},
        {"/a/b/new.mdb", "/a/b/new.mdb"},
        {"/a/v1.2/new", "/a/v1.2/new.mdb"},  // a dot in a folder name stays
        {"/a/b/x.y.z", "/a/b/x.y.mdb"},
    };
    for (const auto& n : names)
        EXPECT_EQ(StoreExchangeModel::withMdbExtension(n.chosen), n.result) << n.chosen;

    QString why;
    // a cancelled dialog cancels
    EXPECT_FALSE(model->newDatabase(QString(), templatePath, &why));
    // No message is set for a cancel, unlike the refusals below, so there is nothing to show the
    // user.
    EXPECT_TRUE(why.isEmpty());
    EXPECT_TRUE(model->otherPath().isEmpty());
    // an existing file is never overwritten
    const QStringList otherBefore = dumpOf(otherPath);
    EXPECT_FALSE(model->newDatabase(otherPath, templatePath, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(dumpOf(otherPath), otherBefore);
    // a missing template
    EXPECT_FALSE(model->newDatabase(folder.filePath("x.mdb"), folder.filePath("Util/none.tmp"), &why));
    // The failed attempt must not leave an empty or partial target behind.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("x.mdb")));

    gated.clear();
    ASSERT_TRUE(model->newDatabase(folder.filePath("fresh.doc"), templatePath, &why)) << why.toStdString();
    // The chosen fresh.doc was turned into fresh.mdb, and the new database became the other side
    // without a separate openOther.
    EXPECT_EQ(model->otherPath(), folder.filePath("fresh.mdb"));
    ASSERT_EQ(gated.size(), 1);
    // Both flags are set for a new database, where openOther passes 0 for each.
    EXPECT_TRUE(gated.first().endsWith(" 1 1"));
    ASSERT_TRUE(model->list(ExchangeSide::Other).has_value());
    EXPECT_TRUE(model->list(ExchangeSide::Other)->isEmpty());
    // no temporary file is left behind
    EXPECT_EQ(QDir(folder.path()).entryList({".store-new-*"}, QDir::Files | QDir::Hidden), QStringList{});
}

// A new database on a full or nearly full disk (room for the template's
// bytes, none for its first opening): nothing stays, and the user reads that
// the disk is full by the name of the database asked for, never the
// template's nor the temporary copy's. With room again it is made.
TEST_F(StoreExchangeTest, ANewDatabaseOnAFullDiskIsToldByItsOwnName)
{
    // Rounded up to whole blocks of 4096 bytes, as a file takes them on disk: 5000 bytes count as
    // 8192, while 8192 stay 8192.
    const qint64 templateBlocks = (QFileInfo(templatePath).size() + 4095) / 4096 * 4096;
    for (const qint64 free : {qint64(0), templateBlocks}) {
        SCOPED_TRACE(free);
        const QString full = folder.filePath(QStringLiteral("disk"));
        vx::test::SmallDisk disk(full, 2 * 1024 * 1024);
        // Not every machine lets the test mount a disk; there it is skipped, not failed.
        if (!disk.mounted())
            GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
        ASSERT_TRUE(disk.leaveFree(free)) << disk.freeBytes();
        const QString target = QDir(full).filePath(QStringLiteral("Store_2026_3_5_%1.mdb").arg(free));
        // Empty in the first pass; in the second it is the database made at the end of the first,
        // which a failure must not replace.
        const QString otherBefore = model->otherPath();
        QString why;
        EXPECT_FALSE(model->newDatabase(target, templatePath, &why));
        EXPECT_EQ(why, vx::files::noRoomMessage(target));
        EXPECT_EQ(vx::db::lastStorageFailure().message(), vx::files::noRoomMessage(target));
        EXPECT_EQ(model->otherPath(), otherBefore);
        QStringList left = QDir(full).entryList(QDir::Files | QDir::Hidden);
        // The filler is the test's own file, which takes up the space, so it does not count as a
        // leftover.
        left.removeAll(vx::test::SmallDisk::fillerName());
        EXPECT_EQ(left, QStringList()) << left.join(u',').toStdString();

        // Without the filler there is room again. The same target is used on purpose: a remnant of
        // the failed attempt would get it refused as an existing file.
        ASSERT_TRUE(QFile::remove(QDir(full).filePath(vx::test::SmallDisk::fillerName())));
        ASSERT_TRUE(model->newDatabase(target, templatePath, &why)) << why.toStdString();
        EXPECT_EQ(model->otherPath(), target);
    }
}

TEST_F(StoreExchangeTest, ANewDatabaseRemovesWhatAKilledOneLeft)
{
    // A template-sized copy with its journals, as a run killed while making
    // a new database leaves it, and one that a live process still makes.
    const QString ended = QStringLiteral(".store-new-") + vx::test::goneOwnerMark() + QStringLiteral("-0a1b.tmp");
    // Carries the mark of the running test process, so its owner counts as alive and the file must
    // be left alone.
    const QString live = QStringLiteral(".store-new-") + vx::files::ownerMark() + QStringLiteral("-2c3d.tmp");
    for (const QString& name : QStringList{ended, ended + "-wal", ended + "-shm", live, live + "-wal"}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    gated.clear();
    QString why;
    ASSERT_TRUE(model->newDatabase(folder.filePath("fresh.mdb"), templatePath, &why)) << why.toStdString();
    // The ended copy went with both its journals; the live one kept its own.
    EXPECT_EQ(QDir(folder.path()).entryList({".store-new-*"}, QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{live, live + "-wal"}));
    // Its own copy was marked as this process's while it was made.
    ASSERT_EQ(gated.size(), 1);
    // The text before the first space is the file name the gate was given. It carries an owner
    // mark, so the gate saw the temporary copy and not fresh.mdb.
    EXPECT_EQ(vx::files::ownerOf(gated.first().section(u' ', 0, 0)), vx::files::Owner::Alive) << gated.first().toStdString();
}

// Killed at any write of a new database, the chosen folder holds it whole or
// not at all, and nothing of the killed run that the next new database there
// does not remove; what is not the exchange's own stays.
TEST_F(StoreExchangeTest, KilledAtAnyWriteANewDatabaseLeavesNothingTheNextOneDoesNotRemove)
{
    // A folder of its own, so the full listing below holds nothing from the fixture.
    const QString there = folder.filePath(QStringLiteral("Exchange"));
    ASSERT_TRUE(QDir().mkpath(there));
    // Names close to the exchange's own, a lock file for the very database and a .tmp file, which
    // the cleaning must not take.
    const QStringList others{QStringLiteral(".~lock.Store_2026_3_5_9-7-4.mdb#"), QStringLiteral("stock.tmp")};
    vx::test::writeFilesIn(there, others, "not the exchange's");
    const QString first = QDir(there).filePath(QStringLiteral("Store_2026_3_5_9-7-4.mdb"));
    const QString next = QDir(there).filePath(QStringLiteral("Store_2026_3_5_9-8-11.mdb"));
    QString why;
    const int kills = vx::test::killAtEachWrite([&] { model->newDatabase(first, templatePath, &why); }, [&](int) {
        QStringList expected = others;
        expected << QFileInfo(next).fileName();
        // Both outcomes are allowed, depending on where the kill fell, but a file under the final
        // name must be a complete store database.
        if (QFileInfo::exists(first)) {
            expected << QFileInfo(first).fileName();
            EXPECT_TRUE(StoreExchangeModel::isStoreDatabase(first, &why)) << why.toStdString();
        }
        ASSERT_TRUE(model->newDatabase(next, templatePath, &why)) << why.toStdString();
        EXPECT_EQ(vx::test::fileNamesIn(there), vx::test::sortedNames(expected));
        // Both are removed before the next kill, since a file left under either name would get the
        // next new database refused.
        vx::test::removeDatabaseFile(first);
        vx::test::removeDatabaseFile(next);
    });
    // With no kill at all the checks above would not have run, and the test would pass without
    // having shown anything.
    EXPECT_GE(kills, 1);
}

}  // namespace store_exchange_test
}  // namespace vx::store::test
