/*
 * Builds and opens demo catalogue, configuration and work databases in a temporary folder, then
 * writes the kit and its cells in one transaction. The constructor does all of it, so a benchmark
 * derives from the struct, supplies the texts and a price function, and hands state and work to
 * its controller. The fixture has to outlive that controller.
 */
#pragma once
// A demo program folder whose catalogue holds one square kit "BIG" of
// side x side cells (breaks every 100 mm), for the kit windows' benchmarks.
#include "catalogue/kits/kit_tables.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace vx::catalogue::kits::bench {

// The folder is declared first and so removed last, after the databases in it have been released.
struct BigKitSetup {
    QTemporaryDir dir;
    vx::common::ProgramState state;
    std::unique_ptr<vx::db::Database> work;

    // cellPrice: the stored price of the cell in column c, row r.
    BigKitSetup(int side, const QString& variables, const QString& accessories,
                const std::function<double(int c, int r)>& cellPrice)
    {
        const QString catPath = dir.filePath(QStringLiteral("Vexlan.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, catPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Config, dir.filePath(QStringLiteral("Config.mdb")));
        vx::database::createDemoDatabase(vx::database::DbKind::Work, dir.filePath(QStringLiteral("Zova2017.mdb")));
        state.CatalogDb = vx::db::Database::open(catPath);
        state.ConfigDb = vx::db::Database::open(dir.filePath(QStringLiteral("Config.mdb")));
        work = vx::db::Database::open(dir.filePath(QStringLiteral("Zova2017.mdb")));
        state.CurrencyText = QStringLiteral("EUR");

        QStringList breaks;
        // A side of 3 gives the breaks 100, 200 and 300, used for both directions.
        for (int k = 1; k <= side; ++k)
            breaks << QString::number(k * 100);
        KitRow kit;
        kit.Kit_Name = QStringLiteral("BIG");
        kit.R_L = joinRangeList(breaks);
        kit.R_H = kit.R_L;
        kit.Brak_group = 0;
        kit.Variables = variables;
        auto t = state.CatalogDb->transaction();
        insertKit(*state.CatalogDb, kit);
        for (int c = 0; c < side; ++c)
            for (int r = 0; r < side; ++r) {
                KitCell cell;
                cell.Kit_name = kit.Kit_Name;
                // The column's range comes first, then the row's: c = 2, r = 0 gives 200, 300, 0,
                // 100. Upper bounds must fall on the breaks above, so the step of 100 has to
                // change in both places.
                cell.bounds = {c * 100, (c + 1) * 100, r * 100, (r + 1) * 100};
                cell.Price = cellPrice(c, r);
                cell.money = QStringLiteral("EUR");
                cell.accessories = accessories;
                insertCell(*state.CatalogDb, cell);
            }
        t.commit();
    }
};

}  // namespace vx::catalogue::kits::bench
