#pragma once
// The plan tables as the plan files, documents and exports read them: the
// bars of Report (single) or Report0 (paired), read once per call.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace vx::db {
class Database;
}

namespace vx::production {

struct PlanBar {
    QVariant s14;     // Null: the bar has no saw tags
    QString s0;
    int a13 = 0;
    int i8 = 0;
    int64_t a3 = 0, a0 = 0, A1 = 0;
    QString m0, m1;
};

// The bars of Report (paired false) or Report0, in stored order, or ordered
// as the plan readers order them (s14, a13, s0, i8). Throws db::DbError.
std::vector<PlanBar> readPlanBars(db::Database& work, bool paired, bool planOrder);

// The saw-tag text of a bar as a group: a Null or blank s14 is the group of
// bars without machine ("").
QString planGroupText(const PlanBar& bar);

// Profile codes in the order the database sorts them: without letter case,
// then exactly.
bool planCodeLess(const QString& a, const QString& b);

// The group id: the text before the first ";" (all of it without one).
QString planGroupId(const QString& groupText);

// Profile names: beam, frame, wing and Accessories (name) of the catalogue,
// by id without letter case; the first row of an id wins.
class ProfileNames {
public:
    explicit ProfileNames(db::Database* catalog);  // null: no names
    // The comment of id, or empty.
    QString comment(const QString& id) const;

private:
    QHash<QString, QString> m_names;
};

// Key of the text lookups that ignore letter case, as the database does.
inline QString foldKey(const QString& s)
{
    return s.toCaseFolded();
}

}  // namespace vx::production
