/*
 * Keeps a live database small by copying it whole and then deleting the older records that the
 * copy proves to hold. A Check function first finishes deletions left over from an earlier run,
 * then counts header rows and, above the maximum, warns or calls the matching Make function. That
 * one fills an ArchiveJob for makeArchive, which plans the keys, makes and verifies the copy,
 * records the plan and deletes. RecordKind supplies the table and column names for the SQL, so
 * both databases run through the same code. Failures travel as exceptions to the Check and Make
 * functions, which log them.
 */
#include "catalogue/archives/archives.h"

#include "common/program_state.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/recordset.h"
#include "platform/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vx::catalogue {

namespace {

using vx::db::Database;

// The column is kept per table because the key's name differs between them: AddCostsList calls it
// offerid where the other offer tables say Offerta_id.
struct Part {
    const char* table;
    const char* column;
};

// One kind of record an archive thins out: its header table and key, and
// every table that holds its rows, in the order they are deleted.
struct RecordKind {
    // Also written as the line's key in the record of pending deletions. If it is renamed,
    // readPending no longer recognises lines written under the old name and skips them.
    const char* header;
    const char* key;
    // A Census has one entry per part in this same order, and holds() pairs live and archive
    // counts by position.
    std::vector<Part> parts;
};

const RecordKind& offers()
{
    // A function-local static, so its address stays valid for the whole run. ArchiveJob, Pending
    // and the plans keep plain pointers to it.
    static const RecordKind k{"Offerta_propertis",
                              "Offerta_id",
                              {{"Modul_propertis", "Offerta_id"},
                               {"Offerta_propertis", "Offerta_id"},
                               {"Main", "Offerta_id"},
                               {"AddCostsList", "offerid"}}};
    return k;
}
const RecordKind& goodsIn()
{
    static const RecordKind k{"doc_in_h", "doc_in_N", {{"doc_in_h", "doc_in_N"}, {"doc_in_list", "doc_in_N"}}};
    return k;
}
const RecordKind& goodsOut()
{
    static const RecordKind k{"doc_out_h", "doc_out_N", {{"doc_out_h", "doc_out_N"}, {"doc_out_list", "doc_out_N"}}};
    return k;
}

// Carries the QString beside what(), so that describe() can return it unchanged. what() is UTF-8
// here, and reading it back with fromLocal8Bit could garble letters outside ASCII.
struct Failure : std::runtime_error {
    explicit Failure(const QString& m) : std::runtime_error(m.toStdString()), message(m) {}
    QString message;
};

// Tries the types that carry a QString message first; what() is the fallback for other exceptions.
QString describe(const std::exception& e)
{
    if (auto* f = dynamic_cast<const Failure*>(&e))
        return f->message;
    if (auto* d = dynamic_cast<const vx::db::DbError*>(&e))
        return d->message();
    return QString::fromLocal8Bit(e.what());
}

void log(const ArchiveServices& s, const QString& message, int code)
{
    // Calling an empty std::function throws, so without a log service the message is dropped.
    if (s.log)
        s.log(message, code);
}

// Logs text number n followed directly by the given value, a maximum or a path. Without a langText
// service the value is logged alone.
void notice(const ArchiveServices& s, int n, const QString& after)
{
    const QString text = s.langText ? s.langText(QString::fromLatin1(kArchiveTexts), n) : QString();
    log(s, text + after, kArchiveNoticeCode);
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The keys in ascending order, compared as numbers.
std::vector<qint64> keysOf(Database& db, const RecordKind& k)
{
    std::vector<qint64> out;
    // The order is relied on: makeArchive cuts the keys to keep off the end and records the last
    // remaining one as the highest to delete.
    auto rs = db.openRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                                   .arg(vx::db::sqlName(QString::fromLatin1(k.key)),
                                        vx::db::sqlName(QString::fromLatin1(k.header))),
                               vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out.push_back(rs->value(0).toLongLong());
    return out;
}

qint64 countOf(Database& db, const RecordKind& k)
{
    // COUNT of a column passes over NULL, so the count agrees with the keys keysOf lists.
    return db
        .scalar(QStringLiteral("SELECT COUNT(%1) FROM %2")
                    .arg(vx::db::sqlName(QString::fromLatin1(k.key)), vx::db::sqlName(QString::fromLatin1(k.header))))
        .toLongLong();
}

// The rows each record has in each of its tables, counted once per table:
// a record's rows are found by a column some tables have no index on.
using Census = std::vector<QHash<qint64, qint64>>;

// Gives one hash per part, from record key to number of rows. A record without rows in a table has
// no entry there, which value() later reads as 0.
Census censusOf(Database& db, const RecordKind& k)
{
    Census out;
    for (const Part& p : k.parts) {
        QHash<qint64, qint64> counts;
        auto rs = db.openRecordset(QStringLiteral("SELECT %2, COUNT(*) FROM %1 WHERE %2 IS NOT NULL GROUP BY %2")
                                       .arg(vx::db::sqlName(QString::fromLatin1(p.table)),
                                            vx::db::sqlName(QString::fromLatin1(p.column))),
                                   vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            counts.insert(rs->value(0).toLongLong(), rs->value(1).toLongLong());
        out.push_back(std::move(counts));
    }
    return out;
}

// Whether the archive holds every row the live database has of the record.
bool holds(const Census& live, const Census& archive, qint64 id)
{
    // Compares row counts table by table, so both censuses must come from the same RecordKind.
    // With 3 rows in the live doc_in_list and 2 in the archive's the answer is false; a table
    // where neither has rows of the record counts as equal.
    for (size_t i = 0; i < live.size(); ++i)
        if (archive.at(i).value(id) != live.at(i).value(id))
            return false;
    return true;
}

void deleteRecord(Database& live, const RecordKind& k, qint64 id)
{
    // Covers all the record's tables, and the commit comes after the last DELETE. If one of them
    // throws, the commit is not reached, so a record is not left with some of its tables emptied.
    auto t = live.transaction();
    for (const Part& p : k.parts)
        live.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(vx::db::sqlName(QString::fromLatin1(p.table)),
                              vx::db::sqlName(QString::fromLatin1(p.column))),
                     {id});
    t.commit();
}

// The live database, opened again when the program has none open.
Database& liveOf(std::unique_ptr<Database>& db, const QString& path)
{
    // The pointer belongs to the caller's state, so a database opened here stays open there for
    // later calls.
    if (!db)
        db = Database::open(path);
    return *db;
}

// --- the record of deletions still to make ---

struct Pending {
    QString archive;
    // The highest key to delete, inclusive. Keeping one number instead of a key list works because
    // a plan takes all keys from the lowest up to it.
    std::vector<std::pair<const RecordKind*, qint64>> lastToDelete;  // per kind
};

// Writes one "name=value" line for the archive and one per kind, such as "Offerta_propertis=120".
// makeArchive calls it before the first deletion; a failure throws, so nothing is deleted without
// a record of it.
void writePending(const QString& livePath, const Pending& p)
{
    const QString path = pendingArchivePath(livePath);
    QByteArray text = "archive=" + p.archive.toUtf8() + "\n";
    for (const auto& [kind, last] : p.lastToDelete)
        text += QByteArray(kind->header) + '=' + QByteArray::number(last) + '\n';
    QString why;
    bool noRoom = false;
    if (!vx::files::writeFileAtomically(path, text, &why, &noRoom))
        throw Failure(noRoom ? vx::db::noteNoRoomFor(path).message() : why);
}

// Returns false when there is no record, which is the normal case. A file that cannot be opened or
// is larger than 64 KB throws instead, so it is not mistaken for "nothing pending".
bool readPending(const QString& livePath, const std::vector<const RecordKind*>& kinds, Pending* out)
{
    QFile f(pendingArchivePath(livePath));
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024)
        throw Failure(QStringLiteral("Cannot read '%1'").arg(shown(f.fileName())));
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Splits at the first '=', so a path that contains one stays whole: "archive=D:/a=b/x.mdb"
        // gives "D:/a=b/x.mdb".
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key == "archive") {
            out->archive = QString::fromUtf8(value);
            continue;
        }
        for (const RecordKind* k : kinds) {
            bool ok = false;
            const qint64 last = value.toLongLong(&ok);
            // A line whose name is not among the kinds asked for, or whose value is not a number,
            // is skipped and leads to no deletion.
            if (key == k->header && ok)
                out->lastToDelete.emplace_back(k, last);
        }
    }
    return true;
}

// A missing file is fine. One that cannot be removed throws, because it would start the same
// deletions again on the next run.
void dropPending(const QString& livePath)
{
    const QString p = pendingArchivePath(livePath);
    if (QFileInfo::exists(p) && !QFile::remove(p))
        throw Failure(QStringLiteral("Cannot remove '%1'").arg(shown(p)));
}

// Deletes, one record a transaction, what the archive holds; a record it
// does not hold wholly stays.
void deleteArchived(Database& live, Database& archive, const std::vector<std::pair<const RecordKind*, std::vector<qint64>>>& plan)
{
    for (const auto& [kind, ids] : plan) {
        // Both censuses are taken before the first deletion of the kind. They stay usable through
        // the loop because deleting one key does not change the counts of another.
        const Census inLive = censusOf(live, *kind);
        const Census inArchive = censusOf(archive, *kind);
        for (qint64 id : ids)
            if (holds(inLive, inArchive, id))
                deleteRecord(live, *kind, id);
    }
}

std::unique_ptr<Database> openArchive(const QString& path)
{
    QString why;
    // Checked before opening, so a damaged copy is refused before its counts can justify a
    // deletion.
    if (!vx::db::checkIntegrity(path, &why))
        throw Failure(QStringLiteral("The archive '%1' cannot be used: %2").arg(shown(path), why));
    // Opened for writing although only read: a read-only connection would
    // leave its journal files beside the archive.
    return Database::open(path);
}

// Finishes the deletions of an archive that a failure or a stop cut short.
void finishPending(std::unique_ptr<Database>& db, const QString& livePath,
                   const std::vector<const RecordKind*>& kinds)
{
    Pending p;
    if (!readPending(livePath, kinds, &p))
        return;
    // Opened ahead of the try block: if the live database fails to open, the record of pending
    // deletions stays for the next start.
    Database& live = liveOf(db, livePath);
    std::unique_ptr<Database> archive;
    try {
        archive = openArchive(p.archive);
    } catch (...) {
        // Without its archive nothing may be deleted; a new archive is made
        // when the counts ask for it.
        dropPending(livePath);
        throw;
    }
    std::vector<std::pair<const RecordKind*, std::vector<qint64>>> plan;
    for (const auto& [kind, last] : p.lastToDelete) {
        std::vector<qint64> ids;
        // Keys already deleted are no longer listed, so this picks up where the earlier run
        // stopped. With last = 120 and live keys 119, 120 and 121, the plan is 119 and 120.
        for (qint64 id : keysOf(live, *kind))
            if (id <= last)
                ids.push_back(id);
        plan.emplace_back(kind, std::move(ids));
    }
    // If this throws, dropPending is not reached and the remaining deletions are tried again next
    // time.
    deleteArchived(live, *archive, plan);
    archive.reset();
    dropPending(livePath);
}

// The Make functions fill this by position. The four numbers are all int, so reordering them here
// would still compile but mix up counts and text numbers.
struct ArchiveJob {
    // Points at the program state's own pointer, so that liveOf can open the database into it.
    std::unique_ptr<Database>* db;
    QString livePath;
    QString stem;
    std::vector<const RecordKind*> kinds;
    // How many records of each kind stay in the live database. The maximum below is used just for
    // the notice text; the comparison with it is made by the Check functions.
    int minimum;
    int firstNotice;
    int maximum;
    int secondNotice;
};

// The order carries the guarantee: plan, copy, verify all kinds, record, delete, drop the record.
// The plan is made before the copy, so a record added later is not in it.
void makeArchive(const ArchiveServices& s, const ArchiveJob& job)
{
    vx::common::ProgramState& st = *s.state;
    Database& live = liveOf(*job.db, job.livePath);
    const QString folder = QDir::fromNativeSeparators(st.Archive.ArchivePath);
    const QFileInfo fi(folder);
    if (folder.isEmpty() || !fi.isDir() || !fi.isWritable())
        throw Failure(QStringLiteral("The archive folder '%1' cannot be written.").arg(shown(folder)));

    // What goes: all but the highest keys, as many as the minimum (never
    // fewer than none, never more than there are).
    std::vector<std::pair<const RecordKind*, std::vector<qint64>>> plan;
    for (const RecordKind* k : job.kinds) {
        std::vector<qint64> ids = keysOf(live, *k);
        // With keys 1 to 10 and a minimum of 3, keys 1 to 7 go. A minimum of 15 is clamped to 10
        // and nothing goes; a negative one becomes 0 and all go.
        const qsizetype keep = std::clamp<qsizetype>(job.minimum, 0, qsizetype(ids.size()));
        ids.resize(ids.size() - size_t(keep));
        plan.emplace_back(k, std::move(ids));
    }

    const QString path = freeArchivePath(folder, job.stem, st.now());
    vx::db::compactDatabase(job.livePath, path);
    // Both notices wait until the copy exists, so a failed copy is logged as an error without
    // being announced first.
    notice(s, job.firstNotice, QString::number(job.maximum));
    notice(s, job.secondNotice, shown(path));

    auto archive = openArchive(path);
    Pending pending;
    pending.archive = path;
    for (const auto& [kind, ids] : plan) {
        const Census inLive = censusOf(live, *kind);
        const Census inArchive = censusOf(*archive, *kind);
        // All kinds are checked before anything is deleted, and one record that does not match
        // stops the whole run. deleteArchived, which also serves resumed runs, just leaves such a
        // record in place.
        for (qint64 id : ids)
            if (!holds(inLive, inArchive, id))
                throw Failure(QStringLiteral("The archive '%1' does not hold every row of %2 %3; nothing was deleted.")
                                  .arg(shown(path), QString::fromLatin1(kind->key), QString::number(id)));
        if (!ids.empty())
            pending.lastToDelete.emplace_back(kind, ids.back());
    }
    // With nothing to delete the copy still stays in the folder, but no pending record is written.
    if (pending.lastToDelete.empty())
        return;
    writePending(job.livePath, pending);
    deleteArchived(live, *archive, plan);
    archive.reset();
    dropPending(job.livePath);
}

// The first test matters for a negative maximum: 0 records are not above -1. A count equal to the
// maximum is not above it either.
bool above(qint64 count, int maximum) { return count > 0 && count > maximum; }

}  // namespace

QString archiveFileName(const QString& stem, const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // The stem is joined on outside the arg() chain, so a percent sign in it is not taken for a
    // placeholder. Numbers are not padded with zeros, so sorting by name does not sort by time.
    return stem + QStringLiteral("_%1_%2_%3_%4-%5-%6.mdb")
                      .arg(d.year())
                      .arg(d.month())
                      .arg(d.day())
                      .arg(t.hour())
                      .arg(t.minute())
                      .arg(t.second());
}

QString freeArchivePath(const QString& folder, const QString& stem, const QDateTime& when)
{
    const QDir dir(folder);
    const QString name = archiveFileName(stem, when);
    QString path = dir.filePath(name);
    // chopped(4) takes off ".mdb" so that the counter goes before the extension. It works from the
    // original name each time, giving "_2", then "_3", not "_2_3".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(name.chopped(4) + u'_' + QString::number(n) + QStringLiteral(".mdb"));
    return path;
}

QString pendingArchivePath(const QString& liveDatabasePath)
{
    // Appended to the full file name, so the offers and store databases have separate records:
    // "Store.mdb" gets "Store.mdb.archiving".
    return liveDatabasePath + QStringLiteral(".archiving");
}

void Make_Offer_Archive(const ArchiveServices& s)
{
    vx::common::ProgramState& st = *s.state;
    // An empty path means there is no offers database to archive, which is not an error and is not
    // logged.
    if (st.OffersDbPath.isEmpty())
        return;
    try {
        makeArchive(s, {&st.OffersDb, st.OffersDbPath, QStringLiteral("Offers"), {&offers()}, st.Archive.MinCountOffers,
                        kTxtOffersAboveMax, st.Archive.MaxCountOffers, kTxtOffersArchived});
    } catch (const std::exception& e) {
        log(s, QStringLiteral("Error Make_Offer_Archive: ") + describe(e), 0);
    }
}

void Make_Store_Archive(const ArchiveServices& s)
{
    vx::common::ProgramState& st = *s.state;
    if (st.StoreDbPath.isEmpty())
        return;
    try {
        // Both document kinds go into one archive file, and the minimum applies to each of them
        // separately.
        makeArchive(s, {&st.StoreDb, st.StoreDbPath, QStringLiteral("Store"), {&goodsIn(), &goodsOut()},
                        st.Archive.MinCountStore, kTxtStoreInAboveMax, st.Archive.MaxCountStore, kTxtStoreArchived});
    } catch (const std::exception& e) {
        log(s, QStringLiteral("Error Make_Store_Archive: ") + describe(e), 0);
    }
}

void Check_for_Offer_Archive(const ArchiveServices& s)
{
    vx::common::ProgramState& st = *s.state;
    if (st.OffersDbPath.isEmpty())
        return;
    const int mode = st.Archive.ArchiveOffersMode;
    try {
        // Mode 0 archives and mode 1 warns. Leftover deletions are finished in mode 0 alone,
        // inside their own try block so that a failure there does not prevent the count check.
        if (mode == 0) {
            try {
                finishPending(st.OffersDb, st.OffersDbPath, {&offers()});
            } catch (const std::exception& e) {
                log(s, QStringLiteral("Error Make_Offer_Archive: ") + describe(e), 0);
            }
        }
        // Counted after the leftover deletions, which may already have brought the number down to
        // the maximum.
        const qint64 count = countOf(liveOf(st.OffersDb, st.OffersDbPath), offers());
        if (!above(count, st.Archive.MaxCountOffers))
            return;
        if (mode == 1)
            notice(s, kTxtOffersAboveMax, QString::number(st.Archive.MaxCountOffers));
        else if (mode == 0)
            Make_Offer_Archive(s);
    } catch (const std::exception& e) {
        log(s, QStringLiteral("Srror in Check_for_Offer_Archive   ") + describe(e), 0);
    }
}

void Check_for_Store_Archive(const ArchiveServices& s)
{
    vx::common::ProgramState& st = *s.state;
    if (st.StoreDbPath.isEmpty())
        return;
    const int mode = st.Archive.ArchiveStoreMode;
    try {
        if (mode == 0) {
            try {
                finishPending(st.StoreDb, st.StoreDbPath, {&goodsIn(), &goodsOut()});
            } catch (const std::exception& e) {
                log(s, QStringLiteral("Error Make_Store_Archive: ") + describe(e), 0);
            }
        }
        Database& live = liveOf(st.StoreDb, st.StoreDbPath);
        const int maximum = st.Archive.MaxCountStore;
        // In mode 0 one archive run ends the check, so the outgoing documents do not start a
        // second copy. In mode 1 the check goes on, and both warnings can appear in one start.
        if (above(countOf(live, goodsIn()), maximum)) {
            if (mode == 1) {
                notice(s, kTxtStoreInAboveMax, QString::number(maximum));
            } else if (mode == 0) {
                // The archive thins out both kinds.
                Make_Store_Archive(s);
                return;
            }
        }
        if (above(countOf(live, goodsOut()), maximum)) {
            if (mode == 1)
                notice(s, kTxtStoreOutAboveMax, QString::number(maximum));
            else if (mode == 0)
                Make_Store_Archive(s);
        }
    } catch (const std::exception& e) {
        log(s, QStringLiteral("Srror in Check_for_Store_Archive   ") + describe(e), 0);
    }
}

}  // namespace vx::catalogue
