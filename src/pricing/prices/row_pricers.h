#pragma once
// The row pricers of the bill of materials: each prices the rows of one
// report table in memory, from the catalogue items it looks up once per
// pass. A row whose catalogue item is missing is logged under its code,
// listed as skipped and left as the bill of materials wrote it; the rest of
// its table is priced. Any other failure throws PricingError and the caller
// keeps none of the table's new values.

#include "formula/formula.h"
#include "pricing/materials/bill_of_materials.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace vx::db {
class Database;
}
namespace vx::model {
class EngineLog;
}

namespace vx::pricing {

// One row of a report table: the text columns s0..s25 and the numbers
// a0..a25; rowid keeps its place for the write back.
struct ReportLine {
    qint64 rowid = 0;
    std::array<QString, 26> s;
    std::array<double, 26> a{};
    bool operator==(const ReportLine&) const = default;
};

// The rows of a table in stored order, or in order of s0 ignoring case
// (ties in stored order).
enum class LineOrder { Stored, ByS0 };
QList<ReportLine> readReportLines(db::Database& workDb, const QString& table, LineOrder order);
QList<ReportLine> readReportLines(db::Database& workDb, const QString& table, LineOrder order,
                                  const QString& where, const QVariantList& params);
// Writes only the columns in which each line differs from its old state
// (before holds the lines as read, in the same order).
void writeChangedReportLines(db::Database& workDb, const QString& table, const QList<ReportLine>& lines,
                             const QList<ReportLine>& before);

struct PricingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --- catalogue items as the pricers read them ------------------------------

struct PricedProfile {  // Frame, Beam, wing; also the accessory's shared columns
    QString Id, Name, calc_kod_m, val_kod_m, money, Color, Brak_group, Group, Variables, comment;
    double Relation = 1, Price = 0;
};
struct PricedAddOn {    // gl_packed, Sill, Blinds, Mosquito
    QString name, money, Price, Variables;
    QString Brak_group;  // glass packs: the scrap percent itself
};
struct PriceGroup {
    double discount = 0, discount1 = 0;
};
struct MachineGroup {
    QVariant MachineID;
    QString Variables;
};

// The catalogue rows a pass needs, each read at most once (misses too).
// Look-ups ignore letter case.
class PriceCatalogue {
public:
    PriceCatalogue(db::Database* catalogDb, db::Database* glazingDb, db::Database* configDb);
    // The catalogue of the last call on these databases with what it has
    // read, as long as none of the tables it reads has changed since.
    static PriceCatalogue& kept(db::Database* catalogDb, db::Database* glazingDb, db::Database* configDb);

    const PricedProfile* profile(const QString& id);    // Frame, then Beam, then wing
    const PricedProfile* accessory(const QString& id);
    const PricedAddOn* glassPack(const QString& id);
    const PricedAddOn* sill(const QString& id);
    const PricedAddOn* blind(const QString& id);
    const PricedAddOn* net(const QString& id);
    std::optional<double> scrapPercent(const QString& group);
    const PriceGroup* priceGroup(const QString& id);
    const MachineGroup* machineGroup(const QString& id);
    std::optional<double> currencyRelation(const QString& id);

    // Adds a scrap group with 0 percent in its own transaction; false when
    // the insert failed. Either way the group reads 0 from now on.
    bool addScrapGroup(const QString& group);

private:
    // Node-based, so that an item handed out stays where it is while
    // others are read.
    template <class T>
    using Cache = std::unordered_map<QString, std::optional<T>>;
    template <class T, class Load>
    const T* cached(Cache<T>& cache, const QString& id, Load load);

    db::Database* m_catalog;
    db::Database* m_glazing;
    db::Database* m_config;
    bool m_keep = true;  // false after a failed write: read afresh next time
    Cache<PricedProfile> m_profiles, m_accessories;
    Cache<PricedAddOn> m_packs, m_sills, m_blinds, m_nets;
    Cache<double> m_scrap, m_currency;
    Cache<PriceGroup> m_groups;
    Cache<MachineGroup> m_machines;
};

// --- what every pricer works with ------------------------------------------

struct PricerEnv {
    PriceCatalogue* catalogue = nullptr;
    model::EngineLog* log = nullptr;
    LangTextFunction langText;
    QString CurrencyText;                 // the base currency
    QChar decimalSeparator = u'.';
    bool useRawMaterials = false;         // "Use raw materials" reads 1
    bool mayAddScrapGroup = false;        // the user's right "Add scrap group"
    // GetStatusSetting: the short-profile check's settings.
    std::function<QVariant(const QString& key, const QVariant& def)> statusSetting;
    // SumReportByGroup over the named accessory table.
    std::function<QString(const QString& table, const QString& key)> groupSums;
    QList<SkippedItem>* skipped = nullptr;

    QString text(int n) const;  // language text "Calc_Price" n
    void warn(const QString& text, int32_t code) const;
    void skip(int32_t code, const QString& item) const;
};

void Calc_Base_Profiles_Price(QList<ReportLine>& rows, const PricerEnv& env);
// table: "report4", "report5", "report8", "report10", "report12" or "report14".
void Calc_Accessories_price(const QString& table, QList<ReportLine>& rows, const PricerEnv& env);
void Calc_Kits_price(QList<ReportLine>& rows, const PricerEnv& env);
// The glasses of the glass packs (Report7): the bill of materials prices
// them in the glass's own currency (s2); the rows that count in the price
// (a10 = 1) are converted into the base currency, their scrap price a5
// following, or keep their price with warning 1103.
void convertPackGlasses(QList<ReportLine>& rows, const PricerEnv& env);
// The add-on pricers take their rows in order of s0.
void Calc_Glasses_Price(QList<ReportLine>& rows, const PricerEnv& env);
void Calc_Sill_Price(QList<ReportLine>& rows, const PricerEnv& env);
void Calc_Blinds_Price(QList<ReportLine>& rows, const PricerEnv& env);
void Calc_Mosquito_Price(QList<ReportLine>& rows, const PricerEnv& env);

// The missing-accessory code of an accessory table (0 for another name).
int32_t accessoryMissingCode(const QString& table);

// "base;scrap" of the rows of an accessory table whose s3 is key, numbers
// in the system's form; "" (logged) on a failure.
QString SumReportByGroup(db::Database& workDb, const QString& table, const QString& key, QChar decimalSeparator,
                         model::EngineLog& log);

}  // namespace vx::pricing
