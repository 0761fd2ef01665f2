#pragma once
// The demo catalogue, Config.mdb and an empty work database in a temporary
// folder, with a few kits of known shape, and a record of what was logged.

#include "catalogue/kits/kit_tables.h"
#include "catalogue/kits/kit_working_copy.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace vx::catalogue::kits::test {

class KitFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A table test starts each case afresh by calling SetUp again.
        catalog.reset();
        config.reset();
        work.reset();
        for (const char* f : {"Vexlan.mdb", "Config.mdb", "Zova2017.mdb"})
            QFile::remove(dir.filePath(QString::fromLatin1(f)));
        logged.clear();
        vx::database::createDemoDatabase(vx::database::DbKind::Catalog, dir.filePath(QStringLiteral("Vexlan.mdb")));
        vx::database::createDemoDatabase(vx::database::DbKind::Config, dir.filePath(QStringLiteral("Config.mdb")));
        vx::database::createDemoDatabase(vx::database::DbKind::Work, dir.filePath(QStringLiteral("Zova2017.mdb")));
        catalog = vx::db::Database::open(dir.filePath(QStringLiteral("Vexlan.mdb")));
        config = vx::db::Database::open(dir.filePath(QStringLiteral("Config.mdb")));
        work = vx::db::Database::open(dir.filePath(QStringLiteral("Zova2017.mdb")));
    }
    void TearDown() override { vx::db::failNthWrite(0); }

    // A kit with its cells in the catalogue.
    void addKit(const QString& name, const QString& R_L, const QString& R_H, const QString& variables,
                const QList<KitCell>& cells = {})
    {
        KitRow k;
        k.Kit_Name = name;
        k.Name = QStringLiteral("G");
        k.R_L = R_L;
        k.R_H = R_H;
        k.Brak_group = 0;
        k.Variables = variables;
        insertKit(*catalog, k);
        for (KitCell c : cells) {
            c.Kit_name = name;
            insertCell(*catalog, c);
        }
    }
    static KitCell cellOf(CellBounds b, double price, const QString& acc = QString(), const QString& money = "EUR")
    {
        KitCell c;
        c.bounds = b;
        c.Price = price;
        c.money = money;
        c.accessories = acc;
        return c;
    }

    // Every row of a table as text, to show that a failed step changed nothing.
    static QString dump(vx::db::Database& db, const QString& table)
    {
        QStringList lines;
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"),
                                   vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i)
                cells << (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->value(i).toString());
            lines << cells.join(u'|');
        }
        return lines.join(u'\n');
    }
    static int count(vx::db::Database& db, const QString& table)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> catalog, config, work;
    QStringList logged;
};

}  // namespace vx::catalogue::kits::test
