// The store movement totals and the item card, read back from the workbook.

#include "store_fixture.h"

#include "common/office/office_output.h"
#include "store/reports/store_reports.h"
#include "support/independent_reader.h"

#include <QJsonArray>

namespace vx::store::test {
namespace store_reports_test {

class StoreReportsTest : public StoreFixture {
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
        job.text = [](int n) { return QStringLiteral("[%1]").arg(n); };
        job.log = [this](const QString& m, int32_t code) { logged << QStringLiteral("%1 %2").arg(code).arg(m); };
        state.DateFrom = QDate(2026, 3, 1);
        state.DateTo = QDate(2026, 3, 31);
    }
    void doc(DocKind kind, int32_t n, const char* date, const char* profil, std::initializer_list<DocLine> lines)
    {
        DocHeader h;
        h.number = n;
        h.Date = QString::fromUtf8(date);
        h.profil = QString::fromUtf8(profil);
        h.comment = QStringLiteral("c%1").arg(n);
        insertHeader(*db, kind, h);
        for (DocLine l : lines) {
            l.number = n;
            insertLine(*db, kind, l);
        }
    }
    // The movements of the Parts' examples: range ends inclusive, a day
    // before and after, returned remnants, a line of a missing item.
    void movements()
    {
        addItem("A", 0, 20, "kg", "Alpha");
        addItem("B", 1, 5, "m", "Bar");
        addItem("C", 0, 3, "n", "Still");
        doc(DocKind::In, 1, "01.03.2026", "", {line("a", 1, 4, "kg")});   // the first day; number case blind
        doc(DocKind::In, 2, "28.02.2026", "", {line("A", 1, 100, "kg")});  // before: nothing
        doc(DocKind::In, 3, "31.03.2026", " Plan ", {line("A", 2, 3, "kg"), line("B", 1, 3)});  // remnants returned
        doc(DocKind::In, 4, "01.04.2026", "", {line("A", 1, 5, "kg")});   // after
        doc(DocKind::Out, 1, "15.03.2026", "", {line("A", 1, 2, "kg"), line("GONE", 1, 1), line("B", 2, 1.5)});
        doc(DocKind::Out, 2, "02.04.2026", "", {line("A", 1, 1, "kg")});
    }
    QMap<QString, QString> cells(const QString& path)
    {
        QString error;
        const QJsonObject dump = vx::test::independentDump(vx::test::kXlsxDump, path, &error);
        const QJsonArray sheets = dump["sheets"].toArray();
        QMap<QString, QString> out;
        EXPECT_EQ(sheets.size(), 1) << error.toStdString();
        if (sheets.isEmpty())
            return out;
        const QJsonObject c = sheets[0].toObject()["cells"].toObject();
        for (auto it = c.begin(); it != c.end(); ++it)
            out.insert(it.key(), it.value().toObject()["v"].toVariant().toString());
        return out;
    }

    std::unique_ptr<vx::db::Database> work;
    vx::common::OfficeContext office;
    StoreReportJob job;
    StoreReportsState state;
    QStringList logged;
};

TEST_F(StoreReportsTest, DocumentDates)
{
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"05.03.2017", {2017, 3, 5}},
        {"32.12.2026", {2027, 1, 1}},   // a day beyond the month carries
        {"15.13.2026", {2027, 1, 15}},  // a month beyond the year carries
        {"01.00.2026", {2025, 12, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(movementDate(c.text), c.date);
    }
}

TEST_F(StoreReportsTest, TotalsOverTheRange)
{
    movements();
    struct Expect {
        const char* nom_N;
        double a1, a2, a3, a4;
    };
    const struct {
        const char* name;
        QDate from, to;
        std::vector<Expect> rows;
    } cases[] = {
        {"March", {2026, 3, 1}, {2026, 3, 31}, {{"A", 16, 4, -4, 8}, {"B", 5, 0, 0, 5}, {"C", 3, 0, 0, 3}}},
        {"from after to", {2026, 4, 1}, {2026, 3, 31}, {{"A", 16, 0, 0, 16}, {"B", 5, 0, 0, 5}, {"C", 3, 0, 0, 3}}},
        // days between the end and a later start still move both stocks
        {"start days after the end", {2026, 4, 3}, {2026, 3, 31}, {{"A", 16, 0, 0, 16}, {"B", 5, 0, 0, 5}, {"C", 3, 0, 0, 3}}},
        {"one day, the first", {2026, 3, 1}, {2026, 3, 1}, {{"A", 12, 4, 0, 8}, {"B", 5, 0, 0, 5}, {"C", 3, 0, 0, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<MovementTotalsRow> rows = movementTotals(*db, c.from, c.to);
        ASSERT_EQ(rows.size(), qsizetype(c.rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(c.rows[i].nom_N);
            EXPECT_EQ(rows[i].nom_N, c.rows[i].nom_N);
            EXPECT_DOUBLE_EQ(rows[i].a1, c.rows[i].a1);
            EXPECT_DOUBLE_EQ(rows[i].a2, c.rows[i].a2);
            EXPECT_DOUBLE_EQ(rows[i].a3, c.rows[i].a3);
            EXPECT_DOUBLE_EQ(rows[i].a4, c.rows[i].a4);
            EXPECT_DOUBLE_EQ(rows[i].a1, rows[i].a4 + rows[i].a2 - rows[i].a3);
        }
    }
}

TEST_F(StoreReportsTest, TotalsWorkbookByChoice)
{
    movements();
    state.choice = 0;
    QString path = Com_Print_Click(*db, *work, office, state, job);
    ASSERT_FALSE(path.isEmpty()) << logged.join('\n').toStdString();
    const QMap<QString, QString> moved = cells(path);
    const QMap<QString, QString> expected = {
        {"A1", "[7]: "}, {"B1", "01.03.2026 - 31.03.2026"},
        {"A4", "[8]"}, {"B4", "[9]"}, {"C4", "[10] 01.03.2026"}, {"D4", "[11]"}, {"E4", "[12]"}, {"F4", "[10] 31.03.2026"},
        {"A5", "A"}, {"B5", "Alpha"}, {"C5", "8"}, {"D5", "-4"}, {"E5", "4"}, {"F5", "16"}, {"G5", "kg"},
    };
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(work->scalar("SELECT COUNT(*) FROM ReportTotal").toInt(), 3);

    state.choice = 1;
    path = Com_Print_Click(*db, *work, office, state, job);
    const QMap<QString, QString> all = cells(path);
    EXPECT_EQ(all.value("A6"), "B");
    EXPECT_EQ(all.value("A7"), "C");
    EXPECT_EQ(all.value("C7"), "3");
    EXPECT_EQ(all.value("F7"), "3");
}

// Issues that the returned remnants cancel leave nothing issued, also when
// the quantities are not exact in binary (3 x 0.1 issued, 0.3 returned):
// such an item has not moved and is left off the moved items.
TEST_F(StoreReportsTest, IssuesCancelledByReturnedRemnantsAreNoMovement)
{
    addItem("D", 1, 2.7, "m", "Seal strip");
    addItem("E", 0, 1, "kg", "Glue");
    doc(DocKind::Out, 5, "10.03.2026", "", {line("D", 3, 0.1)});
    doc(DocKind::In, 6, "20.03.2026", " Plan ", {line("D", 1, 0.3)});
    doc(DocKind::In, 7, "05.03.2026", "", {line("E", 1, 1.25, "kg")});
    state.choice = 0;
    const QString path = Com_Print_Click(*db, *work, office, state, job);
    ASSERT_FALSE(path.isEmpty()) << logged.join('\n').toStdString();
    const QMap<QString, QString> moved = cells(path);
    EXPECT_EQ(moved.value("A5"), "E");
    EXPECT_EQ(moved.value("E5"), "1.25");
    EXPECT_FALSE(moved.contains("A6")) << moved.value("A6").toStdString() << " " << moved.value("D6").toStdString();
}

TEST_F(StoreReportsTest, NoItemsGivesTheNoticeOnly)
{
    EXPECT_TRUE(Com_Print_Click(*db, *work, office, state, job).isEmpty());
    EXPECT_EQ(logged, QStringList{"5003 [6]"});
    StoreReportsModel m(QDate(2026, 3, 17));
    m.LoadItemName("  ", "x");
    EXPECT_EQ(m.state().SelStockMode, 0);
    m.state().DateFrom = state.DateFrom;
    EXPECT_TRUE(Com_Print_Click(*db, *work, office, m.state(), job).isEmpty());
}

TEST_F(StoreReportsTest, ItemCardMatchesTheTotals)
{
    movements();
    StoreReportsModel m(QDate(2026, 3, 31));
    EXPECT_EQ(m.state().DateFrom, QDate(2026, 3, 1));
    EXPECT_FALSE(m.chooseReport(0));
    EXPECT_TRUE(m.chooseReport(2));
    m.LoadItemName("A", "Alpha");
    EXPECT_EQ(m.state().TextSelStock, "A - Alpha");
    const QString path = Com_Print_Click(*db, *work, office, m.state(), job);
    ASSERT_FALSE(path.isEmpty()) << logged.join('\n').toStdString();
    const QMap<QString, QString> c = cells(path);
    const QMap<QString, QString> expected = {
        {"A1", "[7] - A: 01.03.2026 - 31.03.2026"},
        // goods in: the ordinary receipt within the range
        {"A4", "[19]"},
        {"A5", "[13]"}, {"B5", "[14]"}, {"E5", "[17]"}, {"G5", "[18]"},
        {"A6", "1"}, {"B6", "01.03.2026"}, {"E6", "4"}, {"F6", "kg"}, {"G6", "c1"},
        // the returned remnants under their own title
        {"A10", "[20]"},
        {"A11", "[13]"}, {"B11", "[14]"}, {"E11", "[17]"}, {"G11", "[18]"},
        {"A12", "3"}, {"B12", "31.03.2026"}, {"E12", "6"}, {"F12", "kg"}, {"G12", "c3"},
        // goods out
        {"A16", "[21]"},
        {"A17", "[13]"}, {"B17", "[14]"}, {"E17", "[17]"}, {"G17", "[18]"},
        {"A18", "1"}, {"B18", "15.03.2026"}, {"E18", "2"}, {"F18", "kg"}, {"G18", "c1"},
        // the summary equals A's totals row
        {"A21", "[10] 01.03.2026:"}, {"E21", "8"},
        {"A22", "[12]:"}, {"E22", "4"},
        {"A23", "[11]:"}, {"E23", "-4"},
        {"A24", "[10] 31.03.2026:"}, {"E24", "16"},
    };
    EXPECT_EQ(c, expected);

    // an item in pieces shows count and size; one without documents only the summary
    m.LoadItemName("B", "Bar");
    const QMap<QString, QString> b = cells(Com_Print_Click(*db, *work, office, m.state(), job));
    EXPECT_EQ(b.value("C5"), "[15]");
    EXPECT_EQ(b.value("C11"), "1");
    EXPECT_EQ(b.value("D11"), "3");
    m.LoadItemName("C", "Still");
    const QMap<QString, QString> still = cells(Com_Print_Click(*db, *work, office, m.state(), job));
    EXPECT_EQ(still.value("A5"), "[10] 01.03.2026:");
    EXPECT_EQ(still.value("E5"), "3");
    EXPECT_EQ(still.value("E8"), "3");
    EXPECT_EQ(still.size(), 9);

    m.LoadItemName("NONE", "");
    EXPECT_FALSE(Com_Print_Click(*db, *work, office, m.state(), job).isEmpty());
    EXPECT_TRUE(logged.contains("5003 [6]"));
}

}  // namespace store_reports_test
}  // namespace vx::store::test
