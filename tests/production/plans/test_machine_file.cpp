#include "production/machine_file.h"

#include "platform/files/atomic_file.h"
#include "plans_fixture.h"
#include "support/owner_marks.h"
#include "support/small_disk.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace vx::production;
using vx::test::plans::PlansFixture;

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
    const QString gone = folder.filePath(QStringLiteral("job.lbl"));
    folder.writeFile(QStringLiteral("job.dgx"), "old dgx");
    folder.writeFile(QStringLiteral("job.txt"), "old txt");
    folder.writeFile(QStringLiteral("job.lbl"), "old lbl");
    const std::vector<MachineFile> files{{a, "new dgx"}, {b, "new txt"}, {c, "new etk"}};
    const QStringList before = PlansFixture::names(folder.path());
    // Three writes, a removal and three renames.
    for (int step = 1; step <= 7; ++step) {
        vx::production::testing::failNthMachineFileStep(step);
        QString why;
        EXPECT_FALSE(writeMachineFiles(files, &why, {gone})) << step;
        vx::production::testing::failNthMachineFileStep(0);
        EXPECT_EQ(PlansFixture::names(folder.path()), before) << step;
        EXPECT_EQ(PlansFixture::read(a), QByteArray("old dgx")) << step;
        EXPECT_EQ(PlansFixture::read(b), QByteArray("old txt")) << step;
        EXPECT_EQ(PlansFixture::read(gone), QByteArray("old lbl")) << step;
    }
    ASSERT_TRUE(writeMachineFiles(files, nullptr, {gone}));
    EXPECT_EQ(PlansFixture::read(a), QByteArray("new dgx"));
    EXPECT_EQ(PlansFixture::read(b), QByteArray("new txt"));
    EXPECT_EQ(PlansFixture::read(c), QByteArray("new etk"));
    EXPECT_EQ(PlansFixture::names(folder.path()), (QStringList{"job.dgx", "job.etk", "job.txt"}));
}

// A full disk while the new contents are staged: the old files stay, no
// hidden file is left, and the message says that the disk is full, naming
// the file that found no room by its own name, never the hidden one.
TEST(MachineFile, AFullDiskLeavesTheOldFilesAndNamesTheFileThatFoundNoRoom)
{
    struct Case {
        const char* name;
        qint64 free;
        bool set;
        const char* named;  // the file the message names
    };
    const Case cases[] = {
        {"one file, a full disk", 0, false, "job.dgx"},
        {"one file, a nearly full disk", 4096, false, "job.dgx"},
        {"a set whose second file does not fit", 4096, true, "job.txt"},
    };
    const QByteArray large(64 * 1024, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vx::test::TempProgramFolder top;
        const QString folder = top.filePath(QStringLiteral("disk"));
        vx::test::SmallDisk disk(folder, 512 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no small disk to fill: " << disk.why().toStdString();
        const QString a = QDir(folder).filePath(QStringLiteral("job.dgx"));
        const QString b = QDir(folder).filePath(QStringLiteral("job.txt"));
        top.writeFile(QStringLiteral("disk/job.dgx"), "old dgx");
        top.writeFile(QStringLiteral("disk/job.txt"), "old txt");
        std::vector<MachineFile> files{{a, c.set ? QByteArray("new dgx") : large}};
        if (c.set)
            files.push_back({b, large});
        ASSERT_TRUE(disk.leaveFree(c.free)) << disk.freeBytes();
        QString why;
        EXPECT_FALSE(writeMachineFiles(files, &why));
        EXPECT_EQ(why, vx::files::noRoomMessage(QDir(folder).filePath(QLatin1String(c.named))));
        EXPECT_EQ(PlansFixture::read(a), QByteArray("old dgx"));
        EXPECT_EQ(PlansFixture::read(b), QByteArray("old txt"));
        QStringList left = PlansFixture::names(folder);
        left.removeAll(vx::test::SmallDisk::fillerName());
        EXPECT_EQ(left, (QStringList{"job.dgx", "job.txt"}));
    }
}

// A run killed at a step, as the next start finds it: an hour old, its
// process ended.
class KilledRun : public ::testing::Test {
protected:
    void TearDown() override { vx::production::testing::abandonAtMachineFileStep(0, {}); }

    void killAt(int step, const std::vector<MachineFile>& files, const std::vector<QString>& stale = {})
    {
        vx::production::testing::abandonAtMachineFileStep(step, vx::test::goneOwnerMark());
        EXPECT_FALSE(writeMachineFiles(files, nullptr, stale)) << step;
        vx::production::testing::abandonAtMachineFileStep(0, {});
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        for (const QString& name : PlansFixture::names(folder.path())) {
            QFile f(folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
        }
    }

    QByteArray content(const char* name) const
    {
        const QString path = folder.filePath(QLatin1String(name));
        return QFile::exists(path) ? PlansFixture::read(path) : QByteArray("none");
    }

    vx::test::TempProgramFolder folder;
};

TEST_F(KilledRun, AReplacedFileKeepsItsOldOrNewContent)
{
    const QString plan = folder.writeFile(QStringLiteral("plan.opt"), "old plan");
    for (int step = 1; step <= 2; ++step) {
        killAt(step, {{plan, "new plan"}});
        EXPECT_EQ(content("plan.opt"), QByteArray("old plan")) << step;
        // The start-up sweep of temporary names, then the next write into
        // the folder.
        vx::files::removeLeftoverTempFiles(folder.path());
        EXPECT_EQ(content("plan.opt"), QByteArray("old plan")) << step;
        ASSERT_TRUE(writeMachineFiles({{folder.filePath(QStringLiteral("other.opt")), "x"}})) << step;
        EXPECT_EQ(content("plan.opt"), QByteArray("old plan")) << step;
        EXPECT_EQ(PlansFixture::names(folder.path()), (QStringList{"other.opt", "plan.opt"})) << step;
    }
}

TEST_F(KilledRun, AJobIsNeverMixedAndTheNextRunMakesItWhole)
{
    const QString dgx = folder.writeFile(QStringLiteral("JOB.dgx"), "old dgx");
    const QString txt = folder.writeFile(QStringLiteral("JOB.txt"), "old txt");
    const QString etk = folder.filePath(QStringLiteral("JOB.etk"));
    const QString lbl = folder.filePath(QStringLiteral("JOB.lbl"));
    const std::vector<MachineFile> files{{dgx, "new dgx"}, {txt, "new txt"}, {etk, "new etk"}};
    const QByteArray oldSet("old dgx|old txt|none|old lbl"), newSet("new dgx|new txt|new etk|none");
    auto set = [this]() -> QByteArray {
        return content("JOB.dgx") + '|' + content("JOB.txt") + '|' + content("JOB.etk") + '|' + content("JOB.lbl");
    };
    // Three writes, a removal and three renames, the .dgx last.
    for (int step = 1; step <= 7; ++step) {
        folder.writeFile(QStringLiteral("JOB.dgx"), "old dgx");
        folder.writeFile(QStringLiteral("JOB.txt"), "old txt");
        folder.writeFile(QStringLiteral("JOB.lbl"), "old lbl");
        QFile::remove(etk);
        killAt(step, files, {lbl});
        // What a saw finds: no job, or a whole one.
        if (QFile::exists(dgx)) {
            EXPECT_EQ(set(), step <= 3 ? oldSet : newSet) << step;
        }
        vx::files::removeLeftoverTempFiles(folder.path());
        ASSERT_TRUE(writeMachineFiles({{folder.filePath(QStringLiteral("other.dgx")), "x"}})) << step;
        EXPECT_EQ(set(), step <= 3 ? oldSet : newSet) << step;
        QStringList names{"JOB.dgx", "JOB.txt", "other.dgx"};
        names << (step <= 3 ? "JOB.lbl" : "JOB.etk");
        names.sort();
        EXPECT_EQ(PlansFixture::names(folder.path()), names) << step;
        QFile::remove(folder.filePath(QStringLiteral("other.dgx")));
    }
}

// The machine folder moved (or mounted elsewhere) after the kill: the set is
// completed where its list now lies, never taken for whole and thrown away;
// also by a list of earlier versions, which named its files by full path.
TEST_F(KilledRun, ASetLeftHalfInPlaceIsCompletedInAFolderMovedSince)
{
    const QString before = folder.filePath(QStringLiteral("before"));
    const QString after = folder.filePath(QStringLiteral("after"));
    // Three writes, a removal and three renames, the main file last: from
    // step 4 on the main file is gone and its new content staged.
    for (int run = 0; run < 8; ++run) {
        const int step = 4 + run % 4;
        const bool fullPaths = run >= 4;
        SCOPED_TRACE(step);
        SCOPED_TRACE(fullPaths ? "a list by full paths" : "a list by names");
        QDir(before).removeRecursively();
        QDir(after).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(before));
        const QDir b(before);
        folder.writeFile(QStringLiteral("before/JOB.dgx"), "old dgx");
        folder.writeFile(QStringLiteral("before/RECIP001.CSV"), "old csv");
        folder.writeFile(QStringLiteral("before/JOB.lbl"), "old lbl");
        killAt(step,
               {{b.filePath(QStringLiteral("JOB.dgx")), "new dgx"}, {b.filePath(QStringLiteral("RECIP001.CSV")), "new csv"},
                {b.filePath(QStringLiteral("JOB.etk")), "new etk"}},
               {b.filePath(QStringLiteral("JOB.lbl"))});
        ASSERT_FALSE(QFile::exists(b.filePath(QStringLiteral("JOB.dgx"))));
        if (fullPaths) {
            const QStringList lists = b.entryList({QStringLiteral(".~*-set")}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(lists.size(), 1);
            QByteArray text;
            for (const QByteArray& line : PlansFixture::read(b.filePath(lists[0])).split('\n')) {
                QList<QByteArray> fields = line.split('\t');
                for (qsizetype i = 1; i < fields.size(); ++i)
                    fields[i] = b.filePath(QString::fromUtf8(fields[i])).toUtf8();
                text += fields.join('\t') + '\n';
            }
            ASSERT_TRUE(vx::files::writeFileAtomically(b.filePath(lists[0]), text.chopped(1)));
        }
        ASSERT_TRUE(QDir().rename(before, after));

        ASSERT_TRUE(finishMachineFileSets(after));
        EXPECT_EQ(PlansFixture::names(after), (QStringList{"JOB.dgx", "JOB.etk", "RECIP001.CSV"}));
        EXPECT_EQ(PlansFixture::read(QDir(after).filePath(QStringLiteral("JOB.dgx"))), QByteArray("new dgx"));
        EXPECT_EQ(PlansFixture::read(QDir(after).filePath(QStringLiteral("RECIP001.CSV"))), QByteArray("new csv"));
        EXPECT_EQ(PlansFixture::read(QDir(after).filePath(QStringLiteral("JOB.etk"))), QByteArray("new etk"));
    }
}

TEST_F(KilledRun, OnlyTheLeftoversOfEndedRunsGo)
{
    // A folder of the machine's, outside the program folder.
    const QString mine = QStringLiteral(".~A.dgx.vxtmp-") + vx::files::ownerMark() + QStringLiteral("-abc123");
    const QString ended = QStringLiteral(".~A.dgx.vxtmp-") + vx::test::goneOwnerMark() + QStringLiteral("-abc123");
    killAt(2, {{folder.filePath(QStringLiteral("B.dgx")), "new"}, {folder.filePath(QStringLiteral("B.etk")), "new"}});
    ASSERT_EQ(PlansFixture::names(folder.path()).size(), 1);
    folder.writeFile(mine, "being written");
    folder.writeFile(ended, "half a file");
    ASSERT_TRUE(writeMachineFiles({{folder.filePath(QStringLiteral("C.dgx")), "x"}}));
    EXPECT_EQ(PlansFixture::names(folder.path()), (QStringList{mine, "C.dgx"}));
}

}  // namespace machine_file_tests
