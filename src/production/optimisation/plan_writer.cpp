#include "production/optimisation/plan_writer.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <exception>

namespace vx::production {

namespace {

QString shownNumber(const QVariant& v, QChar separator)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    QString text = QString::number(v.toDouble(), 'g', 15);
    text.replace(u'.', separator);
    return text;
}

}  // namespace

QString reinforcementKey(const QString& s4)
{
    const QStringList fields = s4.split(u'/');
    if (fields.size() < 4)
        return {};
    return fields.mid(0, 4).join(u'/');
}

QString Piece_Text(int32_t length, const QVariant& A1, const QVariant& A2, const QString& first,
                   const QString* second, QChar decimalSeparator)
{
    QString entry = QString::number(length) + QStringLiteral("mm/") + shownNumber(A1, decimalSeparator) + u'/' +
                    shownNumber(A2, decimalSeparator) + u'(' + first;
    if (second)
        entry += QStringLiteral(")(") + *second;
    return entry + QStringLiteral(");  ");
}

OptimaPlanWriter::OptimaPlanWriter(bool paired, int32_t bladeWidth, QChar decimalSeparator)
    : m_paired(paired), m_blade(bladeWidth), m_separator(decimalSeparator)
{
}

QString OptimaPlanWriter::table() const
{
    return m_paired ? QStringLiteral("Report60") : QStringLiteral("Report6");
}

void OptimaPlanWriter::loadProfile(db::Database& work, const QString& code)
{
    const QString cutOnly = m_reinforcement.enabled ? QStringLiteral(" AND a18 = 0") : QString();
    auto rs = work.openRecordset(
        QStringLiteral("SELECT rowid, a0, A1, A2, s3, s4, s5, s6, s25, a5, a19 FROM %1 WHERE s0 = ?%2 ORDER BY a0, rowid")
            .arg(table(), cutOnly),
        db::RecordsetType::Snapshot, {code});
    // A profile read again starts from its counts.
    std::vector<PieceRow>& rows = m_pieces[code];
    rows.clear();
    for (; !rs->eof(); rs->moveNext()) {
        PieceRow p;
        p.rowid = rs->value(0).toLongLong();
        // The row is found again by the room the search gave its pieces; a
        // length the search leaves out is never matched.
        p.length = rs->value(1).toDouble();
        p.room = p.length > 0 ? optimaPieceRoom(p.length, m_blade) : -1;
        p.A1 = rs->value(2);
        p.A2 = rs->value(3);
        p.s3 = rs->value(4).toString();
        p.s4 = rs->value(5).toString();
        p.s5 = rs->value(6).toString();
        p.s6 = rs->value(7).toString();
        p.s25 = rs->value(8).toString();
        p.a5 = rs->value(9).toDouble();
        p.a6 = p.a5;
        p.profilePiece = rs->value(10).toDouble() == 1;
        rows.push_back(std::move(p));
    }
    if (m_reinforcement.enabled && !m_keyRowsLoaded)
        loadKeyRows(work);
}

std::vector<OptimaPieceRow> OptimaPlanWriter::searchRows(const QString& code) const
{
    std::vector<OptimaPieceRow> out;
    auto it = m_pieces.find(code);
    if (it == m_pieces.end())
        return out;
    out.reserve(it->second.size());
    for (const PieceRow& p : it->second)
        out.push_back({p.length, p.a5});
    return out;
}

QStringList OptimaPlanWriter::piecesLeftOff(const QString& code) const
{
    QStringList out;
    auto it = m_pieces.find(code);
    if (it == m_pieces.end())
        return out;
    for (const PieceRow& p : it->second) {
        if (!(p.a6 > 0 || p.a5 < 0))
            continue;
        QString text = code + QStringLiteral(": ") + vb::Str(p.length).trimmed() + QStringLiteral(" x ") +
                       vb::Str(p.a6).trimmed();
        if (!p.s3.isEmpty())
            text += QStringLiteral(" (") + p.s3 + u')';
        out << text;
    }
    return out;
}

void OptimaPlanWriter::loadKeyRows(db::Database& work)
{
    auto rs = work.openRecordset(
        QStringLiteral("SELECT s0, a0, A1, A2, s3, s4, s5, s6 FROM %1 WHERE s3 <> '' ORDER BY rowid").arg(table()),
        db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const QString s3 = rs->value(4).toString();
        if (m_keyRows.count(s3))
            continue;
        KeyRow k;
        k.s0 = rs->value(0).toString();
        k.a0 = rs->value(1).toDouble();
        k.A1 = rs->value(2);
        k.A2 = rs->value(3);
        k.s3 = s3;
        k.s4 = rs->value(5).toString();
        k.s5 = rs->value(6).toString();
        k.s6 = rs->value(7).toString();
        m_keyRows.emplace(s3, std::move(k));
    }
    m_keyRowsLoaded = true;
}

bool OptimaPlanWriter::writeBar(const QString& profile, const OptimaBar& bar)
{
    auto it = m_pieces.find(profile);
    if (it == m_pieces.end()) {
        m_errors << QStringLiteral("%1: the pieces were not read").arg(profile);
        return false;
    }
    std::vector<PieceRow>& rows = it->second;
    // Every piece finds its row first, so a bar that cannot be written
    // counts nothing off.
    std::vector<size_t> taken;
    std::vector<double> left;
    left.reserve(rows.size());
    for (const PieceRow& r : rows)
        left.push_back(r.a6);
    for (const StickEntry& position : bar.pieces) {
        size_t i = 0;
        while (i < rows.size() && !(rows[i].room == position.length && left[i] > 0))
            ++i;
        if (i == rows.size()) {
            m_errors << QStringLiteral("%1: no piece of %2 mm left").arg(profile).arg(position.length - m_blade);
            return false;
        }
        left[i] -= 1;
        taken.push_back(i);
    }

    OptimaPlanRow row;
    row.s0 = profile;
    row.a0 = bar.a0;
    row.A1 = static_cast<int32_t>(bar.pieces.size());
    row.a3 = bar.room - m_blade;
    for (size_t k = 0; k < taken.size(); ++k) {
        const PieceRow& p = rows[taken[k]];
        const int32_t length = bar.pieces[k].length - m_blade;
        row.s14 = p.s25;
        row.m0 += Piece_Text(length, p.A1, p.A2, p.s3, m_paired ? &p.s5 : nullptr, m_separator);
        if (!p.s4.isEmpty())
            row.m1 += Piece_Text(length, p.A1, p.A2, p.s4, m_paired ? &p.s6 : nullptr, m_separator);
    }
    // The reinforcement of each piece's side, found before anything is kept.
    std::vector<const KeyRow*> found;
    if (m_reinforcement.enabled) {
        for (size_t k = 0; k < taken.size(); ++k) {
            const QString key = reinforcementKey(rows[taken[k]].s4);
            if (key.isEmpty())
                continue;  // typed or imported: no side, so no reinforcement
            auto it = m_keyRows.find(key);
            // A beam's side is 0 in its piece key, but its steel is kept
            // under side 10, the beam's number in the bill of materials.
            if (it == m_keyRows.end() && rows[taken[k]].profilePiece && key.endsWith(QLatin1String("/0")))
                it = m_keyRows.find(key.chopped(1) + QStringLiteral("10"));
            if (it != m_keyRows.end())
                found.push_back(&it->second);
        }
    }
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].a6 = left[i];
    if (bar.scrap)
        m_scrap += bar.a0;
    m_rows.push_back(std::move(row));
    if (!found.empty()) {
        try {
            addReinforcementRow(found);
        } catch (const std::exception& e) {
            m_errors << QString::fromUtf8(e.what());
            return false;
        }
    }
    return true;
}

void OptimaPlanWriter::addReinforcementRow(const std::vector<const KeyRow*>& found)
{
    double total = 0;
    OptimaPlanRow row;
    for (const KeyRow* k : found) {
        total += k->a0 + m_blade;
        row.s0 = k->s0;
        const int32_t length = vb::CLng(k->a0);
        row.m0 += Piece_Text(length, k->A1, k->A2, k->s3, m_paired ? &k->s5 : nullptr, m_separator);
        if (!k->s4.isEmpty())
            row.m1 += Piece_Text(length, k->A1, k->A2, k->s4, m_paired ? &k->s6 : nullptr, m_separator);
    }
    if (!(total > 0) || row.s0.isEmpty())
        return;
    const int32_t barLength = m_reinforcement.barLength ? m_reinforcement.barLength(row.s0, total) : 0;
    const int32_t rest = vb::CLng(barLength - total);
    row.a0 = rest > 0 ? rest : 0;
    row.A1 = static_cast<int32_t>(found.size());
    row.a3 = barLength;
    m_rows.push_back(std::move(row));
}

bool OptimaPlanWriter::store(db::Database& work, QString* error)
{
    try {
        db::Transaction tx = work.transaction();
        const QString insert = QStringLiteral("INSERT INTO %1 (s0, a0, A1, a3, m0, m1, s14) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                   .arg(m_paired ? QStringLiteral("Report0") : QStringLiteral("Report"));
        for (const OptimaPlanRow& r : m_rows)
            work.execute(insert, {r.s0, r.a0, r.A1, r.a3, r.m0, r.m1, r.s14});
        const QString update = QStringLiteral("UPDATE %1 SET a6 = ? WHERE rowid = ?").arg(table());
        for (const auto& [code, rows] : m_pieces) {
            for (const PieceRow& p : rows)
                work.execute(update, {p.a6, p.rowid});
        }
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

}  // namespace vx::production
