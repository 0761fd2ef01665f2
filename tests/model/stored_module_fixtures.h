/*
 * Creates an empty offers database and writes modules into it with plain INSERT statements,
 * without calling the save of module storage. A test opens the database first and then stores as
 * many modules as it needs. Each one becomes a single record with size, id counter and corners,
 * followed by one row per element. Earlier rows are not deleted, so a pair of offer and module id
 * is meant to be stored once per database.
 */
#pragma once
// Modules stored in an offers database the way module storage keeps them:
// the element rows in Main, the record in Modul_propertis.

#include "database/structure_source.h"
#include "model/modul_corners.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"

#include <QStringList>
#include <memory>

namespace vx::test {

inline std::unique_ptr<db::Database> emptyOffersDb(const QString& path)
{
    database::createEmptyDatabase(database::DbKind::Offers, path);
    return db::Database::open(path);
}

inline void storeModule(db::Database& offers, int32_t offerId, int32_t modulId, const model::Construction& c,
                        const model::ModuleShape& shape)
{
    // The order must follow the index of shape.corners: k = 1 with the suffix "_r" gives the
    // column up_right_r.
    static const char* const kPrefix[4] = {"up_left", "up_right", "down_left", "down_right"};
    QStringList names = {QStringLiteral("Offerta_id"), QStringLiteral("Modul_id"), QStringLiteral("X_Dim"),
                         QStringLiteral("Y_Dim"), QStringLiteral("Id_Counter")};
    QVariantList values = {offerId, modulId, shape.width, shape.height, c.IdCounter};
    for (int k = 0; k < 4; ++k) {
        const QString p = QString::fromLatin1(kPrefix[k]);
        const model::ModulCorner& m = shape.corners[k];
        // The first pair is spelled out to give the list its type, text and double, which is why
        // corner_typ is cast.
        for (const auto& [suffix, v] : {std::pair{"_corner_typ", double(m.corner_typ)}, {"_r", m.r}, {"_b", m.b},
                                        {"_x", m.x}, {"_y", m.y}, {"_rx", m.rx}, {"_ry", m.ry}, {"_a", m.a},
                                        {"_alpha", m.alpha}}) {
            names << p + QLatin1String(suffix);
            values << v;
        }
    }
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    offers.execute(QStringLiteral("INSERT INTO Modul_propertis (") + names.join(u',') + QStringLiteral(") VALUES (") +
                       marks.join(u',') + QStringLiteral(")"),
                   values);

    QStringList cols = {QStringLiteral("Offerta_id"), QStringLiteral("Modul_id")};
    QStringList rowMarks = {QStringLiteral("?"), QStringLiteral("?")};
    for (const auto& col : model::workingColumns()) {
        cols << QString::fromLatin1(col.name);
        rowMarks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO Main (") + cols.join(u',') + QStringLiteral(") VALUES (") +
                           rowMarks.join(u',') + QStringLiteral(")");
    for (const auto& [id, e] : c.rows) {
        // The ids come first and the rest follows workingColumns(), the same order as in cols;
        // values are matched to columns by position alone.
        QVariantList row = {offerId, modulId};
        for (const auto& col : model::workingColumns())
            row << col.get(e);
        offers.execute(insert, row);
    }
}

}  // namespace vx::test
