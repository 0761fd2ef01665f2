// Documents and workbooks written onto a reports folder whose disk is full or
// nearly full (a small disk of its own over the folder): the user reads one
// box that names the file the command was making and says to make room, and
// nothing of the failed file stays behind. With room again the same command
// writes it.

#include "workstation_fixture.h"

#include "support/small_disk.h"

#include <QDir>
#include <QFileInfo>

namespace vx::shell::test {
namespace {

struct ReportCase {
    const char* name;
    int16_t officeKind;  // 1 Microsoft, 0 OpenOffice/LibreOffice
    const char* command;
    const char* file;    // the file the command writes
    qint64 free;         // bytes left free on the disk
};

// A workbook or document of the demo offer needs tens of kilobytes; the
// nearly full disk has room for its first blocks only.
const ReportCase kCases[] = {
    {"PriceXlsxNearlyFull", 1, "mnu_offer_exportPrice", "Price.xlsx", 8192},
    {"PriceXlsxFull", 1, "mnu_offer_exportPrice", "Price.xlsx", 0},
    {"PriceOdsNearlyFull", 0, "mnu_offer_exportPrice", "Price.ods", 8192},
    {"OfferDocxNearlyFull", 1, "mnu_Offer_export1", "Offer_41.docx", 8192},
    {"OfferDocxFull", 1, "mnu_Offer_export1", "Offer_41.docx", 0},
    {"OfferOdtNearlyFull", 0, "mnu_Offer_export1", "Offer_41.odt", 8192},
};

class ReportsDiskFull : public WorkstationFixture, public ::testing::WithParamInterface<ReportCase> {
protected:
    // Offer 41: three windows of each kind, so that even its price workbook
    // is larger than the room left.
    static QByteArray nineModuleOffer()
    {
        QByteArray text = "[OFFER]\r\nOFFER=41\r\n";
        const char* const kinds[] = {"WIDTH=1200\r\nHEIGHT=1400\r\n", "FRAME(600;700)\r\nWINDOW(600;700;TT-1W)\r\n",
                                     "WIDTH=900\r\nHEIGHT=1200\r\n", "FRAME(450;600)\r\nWINDOW(450;600;TT-1W)\r\n",
                                     "WIDTH=1500\r\nHEIGHT=1500\r\n", "FRAME(750;750)\r\n"};
        for (int m = 0; m < 9; ++m)
            text += "[MODULE]\r\nMODULE=" + QByteArray::number(m + 1) + "\r\n" + kinds[2 * (m % 3)] +
                    "STANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\n" + kinds[2 * (m % 3) + 1] +
                    "SAVE\r\n";
        return text;
    }
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(importCommands(nineModuleOffer()));
        program->state().CurOfficeKind = GetParam().officeKind;
        reports = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports"));
        disk = std::make_unique<vx::test::SmallDisk>(reports, 1024 * 1024);
        if (!disk->mounted())
            GTEST_SKIP() << "no small disk to fill: " << disk->why().toStdString();
    }
    void TearDown() override
    {
        disk.reset();
        WorkstationFixture::TearDown();
    }
    void run(const char* command)
    {
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
    }
    QStringList files() const
    {
        QStringList out = QDir(reports).entryList(QDir::Files | QDir::Hidden);
        out.removeAll(vx::test::SmallDisk::fillerName());
        return out;
    }

    QString reports;
    std::unique_ptr<vx::test::SmallDisk> disk;
};

TEST_P(ReportsDiskFull, IsToldAsAFullDiskNamingTheFile)
{
    const ReportCase& c = GetParam();
    ASSERT_TRUE(disk->leaveFree(c.free)) << disk->freeBytes();
    dialogs.calls.clear();
    const qsizetype loggedBefore = logged().size();
    run(c.command);

    const QString target = QDir::toNativeSeparators(QDir(reports).filePath(QLatin1String(c.file)));
    const QStringList told = boxes();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(target)) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("Make room"))) << told[0].toStdString();
    // Nothing names the temporary file the writer used.
    const QStringList lines = logged().mid(0, logged().size() - loggedBefore);
    for (const QString& said : told + lines)
        EXPECT_FALSE(said.contains(QStringLiteral(".~"))) << said.toStdString();
    EXPECT_TRUE(files().isEmpty()) << files().join(u',').toStdString();
    EXPECT_TRUE(program->window().isEnabled());

    // With room again the same command writes the file.
    ASSERT_TRUE(QFile::remove(QDir(reports).filePath(vx::test::SmallDisk::fillerName())));
    dialogs.calls.clear();
    run(c.command);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
    EXPECT_EQ(files(), QStringList{QLatin1String(c.file)});
    // The file was indeed larger than the room left.
    EXPECT_GT(QFileInfo(QDir(reports).filePath(QLatin1String(c.file))).size(), c.free);
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportsDiskFull, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReportCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vx::shell::test
