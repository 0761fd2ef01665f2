#include "production/plans/plan_document.h"

#include "common/office/office_output.h"
#include "platform/office/document.h"
#include "plans_fixture.h"
#include "support/independent_reader.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace vx::production;
using vx::test::plans::PlansFixture;

namespace plan_document_tests {

// The fake host's position words: Main_form.82 .. Main_form.89, .149, .148.
QStringList words()
{
    QStringList w;
    for (int n = 82; n <= 89; ++n)
        w << QStringLiteral("Main_form.%1").arg(n);
    return w << QStringLiteral("Main_form.149") << QStringLiteral("Main_form.148");
}

QStringList tableRows(const vx::office::DocTable& t)
{
    QStringList rows;
    for (int r = 0; r < t.rows(); ++r)
        rows << t.cellText(r, 0).section(u'\n', 0, 0) + QStringLiteral(" | ") + t.cellText(r, 1).section(u'\n', 0, 0);
    return rows;
}

const vx::office::DocTable& onlyTable(const vx::office::Document& d)
{
    for (const auto& b : d.blocks())
        if (auto t = std::get_if<std::shared_ptr<vx::office::DocTable>>(&b))
            return **t;
    throw std::runtime_error("no table");
}

class PlanDocumentTest : public ::testing::Test, public PlansFixture {
protected:
    void SetUp() override
    {
        catalog->execute(QStringLiteral("INSERT INTO Frame (Id, comment) VALUES ('F70', ?)"),
                         {QStringLiteral("A frame profile of seventy millimetres, white inside and out")});
        catalog->execute(QStringLiteral("INSERT INTO wing (Id, comment) VALUES ('W1', ?)"),
                         {QStringLiteral("Wing\r\nsecond line")});
    }
};

TEST(PlanPieceLines, PositionWordsAndOneLinePerPiece)
{
    struct Case {
        const char* m0;
        QString lines;
    } cases[] = {
        {"1200mm/45/45(12/3/7/2);  800mm/90/90(12/3/8/4);  ",
         "1200 mm 45/45(12/3/7/Main_form.84);\n800 mm 90/90(12/3/8/Main_form.86);\n  "},
        // An element text ending in 10 keeps the 1.
        {"500mm/90/90(1/2/3/10);  ", "500 mm 90/90(1/2/3/1Main_form.82);\n"},
        {"500mm/90/90(1/2/3/8)(1/2/4/9);  ", "500 mm 90/90(1/2/3/Main_form.149)(1/2/4/Main_form.148);\n"},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        QString expected = c.lines;
        expected.remove(QStringLiteral("  "));
        EXPECT_EQ(planPieceLines(QLatin1String(c.m0), words()), expected) << c.m0;
    }
}

// The blanks between the pieces go; those of a position, as the bill of
// materials wrote it or as a position word gives it, stay.
TEST(PlanPieceLines, PositionsKeepTheirBlanks)
{
    const QStringList words{QStringLiteral("Upper left corner"), QStringLiteral("Left side")};
    struct Case {
        const char* m0;
        const char* lines;
    } cases[] = {
        {"800mm/45/45(7/3/2/Left side);  796mm/45/45(7/3/2/Right side);  ",
         "800 mm 45/45(7/3/2/Left side);\n796 mm 45/45(7/3/2/Right side);\n"},
        {"500mm/90/90(1/2/3/1);  500mm/90/90(1/2/3/10);  ",
         "500 mm 90/90(1/2/3/Left side);\n500 mm 90/90(1/2/3/1Upper left corner);\n"},
        {"500mm/90/90(1/2/3/Top side)(1/2/4/Bottom side);  ",
         "500 mm 90/90(1/2/3/Top side)(1/2/4/Bottom side);\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(planPieceLines(QLatin1String(c.m0), words), QLatin1String(c.lines)) << c.m0;
}

TEST_F(PlanDocumentTest, TitleSummaryTableAndRemnants)
{
    // Untagged bars first, then the group G1 (frames before wings), then G2.
    bar("Report", QVariant(), QStringLiteral("X(red)"), 3000, 301, 1, {}, 100, 1, QStringLiteral("100mm/90/90(1/2/3/1);  "));
    bar("Report", QStringLiteral("G1;1;Saw"), QStringLiteral("F70"), 6000, 300, 1, {}, 0, 2, QStringLiteral("1mm/90/90(1/2/3/5);  "));
    bar("Report", QStringLiteral("G1;1;Saw"), QStringLiteral("F70"), 6000, 500, 1, {}, 0, 3);
    bar("Report", QStringLiteral("G1;1;Saw"), QStringLiteral("F70"), 4000, 500, 1, {}, 0, 4);
    bar("Report", QStringLiteral("G1;1;Saw"), QStringLiteral("W1"), 6000, 0, 1, {}, 2, 5);
    bar("Report", QStringLiteral("G2"), QStringLiteral("W1"), 6000, 0, 1, {}, 2, 6);
    const std::optional<vx::office::Document> d = planDocument(ctx, 1);
    ASSERT_TRUE(d);
    // The first 40 characters of the comment.
    const QString f70 = QStringLiteral("F70 (A frame profile of seventy millimetres, )");
    EXPECT_EQ(d->plainText(), QStringLiteral("Plan\n\n") + f70 + QStringLiteral(": 1x4000mm;  2x6000mm;  \n"
                                             "W1 (Wing): 2x6000mm;  \nX(red): 1x3000mm;  \n\n\n"
                                             "Remnants:\n") + f70 + QStringLiteral(": 2x500mm;  \nX(red): 1x301mm;  "));
    const vx::office::DocTable& t = onlyTable(*d);
    EXPECT_EQ(tableRows(t), (QStringList{
                                QStringLiteral("Bar X(red) = 3000 mm  | "),
                                QStringLiteral("G1 | "),
                                QStringLiteral("Bar ") + f70 + QStringLiteral(" = 6000 mm  | Bar ") + f70 + QStringLiteral(" = 6000 mm "),
                                QStringLiteral("Bar ") + f70 + QStringLiteral(" = 4000 mm  | "),
                                QStringLiteral("Bar W1 (Wing) = 6000 mm  | "),
                                QStringLiteral("G2 | "),
                                QStringLiteral("Bar W1 (Wing) = 6000 mm  | "),
                            }));
    EXPECT_EQ(t.cellText(0, 0), QStringLiteral("Bar X(red) = 3000 mm \n100 mm 90/90(1/2/3/Main_form.83);\nRest X(red) = 301 mm rest"));
}

TEST_F(PlanDocumentTest, PairedBarsAreCountedTwice)
{
    for (int i = 1; i <= 3; ++i)
        bar("Report0", QVariant(), QStringLiteral("P"), 6000, 0, 2, {}, 0, i);
    EXPECT_FALSE(planDocument(ctx, 1));  // Report is empty: no document
    const std::optional<vx::office::Document> d = planDocument(ctx, 2);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->plainText().startsWith(QStringLiteral("Plan2x \n\nP: 6x6000mm;  \n"))) << d->plainText().toStdString();
    EXPECT_EQ(onlyTable(*d).rows(), 2);
    EXPECT_TRUE(onlyTable(*d).cellText(1, 0).startsWith(QStringLiteral("Bar P = 2x 6000 mm"))) << onlyTable(*d).cellText(1, 0).toStdString();
}

TEST_F(PlanDocumentTest, TheTableGrowsWithManyGroups)
{
    // One bar per group: every group needs a header row and a bar row,
    // twice the rows that a table sized by bars and profiles would have.
    for (int i = 0; i < 40; ++i)
        bar("Report", QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("P"), 6000, 0, 1, {}, 0, i);
    const std::optional<vx::office::Document> d = planDocument(ctx, 1);
    ASSERT_TRUE(d);
    const vx::office::DocTable& t = onlyTable(*d);
    EXPECT_EQ(t.rows(), 80);
    EXPECT_EQ(t.cellText(78, 0), QStringLiteral("G39"));
    EXPECT_TRUE(t.cellText(79, 0).startsWith(QStringLiteral("Bar P = 6000")));
}

TEST_F(PlanDocumentTest, ReadBackFromDocxAndOdt)
{
    bar("Report", QStringLiteral("G1;1;Saw"), QStringLiteral("F70"), 6000, 500, 1, {}, 0, 1, QStringLiteral("1200mm/45/45(12/3/7/2);  "));
    bar("Report", QStringLiteral("G1;1;Saw"), QStringLiteral("F70"), 6000, 700, 1, {}, 0, 2,
        QStringLiteral("800mm/45/45(7/3/2/Left side);  "));
    vx::common::OfficeContext office;
    office.reportsFolder = folder.filePath(QStringLiteral("Reports"));
    office.openResults = false;
    for (int kind : {1, 0}) {
        office.CurOfficeKind = int16_t(kind);
        const PlanDocumentResult r = Print_OfertaOOficeTab(ctx, office, 1);
        ASSERT_EQ(r.status, PlanStatus::Written) << kind;
        EXPECT_TRUE(r.path.endsWith(kind ? QStringLiteral(".docx") : QStringLiteral(".odt"))) << kind;
        QString why;
        const QJsonObject dump = vx::test::independentDump(kind ? vx::test::kDocxDump : vx::test::kOdtDump, r.path, &why);
        ASSERT_FALSE(dump.isEmpty()) << why.toStdString();
        const QJsonArray rows = dump[QStringLiteral("tables")].toArray()[0].toArray();
        ASSERT_EQ(rows.size(), 2) << kind;  // the header, then both bars: no reserved first row
        EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("G1")) << kind;
        EXPECT_TRUE(rows[1].toArray()[0].toString().contains(QStringLiteral("1200 mm 45/45(12/3/7/Main_form.84);")))
            << rows[1].toArray()[0].toString().toStdString();
        EXPECT_TRUE(rows[1].toArray()[1].toString().startsWith(QStringLiteral("Bar F70"))) << kind;
        EXPECT_TRUE(rows[1].toArray()[1].toString().contains(QStringLiteral("800 mm 45/45(7/3/2/Left side);")))
            << rows[1].toArray()[1].toString().toStdString();
        // Margins in both kinds: left 60, top 60, right 20 points.
        const QJsonArray m = dump[QStringLiteral("margins")].toArray();
        ASSERT_EQ(m.size(), 4) << kind;
        EXPECT_NEAR(m[0].toDouble(), 21.2, 0.1) << kind;
        EXPECT_NEAR(m[1].toDouble(), 21.2, 0.1) << kind;
        EXPECT_NEAR(m[2].toDouble(), 7.1, 0.1) << kind;
        const QJsonArray paras = dump[QStringLiteral("paragraphs")].toArray();
        bool remnants = false;
        for (const auto& p : paras)
            remnants = remnants || p.toString().startsWith(QStringLiteral("F70 (A frame profile of seventy millimetres, ): 1x700mm;  1x500mm;"));
        EXPECT_TRUE(remnants) << kind;
    }
}

TEST_F(PlanDocumentTest, NoBarsNoDocument)
{
    vx::common::OfficeContext office;
    office.reportsFolder = folder.filePath(QStringLiteral("Reports"));
    office.openResults = false;
    const PlanDocumentResult r = Print_OfertaOOficeTab(ctx, office, 2);
    EXPECT_EQ(r.status, PlanStatus::Nothing);
    EXPECT_FALSE(QDir(office.reportsFolder).exists() && !QDir(office.reportsFolder).isEmpty());
}

}  // namespace plan_document_tests
