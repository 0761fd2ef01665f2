/*
 * Lists, copies and deletes documents in two store databases, the current one and a second one,
 * and makes new databases from a template. The second path, m_other, is set by openOther or
 * newDatabase, and copy refuses to run before that; m_kind selects the header and line tables
 * worked on. Each operation checks its files with isStoreDatabase and then opens connections of
 * its own, so none stays open between calls. Copying and deleting move document rows only and post
 * nothing to stock, unlike saveDocument and deleteDocument.
 */
#include "store/exchange/store_exchange.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/atomic_file.h"
#include "platform/files/leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <memory>
#include <stdexcept>

namespace vx::store {

namespace store_exchange_detail {

// The header's columns: by name, each one the source has must be in the target.
QStringList columnsOf(db::Database& db, const QString& table)
{
    QStringList out;
    for (const db::FieldDef& f : db.tableDef(table).fields)
        out << f.name;
    return out;
}

// Returns the first source column the target lacks, or an empty string when it has them all. Case
// is ignored, as SQL does for column names, and extra columns in the target are no obstacle.
QString missingColumn(const QStringList& source, const QStringList& target)
{
    for (const QString& c : source) {
        bool found = false;
        for (const QString& t : target)
            found = found || t.compare(c, Qt::CaseInsensitive) == 0;
        if (!found)
            return c;
    }
    return QString();
}

QString quoted(const QString& name) { return db::sqlName(name); }

// Copies the rows of table whose number column is n, column by column name.
void copyRows(db::Database& source, db::Database& target, const QString& table, const QString& numberColumn,
              int32_t n, const QStringList& columns)
{
    // The columns are named in both statements, so the two tables may hold them in a different
    // order. Reading by rowid keeps a document's lines in their order in the target. The caller
    // provides the transaction, without which a failure could leave half a document.
    QStringList names, marks;
    for (const QString& c : columns) {
        names << quoted(c);
        marks << QStringLiteral("?");
    }
    auto rs = source.openRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                                       .arg(names.join(u','), quoted(table), quoted(numberColumn)),
                                   db::RecordsetType::Snapshot, {n});
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table), names.join(u','), marks.join(u','));
    for (; !rs->eof(); rs->moveNext()) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << rs->value(i);
        target.execute(insert, values);
    }
}

// A refused new file goes with the journal files a check may have left.
void removeWithJournal(const QString& file)
{
    // The empty suffix stands for the database file itself; a file that is not there is simply
    // passed over.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

}  // namespace store_exchange_detail

using namespace store_exchange_detail;

StoreExchangeModel::StoreExchangeModel(QString currentPath, DatabaseGate gate, std::function<bool(const QString&)> ask)
    : m_current(std::move(currentPath)), m_gate(std::move(gate)), m_ask(std::move(ask))
{
}

// Opens the file read-only, so the check cannot alter it. Both the marker (id 1) and the version
// (id 2) must match exactly, so an older and a newer database are refused alike, and a missing row
// reads as empty text and fails too. Exceptions become the reason given in why, which may be null.
bool StoreExchangeModel::isStoreDatabase(const QString& path, QString* why)
{
    const auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("no database is open"));
    if (!QFileInfo(path).isFile())
        return refuse(QStringLiteral("the file does not exist: ") + path);
    try {
        auto db = db::Database::open(path, db::Database::OpenMode::ReadOnly);
        if (!db->tableExists(QStringLiteral("propertis")))
            return refuse(QStringLiteral("not a store database: ") + path);
        const QString marker = db->scalar(QStringLiteral("SELECT Value FROM propertis WHERE id = 1")).toString();
        if (marker != database::currentMarker(database::DbKind::Store))
            return refuse(QStringLiteral("not a store database of this version: ") + path);
        const QString version = db->scalar(QStringLiteral("SELECT Value FROM propertis WHERE id = 2")).toString();
        if (version != QString::number(database::kCurrentVersion))
            return refuse(QStringLiteral("not a store database of this version: ") + path);
        return true;
    } catch (const std::exception& e) {
        return refuse(QString::fromUtf8(e.what()));
    }
}

bool StoreExchangeModel::isCurrentStore(ExchangeSide side) const
{
    if (side == ExchangeSide::Current)
        return true;
    // Canonical paths resolve links and relative parts, so the current store is recognised even
    // when it was opened as the other database. The path of a missing file is empty, and the check
    // for that keeps two missing files from counting as the same one.
    const QString other = QFileInfo(m_other).canonicalFilePath();
    return !other.isEmpty() && other == QFileInfo(m_current).canonicalFilePath();
}

// A store without documents gives an empty list, while nullopt means it could not be read and why
// holds the reason.
std::optional<QList<ExchangeEntry>> StoreExchangeModel::list(ExchangeSide side, QString* why) const
{
    const QString path = pathOf(side);
    if (!isStoreDatabase(path, why))
        return std::nullopt;
    try {
        auto db = db::Database::open(path, db::Database::OpenMode::ReadOnly);
        const DocTables& t = docTables(m_kind);
        auto rs = db->openRecordset(QStringLiteral("SELECT %1, Date FROM %2 ORDER BY rowid").arg(t.number, t.header),
                                    db::RecordsetType::Snapshot);
        QList<ExchangeEntry> out;
        for (; !rs->eof(); rs->moveNext()) {
            const int32_t n = rs->value(0).toInt();
            out.append({n, QString::number(n) + QStringLiteral(" - ") + rs->value(1).toString()});
        }
        return out;
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

// m_other is replaced only after both checks pass, so a failed attempt leaves the database opened
// before in place. An empty path returns false without a reason in why.
bool StoreExchangeModel::openOther(const QString& path, QString* why)
{
    if (path.isEmpty())
        return false;
    if (m_gate && m_gate(path, false, false).isEmpty()) {
        if (why)
            *why = QStringLiteral("not a store database of this version: ") + path;
        return false;
    }
    if (!isStoreDatabase(path, why))
        return false;
    m_other = path;
    return true;
}

QString StoreExchangeModel::defaultNewName(const QString& archiveFolder, const QDateTime& now)
{
    // The numbers are not padded: a time of 09:05:07 ends the name with "9-5-7.mdb".
    const QDate d = now.date();
    const QTime t = now.time();
    return QDir(archiveFolder).filePath(QStringLiteral("Store_%1_%2_%3_%4-%5-%6.mdb")
                                            .arg(d.year())
                                            .arg(d.month())
                                            .arg(d.day())
                                            .arg(t.hour())
                                            .arg(t.minute())
                                            .arg(t.second()));
}

QString StoreExchangeModel::withMdbExtension(const QString& chosen)
{
    // only the file name's extension: a dot in a folder name stays
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    // Only the last extension is replaced: "stock.old.db" becomes "stock.old.mdb", and "stock"
    // becomes "stock.mdb".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    return info.dir().filePath(base + QStringLiteral(".mdb"));
}

// The database is built under a temporary name, checked there and renamed last, so the chosen name
// never shows a half-written or unchecked file. Once the temporary file is written, each failure
// has to remove it together with its journals. A cancelled dialog returns false and leaves why
// untouched, which tells it from a real refusal.
bool StoreExchangeModel::newDatabase(const QString& chosen, const QString& templatePath, QString* why)
{
    if (chosen.isEmpty() || QFileInfo(chosen).fileName() == QStringLiteral("*.mdb"))
        return false;  // the dialog was cancelled
    const auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QString target = withMdbExtension(chosen);
    if (QFileInfo::exists(target))
        return refuse(QStringLiteral("the file already exists: ") + target);
    // The name says which process makes it, so that the next new database
    // in the folder removes what a killed one left, and no other's.
    const QString folder = QFileInfo(target).absolutePath();
    files::removeLeftovers(folder, QStringLiteral(".store-new-*.tmp"),
                           {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")});
    // Placed in the target's own folder, so the final rename stays within one file system and need
    // not copy.
    const QString temp = QDir(folder).filePath(QStringLiteral(".store-new-") + files::ownerMark() + QLatin1Char('-') +
                                               QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp"));
    // A full disk met on the way is told by the new database's name: the
    // temporary one is never the user's, and the template is not to blame.
    const int64_t failuresBefore = db::storageFailureCount();
    // The count is compared with the earlier one because the last failure alone could stem from
    // some previous operation.
    const auto foundNoRoom = [&] {
        return db::storageFailureCount() > failuresBefore
               && db::lastStorageFailure().kind() == db::DbError::Kind::DiskFull;
    };
    const auto refuseNoRoom = [&] { return refuse(db::noteNoRoomFor(target).message()); };
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("the store template could not be read: ") + templatePath);
    const QByteArray templateBytes = source.readAll();
    source.close();
    QString written;
    bool noRoom = false;
    if (!files::writeFileAtomically(temp, templateBytes, &written, &noRoom))
        return noRoom ? refuseNoRoom() : refuse(QStringLiteral("the new database could not be written: ") + target);
    // Without a gate the fixed text merely passes the emptiness test, which leaves the decision to
    // isStoreDatabase.
    const QString gateKind = m_gate ? m_gate(temp, true, true) : QStringLiteral("store");
    if (gateKind.isEmpty() || !isStoreDatabase(temp)) {
        removeWithJournal(temp);
        if (foundNoRoom())
            return refuseNoRoom();
        // the checked copy is gone: the template is what the user can mend
        return refuse(QStringLiteral("the store template is no store database of this version: ") + templatePath);
    }
    // The connection must be closed before the rename, which moves the main file only: a journal
    // still lying beside it would stay behind under the temporary name.
    try {
        // a read-write connection's close takes its journal files along,
        // which the read-only check leaves behind
        db::Database::open(temp).reset();
    } catch (const std::exception& e) {
        removeWithJournal(temp);
        return foundNoRoom() ? refuseNoRoom() : refuse(QString::fromUtf8(e.what()));
    }
    // QFile::rename never replaces an existing file
    if (!QFile::rename(temp, target)) {
        removeWithJournal(temp);
        return refuse(QStringLiteral("the file already exists or cannot be written: ") + target);
    }
    m_other = target;
    return true;
}

// Documents already in the target are never overwritten. The whole batch is one transaction, but a
// document that is gone or refused does not stop the others, so a status of Done can come with
// entries in gone and refused.
ExchangeOutcome StoreExchangeModel::copy(ExchangeSide from, const QList<int32_t>& numbers)
{
    ExchangeOutcome out;
    const ExchangeSide to = from == ExchangeSide::Current ? ExchangeSide::Other : ExchangeSide::Current;
    QString why;
    if (m_other.isEmpty() || !isStoreDatabase(pathOf(from), &why) || !isStoreDatabase(pathOf(to), &why)) {
        out.status = ExchangeStatus::Refused;
        out.message = m_other.isEmpty() ? QStringLiteral("no other database is open") : why;
        return out;
    }
    // The right depends on the file written to, not on the side chosen, so it is also asked for
    // when the other database is the current store. With no callback set the copy goes ahead.
    if (isCurrentStore(to) && m_rights.add && !m_rights.add()) {
        out.status = ExchangeStatus::NoRight;
        out.message = m_rights.noAdd;
        return out;
    }
    try {
        auto source = db::Database::open(pathOf(from), db::Database::OpenMode::ReadOnly);
        auto target = db::Database::open(pathOf(to));
        const DocTables& t = docTables(m_kind);
        const QStringList headerColumns = columnsOf(*source, t.header);
        const QStringList lineColumns = columnsOf(*source, t.lines);
        // Both tables are compared before the transaction starts, so a target lacking a column is
        // refused before anything is written.
        for (const auto& [table, cols] : {std::pair{t.header, headerColumns}, std::pair{t.lines, lineColumns}}) {
            const QString missing = missingColumn(cols, columnsOf(*target, table));
            if (!missing.isEmpty()) {
                out.status = ExchangeStatus::Refused;
                out.message = QStringLiteral("the target's table %1 has no column %2").arg(table, missing);
                return out;
            }
        }
        db::Transaction tx = target->transaction();
        for (int32_t n : numbers) {
            const auto holds = [&](db::Database& db) {
                return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.header, t.number), {n})
                           .toLongLong() > 0;
            };
            if (!holds(*source)) {
                out.gone << n;
                continue;
            }
            // Sees the rows this transaction has already copied. For the numbers 5, 5, 8 with only
            // 5 in the source and none in the target, the first 5 is done, the second refused and
            // 8 gone.
            if (holds(*target)) {
                out.refused << n;
                continue;
            }
            copyRows(*source, *target, t.header, t.number, n, headerColumns);
            copyRows(*source, *target, t.lines, t.number, n, lineColumns);
            out.done << n;
        }
        tx.commit();
        out.status = ExchangeStatus::Done;
        return out;
    } catch (const std::exception& e) {
        // Drops the numbers gathered in done, as none of them was committed.
        out = {};
        out.status = ExchangeStatus::Failed;
        out.message = QString::fromUtf8(e.what());
        return out;
    }
}

// The right is checked before the user is asked, so nobody confirms a deletion that is then
// denied. An empty selection counts as Done without a question.
ExchangeOutcome StoreExchangeModel::remove(ExchangeSide side, const QList<int32_t>& numbers)
{
    ExchangeOutcome out;
    QString why;
    if (!isStoreDatabase(pathOf(side), &why)) {
        out.status = ExchangeStatus::Refused;
        out.message = why;
        return out;
    }
    if (numbers.isEmpty()) {
        out.status = ExchangeStatus::Done;
        return out;
    }
    if (isCurrentStore(side) && m_rights.remove && !m_rights.remove()) {
        out.status = ExchangeStatus::NoRight;
        out.message = m_rights.noRemove;
        return out;
    }
    QStringList shown;
    for (int32_t n : numbers)
        shown << QString::number(n);
    // Here a missing callback counts as a no, the reverse of the rights above: nothing is deleted
    // without a confirmation. The user sees the numbers as "3, 7".
    if (!m_ask || !m_ask(shown.join(QStringLiteral(", ")))) {
        out.status = ExchangeStatus::Declined;
        return out;
    }
    try {
        auto db = db::Database::open(pathOf(side));
        const DocTables& t = docTables(m_kind);
        db::Transaction tx = db->transaction();
        for (int32_t n : numbers) {
            db->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.header, t.number), {n});
            db->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.lines, t.number), {n});
            // A number whose rows have disappeared in the meantime deletes nothing and is still
            // listed as done.
            out.done << n;
        }
        tx.commit();
        out.status = ExchangeStatus::Done;
        return out;
    } catch (const std::exception& e) {
        out = {};
        out.status = ExchangeStatus::Failed;
        out.message = QString::fromUtf8(e.what());
        return out;
    }
}

}  // namespace vx::store
