#include "store/documents/stock_posting.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::store {

QString belowZeroNotice(const QString& heading, const QList<StockBelowZero>& items)
{
    if (items.isEmpty())
        return {};
    QString t = heading;
    for (const StockBelowZero& b : items) {
        t += QStringLiteral("\r\n") + b.nom_N;
        if (b.remnant)
            t += QStringLiteral(" (") + vb::Str(b.razm) + QStringLiteral(" m)");
        t += QStringLiteral(" = ") + vb::Str(b.value);
    }
    return t;
}

double remnantKey(double razm) { return vb::Round(razm, kTotalDecimals); }

bool withinStockRange(double quantity) { return std::isfinite(quantity) && std::fabs(quantity) <= kMaxStockQuantity; }

bool stockHoldsExactly(double quantity)
{
    if (!withinStockRange(quantity))
        return false;
    // Binary fractions miss millionths by far less than this.
    const double millionths = quantity * 1e6;
    return std::fabs(millionths - std::nearbyint(millionths)) < 1e-3;
}

bool stockHoldsLine(const DocLine& line)
{
    return withinStockRange(line.Col) && withinStockRange(line.razm) && stockHoldsExactly(line.Col * line.razm);
}

QString lineRefusal(const QString& sentence, const DocLine& line)
{
    return sentence.arg(line.nom_N, vb::Str(line.Col), vb::Str(line.razm));
}

DocLine stockLine(db::Database& db, DocLine line, const QList<DocLine>& own)
{
    if (line.nom_N.isEmpty() ||
        db.scalar(QStringLiteral("SELECT f_razb FROM nomen WHERE nom_N = ?"), {line.nom_N}).toInt() != 1) {
        line.Col = vb::Round(line.Col, kStockDecimals);
        line.razm = vb::Round(line.razm, kStockDecimals);
        return line;
    }
    line.Col = vb::Round(line.Col, 0);
    const double key = remnantKey(line.razm);
    auto rs = db.openRecordset(QStringLiteral("SELECT razm FROM razb_col WHERE nom_N = ? ORDER BY rowid"),
                               db::RecordsetType::Snapshot, {line.nom_N});
    for (; !rs->eof(); rs->moveNext()) {
        const double razm = rs->value(0).toDouble();
        if (remnantKey(razm) == key) {
            line.razm = razm;
            return line;
        }
    }
    for (const DocLine& l : own)
        if (l.nom_N.compare(line.nom_N, Qt::CaseInsensitive) == 0 && remnantKey(l.razm) == key) {
            line.razm = l.razm;
            return line;
        }
    line.razm = vb::Round(line.razm, kStockDecimals);
    return line;
}

StockPosting::StockPosting(db::Database& db, bool roundTotal) : m_db(db), m_roundTotal(roundTotal) {}

void StockPosting::Update_Col_IN_Sclad(const QList<DocLine>& lines, Direction dir)
{
    for (const DocLine& l : lines)
        post(l, dir == Direction::In ? 1.0 : -1.0);
}

void StockPosting::Back_Col_IN_Sclad(const QList<DocLine>& lines, Direction dir)
{
    for (const DocLine& l : lines)
        post(l, dir == Direction::In ? -1.0 : 1.0);
}

void StockPosting::post(const DocLine& line, double sign)
{
    if (line.nom_N.isEmpty())
        return;
    auto item = m_db.openRecordset(QStringLiteral("SELECT f_razb, col_all, rowid FROM nomen WHERE nom_N = ?"),
                                   db::RecordsetType::Snapshot, {line.nom_N});
    if (item->eof())
        return;  // the item is gone: the line posts nothing
    const int f_razb = item->value(0).toInt();
    const double col_all = item->value(1).toDouble();
    const qint64 itemRow = item->value(2).toLongLong();

    if (f_razb == 1) {
        const double key = remnantKey(line.razm);
        auto rs = m_db.openRecordset(QStringLiteral("SELECT rowid, razm, Col FROM razb_col WHERE nom_N = ? "
                                                    "ORDER BY rowid"),
                                     db::RecordsetType::Snapshot, {line.nom_N});
        qint64 found = -1;
        double col = 0;
        for (; !rs->eof(); rs->moveNext()) {
            if (remnantKey(rs->value(1).toDouble()) == key) {
                found = rs->value(0).toLongLong();
                col = rs->value(2).toDouble();
                break;
            }
        }
        const double next = col + sign * line.Col;
        if (found < 0)
            m_db.execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES (?, ?, ?)"),
                         {line.nom_N, line.razm, next});
        else
            m_db.execute(QStringLiteral("UPDATE razb_col SET Col = ? WHERE rowid = ?"), {next, found});
        touch(QStringLiteral("r\x1f") + line.nom_N.toCaseFolded() + u'\x1f' + QString::number(key, 'g', 17),
              {line.nom_N, true, line.razm, next}, col);
    }

    double total = col_all + sign * line.Col * line.razm;
    if (m_roundTotal)
        total = vb::Round(total, kTotalDecimals);
    m_db.execute(QStringLiteral("UPDATE nomen SET col_all = ? WHERE rowid = ?"), {total, itemRow});
    touch(QStringLiteral("n\x1f") + line.nom_N.toCaseFolded(), {line.nom_N, false, 0, total}, col_all);
}

void StockPosting::touch(const QString& key, const StockBelowZero& now, double before)
{
    auto it = m_touched.find(key);
    if (it == m_touched.end()) {
        m_touched.insert(key, {now, before});
        m_order.append(key);
    } else {
        it->now = now;
    }
}

void StockPosting::purgeEmptyRemnants(bool zeroSizeToo)
{
    m_db.execute(QStringLiteral("DELETE FROM razb_col WHERE Col = 0"));
    if (zeroSizeToo)
        m_db.execute(QStringLiteral("DELETE FROM razb_col WHERE razm = 0"));
}

QList<StockBelowZero> StockPosting::belowZero() const
{
    QList<StockBelowZero> out;
    for (const QString& k : m_order) {
        const Touched& t = m_touched[k];
        if (t.now.remnant && remnantKey(t.now.razm) == 0)
            continue;  // a row of no length holds no stock and is purged
        if (t.now.value < 0 && t.now.value < t.before)
            out.append(t.now);
    }
    return out;
}

}  // namespace vx::store
