/*
 * Maps rows of the store database to typed structs and back. Most reads and all inserts go by
 * column position, so the mappers, the value lists and the table layouts have to change together.
 * Goods-in and goods-out documents share one set of functions: docTables turns the kind into table
 * and column names, which are placed in the SQL text with arg(), while values go in as parameters.
 * A single-row reader gives nullopt when nothing matches, a list reader an empty list. Each call
 * opens its own snapshot; only the two constant name sets outlive it.
 */
#include "store/tables/store_tables.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::store {

const DocTables& docTables(DocKind kind)
{
    static const DocTables in{QStringLiteral("doc_in_h"), QStringLiteral("doc_in_list"), QStringLiteral("doc_in_N"),
                              QStringLiteral("from"), QStringLiteral("f_in_col")};
    static const DocTables out{QStringLiteral("doc_out_h"), QStringLiteral("doc_out_list"),
                               QStringLiteral("doc_out_N"), QStringLiteral("to"), QStringLiteral("f_out_col")};
    return kind == DocKind::In ? in : out;
}

// The order here mirrors nomenFrom: place 9, counted from 0, is max_size, and place 11 is Group.
QVariantList nomenValues(const NomenRow& r)
{
    // An empty max_size becomes an invalid QVariant, not 0, so an item without a bar length stays
    // distinct from one of length 0.
    return {r.nom_N, r.Name, r.f_razb, r.col_all, r.cod_m, r.del_flag, r.Catalog, r.Krit_Col,
            r.comment, r.max_size ? QVariant(*r.max_size) : QVariant(), r.min_size, r.Group, r.t1, r.t2, r.i1, r.i2};
}

void insertNomen(db::Database& db, const NomenRow& row)
{
    // Sixteen marks for the sixteen values of nomenValues; a new column needs a mark here, a value
    // there and a read in nomenFrom.
    db.execute(QStringLiteral("INSERT INTO nomen VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), nomenValues(row));
}

namespace {

// Reads the current row without moving, so the caller checks eof() first.
NomenRow nomenFrom(const db::Recordset* rs)
{
    NomenRow r;
    r.nom_N = rs->value(0).toString();
    r.Name = rs->value(1).toString();
    r.f_razb = static_cast<int16_t>(rs->value(2).toInt());
    r.col_all = rs->value(3).toDouble();
    r.cod_m = rs->value(4).toString();
    r.del_flag = static_cast<int16_t>(rs->value(5).toInt());
    r.Catalog = rs->value(6).toString();
    r.Krit_Col = rs->value(7).toDouble();
    r.comment = rs->value(8).toString();
    // toInt() would turn Null into 0, and a fresh NomenRow already holds 6000, so Null has to
    // clear the optional explicitly.
    if (const QVariant max = rs->value(9); max.isNull())
        r.max_size.reset();
    else
        r.max_size = max.toInt();
    r.min_size = rs->value(10).toInt();
    r.Group = rs->value(11).toString();
    r.t1 = rs->value(12).toString();
    r.t2 = rs->value(13).toString();
    r.i1 = rs->value(14).toInt();
    r.i2 = rs->value(15).toInt();
    return r;
}

}  // namespace

std::optional<NomenRow> readNomen(db::Database& db, const QString& nom_N)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM nomen WHERE nom_N = ?"), db::RecordsetType::Snapshot,
                               {nom_N});
    if (rs->eof())
        return std::nullopt;
    return nomenFrom(rs.get());
}

QList<NomenRow> readAllNomen(db::Database& db)
{
    QList<NomenRow> out;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM nomen ORDER BY rowid"), db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out.append(nomenFrom(rs.get()));
    return out;
}

QList<RazbColRow> readRazbCol(db::Database& db, const QString& nom_N)
{
    QList<RazbColRow> out;
    // The columns are named here, so this read does not depend on the table's own column order.
    auto rs = db.openRecordset(QStringLiteral("SELECT nom_N, razm, Col, del_flag FROM razb_col WHERE nom_N = ? "
                                              "ORDER BY rowid"),
                               db::RecordsetType::Snapshot, {nom_N});
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->value(0).toString(), rs->value(1).toDouble(), rs->value(2).toDouble(),
                    static_cast<int16_t>(rs->value(3).toInt())});
    return out;
}

namespace {

// Place 2 is from or to and place 3 is f_in_col or f_out_col, so one mapper serves both kinds of
// document.
DocHeader headerFrom(const db::Recordset& rs)
{
    DocHeader h;
    h.number = rs.value(0).toInt();
    h.Date = rs.value(1).toString();
    h.party = rs.value(2).toString();
    h.flag = static_cast<int16_t>(rs.value(3).toInt());
    h.comment = rs.value(4).toString();
    h.del_flag = static_cast<int16_t>(rs.value(5).toInt());
    h.profil = rs.value(6).toString();
    return h;
}

}  // namespace

std::optional<DocHeader> readHeader(db::Database& db, DocKind kind, int32_t number)
{
    const DocTables& t = docTables(kind);
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.header, t.number),
                               db::RecordsetType::Snapshot, {number});
    if (rs->eof())
        return std::nullopt;
    return headerFrom(*rs);
}

QList<DocHeader> readHeaders(db::Database& db, DocKind kind)
{
    const DocTables& t = docTables(kind);
    QList<DocHeader> out;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t.header, t.number),
                               db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out.append(headerFrom(*rs));
    return out;
}

QList<DocLine> readLines(db::Database& db, DocKind kind, int32_t number)
{
    const DocTables& t = docTables(kind);
    QList<DocLine> out;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid").arg(t.lines, t.number),
                               db::RecordsetType::Snapshot, {number});
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->value(0).toInt(), rs->value(1).toString(), rs->value(2).toDouble(), rs->value(3).toDouble(),
                    rs->value(4).toString(), static_cast<int16_t>(rs->value(5).toInt())});
    return out;
}

void insertHeader(db::Database& db, DocKind kind, const DocHeader& h)
{
    // Inserting by position needs only the table name; the column names that differ between the
    // kinds play no part.
    db.execute(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?,?)").arg(docTables(kind).header),
               {h.number, h.Date, h.party, h.flag, h.comment, h.del_flag, h.profil});
}

void insertLine(db::Database& db, DocKind kind, const DocLine& l)
{
    db.execute(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?)").arg(docTables(kind).lines),
               {l.number, l.nom_N, l.Col, l.razm, l.cod_m, l.del_flag});
}

QString storeDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QDate parseStoreDate(const QString& text)
{
    // The length test comes first because at(2) and at(5) need those characters to exist;
    // "1.2.2024" has eight and is turned away here.
    if (text.size() != 10 || text.at(2) != u'.' || text.at(5) != u'.')
        return {};
    bool okD = false, okM = false, okY = false;
    const int d = text.mid(0, 2).toInt(&okD);
    const int m = text.mid(3, 2).toInt(&okM);
    const int y = text.right(4).toInt(&okY);
    if (!okD || !okM || !okY)
        return {};
    // The form is right by now but the day may not exist: "31.02.2024" gives QDate(2024, 2, 31),
    // which is invalid, so callers test isValid().
    return QDate(y, m, d);
}

}  // namespace vx::store
