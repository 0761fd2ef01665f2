// The shared pieces of the sheet writers: the ReportTotal round trip, the
// module text split, the module line and a writer's sheet start.

#include "reports/run/report_run.h"
#include "reports/run/report_total.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vx::reports;

namespace {

class ReportTotalTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = folder.filePath(QStringLiteral("Zova2017.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, path);
        db = vx::db::Database::open(path);
    }
    int count() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ReportTotal")).toInt(); }

    // Declared before db so that it is destroyed after it: the database is closed before its
    // folder goes.
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> db;
};

}  // namespace

TEST_F(ReportTotalTable, AwkwardValuesComeBackAsTheyWereWritten)
{
    // Longer than a 16-bit length could hold, and closed by a line break and a marker, so a
    // cut-off or altered end shows in the comparison.
    const QString memo = QString(70000, QLatin1Char('m')) + QStringLiteral("\r\nend");
    // The first two rows set a Null text against an empty one. The third names its columns in
    // capitals and is read back by the small-letter names, so column names must match whatever
    // their case.
    const QList<ReportTotalRow> rows = {
        {{"s0", QVariant(QMetaType::fromType<QString>())}, {"s1", QString()}, {"a0", 0.1}, {"a1", -12.75}, {"m0", memo}},
        {{"s0", QStringLiteral("")}, {"a0", -0.1}, {"a23", 12}, {"a24", 5}, {"i0", -7}},
        {{"S0", QStringLiteral("Ä-ü 'quoted' ; DROP")}, {"A7", 1e-9}},
    };
    appendReportTotal(*db, rows);
    const QList<ReportTotalRow> back = readReportTotal(*db, {});
    ASSERT_EQ(back.size(), 3);
    EXPECT_TRUE(back[0].value("s0").isNull()) << "a Null stays Null";
    EXPECT_FALSE(back[1].value("s0").isNull()) << "an empty text stays an empty text";
    EXPECT_EQ(back[1].value("s0").toString(), QString());
    EXPECT_EQ(back[0].value("a0").toDouble(), 0.1);
    EXPECT_EQ(back[1].value("a0").toDouble(), -0.1);
    EXPECT_EQ(back[0].value("a1").toDouble(), -12.75);
    EXPECT_EQ(back[0].value("m0").toString(), memo);
    EXPECT_EQ(back[1].value("i0").toInt(), -7);
    // The quotes and the semicolon must arrive as data, not as part of a statement.
    EXPECT_EQ(back[2].value("s0").toString(), QStringLiteral("Ä-ü 'quoted' ; DROP"));
    EXPECT_EQ(back[2].value("a7").toDouble(), 1e-9);
    // Columns a row leaves out keep their defaults.
    EXPECT_EQ(back[2].value("s1").toString(), QString());
    EXPECT_EQ(back[2].value("a0").toDouble(), 0.0);

    emptyReportTotal(*db);
    EXPECT_EQ(count(), 0);
}

TEST_F(ReportTotalTable, ARowThatCannotBeWrittenLeavesTheTableAsItWas)
{
    appendReportTotal(*db, {{{"s0", QStringLiteral("kept")}}});
    // Each list opens with a row that would be accepted by itself. The count staying at 1 shows
    // that this row is withdrawn along with the bad one, so an append is all or nothing.
    const QList<QList<ReportTotalRow>> bad = {
        {{{"s0", QStringLiteral("first")}}, {{"s0", QString(300, QLatin1Char('x'))}}},  // wider than Text(255)
        {{{"s0", QStringLiteral("first")}}, {{"nosuch", 1}}},
    };
    for (const auto& rows : bad) {
        EXPECT_THROW(appendReportTotal(*db, rows), vx::db::DbError);
        EXPECT_EQ(count(), 1);
    }
    // A sort entry that is more than a column name must raise an error before anything in it can
    // run, which the unchanged count confirms.
    EXPECT_THROW(readReportTotal(*db, {QStringLiteral("s0; DELETE FROM ReportTotal")}), vx::db::DbError);
    EXPECT_EQ(count(), 1);
}

TEST_F(ReportTotalTable, ReadsBackInTheGivenOrderWithTiesInEntryOrder)
{
    QList<ReportTotalRow> rows;
    const char* s14[] = {"12/3", "12/10", "7/1", "12/3", "7/1"};
    const char* s13[] = {"C", "A", "A", "a", "B"};
    for (int i = 0; i < 5; ++i)
        rows << ReportTotalRow{{"s14", QString::fromLatin1(s14[i])}, {"s13", QString::fromLatin1(s13[i])}, {"i0", i}};
    appendReportTotal(*db, rows);

    // Gives the sequence as a string with one digit per row, which works because i0 stays below
    // 10.
    auto order = [&](const QStringList& by) {
        QString out;
        for (const ReportTotalRow& r : readReportTotal(*db, by))
            out += QString::number(r.value("i0").toInt());
        return out;
    };
    // s14 compares as text: module 10 before module 3; letter case is ignored,
    // so "a" sorts before "C"; in the second order "A", "A" and "a" tie.
    EXPECT_EQ(order({QStringLiteral("s14"), QStringLiteral("s13")}), QStringLiteral("13024"));
    // Descending puts C (row 0) and B (row 4) first; i0 then settles the tie as 1, 2, 3. The
    // column name is in capitals here and carries its direction in the same text.
    EXPECT_EQ(order({QStringLiteral("S13 desc"), QStringLiteral("i0")}), QStringLiteral("04123"));
    EXPECT_EQ(order({}), QStringLiteral("01234"));
}

TEST(ReportModuleText, SplitsAsTheByModuleWritersReadIt)
{
    // The text is cut at its first slash and the rest is kept whole, so "12/5/7" has the module
    // text "5/7" but the module number 5. A part that does not start with a number counts as 0.
    // Without a slash ok is false and the other fields stay empty, even for "12".
    struct Case {
        QVariant s14;
        bool ok;
        double offer, module;
        const char* offerText;
        const char* moduleText;
    } cases[] = {
        {QStringLiteral("12/5"), true, 12, 5, "12", "5"},
        {QStringLiteral("12/"), true, 12, 0, "12", ""},
        {QStringLiteral("12/5/7"), true, 12, 5, "12", "5/7"},
        {QStringLiteral("/5"), true, 0, 5, "", "5"},
        {QStringLiteral("x/5"), true, 0, 5, "x", "5"},
        {QStringLiteral("12"), false, 0, 0, "", ""},
        {QStringLiteral(""), false, 0, 0, "", ""},
        {QVariant(), false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s14.toString().toStdString());
        const ModuleKey k = splitS14(c.s14);
        EXPECT_EQ(k.ok, c.ok);
        EXPECT_EQ(k.offer, c.offer);
        EXPECT_EQ(k.module, c.module);
        EXPECT_EQ(k.offerText, QString::fromLatin1(c.offerText));
        EXPECT_EQ(k.moduleText, QString::fromLatin1(c.moduleText));
    }
}

TEST(ReportModuleText, ModuleLineHasFiveBlanksBetweenOfferAndModule)
{
    EXPECT_EQ(moduleLine(QStringLiteral("Offer"), 12.0, QStringLiteral("Module"), 5.0),
              QStringLiteral("Offer 12     Module 5"));
    // The text form passes "5/7" through unchanged, where the number form could only show 5.
    EXPECT_EQ(moduleLine(QStringLiteral("Offer"), QStringLiteral("12"), QStringLiteral("Module"), QStringLiteral("5/7")),
              QStringLiteral("Offer 12     Module 5/7"));

    ReportRun run;
    run.langText = [](const QString& form, int n) -> QString { return form + QLatin1Char('#') + QString::number(n); };
    run.loadModuleLineWords();
    EXPECT_EQ(run.moduleLine(120000, 3), QStringLiteral("Print_Rep#263 120000     Print_Rep#264 3"));
    run.reset();
    EXPECT_EQ(run.CaptionTexts[9], QString()) << "a run's reset leaves no caption text to the next writer";
}
