// The production line's offer files: bytes against hand-made golden files
// with either decimal separator, what is gathered when, the field and stale
// file mends, a module the offers database lacks, folders and failing writes.

#include "reports/schemes/production_files.h"

#include "offer_files_fixture.h"

#include "common/message_log.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "database/structure_source.h"
#include "formula/price_scheme.h"
#include "platform/db/database.h"
#include "platform/files/legacy_text_file.h"
#include "platform/settings/settings_store.h"
#include "platform/vb/vb_number.h"
#include "support/temp_program_folder.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace vx::reports;
using GatherStatus = ProductionLineExport::Gathered::Status;

namespace offer_files_test {

// Runs the offer file export over a temporary offers database and compares what lands in the
// export folder with golden bytes or expected lines. SetUp stores offers 12 and 14 with modules
// and costs; a test may add rows, then goes begin, gather for each module and write, directly or
// through run. The fake host supplies settings and separator and collects messages, so a test
// steers the export through host and reads the outcome from lastWrite, error and the log. The
// tests built on Workstation put the same steps over the program's own state, settings and log.
class OfferFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("offers.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Offers, path);
        offers = vx::db::Database::open(path);
        host->folder = dir.path();
        // The folder is only named here, not created: the first write has to make it, subfolders
        // included.
        exportDir = dir.filePath(QStringLiteral("Export"));
        host->settings.insert(QStringLiteral("ExportAutoLineDir"), exportDir);

        // Offer 12 prices from its modules' quantities; offer 14 has no
        // scheme, no earnest and no costs of its own.
        vx::pricing::Price_Scheme scheme;
        // The scheme's fields are formula texts, among them a fraction, a variable with a factor
        // and a bare number, so the golden price file covers their evaluation and not just the
        // copying of numbers.
        scheme.Const.Mat = QStringLiteral("5/4");
        scheme.Const.Labour = QStringLiteral("LT");
        scheme.Const.Mont = QStringLiteral("N");
        scheme.Const.ProfitFormula = QStringLiteral("1/3");
        scheme.Glaz.Mat = QStringLiteral("M2G*2");
        scheme.Sill.Mont = QStringLiteral("7");
        // The earnest goes in as a key line of the same Variables text as the scheme. Its three
        // decimals come out as 100,12 in the contents file.
        addOffer(12, vx::pricing::priceSchemeOfferCopy(scheme, QStringLiteral("\r\nOfferta_Earnest=100.125\r\n")));
        addOffer(14, QString());
        // Modul_Robot decides on the robot line: 12/1 carries 1 and gets one, 12/2 carries 2 and
        // gets none.
        addModule(12, 1, 2,
                  "\r\nModul_Robot=1\r\nModul_N_GL=2\r\nModul_M2_GL=1.5\r\nModul_frames_C=1\r\nModul_frames_W=2\r\n"
                  "Modul_Wings_Hardware=2\r\n",
                  1.25, 0.1245, 4, 12.5);
        addModule(12, 2, 1, "\r\nModul_Robot=2\r\n");
        addModule(14, 1, 3, "\r\nModul_Robot=1\r\n");
        // A cost with module number 0 belongs to the offer itself and goes out with empty module
        // and count fields; the others belong to the module they name. Prices lose decimals beyond
        // the second and trailing zeros: 50.005 comes out as 50, 120.5 as 120,5.
        addCost(12, 0, "Доставка", "D-1", 50.005);
        addCost(12, 0, "Mounting", "M-1", 120.5);
        addCost(12, 1, "Sill fix", "S-1", 12.345);
        addCost(14, 1, "Crane", "C-9", 300);
    }

    void addOffer(int o, const QString& variables)
    {
        offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Variables) VALUES (?, ?)"),
                        {o, variables});
    }
    // The count is a QVariant so that a test can store null, which a plain int could not express.
    // The measures default to 0 for modules whose prices don't matter to the test.
    void addModule(int o, int m, QVariant count, const char* variables, double open = 0, double fix = 0,
                   double nuts = 0, double l = 0)
    {
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Modul_Count, Variables, "
                                       "m2_open, m2_fix, Nuts, l) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {o, m, count, QString::fromUtf8(variables), open, fix, nuts, l});
    }
    // The price may be null as well; it then comes out as an empty last field, not as 0.
    void addCost(int o, int m, const QString& name, const QString& id, QVariant price)
    {
        offers->execute(
            QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, name, id, Price) VALUES (?, ?, ?, ?, ?)"),
            {o, m, name, id, price});
    }

    // Gathers the modules in order (all with prices unless told) and writes.
    bool run(const QList<std::pair<int, int>>& modules, const QString& selection, bool prices = true)
    {
        // begin has to come first: it names the database to gather from and starts an empty order,
        // so that a second run in one test repeats no line of the first.
        files.begin(offers.get());
        for (auto [o, m] : modules) {
            // A failed gather stops the run before anything is written and is reported as a test
            // failure at once. A false result from write is not, because some tests expect it.
            const auto g = files.gather(o, m, prices);
            if (g.status != GatherStatus::Gathered) {
                ADD_FAILURE() << "gathering " << o << "/" << m << " failed: " << g.error.toStdString();
                return false;
            }
        }
        // A message left by an earlier run must not pass for one of this write.
        error.clear();
        return files.write(selection, &error);
    }

    // The default name is the selection of the golden file test. The selection text becomes the
    // file name as it stands, brackets and semicolons included.
    QString file(const char* sub, const QString& name = QStringLiteral("12(1,2);14;12(1)")) const
    {
        return exportDir + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/') + name + QStringLiteral(".csv");
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // A file that can't be opened reads as a marker text, which keeps it apart from an empty
        // file in a comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QByteArray golden(const char* name)
    {
        return bytes(vx::test::fixturesDir() + QStringLiteral("/reports/offer_files/") + QLatin1String(name));
    }
    // The data lines of a file, its headers and closing empty line left out.
    QStringList dataLines(const QString& path, int headers) const
    {
        QStringList l = vx::files::decodeLegacyText(bytes(path)).split(QStringLiteral("\r\n"));
        // Splitting leaves two pieces at the end, the closing empty line and the nothing after the
        // last break. With one header and one data line the list has 4 entries, and 4 - 1 - 2 = 1
        // is kept.
        return l.mid(headers, l.size() - headers - 2);
    }

    // Members are destroyed from the last to the first, so the database is closed before dir
    // deletes the folder that holds its file.
    QTemporaryDir dir;
    std::unique_ptr<vx::db::Database> offers;
    // host must stand before files, whose initializer takes it. The pointer is shared, so a test
    // can change the separator or a setting between two writes.
    std::shared_ptr<FakeLineHost> host = std::make_shared<FakeLineHost>();
    ProductionOfferFiles files{host, fakeLangText};
    QString exportDir;
    QString error;
};

// The same order is written twice into one folder, first with a comma and then with a point, so
// the second round also shows that older files are replaced.
TEST_F(OfferFiles, FilesMatchTheirGoldenBytesWithEitherSeparator)
{
    // Offer 12 named twice and module 12/1 twice: the offer's own lines
    // once, the module's lines each time it is processed.
    const QList<std::pair<int, int>> modules = {{12, 1}, {12, 2}, {14, 1}, {12, 1}};
    struct Case {
        QChar sep;
        // The golden files are stored with a comma; adapt turns their bytes into what the case's
        // separator should give. A lambda without captures converts to this plain function
        // pointer.
        QByteArray (*adapt)(QByteArray);
    };
    const Case cases[] = {
        {QLatin1Char(','), [](QByteArray b) { return b; }},
        // The golden files' only commas are decimal separators.
        {QLatin1Char('.'), [](QByteArray b) { return b.replace(',', '.'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("separator ") + char(c.sep.unicode()));
        host->sep = c.sep;
        ASSERT_TRUE(run(modules, QStringLiteral("12(1,2);14;12(1)"))) << error.toStdString();
        EXPECT_EQ(bytes(file("Offers_price")), c.adapt(golden("offers_price.csv")));
        EXPECT_EQ(bytes(file("Offers_all")), c.adapt(golden("offers_all.csv")));
        // Robot lines hold offer, module and count alone, as in 12;1;2, so the separator doesn't
        // touch them and the golden bytes are compared unadapted.
        EXPECT_EQ(bytes(file("From_Robot")), golden("from_robot.csv"));
        // The order of this list is the order of writing, which decides what is left on disk when
        // a later file fails.
        EXPECT_EQ(files.lastWrite().written,
                  (QStringList{file("Offers_price"), file("Offers_all"), file("From_Robot")}));
    }
    // The header goes out exactly: 41 names, the last ending in a blank.
    EXPECT_EQ(offerPriceHeader().split(QLatin1Char(';')).size(), 41);
    EXPECT_TRUE(bytes(file("Offers_price")).startsWith("#offer;module;Number;Constructions_Materials;"));
    EXPECT_TRUE(bytes(file("Offers_price")).contains(";Sill_Montage;Sill_Profit \r\n"));
    // A new export folder gets all eight subfolders.
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
              (QStringList{"blids", "From_Robot", "glazing", "HD", "materials", "mosquitos", "Offers_all",
                           "Offers_price"}));
    // Code 0 carries failures such as a price that couldn't be finished, so a complete export
    // leaves no such message.
    EXPECT_TRUE(host->withCode(0).isEmpty()) << host->logged.join(QLatin1Char('\n')).toStdString();
}

// Two rules are told apart here: the robot line depends on Modul_Robot being 1, whether prices are
// asked for or not, and the price and contents lines depend on the prices being asked for.
TEST_F(OfferFiles, WhatIsGatheredDependsOnTheRobotValueAndTheFilesBeingAsked)
{
    addModule(14, 2, QVariant(), "\r\nModul_Robot=0.6\r\n");  // a null count, a robot value read as 1
    addModule(14, 3, 5, "");                                   // no robot key: 0
    struct Case {
        const char* name;
        int o, m;
        bool prices;
        int32_t robot;
        // An empty list means that the file must not exist, not that it holds headers alone.
        QStringList price, contents, robotLines;
    };
    // In the last case offer 14 has no scheme, so all 38 values are 0. Its one cost belongs to
    // module 1, so gathering module 3 yields the earnest line alone.
    const Case cases[] = {
        {"a robot module without prices: its robot line alone", 12, 1, false, 1, {}, {}, {"12;1;2"}},
        {"Modul_Robot 2 is no robot module", 12, 2, false, 2, {}, {}, {}},
        {"a null count gives an empty field", 14, 2, false, 1, {}, {}, {"14;2;"}},
        {"a missing key reads 0", 14, 3, false, 0, {}, {}, {}},
        {"an offer without costs still gets its earnest line",
         14,
         3,
         true,
         0,
         {QStringLiteral("14;3;5") + QStringLiteral(";0").repeated(38)},
         {"14;;;Earnest;;0"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.begin(offers.get());
        const auto g = files.gather(c.o, c.m, c.prices);
        ASSERT_EQ(g.status, GatherStatus::Gathered) << g.error.toStdString();
        EXPECT_EQ(g.Modul_Robot, c.robot);
        // This is also true when no prices were asked for: the flag tells of a price that couldn't
        // be finished, not of one that was skipped.
        EXPECT_TRUE(g.priceComplete);
        const QString name = QStringLiteral("%1(%2)").arg(c.o).arg(c.m);
        ASSERT_TRUE(files.write(name, &error)) << error.toStdString();
        // The contents file has two header lines, the other two files have one. A file that should
        // be absent is left to the existence check below rather than read.
        EXPECT_EQ(c.price.isEmpty() ? QStringList() : dataLines(file("Offers_price", name), 1), c.price);
        EXPECT_EQ(c.contents.isEmpty() ? QStringList() : dataLines(file("Offers_all", name), 2), c.contents);
        EXPECT_EQ(c.robotLines.isEmpty() ? QStringList() : dataLines(file("From_Robot", name), 1), c.robotLines);
        // An empty text writes no file.
        for (auto [sub, lines] : {std::pair{"Offers_price", &c.price}, {"Offers_all", &c.contents},
                                  {"From_Robot", &c.robotLines}})
            EXPECT_EQ(QFileInfo::exists(file(sub, name)), !lines->isEmpty()) << sub;
    }
}

// A raw semicolon or line break would split one record into more fields or lines. The semicolon
// becomes a comma and a line break one blank, even when it is a pair of characters, so "Glass;
// tempered\r\nsafety" goes out as "Glass, tempered safety".
TEST_F(OfferFiles, SemicolonsAndLineBreaksInCostNamesAndIdsShiftNoField)
{
    addCost(12, 2, QStringLiteral("Glass; tempered\r\nsafety"), QStringLiteral("G;1\n"), 1.5);
    addCost(12, 2, QStringLiteral("Frame\rcut"), QStringLiteral("F-1"), QVariant());
    ASSERT_TRUE(run({{12, 2}}, QStringLiteral("12(2)"))) << error.toStdString();
    EXPECT_EQ(dataLines(file("Offers_all", QStringLiteral("12(2)")), 2),
              (QStringList{QString::fromUtf8("12;;;Доставка;D-1;50"), "12;;;Mounting;M-1;120,5",
                           "12;;;Earnest;;100,12", "12;2;1;Glass, tempered safety;G,1 ;1,5", "12;2;1;Frame cut;F-1;"}));
    // The list keeps the texts as they were stored, before the mend, in the order they were met:
    // the name of a row before its id.
    EXPECT_EQ(files.lastWrite().changed, (QStringList{"Glass; tempered\r\nsafety", "G;1\n", "Frame\rcut"}));
    const QStringList notices = host->withCode(5003);
    // One notice covers all three mended texts, instead of one for each.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Print_Rep 451: "))) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral("G;1\n")));
}

// After a write, the files of a name belong to one order: a text with no lines deletes the file of
// that name instead of leaving the earlier one.
TEST_F(OfferFiles, AFileWithNothingToHoldRemovesItsOlderNamesake)
{
    const QString name = QStringLiteral("12");
    ASSERT_TRUE(run({{12, 1}, {12, 2}}, name)) << error.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file("From_Robot", name)));
    // A file under another selection's name stands by to show that removal goes by name and
    // doesn't sweep the folder.
    const QString other = exportDir + QStringLiteral("/From_Robot/14.csv");
    ASSERT_TRUE(QFile(other).open(QIODevice::WriteOnly));

    // The robot module went to the robot line's own order: the next order of
    // this selection has no robot module, and the old list must not stay.
    offers->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = '' WHERE Offerta_id = 12"));
    // With no Modul_Robot key both modules read 0, so neither yields a robot line, while price and
    // contents lines are still gathered.
    ASSERT_TRUE(run({{12, 1}, {12, 2}}, name)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file("From_Robot", name)));
    EXPECT_EQ(files.lastWrite().removed, QStringList{file("From_Robot", name)});
    EXPECT_EQ(files.lastWrite().written, (QStringList{file("Offers_price", name), file("Offers_all", name)}));
    EXPECT_TRUE(QFileInfo::exists(other));

    // Without the files asked for, only robot lines are gathered: the price
    // and contents files of the name go too.
    ASSERT_TRUE(run({{12, 1}}, name, false)) << error.toStdString();
    // Module 12/1 has no robot key any more, so nothing is gathered at all. Its robot file went in
    // the write before, and the list therefore names just the two files that still existed.
    EXPECT_EQ(files.lastWrite().removed, (QStringList{file("Offers_price", name), file("Offers_all", name)}));
    EXPECT_TRUE(QDir(exportDir + QStringLiteral("/Offers_price")).isEmpty());
}

// gather is all or nothing for a module. The offer's own lines are due with its first module, and
// a failed one must not use up that turn.
TEST_F(OfferFiles, AModuleWithoutARowFailsNamingIt)
{
    files.begin(offers.get());
    const auto missing = files.gather(12, 9, true);
    EXPECT_EQ(missing.status, GatherStatus::Failed);
    // The error is text 2 of Production_files with the module put in as offer(module).
    EXPECT_EQ(missing.error, QStringLiteral("Production_files 2: 12(9)"));
    // Nothing of it went in, not even its offer's lines: they come with the
    // next module of the offer, once.
    ASSERT_EQ(files.gather(12, 2, true).status, GatherStatus::Gathered);
    ASSERT_TRUE(files.write(QStringLiteral("12(9,2)"), &error)) << error.toStdString();
    EXPECT_EQ(dataLines(file("Offers_price", QStringLiteral("12(9,2)")), 1).size(), 1);
    // Module 2 has no costs of its own, so the contents are the offer's two charges and its
    // earnest, each once.
    EXPECT_EQ(dataLines(file("Offers_all", QStringLiteral("12(9,2)")), 2),
              (QStringList{QString::fromUtf8("12;;;Доставка;D-1;50"), "12;;;Mounting;M-1;120,5",
                           "12;;;Earnest;;100,12"}));
    EXPECT_TRUE(host->logged.isEmpty()) << "the run tells the error";
}

// A price that can't be finished is treated differently from a missing module row: the module is
// still gathered, and the caller learns of the gap from priceComplete.
TEST_F(OfferFiles, APriceTheSchemeCouldNotFinishIsMarked)
{
    // A module of an offer the database lacks: the price record is logged
    // as failed and its line carries what was computed.
    addModule(15, 1, 1, "");
    files.begin(offers.get());
    const auto g = files.gather(15, 1, true);
    EXPECT_EQ(g.status, GatherStatus::Gathered);
    EXPECT_FALSE(g.priceComplete);
    EXPECT_EQ(host->withCode(0).size(), 1);
}

TEST_F(OfferFiles, ExportFolderRules)
{
    // An existing folder whose Offers_price was deleted gets it back; the
    // other missing subfolders stay missing.
    ASSERT_TRUE(run({{12, 2}}, QStringLiteral("12"))) << error.toStdString();
    ASSERT_TRUE(QDir(exportDir + QStringLiteral("/Offers_price")).removeRecursively());
    // Offers_price comes back because a file goes into it; nothing here is written to blids. The
    // whole set of subfolders is made together with a new export folder.
    ASSERT_TRUE(QDir(exportDir + QStringLiteral("/blids")).removeRecursively());
    ASSERT_TRUE(run({{12, 2}}, QStringLiteral("12"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file("Offers_price", QStringLiteral("12"))));
    EXPECT_FALSE(QFileInfo::exists(exportDir + QStringLiteral("/blids")));

    // By default the program folder's Export.
    ASSERT_TRUE(QDir(exportDir).removeRecursively());
    // With the key gone, the fake host stores the default it is handed, so the settings afterwards
    // show which folder the export proposed.
    host->settings.remove(QStringLiteral("ExportAutoLineDir"));
    ASSERT_TRUE(run({{12, 2}}, QStringLiteral("12"))) << error.toStdString();
    EXPECT_EQ(host->settings.value(QStringLiteral("ExportAutoLineDir")).toString(),
              QDir::toNativeSeparators(dir.filePath(QStringLiteral("Export"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Export/Offers_all/12.csv"))));
}

// Writing goes in the order price, contents, robot and stops at the first failure. Files written
// before it stay new; the failing one and those after it keep their old bytes.
TEST_F(OfferFiles, AFailingWriteIsNamedAndLeavesTheOlderFiles)
{
    ASSERT_TRUE(run({{12, 1}}, QStringLiteral("12"))) << error.toStdString();
    const QByteArray oldContents = bytes(file("Offers_all", QStringLiteral("12")));
    const QByteArray oldRobot = bytes(file("From_Robot", QStringLiteral("12")));
    addCost(12, 1, QStringLiteral("Glas \u00DF"), QStringLiteral("X"), 1);
    // Without a new count the robot file would have the same bytes either way, and the check below
    // couldn't tell old from new: 12;1;2 against 12;1;7.
    offers->execute(QStringLiteral("UPDATE Modul_propertis SET Modul_Count = 7 WHERE Offerta_id = 12"));

    // A character the code page lacks: the contents file fails, the price
    // file before it is written, the robot file after it is not.
    EXPECT_FALSE(run({{12, 1}}, QStringLiteral("12")));
    EXPECT_TRUE(error.contains(QStringLiteral("U+00DF"))) << error.toStdString();
    EXPECT_EQ(files.lastWrite().written, QStringList{file("Offers_price", QStringLiteral("12"))});
    EXPECT_EQ(bytes(file("Offers_all", QStringLiteral("12"))), oldContents);
    EXPECT_EQ(bytes(file("From_Robot", QStringLiteral("12"))), oldRobot);

    struct Case {
        const char* name;
        // Called just before its own case and not when the table is built, because each case
        // starts from what the one before it left in the folder and the settings.
        std::function<void()> arrange;
        QString selection;
        QString named;  // what the error names
    };
    const Case cases[] = {
        {"a folder where the file should be",
         [&] {
             // The cost with the character that can't be encoded is taken out first, so that the
             // folder in the price file's place is the only obstacle left.
             offers->execute(QStringLiteral("DELETE FROM AddCostsList WHERE name = ?"), {QStringLiteral("Glas \u00DF")});
             QFile::remove(file("Offers_price", QStringLiteral("12")));
             QDir().mkpath(file("Offers_price", QStringLiteral("12")));
         },
         QStringLiteral("12"), QStringLiteral("12.csv")},
        {"a missing parent of the export folder",
         [&] { host->settings.insert(QStringLiteral("ExportAutoLineDir"), dir.filePath(QStringLiteral("no/Export"))); },
         QStringLiteral("12"), QDir::toNativeSeparators(dir.filePath(QStringLiteral("no/Export")))},
        {"a selection that would leave the folder",
         [&] { host->settings.insert(QStringLiteral("ExportAutoLineDir"), exportDir); }, QStringLiteral("../12"),
         QStringLiteral("../12")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_FALSE(run({{12, 1}}, c.selection));
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
        // The list starts anew with each write, and the price file is first in the order, so a
        // failure there or at the folder leaves it empty.
        EXPECT_TRUE(files.lastWrite().written.isEmpty());
    }
    // Only the last level of the export folder may be created; with its parent missing, no folder
    // appears.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("12.csv"))));
}

// begin accepts a null database without a word; the lack shows in the first gather, which has to
// fail with a text.
TEST_F(OfferFiles, AGatheringWithoutItsTablesFails)
{
    files.begin(nullptr);
    const auto none = files.gather(12, 1, true);
    EXPECT_EQ(none.status, GatherStatus::Failed);
    EXPECT_FALSE(none.error.isEmpty());

    // Module 12/1 is a robot module with prices asked for, so it would leave a price line and a
    // robot line behind if lines counted before the whole module had been read.
    offers->execute(QStringLiteral("DROP TABLE AddCostsList"));
    files.begin(offers.get());
    const auto g = files.gather(12, 1, true);
    EXPECT_EQ(g.status, GatherStatus::Failed);
    EXPECT_TRUE(g.error.contains(QStringLiteral("AddCostsList"))) << g.error.toStdString();
    // The module's half-gathered lines stay out.
    ASSERT_TRUE(files.write(QStringLiteral("12"), &error)) << error.toStdString();
    // The write itself succeeds: an order with nothing in it is no error, it just makes no files.
    EXPECT_FALSE(QFileInfo::exists(file("Offers_price", QStringLiteral("12"))));
    EXPECT_FALSE(QFileInfo::exists(file("From_Robot", QStringLiteral("12"))));
}

// The workstation's files over a program folder of their own.
struct Workstation {
    // The folder is set in the body, after all members exist. They are built in the order written,
    // and later ones use earlier ones: store needs the path of program, settings needs store, and
    // log needs st and settings.
    Workstation() { st.setProgramFolder(program.path()); }
    vx::test::TempProgramFolder program;
    vx::settings::SettingsStore store{program.settingsPath()};
    vx::common::UserSettings settings{store, nullptr};
    vx::common::ProgramState st;
    vx::common::MessageLog log{st, settings};
    std::unique_ptr<ProductionLineExport> files() { return makeProductionOfferFiles(st, settings, log); }
};

// The steps are those of the tests above, but with the export that the factory makes. The offers
// database is still the fixture's, while the target is Export below the workstation's program
// folder.
TEST_F(OfferFiles, TheWorkstationsFilesGoToItsExportFolderAndItsLog)
{
    Workstation w;
    vx::test::TempProgramFolder& program = w.program;
    vx::common::MessageLog& log = w.log;
    const std::unique_ptr<ProductionLineExport> workstation = w.files();

    workstation->begin(offers.get());
    const auto missing = workstation->gather(12, 9, true);
    EXPECT_EQ(missing.status, GatherStatus::Failed);
    // The wording is the program's own here, so only the name of the module in it is checked.
    EXPECT_TRUE(missing.error.contains(QStringLiteral("12(9)"))) << missing.error.toStdString();
    // The run tells it, once.
    EXPECT_TRUE(log.debugForm().lines().isEmpty()) << log.debugForm().lines().join(u'\n').toStdString();
    ASSERT_EQ(workstation->gather(12, 1, true).status, GatherStatus::Gathered);
    ASSERT_TRUE(workstation->write(QStringLiteral("12"), &error)) << error.toStdString();
    for (const char* sub : {"Offers_price", "Offers_all", "From_Robot"})
        EXPECT_TRUE(QFileInfo::exists(program.filePath(QStringLiteral("Export/%1/12.csv").arg(QLatin1String(sub)))))
            << sub;
    // In the program's code page.
    EXPECT_TRUE(bytes(program.filePath(QStringLiteral("Export/Offers_all/12.csv")))
                    .contains(QByteArray("12;;;\xC4\xEE\xF1\xF2\xE0\xE2\xEA\xE0;D-1;")));
}

// A charge in another currency goes out in the base currency, as every
// document counts it: at the relation fixed on its row when its module or
// offer was stored, else at today's; the lines of one offer or module add
// up to its extra money.
TEST_F(OfferFiles, ChargesInOtherCurrenciesGoOutInTheBaseCurrency)
{
    // This workstation gets a base currency and a config database, whose money_group table holds
    // today's relations of the other currencies.
    Workstation w;
    w.st.CurrencyText = QStringLiteral("EUR");
    const QString config = dir.filePath(QStringLiteral("Config.mdb"));
    vx::database::createEmptyDatabase(vx::database::DbKind::Config, config);
    w.st.ConfigDb = vx::db::Database::open(config);
    // A relation is the worth of one unit in the base currency, so 10 USD at 0.95 are 9.5 EUR.
    w.st.ConfigDb->execute(QStringLiteral("INSERT INTO money_group (Id, Relation) VALUES ('USD', 0.95), ('BGN', 0.5113)"));
    // The point is forced so that the expected lines hold whatever the machine's own separator is;
    // the null QChar after the write takes the override away again.
    vx::vb::setDecimalSeparatorOverride(u'.');
    const std::unique_ptr<ProductionLineExport> workstation = w.files();

    // Unlike addCost, this fills the currency and the row's own variables. A row without them,
    // such as Crane at 300, goes out unchanged.
    auto charge = [&](int o, int m, const char* name, const char* id, double price, const char* money,
                      const char* variables) {
        offers->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, name, id, Price, money, variables) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {o, m, QString::fromLatin1(name), QString::fromLatin1(id), price, QString::fromLatin1(money),
                         QString::fromLatin1(variables)});
    };
    charge(14, 0, "Fee", "F-1", 10, "USD", "");
    // -12.5 at 0.5113 is -6.39125 and goes out as -6.39: a negative charge is converted like a
    // positive one.
    charge(14, 0, "Duty", "D-9", -12.5, "BGN", "");
    // Stored when USD stood at 0.92.
    charge(14, 1, "Freight", "F-2", -1.5, "usd", "MoneyRelation=0.92");
    workstation->begin(offers.get());
    ASSERT_EQ(workstation->gather(14, 1, true).status, GatherStatus::Gathered);
    ASSERT_TRUE(workstation->write(QStringLiteral("14"), &error)) << error.toStdString();
    vx::vb::setDecimalSeparatorOverride(QChar());
    // The offer's charges come first, then its earnest, then the module's own costs. Freight takes
    // the relation on its row, -1.5 * 0.92 = -1.38, where today's 0.95 would give -1.425 before
    // rounding.
    EXPECT_EQ(dataLines(w.program.filePath(QStringLiteral("Export/Offers_all/14.csv")), 2),
              (QStringList{"14;;;Fee;F-1;9.5", "14;;;Duty;D-9;-6.39", "14;;;Earnest;;0", "14;1;3;Crane;C-9;300",
                           "14;1;3;Freight;F-2;-1.38"}));
}

}  // namespace offer_files_test
