// The standards editor: loading and saving a large standard (every object,
// a slide wing of 20 leaves, long accessory texts, about 100 KB), and the
// standards window opening on a catalogue of 1,000 standards.

#include "standards/corrections/standard_tree.h"
#include "standards/editor/Adm_Standart_form.h"

#include "database/demo_catalogue.h"
#include "platform/db/database.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace vx::standards::corrections;

namespace {

// Numbered formula lines, then character 11 and one more entry. For two lines the text is
// ACC-0=2*(L+H)/1000+0 and ACC-1=2*(L+H)/1000+1, each ended by a line break, then character 11 and
// EXTRA=1.
QString accessories(int lines)
{
    QString t;
    for (int i = 0; i < lines; ++i)
        t += QStringLiteral("ACC-%1=2*(L+H)/1000+%2\r\n").arg(i).arg(i % 7);
    return t + QChar(11) + QStringLiteral("EXTRA=1");
}

// The key is repeated in every tag name: C0B1 gives D0C0B1, D2C0B1 and so on. Only a leaf built
// with first set carries the D1 part.
QString leaf(const QString& key, bool first)
{
    QString t = QStringLiteral("\r\n<%1>\r\n<D0%1>P1;P2;P3;P4</D0%1>").arg(key);
    if (first)
        t += QStringLiteral("\r\n<D1%1>TT-1W</D1%1>").arg(key);
    t += QStringLiteral("\r\n<D2%1>%2</D2%1>\r\n<D3%1>\r\ndist_u=8\r\ndist_b=8\r\ndist_l=8\r\ndist_r=8\r\nPl=6\r\nPl_mr=3</D3%1>"
                        "\r\n<D4%1>0000</D4%1>\r\n<D6%1>OP=1</D6%1></%1>")
             .arg(key, accessories(150));
    return t;
}

// Holds 26 leaves of 150 accessory lines each, six under B1, B2, B4 and B5 and twenty under B7;
// they make up the bulk of the text. The tags are plain strings, so each one opened here must also
// be closed here.
QString largeStandard()
{
    QString t = QStringLiteral("\r\n<B0>\r\n<D0B0>F;F;F;F</D0B0>\r\n<D2B0>%1</D2B0>\r\n<D3B0>\r\nPl=6</D3B0>\r\n<D4B0>0000</D4B0></B0>")
                    .arg(accessories(40));
    for (const char* o : {"B1", "B2", "B4", "B5"}) {
        const QString ob = QString::fromLatin1(o);
        t += u"\r\n<" + ob + u'>' + leaf(u"C0" + ob, true);
        if (ob == QLatin1String("B2") || ob == QLatin1String("B5"))
            t += leaf(u"C1" + ob, false);
        t += u"</" + ob + u'>';
    }
    t += QStringLiteral("\r\n<B7>");
    // Keys run from C0B7 to C19B7. The load benchmark edits D4C5B7, so the loop has to go past
    // index 5.
    for (int i = 0; i < 20; ++i)
        t += leaf(QStringLiteral("C%1B7").arg(i), i == 0);
    t += QStringLiteral("</B7>\r\n<B10>\r\n<D2B10>%1</D2B10>\r\n<D3B10>\r\nDist_h_gl=10</D3B10>\r\n<G11B10>\r\n<D2G11B10>x</D2G11B10></G11B10></B10>")
             .arg(accessories(20));
    t += QStringLiteral("\r\n<B20>\r\n<D0B20>M</D0B20>\r\n<D3B20>\r\nPl=1</D3B20>");
    for (int k = 21; k <= 27; ++k)
        t += QStringLiteral("\r\n<F%1B20>\r\n<D0F%1B20>M</D0F%1B20>\r\n<D2F%1B20>%2</D2F%1B20></F%1B20>").arg(k).arg(accessories(10));
    return t + QStringLiteral("</B20>");
}

void loadAndSaveLargeStandard(benchmark::State& state)
{
    const QString text = largeStandard();
    for (auto _ : state) {
        StandardTree tree;
        // Reloading in each pass puts 0000 back, so the edit below is a real change to 1111 every
        // time.
        tree.load(QStringLiteral("Large"), text);
        // An edit, so that part of the text is laid out afresh.
        if (TreeNode* d4 = tree.find(QStringLiteral("D4C5B7")))
            tree.setTag(d4, QStringLiteral("1111"));
        const QString saved = tree.save();
        benchmark::DoNotOptimize(saved.size());
    }
    state.counters["chars"] = double(text.size());
}
BENCHMARK(loadAndSaveLargeStandard)->Unit(benchmark::kMillisecond);

void openWindowOnThousandStandards(benchmark::State& state)
{
    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    // Qt reads the platform name when the application object is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Catalog.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
    auto db = vx::db::Database::open(path);
    // Cut at 5,000 characters wherever that falls, so the rows hold an incomplete standard, about
    // 5 million characters over the catalogue.
    const QString text = largeStandard().left(5000);
    {
        auto tx = db->transaction();
        for (int i = 0; i < 1000; ++i)
            db->execute(QStringLiteral("INSERT INTO Standart (Name, comment, Corrections) VALUES (?, ?, ?)"),
                        {QStringLiteral("Standard %1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("c"), text});
        tx.commit();
    }
    // The window is built and destroyed within each pass, so the time covers both.
    for (auto _ : state) {
        vx::standards::editor::StandardsWindowServices s;
        s.catalog = db.get();
        vx::standards::editor::Adm_Standart_form w(s);
        benchmark::DoNotOptimize(w.DBGrid1);
    }
}
BENCHMARK(openWindowOnThousandStandards)->Unit(benchmark::kMillisecond);

}  // namespace
