// Reports > Generate writes the specification and glass sheets and the
// glass-cutting file for an offer built on the demo catalogue.

#include "workstation_fixture.h"

#include "common/user_settings.h"
#include "reports/windows/Gen_report_string.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

namespace vx::shell::test {
namespace {

class SpecificationReports : public WorkstationFixture {};

// Takes the way of a user: import an offer, set the output folder, open the window from the menu,
// tick two boxes and generate. The number 41 runs through it as offer, report title, file name and
// first field of a line.
TEST_F(SpecificationReports, GenerateWritesBothSheetsAndTheCuttingFile)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    const QString cut = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Cutting"));
    // The cutting folder is made beforehand and stored in the settings before the window opens.
    // mkpath also succeeds when the folder is already there.
    ASSERT_TRUE(QDir().mkpath(cut));
    program->settings().SaveStatusSetting(QStringLiteral("Optimizations Path"), cut);
    program->settings().SaveStatusSetting(QStringLiteral("ExportGlasses"), QStringLiteral("1"));
    program->state().ReportTitle = QStringLiteral("41");
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    // The window is looked for only after the menu command has settled.
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    for (const char* box : {"Check1(5)", "Check1(7)"}) {
        EXPECT_TRUE(w->box(QLatin1String(box))->isEnabled()) << box;
        // Asserted, because without both boxes ticked the result checked below would mean nothing.
        ASSERT_TRUE(w->model().setBox(QLatin1String(box), 1)) << box;
    }
    const reports::GenerateRunResult r = w->model().Gen_Comm_MouseDown();
    EXPECT_EQ(r.status, reports::GenerateRunResult::Status::Done) << logged().join(u'\n').toStdString();
    EXPECT_EQ(r.written, (QStringList{"Spec", "Glass"})) << logged().join(u'\n').toStdString();
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u',').toStdString();
    EXPECT_FALSE(r.workbookPath.isEmpty());

    // Three windows of one pane each: three rows, and the file is announced.
    QFile asc(QDir(cut).filePath(QStringLiteral("41.asc")));
    ASSERT_TRUE(asc.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = asc.readAll().split('\n');
    // The split keeps an empty piece after a final line feed, so there may be more than three
    // entries.
    ASSERT_GE(lines.size(), 3);
    // Splitting at the line feed leaves the carriage return on the line: 58 characters and one
    // more.
    EXPECT_EQ(lines[0].size(), 58 + 1);
    EXPECT_TRUE(lines[0].startsWith("41 "));
    // Eight characters from position 48 reach up to 55, which leaves the last two of the 58 for
    // "V3".
    EXPECT_GT(lines[0].mid(48, 8).toInt(), 0);
    EXPECT_TRUE(lines[0].endsWith("V3\r"));
    bool announced = false;
    for (const QString& l : logged())
        announced = announced || l.contains(QDir::toNativeSeparators(asc.fileName()));
    EXPECT_TRUE(announced) << logged().join(u'\n').toStdString();
}

}  // namespace
}  // namespace vx::shell::test
