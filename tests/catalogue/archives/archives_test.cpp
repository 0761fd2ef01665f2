// The offer and store archives: when the checks act, what the archive holds,
// what the live database keeps, the notices, the refusals that delete
// nothing, and a write failing at every point of a run.

#include "catalogue/archives/archives.h"

#include "common/program_state.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/write_fault.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <map>

// Runs the offer and store archiving over database files in a temporary folder and checks both
// ends of each move: the rows the live database keeps and the rows the archive holds. prepare()
// makes fresh databases and an archive folder, addOffers and addDocuments fill them with fixed row
// counts, and the live and archive checks compare against those counts, so a half-deleted offer or
// document shows up at once. Notices and errors arrive in logged as a code and a text. The failure
// tests first count the writes of a full run, then repeat it with one chosen write failing and
// start the check again. The write counter lies outside the fixture and has to be switched off
// after use.
QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace vx::catalogue::test {
namespace {

using vx::db::Database;

// Month, day, hour, minute and second are all single digits, so the expected name
// Offers_2017_3_5_9-7-3.mdb also shows that nothing is padded with zeros.
const QDateTime kNow(QDate(2017, 3, 5), QTime(9, 7, 3));

// Rows of one offer in Modul_propertis, Offerta_propertis, Main, AddCostsList.
using OfferRows = std::array<int, 4>;
// The counts addOffers inserts, in the order of the tables in offerRows: two modules, one offer,
// three elements and two costs. A change to one of the three places needs the other two.
constexpr OfferRows kWholeOffer{2, 1, 3, 2};
constexpr OfferRows kNoOffer{0, 0, 0, 0};
// Rows of one document: header and lines.
using DocRows = std::array<int, 2>;
// One header and the three list rows that addDocuments writes for it.
constexpr DocRows kWholeDoc{1, 3};
constexpr DocRows kNoDoc{0, 0};

// The ids run from firstId to firstId + count - 1: a count of 4 from 5 adds 5 to 8, so a second
// call can continue the first without a clash.
void addOffers(Database& db, int count, int firstId = 1)
{
    for (int id = firstId; id < firstId + count; ++id) {
        db.execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name) VALUES (?, ?)"),
                   {id, QStringLiteral("Client %1").arg(id)});
        for (int m = 1; m <= 2; ++m)
            db.execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (?, ?)"), {id, m});
        // Module 1 gets elements 1 and 2, module 2 gets element 1.
        for (const auto& [m, e] : {std::pair{1, 1}, {1, 2}, {2, 1}})
            db.execute(QStringLiteral("INSERT INTO Main (Offerta_id, Modul_id, Id) VALUES (?, ?, ?)"), {id, m, e});
        // The modules here are 0 and 1, while Modul_propertis has 1 and 2. The cost of module 0
        // therefore has no module row and can be found only by its offer.
        for (int m = 0; m <= 1; ++m)
            db.execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id) VALUES (?, ?, 'cost')"), {id, m});
    }
}

// The kind is part of the table and column names, so "in" fills doc_in_h and doc_in_list. Numbers
// go up in tens, so code that took a document's position for its number would be caught.
void addDocuments(Database& db, const QString& kind, int count)
{
    for (int n = 1; n <= count; ++n) {
        db.execute(QStringLiteral("INSERT INTO doc_%1_h (doc_%1_N) VALUES (?)").arg(kind), {n * 10});
        for (int l = 0; l < 3; ++l)
            db.execute(QStringLiteral("INSERT INTO doc_%1_list (doc_%1_N, nom_N) VALUES (?, 'N1')").arg(kind), {n * 10});
    }
}

OfferRows offerRows(Database& db, int id)
{
    OfferRows r{};
    // The order must match OfferRows, since each count is stored at its table's index.
    // AddCostsList names the offer column differently, hence the pairs.
    const char* tables[][2] = {{"Modul_propertis", "Offerta_id"},
                               {"Offerta_propertis", "Offerta_id"},
                               {"Main", "Offerta_id"},
                               {"AddCostsList", "offerid"}};
    for (int i = 0; i < 4; ++i)
        r[i] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tables[i][0], tables[i][1]), {id})
                   .toInt();
    return r;
}

DocRows docRows(Database& db, const QString& kind, int n)
{
    return {db.scalar(QStringLiteral("SELECT COUNT(*) FROM doc_%1_h WHERE doc_%1_N = ?").arg(kind), {n}).toInt(),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM doc_%1_list WHERE doc_%1_N = ?").arg(kind), {n}).toInt()};
}

// Holds the folder, the program state and the log for one test. A test with several cases calls
// prepare() again with a folder for each, so no case sees another's archives.
class Archives : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        prepare(dir.path());
    }
    // A failed assertion can leave a test before it switches the failing off; without this, the
    // next test's writes would fail.
    void TearDown() override { vx::db::failNthWrite(0); }

    // Fresh databases and archive folder under root.
    void prepare(const QString& root)
    {
        // mkpath also makes the root itself, so a case can name a folder that does not exist yet.
        QDir().mkpath(root + QStringLiteral("/Archive"));
        // The databases of the previous case are closed before their paths are replaced.
        state.OffersDb.reset();
        state.StoreDb.reset();
        state.OffersDbPath = root + QStringLiteral("/Offers.mdb");
        state.StoreDbPath = root + QStringLiteral("/Stock.mdb");
        vx::database::createEmptyDatabase(vx::database::DbKind::Offers, state.OffersDbPath);
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, state.StoreDbPath);
        state.OffersDb = Database::open(state.OffersDbPath);
        state.StoreDb = Database::open(state.StoreDbPath);
        state.Archive.ArchivePath = root + QStringLiteral("/Archive");
        // A clock that stands still makes the archive's name predictable, and lets one test ask
        // for the same name twice.
        state.clock = [] { return kNow; };
        logged.clear();
    }
    ArchiveServices services()
    {
        ArchiveServices s;
        s.state = &state;
        // The code comes first, so an error is recognised by a leading "0 " and a notice by "5003
        // ".
        s.log = [this](const QString& m, int code) { logged << QStringLiteral("%1 %2").arg(code).arg(m); };
        // Gives the form, the text number and a colon, for example "Common_function.1:", which is
        // the pattern notice() expects.
        s.langText = [](const QString& form, int n) -> QString { return form + u'.' + QString::number(n) + u':'; };
        return s;
    }
    void offersSettings(int mode, int max, int min)
    {
        state.Archive.ArchiveOffersMode = int16_t(mode);
        state.Archive.MaxCountOffers = int16_t(max);
        state.Archive.MinCountOffers = int16_t(min);
    }
    void storeSettings(int mode, int max, int min)
    {
        state.Archive.ArchiveStoreMode = int16_t(mode);
        state.Archive.MaxCountStore = int16_t(max);
        state.Archive.MinCountStore = int16_t(min);
    }
    QStringList archives() const
    {
        // Hidden files are listed too, so a temporary file left behind would count. Sorting by
        // name keeps the comparisons stable.
        return QDir(state.Archive.ArchivePath).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString archivePath(const QString& name) const { return QDir(state.Archive.ArchivePath).filePath(name); }
    QString notice(int n, const QString& after) const
    {
        return QStringLiteral("5003 Common_function.%1:").arg(n) + after;
    }
    // The ids of the offers with all their rows; fails on a partial one.
    QList<int> liveOffers(int upTo)
    {
        QList<int> out;
        for (int id = 1; id <= upTo; ++id) {
            const OfferRows r = offerRows(*state.OffersDb, id);
            // A partial offer fails here and is left out of the result as well, so a list that
            // matches means that each offer named is whole.
            EXPECT_TRUE(r == kWholeOffer || r == kNoOffer) << "offer " << id;
            if (r == kWholeOffer)
                out << id;
        }
        return out;
    }
    // Returns document numbers, not positions: the second document is reported as 20.
    QList<int> liveDocs(const QString& kind, int count)
    {
        QList<int> out;
        for (int n = 1; n <= count; ++n) {
            const DocRows r = docRows(*state.StoreDb, kind, n * 10);
            EXPECT_TRUE(r == kWholeDoc || r == kNoDoc) << kind.toStdString() << ' ' << n * 10;
            if (r == kWholeDoc)
                out << n * 10;
        }
        return out;
    }

    // Declared before state and so destroyed after it: the databases held by state close before
    // the folder is removed.
    QTemporaryDir dir;
    vx::common::ProgramState state;
    QStringList logged;
};

// Both ends are included; a start above the end gives an empty list.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

TEST_F(Archives, TheOfferCheckActsAboveTheMaximum)
{
    struct Case {
        const char* name;
        // Mode 0 archives, 1 only warns and 2 does nothing. max is the count that must be exceeded
        // for the check to act, min the number of newest offers left afterwards.
        int offers, mode, max, min;
        bool archived;
        QList<int> kept;
        QStringList notices;  // {} or the archive's notices
    };
    const QString archived = notice(1, "50");
    // With 55 offers, a maximum of 50 and a minimum of 3, the check acts and leaves 53 to 55: it
    // cuts down to the minimum, not to the maximum. Exactly 50 offers do nothing. A minimum of 100
    // over 60 offers still makes an archive but deletes none, and an empty database stays idle
    // even though 0 is above a maximum of -1.
    const Case cases[] = {
        {"at the maximum nothing happens", 50, 0, 50, 1, false, range(1, 50), {}},
        {"above it the newest offer stays", 51, 0, 50, 1, true, {51}, {}},
        {"a warning deletes nothing", 51, 1, 50, 1, false, range(1, 51), {archived}},
        {"disabled", 51, 2, 50, 1, false, range(1, 51), {}},
        {"a minimum above the count deletes nothing", 60, 0, 50, 100, true, range(1, 60), {}},
        {"minimum 0 deletes every offer", 60, 0, 50, 0, true, {}, {}},
        {"a negative minimum counts as 0", 60, 0, 50, -5, true, {}, {}},
        {"the newest three stay", 55, 0, 50, 3, true, {53, 54, 55}, {}},
        {"an empty database never acts", 0, 0, -1, 0, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = dir.filePath(QString::fromLatin1(c.name));
        prepare(root);
        addOffers(*state.OffersDb, c.offers);
        offersSettings(c.mode, c.max, c.min);
        // Remembered to show that the check neither closes nor replaces the program's open
        // database.
        Database* live = state.OffersDb.get();
        Check_for_Offer_Archive(services());
        // The live database stays the program's open one.
        EXPECT_EQ(state.OffersDb.get(), live);
        EXPECT_EQ(liveOffers(c.offers), c.kept);
        const QString name = QStringLiteral("Offers_2017_3_5_9-7-3.mdb");
        if (c.archived) {
            ASSERT_EQ(archives(), QStringList{name});
            // The archive must hold every offer, the ones that stay live included, so the loop
            // runs over all ids and not only the deleted ones.
            auto archive = Database::open(archivePath(name));
            for (int id = 1; id <= c.offers; ++id)
                EXPECT_EQ(offerRows(*archive, id), kWholeOffer) << id;
            EXPECT_EQ(logged, (QStringList{notice(1, QString::number(c.max)),
                                           notice(2, QDir::toNativeSeparators(archivePath(name)))}));
        } else {
            EXPECT_TRUE(archives().isEmpty());
            EXPECT_EQ(logged, c.notices);
        }
        // The record of deletions still to make must not outlive a run that completed them, nor
        // appear when nothing was archived.
        EXPECT_FALSE(QFile::exists(pendingArchivePath(state.OffersDbPath)));
    }
}

TEST_F(Archives, TheStoreCheckThinsBothKindsInOneArchive)
{
    struct Case {
        const char* name;
        int in, out, mode;
        bool archived;
        QStringList notices;
        QList<int> keptIn, keptOut;
    };
    // The %1 stands for the folder of the case and is filled in below. It survives notice(), which
    // fills its own number in before it appends this text.
    const QString path = QDir::toNativeSeparators(dir.filePath("%1/Archive/Store_2017_3_5_9-7-3.mdb"));
    // One kind above the maximum is enough to thin both. With 60 in and 10 out and a minimum of 5,
    // documents 56 to 60 and 6 to 10 stay, although 10 is far below 50. In warning mode each kind
    // above has its own notice, 3 for in and 5 for out.
    const Case cases[] = {
        {"both kinds cut to the minimum", 60, 10, 0, true, {notice(3, "50"), notice(4, path)}, range(56, 60), range(6, 10)},
        {"only goods-out above: the same notices", 10, 60, 0, true, {notice(3, "50"), notice(4, path)}, range(6, 10),
         range(56, 60)},
        {"a warning for each kind above", 60, 61, 1, false, {notice(3, "50"), notice(5, "50")}, range(1, 60), range(1, 61)},
        {"a warning for goods-out alone", 10, 61, 1, false, {notice(5, "50")}, range(1, 10), range(1, 61)},
        {"nothing above", 50, 50, 0, false, {}, range(1, 50), range(1, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(dir.filePath(QString::fromLatin1(c.name)));
        addDocuments(*state.StoreDb, "in", c.in);
        addDocuments(*state.StoreDb, "out", c.out);
        storeSettings(c.mode, 50, 5);
        Check_for_Store_Archive(services());
        QStringList expected;
        for (const QString& n : c.notices)
            expected << QString(n).replace(QStringLiteral("%1"), QDir::toNativeSeparators(QString::fromLatin1(c.name)));
        EXPECT_EQ(logged, expected);
        // The cases list positions while liveDocs reports numbers: 56 becomes 560.
        auto tens = [](const QList<int>& ids) {
            QList<int> out;
            for (int i : ids)
                out << i * 10;
            return out;
        };
        EXPECT_EQ(liveDocs("in", c.in), tens(c.keptIn));
        EXPECT_EQ(liveDocs("out", c.out), tens(c.keptOut));
        // Both kinds share one archive. The stop also guards the call of first() below.
        ASSERT_EQ(archives().size(), c.archived ? 1 : 0);
        if (c.archived) {
            auto archive = Database::open(archivePath(archives().first()));
            for (int n = 1; n <= c.in; ++n)
                EXPECT_EQ(docRows(*archive, "in", n * 10), kWholeDoc);
            for (int n = 1; n <= c.out; ++n)
                EXPECT_EQ(docRows(*archive, "out", n * 10), kWholeDoc);
        }
    }
}

TEST_F(Archives, NamesCarryTheMomentAndNeverReplaceAFile)
{
    // The cases cover single digits, two digits everywhere, and midnight, where each part of the
    // time is a plain 0.
    struct Case {
        QDateTime when;
        const char* name;
    };
    const Case cases[] = {
        {kNow, "Offers_2017_3_5_9-7-3.mdb"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)), "Offers_2026_12_31_23-59-58.mdb"},
        {QDateTime(QDate(2017, 1, 1), QTime(0, 0, 0)), "Offers_2017_1_1_0-0-0.mdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(archiveFileName(QStringLiteral("Offers"), c.when), QString::fromLatin1(c.name));

    // Two archives in one second: the second gets a free name.
    addOffers(*state.OffersDb, 4);
    offersSettings(0, 2, 3);
    // Of offers 1 to 4 the newest three stay, so offer 1 is now only in the first archive. Adding
    // 5 to 8 and archiving again copies 2 to 8 and leaves 6, 7 and 8. That is why the second
    // archive has offer 4 whole and no row of offer 1.
    Make_Offer_Archive(services());
    addOffers(*state.OffersDb, 4, 5);
    Make_Offer_Archive(services());
    EXPECT_EQ(archives(), (QStringList{"Offers_2017_3_5_9-7-3.mdb", "Offers_2017_3_5_9-7-3_2.mdb"}));
    EXPECT_EQ(liveOffers(8), (QList<int>{6, 7, 8}));
    auto second = Database::open(archivePath("Offers_2017_3_5_9-7-3_2.mdb"));
    EXPECT_EQ(offerRows(*second, 4), kWholeOffer);
    EXPECT_EQ(offerRows(*second, 1), kNoOffer);
}

TEST_F(Archives, AnUnusableArchiveFolderDeletesNothing)
{
    struct Case {
        const char* name;
        // Receives the archive folder of the case. The "not set" case ignores it and clears the
        // setting instead.
        std::function<void(const QString& folder)> spoil;
    };
    const Case cases[] = {
        {"missing", [](const QString& f) { QDir(f).removeRecursively(); }},
        {"not set", [this](const QString&) { state.Archive.ArchivePath.clear(); }},
        {"a file", [](const QString& f) {
             QDir(f).removeRecursively();
             QFile file(f);
             // A failed assertion here leaves only the lambda, not the test around it.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the folder and sets its path again, which also undoes what the previous case
        // spoiled.
        prepare(dir.filePath(QString::fromLatin1(c.name)));
        addOffers(*state.OffersDb, 5);
        addDocuments(*state.StoreDb, "in", 5);
        offersSettings(0, 2, 1);
        storeSettings(0, 2, 1);
        c.spoil(state.Archive.ArchivePath);
        Check_for_Offer_Archive(services());
        Check_for_Store_Archive(services());
        EXPECT_EQ(liveOffers(5), range(1, 5));
        EXPECT_EQ(liveDocs("in", 5), (QList<int>{10, 20, 30, 40, 50}));
        // One entry for each check: the error alone, without the notice that the maximum was
        // exceeded.
        ASSERT_EQ(logged.size(), 2);
        EXPECT_TRUE(logged.at(0).startsWith("0 Error Make_Offer_Archive")) << logged.at(0).toStdString();
        EXPECT_TRUE(logged.at(1).startsWith("0 Error Make_Store_Archive: ")) << logged.at(1).toStdString();
        // No copy and no temporary file anywhere beside the databases.
        for (const QString& f : QDir(dir.filePath(QString::fromLatin1(c.name))).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(f == "Archive" || f == "Offers.mdb" || f == "Stock.mdb" || f.startsWith("Offers.mdb-")
                        || f.startsWith("Stock.mdb-"))
                << f.toStdString();
        // The live databases are still open and usable.
        ASSERT_TRUE(state.OffersDb && state.StoreDb);
        EXPECT_EQ(state.OffersDb->scalar("SELECT COUNT(*) FROM Offerta_propertis").toInt(), 5);
    }
}

// A full disk under the archive, or under the record of the deletions still
// to make (beside the live database): nothing is deleted, nothing half
// written stays, and the log says that the disk is full, naming the file
// that found no room, never the live database it was copied from.
TEST_F(Archives, AFullDiskDeletesNothingAndNamesTheFileThatFoundNoRoom)
{
    struct Case {
        const char* name;
        bool archiveOnTheDisk;  // else the live databases are
    };
    for (const Case& c : {Case{"archive", true}, Case{"pending", false}}) {
        SCOPED_TRACE(c.name);
        const QString root = dir.filePath(QString::fromLatin1(c.name));
        const QString full = c.archiveOnTheDisk ? root + QStringLiteral("/Archive") : root;
        // The small disk takes the place of the folder, so it must be there before prepare()
        // creates files in it.
        vx::test::SmallDisk disk(full, 2 * 1024 * 1024);
        // The skip leaves the whole test, so the second case is not tried either.
        if (!disk.mounted())
            GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
        prepare(root);
        // With the archive on another disk, the copy finds room and the record beside the live
        // database is the file that does not.
        if (!c.archiveOnTheDisk) {
            state.Archive.ArchivePath = dir.filePath(QStringLiteral("elsewhere"));
            ASSERT_TRUE(QDir().mkpath(state.Archive.ArchivePath));
        }
        addOffers(*state.OffersDb, 5);
        offersSettings(0, 2, 1);
        // The disk is filled last; any earlier, creating the databases and inserting the offers
        // would run out of room themselves.
        ASSERT_TRUE(disk.leaveFree(0)) << disk.freeBytes();
        const QString named = c.archiveOnTheDisk ? archivePath(QStringLiteral("Offers_2017_3_5_9-7-3.mdb"))
                                                 : pendingArchivePath(state.OffersDbPath);
        Check_for_Offer_Archive(services());

        EXPECT_EQ(liveOffers(5), range(1, 5));
        // (A made archive's notices come before.)
        const QStringList errors = logged.filter(QRegularExpression(QStringLiteral("^0 ")));
        ASSERT_EQ(errors.size(), 1) << logged.join(u'\n').toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral("The disk is full: the %1 '%2'")
                                           .arg(c.archiveOnTheDisk ? "database" : "file", named)))
            << errors[0].toStdString();
        // The closing quote matters: a path ending in Offers.mdb is the live database, while the
        // archive's name goes on with a date after "Offers".
        EXPECT_FALSE(errors[0].contains(QStringLiteral("Offers.mdb'"))) << errors[0].toStdString();
        EXPECT_FALSE(QFile::exists(pendingArchivePath(state.OffersDbPath)));
        QStringList left = QDir(full).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(vx::test::SmallDisk::fillerName());
        // The live databases and the files named after them may stay. An archive starts with
        // "Offers_" and is not removed from the list, so a half-written one would be reported.
        left.removeIf([](const QString& f) { return f.startsWith(QStringLiteral("Offers.mdb")) || f.startsWith(QStringLiteral("Stock.mdb")); });
        EXPECT_EQ(left, QStringList()) << left.join(u',').toStdString();
        // The disk ends with this pass while state lives on, so the databases that may lie on it
        // are closed first.
        state.OffersDb.reset();
        state.StoreDb.reset();
    }
}

TEST_F(Archives, AnEmptyPathDoesNothing)
{
    // Only the paths are cleared; the databases stay open, so offers can still be added and
    // counted.
    state.OffersDbPath.clear();
    state.StoreDbPath.clear();
    // Two offers over a maximum of 0 would otherwise be archived, so it is the empty path that
    // holds the check back. The Make functions are called directly too, since they must heed it
    // without the check in front.
    offersSettings(0, 0, 0);
    storeSettings(0, 0, 0);
    addOffers(*state.OffersDb, 2);
    Check_for_Offer_Archive(services());
    Make_Offer_Archive(services());
    Check_for_Store_Archive(services());
    Make_Store_Archive(services());
    EXPECT_TRUE(logged.isEmpty());
    EXPECT_TRUE(archives().isEmpty());
    EXPECT_EQ(liveOffers(2), (QList<int>{1, 2}));
}

// A write fails at every point of a run in turn: each offer stays whole or
// goes whole, whatever went is in an archive, and the next start finishes.
TEST_F(Archives, AFailedWriteLeavesWholeOffersAndTheNextStartFinishes)
{
    constexpr int kOffers = 6;
    // One start of the program with the write numbered failAt failing; 0 lets all writes through.
    // Returns the number of writes counted, read before the failing is switched off.
    auto run = [&](int64_t failAt) {
        offersSettings(0, 3, 2);
        vx::db::failNthWrite(failAt);
        Check_for_Offer_Archive(services());
        const int64_t writes = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        return writes;
    };
    addOffers(*state.OffersDb, kOffers);
    // A number that is never reached counts the writes of an undisturbed run, and this count
    // bounds the loop below.
    const int64_t writes = run(std::numeric_limits<int64_t>::max());
    // Keeps the loop from passing without having tried anything.
    ASSERT_GT(writes, 4);
    ASSERT_EQ(liveOffers(kOffers), (QList<int>{5, 6}));

    // An offer counts only if a single archive holds all its rows; parts spread over two archives
    // do not add up.
    auto inSomeArchive = [&](int id) {
        for (const QString& name : archives()) {
            auto a = Database::open(archivePath(name));
            if (offerRows(*a, id) == kWholeOffer)
                return true;
        }
        return false;
    };
    for (int64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        // A new folder and the same six offers each time, so write n falls on the same step as in
        // the counted run.
        prepare(dir.filePath(QStringLiteral("fail%1").arg(n)));
        addOffers(*state.OffersDb, kOffers);
        run(n);
        const QList<int> live = liveOffers(kOffers);
        for (int id = 1; id <= kOffers; ++id) {
            // An offer may be both live and archived after a failure; what must not happen is that
            // it is in neither place.
            if (!live.contains(id)) {
                EXPECT_TRUE(inSomeArchive(id)) << id;
            }
        }
        // A copy broken off halfway must not stay in the folder under a temporary name.
        for (const QString& name : archives())
            EXPECT_TRUE(name.endsWith(".mdb") && !name.startsWith(u'~')) << name.toStdString();

        // If the failed run left 4, 5 and 6, three offers are not above the maximum of 3, so the
        // check alone would not act. Only the recorded deletions can then bring the result to 5
        // and 6.
        run(0);  // the next start
        EXPECT_EQ(liveOffers(kOffers), (QList<int>{5, 6}));
        for (int id = 1; id <= 4; ++id)
            EXPECT_TRUE(inSomeArchive(id)) << id;
        EXPECT_FALSE(QFile::exists(pendingArchivePath(state.OffersDbPath)));
    }
}

TEST_F(Archives, AFailedWriteLeavesWholeDocumentsAndTheNextStartFinishes)
{
    auto run = [&](int64_t failAt) {
        // Six documents in and five out are both above 4, so each kind is cut to its newest two:
        // 50 and 60, and 40 and 50.
        storeSettings(0, 4, 2);
        vx::db::failNthWrite(failAt);
        Check_for_Store_Archive(services());
        const int64_t writes = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        return writes;
    };
    auto fill = [&] {
        addDocuments(*state.StoreDb, "in", 6);
        addDocuments(*state.StoreDb, "out", 5);
    };
    fill();
    const int64_t writes = run(std::numeric_limits<int64_t>::max());
    ASSERT_EQ(liveDocs("in", 6), (QList<int>{50, 60}));
    ASSERT_EQ(liveDocs("out", 5), (QList<int>{40, 50}));
    // Looks for the header and all three list rows in one archive, whichever run made it.
    auto inSomeArchive = [&](const QString& kind, int n) {
        for (const QString& name : archives()) {
            auto a = Database::open(archivePath(name));
            if (docRows(*a, kind, n) == kWholeDoc)
                return true;
        }
        return false;
    };
    for (int64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        prepare(dir.filePath(QStringLiteral("fail%1").arg(n)));
        fill();
        run(n);
        for (const char* kind : {"in", "out"}) {
            // The QLatin1String makes this a comparison of the text and not of two pointers.
            const int count = kind == QLatin1String("in") ? 6 : 5;
            const QList<int> live = liveDocs(kind, count);
            for (int d = 10; d <= count * 10; d += 10) {
                if (!live.contains(d)) {
                    EXPECT_TRUE(inSomeArchive(kind, d)) << kind << d;
                }
            }
        }
        run(0);
        EXPECT_EQ(liveDocs("in", 6), (QList<int>{50, 60}));
        EXPECT_EQ(liveDocs("out", 5), (QList<int>{40, 50}));
        // The thinned documents are 10 to 40 in and 10 to 30 out. They may be spread over several
        // archives, one from the failed run and one from the next start.
        for (int d = 10; d <= 40; d += 10)
            EXPECT_TRUE(inSomeArchive("in", d)) << d;
        for (int d = 10; d <= 30; d += 10)
            EXPECT_TRUE(inSomeArchive("out", d)) << d;
    }
}

// The deletions a run left to make are made only as far as the archive
// still holds the offers.
TEST_F(Archives, TheNextStartDeletesOnlyWhatTheArchiveHolds)
{
    struct Case {
        const char* name;
        // Alters the archive between the broken-off run and the next start.
        std::function<void(const QString& archive)> change;
        QList<int> kept;
        bool error;
    };
    // Offers 1 to 4 are due for deletion. When offer 3 has lost one of its three Main rows in the
    // archive, it alone stays live and the others still go, without an error. An archive that is
    // gone or damaged vouches for no offer, so all six stay and an error is logged.
    const Case cases[] = {
        {"the archive as it was", [](const QString&) {}, {5, 6}, false},
        {"an offer's row gone from the archive",
         [](const QString& a) { Database::open(a)->execute("DELETE FROM Main WHERE Offerta_id = 3 AND Id = 2"); },
         {3, 5, 6}, false},
        {"the archive gone", [](const QString& a) { QFile::remove(a); }, range(1, 6), true},
        {"the archive damaged",
         [](const QString& a) {
             QFile f(a);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The file keeps its first 100 bytes and is overwritten behind them, so it is still
             // there but its content is not what was written.
             f.seek(100);
             f.write(QByteArray(4096, '\x5a'));
         },
         range(1, 6), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(dir.filePath(QString::fromLatin1(c.name)));
        addOffers(*state.OffersDb, 6);
        offersSettings(0, 5, 2);
        // This run only counts the writes; its folder is then left for a fresh one with the same
        // offers and settings, so the count holds there too.
        vx::db::failNthWrite(std::numeric_limits<int64_t>::max());
        Check_for_Offer_Archive(services());
        const int64_t writes = vx::db::writesCounted();
        prepare(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral("-run")));
        addOffers(*state.OffersDb, 6);
        offersSettings(0, 5, 2);
        // Four offers of four deletions each are the run's last 16 writes:
        // the first of them fails.
        vx::db::failNthWrite(writes - 15);
        Check_for_Offer_Archive(services());
        vx::db::failNthWrite(0);
        // These three stops confirm the intended state: no offer deleted, the deletions recorded,
        // and one archive made.
        ASSERT_EQ(liveOffers(6), range(1, 6));
        ASSERT_TRUE(QFile::exists(pendingArchivePath(state.OffersDbPath)));
        ASSERT_EQ(archives().size(), 1);
        c.change(archivePath(archives().first()));
        // Dropped so that the first entry checked below comes from the next start.
        logged.clear();
        // No longer above the maximum: only the deletions left are made.
        offersSettings(0, 100, 2);
        Check_for_Offer_Archive(services());
        EXPECT_EQ(liveOffers(6), c.kept);
        // Both sides must agree: the error comes first in the log exactly in the cases that expect
        // it.
        EXPECT_EQ(!logged.isEmpty() && logged.first().startsWith("0 Error Make_Offer_Archive"), c.error)
            << logged.join(u'\n').toStdString();
        // The record goes in every case, even when the archive could not be used and nothing was
        // deleted, so later starts do not meet it again.
        EXPECT_FALSE(QFile::exists(pendingArchivePath(state.OffersDbPath)));
    }
}

}  // namespace
}  // namespace vx::catalogue::test
