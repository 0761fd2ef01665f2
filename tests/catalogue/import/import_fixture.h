#pragma once
// An empty open catalogue and the demo catalogue as the source to import
// from, each in a temporary folder; a program state over the open one, a
// controller whose log and questions are recorded, and a caller that
// records its reloads.

#include "catalogue/import/import_controller.h"
#include "catalogue/import/import_run.h"
#include "common/program_state.h"
#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "platform/ui/scripted_dialogs.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace vx::catalogue::test {

// A language text reads as its number: "#27".
inline QString t(int n)
{
    return u'#' + QString::number(n);
}

class ImportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("source"));
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        state.CatalogDbPath = dir.filePath(QStringLiteral("Vexlan.mdb"));
        sourcePath = dir.filePath(QStringLiteral("source/Supplier.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, state.CatalogDbPath);
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, sourcePath);
        state.CatalogDb = vx::db::Database::open(state.CatalogDbPath);
        controller = std::make_unique<ImportController>(services());
    }
    void TearDown() override
    {
        vx::db::failNthWrite(0);
        controller.reset();
    }

    ImportServices services()
    {
        ImportServices s;
        s.state = &state;
        s.log = [this](const QString& text, int code) {
            logged << text;
            codes << code;
        };
        s.langText = [](const QString&, int n) { return t(n); };
        s.dialogs = &dialogs;
        s.tempRoot = dir.filePath(QStringLiteral("tmp"));
        return s;
    }

    ImportCaller caller()
    {
        ImportCaller c;
        c.load = [this] { reloads << QStringLiteral("load"); };
        c.fillPanel = [this] { reloads << QStringLiteral("panel"); };
        c.isOpen = [this] { return callerOpen; };
        return c;
    }

    // Changes the source file before it is chosen.
    void editSource(const std::function<void(vx::db::Database&)>& edit)
    {
        auto db = vx::db::Database::open(sourcePath);
        edit(*db);
    }
    vx::db::Database& cat() { return *state.CatalogDb; }

    // Chooses the source and lists the mode.
    void listMode(int mode)
    {
        controller->start(mode, caller());
        if (!controller->source().database())
            ASSERT_TRUE(controller->openSource(sourcePath));
    }
    // Selects the listed items with these keys (every key must be listed).
    void choose(const QStringList& keys)
    {
        for (const QString& k : keys) {
            const qsizetype i = controller->items.indexOf(k);
            ASSERT_GE(i, 0) << k.toStdString();
            controller->selected[i] = true;
        }
    }
    QStringList stillSelected() const
    {
        QStringList out;
        for (int i = 0; i < controller->items.size(); ++i)
            if (controller->selected.at(i))
                out << controller->items.at(i);
        return out;
    }
    int count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        return cat()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                    params)
            .toInt();
    }
    QStringList notices() const
    {
        QStringList out;
        for (int i = 0; i < logged.size(); ++i)
            if (codes.at(i) == kNoticeCode)
                out << logged.at(i);
        return out;
    }
    QStringList errors() const
    {
        QStringList out;
        for (int i = 0; i < logged.size(); ++i)
            if (codes.at(i) == 0)
                out << logged.at(i);
        return out;
    }

    QTemporaryDir dir;
    QString sourcePath;
    vx::common::ProgramState state;
    vx::ui::ScriptedDialogs dialogs;
    QStringList logged;
    QList<int> codes;
    QStringList reloads;
    bool callerOpen = true;
    std::unique_ptr<ImportController> controller;
};

}  // namespace vx::catalogue::test
