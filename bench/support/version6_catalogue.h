/*
 * Writes a whole version-6 catalogue into a new database file: the tables of the built-in
 * structure first, then the rows, all in one transaction that is committed before the file is
 * closed. The rows refer to each other by generated names, so the accessories, profiles and brak
 * group named by the kits and standards must exist under the same numbering. The row counts are
 * fixed at program start and shrink in a quick run.
 */
#pragma once
// The version-6 catalogue of the whole-catalogue benchmarks: accessories,
// profiles of the three kinds, kits with 20 cells of 5 accessories each and
// standards with their frames and attributes. The converter's benchmark
// converts it; the administration program's appends it into the demo one.

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "support/quick.h"

#include <QString>

namespace vx::bench {

// The quick sizes still cover the fixed references below: the standards use ACC-0 to ACC-39, so
// there must be at least 40 accessories.
inline const int kWholeAccessories = size(5000, 50);
inline const int kWholeProfiles = size(2000, 30);
inline const int kWholeKits = size(500, 5);
inline const int kWholeStandards = size(300, 3);

inline void makeWholeVersion6Catalogue(const QString& path)
{
    const auto& s = vx::database::builtInStructure(vx::database::DbKind::Catalog, 6);
    auto db = vx::db::Database::create(path);
    auto tx = db->transaction();
    for (const auto& t : s.tables)
        db->createTable(t);
    db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (1, 'Vexlan'), (2, '6')"));
    db->execute(QStringLiteral("INSERT INTO Brak_group (id, Brak) VALUES ('BENCH-G', 3)"));
    for (int i = 0; i < kWholeAccessories; ++i)
        db->execute(QStringLiteral("INSERT INTO Accessories (id, Name, price, money, val_kod_m) VALUES (?, ?, 1.5, 'EUR', 'n')"),
                    {QStringLiteral("ACC-%1").arg(i), QStringLiteral("Accessory %1").arg(i)});
    const QString tables[] = {QStringLiteral("Frame"), QStringLiteral("Beam"), QStringLiteral("wing")};
    // The profiles go to the three tables in turn: P-0 is a frame, P-1 a beam, P-2 a wing, P-3 a
    // frame again.
    for (int i = 0; i < kWholeProfiles; ++i)
        db->execute(QStringLiteral("INSERT INTO %1 (id, price, money, val_kod_m, dim_in, dim_out) VALUES (?, 4.25, 'EUR', 'm', 50, 70)")
                        .arg(tables[i % 3]),
                    {QStringLiteral("P-%1").arg(i)});
    for (int k = 0; k < kWholeKits; ++k) {
        const QString kit = QStringLiteral("KIT%1-1k1o").arg(k);
        db->execute(QStringLiteral("INSERT INTO Kits (Kit_name, brak_group) VALUES (?, 'BENCH-G')"), {kit});
        for (int c = 0; c < 20; ++c) {
            // The 20 width bands follow each other without overlap: 300 to 399, 400 to 499 and so
            // on up to 2200 to 2299.
            const int lmin = 300 + 100 * c;
            db->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, Lmax, Hmin, Hmax, price, money) "
                                       "VALUES (?, ?, ?, 500, 1200, '12.5', 'EUR')"),
                        {kit, lmin, lmin + 99});
            // The accessories name their cell by this text, so it must be built from the same
            // limits as the row above: the first cell is L300-399 x H500-1200.
            const QString label = QStringLiteral("L%1-%2 x H500-1200").arg(lmin).arg(lmin + 99);
            for (int a = 0; a < 5; ++a)
                db->execute(QStringLiteral("INSERT INTO Kit_accessory (Kit_type, Kit_name, Accessoar_id, kol) VALUES (?, ?, ?, '2')"),
                            {label, kit, QStringLiteral("ACC-%1").arg(a)});
        }
    }
    for (int n = 0; n < kWholeStandards; ++n) {
        const QString name = QStringLiteral("STD%1").arg(n);
        db->execute(QStringLiteral("INSERT INTO Standart (Name, dist_h_w, pl_frame) VALUES (?, 12.5, 4)"), {name});
        for (int f = 0; f < 8; ++f)
            db->execute(QStringLiteral("INSERT INTO Standart_Frame (name, typ, up_prof, left_prof, down_prof, right_prof) "
                                       "VALUES (?, ?, 'P-0', 'P-1', 'P-0', 'P-1')"),
                        {name, f});
        // Of the 40 attributes 32 have a typ from 0 to 7. The last two of every ten get 20 and 12:
        // attribute 8 has typ 20, attribute 9 has typ 12.
        for (int a = 0; a < 40; ++a)
            db->execute(QStringLiteral("INSERT INTO Standart_Attrib (name, typ, Attrib_id, Col) VALUES (?, ?, ?, '1')"),
                        {name, a % 10 < 8 ? a % 8 : (a % 2 ? 12 : 20), QStringLiteral("ACC-%1").arg(a)});
    }
    tx.commit();
    db->closeWhole();
}

}  // namespace vx::bench
