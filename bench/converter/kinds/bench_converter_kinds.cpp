// Whole conversions (copy, template, check, tables, rename, upgrade) of older
// offers, store and glazing databases to version 17. Targets: a version-6
// offers database of 500 offers x 4 modules x 50 elements, each element with
// 3 Attrib rows, in at most 10 s; a store of 20,000 items,
// 20,000 remnants and 5,000 documents with 200,000 lines in at most 5 s; a
// glazing database of 2,000 glasses and 3,000 packs with 8 accessory rows
// each in at most 1 s.

#include "converter/quorbit10.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/ui/scripted_dialogs.h"
#include "support/quick.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using vx::database::DbKind;

// Writes a version-6 database at path: the tables first, then the marker rows, then whatever fill
// inserts. The file is closed on return, so the conversion opens it afresh.
void makeSource(const QString& path, DbKind kind, const char* marker,
                const std::function<void(vx::db::Database&)>& fill)
{
    const auto& s = vx::database::builtInStructure(kind, 6);
    auto db = vx::db::Database::create(path);
    // One transaction spans the tables and all rows; committing each of several hundred thousand
    // inserts separately would make the preparation far slower.
    auto tx = db->transaction();
    for (const auto& t : s.tables)
        db->createTable(t);
    // Row 1 carries the marker of the database kind, row 2 the structure version, as text. The
    // version here has to agree with the 6 asked of builtInStructure above.
    db->execute(QStringLiteral("INSERT INTO Propertis (id, Value) VALUES (1, ?), (2, '6')"), {QString::fromLatin1(marker)});
    fill(*db);
    // The commit has to come before closeWhole, since the transaction needs the open database.
    tx.commit();
    db->closeWhole();
}

const int kItems = vx::bench::size(20000, 200);
const int kDocuments = vx::bench::size(5000, 50);
const int kLinesPerDocument = 40;  // 200,000 lines in all, half goods in, half out

void fillStore(vx::db::Database& db)
{
    db.execute(QStringLiteral("INSERT INTO groups (Id, del_flag) VALUES ('G1', 0), ('G2', 0)"));
    for (int i = 0; i < kItems; ++i) {
        const QString item = QStringLiteral("N-%1").arg(i);
        db.execute(QStringLiteral("INSERT INTO nomen (nom_N, Name, f_razb, col_all, \"Group\", max_size) "
                                  "VALUES (?, ?, 1, ?, 'G1', 6500)"),
                   {item, QStringLiteral("Item %1").arg(i), 2.5 + i % 9});
        // One row per item gives as many remnants as items, with lengths from 500 to 549.
        db.execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES (?, ?, 2)"), {item, 500.0 + i % 50});
    }
    for (int d = 1; d <= kDocuments; ++d) {
        // Odd document numbers are goods in, even ones goods out.
        const bool in = d % 2;
        const QString h = in ? QStringLiteral("doc_in_h") : QStringLiteral("doc_out_h");
        const QString n = in ? QStringLiteral("doc_in_N") : QStringLiteral("doc_out_N");
        const QString l = in ? QStringLiteral("doc_in_list") : QStringLiteral("doc_out_list");
        // Table and column names go in through arg because SQL parameters can stand only for
        // values; the values themselves are bound.
        db.execute(QStringLiteral("INSERT INTO %1 (%2, Date, comment) VALUES (?, '05.03.2024', 'doc')").arg(h, n), {d});
        // Each document takes the next run of 40 items: document 1 has N-40 to N-79. With 20,000
        // items, document 500 starts again at N-0, so 5,000 documents pass through the list ten
        // times.
        for (int k = 0; k < kLinesPerDocument; ++k)
            db.execute(QStringLiteral("INSERT INTO %1 (%2, nom_N, Col, razm) VALUES (?, ?, 1.5, 1200)").arg(l, n),
                       {d, QStringLiteral("N-%1").arg((d * kLinesPerDocument + k) % kItems)});
    }
}

const int kGlasses = vx::bench::size(2000, 20);
const int kPacks = vx::bench::size(3000, 30);

void fillGlazing(vx::db::Database& db)
{
    // Creates groups B0 to B19. The i % 20 in both loops below relies on this count: pack 23
    // refers to B3.
    for (int g = 0; g < 20; ++g)
        db.execute(QStringLiteral("INSERT INTO Brak_group (id, Brak) VALUES (?, ?)"), {QStringLiteral("B%1").arg(g), 1.0 + g});
    for (int i = 0; i < kGlasses; ++i)
        db.execute(QStringLiteral("INSERT INTO glasses (id, price, brak_group) VALUES (?, 12.5, ?)"),
                   {QStringLiteral("G-%1").arg(i), QStringLiteral("B%1").arg(i % 20)});
    for (int i = 0; i < kPacks; ++i) {
        const QString id = QStringLiteral("P-%1").arg(i);
        // The price is stored as the text '20' here, while glasses get the number 12.5.
        db.execute(QStringLiteral("INSERT INTO gl_packed (id, description, price, brak_group) VALUES (?, 'pack', '20', ?)"),
                   {id, QStringLiteral("B%1").arg(i % 20)});
        // The same eight accessories, A0 to A7, serve all packs, so 3,000 packs make 24,000 rows.
        for (int k = 0; k < 8; ++k)
            db.execute(QStringLiteral("INSERT INTO gl_packed_list (id, id_access, Value) VALUES (?, ?, '2')"),
                       {id, QStringLiteral("A%1").arg(k)});
    }
}

const int kOffers = vx::bench::size(500, 5);

// Full size means 500 x 4 x 50 = 100,000 rows in Main and 300,000 in Attrib. Module and element
// numbers restart at 1 under their parent, so an element is identified by offer, module and id
// together.
void fillOffers(vx::db::Database& db)
{
    for (int o = 1; o <= kOffers; ++o) {
        db.execute(QStringLiteral("INSERT INTO Offerta_propertis (offerta_Id, Client_name) VALUES (?, 'Client')"), {o});
        for (int m = 1; m <= 4; ++m) {
            db.execute(QStringLiteral("INSERT INTO Modul_propertis (offerta_Id, modul_id, X_dim, Y_dim, pl_frame, "
                                      "dist_h_w, dist_l_w) VALUES (?, ?, 1500, 1400, 12, 10, 12.5)"),
                       {o, m});
            for (int e = 1; e <= 50; ++e) {
                // Each third element gets typ 10 with SubTyp 12, which makes 16 of 50; the others
                // get typ 0 with SubTyp 0 or 1. So e = 3 gives 10 and 12, e = 4 gives 0 and 0, e =
                // 5 gives 0 and 1.
                db.execute(QStringLiteral("INSERT INTO Main (offerta_Id, modul_id, id, typ, SubTyp, x_up, y_up, "
                                          "up_prof, fill) VALUES (?, ?, ?, ?, ?, 0, 0, 'P-1', 'G-1')"),
                           {o, m, e, e % 3 == 0 ? 10 : 0, e % 3 == 0 ? 12 : e % 2});
                for (int a = 0; a < 3; ++a)
                    db.execute(QStringLiteral("INSERT INTO Attrib (Offerta_id, Modul_id, id, Attrib_id, col) "
                                              "VALUES (?, ?, ?, ?, '2')"),
                               {o, m, e, QStringLiteral("ACC-%1").arg(a)});
            }
        }
    }
}

// Builds the source once, outside the timed loop, and converts that same file in each iteration to
// a destination that does not exist yet.
void convert(benchmark::State& st, DbKind kind, const char* marker, const std::function<void(vx::db::Database&)>& fill)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("old.mdb")), dest = dir.filePath(QStringLiteral("new.mdb"));
    makeSource(source, kind, marker, fill);
    vx::ui::ScriptedDialogs dialogs;
    vx::converter::ConvertEnvironment env;
    // The environment keeps only a pointer, so dialogs is declared before the converter and
    // outlives it.
    env.dialogs = &dialogs;
    env.programFolder = dir.path();
    vx::converter::ConvertDatabase conv(env);
    conv.DBCurentVersion = 17;
    for (auto _ : st) {
        // Nobody is there to answer a message box, so a Yes is queued anew for each run.
        dialogs.queueMsgBox(vx::ui::vbYes);
        // Any other outcome ends the benchmark with an error, so the time of a conversion that did
        // not finish is never reported as a result.
        if (conv.ConvertDB(source, dest) != vx::converter::RunOutcome::Converted) {
            st.SkipWithError("not converted");
            break;
        }
        st.PauseTiming();
        // The result is removed with the clock stopped, so the next run finds no destination file.
        QFile::remove(dest);
        st.ResumeTiming();
    }
}

void convertVersion6Offers(benchmark::State& st)
{
    convert(st, DbKind::Offers, "Offerts", fillOffers);
}
// The iteration count is fixed here; otherwise the library would choose its own from the measured
// time.
BENCHMARK(convertVersion6Offers)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(1));

void convertVersion6Store(benchmark::State& st)
{
    convert(st, DbKind::Store, "Sklad", fillStore);
}
BENCHMARK(convertVersion6Store)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(2));

void convertVersion6Glazing(benchmark::State& st)
{
    convert(st, DbKind::Glazing, "Glasses", fillGlazing);
}
BENCHMARK(convertVersion6Glazing)->Unit(benchmark::kMillisecond)->Iterations(vx::bench::iterations(3));

}  // namespace

BENCHMARK_MAIN();
