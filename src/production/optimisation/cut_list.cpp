#include "production/optimisation/cut_list.h"

#include "common/key_value_text.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx::production {

namespace {

// Whole millimetres, half to even on the decimal value: 0.5015 m is 501.5 mm
// and gives 502, though its binary product lies just below the half.
double roundHalfEven(double v)
{
    return vb::Round(v);
}

QString numberText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return QString::number(v.toDouble(), 'g', 15);
}

enum class Source { Profiles, Report4, Other };

struct GatherStep {
    const char* table;
    Source source;
    const char* rows;        // always
    const char* restricted;  // extra when restricted, or nullptr
    const char* angle1;
    const char* angle2;
    const char* count;
    const char* raw;
    bool paired;             // a23 > 0 into Report60, else a23 = 0 into Report6
    bool halving;            // a17 = 1: the count holds both pieces of every pair
};

constexpr GatherStep kSteps[] = {
    {"Report1", Source::Profiles, "s2 = 'line'", "a25 = 0", "A1", "A2", "A5", "s10", false, false},
    {"Report4", Source::Report4, "s6 = 'optima'", "(a24 = 1 OR (a24 = 0 AND a25 = 0))", "A5", "a6", "a3", "s11", false, false},
    {"Report5", Source::Other, "s6 = 'optima'", "a25 = 0", "A5", "a6", "a3", "s11", false, false},
    {"Report8", Source::Other, "s6 = 'optima'", nullptr, "A5", "a6", "a3", "s11", false, false},
    {"Report10", Source::Other, "s6 = 'optima'", nullptr, "A5", "a6", "a3", "s11", false, false},
    {"Report12", Source::Other, "s6 = 'optima'", nullptr, "A5", "a6", "a3", "s11", false, false},
    {"Report14", Source::Other, "s6 = 'optima'", nullptr, "A5", "a6", "a3", "s11", false, false},
    {"Report1", Source::Profiles, "s2 = 'line'", "a25 = 0", "A1", "A2", "A5", "s10", true, false},
    {"Report4", Source::Report4, "s6 = 'optima'", "(a24 = 1 OR (a24 = 0 AND a25 = 0))", "A5", "a6", "a3", "s11", true, true},
    {"Report10", Source::Other, "s6 = 'optima'", nullptr, "A5", "a6", "a3", "s11", true, true},
};

// One source row with the columns every step reads.
struct SourceRow {
    QString s0, s3, raw, s25;
    QVariant s15;
    double length = 0;  // mm, rounded
    QVariant angle1, angle2;
    double count = 0;
    double a17 = 0, a18 = 0, a23 = 0;
    MachiningCodeSource code;

    bool hasKey() const { return !s15.isNull() && !s15.toString().isEmpty(); }
    QString machiningCode() const { return hasKey() ? Piece_Machining_Code(code) : QString(); }
};

void insertSingle(db::Database& work, const SourceRow& r, const GatherStep& step, const QString& s0,
                  const QString& s3, double count)
{
    const double a18 = step.source == Source::Report4 ? r.a18 : 0;
    const QString s15 = step.source == Source::Report4 && a18 == 1 ? r.s15.toString() : QString();
    work.execute(QStringLiteral("INSERT INTO Report6 (s0, s3, s4, s15, s25, a0, a1, a2, a5, a6, a18, a19) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {s0, s3, r.machiningCode(), s15, r.s25, r.length, r.angle1, r.angle2, count, count, a18,
                  step.source == Source::Profiles ? 1 : 0});
}

void gatherStep(db::Database& work, const GatherStep& step, const LoadGridOptions& options,
                QList<LeftOutPiece>& leftOut)
{
    QString where = QStringLiteral("%1 AND %2").arg(QLatin1String(step.rows),
                                                     QLatin1String(step.paired ? "a23 > 0" : "a23 = 0"));
    if (options.restrict && options.automaticExport && step.restricted)
        where += QStringLiteral(" AND ") + QLatin1String(step.restricted);
    const QString sql = QStringLiteral("SELECT s0, s3, %1, s25, s15, a0, %2, %3, %4, a16, a17, a18, a19, a20, a21, "
                                       "a22, a23 FROM %5 WHERE %6 ORDER BY rowid")
                            .arg(QLatin1String(step.raw), QLatin1String(step.angle1), QLatin1String(step.angle2),
                                 QLatin1String(step.count), QLatin1String(step.table), where);
    auto rs = work.openRecordset(sql, db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        SourceRow r;
        r.s0 = rs->value(0).toString();
        r.s3 = rs->value(1).toString();
        r.raw = rs->value(2).toString();
        r.s25 = rs->value(3).toString();
        r.s15 = rs->value(4);
        r.length = roundHalfEven(rs->value(5).toDouble() * 1000);
        r.angle1 = rs->value(6);
        r.angle2 = rs->value(7);
        r.count = rs->value(8).toDouble();
        r.a17 = rs->value(10).toDouble();
        r.a18 = rs->value(11).toDouble();
        r.a23 = rs->value(16).toDouble();
        r.code = {r.s15, rs->value(12), rs->value(9), rs->value(10), rs->value(11),
                  rs->value(13), rs->value(14), rs->value(15)};

        // A piece that cannot be cut is named, not gathered.
        if (r.length <= 0 || r.count < 0) {
            leftOut.append({QLatin1String(step.table), r.s0, r.s3, r.length, r.count});
            continue;
        }
        QString s0 = r.s0;
        QString s3 = r.s3;
        if (options.useRawMaterials && r.s0 != r.raw) {
            s3 = r.s3 + u'/' + r.s0;
            s0 = r.raw;
        }
        if (!step.paired) {
            insertSingle(work, r, step, s0, s3, r.count);
            continue;
        }

        const QVariant found = work.scalar(QStringLiteral("SELECT rowid FROM Report60 WHERE a7 = ? ORDER BY rowid LIMIT 1"),
                                           {r.a23});
        if (found.isValid()) {
            // The partner: only its pieces, position and code are added.
            work.execute(QStringLiteral("UPDATE Report60 SET a8 = a8 + ?, s5 = ? WHERE rowid = ?"),
                         {r.count, r.s3, found});
            if (r.hasKey())
                work.execute(QStringLiteral("UPDATE Report60 SET s6 = ? WHERE rowid = ?"), {r.machiningCode(), found});
            if (step.source == Source::Profiles)
                work.execute(QStringLiteral("UPDATE Report60 SET s25 = ? WHERE rowid = ?"), {r.s25, found});
            continue;
        }

        double pairs = r.count;
        double pieces = r.count;
        if (step.halving && r.a17 == 1) {
            // An odd count gives its whole pairs and one piece cut singly,
            // never half a pair.
            pairs = std::floor(r.count / 2);
            pieces = pairs * 2;
            if (pieces < r.count)
                insertSingle(work, r, step, s0, s3, r.count - pieces);
            if (pairs == 0)
                continue;
        }
        const bool ownPartner = step.source != Source::Profiles;
        const double a18 = step.source == Source::Report4 ? r.a18 : 0;
        work.execute(QStringLiteral("INSERT INTO Report60 (s0, s3, s4, s5, s6, s15, s25, a0, a1, a2, a5, a6, a7, a8, "
                                    "a18, a19) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {s0, s3, r.machiningCode(), ownPartner ? r.s3 : QString(),
                      ownPartner ? r.machiningCode() : QString(),
                      step.source == Source::Report4 && a18 == 1 ? r.s15.toString() : QString(), r.s25, r.length,
                      r.angle1, r.angle2, pairs, pairs, r.a23, pieces, a18, step.source == Source::Profiles ? 1 : 0});
    }
}

// One Report6 row in the walk: its rowid and every column by position.
struct WalkRow {
    qint64 rowid = 0;
    QVariantList values;
    bool changed = false;
};

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return true;
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();  // letter case counts
    return a.toDouble() == b.toDouble();
}

bool emptyValue(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

}  // namespace

QString Piece_Machining_Code(const MachiningCodeSource& row)
{
    if (row.s15.isNull() || row.s15.toString().isEmpty())
        return {};
    const QString a16 = row.a16.isNull() ? QString() : numberText(roundHalfEven(row.a16.toDouble() * 1000));
    return QStringList{row.s15.toString(), numberText(row.a19), a16,
                       numberText(row.a17), numberText(row.a18), numberText(row.a20),
                       numberText(row.a21), numberText(row.a22)}
        .join(u'/');
}

PairedGroupTest pairedGroupsOf(db::Database& catalog)
{
    return [&catalog](const QString& s25) {
        const qsizetype semicolon = s25.indexOf(u';');
        if (semicolon < 0)
            return false;
        const QVariant vars = catalog.scalar(QStringLiteral("SELECT Variables FROM Group2 WHERE lower(Id) = lower(?)"),
                                             {s25.left(semicolon)});
        if (!vars.isValid())
            return false;
        const QString value = common::VarGet(QStringLiteral("Optim2pc"), vars.toString());
        if (value.isEmpty())
            return false;
        return std::nearbyint(common::ValNum(value)) == 1;
    };
}

QList<LeftOutPiece> Load_grid(db::Database& work, const LoadGridOptions& options)
{
    work.execute(QStringLiteral("DELETE FROM Report6"));
    work.execute(QStringLiteral("DELETE FROM Report60"));
    QList<LeftOutPiece> leftOut;
    for (const GatherStep& step : kSteps)
        gatherStep(work, step, options, leftOut);
    return leftOut;
}

void Report6_2_Report60(db::Database& work, const PairedGroupTest& paired)
{
    auto rs = work.openRecordset(QStringLiteral("SELECT rowid, * FROM Report6 ORDER BY a0, a1, a2, s0, s3, rowid"),
                                 db::RecordsetType::Snapshot);
    QStringList columns;
    for (int i = 1; i < rs->fieldCount(); ++i)
        columns << rs->fieldName(i);
    std::vector<WalkRow> rows;
    for (; !rs->eof(); rs->moveNext()) {
        WalkRow row;
        row.rowid = rs->value(0).toLongLong();
        for (int i = 1; i < rs->fieldCount(); ++i)
            row.values << rs->value(i);
        rows.push_back(std::move(row));
    }
    rs.reset();

    auto column = [&columns](const char* name) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        throw std::runtime_error(std::string("Report6 has no column ") + name);
    };
    const int a0 = column("a0"), a1 = column("a1"), a2 = column("a2"), a5 = column("a5"), a6 = column("a6");
    const int a8 = column("a8"), s0 = column("s0"), s3 = column("s3"), s4 = column("s4"), s5 = column("s5");
    const int s6 = column("s6"), s25 = column("s25");

    std::vector<qint64> deleted;
    auto dropEmpty = [&] {
        std::erase_if(rows, [&](const WalkRow& r) {
            if (r.values[a5].toDouble() != 0)
                return false;
            deleted.push_back(r.rowid);
            return true;
        });
    };
    auto count = [&](WalkRow& r, int col) { return r.values[col].toDouble(); };
    auto setCount = [&](WalkRow& r, int col, double v) {
        r.values[col] = v;
        r.changed = true;
    };
    QList<QVariantList> pairRows;
    auto isPaired = [&](const WalkRow& r) { return paired && paired(r.values[s25].toString()); };

    // Equal neighbours merge two at a time: the sum goes on to the later row.
    if (rows.size() >= 2) {
        for (size_t i = 1; i < rows.size(); ++i) {
            WalkRow& prev = rows[i - 1];
            WalkRow& cur = rows[i];
            bool equal = true;
            for (qsizetype c = 0; c < columns.size() && equal; ++c)
                equal = sameValue(prev.values[c], cur.values[c]);
            if (!equal)
                continue;
            setCount(cur, a5, count(cur, a5) + count(prev, a5));
            setCount(cur, a6, count(cur, a6) + count(prev, a6));
            setCount(prev, a5, 0);
            setCount(prev, a6, 0);
        }
    }
    dropEmpty();

    // Every even number of equal pieces of a paired group becomes pairs.
    for (WalkRow& r : rows) {
        if (count(r, a5) <= 1 || !isPaired(r))
            continue;
        const double pieces = 2 * std::floor(count(r, a5) / 2);
        QVariantList pair = r.values;
        pair[a5] = pieces / 2;
        pair[a6] = pieces / 2;
        pair[a8] = pieces;
        pair[s6] = r.values[s4];
        pair[s5] = r.values[s3];
        pairRows << pair;
        const double rest = count(r, a5) - pieces;
        setCount(r, a5, rest);
        setCount(r, a6, rest);
    }
    dropEmpty();

    // Single pieces of equal profile, length and angles pair off in order.
    if (rows.size() >= 2) {
        for (size_t i = 1; i < rows.size(); ++i) {
            WalkRow& prev = rows[i - 1];
            WalkRow& cur = rows[i];
            bool equal = isPaired(cur);
            for (int c : {a0, a1, a2, s0}) {
                if (!equal)
                    break;
                const QVariant& x = prev.values[c];
                const QVariant& y = cur.values[c];
                equal = !emptyValue(x) && !emptyValue(y) &&
                        (c == s0 ? x.toString() == y.toString() : x.toDouble() == y.toDouble());
            }
            if (!equal)
                continue;
            QVariantList pair = cur.values;
            pair[a5] = 1;
            pair[a6] = 1;
            pair[a8] = 2;
            pair[s5] = prev.values[s3];
            pair[s6] = prev.values[s4];
            pairRows << pair;
            setCount(prev, a5, count(prev, a5) - 1);
            setCount(cur, a5, count(cur, a5) - 1);
            ++i;  // neither piece of the pair is looked at again
        }
    }
    dropEmpty();

    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO Report60 (%1) VALUES (%2)")
                               .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (const QVariantList& pair : pairRows)
        work.execute(insert, pair);
    for (const WalkRow& r : rows) {
        if (r.changed)
            work.execute(QStringLiteral("UPDATE Report6 SET a5 = ?, a6 = ? WHERE rowid = ?"),
                         {r.values[a5], r.values[a6], r.rowid});
    }
    for (qint64 rowid : deleted)
        work.execute(QStringLiteral("DELETE FROM Report6 WHERE rowid = ?"), {rowid});
}

PieceFillResult fillPieces(db::Database& work, const LoadGridOptions& options, const PairedGroupTest& paired)
{
    PieceFillResult result;
    try {
        db::Transaction tx = work.transaction();
        result.leftOut = Load_grid(work, options);
        Report6_2_Report60(work, paired);
        tx.commit();
        result.ok = true;
    } catch (const std::exception& e) {
        result.leftOut.clear();
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

}  // namespace vx::production
