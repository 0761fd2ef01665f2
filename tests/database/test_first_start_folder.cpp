// The folder a first start makes is a current, consistent set: every shared
// database passes the start-up's gate as it is, with nothing to upgrade.

#include "database/program_folder.h"
#include "database/structure_upgrade.h"
#include "db_fixtures.h"
#include "support/program/demo_program.h"

#include "common/language_texts.h"
#include "platform/db/database.h"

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

}  // namespace
