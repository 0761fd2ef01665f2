#include "production/machine_file.h"

#include "plans_fixture.h"

#include <gtest/gtest.h>

using namespace vx::production;

namespace machine_file_tests {

TEST(MachineFile, FormsOfTheContent)
{
    struct Case {
        int setting;
        const char* ending;
        QByteArray bytes;
    } cases[] = {
        {0, ".csv", QByteArray("a;\xC6;\r\n\r\n")},
        {1, "_A.csv", QByteArray("a;\xC6;\r\n")},
        {2, "_U.csv", QByteArray("\xFF\xFE" "a\0;\0\x16\x04;\0\r\0\n\0", 14)},
    };
    for (const Case& c : cases) {
        const auto form = machineTextForm(c.setting);
        ASSERT_TRUE(form) << c.setting;
        EXPECT_EQ(machineCsvEnding(*form), QLatin1String(c.ending));
        const auto bytes = machineTextBytes(QStringLiteral("a;Ж;\r\n"), *form, QStringLiteral("windows-1251"));
        ASSERT_TRUE(bytes) << c.setting;
        EXPECT_EQ(*bytes, c.bytes) << c.setting;
    }
    EXPECT_FALSE(machineTextForm(3));
    EXPECT_FALSE(machineTextForm(-1));
}

TEST(MachineFile, ACharacterTheCodePageLacksIsRefusedByName)
{
    QString why;
    EXPECT_FALSE(machineTextBytes(QStringLiteral("a中"), MachineTextForm::Ascii, QStringLiteral("windows-1251"), &why,
                                  QStringLiteral("bar 3")));
    EXPECT_TRUE(why.contains(QStringLiteral("bar 3"))) << why.toStdString();
}

TEST(MachineFile, FixedWidthRefusesInsteadOfCutting)
{
    EXPECT_EQ(padLeftFixed(QStringLiteral("45"), 3, u'0'), QStringLiteral("045"));
    EXPECT_EQ(padLeftFixed(QStringLiteral("450"), 3, u'0'), QStringLiteral("450"));
    EXPECT_FALSE(padLeftFixed(QStringLiteral("4500"), 3, u'0'));
    EXPECT_EQ(padRightFixed(QStringLiteral("6000"), 7, u'0'), QStringLiteral("6000000"));
    EXPECT_FALSE(padRightFixed(QStringLiteral("10000000"), 7, u'0'));
}

TEST(MachineFile, JobNamesStayInTheirFolder)
{
    EXPECT_EQ(machineFileBaseName(QStringLiteral("12/3\\4")), QStringLiteral("12_3_4"));
    EXPECT_EQ(machineFileBaseName(QStringLiteral("../x")), QStringLiteral(".._x"));
    EXPECT_EQ(machineFileBaseName(QStringLiteral("..")), QString());
    EXPECT_EQ(machineFileBaseName(QString()), QString());
    EXPECT_FALSE(machineFolderProblem(QString()).isEmpty());
    EXPECT_FALSE(machineFolderProblem(QStringLiteral("relative/dir")).isEmpty());
    EXPECT_FALSE(machineFolderProblem(QStringLiteral("/no/such/folder/here")).isEmpty());
    EXPECT_TRUE(machineFolderProblem(QStringLiteral("/")).isEmpty());
}

TEST(MachineFile, AFailureAtAnyStepLeavesTheFolderAsItWas)
{
    vx::test::TempProgramFolder folder;
    const QString a = folder.filePath(QStringLiteral("job.dgx"));
    const QString b = folder.filePath(QStringLiteral("job.txt"));
    const QString c = folder.filePath(QStringLiteral("job.etk"));
    folder.writeFile(QStringLiteral("job.dgx"), "old dgx");
    folder.writeFile(QStringLiteral("job.txt"), "old txt");
    const std::vector<MachineFile> files{{a, "new dgx"}, {b, "new txt"}, {c, "new etk"}};
    const QStringList before = vx::test::plans::PlansFixture::names(folder.path());
    // Three writes and three renames.
    for (int step = 1; step <= 6; ++step) {
        vx::production::testing::failNthMachineFileStep(step);
        QString why;
        EXPECT_FALSE(writeMachineFiles(files, &why)) << step;
        vx::production::testing::failNthMachineFileStep(0);
        EXPECT_EQ(vx::test::plans::PlansFixture::names(folder.path()), before) << step;
        EXPECT_EQ(vx::test::plans::PlansFixture::read(a), QByteArray("old dgx")) << step;
        EXPECT_EQ(vx::test::plans::PlansFixture::read(b), QByteArray("old txt")) << step;
    }
    ASSERT_TRUE(writeMachineFiles(files));
    EXPECT_EQ(vx::test::plans::PlansFixture::read(a), QByteArray("new dgx"));
    EXPECT_EQ(vx::test::plans::PlansFixture::read(b), QByteArray("new txt"));
    EXPECT_EQ(vx::test::plans::PlansFixture::read(c), QByteArray("new etk"));
    EXPECT_EQ(vx::test::plans::PlansFixture::names(folder.path()).size(), before.size() + 1);
}

}  // namespace machine_file_tests
