#pragma once
// The demo catalogue, Config.mdb and glazing database in a temporary
// folder, a program state over them, and editor services that record what
// they log and what they ask the program to refresh.

#include "catalogue/editor/editor_controller.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vx::catalogue::test {

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        state.CatalogDbPath = dir.filePath(QStringLiteral("Vexlan.mdb"));
        state.ConfigDbPath = dir.filePath(QStringLiteral("Config.mdb"));
        state.GlazingDbPath = dir.filePath(QStringLiteral("Glasses.mdb"));
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, state.CatalogDbPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Config, state.ConfigDbPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Glazing, state.GlazingDbPath);
        state.CatalogDb = vx::db::Database::open(state.CatalogDbPath);
        state.ConfigDb = vx::db::Database::open(state.ConfigDbPath);
        state.GlazingDb = vx::db::Database::open(state.GlazingDbPath);
        // As start-up leaves it: the profile and accessory windows show report ids through it.
        state.SubstitutionRs = state.CatalogDb->openRecordset(QStringLiteral("substitution_id"));
        state.CurrencyText = QStringLiteral("EUR");
    }
    void TearDown() override { vx::db::failNthWrite(0); }

    EditorServices services()
    {
        EditorServices s;
        s.state = &state;
        s.log = [this](const QString& text, int32_t) { logged << text; };
        // A language text reads as its window and number: "Table_Frame_Form#27".
        s.langText = [](const QString& form, int n) -> QString { return form + u'#' + QString::number(n); };
        s.clearProfileSlot = [this](int slot) { clearedSlots << slot; };
        s.requeryPanel = [this](const QString& table) { requeried << table; };
        return s;
    }

    QVariant scalar(vx::db::Database& db, const QString& sql, const QVariantList& params = {})
    {
        return db.scalar(sql, params);
    }
    int count(vx::db::Database& db, const QString& table)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // The table's rows as text, to show that a failed operation changed nothing.
    QString dump(vx::db::Database& db, const QString& table);

    QTemporaryDir dir;
    vx::common::ProgramState state;
    QStringList logged;
    QList<int> clearedSlots;
    QStringList requeried;
};

}  // namespace vx::catalogue::test
