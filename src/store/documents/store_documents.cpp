/*
 * Loads, numbers, saves and deletes goods documents and keeps stock in step with their stored
 * lines. loadDocument returns the lines for the grid together with a snapshot, which the caller
 * hands back to saveDocument or deleteDocument; both read the document again inside their write
 * transaction and refuse the work when the two differ. A save matches the requested lines against
 * the stored ones, has StockPosting take back the stored lines left over, and posts the new ones.
 * Refusals and database errors come back as a status in WriteOutcome.
 */
#include "store/documents/store_documents.h"

#include "common/value_text.h"
#include "platform/vb/vb_number.h"

#include "common/stored_holds.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <limits>

namespace vx::store {

// The comparison is exact and includes the order of the lines, so an edited comment or two
// differing lines swapped already make a document count as changed.
bool DocSnapshot::operator==(const DocSnapshot& o) const
{
    const DocHeader& a = header;
    const DocHeader& b = o.header;
    return a.number == b.number && a.Date == b.Date && a.party == b.party && a.flag == b.flag &&
           a.comment == b.comment && a.del_flag == b.del_flag && a.profil == b.profil && lines == o.lines;
}

// The header decides whether a document exists: lines without one give nullopt, and a header
// without lines gives a snapshot with an empty list.
std::optional<DocSnapshot> readSnapshot(db::Database& db, DocKind kind, int32_t number)
{
    std::optional<DocHeader> h = readHeader(db, kind, number);
    if (!h)
        return std::nullopt;
    return DocSnapshot{*h, readLines(db, kind, number)};
}

int32_t nextDocNumber(db::Database& db, DocKind kind)
{
    const DocTables& t = docTables(kind);
    const QVariant max = db.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(t.number, t.header));
    // max() over an empty table is NULL, taken as 0. A largest number of 41 gives 42, one of -5
    // gives 1, and 2147483647 gives 0, which saveDocument reports as NoNumber.
    const qint64 m = max.isNull() ? 0 : max.toLongLong();
    if (m >= std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(std::max<qint64>(m, 0) + 1);
}

bool showsCount(int f_razb, double Col) { return f_razb != 0 || Col != 1; }

// Both separators are turned into the current one before parsing, so with a decimal comma "2.5" is
// tested as "2,5" and both spellings get the same answer.
bool isTypedNumber(const QString& text)
{
    QString t = text;
    const QChar sep = vb::decimalSeparator();
    if (sep == u',')
        t.replace(u'.', u',');
    else
        t.replace(u',', u'.');
    return common::parseNumber(t, sep).has_value();
}

// The lines are read a second time once missing items have been dealt with, because only then can
// the join supply the new items' f_razb. When no item is missing, neither stickLengths nor a
// transaction is used.
LoadedDocument loadDocument(db::Database& db, DocKind kind, int32_t number,
                            const std::function<StickLengths()>& stickLengths)
{
    const DocTables& t = docTables(kind);
    LoadedDocument out;
    const QString query = QStringLiteral("SELECT l.nom_N, l.Col, l.razm, l.cod_m, l.del_flag, n.f_razb, n.Name, "
                                         "n.nom_N IS NULL FROM %1 AS l LEFT JOIN nomen AS n ON l.nom_N = n.nom_N "
                                         "WHERE l.%2 = ? ORDER BY l.rowid")
                              .arg(t.lines, t.number);
    // Clears out.lines first, so the second run does not double them. The left join keeps a line
    // whose item is absent, and the query's last column tells it from a line whose item merely has
    // an empty name.
    auto read = [&] {
        out.lines.clear();
        auto rs = db.openRecordset(query, db::RecordsetType::Snapshot, {number});
        QList<LoadedLine> missing;
        for (; !rs->eof(); rs->moveNext()) {
            LoadedLine l;
            l.line = {number, rs->value(0).toString(), rs->value(1).toDouble(), rs->value(2).toDouble(),
                      rs->value(3).toString(), static_cast<int16_t>(rs->value(4).toInt())};
            l.f_razb = static_cast<int16_t>(rs->value(5).toInt());
            l.Name = rs->value(6).toString();
            if (rs->value(7).toInt() != 0)
                missing.append(l);
            out.lines.append(l);
        }
        return missing;
    };
    const QList<LoadedLine> missing = read();
    if (!missing.isEmpty()) {
        try {
            const StickLengths lengths = stickLengths();
            db::Transaction tx = db.transaction();
            QStringList made;
            for (const LoadedLine& l : missing) {
                if (readNomen(db, l.line.nom_N))
                    continue;  // two lines of one missing item
                NomenRow row;
                row.nom_N = l.line.nom_N;
                // Exact units: "M" is no length unit.
                row.f_razb = (l.line.cod_m == QLatin1String("m") || l.line.cod_m == QLatin1String("mm")) ? 1 : 0;
                row.cod_m = l.line.cod_m;
                row.max_size = lengths.stick;
                row.min_size = lengths.minStick;
                insertNomen(db, row);
                made.append(row.nom_N);
            }
            tx.commit();
            // Set only after the commit, so a failure with two of three items inserted reports
            // none as made.
            out.recreated = made;
        } catch (const db::DbError& e) {
            out.recreateError = e.message();
        } catch (const std::exception& e) {
            out.recreateError = QString::fromUtf8(e.what());
        }
        read();
    }
    out.stored = readSnapshot(db, kind, number);
    return out;
}

namespace {

// Starts the write transaction; nullopt (with status) when the store takes no writes.
bool beginWrite(db::Database& db, std::optional<db::Transaction>& tx, WriteOutcome& out)
{
    // The transaction goes into the caller's optional, so it lives as long as the caller's try
    // block. Errors other than a lock or a read-only store are thrown on to that block's catch.
    if (db.isReadOnly()) {
        out.status = WriteStatus::Locked;
        return false;
    }
    try {
        tx.emplace(db.transaction());
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::Locked && e.kind() != db::DbError::Kind::ReadOnly)
            throw;
        out.status = WriteStatus::Locked;
        out.error = e.message();
        return false;
    }
    return true;
}

WriteStatus failureStatus(const db::DbError& e)
{
    return e.kind() == db::DbError::Kind::Locked || e.kind() == db::DbError::Kind::ReadOnly ? WriteStatus::Locked
                                                                                          : WriteStatus::Failed;
}

}  // namespace

// Each refusal returns before StockPosting is first called, with the transaction uncommitted. Only
// DbError is caught here; another exception, such as an overflow while a line is rounded, reaches
// the caller.
WriteOutcome saveDocument(db::Database& db, const SaveRequest& r)
{
    WriteOutcome out;
    const DocTables& t = docTables(r.kind);
    const Direction dir = directionOf(r.kind);
    try {
        std::optional<db::Transaction> tx;
        if (!beginWrite(db, tx, out))
            return out;
        int32_t number = r.number;
        std::optional<DocHeader> storedHeader;
        if (r.isNew) {
            // Taken here, inside the transaction: two stations saving new
            // documents at once get different numbers.
            number = nextDocNumber(db, r.kind);
            if (number == 0) {
                out.status = WriteStatus::NoNumber;
                return out;
            }
        } else {
            const std::optional<DocSnapshot> now = readSnapshot(db, r.kind, number);
            if (!now) {
                out.status = WriteStatus::Gone;
                out.number = number;
                return out;
            }
            // Compared inside the write transaction, so that another station's change cannot slip
            // in between the check and the writes. A request with loaded unset skips the
            // comparison.
            if (r.loaded && !(*now == *r.loaded)) {
                out.status = WriteStatus::Changed;
                out.number = number;
                return out;
            }
            storedHeader = now->header;
        }
        const QList<DocLine> stored = readLines(db, r.kind, number);
        // A line saved as it is stored, or as the save stores it, is posted
        // already: it stays as it is. The rest are rounded once, here, and
        // posted as they are stored; the stored lines met by none are taken
        // back, so that what a save takes back and posts is exactly what
        // the stored lines change. A length the stored lines hold is kept as
        // they hold it, so a changed count of an offcut this document took
        // whole (its row purged since) takes the pieces it gives back.
        QList<DocLine> lines;
        QList<DocLine> posted;
        // A stored line can be claimed once. With two equal lines stored and three such lines
        // requested, two are kept and the third is posted; with one requested, the other stored
        // line is taken back.
        QList<bool> kept(stored.size(), false);
        const auto storedAs = [&](const DocLine& l) {
            for (qsizetype i = 0; i < stored.size(); ++i)
                if (!kept[i] && stored[i] == l)
                    return i;
            return qsizetype(-1);
        };
        for (DocLine l : r.lines) {
            l.number = number;
            qsizetype same = storedAs(l);
            if (same < 0) {
                l = stockLine(db, l, stored);
                same = storedAs(l);
            }
            if (same >= 0) {
                kept[same] = true;
            } else {
                if (!stockHoldsLine(l)) {
                    out.status = WriteStatus::Inexact;
                    out.number = number;
                    out.refused = l;
                    out.error = lineRefusal(QStringLiteral("%1: %2 x %3 cannot be held exactly"), l);
                    return out;
                }
                posted.append(l);
            }
            lines.append(l);
        }
        QList<DocLine> taken;
        for (qsizetype i = 0; i < stored.size(); ++i)
            if (!kept[i])
                taken.append(stored[i]);
        StockPosting posting(db);
        // Taking back comes before posting, so the stock tied up in the old lines is available to
        // the new ones: a goods-out line changed from 5 to 7 pieces first returns 5 and then takes
        // 7.
        posting.Back_Col_IN_Sclad(taken, dir);
        if (r.isNew) {
            DocHeader h;
            h.number = number;
            h.Date = r.date;
            h.comment = r.comment;
            insertHeader(db, r.kind, h);
        } else if (!common::storedHolds(storedHeader->Date, r.date)
                   || !common::storedHolds(storedHeader->comment, r.comment)) {
            // An unedited header is not written again: a Save with no edit
            // writes nothing, even on a full disk.
            db.execute(QStringLiteral("UPDATE %1 SET Date = ?, comment = ? WHERE %2 = ?").arg(t.header, t.number),
                       {r.date, r.comment, number});
        }
        // Lines keep their order only through rowid, so swapping two lines rewrites them all,
        // while taken and posted stay empty and no stock moves.
        if (r.isNew || lines != stored) {
            db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.lines, t.number), {number});
            for (const DocLine& l : lines)
                insertLine(db, r.kind, l);
        }
        if (!taken.isEmpty() || !posted.isEmpty()) {
            posting.Update_Col_IN_Sclad(posted, dir);
            posting.purgeEmptyRemnants(true);
        }
        // Read before the commit, so the snapshot holds this save's own rows and not a change made
        // elsewhere just afterwards.
        out.stored = readSnapshot(db, r.kind, number);
        tx->commit();
        out.status = WriteStatus::Done;
        out.number = number;
        out.belowZero = posting.belowZero();
    } catch (const db::DbError& e) {
        // The error may come as late as the commit, when out already holds the stored snapshot, so
        // it is emptied to report nothing that was rolled back. The number returns to the
        // requested one, since a newly picked one was not used.
        out = WriteOutcome{};
        out.status = failureStatus(e);
        out.number = r.number;
        out.error = e.message();
    }
    return out;
}

WriteOutcome deleteDocument(db::Database& db, DocKind kind, int32_t number,
                            const std::optional<DocSnapshot>& loaded)
{
    WriteOutcome out;
    out.number = number;
    const DocTables& t = docTables(kind);
    try {
        std::optional<db::Transaction> tx;
        if (!beginWrite(db, tx, out))
            return out;
        const std::optional<DocSnapshot> now = readSnapshot(db, kind, number);
        if (!now) {
            out.status = WriteStatus::Gone;
            return out;
        }
        if (loaded && !(*now == *loaded)) {
            out.status = WriteStatus::Changed;
            return out;
        }
        StockPosting posting(db);
        // Reverses the lines just read and not the caller's, so the stock returned matches the
        // table even when loaded is not given.
        posting.Back_Col_IN_Sclad(now->lines, directionOf(kind));
        db.execute(QStringLiteral("UPDATE %1 SET del_flag = 1 WHERE %2 = ?").arg(t.header, t.number), {number});
        db.execute(QStringLiteral("UPDATE %1 SET del_flag = 1 WHERE %2 = ?").arg(t.lines, t.number), {number});
        db.execute(QStringLiteral("DELETE FROM %1 WHERE del_flag = 1").arg(t.header));
        db.execute(QStringLiteral("DELETE FROM %1 WHERE del_flag = 1").arg(t.lines));
        // A line of no length (an offcut of 0 mm from a plan) would otherwise
        // leave a remnant row of no length behind, with a negative count.
        posting.purgeEmptyRemnants(true);
        tx->commit();
        out.status = WriteStatus::Done;
        out.belowZero = posting.belowZero();
    } catch (const db::DbError& e) {
        out = WriteOutcome{};
        out.status = failureStatus(e);
        out.number = number;
        out.error = e.message();
    }
    return out;
}

}  // namespace vx::store
