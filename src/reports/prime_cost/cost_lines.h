#pragma once
// The cost line of the prime-cost family of sheets (prime cost, glass-pack
// materials, the pack rows under the blind and net cost sheets) and the
// blocks that gather such lines from the bill-of-materials tables. The
// blocks only build lines in memory; the sheets stage them in ReportTotal
// and read them back in their own order, so an optimised prime-cost sheet
// can reuse the same blocks.

#include "reports/run/report_total.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vx::db {
class Database;
}
namespace vx::common {
class MaterialGroups;
}

namespace vx::reports {

// An amount or quantity that a sum over absent values left absent.
using Amount = std::optional<double>;

// One line of a cost sheet (a ReportTotal row).
struct CostLine {
    QString s0;   // code, possibly with its colour in parentheses
    QString s1;   // name as shown
    QString s17;  // long text
    QString s10;  // catalogue text
    QString s11;  // group text
    QString s4;   // unit of a0
    QString s9;   // price unit
    QString s6;   // unit price as text
    QString s7;   // currency "/" price unit
    QString s3;   // report currency
    QString s13;  // block letter; orders the plain prime-cost sheet
    QString s14;  // module key "offer/module", where the block keeps it
    Amount a0;    // quantity in s4
    Amount a5;    // quantity in the price unit
    Amount a2;    // amount without scrap
    Amount a7;    // amount with scrap
    Amount a4;    // total with the group percentage
    double a10 = 1;  // factor from s4 to s9
    double a6 = 0;   // unit price as a number
    double a3 = 0;   // scrap percentage
    double a9 = 0;   // group percentage
    bool hasIds = false;  // a23/a24 set from the module key
    double a23 = 0;
    double a24 = 0;
    // Lines costed by stock bars (the optimised sheet): the number of bars
    // and the length of one in metres; 0 on every other line.
    double bars = 0;
    double barLength = 0;
    // The price's currency has no exchange rate: a2 is unknown, not 0.
    bool noRate = false;

    ReportTotalRow toRow() const;
    static CostLine fromRow(const ReportTotalRow& row);
};

// How a block marks a line's module on a by-module sheet.
enum class ModuleMark {
    Ids,      // a23 and a24 only (prime-cost profile, accessory, kit and area lines)
    KeyIds,   // s14 and a23/a24 (prime-cost merging blocks)
    Key,      // s14 only (glass-pack materials)
};

// How a block reads its grouped rows: the profiles, the accessory tables
// that always make lines, and those that add into an earlier line.
enum class GroupKind { Profile, Plain, Merging };

// What a grouped row's price rests on besides its line, as the table holds
// it: for costing the article by other quantities than its sums.
struct PriceBasis {
    QVariant unitPrice;  // Report1 a7; the accessory tables a4
    QVariant currency;   // of the unit price: Report1 s7; the others s4
    QVariant priceUnit;  // Report1 s6; the others s7
    QVariant relation;   // price units per unit: Report1 a6; the others a7
};

// Lets a sheet cost a grouped article its own way (the optimised sheet by
// the stock bars the cutting optimisation used).
class GroupCosting {
public:
    virtual ~GroupCosting() = default;
    // true: the group is taken and its lines are `out` (possibly none); it
    // is then neither a line of its own nor added into another.
    virtual bool take(const CostLine& group, const PriceBasis& basis, GroupKind kind, QList<CostLine>& out) = 0;
};

// The gathered lines of one sheet. Every block reads one bill-of-materials
// table with one grouped statement; a group is one line, except in the
// merging blocks, which add a group into an earlier line of the same
// article. Statements throw db::DbError; the lines gathered before stay.
class CostLines {
public:
    CostLines(db::Database& workDb, bool byModule, QString currency);

    // Profiles and accessories grouped by their raw material (Report1 s10,
    // s11; the accessory tables s11, s12) in place of code and name. Kits
    // and items priced by area are never grouped so.
    void setRawMaterials(bool raw) { m_raw = raw; }
    // Offers every grouped profile and accessory to costing first; null: none.
    void setGroupCosting(GroupCosting* costing) { m_costing = costing; }

    // Report1 rows of kind 'line': profiles, letter "A".
    void addProfiles();
    // Report4 / Report10: construction and sill accessories.
    void addAccessories(const QString& table, const QString& letter);
    // Report2 rows priced by their kit price (a5 = 1), letter "C"; the group
    // text is the store group of the kit code (empty without a store item).
    void addKits(common::MaterialGroups* storeGroups);
    // Accessory groups of the rows where filterColumn = filterValue, each
    // added into an earlier line of the same article or made a new line.
    // An article is code, both units, factor and unit price (and, by
    // module, the module key of a merged line): pieces are never added
    // into metres, nor one unit price shown for several.
    void mergeAccessories(const QString& table, const QString& letter, const QString& filterColumn,
                          const QVariant& filterValue, ModuleMark mark = ModuleMark::KeyIds);
    // Items priced by area (glass packs, single glasses, blinds, nets): the
    // rows where filterColumn = 1; the comment is s17, or s1 for single glasses.
    void addAreaItems(const QString& table, const QString& letter, const QString& filterColumn, bool commentFromName,
                      ModuleMark mark = ModuleMark::Ids);

    const QList<CostLine>& lines() const { return m_lines; }
    // The lines from `first` on carry no group percentage (a9 0).
    void dropPercentFrom(qsizetype first);

private:
    void markModule(CostLine& line, const QVariant& s14, ModuleMark mark) const;
    QString mergeKey(const QString& s14, const CostLine& line) const;
    void append(const CostLine& line, bool merged = false);
    // The SELECT and GROUP BY lists of a grouped statement: the code and
    // name columns of the kind, then the rest.
    QString selectList(GroupKind kind, const QString& rest) const;
    QString groupList(GroupKind kind, const QString& rest) const;
    // Lets the costing take a group; true when it did.
    bool costed(const CostLine& line, const PriceBasis& basis, GroupKind kind);

    db::Database& m_db;
    bool m_byModule;
    QString m_currency;
    QList<CostLine> m_lines;
    // First line of each article, for the merging blocks.
    QHash<QString, int> m_articles;
    bool m_raw = false;
    GroupCosting* m_costing = nullptr;
};

// Text of a value as the sheets show it: empty for an absent value, a
// number through the run time's number text.
QString valueText(const QVariant& v);
// The price-unit rule of items priced by area: a price text holding S or P
// (either case) is a formula and shows the currency alone.
bool isPriceFormula(const QString& priceText);

}  // namespace vx::reports
