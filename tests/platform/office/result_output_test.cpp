/*
 * Calls leaveWorkbookForUser with a temporary reports folder and a RecordingOpener, then checks
 * the returned path, the files on disk and the list of opened paths. The steps share that folder
 * and that opener, so each expectation counts on what the earlier calls left behind. One test
 * walks through a first result, a second of the same name, a refused workbook, opening switched
 * off, and a folder that cannot be made.
 */
#include "platform/office/office_error.h"
#include "platform/office/result_output.h"
#include "platform/office/workbook_io.h"
#include "platform/system/system_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::office;

namespace {

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a temporary with a leading dot would show up in the
    // comparisons.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ResultOutput, EachResultGetsANameOfItsOwnAndAFailedOneLeavesNothing)
{
    QTemporaryDir dir;
    const QString reports = dir.filePath(QStringLiteral("Reports"));
    vx::sys::RecordingOpener opener;
    const ResultPlace place{reports, true, &opener};

    Workbook book;
    book.appendSheet(QStringLiteral("S")).setValue(0, 0, QStringLiteral("first"));
    // In "../Week: 12" the leading dots go and the slash and the colon each become "_", which
    // gives "_Week_ 12".
    const QString first = leaveWorkbookForUser(book, place, QStringLiteral("../Week: 12"), QStringLiteral(".xlsx"));
    EXPECT_EQ(first, QDir(reports).filePath(QStringLiteral("_Week_ 12.xlsx"))) << "the name stays in the folder";
    EXPECT_EQ(opener.opened, QStringList{first});
    EXPECT_TRUE(QFile::permissions(first) & QFileDevice::ReadOther) << "an ordinary file, not a private temporary";
    const QByteArray firstBytes = bytesOf(first);

    book.sheet(0).setValue(0, 0, QStringLiteral("second"));
    // The extension comes without its dot here and with it above; both must end in ".xlsx".
    const QString second = leaveWorkbookForUser(book, place, QStringLiteral("../Week: 12"), QStringLiteral("xlsx"));
    EXPECT_EQ(second, QDir(reports).filePath(QStringLiteral("_Week_ 12 (2).xlsx")));
    EXPECT_EQ(bytesOf(first), firstBytes) << "the earlier result is untouched";
    EXPECT_EQ(loadWorkbook(second).sheet(0).value(0, 0).toString(), QStringLiteral("second"));
    EXPECT_EQ(filesIn(reports), (QStringList{"_Week_ 12 (2).xlsx", "_Week_ 12.xlsx"})) << "no temporary is left";

    // A workbook the writer refuses: no file under any name, nothing opened.
    Workbook bad;
    bad.appendSheet(QStringLiteral("S")).addPicture({0, 0, QByteArray("not a picture"), 10, 10});
    for (const char* ext : {".xlsx", ".ods"})
        EXPECT_THROW(leaveWorkbookForUser(bad, place, QStringLiteral("Bad"), QLatin1String(ext)), OfficeError) << ext;
    EXPECT_EQ(filesIn(reports), (QStringList{"_Week_ 12 (2).xlsx", "_Week_ 12.xlsx"}));
    EXPECT_EQ(opener.opened.size(), 2);

    // Switched off: saved, not opened. A reports folder that cannot be made: an error.
    const QString quiet = leaveWorkbookForUser(book, {reports, false, &opener}, QStringLiteral("Q"), QStringLiteral(".ods"));
    EXPECT_TRUE(QFile::exists(quiet));
    EXPECT_EQ(opener.opened.size(), 2);
    // A plain file named "file" makes the folder "file/sub" impossible to create.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(leaveWorkbookForUser(book, {dir.filePath(QStringLiteral("file/sub")), true, &opener}, QStringLiteral("R"),
                                      QStringLiteral(".xlsx")),
                 OfficeError);
}

}  // namespace
