// The supplier hardware list reader: kits, cells and accessories built from
// the list, the refusals of bad lists (nothing written, file and line
// named), the encodings, the one transaction, and the import window's road
// with the real reader.

#include "catalogue/import/supplier_list.h"

#include "import_fixture.h"
#include "platform/vb/vb_number.h"

#include <QFile>
#include <QStringEncoder>

#include <limits>

namespace vx::catalogue::test {
namespace {

using vx::db::Database;

// One list line from its nine fields.
QString line(const QString& kit, const QString& l1, const QString& l2, const QString& h1, const QString& h2,
             const QString& qty, const QString& article, const QString& descr = QStringLiteral("Part"),
             const QString& price = QStringLiteral("1"))
{
    // Nine fields joined by tabs, with one more tab before the line end, so a split at tabs gives
    // an empty tenth piece. The reader has to accept that, while eight fields are too few.
    return QStringList{kit, l1, l2, h1, h2, qty, article, descr, price}.join(u'\t') + QStringLiteral("\t\r\n");
}

// Each test gets a scratch database, held open throughout, and an empty target catalogue. The
// target is opened only for the length of a helper call, because several tests delete the file and
// put a fresh one in its place.
class SupplierReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Fixed to a point so that number reading does not follow the machine's locale. The
        // override outlives the fixture object, so TearDown has to take it back.
        vx::vb::setDecimalSeparatorOverride(u'.');
        workPath = dir.filePath(QStringLiteral("Zova2017.mdb"));
        target = dir.filePath(QStringLiteral("kits.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, workPath);
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, target);
        work = Database::open(workPath);
        // What an earlier user of the scratch table left.
        work->execute(QStringLiteral("INSERT INTO ReportTotal (s0) VALUES ('earlier')"));
    }
    void TearDown() override
    {
        // TearDown runs even when an ASSERT leaves a test early, so a write failure armed in one
        // test cannot reach the next.
        vx::db::failNthWrite(0);
        vx::vb::setDecimalSeparatorOverride(QChar());
    }

    // The log function and the pointers refer to this fixture, so the result must not be used
    // after the test ends.
    SupplierListServices services()
    {
        SupplierListServices s;
        s.workDb = work.get();
        s.log = [this](const QString& m, int code) {
            logged << m;
            codes << code;
        };
        // Texts come back as their form and number, so text 29 of form Tests reads "#Tests:29".
        // Tests can then check which text was asked for without depending on a language.
        s.langText = [](const QString& form, int n) -> QString { return u'#' + form + u':' + QString::number(n); };
        s.dialogs = &dialogs;
        return s;
    }
    // The file is closed when f goes out of scope, so the bytes are written before the returned
    // path is used. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString writeList(const QByteArray& bytes, const QString& name = QStringLiteral("kits.txt"))
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    bool import(const QString& text, const QString& name = QStringLiteral("kits.txt"))
    {
        return ImportHardwareCatalog(writeList(text.toUtf8(), name), target, services());
    }
    // Opens the target anew on each call, so it sees the file that is there now. The table name is
    // joined into the SQL because a parameter cannot stand for one.
    int count(const QString& table)
    {
        auto db = Database::open(target);
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        auto db = Database::open(target);
        return db->scalar(sql, params);
    }
    // The cells of a kit as "Lmin-Lmax x Hmin-Hmax", in key order.
    QStringList cells(const QString& kit)
    {
        auto db = Database::open(target);
        QStringList out;
        // Ordering by all four bounds makes the list predictable: every height of the 400-600
        // range comes before the first of 600-800.
        auto rs = db->openRecordset(
            QStringLiteral("SELECT Lmin, Lmax, Hmin, Hmax FROM Kit_types WHERE Kit_name = ? ORDER BY Lmin, Lmax, Hmin, Hmax"),
            vx::db::RecordsetType::Snapshot, {kit});
        for (; !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1-%2 x %3-%4").arg(rs->value(0).toInt()).arg(rs->value(1).toInt())
                       .arg(rs->value(2).toInt()).arg(rs->value(3).toInt());
        return out;
    }
    // Looks a cell up by its stored lower bounds, not by those in the list: a range written as
    // 601-800 after 400-600 is found under 600.
    QString cellText(const QString& kit, int lMin, int hMin)
    {
        return value(QStringLiteral("SELECT accessories FROM Kit_types WHERE Kit_name = ? AND Lmin = ? AND Hmin = ?"),
                     {kit, lMin, hMin})
            .toString();
    }

    // Declared before work, so it is destroyed after it: the scratch database is closed before its
    // folder is deleted.
    QTemporaryDir dir;
    QString workPath;
    QString target;
    std::unique_ptr<Database> work;
    vx::ui::ScriptedDialogs dialogs;
    // Filled together with codes by the log function, so entry i of one belongs to entry i of the
    // other.
    QStringList logged;
    QList<int> codes;
};

TEST_F(SupplierReader, AGridOfRangesBecomesTouchingCells)
{
    // L 400-600 and 601-800 by H 500-1000 and 1001-1500, in all four combinations.
    const QString list = line("K1", "400", "600", "500", "1000", "2", "A1")
                         + line("K1", "601", "800", "500", "1000", "1", "A2")
                         + line("K1", "400", "600", "1001", "1500", "1", "A3")
                         + line("K1", "601", "800", "1.001", "1.500", "1", "A4")
                         + line("K2", "400", "600", "500", "1000", "1", "A1");
    // The sizes "1.001" and "1.500" use the point as a thousands separator. They must read as 1001
    // and 1500 and so fall in the same height range as the A3 line.
    ASSERT_TRUE(import(list)) << logged.join(u'\n').toStdString();
    // Neighbouring ranges are joined by moving the later lower bound onto the earlier upper one:
    // 400-600 and 601-800 become 400-600 and 600-800, which leaves no gap between 600 and 601.
    EXPECT_EQ(cells("K1"), (QStringList{"400-600 x 500-1000", "400-600 x 1000-1500", "600-800 x 500-1000",
                                        "600-800 x 1000-1500"}));
    // The bounds are the lowest one followed by each upper one, so two ranges give three numbers.
    EXPECT_EQ(value("SELECT R_L FROM Kits WHERE Kit_Name = 'K1'").toString(), "400|600|800");
    EXPECT_EQ(value("SELECT R_H FROM Kits WHERE Kit_Name = 'K1'").toString(), "500|1000|1500");
    // A single range stays as the supplier wrote it.
    EXPECT_EQ(cells("K2"), QStringList{"400-600 x 500-1000"});
    EXPECT_EQ(value("SELECT R_L FROM Kits WHERE Kit_Name = 'K2'").toString(), "400|600");
    EXPECT_EQ(value("SELECT R_H FROM Kits WHERE Kit_Name = 'K2'").toString(), "500|1000");
    // A cell's text starts with an empty line, then has one "article=quantity" line per list line.
    EXPECT_EQ(cellText("K1", 600, 1000), "\r\nA4=1\r\n");
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(SupplierReader, KitAndAccessoryRowsCarryTheSupplierValues)
{
    const QString descr = QStringLiteral("Espagnolette 1200 mm with gear");  // 30 characters
    // The comma in "12,5" is a decimal sign, although the override is a point; the price is
    // checked as 12.5 below.
    ASSERT_TRUE(import(line("K1", "400", "600", "500", "1000", "2", "A1", descr, "12,5")));
    auto db = Database::open(target);
    auto kit = db->openRecordset(QStringLiteral("Kits"), vx::db::RecordsetType::Snapshot);
    ASSERT_EQ(kit->recordCount(), 1);
    EXPECT_EQ(kit->value("Catalog").toString(), "Maco");
    EXPECT_EQ(kit->value("Brak_group").toDouble(), 0);
    EXPECT_EQ(kit->value("comment").toString(), "");
    EXPECT_EQ(kit->value("Variables").toString(),
              "WngsCount=1\r\nOpeningString = 6\r\nUse_price_flag = 0\r\nSprav_price_flag = 0\r\nComposite_Flag = 0\r\n"
              "WngsCountComposite = 1\r\nHandle_Flag = 0\r\nHandle_Side = 0");
    auto cell = db->openRecordset(QStringLiteral("Kit_types"), vx::db::RecordsetType::Snapshot);
    ASSERT_EQ(cell->recordCount(), 1);
    EXPECT_EQ(cell->value("money").toString(), "Lv");
    EXPECT_EQ(cell->value("Price").toDouble(), 0);
    auto acc = db->openRecordset(QStringLiteral("Accessories"), vx::db::RecordsetType::Snapshot);
    ASSERT_EQ(acc->recordCount(), 1);
    EXPECT_EQ(acc->value("Id").toString(), "A1");
    // The description is cut to 20 characters for both columns, here to "Espagnolette 1200 mm".
    EXPECT_EQ(acc->value("Name").toString(), descr.left(20));
    EXPECT_EQ(acc->value("comment").toString(), descr.left(20));
    EXPECT_EQ(acc->value("Price").toDouble(), 12.5);
    EXPECT_EQ(acc->value("Catalog").toString(), "Maco");
    EXPECT_EQ(acc->value("money").toString(), "Lv");
    EXPECT_EQ(acc->value("val_kod_m").toString(), "n");
    EXPECT_EQ(acc->value("calc_kod_m").toString(), "n");
    EXPECT_EQ(acc->value("Relation").toDouble(), 1);
}

TEST_F(SupplierReader, ArticlesAndKitsCompareWithoutLetterCase)
{
    struct Case {
        const char* name;
        QString list;
        int kits;
        int accessories;
        QString accessoryPrice;  // of A1 (any case)
        QString cellText;        // of kit K1's cell 400 x 500
    };
    // Letter case is ignored when names are matched, but the first spelling and price are the ones
    // kept. With A1 at 7 and then a1 at 8 there is one accessory, A1 at 7, while the cell text
    // keeps both spellings as written.
    const Case cases[] = {
        {"an article in two kits is one accessory, as its first line gives it",
         line("K1", "400", "600", "500", "1000", "1", "A1", "First", "3")
             + line("K2", "400", "600", "500", "1000", "1", "A1", "Second", "4"),
         2, 1, "3", "\r\nA1=1\r\n"},
        {"the same article twice in a cell gives two lines",
         line("K1", "400", "600", "500", "1000", "2", "A1") + line("K1", "400", "600", "500", "1000", "3", "A1"), 1, 1,
         "1", "\r\nA1=2\r\nA1=3\r\n"},
        {"kit names differing in case are one kit",
         line("K1", "400", "600", "500", "1000", "1", "A1", "x", "5") + line("k1", "400", "600", "500", "1000", "1", "B2"),
         1, 2, "5", "\r\nA1=1\r\nB2=1\r\n"},
        {"article numbers differing in case are one accessory",
         line("K1", "400", "600", "500", "1000", "1", "A1", "x", "7") + line("K1", "400", "600", "500", "1000", "1", "a1", "y", "8"),
         1, 1, "7", "\r\nA1=1\r\na1=1\r\n"},
        {"a line marked MWError adds nothing",
         line("K1", "400", "600", "500", "1000", "1", "A1", "x", "2") + line("K1", "400", "600", "500", "1000", "1", "MWError")
             + line("K1", "400", "600", "500", "1000", "1", "mwerror"),
         1, 1, "2", "\r\nA1=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty catalogue, because a kit already there stops the import. The
        // new file is made under another name and then takes the target's place.
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, target + QStringLiteral(".new"));
        QFile::remove(target);
        QFile::rename(target + QStringLiteral(".new"), target);
        ASSERT_TRUE(import(c.list)) << logged.join(u'\n').toStdString();
        EXPECT_EQ(count("Kits"), c.kits);
        EXPECT_EQ(count("Accessories"), c.accessories);
        EXPECT_EQ(value("SELECT Price FROM Accessories WHERE Id = 'A1'").toDouble(), c.accessoryPrice.toDouble());
        EXPECT_EQ(cellText("K1", 400, 500), c.cellText);
    }
}

TEST_F(SupplierReader, SizesAreWholeMillimetresIn32Bits)
{
    // A smallest bound above 32767 was an overflow; it is a size like any other.
    ASSERT_TRUE(import(line("K1", "40.000", "60000", "32768", "99999", "1", "A1")
                       + line("K1", "60001", "2147483647", "32768", "99999", "1", "A2")));
    // "40.000" reads as 40000, and 60001 moves down to 60000 to touch the range before it. The
    // last bound, 2147483647, is the largest a signed 32-bit number can hold; one more is refused
    // in the next test.
    EXPECT_EQ(cells("K1"), (QStringList{"40000-60000 x 32768-99999", "60000-2147483647 x 32768-99999"}));
    EXPECT_EQ(value("SELECT R_L FROM Kits").toString(), "40000|60000|2147483647");
}

TEST_F(SupplierReader, ABadListIsReportedByFileAndLineAndNothingIsWritten)
{
    // Stands before and after the bad line, so the test also shows that correct lines are not
    // imported from a list that has one bad line.
    const QString good = line("K1", "400", "600", "500", "1000", "1", "A1");
    struct Case {
        const char* name;
        QString bad;
        int text;  // the reason's text
    };
    // Only tabs separate fields, so the line written with blanks counts as a single field. Names
    // of 51 characters are one past the limit. "1.000,5" is refused as a quantity because it has
    // both separators.
    const Case cases[] = {
        {"eight fields", QStringLiteral("K1\t400\t600\t500\t1000\t1\tA2\tPart\r\n"), kTxtSupTooFewFields},
        {"a blank-separated line", QStringLiteral("K1 400 600 500 1000 1 A2 Part 1\r\n"), kTxtSupTooFewFields},
        {"a decimal size", line("K1", "400", "600,5", "500", "1000", "1", "A2"), kTxtSupBadSize},
        {"a text size", line("K1", "400", "six", "500", "1000", "1", "A2"), kTxtSupBadSize},
        {"an empty size", line("K1", "400", "600", "", "1000", "1", "A2"), kTxtSupBadSize},
        {"a negative size", line("K1", "-400", "600", "500", "1000", "1", "A2"), kTxtSupBadSize},
        {"a size beyond 32 bits", line("K1", "400", "2147483648", "500", "1000", "1", "A2"), kTxtSupBadSize},
        {"no kit name", line("", "400", "600", "500", "1000", "1", "A2"), kTxtSupEmptyKit},
        {"no article number", line("K1", "400", "600", "500", "1000", "1", ""), kTxtSupEmptyArticle},
        {"an article number too long", line("K1", "400", "600", "500", "1000", "1", QString(51, u'x')), kTxtSupIdTooLong},
        {"a kit name too long", line(QString(51, u'k'), "400", "600", "500", "1000", "1", "A2"), kTxtSupIdTooLong},
        // A quantity or price that reads as no number was taken for 0.
        {"a text quantity", line("K1", "400", "600", "500", "1000", "two", "A2"), kTxtSupBadNumber},
        {"a quantity with its unit", line("K1", "400", "600", "500", "1000", "2 pcs", "A2"), kTxtSupBadNumber},
        {"an empty quantity", line("K1", "400", "600", "500", "1000", "", "A2"), kTxtSupBadNumber},
        {"both separators in a quantity", line("K1", "400", "600", "500", "1000", "1.000,5", "A2"), kTxtSupBadNumber},
        {"a text price", line("K1", "400", "600", "500", "1000", "1", "A2", "Part", "n/a"), kTxtSupBadNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        // A blank line before the bad one still counts as a line.
        EXPECT_FALSE(import(good + QStringLiteral("\r\n") + c.bad + good));
        // The first bad line ends the reading, so there is one message, not one for each problem
        // or line.
        ASSERT_EQ(logged.size(), 1);
        // The message shows the path with the platform's separators, so the expected text has to
        // be built the same way.
        const QString list = QDir::toNativeSeparators(dir.filePath(QStringLiteral("kits.txt")));
        // The third line: the list's path, ", line ", 3, then the reason.
        const QString expected = QStringLiteral("Error UpdatePrices:  - ") + list + QStringLiteral("#ImportHardwareCatalog:1")
                                 + QStringLiteral("3: #ImportHardwareCatalog:") + QString::number(c.text);
        // In the expected text ":13: " is not text 13: it is the end of text 1, then line number
        // 3. Only the start is compared; what follows the reason is left open.
        EXPECT_TRUE(logged.first().startsWith(expected))
            << logged.first().toStdString();
        EXPECT_EQ(codes.first(), 0);
        EXPECT_EQ(count("Kits") + count("Kit_types") + count("Accessories"), 0);
        // The row that SetUp put in the scratch table is still the only one, so a refused list
        // does not touch that table either.
        EXPECT_EQ(work->scalar(QStringLiteral("SELECT COUNT(*) FROM ReportTotal")).toInt(), 1);
    }
}

TEST_F(SupplierReader, TheNameMustEndInTxtOrSxc)
{
    const QString list = line("K1", "400", "600", "500", "1000", "1", "A1");
    struct Case {
        const char* name;
        bool accepted;
    };
    // Only the whole ending counts, in any letter case: "kits.txts" begins like an accepted one
    // and is still refused.
    const Case cases[] = {{"kits.TXT", true}, {"kits.sxc", true}, {"kits.Sxc", true}, {"kits.csv", false},
                          {"kits.txts", false}, {"kits", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, target + QStringLiteral(".new"));
        QFile::remove(target);
        QFile::rename(target + QStringLiteral(".new"), target);
        // The dialogs are kept across the passes, so without this the size check below would count
        // earlier refusals.
        dialogs.calls.clear();
        EXPECT_EQ(import(list, QString::fromLatin1(c.name)), c.accepted);
        EXPECT_EQ(count("Kits"), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_TRUE(dialogs.calls.isEmpty());
        } else {
            ASSERT_EQ(dialogs.calls.size(), 1);
            // A wrong ending is told in a dialog, unlike a bad line, which goes to the log.
            EXPECT_EQ(dialogs.calls.first().prompt, "#Tests:29");
        }
    }
    // An empty path is refused as well, before anything is imported.
    EXPECT_FALSE(ImportHardwareCatalog(QString(), target, services()));
}

TEST_F(SupplierReader, UnicodeListsAndLegacyCodePageListsReadAlike)
{
    const QString kit = QStringLiteral("Комплект Б");
    const QString descr = QStringLiteral("Ручка бяла");
    const QString text = line(kit, "400", "600", "500", "1000", "1", "A1", descr);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QStringEncoder cp1251("windows-1251");
    // Encoders for code pages other than the Unicode ones depend on how Qt was built, so a missing
    // one is reported here and not as a wrong decoding.
    ASSERT_TRUE(cp1251.isValid());
    // The same text in three encodings. The decoder is given the bytes alone, so it must tell from
    // them which encoding it has.
    const Case cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with a byte order mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"windows-1251", cp1251.encode(text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Equality with the plain text also means that the byte order mark is dropped; left in, it
        // would become part of the first kit's name.
        EXPECT_EQ(decodeSupplierList(c.bytes), text);
    }
    // The legacy bytes now go the whole way, to show that the Cyrillic names arrive in the
    // catalogue and not only in the decoded string.
    ASSERT_TRUE(ImportHardwareCatalog(writeList(cp1251.encode(text)), target, services()));
    EXPECT_EQ(value("SELECT Kit_Name FROM Kits").toString(), kit);
    EXPECT_EQ(value("SELECT Name FROM Accessories").toString(), descr);
}

TEST_F(SupplierReader, AnEmptyListWritesNoRows)
{
    // An empty list is a success with nothing to do, not a bad list. No pass writes a row, so both
    // can use the same target.
    for (const QString& text : {QString(), QStringLiteral("\r\n\r\n")}) {
        ASSERT_TRUE(import(text));
        EXPECT_EQ(count("Kits") + count("Kit_types") + count("Accessories"), 0);
    }
}

TEST_F(SupplierReader, TheScratchTablesHoldTheListAndTheLastKit)
{
    // K2's MWError line must be missing from both scratch tables. The bound 601 and the quantity
    // "1,5" show how each table stores what was read.
    ASSERT_TRUE(import(line("K1", "400", "600", "500", "1000", "2", "A1", "x", "3")
                       + line("K2", "400", "600", "500", "1000", "1", "MWError")
                       + line("K2", "400", "600", "500", "1000", "1", "B1")
                       + line("K2", "601", "800", "500", "1000", "1,5", "B2", "y", "4")));
    // Joins each row as kit, lower and upper length, article, quantity and price, so K1's line
    // gives "K1 400 600 A1 2 3". Sorting by article makes the order fixed.
    auto rows = [this](const QString& table) {
        QStringList out;
        auto rs = work->openRecordset(QStringLiteral("SELECT s0, i0, i1, s1, A1, a0 FROM %1 ORDER BY s1").arg(table),
                                      vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList f;
            for (int i = 0; i < 6; ++i)
                f << rs->value(i).toString();
            out << f.join(u' ');
        }
        return out;
    };
    // This table keeps the list's own bounds, so B2 still starts at 601 here and at 600 in the
    // other one. The row left by SetUp is gone: a good list replaces the old contents.
    EXPECT_EQ(rows("ReportTotal"), (QStringList{"K1 400 600 A1 2 3", "K2 400 600 B1 1 1", "K2 601 800 B2 1.5 4"}));
    // Report9: the last kit, with its cells' lower bounds.
    EXPECT_EQ(rows("Report9"), (QStringList{"K2 400 600 B1 1 1", "K2 600 800 B2 1.5 4"}));
    // The quantity goes into the cell text with a point, though the list had "1,5".
    EXPECT_EQ(cellText("K2", 600, 500), "\r\nB2=1.5\r\n");
}

TEST_F(SupplierReader, TheCatalogueIsWrittenWhollyOrNotAtAll)
{
    const QString list = line("K1", "400", "600", "500", "1000", "1", "A1") + line("K1", "601", "800", "500", "1000", "1", "A2")
                         + line("K2", "400", "600", "500", "1000", "1", "A3");
    const QString path = writeList(list.toUtf8());
    // A limit that is never reached lets the import succeed while its writes are counted. That
    // count sets how many failures the loop below has to try.
    vx::db::failNthWrite(std::numeric_limits<int64_t>::max());
    ASSERT_TRUE(ImportHardwareCatalog(path, target, services()));
    const int64_t writes = vx::db::writesCounted();
    // The list yields two kits, three cells and three accessories. The check guards against a
    // count so low that the loop would pass without testing much.
    ASSERT_GT(writes, 6);
    // Every write is made to fail once, from the first to the last, and the catalogue must be
    // empty after each. A late failure is the hard case, as nearly all rows have been written by
    // then and must be undone.
    for (int64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, target + QStringLiteral(".new"));
        QFile::remove(target);
        QFile::rename(target + QStringLiteral(".new"), target);
        logged.clear();
        // Armed only after the fresh catalogue is in place, so that creating it neither fails nor
        // uses up the count.
        vx::db::failNthWrite(n);
        EXPECT_FALSE(ImportHardwareCatalog(path, target, services()));
        // Switched off before the checks, which open the database again.
        vx::db::failNthWrite(0);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.first().startsWith("Error UpdatePrices:  - ")) << logged.first().toStdString();
        EXPECT_EQ(count("Kits") + count("Kit_types") + count("Accessories"), 0);
    }
}

TEST_F(SupplierReader, AKitTheDatabaseHoldsStopsTheWholeImport)
{
    {
        auto db = Database::open(target);
        // Lower case on purpose: it must clash with the list's K2, as kit names are compared
        // without letter case.
        db->execute(QStringLiteral("INSERT INTO Kits (Kit_Name) VALUES ('k2')"));
    }
    // K1 comes first in the list and clashes with nothing, yet it must not stay in the catalogue
    // once K2 has failed.
    EXPECT_FALSE(import(line("K1", "400", "600", "500", "1000", "1", "A1") + line("K2", "400", "600", "500", "1000", "1", "A2")));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith("Error UpdatePrices:  - "));
    // The one kit left is the row inserted above.
    EXPECT_EQ(count("Kits"), 1);
    EXPECT_EQ(count("Accessories") + count("Kit_types"), 0);
    // A catalogue that is not there is not made.
    QFile::remove(target);
    EXPECT_FALSE(import(line("K1", "400", "600", "500", "1000", "1", "A1")));
    // A failed import must not leave a new, empty catalogue behind at the missing path.
    EXPECT_FALSE(QFile::exists(target));
}

// The import window with the real reader: the list becomes the source.
class SupplierWindow : public ImportFixture {};

TEST_F(SupplierWindow, AListBecomesTheSourceOfItsKits)
{
    // Starts from the fixture's services and replaces only the list reader, so the rest of the
    // window works as in the other import tests.
    ImportServices s = services();
    s.ImportHardwareCatalog = [](const QString& list, const QString& db) {
        // Passed on with its defaults: the reader has to manage without a scratch database, log or
        // dialogs.
        SupplierListServices r;
        return ImportHardwareCatalog(list, db, r);
    };
    // The services are given at construction, so a new controller is needed to use the real
    // reader.
    controller = std::make_unique<ImportController>(s);
    controller->start(6, caller());
    EXPECT_TRUE(controller->supplierListsReadable());
    const QString list = dir.filePath(QStringLiteral("Maker.sxc"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // KIT-B is written before KIT-A, so that the order of the items checked below cannot come from
    // the list itself.
    f.write(line("KIT-B", "400", "600", "500", "1000", "1", "HW-2").toUtf8()
            + line("KIT-A", "400", "600", "500", "1000", "1", "HW-1").toUtf8());
    // f lives until the end of the test, so it has to be closed here; otherwise its buffered bytes
    // might not be on disk when the reader opens the path.
    f.close();
    ASSERT_TRUE(controller->openSupplierList(list)) << logged.join(u'\n').toStdString();
    // The database made from the list stands beside it under the same base name: Maker.sxc gives
    // Maker.mdb.
    EXPECT_EQ(controller->Text1, dir.filePath(QStringLiteral("Maker.mdb")));
    EXPECT_EQ(controller->items, (QStringList{"KIT-A", "KIT-B"}));
}

}  // namespace
}  // namespace vx::catalogue::test
