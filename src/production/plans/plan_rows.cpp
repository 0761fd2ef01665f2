#include "production/plans/plan_rows.h"

#include "common/helpers.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::production {

namespace {
int64_t whole(const QVariant& v)
{
    return v.isNull() ? 0 : qRound64(v.toDouble());
}
}  // namespace

std::vector<PlanBar> readPlanBars(db::Database& work, bool paired, bool planOrder)
{
    const QString table = paired ? QStringLiteral("Report0") : QStringLiteral("Report");
    QString sql = QStringLiteral("SELECT s14, a13, s0, i8, a3, a0, A1, m0, m1 FROM ") + table;
    sql += planOrder ? QStringLiteral(" ORDER BY s14, a13, s0, i8, rowid") : QStringLiteral(" ORDER BY rowid");
    std::vector<PlanBar> bars;
    auto rs = work.openRecordset(sql, db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        PlanBar b;
        b.s14 = rs->value(0);
        b.a13 = int(whole(rs->value(1)));
        b.s0 = rs->value(2).toString();
        b.i8 = int(whole(rs->value(3)));
        b.a3 = whole(rs->value(4));
        b.a0 = whole(rs->value(5));
        b.A1 = whole(rs->value(6));
        b.m0 = rs->value(7).toString();
        b.m1 = rs->value(8).toString();
        bars.push_back(std::move(b));
    }
    return bars;
}

QString planGroupText(const PlanBar& bar)
{
    const QString s = bar.s14.toString();
    return common::trimBlanks(s).isEmpty() ? QString() : s;
}

bool planCodeLess(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QString planGroupId(const QString& groupText)
{
    const qsizetype i = groupText.indexOf(QLatin1Char(';'));
    return i < 0 ? groupText : groupText.left(i);
}

ProfileNames::ProfileNames(db::Database* catalog)
{
    if (!catalog)
        return;
    const char* sources[][2] = {{"beam", "comment"}, {"frame", "comment"}, {"wing", "comment"}, {"Accessories", "name"}};
    for (const auto& s : sources) {
        auto rs = catalog->openRecordset(QStringLiteral("SELECT id, %1 FROM %2").arg(QLatin1String(s[1]), QLatin1String(s[0])),
                                         db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QString key = foldKey(rs->value(0).toString());
            if (!m_names.contains(key))
                m_names.insert(key, rs->value(1).toString());
        }
    }
}

QString ProfileNames::comment(const QString& id) const
{
    return m_names.value(foldKey(id));
}

}  // namespace vx::production
