// Copying a database into another of its kind: every kind from the current
// version, an older layout and a Jet file, into targets that take it and
// targets that refuse it; the lines the conversion builds, found in the
// copied rows; a write failing at any point.

#include "admin/copy_conversions.h"
#include "admin/database_copy.h"

#include "admin_fixture.h"
#include "common/language_texts.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "database_files.h"
#include "support/child_process.h"
#include "support/test_paths.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace dbcopytest {

using vx::admin::CopyOutcome;
using vx::database::DbKind;

using namespace dbfiles;

class DatabaseCopy : public ::testing::Test {
protected:
    vx::test::TempProgramFolder folder;
    QByteArray savedHome;
    vx::admin::CopyServices services;

    void SetUp() override
    {
        // quorbit10 keeps its log in its program folder: this test's own.
        savedHome = qgetenv("VEXLAN_HOME");
        qputenv("VEXLAN_HOME", folder.path().toUtf8());
        services.converterProgram = vx::test::appsDir() + QStringLiteral("/quorbit10");
        services.tempRoot = folder.filePath(QStringLiteral("tmp"));
        QDir().mkpath(services.tempRoot);
    }
    void TearDown() override
    {
        vx::db::failNthWrite(0);
        if (savedHome.isEmpty())
            qunsetenv("VEXLAN_HOME");
        else
            qputenv("VEXLAN_HOME", savedHome);
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    // The temporary folder holds nothing once a copy has ended.
    QStringList leftovers() const { return QDir(services.tempRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};


TEST_F(DatabaseCopy, EveryKindFromEverySourceIntoEveryTarget)
{
    enum class Source { Current, Older, Jet };
    enum class Target { Empty, Clean, DuplicateKey, MissingTable };
    const QList<DbKind> kinds = {DbKind::Catalog, DbKind::Offers, DbKind::Glazing, DbKind::Store};
    for (DbKind kind : kinds)
        for (Source src : {Source::Current, Source::Older, Source::Jet})
            for (Target tgt : {Target::Empty, Target::Clean, Target::DuplicateKey, Target::MissingTable}) {
                // A conversion runs the converter's program: the older sources take the
                // targets that tell something of their own (an empty one is the clean one).
                if (src != Source::Current && tgt == Target::Empty)
                    continue;
                const QString tag = QStringLiteral("%1/%2/%3").arg(kindName(kind)).arg(int(src)).arg(int(tgt));
                SCOPED_TRACE(tag.toStdString());
                const Probe probe = probeOf(kind);
                const QString dir = path(tag);
                QDir().mkpath(dir);
                const QString source = dir + QStringLiteral("/source.mdb");
                const QString target = dir + QStringLiteral("/target.mdb");
                const QVariant sourceKey = probe.value;
                const QVariant otherKey = probe.value.typeId() == QMetaType::Int ? QVariant(2) : QVariant("OTHER");
                if (src == Source::Current) {
                    makeDb(source, kind, 17, currentMarker(kind), "17", [&](auto& db) { addProbe(db, kind, sourceKey); });
                } else {
                    const QString older = src == Source::Jet ? dir + QStringLiteral("/older.sqlite") : source;
                    makeDb(older, kind, 6, oldMarker(kind), "6", [&](auto& db) { addProbe(db, kind, sourceKey); });
                    if (src == Source::Jet)
                        ASSERT_TRUE(vx::testjet::writeJetFile(source, vx::testjet::jetTablesOf(older)));
                }
                makeDb(target, kind, 17, currentMarker(kind), "17", [&](auto& db) {
                    if (tgt == Target::Clean)
                        addProbe(db, kind, otherKey);
                    if (tgt == Target::DuplicateKey)
                        addProbe(db, kind, sourceKey);
                    if (tgt == Target::MissingTable)
                        db.dropTable(probe.table);
                });
                const QByteArray sourceBytes = [&] {
                    QFile f(source);
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                }();
                const QString before = contents(target);

                const CopyOutcome out = vx::admin::copyDatabaseInto(kind, source, target, services);

                QFile f(source);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), sourceBytes) << "the source is never written";
                EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
                switch (tgt) {
                case Target::Empty:
                case Target::Clean:
                    ASSERT_EQ(out.status, CopyOutcome::Status::Copied) << out.description.toStdString();
                    EXPECT_EQ(out.rowsOf(probe.table), 1);
                    EXPECT_EQ(count(target, probe.table), tgt == Target::Clean ? 2 : 1);
                    EXPECT_TRUE(scalar(target,
                                       QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                           .arg(vx::db::sqlName(probe.table), vx::db::sqlName(probe.key)),
                                       {sourceKey})
                                    .isValid());
                    break;
                case Target::DuplicateKey:
                    EXPECT_EQ(out.status, CopyOutcome::Status::Refused);
                    EXPECT_TRUE(out.description.contains(probe.table)) << out.description.toStdString();
                    EXPECT_TRUE(out.description.contains(sourceKey.toString())) << out.description.toStdString();
                    EXPECT_EQ(contents(target), before);
                    break;
                case Target::MissingTable:
                    EXPECT_EQ(out.status, CopyOutcome::Status::Refused);
                    EXPECT_TRUE(out.description.contains(probe.table)) << out.description.toStdString();
                    EXPECT_TRUE(out.description.contains(target)) << out.description.toStdString();
                    EXPECT_EQ(contents(target), before);
                    break;
                }
            }
}

// The catalogue's price groups are merged: one the target holds stays as
// it is, a missing one is added; any other repeated key refuses the copy.
TEST_F(DatabaseCopy, CatalogueGroupsAreMergedOtherKeysRefuse)
{
    const QString source = path("source.mdb"), target = path("target.mdb");
    makeDb(source, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17", [](auto& db) {
        addRow(db, "groups", {{"Id", "PG1"}, {"comment", "from the source"}});
        addRow(db, "groups", {{"Id", "pg2"}, {"comment", "from the source"}});
        addRow(db, "Accessories", {{"Id", "A1"}, {"Group", "PG1"}});
    });
    makeDb(target, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17", [](auto& db) {
        addRow(db, "groups", {{"Id", "PG2"}, {"comment", "kept"}, {"discount", 5.0}});
    });
    const CopyOutcome out = vx::admin::copyDatabaseInto(DbKind::Catalog, source, target, services);
    ASSERT_TRUE(out.ok()) << out.description.toStdString();
    EXPECT_EQ(out.groupsAdded, 1);
    EXPECT_EQ(count(target, "groups"), 2);
    EXPECT_EQ(scalar(target, "SELECT comment FROM groups WHERE Id = 'PG2'").toString(), "kept");
    EXPECT_EQ(scalar(target, "SELECT discount FROM groups WHERE Id = 'PG2'").toDouble(), 5.0);
    EXPECT_EQ(scalar(target, "SELECT \"Group\" FROM Accessories WHERE Id = 'A1'").toString(), "PG1");

    // A second copy of the same source: the groups are there, the accessory repeats.
    const QString before = contents(target);
    const CopyOutcome again = vx::admin::copyDatabaseInto(DbKind::Catalog, source, target, services);
    EXPECT_EQ(again.status, CopyOutcome::Status::Refused);
    EXPECT_TRUE(again.description.contains("Accessories")) << again.description.toStdString();
    EXPECT_TRUE(again.description.contains("A1")) << again.description.toStdString();
    EXPECT_EQ(contents(target), before);
}

// Numbers a Counter gives belong to their database: the copied rows take the
// target's next ones, in their order, and never clash with the target's own.
TEST_F(DatabaseCopy, CounterNumbersAreTheTargets)
{
    const QString source = path("source.mdb"), target = path("target.mdb");
    makeDb(source, DbKind::Offers, 17, currentMarker(DbKind::Offers), "17", [](auto& db) {
        addRow(db, "Offerta_propertis", {{"Offerta_id", 5}});
        addRow(db, "AddCostsList", {{"offerid", 5}, {"id", "first"}});
        addRow(db, "AddCostsList", {{"offerid", 5}, {"id", "second"}});
    });
    makeDb(target, DbKind::Offers, 17, currentMarker(DbKind::Offers), "17", [](auto& db) {
        addRow(db, "Offerta_propertis", {{"Offerta_id", 1}});
        addRow(db, "AddCostsList", {{"offerid", 1}, {"id", "own"}});
    });
    const CopyOutcome out = vx::admin::copyDatabaseInto(DbKind::Offers, source, target, services);
    ASSERT_TRUE(out.ok()) << out.description.toStdString();
    auto db = vx::db::Database::open(target, vx::db::Database::OpenMode::ReadOnly);
    QStringList rows;
    auto rs = db->openRecordset("SELECT idx, offerid, id FROM AddCostsList ORDER BY idx", vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        rows << QStringLiteral("%1:%2:%3").arg(rs->value(0).toInt()).arg(rs->value(1).toInt()).arg(rs->value(2).toString());
    EXPECT_EQ(rows, (QStringList{"1:1:own", "2:5:first", "3:5:second"}));
}

// Bad sources and targets: each refused with the file named, nothing written.
TEST_F(DatabaseCopy, BadInputIsRefusedNamingTheFile)
{
    const QString good = path("good.mdb"), target = path("target.mdb");
    makeDb(good, DbKind::Store, 17, currentMarker(DbKind::Store), "17", [](auto& db) { addProbe(db, DbKind::Store, "N1"); });
    makeDb(target, DbKind::Store, 17, currentMarker(DbKind::Store), "17");
    QDir().mkpath(path("sub"));
    QFile::link(target, path("sub/alias.mdb"));
    struct Case {
        const char* name;
        std::function<QString()> makeSource;
        std::function<QString()> makeTarget;
        QString named;  // what the message names
    };
    const QList<Case> cases = {
        {"missing source", [&] { return path("none.mdb"); }, [&] { return target; }, path("none.mdb")},
        {"not a database",
         [&] {
             folder.writeFile("text.mdb", "just some text, no database at all");
             return path("text.mdb");
         },
         [&] { return target; }, path("text.mdb")},
        {"another kind",
         [&] {
             makeDb(path("glazing.mdb"), DbKind::Glazing, 17, currentMarker(DbKind::Glazing), "17");
             return path("glazing.mdb");
         },
         [&] { return target; }, path("glazing.mdb")},
        {"an older database of another kind",
         [&] {
             makeDb(path("glazing6.mdb"), DbKind::Glazing, 6, "Glasses", "6");
             return path("glazing6.mdb");
         },
         [&] { return target; }, path("glazing6.mdb")},
        {"newer",
         [&] {
             makeDb(path("newer.mdb"), DbKind::Store, 17, currentMarker(DbKind::Store), "18");
             return path("newer.mdb");
         },
         [&] { return target; }, path("newer.mdb")},
        {"target of another kind",
         [&] { return good; },
         [&] {
             makeDb(path("offers.mdb"), DbKind::Offers, 17, currentMarker(DbKind::Offers), "17");
             return path("offers.mdb");
         },
         path("offers.mdb")},
        {"the same file", [&] { return target; }, [&] { return target; }, target},
        {"the same file by another name", [&] { return path("sub/../sub/alias.mdb"); }, [&] { return target; }, target},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString src = c.makeSource();
        const QString tgt = c.makeTarget();
        const QString before = QFileInfo::exists(tgt) ? contents(tgt) : QString();
        const CopyOutcome out = vx::admin::copyDatabaseInto(DbKind::Store, src, tgt, services);
        EXPECT_EQ(out.status, CopyOutcome::Status::Refused);
        EXPECT_TRUE(out.description.contains(c.named)) << out.description.toStdString();
        EXPECT_EQ(contents(tgt), before);
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

// Columns travel by name: a source whose columns stand in another order.
TEST_F(DatabaseCopy, StoreRowsTravelByColumnName)
{
    const QString source = path("source.mdb"), target = path("target.mdb");
    makeDb(source, DbKind::Store, 17, currentMarker(DbKind::Store), "17", [](auto& db) {
        // razb_col rebuilt with its columns reversed.
        vx::db::TableDef def = db.tableDef("razb_col");
        std::reverse(def.fields.begin(), def.fields.end());
        def.indexes.clear();
        db.dropTable("razb_col");
        db.createTable(def);
        addRow(db, "razb_col", {{"nom_N", "N7"}, {"razm", 1200.0}, {"Col", 3.0}});
    });
    makeDb(target, DbKind::Store, 17, currentMarker(DbKind::Store), "17");
    const CopyOutcome out = vx::admin::copyDatabaseInto(DbKind::Store, source, target, services);
    ASSERT_TRUE(out.ok()) << out.description.toStdString();
    EXPECT_EQ(scalar(target, "SELECT razm FROM razb_col WHERE nom_N = 'N7'").toDouble(), 1200.0);
    EXPECT_EQ(scalar(target, "SELECT Col FROM razb_col WHERE nom_N = 'N7'").toDouble(), 3.0);
}

// A source column the target lacks: its values would be lost, so the copy is
// refused naming the table and the column; a column that holds nothing
// (Null or empty text in every row) loses nothing and stays behind.
TEST_F(DatabaseCopy, AColumnTheTargetLacksRefusesUnlessItHoldsNothing)
{
    const struct Case {
        const char* name;
        QVariantList values;  // of the extra column, one accessory each
        bool refused;
    } cases[] = {
        {"a text", {QVariant(), "kept by the source"}, true},
        {"a zero", {0}, true},
        {"Null and empty only", {QVariant(), "", QVariant()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = path(QString::fromLatin1(c.name));
        QDir().mkpath(dir);
        const QString source = dir + "/source.mdb", target = dir + "/target.mdb";
        makeDb(source, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17", [&](auto& db) {
            db.execute("ALTER TABLE Accessories ADD COLUMN Remark TEXT");
            for (int i = 0; i < c.values.size(); ++i)
                addRow(db, "Accessories", {{"Id", QStringLiteral("A%1").arg(i)}, {"Remark", c.values[i]}});
        });
        makeDb(target, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17");
        const QString before = contents(target);
        const CopyOutcome out = vx::admin::copyDatabaseInto(DbKind::Catalog, source, target, services);
        if (c.refused) {
            EXPECT_EQ(out.status, CopyOutcome::Status::Refused) << out.description.toStdString();
            EXPECT_TRUE(out.description.contains("Accessories")) << out.description.toStdString();
            EXPECT_TRUE(out.description.contains("Remark")) << out.description.toStdString();
            EXPECT_EQ(contents(target), before);
        } else {
            ASSERT_TRUE(out.ok()) << out.description.toStdString();
            EXPECT_EQ(count(target, "Accessories"), c.values.size());
        }
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
}

// A conversion that fails says why, in the converter's words, not with the
// question the converter asked on its way; a temporary copy that cannot be
// made says why too.
TEST_F(DatabaseCopy, AFailureReportsItsCause)
{
    const QString target = path("target.mdb");
    makeDb(target, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17");
    const QString before = contents(target);

    // A version-6 catalogue whose accessories lack the version-6 columns.
    const QString lying = path("lying.mdb");
    makeDb(lying, DbKind::Catalog, 6, "Vexlan", "6", [](auto& db) {
        db.execute("DROP TABLE Accessories");
        db.execute("CREATE TABLE Accessories (id TEXT)");
        addRow(db, "Accessories", {{"id", "A1"}});
    });
    const CopyOutcome out = vx::admin::copyDatabaseInto(DbKind::Catalog, lying, target, services);
    EXPECT_EQ(out.status, CopyOutcome::Status::Failed);
    EXPECT_TRUE(out.description.contains(lying)) << out.description.toStdString();
    EXPECT_TRUE(out.description.contains("Item not found in this collection: table accessories, column"))
        << out.description.toStdString();
    EXPECT_FALSE(out.description.contains("Convert the database")) << out.description.toStdString();
    EXPECT_FALSE(out.description.contains("?")) << out.description.toStdString();
    EXPECT_EQ(contents(target), before);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();

    // The converter meets a full disk: the source and its copies fit, the
    // converted database does not.
    const QString older = path("older.mdb");
    makeDb(older, DbKind::Catalog, 6, "Vexlan", "6", [](auto& db) { addRow(db, "Accessories", {{"id", "A1"}}); });
    const qint64 room = std::max<qint64>(QFileInfo(older).size(), 65536) + 8192;
    const int converted = vx::test::runWithFileSizeLimit(room, [&] {
        const CopyOutcome full = vx::admin::copyDatabaseInto(DbKind::Catalog, older, target, services);
        if (full.status != CopyOutcome::Status::Failed)
            return 1;
        if (full.description.contains(QStringLiteral("Convert the database")))
            return 2;
        return full.description.contains(QStringLiteral("disk"), Qt::CaseInsensitive) ? 0 : 3;
    });
    EXPECT_EQ(converted, 0) << "1: not failed, 2: the question as the reason, 3: no word of the disk";
    EXPECT_EQ(contents(target), before);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();

    // No room for the temporary copy: no file can grow past 64 KB (room for
    // the target's index of its log), the source is larger.
    const QString big = path("big.mdb");
    makeDb(big, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17", [](auto& db) {
        for (int i = 0; i < 1000; ++i)
            addRow(db, "Accessories", {{"Id", QStringLiteral("A%1").arg(i)}, {"comment", QString(200, u'c')}});
    });
    ASSERT_GT(QFileInfo(big).size(), 65536);
    const int code = vx::test::runWithFileSizeLimit(65536, [&] {
        const CopyOutcome full = vx::admin::copyDatabaseInto(DbKind::Catalog, big, target, services);
        if (full.status != CopyOutcome::Status::Failed)
            return 1;
        // "could not be copied: " and what the system said.
        const QString said = full.description.section(QStringLiteral("could not be copied: "), 1);
        return said.trimmed().isEmpty() ? 2 : 0;
    });
    EXPECT_EQ(code, 0) << "1: not failed, 2: no cause given";
    EXPECT_EQ(contents(target), before);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

// A write failing at any point of the copy leaves the target as it was.
TEST_F(DatabaseCopy, AFailedWriteLeavesTheTargetUntouched)
{
    const QString source = path("source.mdb"), target = path("target.mdb");
    makeDb(source, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17", [](auto& db) {
        addRow(db, "groups", {{"Id", "PG1"}});
        addRow(db, "Accessories", {{"Id", "A1"}});
        addRow(db, "Accessories", {{"Id", "A2"}});
        addRow(db, "Frame", {{"Id", "F1"}});
        addRow(db, "Kits", {{"Kit_Name", "K1"}});
        addRow(db, "Kit_types", {{"Kit_name", "K1"}, {"Lmin", 0}, {"Lmax", 800}, {"Hmin", 0}, {"Hmax", 1200}});
        addRow(db, "Standart", {{"Name", "S1"}});
        addRow(db, "Colors", {{"id", "C1"}});
    });
    makeDb(target, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17");
    const QString before = contents(target);
    vx::db::failNthWrite(1000000);
    ASSERT_TRUE(vx::admin::copyDatabaseInto(DbKind::Catalog, source, target, services).ok());
    const int64_t writes = vx::db::writesCounted();
    vx::db::failNthWrite(0);
    ASSERT_GE(writes, 8);
    // The successful run above wrote; start each failing run from the same target.
    for (int64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        QFile::remove(target);
        makeDb(target, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17");
        vx::db::failNthWrite(n);
        const CopyOutcome out = vx::admin::copyDatabaseInto(DbKind::Catalog, source, target, services);
        vx::db::failNthWrite(0);
        EXPECT_EQ(out.status, CopyOutcome::Status::Failed);
        EXPECT_FALSE(out.description.isEmpty());
        EXPECT_TRUE(out.rowsAdded.isEmpty());
        EXPECT_EQ(contents(target), before);
    }
}

}  // namespace dbcopytest

namespace dbcopytest {

// A version-6 catalogue copied into a current one: the kit cells' accessory
// lines and the standard's profiles and accessories arrive in the copied
// rows, and the price group named by an accessory is in the target.
TEST_F(DatabaseCopy, OlderCatalogueArrivesWithItsBuiltLines)
{
    const QString source = path("v6.mdb"), target = path("target.mdb");
    makeDb(source, DbKind::Catalog, 6, "Vexlan", "6", [](auto& db) {
        addRow(db, "Price_groups", {{"id", "PG'1"}, {"price", 7.5}, {"money", "EUR"}});
        addRow(db, "Accessories", {{"id", "ACC1"}, {"Name", "handle"}, {"Price_group", "PG'1"}, {"Group_flag", 1}});
        addRow(db, "Kits", {{"Kit_name", "K1"}});
        addRow(db, "Kit_types", {{"Kit_name", "K1"}, {"Lmin", 0}, {"Lmax", 800}, {"Hmin", 0}, {"Hmax", 1200}});
        for (const auto& [id, kol] : QList<QPair<QString, QString>>{{"ACC1", "2"}, {"ACC2", "  4"}, {"ACC3", "=2"}})
            addRow(db, "Kit_accessory",
                   {{"Kit_type", "L0-800 x H0-1200"}, {"Kit_name", "K1"}, {"Accessoar_id", id}, {"kol", kol}});
        addRow(db, "Standart", {{"Name", "S1"}, {"beam_prof", "B9"}});
        addRow(db, "Standart_Frame", {{"name", "S1"}, {"typ", 0}, {"up_prof", "UP1"}, {"left_prof", "LF1"},
                                      {"down_prof", "DN1"}, {"right_prof", "RT1"}});
        addRow(db, "Standart_Attrib", {{"name", "S1"}, {"typ", 0}, {"Attrib_id", "FA1"}, {"Col", "3"}});
        addRow(db, "Standart_Attrib", {{"name", "S1"}, {"typ", 12}, {"Attrib_id", "CA1"}, {"Col", " =2"}});
        addRow(db, "Standart_Attrib", {{"name", "S1"}, {"typ", 20}, {"Attrib_id", "BA1"}, {"Col", "1"}});
    });
    makeDb(target, DbKind::Catalog, 17, currentMarker(DbKind::Catalog), "17");
    const CopyOutcome out = vx::admin::copyDatabaseInto(DbKind::Catalog, source, target, services);
    ASSERT_TRUE(out.ok()) << out.description.toStdString() << "\n" << out.converterLog.toStdString();
    EXPECT_FALSE(out.converterLog.isEmpty());

    EXPECT_EQ(scalar(target, "SELECT accessories FROM Kit_types WHERE Kit_name = ?", {"K1"}).toString(),
              "ACC1=2\r\nACC2=4\r\nACC3=2\r\n");
    EXPECT_EQ(scalar(target, "SELECT \"Group\" FROM Accessories WHERE Id = 'ACC1'").toString(), "PG'1");
    EXPECT_TRUE(scalar(target, "SELECT 1 FROM groups WHERE Id = ?", {"PG'1"}).isValid());

    auto db = vx::db::Database::open(target, vx::db::Database::OpenMode::ReadOnly);
    auto rs = db->openRecordset("SELECT * FROM Standart WHERE Name = 'S1'", vx::db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    QString row;
    for (int i = 0; i < rs->fieldCount(); ++i)
        row += rs->fieldName(i) + u'=' + rs->value(i).toString() + u'\n';
    // The converter keeps a standard's profiles and accessories in the tagged
    // text of Corrections (frame block 0, beam 20, cell 10), not in fields per kind.
    const QString corrections = rs->value("Corrections").toString();
    for (const char* piece : {"<D0B0>UP1;LF1;DN1;RT1;;;;</D0B0>", "<D2B0>FA1=3\r\n</D2B0>", "<D0B20>B9</D0B20>",
                              "<D2B20>BA1=1\r\n</D2B20>", "<D2B10>CA1 =2\r\n</D2B10>"})
        EXPECT_TRUE(corrections.contains(QString::fromLatin1(piece))) << piece << "\n" << row.toStdString();
}

}  // namespace dbcopytest

namespace dbcopytest {

class CopyConversionMessages : public vx::admin::test::AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        state.LangDb = vx::db::Database::open(state.LangDbPath);
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
    }
};

// Each operation under its name: the completion text after a copy, its name
// and the reason after a refusal.
TEST_F(CopyConversionMessages, EachOperationShowsItsOneMessage)
{
    using Op = CopyOutcome (*)(const vx::admin::AdminContext&, const QString&, const QString&,
                               const vx::admin::CopyServices&);
    const struct {
        const char* name;
        Op op;
        DbKind kind;
    } ops[] = {{"VexlanConvert", &vx::admin::VexlanConvert, DbKind::Catalog},
               {"OffersConvert", &vx::admin::OffersConvert, DbKind::Offers},
               {"GlassesConvert", &vx::admin::GlassesConvert, DbKind::Glazing},
               {"StoreConvert", &vx::admin::StoreConvert, DbKind::Store}};
    const QString done = vx::common::LangText(state, "Conv", 71);
    ASSERT_FALSE(done.isEmpty());
    for (const auto& o : ops) {
        SCOPED_TRACE(o.name);
        const QString source = folder.filePath(QString::fromLatin1(o.name) + "_source.mdb");
        const QString target = folder.filePath(QString::fromLatin1(o.name) + "_target.mdb");
        makeDb(source, o.kind, 17, currentMarker(o.kind), "17", [&](auto& db) { addProbe(db, o.kind, probeOf(o.kind).value); });
        makeDb(target, o.kind, 17, currentMarker(o.kind), "17");
        dialogs.calls.clear();
        EXPECT_TRUE(o.op(context(), source, target, {}).ok());
        EXPECT_EQ(messages(), QStringList{done});
        EXPECT_EQ(count(target, probeOf(o.kind).table), 1);

        dialogs.calls.clear();
        const CopyOutcome again = o.op(context(), source, target, {});
        EXPECT_EQ(again.status, CopyOutcome::Status::Refused);
        EXPECT_EQ(messages(), QStringList{QString::fromLatin1(o.name) + " - " + again.description});
        EXPECT_EQ(count(target, probeOf(o.kind).table), 1);
    }
}

}  // namespace dbcopytest
