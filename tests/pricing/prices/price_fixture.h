/*
 * Runs row pricers against throwaway databases and collects what they report. A test fills the
 * databases, with `profile` as the shortcut for catalogue items, builds report rows with `line`,
 * and passes `env` to the code being tested. `env` points at the fixture's own catalogue, log and
 * skipped list, so warnings end up in `lines`, where `codes` and `texts` read them. After changing
 * rows that may already have been looked up, a test calls `newPass` before pricing again.
 */
#pragma once
// Row pricers over small temporary databases: an empty catalogue, glazing
// and configuration database that each test fills with the items it needs,
// a work database for the report tables, and the log lines with language
// texts shown as their numbers ("[14]"), so a warning compares exactly.

#include "database/structure_source.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "pricing/prices/row_pricers.h"
#include "support/temp_program_folder.h"

#include <QHash>
#include <memory>
#include <vector>

namespace vx::test {

// A text requested from a form other than Calc_Price comes back as "?", so a wrong form name fails
// the comparison.
inline QString priceLangText(const QString& form, int n)
{
    return form == QStringLiteral("Calc_Price") ? QStringLiteral("[%1]").arg(n) : QStringLiteral("?");
}

// `env` holds raw pointers to members and the lambdas capture `this`, so the fixture must not be
// moved. `folder` comes first so that it is destroyed last, after the databases in it.
struct PriceFixture {
    TempProgramFolder folder;
    std::unique_ptr<db::Database> work, catalog, glazing, config;
    std::vector<model::LogLine> lines;
    model::EngineLog log{[this](const model::LogLine& l) { lines.push_back(l); }};
    QHash<QString, QVariant> settings;
    QList<pricing::SkippedItem> skipped;
    std::unique_ptr<pricing::PriceCatalogue> catalogue;
    pricing::PricerEnv env;

    PriceFixture()
    {
        auto make = [&](database::DbKind kind, const char* name) {
            const QString path = folder.filePath(QLatin1String(name));
            database::createEmptyDatabase(kind, path);
            return db::Database::open(path);
        };
        work = make(database::DbKind::Work, "Zova2017.mdb");
        catalog = make(database::DbKind::Catalog, "catalog.mdb");
        glazing = make(database::DbKind::Glazing, "Glasses.mdb");
        config = make(database::DbKind::Config, "Config.mdb");
        // No row is added here for EUR, which is the CurrencyText set below.
        config->execute(QStringLiteral("INSERT INTO money_group (Id, Relation) VALUES ('USD', 2), ('DEM', 1.95583)"));
        catalogue = std::make_unique<pricing::PriceCatalogue>(catalog.get(), glazing.get(), config.get());
        env.catalogue = catalogue.get();
        env.log = &log;
        env.langText = &priceLangText;
        env.CurrencyText = QStringLiteral("EUR");
        env.skipped = &skipped;
        // Looks the key up at each call, so a test may change `settings` after construction; a key
        // not set gives the caller's default.
        env.statusSetting = [this](const QString& key, const QVariant& def) { return settings.value(key, def); };
    }

    // A fresh catalogue cache, as a new pass has.
    void newPass()
    {
        catalogue = std::make_unique<pricing::PriceCatalogue>(catalog.get(), glazing.get(), config.get());
        // The assignment above destroyed the old catalogue, so without this line `env` would point
        // at freed memory.
        env.catalogue = catalogue.get();
    }

    // The table name is joined into the statement because a placeholder can only stand for a
    // value. Group is an SQL keyword and needs its brackets.
    void profile(const QString& table, const QString& id, double price, const QString& money = QStringLiteral("EUR"),
                 const QString& unit = QStringLiteral("m"), double relation = 1, const QString& colour = {},
                 const QString& scrap = {}, const QString& group = {}, const QString& variables = {})
    {
        catalog->execute(QStringLiteral("INSERT INTO ") + table +
                             QStringLiteral(" (Id, Price, money, val_kod_m, Relation, Color, Brak_group, [Group], "
                                            "Variables) VALUES (?,?,?,?,?,?,?,?,?)"),
                         {id, price, money, unit, relation, colour, scrap, group, variables});
    }

    QList<int32_t> codes() const
    {
        QList<int32_t> out;
        for (const auto& l : lines)
            out.append(l.code);
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& l : lines)
            out.append(l.text);
        return out;
    }
};

// A row with the given texts and numbers; the rest empty or 0.
inline pricing::ReportLine line(std::initializer_list<std::pair<int, QString>> s,
                                std::initializer_list<std::pair<int, double>> a)
{
    // The first number of a pair is the position itself: {8, 2.5} in the second list sets a[8] to
    // 2.5. If a position is repeated, the later pair wins.
    pricing::ReportLine l;
    for (const auto& [i, v] : s)
        l.s[size_t(i)] = v;
    for (const auto& [i, v] : a)
        l.a[size_t(i)] = v;
    return l;
}

}  // namespace vx::test
