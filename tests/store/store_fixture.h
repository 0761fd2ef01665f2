#pragma once
// A store database of its own for each test, with a few items.

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "store/tables/store_tables.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

namespace vx::store::test {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.filePath(QStringLiteral("Stock.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, path);
        db = vx::db::Database::open(path);
    }

    void addItem(const QString& nom_N, int f_razb, double col_all = 0, const QString& cod_m = QStringLiteral("m"),
                 const QString& name = QString(), int max_size = 6000)
    {
        NomenRow r;
        r.nom_N = nom_N;
        r.Name = name.isEmpty() ? QStringLiteral("Item ") + nom_N : name;
        r.f_razb = static_cast<int16_t>(f_razb);
        r.col_all = col_all;
        r.cod_m = cod_m;
        r.max_size = max_size;
        insertNomen(*db, r);
    }
    void addRemnant(const QString& nom_N, double razm, double col)
    {
        db->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES (?,?,?)"), {nom_N, razm, col});
    }
    double colAll(const QString& nom_N) { return db->scalar(QStringLiteral("SELECT col_all FROM nomen WHERE nom_N = ?"), {nom_N}).toDouble(); }
    // The remnant rows of an item as "razm x Col" texts, in table order.
    QStringList remnants(const QString& nom_N)
    {
        QStringList out;
        for (const RazbColRow& r : readRazbCol(*db, nom_N))
            out << QString::number(r.razm) + QStringLiteral(" x ") + QString::number(r.Col);
        return out;
    }
    // Every row of every store table, as text: equal dumps mean equal tables.
    QStringList dump()
    {
        QStringList out;
        for (const QString& t : db->tableNames()) {
            auto rs = db->openRecordset(QStringLiteral("SELECT * FROM ") + vx::db::sqlName(t) + QStringLiteral(" ORDER BY rowid"),
                                        vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    cells << rs->value(i).toString();
                out << t + u':' + cells.join(u'|');
            }
        }
        return out;
    }

    vx::test::TempProgramFolder folder;
    QString path;
    std::unique_ptr<vx::db::Database> db;
};

inline DocLine line(const QString& nom_N, double col, double razm, const QString& cod_m = QStringLiteral("m"))
{
    DocLine l;
    l.nom_N = nom_N;
    l.Col = col;
    l.razm = razm;
    l.cod_m = cod_m;
    return l;
}

}  // namespace vx::store::test
