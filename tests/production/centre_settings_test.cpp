/*
 * Checks the reading and writing of the centre settings file with real files in a temporary
 * program folder. A test either plants raw bytes with putFile or goes through writeCentreSettings,
 * then compares what readCentreSettings returns or what fileBytes finds on disk. The reader's list
 * stays seventeen entries long whatever the file holds, and linesRead tells how many of them came
 * from the file. The writer is held byte for byte to a fixture file, and a refused write must
 * leave the earlier bytes in place.
 */
#include "production/operations/centre_settings.h"
#include "support/temp_program_folder.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vx::production;

namespace centre {

// A file that cannot be opened gives the same empty array as an empty file, so only a comparison
// with non-empty bytes proves that the file is there.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so a second call for the same folder replaces the earlier content. A failed
// ASSERT in here leaves this helper alone; the calling test goes on.
void putFile(const QString& util, const QByteArray& bytes)
{
    QDir().mkpath(util);
    QFile f(centreSettingsPath(util));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Seventeen entries that must match the fixture file line for line; change one and the other has
// to follow. The Cyrillic lock name makes the comparison cover the code page too.
const QStringList kGolden = {QStringLiteral("5;1|6;1"), QStringLiteral("7;1|8;1"), QStringLiteral("-1"),
                             QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                             QStringLiteral("1"), QStringLiteral("250"), QStringLiteral("300"), QStringLiteral("350"),
                             QStringLiteral("LOCK1|Замок 2"), QStringLiteral("12|40"), QStringLiteral("1"),
                             QStringLiteral("300"), QStringLiteral("310"), QStringLiteral("320")};

TEST(CentreSettings, NoFileIsNormal)
{
    vx::test::TempProgramFolder folder;
    const CentreSettings s = readCentreSettings(folder.filePath(QStringLiteral("Util")));
    EXPECT_FALSE(s.exists);
    // A missing file does not count as short, although no line was read from it.
    EXPECT_FALSE(s.shortOf(17));
    EXPECT_EQ(s.lines, QStringList(17, QString()));
}

TEST(CentreSettings, WriterMatchesTheGoldenFileAndReadsBack)
{
    vx::test::TempProgramFolder folder;
    const QString util = folder.filePath(QStringLiteral("Fresh/Util"));  // not there yet: created
    ASSERT_FALSE(QDir(util).exists());
    QString error;
    ASSERT_TRUE(writeCentreSettings(util, kGolden, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(centreSettingsPath(util)),
              fileBytes(vx::test::fixturesDir() + QStringLiteral("/production/DovirCentSett.txt")));
    const CentreSettings s = readCentreSettings(util);
    EXPECT_TRUE(s.exists);
    EXPECT_EQ(s.linesRead, 17);
    EXPECT_FALSE(s.shortOf(17));
    EXPECT_EQ(s.lines, kGolden);
    // line() counts from one, so Locks stands for the twelfth entry, kGolden[11].
    EXPECT_EQ(s.line(Locks), QStringLiteral("LOCK1|Замок 2"));
    // Unchanged lines written again give the same bytes.
    ASSERT_TRUE(writeCentreSettings(util, s.lines, &error));
    EXPECT_EQ(fileBytes(centreSettingsPath(util)),
              fileBytes(vx::test::fixturesDir() + QStringLiteral("/production/DovirCentSett.txt")));
}

TEST(CentreSettings, ShortFilesAndLineEnds)
{
    vx::test::TempProgramFolder folder;
    const QString util = folder.filePath(QStringLiteral("Util"));
    struct Case {
        QByteArray bytes;
        int linesRead;
        QStringList first;
    };
    // A line end closes a line and opens no further one: "a\nb\n\n" has three lines, the third
    // empty, while "a\r\nb" has two even without a final line end. Byte C7 is the Cyrillic З in
    // windows-1251.
    const Case cases[] = {
        {"a\r\nb\r\n", 2, {"a", "b", ""}},
        {"a\r\nb", 2, {"a", "b", ""}},
        {"a\nb\n\n", 3, {"a", "b", ""}},
        {"", 0, {"", "", ""}},
        {"\r\n", 1, {"", "", ""}},
        {"x\xC7\r\n", 1, {"xЗ", "", ""}},
    };
    for (const Case& c : cases) {
        putFile(util, c.bytes);
        const CentreSettings s = readCentreSettings(util);
        EXPECT_TRUE(s.exists);
        EXPECT_EQ(s.linesRead, c.linesRead) << c.bytes.toStdString();
        // With two lines read, shortOf(3) is true and shortOf(2) is false.
        EXPECT_EQ(s.shortOf(c.linesRead + 1), true);
        EXPECT_EQ(s.shortOf(c.linesRead), false);
        EXPECT_EQ(s.lines.mid(0, 3), c.first) << c.bytes.toStdString();
        EXPECT_EQ(s.lines.size(), 17);
    }
    // Lines after the seventeenth are not read.
    putFile(util, QByteArray("1\r\n").repeated(20));
    EXPECT_EQ(readCentreSettings(util).linesRead, 17);
}

TEST(CentreSettings, RefusedWritesKeepTheOldFile)
{
    vx::test::TempProgramFolder folder;
    const QString util = folder.filePath(QStringLiteral("Util"));
    putFile(util, "old\r\n");
    QStringList lines = kGolden;
    lines[4] = QStringLiteral("1\r\n2");
    QString error;
    EXPECT_FALSE(writeCentreSettings(util, lines, &error));
    EXPECT_EQ(error, QStringLiteral("line 5 holds a line end"));
    EXPECT_EQ(fileBytes(centreSettingsPath(util)), QByteArray("old\r\n"));
    // The Util "folder" is a file: nothing can be written.
    const QString blocked = folder.filePath(QStringLiteral("Blocked"));
    // The unnamed QFile creates an empty file and closes it at the end of this statement, leaving
    // a plain file where the folder would have to be.
    QFile(blocked).open(QIODevice::WriteOnly);
    EXPECT_FALSE(writeCentreSettings(blocked, kGolden, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(CentreSettings, ACharacterTheCodePageLacksIsRefusedAndTheOldFileStays)
{
    vx::test::TempProgramFolder folder;
    const QString util = folder.filePath(QStringLiteral("Util"));
    putFile(util, "old\r\n");
    QStringList lines = kGolden;
    // Ё, ё and № exist in windows-1251 but ä does not, and this one character is enough to refuse
    // the whole write.
    lines[1] = QStringLiteral("Ёё№ and ä");
    QString error;
    EXPECT_FALSE(writeCentreSettings(util, lines, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ä"))) << error.toStdString();
    EXPECT_EQ(fileBytes(centreSettingsPath(util)), QByteArray("old\r\n"));
    // Cyrillic has its place and reads back as written.
    lines[1] = QStringLiteral("Ёё№€—я");
    ASSERT_TRUE(writeCentreSettings(util, lines, &error)) << error.toStdString();
    EXPECT_EQ(readCentreSettings(util).line(2), lines[1]);
}

}  // namespace centre
