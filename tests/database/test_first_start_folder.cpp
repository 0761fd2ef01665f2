// The folder a first start makes is a current, consistent set: every shared
// database passes the start-up's gate as it is, with nothing to upgrade.

#include "database/program_folder.h"
#include "database/structure_upgrade.h"
#include "db_fixtures.h"
#include "support/program/demo_program.h"

#include "common/language_texts.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstStartFolder, SharedDatabasesPassTheGateUnchanged)
{
    vx::test::DemoProgram program;
    const struct {
        const char* key;
        const char* kind;
    } cases[] = {
        {vx::database::kCatalogDbKey, "catalog"},
        {vx::database::kOffersDbKey, "offers"},
        {vx::database::kGlazingDbKey, "glasses"},
        {vx::database::kStoreDbKey, "store"},
    };
    for (const auto& c : cases) {
        vx::test::TestServices t;
        const QString path = program.settingPath(c.key);
        const QString before = vx::test::dumpDatabase(path);
        EXPECT_EQ(vx::database::TestDatabases(path, true, false, t.services), QLatin1String(c.kind)) << c.key;
        EXPECT_TRUE(t.prompts().isEmpty()) << c.key << t.prompts().join(u'|').toStdString();
        EXPECT_EQ(vx::test::dumpDatabase(path), before) << c.key;
    }
    // The demo catalogue and the shipped texts are there.
    EXPECT_GT(program.state.CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Frame")).toInt(), 0);
    EXPECT_GT(program.state.GlazingDb->scalar(QStringLiteral("SELECT COUNT(*) FROM gl_packed")).toInt(), 0);
    EXPECT_EQ(vx::common::LangText(program.state, QStringLiteral("Main_form"), 1), QStringLiteral("Module"));
}

// The demo store holds the demo catalogue's profiles and accessories as
// stock items, none in stock: goods in can be posted at once. Profiles and
// the accessories cut on a saw are kept as pieces of bars.
TEST(FirstStartFolder, DemoStoreHoldsTheCataloguesProfilesAndAccessories)
{
    vx::test::DemoProgram program;
    vx::db::Database& catalogue = *program.state.CatalogDb;
    vx::db::Database& store = *program.state.StoreDb;
    int expected = 0;
    for (const char* table : {"Frame", "wing", "Beam", "Accessories"}) {
        const bool accessories = QLatin1String(table) == QLatin1String("Accessories");
        auto rs = catalogue.openRecordset(QStringLiteral("SELECT Id, Catalog, val_kod_m, %1 FROM %2")
                                              .arg(accessories ? QStringLiteral("Cut_Flag") : QStringLiteral("1"),
                                                   QLatin1String(table)),
                                          vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            ++expected;
            const QString id = rs->value(0).toString();
            SCOPED_TRACE(id.toStdString());
            auto item = store.openRecordset(QStringLiteral("SELECT f_razb, col_all, cod_m, Catalog, Name, \"Group\" "
                                                           "FROM nomen WHERE nom_N = ?"),
                                            vx::db::RecordsetType::Snapshot, {id});
            ASSERT_FALSE(item->eof());
            const QString unit = rs->value(2).toString();
            EXPECT_EQ(item->value(0).toInt(), rs->value(3).toInt() != 0 && unit == QLatin1String("m") ? 1 : 0);
            EXPECT_EQ(item->value(1).toDouble(), 0);
            EXPECT_EQ(item->value(2).toString(), unit);
            EXPECT_EQ(item->value(3).toString(), rs->value(1).toString());
            EXPECT_FALSE(item->value(4).toString().isEmpty());
            EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM groups WHERE Id = ?"), {item->value(5)}).toInt(), 1);
        }
    }
    EXPECT_GT(expected, 0);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM nomen")).toInt(), expected);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM razb_col")).toInt(), 0);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM doc_in_h")).toInt(), 0);
}

}  // namespace
