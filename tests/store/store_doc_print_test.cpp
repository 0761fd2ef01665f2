// The print of a store document, read back from the written workbook.

#include "store_fixture.h"

#include "common/office/office_output.h"
#include "store/documents/store_doc_print.h"
#include "support/independent_reader.h"

#include <QFileInfo>
#include <QJsonArray>

namespace vx::store::test {
namespace print_test {

// Substitutes every id and name it is asked for.
class EveryIdSubstituted : public SubstitutionLookups {
public:
    QString GetSubstitutionID(const QString& id, int16_t) override { return QStringLiteral("S-") + id; }
    QString GetSubstitutionName(const QString& id, int16_t, const QString& name) override
    {
        return QStringLiteral("S-") + name;
    }
};

class StoreDocPrintTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, folder.filePath("Zova2017.mdb"));
        work = vx::db::Database::open(folder.filePath("Zova2017.mdb"));
        office.CurOfficeKind = 1;
        office.programFolder = folder.path();
        office.reportsFolder = folder.filePath("Reports");
        office.openResults = false;
        office.logError = [this](const QString& m, int32_t) { logged << m; };
    }
    StoreDocPrintJob job(DocKind kind, int32_t number)
    {
        StoreDocPrintJob j;
        j.kind = kind;
        j.number = number;
        j.comment = QStringLiteral("From the supplier");
        j.caption = QStringLiteral("Store - Goods in");
        j.text = [](int n) { return QStringLiteral("[%1]").arg(n); };
        j.lookups = &subst;
        return j;
    }
    // Cell texts of the written file, by spreadsheet reference.
    QMap<QString, QString> cells(const QString& path, QString* sheetName)
    {
        QString error;
        const QJsonObject dump = vx::test::independentDump(vx::test::kXlsxDump, path, &error);
        const QJsonArray sheets = dump["sheets"].toArray();
        EXPECT_EQ(sheets.size(), 1) << error.toStdString();
        QMap<QString, QString> out;
        if (sheets.isEmpty())
            return out;
        *sheetName = sheets[0].toObject()["name"].toString();
        const QJsonObject c = sheets[0].toObject()["cells"].toObject();
        for (auto it = c.begin(); it != c.end(); ++it)
            out.insert(it.key(), it.value().toObject()["v"].toVariant().toString());
        return out;
    }

    std::unique_ptr<vx::db::Database> work;
    vx::common::OfficeContext office;
    EveryIdSubstituted subst;
    QStringList logged;
};

TEST_F(StoreDocPrintTest, CellsAsStaged)
{
    addItem("A", 1, 0, "m", "Bar");
    addItem("K", 0, 0, "kg", "Screws");
    insertHeader(*db, DocKind::Out, DocHeader{12, "05.03.2017"});
    for (const DocLine& l : {line("A", 3, 2.5), line("GONE", 1, 4, "n"), line("K", 1, 1.5, "kg")}) {
        DocLine x = l;
        x.number = 12;
        insertLine(*db, DocKind::Out, x);
    }
    insertLine(*db, DocKind::Out, DocLine{13, "K", 1, 9, "kg"});  // another document
    const QString path = printStoreDocument(*db, *work, office, job(DocKind::Out, 12));
    ASSERT_FALSE(path.isEmpty());
    QString sheet;
    const QMap<QString, QString> c = cells(path, &sheet);
    EXPECT_EQ(sheet, QStringLiteral("Store_Goods_in"));
    const QMap<QString, QString> expected = {
        {"A1", "[17]12"}, {"A2", "From the supplier"},
        {"A4", "[18]"}, {"B4", "[31]"}, {"C4", "[19]"}, {"E4", "[20]"},
        // The hidden box unticked: numbers and names as stored.
        {"A5", "A"}, {"B5", "Bar"}, {"C5", "3"}, {"D5", "[21]"}, {"E5", "2.5"}, {"F5", "m"},
        {"A6", "GONE"}, {"B6", " "}, {"E6", "4"}, {"F6", "n"},
        {"A7", "K"}, {"B7", "Screws"}, {"E7", "1.5"}, {"F7", "kg"},
    };
    EXPECT_EQ(c, expected);
    // Staged in ReportTotal, the name under s4 for goods out.
    EXPECT_EQ(work->scalar("SELECT count(*) FROM ReportTotal").toInt(), 3);
    EXPECT_EQ(work->scalar("SELECT s4 FROM ReportTotal WHERE s0 = 'K'").toString(), QStringLiteral("Screws"));
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(StoreDocPrintTest, TickedBoxSubstitutes)
{
    addItem("K", 0, 0, "kg", "Screws");
    insertLine(*db, DocKind::In, DocLine{3, "K", 1, 2, "kg"});
    StoreDocPrintJob j = job(DocKind::In, 3);
    j.changeIdMode = 1;
    QString sheet;
    const QMap<QString, QString> c = cells(printStoreDocument(*db, *work, office, j), &sheet);
    EXPECT_EQ(c.value("A5"), QStringLiteral("S-K"));
    EXPECT_EQ(c.value("B5"), QStringLiteral("S-Screws"));
    EXPECT_EQ(work->scalar("SELECT s3 FROM ReportTotal").toString(), QStringLiteral("Screws"));
}

// The count prints wherever the window shows it: an item kept in pieces,
// and any count other than 1 (4 bars of 6 m of an item not kept in pieces).
TEST_F(StoreDocPrintTest, CountPrintedAsTheWindowShowsIt)
{
    struct Case {
        const char* name;
        DocLine line;
        const char* count;  // C and D, empty when not printed
    };
    addItem("A", 1, 0, "m", "Bar");
    addItem("P", 0, 0, "m", "Profile");
    addItem("K", 0, 0, "kg", "Screws");
    const std::vector<Case> cases = {
        {"kept in pieces", line("A", 3, 2.5), "3"},
        {"not kept in pieces, 4 bars", line("P", 4, 6), "4"},
        {"an ordinary line", line("K", 1, 1.5, "kg"), ""},
        {"a missing item, 2 pieces", line("GONE", 2, 3), "2"},
        {"a missing item, one", line("GONE", 1, 3), ""},
    };
    int32_t n = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocLine l = c.line;
        l.number = ++n;
        insertLine(*db, DocKind::In, l);
        QString sheet;
        const QMap<QString, QString> cells = this->cells(printStoreDocument(*db, *work, office, job(DocKind::In, n)), &sheet);
        const QString count = QString::fromLatin1(c.count);
        EXPECT_EQ(cells.value("C5"), count);
        EXPECT_EQ(cells.value("D5"), count.isEmpty() ? QString() : QStringLiteral("[21]"));
        EXPECT_EQ(cells.value("E5"), QString::number(c.line.razm));
    }
}

// Goods in 1 and goods out 1 are two files, named by kind and number.
TEST_F(StoreDocPrintTest, FileNamedByKindAndNumber)
{
    addItem("K", 0, 0, "kg", "Screws");
    insertLine(*db, DocKind::In, DocLine{1, "K", 1, 2, "kg"});
    insertLine(*db, DocKind::Out, DocLine{1, "K", 1, 1, "kg"});
    const QString in = printStoreDocument(*db, *work, office, job(DocKind::In, 1));
    const QString out = printStoreDocument(*db, *work, office, job(DocKind::Out, 1));
    EXPECT_EQ(QFileInfo(in).fileName(), QStringLiteral("Goods_in_1.xlsx"));
    EXPECT_EQ(QFileInfo(out).fileName(), QStringLiteral("Goods_out_1.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(in));
    EXPECT_TRUE(QFileInfo::exists(out));
}

TEST_F(StoreDocPrintTest, NoStoredLinesOpensNoWorkbook)
{
    EXPECT_THROW(printStoreDocument(*db, *work, office, job(DocKind::In, 1)), std::runtime_error);
    EXPECT_FALSE(office.ReportBook.isOpen());
}

}  // namespace print_test
}  // namespace vx::store::test
