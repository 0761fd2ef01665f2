/*
 * Sets up four databases in a temporary folder and a price context over them, builds dressed grid
 * windows and stores a series of them as one offer. PricedModules owns what the price works on,
 * and its context holds plain pointers to its own members. A window is built by window(), assigned
 * to c and then sized by recalculate(), in that order. StoredOffer goes through these steps for
 * each module by way of the PricedModules it is given, which must outlive it; afterwards c and geo
 * hold the last window built.
 */
#pragma once
// The priced benchmarks' fixture: the demo catalogue with the grid profiles
// added, the grid windows dressed with kits, glass packs, a sill and a
// blind, and an offer of such windows stored in an offers database. The
// re-pricing and the report runs go over the same offer.

#include "common/user_settings.h"
#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "geometry/recalculation.h"
#include "model/model_log.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"
#include "pricing/prices/module_price.h"
#include "support/grid_module.h"
#include "support/quick.h"

#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace vx::bench {

// Stands in for a language table: the form name and the number become the text, so form Kits and
// number 5 give Kits5.
inline QString langText(const QString& form, int n) { return form + QString::number(n); }

// The object must stay where it was built: the log's function captures this, and geo and ctx point
// at the profiles, the construction and the log inside it.
struct PricedModules {
    // Declared first, so that the databases below are closed before their folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> work, catalog, glazing, config;
    vx::bench::GridProfiles profiles;
    vx::geometry::GeometryContext geo;
    int warnings = 0;  // every line the run logs: a whole price logs none
    vx::model::EngineLog log{[this](const vx::model::LogLine&) { ++warnings; }};
    vx::model::Construction c;
    vx::pricing::ReportState state;
    vx::pricing::ModulePriceContext ctx;

    PricedModules()
    {
        // Creates the database file, with the demo contents or empty, and opens it.
        auto open = [&](vx::database::DbKind kind, const char* name, bool demo) {
            const QString path = dir.filePath(QLatin1String(name));
            if (demo)
                vx::database::createDemoDatabase(kind, path);
            else
                vx::database::createEmptyDatabase(kind, path);
            return vx::db::Database::open(path);
        };
        work = open(vx::database::DbKind::Work, "Zova2017.mdb", false);
        catalog = open(vx::database::DbKind::Catalog, "catalog.mdb", true);
        glazing = open(vx::database::DbKind::Glazing, "Glasses.mdb", true);
        config = open(vx::database::DbKind::Config, "Config.mdb", true);
        // The glass pack whose id window() writes into every pane; without this row the panes
        // would name a pack the glass database does not have.
        glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, accessories, GWidth, Price, money, Brak_group, "
                                        "Variables) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("BENCH-PACK"),
                          QStringLiteral("F4 = 2\r\nIF GW > 20\r\nGL-BLOCK = 4\r\nELSE\r\nGL-BLOCK = 2\r\nENDIF"),
                          QStringLiteral("24"), QStringLiteral("S*38+P*2"), QStringLiteral("EUR"), 2,
                          QStringLiteral("Use_price_flag=1\r\nSmalGlFlag=1\r\nTextSmalGlass=0.5")});
        // The three profiles that GridProfiles gives the geometry also need catalogue rows, so
        // that the price finds the same ids there.
        for (auto [table, id] : {std::pair{"Frame", "F60"}, std::pair{"Beam", "M80"}, std::pair{"wing", "W70"}})
            catalog->execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                                 QStringLiteral(" (Id, Price, money, Brak_group, [Group], Variables) VALUES "
                                                "(?, 6.4, 'EUR', 'PVC', 'PVC-PROF', 'Group2=SAW-PVC')"),
                             {QLatin1String(id)});
        geo.profiles = &profiles;
        ctx.bom.workDb = work.get();
        ctx.bom.catalogDb = catalog.get();
        ctx.bom.glazingDb = glazing.get();
        ctx.bom.construction = &c;
        ctx.bom.geometry = &geo;
        ctx.bom.log = &log;
        ctx.state = &state;
        ctx.pricing.catalogDb = catalog.get();
        ctx.pricing.glazingDb = glazing.get();
        ctx.pricing.configDb = config.get();
        ctx.pricing.CurrencyText = QStringLiteral("EUR");
        ctx.pricing.langText = &langText;
        ctx.pricing.log = &log;
    }

    // A window of columns x rows fields, dressed as the file's comment says;
    // bars[i] glazing bars divide the glass of the i-th wing.
    vx::model::Construction window(int columns, int rows, int32_t width, int32_t height,
                                   const QList<int>& bars = {})
    {
        vx::model::Construction m = gridModule(columns, rows, width, height);
        {
            // The panes are collected before any of them is divided, because a split adds elements
            // to the rows this loop walks over.
            QList<int32_t> panes;
            for (const auto& [id, e] : m.rows)
                if (e.isCell() && !e.Fill.isEmpty())
                    panes.append(id);
            // Panes beyond the end of bars stay whole, and numbers beyond the last pane are
            // ignored.
            for (qsizetype i = 0; i < panes.size() && i < bars.size(); ++i) {
                const int32_t pane = panes[i];
                const QString fill = m.at(pane).Fill;
                // Read before the first split, so that the bars are spaced over the whole pane:
                // two bars in a pane from 0 to 1200 stand at 400 and 800.
                const double top = m.at(pane).Y_up, bottom = m.at(pane).Y_down;
                // The glass moves to the parts. The divided pane must not keep its own, or the
                // pass below could take it for a pane.
                m.at(pane).Fill.clear();
                int32_t rest = pane;
                for (int k = 1; k <= bars[i]; ++k) {
                    const int32_t bar = vx::test::splitCell(m, rest, false, top + (bottom - top) * k / (bars[i] + 1),
                                                            QStringLiteral("M80"));
                    m.at(bar + 1).Fill = fill;
                    rest = bar + 2;
                }
                m.at(rest).Fill = fill;
            }
        }
        // Only the first pane met gets the blind, and its text names that pane by its own id.
        bool blind = false;
        for (auto& [id, e] : m.rows) {
            if (e.isCell() && !e.Fill.isEmpty()) {
                e.Fill = QStringLiteral("BENCH-PACK");
                if (!blind) {
                    e.exNodes = QStringLiteral("BlindS00=RB-37\r\nBlindS00SelStr=(%1)").arg(id);
                    blind = true;
                }
            }
            // Cells and beams are done here; what follows is for the outer frame and the wings.
            if (e.Typ != vx::model::TypFrame)
                continue;
            // Appended, since gridModule may already have written Variables; the line break in
            // front separates the new keys from the old ones.
            e.Variables += e.isFrame() ? QStringLiteral("\r\nReinforcement=ST-F70\r\nReinfCorr=5")
                                       : QStringLiteral("\r\nReinforcement=ST-W70\r\nopening=16\r\nHandle_Flag=1"
                                                        "\r\nHandle_Side=3\r\nobkov=TT-1W(WHITE)");
            e.accessories = QStringLiteral("EPDM-G1 = 4 X P/4\r\nIF OPEN = 1\r\nMC-CONN = 4\r\nENDIF");
            if (e.isFrame())
                e.exNodes = QStringLiteral("Sill00=SL-150(WHITE)\r\nSill00_Lenght=%1").arg(width);
            // An up_friend that is already set is kept; a zero is replaced by the element's
            // master.
            e.up_friend = e.up_friend ? e.up_friend : e.Master_Id;
        }
        return m;
    }

    // Calculates the geometry of c at the given size. The size has to be in geo before the
    // calculation, and the opening flags are set on all elements after it.
    void recalculate(int32_t width, int32_t height)
    {
        geo.module.width = width;
        geo.module.height = height;
        vx::geometry::Calc_From(c, true, geo);
        for (auto& [id, e] : c.rows)
            e.Out_open_flag = true;
    }
};

// An offer of windows of one to three fields side by side, the glass of
// each wing divided by one to four glazing bars: 11 to 39 elements a module.
// 100 modules at full size; a quick run takes nine, every kind once.
struct StoredOffer {
    static constexpr int32_t OfferId = 1;
    explicit StoredOffer(PricedModules& m)
        : store(m.dir.filePath(QStringLiteral("settings.ini"))), settings(store, nullptr),
          offers([&] {
              const QString path = m.dir.filePath(QStringLiteral("offers.mdb"));
              vx::database::createEmptyDatabase(vx::database::DbKind::Offers, path);
              return vx::db::Database::open(path);
          }()),
          storage{*m.work, offers.get(), settings, {}, {}, {}, nullptr, {}, {}, false}
    {
        windows = size(100, 9);
        // The bars for each field at level 0, 1 or 2. One field gets 2, 3 or 4 bars, two fields
        // get 1, 2 or 3 each, and three fields get 1 or 2 each, then 3, 3 and 2.
        auto barsOf = [](int fields, int level) -> QList<int> {
            switch (fields) {
            case 1: return {2 + level};
            case 2: return {1 + level, 1 + level};
            default: return level < 2 ? QList<int>{1 + level, 1 + level, 1 + level} : QList<int>{3, 3, 2};
            }
        };
        for (int32_t id = 1; id <= windows; ++id) {
            // The field count changes with every id and the bar level with every third, so nine
            // ids in a row meet each pair once: id 1 has two fields at level 0, id 3 one field at
            // level 1, id 9 one field at level 0.
            const int fields = 1 + id % 3;
            const int32_t width = 800 * fields, height = 1500;
            m.c = m.window(fields, 1, width, height, barsOf(fields, id / 3 % 3));
            m.recalculate(width, height);
            elements += int(m.c.size());
            fewest = std::min(fewest, int(m.c.size()));
            most = std::max(most, int(m.c.size()));
            // Modul_save is handed the work database and the session but no construction, so the
            // elements must be in the working table before it is called.
            vx::model::saveWorkingTable(*m.work, m.c);
            // Emptied first, so that nothing of the previous module's record is carried into this
            // one.
            session.record = {};
            session.record.Offerta_id = OfferId;
            session.record.Modul_id = id;
            session.record.Modul_Count = 1;
            session.record.shape = m.geo.module;
            session.record.Id_Counter = m.c.IdCounter;
            // The first failure ends the run with ok still false; windows then holds the number
            // asked for, not the number stored.
            if (!vx::model::Modul_save(storage, session))
                return;
        }
        ok = true;
    }

    // The order of these members is the order of their initialisation: settings is made from
    // store, and storage takes the offers pointer.
    vx::settings::SettingsStore store;
    vx::common::UserSettings settings;
    std::unique_ptr<vx::db::Database> offers;
    vx::model::StorageContext storage;
    vx::model::ModuleSession session;
    bool ok = false;  // false: the offer could not be stored
    // fewest starts above the size of any module built here, so that the first window replaces it.
    int windows = 0, elements = 0, fewest = 1000, most = 0;
};

}  // namespace vx::bench
