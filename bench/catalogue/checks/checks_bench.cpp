// The construction test of a 300-element module (target 2 ms) and the
// catalogue test's seven tests over 5,000 accessories, 500 kits of 20 cells
// and 200 standards (target 1 s).

#include "catalogue/checks/construction_test.h"
#include "catalogue/checks/references/catalogue_tests.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/structure_source.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace vx;

struct Services {
    QTemporaryDir dir;
    settings::SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    common::UserSettings settings{store, nullptr};
    common::ProgramState state;
    common::MessageLog log{state, settings};
};

model::Construction module300()
{
    model::Construction k;
    const QString vars = QStringLiteral("dist_u=10\r\ndist_b=10\r\ndist_l=10\r\ndist_r=10\r\nDist_h_gl=5\r\nDist_l_gl=5");
    for (int32_t id = 1; id <= 300; ++id) {
        model::Element e;
        e.Id = id;
        switch (id % 4) {
        case 0: e.Typ = model::TypFrame; e.subtyp = model::SubFrame; break;
        case 1: e.Typ = model::TypFrame; e.subtyp = model::SubWingSingle; break;
        case 2: e.Typ = model::TypBeam; e.subtyp = model::SubBeamV; break;
        default: e.Typ = model::TypCell; e.subtyp = model::SubCellPlain; e.Fill = QStringLiteral("4-16-4"); break;
        }
        e.Up_prof = e.Left_prof = e.Right_prof = e.Down_prof = QStringLiteral("P7001(white)");
        e.Variables = vars;
        // A few findings, as a module under work has.
        if (id % 50 == 0)
            e.Up_prof.clear();
        k.rows[id] = e;
    }
    return k;
}

void BM_TestConstruction300(benchmark::State& state)
{
    Services s;
    const model::Construction k = module300();
    for (auto _ : state) {
        catalogue::TestConstruction(k, s.log, s.settings);
        s.log.debugForm().setOpen(false);
    }
}
BENCHMARK(BM_TestConstruction300)->Unit(benchmark::kMillisecond);

struct Catalogue {
    Services s;
    std::unique_ptr<db::Database> catalog, glazing, config;

    Catalogue()
    {
        auto make = [this](database::DbKind kind, const char* name) {
            const QString path = s.dir.filePath(QLatin1String(name));
            database::createEmptyDatabase(kind, path);
            return db::Database::open(path);
        };
        catalog = make(database::DbKind::Catalog, "Vexlan.mdb");
        glazing = make(database::DbKind::Glazing, "Glasses.mdb");
        config = make(database::DbKind::Config, "Config.mdb");
        config->execute(QStringLiteral("INSERT INTO money_group (Id) VALUES ('EUR')"));
        auto t = catalog->transaction();
        for (int i = 0; i < 5000; ++i)
            catalog->execute(QStringLiteral("INSERT INTO Accessories (Id, money) VALUES (?, 'EUR')"), {QStringLiteral("ACC%1").arg(i)});
        for (int i = 0; i < 300; ++i) {
            catalog->execute(QStringLiteral("INSERT INTO Frame (Id, money) VALUES (?, 'EUR')"), {QStringLiteral("F%1").arg(i)});
            catalog->execute(QStringLiteral("INSERT INTO wing (Id, money) VALUES (?, 'EUR')"), {QStringLiteral("W%1").arg(i)});
            catalog->execute(QStringLiteral("INSERT INTO Beam (Id, money) VALUES (?, 'EUR')"), {QStringLiteral("B%1").arg(i)});
        }
        for (int kit = 0; kit < 500; ++kit) {
            const QString name = QStringLiteral("KIT%1").arg(kit);
            catalog->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Variables) VALUES (?, ?)"),
                             {name, kit % 5 == 0 ? QStringLiteral("Use_price_flag=1") : QStringLiteral("Use_price_flag=0")});
            for (int cell = 0; cell < 20; ++cell) {
                QString text;
                for (int line = 0; line < 8; ++line)
                    text += QStringLiteral("ACC%1(white)=%2\r\n").arg((kit * 37 + cell * 11 + line * 7) % 5000).arg(line + 1);
                text += QStringLiteral("IF W>800\r\nACC1=1\r\nENDIF\r\n");
                catalog->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, accessories, money, Price) "
                                                "VALUES (?, ?, ?, ?, ?, ?, 'EUR', 10)"),
                                 {name, cell * 100, cell * 100 + 99, 400, 2400, text});
            }
        }
        for (int i = 0; i < 200; ++i) {
            QString text = QStringLiteral("<B0><D0B0>F%1;F%1;F%1;F%1</D0B0><D2B0>ACC%2=2\r\nACC%3=4</D2B0></B0>").arg(i % 300).arg(i).arg(i + 1);
            text += QStringLiteral("<B1><C0B1><D1C0B1>KIT%1</D1C0B1><D0C0B1>W1;W2;W3;W4</D0C0B1><D2C0B1>ACC7=1</D2C0B1></C0B1></B1>").arg(i);
            text += QStringLiteral("<B7>");
            for (int leaf = 0; leaf < 4; ++leaf)
                text += QStringLiteral("<C%1B7><D0C%1B7>W1;W2;W3;W4</D0C%1B7><D2C%1B7>ACC%2=1</D2C%1B7></C%1B7>").arg(leaf).arg(leaf * 3);
            text += QStringLiteral("</B7><B20><D0B20>B%1(white)</D0B20><D2B20>ACC9=1</D2B20></B20>").arg(i % 300);
            text += QStringLiteral("<B10><D2B10>ACC11=1\r\nACC12=2</D2B10></B10>");
            catalog->execute(QStringLiteral("INSERT INTO Standart (Name, Corrections) VALUES (?, ?)"), {QStringLiteral("STD%1").arg(i), text});
        }
        t.commit();
    }
};

void BM_CatalogueTestDatabases(benchmark::State& state)
{
    Catalogue c;
    catalogue::CatalogueTestContext ctx;
    ctx.catalog = c.catalog.get();
    ctx.glazing = c.glazing.get();
    ctx.config = c.config.get();
    ctx.log = &c.s.log;
    for (auto _ : state) {
        catalogue::mnu_catalog_TestDatabases(ctx);
        c.s.log.debugForm().setOpen(false);
    }
}
BENCHMARK(BM_CatalogueTestDatabases)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
