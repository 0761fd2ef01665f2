/*
 * Builds one module of offer 41 in temporary databases, so that a test can have it described and
 * compare the resulting lists and prices. A test adds elements to the construction in memory,
 * inserts report rows under the keys of those elements and then calls describe(), which saves the
 * construction and runs the description over it. Changes made to the construction after that call
 * are not in its result. Log lines collect in the fixture, where the tests check what was told.
 */
#pragma once
// A work database with the construction and report tables, a catalogue and
// a glazing database holding a handful of rows, and the context of the
// module description over them.

#include "reports/offer_documents/module_extended_info.h"

#include "common/user_settings.h"
#include "database/structure_source.h"
#include "geometry/geometry_context.h"
#include "model/working_table.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/settings/settings_store.h"
#include "platform/vb/vb_number.h"

#include <QHash>
#include <QTemporaryDir>

namespace vx::test {

// Minimum billed areas of screens and blinds by id.
class OwnPrices : public geometry::CatalogueLookup {
public:
    // An id that is not in the hash gives a default-constructed OwnPriceInfo, so a test enters
    // only the ids whose minimum should apply.
    QHash<QString, geometry::OwnPriceInfo> screens, blinds;
    geometry::OwnPriceInfo IsBlindOwnPrice(const QString& code, model::EngineLog&) override
    {
        return blinds.value(code);
    }
    geometry::OwnPriceInfo IsMosquitoOwnPrice(const QString& code, model::EngineLog&) override
    {
        return screens.value(code);
    }
    geometry::OwnPriceInfo IsGlassOwnPrice(const QString&, model::EngineLog&) override { return {}; }
    bool IsSillOwnPrice(const QString&, model::EngineLog&) override { return false; }
    double Standard_BeamPero(const QString&, model::EngineLog&) override { return 0; }
};

struct DescriptionFixture {
    // Members are built in this order and destroyed in reverse: the folder must exist before
    // make() and the store ask for paths in it, and it goes only after the databases are closed.
    // ctx is last because it is built from the members above.
    QTemporaryDir dir;
    std::unique_ptr<db::Database> work, catalog, glazing;
    settings::SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    common::UserSettings settings{store, nullptr};
    OwnPrices own;
    QList<model::LogLine> lines;
    model::Construction c;
    reports::ExtendedInfoContext ctx;

    DescriptionFixture()
        : work(make(database::DbKind::Work, QStringLiteral("Zova2017.mdb"))),
          catalog(make(database::DbKind::Catalog, QStringLiteral("Catalog.mdb"))),
          glazing(make(database::DbKind::Glazing, QStringLiteral("Glasses.mdb"))),
          ctx{*work, catalog.get(), glazing.get(), settings, &own}
    {
        // The override lives outside this object, so the destructor has to reset it or later tests
        // would inherit it.
        vb::setDecimalSeparatorOverride(u'.');
        ctx.CurOfferId = 41;
        ctx.CurModulId = 1;
        ctx.Modul_Count = 2;
        ctx.CurrencyText = QStringLiteral("EUR");
        ctx.log = [this](const model::LogLine& l) { lines << l; };
        // Each group's total is its material formula, untaxed.
        ctx.OfferPriceScheme.Sill.Mat = QStringLiteral("SILL+SILLLT*0");
        ctx.OfferPriceScheme.Mosq.Mat = QStringLiteral("MOS");
        ctx.OfferPriceScheme.Blind.Mat = QStringLiteral("BL");
        c.newModule(3000, 2000, QStringLiteral("4-16-4"));
        c.at(1).exNodes = QStringLiteral("\r\nBlindS00=BL-1\r\nBlindS00SelStr=(1)\r\n");
        sql(*catalog, "INSERT INTO Frame (Id, Catalog, comment) VALUES ('F60', 'PVC system', 'Frame sixty')");
        sql(*catalog, "INSERT INTO wing (Id, Catalog, comment) VALUES ('W70', 'Other system', 'Wing seventy')");
        sql(*catalog, "INSERT INTO Beam (Id, Catalog, comment) VALUES ('M80', '', 'Mullion eighty')");
        sql(*catalog, "INSERT INTO Sill (id, name) VALUES ('S1', 'Sill one'), ('S2', 'Sill two'), ('S4', 'Sill four')");
        sql(*catalog, "INSERT INTO Mosquito (id, name) VALUES ('NET-1', 'Frame net')");
        sql(*catalog, "INSERT INTO Blinds (id, name) VALUES ('BL-1', 'Roller')");
        sql(*glazing, "INSERT INTO gl_packed (Id, comment) VALUES ('4-16-4', 'Double glazing'), ('6-12-6', '   ')");
    }
    ~DescriptionFixture() { vb::setDecimalSeparatorOverride(QChar()); }

    std::unique_ptr<db::Database> make(database::DbKind kind, const QString& name)
    {
        const QString path = dir.filePath(name);
        database::createEmptyDatabase(kind, path);
        return db::Database::open(path);
    }
    static void sql(db::Database& d, const char* text, const QVariantList& params = {})
    {
        d.execute(QString::fromUtf8(text), params);
    }

    // The element hangs under the root, element 1, with a box of 1000 x 1000 unless told
    // otherwise. Tests fill in profiles, Fill or exNodes through the returned reference.
    model::Element& add(int32_t id, int16_t typ, int16_t subtyp, double x1 = 0, double y1 = 0, double x2 = 1000,
                        double y2 = 1000)
    {
        model::Element e;
        e.Id = id;
        e.Typ = typ;
        e.subtyp = subtyp;
        e.Master_Id = 1;
        e.Real_x_up = x1;
        e.Real_y_up = y1;
        e.Real_x_down = x2;
        e.Real_y_down = y2;
        return c.put(e);
    }
    // A report row of an add-on: a0, A2, a3, A5, a10, a12, a18.
    void reportRow(const char* table, const char* keyColumn, const QString& key, std::array<double, 7> a)
    {
        // Only values can be bound as parameters, so the table and column names are put into the
        // text. The key is offer/module/element, as in 41/1/4, and sills add an ordinal, as in
        // 41/1/2/0.
        work->execute(QStringLiteral("INSERT INTO %1 (%2, a0, a2, a3, a5, a10, a12, a18) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(QLatin1String(table), QLatin1String(keyColumn)),
                      {key, a[0], a[1], a[2], a[3], a[4], a[5], a[6]});
    }
    void accessoryRow(const char* table, const char* keyColumn, const QString& key, double base, double scrap)
    {
        // Several rows may share one key: their a8 values are summed, then divided by Modul_Count.
        // Rows of 30 and 12 with a count of 2 give 21, whatever their scrap.
        work->execute(QStringLiteral("INSERT INTO %1 (%2, a8, a12) VALUES (?, ?, ?)").arg(QLatin1String(table), QLatin1String(keyColumn)),
                      {key, base, scrap});
    }

    reports::Modul_Ext_Info describe()
    {
        model::saveWorkingTable(*work, c);
        return reports::ModuleExtendedInfo(ctx);
    }
};

}  // namespace vx::test
