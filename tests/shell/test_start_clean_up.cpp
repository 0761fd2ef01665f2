/*
 * Creating the desktop services for a program folder removes old temporary files from that folder
 * and from its Reports and Util folders, provided no other instance is running. The test lays out
 * files that differ in name, age and depth, creates a first instance and checks which of them are
 * gone. It then creates a second one while the first is alive, and that one must leave even an old
 * temporary file in place.
 */
#include "shell/vexlan_program.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes a file and, if asked, sets its modification time two minutes back, so it no longer looks
// like a write in progress. Returns the full path for the later checks.
QString leftover(const vx::test::TempProgramFolder& folder, const QString& relPath, bool old)
{
    const QString path = folder.writeFile(relPath, "half a file");
    if (old) {
        QFile f(path);
        // Qt changes the time through an open handle, so the file has to be opened first.
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    }
    return path;
}

TEST(StartCleanUp, TemporaryFilesOfAKilledRunGoAtTheFirstInstancesStart)
{
    vx::test::TempProgramFolder folder;
    const QString inFolder = leftover(folder, QStringLiteral(".~Zova2017.ini.vxtmp-a1b2c3"), true);
    const QString inReports = leftover(folder, QStringLiteral("Reports/.~vxtmp-Q1w2E3.xlsx"), true);
    const QString inUtil = leftover(folder, QStringLiteral("Util/.~duVx11_1.txt.vxtmp-zz9zz9"), true);
    // Its name has the same form as the ones removed, so its recent time alone must save it.
    const QString fresh = leftover(folder, QStringLiteral("Reports/.~Offer.odt.vxtmp-abcdef"), false);
    // Old enough to go, but with an ordinary name, so age alone must not be enough.
    const QString userFile = leftover(folder, QStringLiteral("Reports/Offer 12.xlsx"), true);
    const QString deeper = leftover(folder, QStringLiteral("Reports/2026/.~x.ods.vxtmp-abcdef"), true);

    vx::shell::DesktopSystemServices first(QStringLiteral("vexlan2017"), folder.path());
    ASSERT_FALSE(first.isPreviousInstance());
    EXPECT_FALSE(QFile::exists(inFolder));
    EXPECT_FALSE(QFile::exists(inReports));
    EXPECT_FALSE(QFile::exists(inUtil));
    EXPECT_TRUE(QFile::exists(fresh)) << "may be a write still on its way";
    EXPECT_TRUE(QFile::exists(userFile));
    EXPECT_TRUE(QFile::exists(deeper)) << "only the folders the program writes into";

    // A second instance, refused, touches nothing.
    const QString later = leftover(folder, QStringLiteral("Reports/.~vxtmp-L4t3r0.ods"), true);
    vx::shell::DesktopSystemServices second(QStringLiteral("vexlan2017"), folder.path());
    EXPECT_TRUE(second.isPreviousInstance());
    EXPECT_TRUE(QFile::exists(later));
}

}  // namespace
