/*
 * Prices report rows in memory and moves them between the work database and ReportLine records. A
 * pass reads the lines, keeps a copy as the old state, runs a pricer over them and writes back the
 * columns that differ. The pricers draw on one PriceCatalogue through PricerEnv, and most of them
 * follow the same path: look up the item, compute quantity and price, convert the currency, then
 * derive scrap from the converted price. Accessory tables have to be priced and written before
 * add-ons whose own price is switched off, because those add-ons take their base and scrap from
 * sums over the accessory rows.
 */
#include "pricing/prices/row_pricers.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/message_log.h"
#include "common/val_num.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "pricing/colour_price/colour_price.h"
#include "formula/price_scheme.h"
#include "pricing/materials/report_tables.h"
#include "standards/colour_rules.h"

#include <cmath>

namespace vx::pricing {

using common::ValNum;
using common::VarGet;

namespace {

// The window under which PricerEnv::text looks up its text numbers.
const QString kWindow = QStringLiteral("Calc_Price");

// Table names are joined into the SQL text because a name cannot be bound as a parameter. This
// check therefore has to run before any statement is built; it accepts the listed report tables in
// any letter case and throws for the rest.
void checkTable(const QString& table)
{
    for (const QString& t : reportTableNames())
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return;
    throw PricingError("not a report table: " + table.toStdString());
}

// The column order fixes the indexes readReportLines uses: 0 is rowid, 1 to 26 are s0 to s25, and
// 27 to 52 are a0 to a25. So a3 is at 27 + 3 = 30. Changing the order here means changing the
// offsets there.
const QString& lineColumns()
{
    static const QString cols = [] {
        QStringList c{QStringLiteral("rowid")};
        for (int i = 0; i < 26; ++i)
            c << QStringLiteral("s%1").arg(i);
        for (int i = 0; i < 26; ++i)
            c << QStringLiteral("a%1").arg(i);
        return c.join(u',');
    }();
    return cols;
}

// Wrapped around computed amounts so that an infinity or NaN ends the pass with a PricingError
// instead of spreading into later columns or the database.
double finite(double v)
{
    if (!std::isfinite(v))
        throw PricingError("Overflow");
    return v;
}

// Cache keys are case folded, so "Ab1" and "aB1" share one entry.
QString key(const QString& id) { return id.toCaseFolded(); }

}  // namespace

// ---------------------------------------------------------------- rows

QList<ReportLine> readReportLines(db::Database& workDb, const QString& table, LineOrder order)
{
    return readReportLines(workDb, table, order, QString(), {});
}

// The where text goes into the statement as it stands; its values belong in params, one for each
// question mark and in the same order.
QList<ReportLine> readReportLines(db::Database& workDb, const QString& table, LineOrder order,
                                  const QString& where, const QVariantList& params)
{
    checkTable(table);
    QString sql = QStringLiteral("SELECT ") + lineColumns() + QStringLiteral(" FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // With rowid as the second sort column, rows with equal s0 come out in the same order on each
    // read, which keeps the lines and their old state comparable by position.
    sql += order == LineOrder::ByS0 ? QStringLiteral(" ORDER BY s0, rowid") : QStringLiteral(" ORDER BY rowid");
    QList<ReportLine> out;
    auto rs = workDb.openRecordset(sql, db::RecordsetType::Snapshot, params);
    for (; !rs->eof(); rs->moveNext()) {
        ReportLine l;
        l.rowid = rs->value(0).toLongLong();
        for (int i = 0; i < 26; ++i) {
            const QVariant s = rs->value(1 + i);
            l.s[size_t(i)] = s.isNull() ? QString() : s.toString();
            l.a[size_t(i)] = ValNum(rs->value(27 + i));
        }
        out.append(l);
    }
    return out;
}

// Lines and old state are paired by index, so neither list may be sorted or filtered between
// reading and writing. No transaction is opened here: if a later row throws, the updates of
// earlier rows have already been executed, and undoing them is up to the caller.
void writeChangedReportLines(db::Database& workDb, const QString& table, const QList<ReportLine>& lines,
                             const QList<ReportLine>& before)
{
    checkTable(table);
    if (lines.size() != before.size())
        throw PricingError("rows and their old state differ in number");
    // "s0=?," ... "a25=?,": the statement is put together for every row.
    static const auto assignments = [] {
        // First index 0 holds the text columns and 1 the numbers. Each fragment ends in a comma so
        // that fragments can be appended without knowing which is last.
        std::array<std::array<QString, 26>, 2> a;
        for (int c = 0; c < 26; ++c) {
            a[0][size_t(c)] = QStringLiteral("s%1=?,").arg(c);
            a[1][size_t(c)] = QStringLiteral("a%1=?,").arg(c);
        }
        return a;
    }();
    QString sql;
    QVariantList params;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ReportLine& l = lines[i];
        const ReportLine& b = before[i];
        sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
        params.clear();
        for (size_t c = 0; c < l.s.size(); ++c) {
            if (l.s[c] == b.s[c])
                continue;
            sql += assignments[0][c];
            params << l.s[c];
        }
        for (size_t c = 0; c < l.a.size(); ++c) {
            // NaN never equals itself. Without the second test an untouched NaN would count as a
            // change, reach finite and make the whole write fail.
            if (l.a[c] == b.a[c] || (std::isnan(l.a[c]) && std::isnan(b.a[c])))
                continue;
            sql += assignments[1][c];
            params << finite(l.a[c]);
        }
        // Nothing changed in this row, and an UPDATE with an empty SET list would not be valid
        // SQL.
        if (params.isEmpty())
            continue;
        // Drops the last comma: "SET s1=?,a8=?," becomes "SET s1=?,a8=?" before the WHERE is
        // added.
        sql.chop(1);
        sql += QStringLiteral(" WHERE rowid=?");
        // Parameters are bound by position, so rowid comes last, to match the final question mark.
        params << l.rowid;
        workDb.execute(sql, params);
    }
}

// ---------------------------------------------------------------- catalogue

PriceCatalogue::PriceCatalogue(db::Database* catalogDb, db::Database* glazingDb, db::Database* configDb)
    : m_catalog(catalogDb), m_glazing(glazingDb), m_config(configDb)
{
}

// Each thread keeps one catalogue of its own. The returned reference, and the item pointers
// obtained through it, last until a later call on the same thread finds a difference and replaces
// the catalogue.
PriceCatalogue& PriceCatalogue::kept(db::Database* catalogDb, db::Database* glazingDb, db::Database* configDb)
{
    struct Kept {
        std::vector<db::TableStamp> stamps;
        std::unique_ptr<PriceCatalogue> catalogue;
    };
    thread_local Kept kept;
    // A stamp carries its connection: other databases never match.
    std::vector<db::TableStamp> stamps;
    // A null database adds no stamps; the pointer comparison further down still tells it from a
    // real one.
    const auto add = [&stamps](db::Database* d, const QStringList& tables) {
        if (d)
            for (db::TableStamp& s : d->changeStamps(tables))
                stamps.push_back(std::move(s));
    };
    // These lists have to name every table the look-ups read. A look-up on a further table needs
    // its name added here, or changes to that table would go unnoticed and old values would be
    // kept.
    add(catalogDb, {QStringLiteral("Frame"), QStringLiteral("Beam"), QStringLiteral("wing"),
                    QStringLiteral("Accessories"), QStringLiteral("Sill"), QStringLiteral("Blinds"),
                    QStringLiteral("Mosquito"), QStringLiteral("Brak_group"), QStringLiteral("groups"),
                    QStringLiteral("Group2")});
    add(glazingDb, {QStringLiteral("gl_packed")});
    add(configDb, {QStringLiteral("money_group")});
    // The stamps are taken before a new catalogue reads anything. A change made between the stamp
    // and a read therefore shows up as a difference at the next call.
    const bool same = kept.catalogue && kept.catalogue->m_keep && kept.catalogue->m_catalog == catalogDb &&
                      kept.catalogue->m_glazing == glazingDb && kept.catalogue->m_config == configDb &&
                      kept.stamps == stamps;
    if (!same) {
        kept.catalogue = std::make_unique<PriceCatalogue>(catalogDb, glazingDb, configDb);
        kept.stamps = std::move(stamps);
    }
    return *kept.catalogue;
}

// A miss is stored as an empty optional, so an id that does not exist costs one query, not one for
// each row. If load throws, nothing is stored and the next call tries again. The returned pointer
// refers into the cache and is null for a miss.
template <class T, class Load>
const T* PriceCatalogue::cached(Cache<T>& cache, const QString& id, Load load)
{
    const QString k = key(id);
    auto it = cache.find(k);
    if (it == cache.end())
        it = cache.emplace(k, load()).first;
    return it->second.has_value() ? &*it->second : nullptr;
}

namespace {

QString text(const db::Recordset& rs, const char* column)
{
    const QVariant v = rs.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

// Returns a recordset standing on its first row, or null when there is no database or no match, so
// callers need a single test. Among duplicate ids the lowest rowid wins. Table and column names
// are joined into the text, while the id is bound.
std::unique_ptr<db::Recordset> byId(db::Database* db, const QString& table, const QString& idColumn,
                                    const QString& id)
{
    if (!db)
        return {};
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + idColumn +
                                    QStringLiteral(" = ? ORDER BY rowid"),
                                db::RecordsetType::Snapshot, {id});
    if (rs->eof())
        return {};
    return rs;
}

// Name and calc_kod_m are read for accessories alone; for profiles both stay empty.
PricedProfile profileFrom(const db::Recordset& rs, bool accessory)
{
    PricedProfile p;
    p.Id = text(rs, "Id");
    p.Relation = ValNum(rs.value(QStringLiteral("Relation")));
    p.Price = ValNum(rs.value(QStringLiteral("Price")));
    p.val_kod_m = text(rs, "val_kod_m");
    p.money = text(rs, "money");
    p.Color = text(rs, "Color");
    p.Brak_group = text(rs, "Brak_group");
    p.Group = text(rs, "Group");
    p.Variables = text(rs, "Variables");
    p.comment = text(rs, "comment");
    if (accessory) {
        p.Name = text(rs, "Name");
        p.calc_kod_m = text(rs, "calc_kod_m");
    }
    return p;
}

}  // namespace

// The tables are tried in turn and the first hit ends the search, so an id present in both Frame
// and Beam is priced from Frame.
const PricedProfile* PriceCatalogue::profile(const QString& id)
{
    return cached(m_profiles, id, [&]() -> std::optional<PricedProfile> {
        for (const char* table : {"Frame", "Beam", "wing"})
            if (auto rs = byId(m_catalog, QLatin1String(table), QStringLiteral("Id"), id))
                return profileFrom(*rs, false);
        return std::nullopt;
    });
}

const PricedProfile* PriceCatalogue::accessory(const QString& id)
{
    return cached(m_accessories, id, [&]() -> std::optional<PricedProfile> {
        if (auto rs = byId(m_catalog, QStringLiteral("Accessories"), QStringLiteral("Id"), id))
            return profileFrom(*rs, true);
        return std::nullopt;
    });
}

// Price stays text because it may hold a formula in S and P, which priceAddOns evaluates for each
// row.
const PricedAddOn* PriceCatalogue::glassPack(const QString& id)
{
    return cached(m_packs, id, [&]() -> std::optional<PricedAddOn> {
        auto rs = byId(m_glazing, QStringLiteral("gl_packed"), QStringLiteral("Id"), id);
        if (!rs)
            return std::nullopt;
        PricedAddOn p;
        p.name = text(*rs, "description");
        p.money = text(*rs, "money");
        p.Price = text(*rs, "Price");
        p.Brak_group = text(*rs, "Brak_group");
        p.Variables = text(*rs, "Variables");
        return p;
    });
}

namespace {

// With priced false, money and Price stay empty: priceAddOns takes both from Variables for sills.
// Brak_group is left empty too, since for these tables the scrap percent is not read from a
// column.
std::optional<PricedAddOn> addOnFrom(db::Database* db, const QString& table, const QString& id, bool priced)
{
    auto rs = byId(db, table, QStringLiteral("id"), id);
    if (!rs)
        return std::nullopt;
    PricedAddOn p;
    p.name = text(*rs, "name");
    p.Variables = text(*rs, "variables");
    if (priced) {
        p.money = text(*rs, "money");
        p.Price = text(*rs, "Price");
    }
    return p;
}

}  // namespace

const PricedAddOn* PriceCatalogue::sill(const QString& id)
{
    return cached(m_sills, id, [&] { return addOnFrom(m_catalog, QStringLiteral("Sill"), id, false); });
}

const PricedAddOn* PriceCatalogue::blind(const QString& id)
{
    return cached(m_blinds, id, [&] { return addOnFrom(m_catalog, QStringLiteral("Blinds"), id, true); });
}

const PricedAddOn* PriceCatalogue::net(const QString& id)
{
    return cached(m_nets, id, [&] { return addOnFrom(m_catalog, QStringLiteral("Mosquito"), id, true); });
}

// An empty result means the group is unknown, which differs from a known group with 0 percent.
// applyScrap relies on this to decide whether to add the group.
std::optional<double> PriceCatalogue::scrapPercent(const QString& group)
{
    const double* v = cached(m_scrap, group, [&]() -> std::optional<double> {
        if (auto rs = byId(m_catalog, QStringLiteral("Brak_group"), QStringLiteral("Id"), group))
            return ValNum(rs->value(QStringLiteral("Brak")));
        return std::nullopt;
    });
    return v ? std::optional<double>(*v) : std::nullopt;
}

bool PriceCatalogue::addScrapGroup(const QString& group)
{
    // Replaces the cached miss before the insert is tried. Later rows of the same group then find
    // 0 and do not try to insert it again, even if this attempt fails.
    m_scrap[key(group)] = 0.0;
    if (!m_catalog)
        return false;
    try {
        auto tx = m_catalog->transaction();
        m_catalog->execute(QStringLiteral("INSERT INTO Brak_group (Id, Brak, del_flag) VALUES (?, 0, ?)"),
                           {group, false});
        tx.commit();
        return true;
    } catch (const std::exception&) {
        // The cache now holds a group the database may lack, so kept must not hand this catalogue
        // out again. The current pass goes on with it.
        m_keep = false;
        return false;
    }
}

const PriceGroup* PriceCatalogue::priceGroup(const QString& id)
{
    return cached(m_groups, id, [&]() -> std::optional<PriceGroup> {
        auto rs = byId(m_catalog, QStringLiteral("groups"), QStringLiteral("Id"), id);
        if (!rs)
            return std::nullopt;
        return PriceGroup{ValNum(rs->value(QStringLiteral("discount"))),
                          ValNum(rs->value(QStringLiteral("discount1")))};
    });
}

const MachineGroup* PriceCatalogue::machineGroup(const QString& id)
{
    return cached(m_machines, id, [&]() -> std::optional<MachineGroup> {
        auto rs = byId(m_catalog, QStringLiteral("Group2"), QStringLiteral("id"), id);
        if (!rs)
            return std::nullopt;
        return MachineGroup{rs->value(QStringLiteral("MachineID")), text(*rs, "variables")};
    });
}

// The factor that turns an amount in this currency into the base currency; empty when the currency
// is not listed.
std::optional<double> PriceCatalogue::currencyRelation(const QString& id)
{
    const double* v = cached(m_currency, id, [&]() -> std::optional<double> {
        if (auto rs = byId(m_config, QStringLiteral("money_group"), QStringLiteral("Id"), id))
            return ValNum(rs->value(QStringLiteral("Relation")));
        return std::nullopt;
    });
    return v ? std::optional<double>(*v) : std::nullopt;
}

// ---------------------------------------------------------------- env

QString PricerEnv::text(int n) const
{
    // Without a text source the messages are still built, from the codes and values alone.
    return langText ? langText(kWindow, n) : QString();
}

void PricerEnv::warn(const QString& message, int32_t code) const
{
    if (log)
        log->message(message, code, QString());
}

void PricerEnv::skip(int32_t code, const QString& item) const
{
    if (skipped)
        skipped->append(SkippedItem{0, code, item});
}

namespace {

// R3: the price converted into the base currency, or left with warning 1103.
double convertCurrency(double price, const QString& currency, const QString& code, int before, int after,
                       const PricerEnv& env)
{
    // The comparison is exact, letter case included. Otherwise the price is multiplied by the
    // relation: 100 at a relation of 1.2 becomes 120. The before and after arguments are the
    // numbers of the texts set around the code in the warning.
    if (currency == env.CurrencyText)
        return price;
    if (auto relation = env.catalogue->currencyRelation(currency))
        return finite(price * *relation);
    env.warn(env.text(before) + code + env.text(after) + QStringLiteral(" (") + currency + QStringLiteral(")"),
             1103);
    return price;
}

// R4: the scrap percent of the item's scrap group into a10, then a11, a12.
// Quantity column q, price column p.
void applyScrap(ReportLine& r, const QString& group, const PricerEnv& env)
{
    // Expects a9 (quantity) and a8 (price, already converted) to be final. With a9 = 20, a8 = 500
    // and 5 percent, a11 becomes 1 and a12 becomes 25. A blank group without a catalogue row
    // leaves a10 as it was read.
    if (auto percent = env.catalogue->scrapPercent(group)) {
        r.a[10] = *percent;
    } else if (!group.trimmed().isEmpty()) {
        // Only a user who may add scrap groups adds the missing one; either
        // way the row has no scrap.
        if (env.mayAddScrapGroup)
            env.catalogue->addScrapGroup(group);
        r.a[10] = 0;
    }
    r.a[11] = finite(r.a[9] * r.a[10] / 100);
    r.a[12] = finite(r.a[8] * r.a[10] / 100);
}

// R5 and R6.
void applyGroups(ReportLine& r, const PricedProfile& item, bool coloured, const PricerEnv& env)
{
    // Starting from 0 clears a discount left by an earlier pass when the group is not found.
    r.a[13] = 0;
    if (const PriceGroup* g = env.catalogue->priceGroup(item.Group))
        r.a[13] = coloured ? g->discount1 : g->discount;
    // s25 becomes "group;MachineID;MachineName", for example "7;12;Saw". A group missing from the
    // catalogue leaves just its id, and an item without a Group2 variable clears s25.
    QString machine = VarGet(QStringLiteral("Group2"), item.Variables);
    if (!machine.isEmpty()) {
        if (const MachineGroup* m = env.catalogue->machineGroup(machine))
            machine += u';' + (m->MachineID.isNull() ? QString() : m->MachineID.toString()) + u';' +
                       VarGet(QStringLiteral("MachineName"), m->Variables);
    }
    r.s[25] = machine;
}

}  // namespace

// ---------------------------------------------------------------- profiles

void Calc_Base_Profiles_Price(QList<ReportLine>& rows, const PricerEnv& env)
{
    const QString checkKey = QLatin1String(common::kCheckProfWidthSetting);
    const bool check = ValNum(env.statusSetting ? env.statusSetting(checkKey, common::kCheckProfWidthDefault)
                                                : QVariant(common::kCheckProfWidthDefault)) > 0;
    // In millimetres. It stays 0 when there is no settings source, and the short-profile check
    // then does not fire.
    double size = 0;
    if (check && env.statusSetting)
        size = vb::Round(ValNum(env.statusSetting(QStringLiteral("CheckProfWidthSize"), 400)));

    // Each row is computed in the copy n and stored at the end, so a row that is skipped or fails
    // halfway keeps its old values. Rows priced before an exception do keep their new ones, which
    // is why the caller has to drop the whole list.
    for (ReportLine& r : rows) {
        const QString& code = r.s[0];
        const QString id = common::Extract_ID(code);
        // An opening bracket in the code marks a coloured item. It selects both the colour price
        // here and discount1 in applyGroups.
        const bool coloured = code.contains(u'(');
        const PricedProfile* p = env.catalogue->profile(id);
        if (!p) {
            env.warn(env.text(13) + id, 1001);
            env.skip(1001, id);
            continue;
        }
        ReportLine n = r;
        n.s[4] = QStringLiteral("m");
        n.a[6] = p->Relation;
        n.s[6] = p->val_kod_m;
        // When the price unit is the metre as well, no conversion applies, whatever Relation the
        // catalogue gives.
        if (n.s[6] == n.s[4])
            n.a[6] = 1;
        n.s[7] = p->money;
        n.a[7] = coloured ? SearchColorPrice(common::Extract_Color(code), p->Color) : p->Price;
        // Written as a negated comparison so that NaN is caught along with zero and negative
        // prices. The row is still priced, at 0.
        if (!(n.a[7] > 0)) {
            n.a[7] = 0;
            env.warn(env.text(14) + code + env.text(15), 1101);
        }
        // a9 is the total quantity and feeds a8. With a5 = 4, a0 = 2.5, a7 = 12 and a6 = 1, a9 is
        // 10 and a8 is 120.
        n.a[9] = finite(n.a[5] * n.a[0]);
        n.a[8] = finite(finite(n.a[9] * n.a[7]) * n.a[6]);
        n.a[8] = convertCurrency(n.a[8], n.s[7], code, 16, 17, env);
        applyScrap(n, p->Brak_group, env);
        applyGroups(n, *p, coloured, env);
        // a0 is in metres and size in millimetres: 0.35 gives 350, which is below a size of 400
        // and is reported. The check does not alter the price.
        if (check && size > 0 && size > n.a[0] * 1000)
            env.warn(env.text(40) + vb::Str(size, env.decimalSeparator) + QStringLiteral(" mm - ") + n.s[3] +
                         QStringLiteral(" - ") + code + QStringLiteral(" = ") +
                         vb::Str(n.a[0] * 1000, env.decimalSeparator) + QStringLiteral(" mm  "),
                     902);
        r = n;
    }
}

// ---------------------------------------------------------------- accessories

int32_t accessoryMissingCode(const QString& table)
{
    static const QHash<QString, int32_t> codes = {
        {QStringLiteral("report4"), 1021},  {QStringLiteral("report5"), 1023},  {QStringLiteral("report8"), 1026},
        {QStringLiteral("report10"), 1024}, {QStringLiteral("report12"), 1022}, {QStringLiteral("report14"), 1025},
    };
    // An unlisted name gives 0, which makes Calc_Accessories_price pass over missing items without
    // a warning or a skip entry. Unlike in checkTable, letter case matters.
    return codes.value(table, 0);
}

// Columns differ from those of the profiles: here a4 is the unit price, s4 the currency, a7 the
// relation, and the quantity is a0 times a3.
void Calc_Accessories_price(const QString& table, QList<ReportLine>& rows, const PricerEnv& env)
{
    const int32_t missingCode = accessoryMissingCode(table);
    for (ReportLine& r : rows) {
        const QString& code = r.s[0];
        const bool coloured = code.contains(u'(');
        const PricedProfile* p = env.catalogue->accessory(common::Extract_ID(code));
        if (!p) {
            if (missingCode != 0) {
                env.warn(env.text(25) + code + env.text(26), missingCode);
                env.skip(missingCode, code);
            }
            continue;
        }
        ReportLine n = r;
        n.s[1] = p->Name;
        if (env.useRawMaterials)
            n.s[12] = p->Name;
        // A differing calculation unit is reported, but the row is priced all the same.
        if (n.s[2] != p->calc_kod_m)
            env.warn(env.text(19) + code, 1102);
        n.a[7] = p->Relation;
        if (coloured) {
            // The colour price function takes a log by reference, so a local one receives its
            // messages when env has none.
            model::EngineLog quiet;
            n.a[4] = standards::DetectColorPaintAccessPrice(p->Color, common::Extract_Color(code),
                                                            env.log ? *env.log : quiet);
        } else {
            n.a[4] = p->Price;
        }
        if (!(n.a[4] > 0)) {
            n.a[4] = 0;
            env.warn(env.text(20) + code + env.text(21), 1101);
        }
        n.s[7] = p->val_kod_m;
        n.s[4] = p->money;
        n.a[9] = finite(n.a[0] * n.a[3]);
        n.a[8] = finite(finite(n.a[0] * n.a[3]) * n.a[4]);
        // Has to come after s7 is set and before a7 is used. Equal units need no conversion, so
        // the catalogue relation is overridden.
        if (n.s[2] == n.s[7])
            n.a[7] = 1;
        // The relation scales price and quantity alike, whereas for profiles it touches the price
        // alone. With a0 = 2, a3 = 10, a4 = 3 and a7 = 0.5, a9 goes from 20 to 10 and a8 from 60
        // to 30.
        n.a[8] = finite(n.a[8] * n.a[7]);
        n.a[9] = finite(n.a[9] * n.a[7]);
        n.a[8] = convertCurrency(n.a[8], n.s[4], code, 22, 23, env);
        applyScrap(n, p->Brak_group, env);
        n.s[17] = p->comment.left(50);
        applyGroups(n, *p, coloured, env);
        r = n;
    }
}

// ---------------------------------------------------------------- kits

void Calc_Kits_price(QList<ReportLine>& rows, const PricerEnv& env)
{
    // Kits carry their own price (a4), currency (s4) and scrap percent (s5), so no item is looked
    // up. With a0 = 2, a3 = 3, a4 = 50 and s5 = 10, a9 is 6, a8 is 300, a11 is 0.6 and a12 is 30.
    for (ReportLine& r : rows) {
        ReportLine n = r;
        // A kit whose price does not count gets its totals too, but they stay in its own currency,
        // and neither a missing price nor an unknown currency is reported.
        const bool used = n.a[5] == 1;
        if (n.a[4] <= 0 && used) {
            n.a[4] = 0;
            env.warn(env.text(14) + n.s[0] + env.text(15), 1101);
        }
        n.a[9] = finite(n.a[0] * n.a[3]);
        n.a[8] = finite(n.a[4] * n.a[9]);
        if (used)
            n.a[8] = convertCurrency(n.a[8], n.s[4], n.s[0], 27, 28, env);
        n.a[10] = ValNum(n.s[5]);
        n.a[11] = finite(n.a[9] * n.a[10] / 100);
        n.a[12] = finite(n.a[8] * n.a[10] / 100);
        r = n;
    }
}

// ---------------------------------------------------------------- add-ons

namespace {

// What sets the add-on pricers apart; everything else is one procedure.
struct AddOnKind {
    const char* name;
    int32_t missingCode;
    // The table whose rows supply base and scrap, through env.groupSums, when the item's own price
    // is switched off.
    const char* accessoryTable;
    const PricedAddOn* (PriceCatalogue::*lookup)(const QString&);
    bool byIdPart;     // the catalogue key is the id part of s0
    bool perMetre;     // sills: a number per metre from Variables, no area
    bool sizeVars;     // L and H in the formulas
    // Copies the row's own measures into the formula variables. It may read S, so it runs after
    // the area has been set.
    void (*ownVars)(Formula_Vars&, const ReportLine&);
    // Puts the base and scrap amounts under the names this kind uses in formulas; it has to run
    // before s15, s16 and s18 are evaluated.
    void (*materialVars)(Formula_Vars&, double base, double scrap);
};

const AddOnKind kGlass{
    "Calc_Glasses_Price", 1008, "report8", &PriceCatalogue::glassPack, false, false, false,
    [](Formula_Vars& v, const ReportLine& r) {
        // a9 = 1 sends the area and the count to a separate pair of variables, so formulas can
        // charge the two sorts of glass differently.
        if (r.a[9] == 1) {
            v.M2GIR = v.S;
            v.GNIR = 1;
        } else {
            v.M2G = v.S;
            v.GN = 1;
        }
    },
    [](Formula_Vars& v, double b, double s) {
        v.G = b;
        v.GB = s;
    }};
const AddOnKind kSill{
    "Calc_Sill_Price", 1006, "report10", &PriceCatalogue::sill, true, true, true,
    [](Formula_Vars& v, const ReportLine& r) {
        // a7 is in millimetres: 1500 gives 1.5.
        v.SILLLT = r.a[7] / 1000;
        v.SILLN = 1;
    },
    [](Formula_Vars& v, double b, double s) {
        v.SILL = b;
        v.SILLB = s;
    }};
const AddOnKind kBlind{
    "Calc_Blinds_Price", 1004, "report12", &PriceCatalogue::blind, true, false, true,
    [](Formula_Vars& v, const ReportLine&) {
        v.BLINDM2 = v.S;
        v.BLINDN = 1;
    },
    [](Formula_Vars& v, double b, double s) {
        v.BL = b;
        v.BLB = s;
    }};
const AddOnKind kNet{
    "Calc_Mosquito_Price", 1007, "report14", &PriceCatalogue::net, true, false, false,
    [](Formula_Vars& v, const ReportLine&) {
        v.MOSM2 = v.S;
        v.MOSN = 1;
    },
    [](Formula_Vars& v, double b, double s) {
        v.MOS = b;
        v.MOSB = s;
    }};

// Messages from the evaluation are turned into warnings in the pricer's log, and the value is
// returned whatever was reported.
double evaluate(const QString& formula, const Formula_Vars& vars, const PricerEnv& env)
{
    FormulaMessages messages;
    const double v = evaluateFormula(formula, vars, env.decimalSeparator, &messages);
    logFormulaMessages(messages, env.langText, [&env](const QString& text, int code) { env.warn(text, code); });
    return v;
}

// The common procedure for glass, sills, blinds and nets. It finds the price of one piece,
// multiplies it by the number of copies, converts it and derives scrap; rows with a12 = 1 then get
// the full calculation with tax, extra costs and profit. As with the other pricers, a row is
// stored once it is complete.
void priceAddOns(const AddOnKind& kind, QList<ReportLine>& rows, const PricerEnv& env)
{
    for (ReportLine& r : rows) {
        const QString& code = r.s[0];
        const PricedAddOn* item = (env.catalogue->*kind.lookup)(kind.byIdPart ? common::Extract_ID(code) : code);
        if (!item) {
            env.warn(env.text(30) + code + env.text(31), kind.missingCode);
            env.skip(kind.missingCode, code);
            continue;
        }
        ReportLine n = r;
        // Every row starts from a clean record: no row sees another's values.
        Formula_Vars vars;
        n.s[1] = item->name;
        // The flag is tested in two ways: exactly 1 turns on the minimum area and the
        // missing-price warning, while any nonzero value makes the item's own price the base of
        // the calculation below.
        const double use = vb::Round(ValNum(VarGet(QStringLiteral("Use_price_flag"), item->Variables)));
        QString currency;
        if (kind.perMetre) {
            currency = VarGet(QStringLiteral("money"), item->Variables);
            const double perMetre = ValNum(VarGet(QStringLiteral("Price"), item->Variables));
            n.s[2] = currency;
            n.s[7] = vb::Str(perMetre, env.decimalSeparator);
            vars.L = n.a[7];
            vars.H = n.a[8];
            // For sills a0 is used as read, as the quantity the price per metre applies to; it is
            // not recomputed from the size.
            n.a[3] = finite(perMetre * n.a[0]);
        } else {
            currency = item->money;
            n.s[2] = currency;
            n.s[7] = item->Price;
            const bool small = ValNum(VarGet(QStringLiteral("SmalGlFlag"), item->Variables)) != 0;
            const double minimum = ValNum(VarGet(QStringLiteral("TextSmalGlass"), item->Variables));
            // Millimetres to square metres: 500 by 600 gives 0.3. With a minimum of 0.5 that is
            // raised to 0.5, while the perimeter a1 keeps the real size, 2.2 metres.
            n.a[0] = finite(n.a[7] * n.a[8] / 1000000);
            if (minimum > 0 && small && use == 1 && n.a[0] < minimum)
                n.a[0] = minimum;
            n.a[1] = finite((n.a[7] + n.a[8]) * 2 / 1000);
            vars.S = n.a[0];
            vars.P = n.a[1];
            if (kind.sizeVars) {
                vars.L = n.a[7];
                vars.H = n.a[8];
            }
            // A price text containing S or P is a formula for the whole piece: "S*40+P*5" with S =
            // 0.5 and P = 2.2 gives 31, rounded to one decimal. Text without either letter is a
            // price per square metre, so "40" gives 0.5 * 40 = 20.
            if (n.s[7].contains(u'S', Qt::CaseInsensitive) || n.s[7].contains(u'P', Qt::CaseInsensitive))
                n.a[3] = vb::Round(evaluate(n.s[7], vars, env), 1);
            else
                n.a[3] = finite(n.a[0] * ValNum(n.s[7]));
        }
        if (!(n.a[3] > 0) && use == 1) {
            n.a[3] = 0;
            env.warn(env.text(14) + code + env.text(15), 1101);
        }
        // Multiplied after the check above, so a row with a quantity of 0 does not raise the
        // missing-price warning.
        n.a[3] = finite(n.a[3] * n.a[2]);
        // Glass packs hold the percent in their Brak_group column and the other area-priced kinds
        // in Variables; sills have none. Glass is recognised by address, so the entry points must
        // pass kGlass itself and not a copy.
        if (&kind == &kGlass)
            n.a[4] = ValNum(item->Brak_group);
        else if (kind.perMetre)
            n.a[4] = 0;
        else
            n.a[4] = ValNum(VarGet(QStringLiteral("Brak_group"), item->Variables));
        // Converted before a5 is taken from it, so that the scrap price is in the base currency as
        // well.
        n.a[3] = convertCurrency(n.a[3], currency, code, 33, 34, env);
        n.a[5] = finite(n.a[3] * n.a[4] / 100);
        n.a[6] = finite(n.a[0] * n.a[4] / 100);

        // For other rows a13 to a19 keep the values they were read with.
        if (n.a[12] == 1) {
            kind.ownVars(vars, n);
            double base = 0, scrap = 0;
            if (use != 0) {
                base = n.a[3];
                scrap = n.a[5];
            } else if (env.groupSums) {
                // Expects "base;scrap", already totalled for the rows sharing this s3. An empty
                // answer leaves both at 0.
                const QString sums = env.groupSums(QLatin1String(kind.accessoryTable), n.s[3]);
                if (!sums.isEmpty()) {
                    base = ValNum(sums.section(u';', 0, 0));
                    scrap = ValNum(sums.section(u';', 1, 1));
                }
            }
            kind.materialVars(vars, base, scrap);
            n.a[13] = base;
            n.a[19] = scrap;
            // s19 is a percentage: 20 gives a factor of 1.2.
            const double tax = 1 + ValNum(n.s[19]) * 0.01;
            // Tested before the division below so that a zero quantity is reported as such and not
            // as an overflow from finite.
            if (n.a[2] == 0)
                throw PricingError("Division by zero");
            // Base 100 and scrap 5 at a factor of 1.2 give 126 for all copies; with a2 = 2 that is
            // 63 per copy.
            n.a[14] = finite((n.a[13] + n.a[19]) * tax);
            FormulaMessages messages;
            n.a[15] = finite(taxedFormula(n.s[15], tax, vars, env.decimalSeparator, &messages));
            n.a[16] = finite(taxedFormula(n.s[16], tax, vars, env.decimalSeparator, &messages));
            const double perCopy = finite(n.a[14] / n.a[2]);
            // A profit formula in s18 takes precedence. Otherwise profit is the percentage in s17,
            // applied to the cost per copy together with a15 and a16, so those two must be known
            // first.
            if (!n.s[18].trimmed().isEmpty()) {
                n.a[17] = finite(taxedFormula(n.s[18], tax, vars, env.decimalSeparator, &messages));
            } else {
                // An s19 of -100 brings the factor to 0, which is refused before profitOfPercent
                // receives it.
                if (tax == 0)
                    throw PricingError("Division by zero");
                n.a[17] = finite(profitOfPercent(perCopy + n.a[15] + n.a[16], tax, ValNum(n.s[17])));
            }
            logFormulaMessages(messages, env.langText, [&env](const QString& text, int code) { env.warn(text, code); });
            // The final price is per copy, unlike a3 and a14, which cover all copies.
            n.a[18] = finite(perCopy + n.a[15] + n.a[16] + n.a[17]);
        }
        r = n;
    }
}

}  // namespace

// Changes the rows directly, without a copy, so rows handled before an exception stay converted.
// With a0 = 0.5, s7 = "40", a2 = 2 and a relation of 1.2, a3 becomes 48.
void convertPackGlasses(QList<ReportLine>& rows, const PricerEnv& env)
{
    for (ReportLine& r : rows) {
        // A glass whose price does not count is neither converted nor warned about, as a kit's.
        if (r.a[10] != 1)
            continue;
        // From the row's own quantities and price (a0 x s7 x a2, as the bill
        // of materials wrote it): a later pass over the same rows, as a report
        // of several modules runs, converts once, not again.
        r.a[3] = convertCurrency(finite(finite(r.a[0] * ValNum(r.s[7])) * r.a[2]), r.s[2], r.s[0], 33, 34, env);
        // Taken from the converted price, so it has to follow the line above.
        r.a[5] = finite(r.a[3] * r.a[4] / 100);
    }
}

void Calc_Glasses_Price(QList<ReportLine>& rows, const PricerEnv& env) { priceAddOns(kGlass, rows, env); }
void Calc_Sill_Price(QList<ReportLine>& rows, const PricerEnv& env) { priceAddOns(kSill, rows, env); }
void Calc_Blinds_Price(QList<ReportLine>& rows, const PricerEnv& env) { priceAddOns(kBlind, rows, env); }
void Calc_Mosquito_Price(QList<ReportLine>& rows, const PricerEnv& env) { priceAddOns(kNet, rows, env); }

// Reads a8 and a12 as Calc_Accessories_price leaves them, so that table must have been priced and
// written back before the add-ons ask for its sums. The result is the "base;scrap" text that
// priceAddOns splits at the semicolon.
QString SumReportByGroup(db::Database& workDb, const QString& table, const QString& key, QChar decimalSeparator,
                         model::EngineLog& log)
{
    try {
        checkTable(table);
        auto rs = workDb.openRecordset(QStringLiteral("SELECT sum(a8) AS RBase, sum(a12) AS RBrak FROM ") + table +
                                           QStringLiteral(" WHERE s3 = ?"),
                                       db::RecordsetType::Snapshot, {key});
        double base = 0, scrap = 0;
        // An aggregate without matching rows still returns one row, with null sums, so eof does
        // not signal an unknown key.
        if (!rs->eof()) {
            base = ValNum(rs->value(0));
            scrap = ValNum(rs->value(1));
        }
        return vb::Str(base, decimalSeparator) + u';' + vb::Str(scrap, decimalSeparator);
    } catch (const std::exception& e) {
        // The failure ends here, an unknown table name included: priceAddOns sees an empty string
        // and goes on with base and scrap at 0.
        log.error(QStringLiteral("Error SumReportByGroup: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
        return QString();
    }
}

}  // namespace vx::pricing
