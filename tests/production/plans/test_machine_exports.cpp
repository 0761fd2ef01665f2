/*
 * Runs ExportDovirMachineFile and ExportKabanMachineFile over bars in a work database and compares
 * the job file byte for byte or by its telling parts. SetUp supplies the element, colour, client
 * and reinforcement rows, bars adds the plan rows, and the tests then vary one input at a time:
 * form, folder, texts, settings file or a failing write. The status tells the outcomes apart:
 * Written, Nothing when no bar is meant for the machine, Refused for input that cannot be
 * exported, and Failed for a write that broke off. The last three must leave no new file in the
 * folder.
 */
#include "production/plans/machine_exports.h"

#include "production/machine_file.h"
#include "plans_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vx::production;
using vx::test::plans::PlansFixture;

namespace machine_exports_tests {

// PlansFixture is built in full before SetUp runs, so its databases can be filled here at once.
class MachineExportTest : public ::testing::Test, public PlansFixture {
protected:
    // Two pieces of a bar of F70(white): side 1 of element 7 with its row,
    // reinforcement and one operation; side 3 without a row of its own.
    void SetUp() override
    {
        catalog->execute(QStringLiteral("INSERT INTO ColorType (Id, comment) VALUES ('white', 'W1')"));
        // The client's name holds the separator of the exported lines on purpose: it has to come
        // out as Ivan|ov.
        offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name) VALUES (125, 'Ivan;ov')"));
        bom(QStringLiteral("F70(white)"), QStringLiteral("Frame 70"), QStringLiteral("125/1/7/1"),
            QStringLiteral("FrameWidth=1000.5\r\nFrameHeight=1200\r\nSubTyp=0"), QStringLiteral("a;5;12;350.26;0"));
        work->execute(QStringLiteral("INSERT INTO Report4 (s15, s0, a0) VALUES ('125/1/7/1', 'R1', 1.2)"));
        // Belongs to an element that no piece names, so R9 must not turn up in any export.
        work->execute(QStringLiteral("INSERT INTO Report4 (s15, s0, a0) VALUES ('125/1/7/9', 'R9', 0.8)"));
    }

    void bom(const QString& s0, const QString& s1, const QString& s15, const QString& m1, const QString& m2)
    {
        work->execute(QStringLiteral("INSERT INTO Report1 (s0, s1, s15, m1, m2) VALUES (?,?,?,?,?)"), {s0, s1, s15, m1, m2});
    }

    // Adds five bars, of which the tag reaches all but the second. Tag 1001 sends a bar to the
    // Dovir export, 1004 to the Kaban export, and 1002 to neither; "1001;1004" sends it to both,
    // because the tags are a list separated by semicolons. a3 changes the length of the first bar
    // only.
    void bars(const char* tag, int a3 = 6500)
    {
        const QString tags = QStringLiteral("D1;%1;Centre").arg(QLatin1String(tag));
        bar("Report", tags, QStringLiteral("F70(white)"), a3, 0, 2, QString::fromLatin1(kPieces));
        bar("Report", QStringLiteral("D1;1002;Urban"), QStringLiteral("F70(white)"), 6000, 0, 1, QString::fromLatin1(kPieces));
        bar("Report", tags, QStringLiteral("Z9"), 6000, 0, 1, QString::fromLatin1(kPieces));  // not in Report1
        bar("Report", tags, QStringLiteral("F70(white)"), 6500, 0, 0, QString());  // no pieces
        bar("Report", tags, QStringLiteral("F70(white)"), 3000, 0, 1, QStringLiteral("500mm/90/90(125/1/7/1/0/980/0/0/0/1/2);  "));
    }

    QString csv(const char* ending = "_A.csv") const { return QDir(centre()).filePath(QStringLiteral("JOB") + QLatin1String(ending)); }

    // Each entry splits into 14 parts: length, two angles and eleven values in the brackets. The
    // first four of these name the element's side, such as 125/1/7/1, and the last two become
    // trolley and box in the Dovir file.
    static constexpr const char* kPieces =
        "1234mm/45/90(125/1/7/1/0/980/0/0/0/3/4);  2000mm/90/90(125/1/7/3/0/0/0/0/0/3/5);  ";
};

TEST_F(MachineExportTest, DovirGoldenFile)
{
    bars("1001");
    EXPECT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written);
    EXPECT_EQ(read(csv()),
              QByteArray("id;ksn;ksnbar;ktn;ktnbar;l;r;code;info;width;height;trolley;box;orientation;reinf;reinfbar;pos;"
                         "prono;offno;agent;customer;date;nccode;isfix;colorcode;colorinfo;\r\n"
                         "1;1;65000;1;12340;45;90;F70;Frame 70;1000;1200;3;4;Left;R1;1200;1;125;125; ;Ivan|ov; ;"
                         "H00500120350300000;0;0W1;white;\r\n"
                         "2;1;65000;2;20000;90;90;F70;Frame 70;0;0;3;5;;0;0;1;125;125; ;Ivan|ov; ;;0;0W1;white;\r\n"
                         "3;3;30000;1;5000;90;90;F70;Frame 70;1000;1200;1;2;Left;R1;1200;1;125;125; ;Ivan|ov; ;"
                         "H00500120350300000;0;0W1;white;\r\n"));
    // The piece without its element row is named.
    EXPECT_TRUE(host.logged.contains(QStringLiteral("Machine_exports.1125/1/7/3 #5004"))) << host.logged.join(u'\n').toStdString();
}

TEST_F(MachineExportTest, DovirForms)
{
    bars("1001");
    // Form 0 ends with an extra line end, form 1 does not, and form 2 is UTF-16 with the low byte
    // first. Its tail needs the explicit length because the text holds zero bytes: 12 characters
    // make 24 bytes. The digit 1 is written as \x31, since after \0 a plain 1 would be read as
    // part of the octal escape.
    struct Case {
        int setting;
        const char* ending;
        QByteArray tail;
    } cases[] = {
        {0, ".csv", QByteArray("0W1;white;\r\n\r\n")},
        {1, "_A.csv", QByteArray("0W1;white;\r\n")},
        {2, "_U.csv", QByteArray("0\0W\0\x31\0;\0w\0h\0i\0t\0e\0;\0\r\0\n\0", 24)},
    };
    for (const Case& c : cases) {
        host.settings.insert(QStringLiteral("ExpCSVFileFormat"), c.setting);
        ASSERT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written) << c.setting;
        const QByteArray bytes = read(csv(c.ending));
        EXPECT_TRUE(bytes.endsWith(c.tail)) << c.setting;
        // Only the UTF-16 form starts with a byte order mark.
        EXPECT_EQ(bytes.startsWith("\xFF\xFE"), c.setting == 2) << c.setting;
    }
    // Outside 0 to 2, a fraction or no number at all: no file, a warning, and
    // a refusal (the bars had pieces to send; the setting kept them back).
    const QVariant unknown[] = {3, QStringLiteral("1,5"), QStringLiteral("abc"), QString()};
    for (const QVariant& setting : unknown) {
        // Files of the cases before are removed first, otherwise the empty folder expected below
        // would prove nothing.
        for (const QString& f : PlansFixture::names(centre()))
            QFile::remove(QDir(centre()).filePath(f));
        host.logged.clear();
        host.settings.insert(QStringLiteral("ExpCSVFileFormat"), setting);
        EXPECT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Refused) << setting.toString().toStdString();
        EXPECT_EQ(PlansFixture::names(centre()), QStringList()) << setting.toString().toStdString();
        ASSERT_FALSE(host.logged.isEmpty());
        // The rejected setting follows the text number directly, so setting 3 ends in
        // "Machine_exports.23 #5004".
        EXPECT_TRUE(host.logged.last().endsWith(QStringLiteral("Machine_exports.2") + setting.toString() + QStringLiteral(" #5004")))
            << host.logged.last().toStdString();
    }
}

// Records end with a carriage return alone, and an empty record closes each profile. Lengths are
// in tenths, and so are the angles, in four digits: 45 gives 0450. The last field of a Bar line
// compares the bar with max_size in nomen: 6500 gives 0, while 4200 and 3000 give 1. Unlike in the
// Dovir file, the bar without pieces gets its own line here. Rec carries the second tool and the
// position, 12 and 3503.
TEST_F(MachineExportTest, KabanGoldenFile)
{
    store->execute(QStringLiteral("INSERT INTO nomen (nom_N, max_size) VALUES ('F70(white)', 6500)"));
    bars("1004", 4200);
    EXPECT_EQ(ExportKabanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written);
    EXPECT_EQ(read(csv()), QByteArray("Bar;1F70(white);Frame 70;1;white;42000;1\r"
                                      "Profile;12340;9800;0450;0900;3;4;125;1;Ivan|ov;Left;;7;R1;12000;;;;;;;\r"
                                      "Rec;12;3503;\r"
                                      "\r"
                                      "Profile;20000;0;0900;0900;3;5;125;1;Ivan|ov;;7;0;0;;;;;;;\r"
                                      "\r"
                                      "Bar;2F70(white);Frame 70;1;white;65000;0\r"
                                      "Bar;3F70(white);Frame 70;1;white;30000;1\r"
                                      "Profile;5000;9800;0900;0900;1;2;125;1;Ivan|ov;Left;;7;R1;12000;;;;;;;\r"
                                      "Rec;12;3503;\r"
                                      "\r"));
}

// Having nothing to send is not an error: an empty plan and a plan with bars for another machine
// both give Nothing, without a file or a log line.
TEST_F(MachineExportTest, NothingToExport)
{
    EXPECT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Nothing);
    bars("1002");
    EXPECT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Nothing);
    EXPECT_EQ(ExportKabanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Nothing);
    EXPECT_EQ(PlansFixture::names(centre()), QStringList());
    EXPECT_EQ(host.logged, QStringList());
}

TEST_F(MachineExportTest, BadInputIsRefusedAndNothingWritten)
{
    struct Case {
        const char* name;
        const char* m1;
        const char* named;
    } cases[] = {
        {"fewer than 14 parts", "1234mm/45/90(125/1/7/1/0/980/0/0/0/3);  ", "bar 1 (F70(white)), piece 1"},
        {"length that is no number", "12x4mm/45/90(125/1/7/1/0/980/0/0/0/3/4);  ", "length \"12x4\""},
        {"angle that is no number", "1234mm/4a/90(125/1/7/1/0/980/0/0/0/3/4);  ", "first angle \"4a\""},
    };
    for (const Case& c : cases) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        host.logged.clear();
        // The tags name both machines, so the same broken bar goes through both exports and each
        // logs one line, in the order of the calls.
        bar("Report", QStringLiteral("D1;1001;1004;"), QStringLiteral("F70(white)"), 6500, 0, 1, QLatin1String(c.m1));
        EXPECT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Refused) << c.name;
        EXPECT_EQ(ExportKabanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Refused) << c.name;
        EXPECT_EQ(PlansFixture::names(centre()), QStringList()) << c.name;
        ASSERT_EQ(host.logged.size(), 2) << c.name;
        EXPECT_TRUE(host.logged[0].startsWith(QStringLiteral("Error Optima_l_Form  ExportDovirMachineFile - ")));
        EXPECT_TRUE(host.logged[1].startsWith(QStringLiteral("Error Optima_l_Form  ExportKabanMachineFile - ")));
        // The message has to lead the user to the spot, by bar and piece or by the text that could
        // not be read.
        EXPECT_TRUE(host.logged[0].contains(QLatin1String(c.named))) << host.logged[0].toStdString();
    }
    // A short operation line of the element row.
    work->execute(QStringLiteral("DELETE FROM Report"));
    // The plan itself is sound now; the fault sits in the element row, whose operation line lacks
    // its position.
    work->execute(QStringLiteral("UPDATE Report1 SET m2 = 'a;5;12'"));
    bars("1001;1004");
    EXPECT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Refused);
    EXPECT_EQ(ExportKabanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Refused);
    EXPECT_EQ(PlansFixture::names(centre()), QStringList());
}

// The centre's settings file read for the screws: one that is empty, of
// one line, cut short of its 17 lines or no text at all ends the export
// naming the file, and no job file is written; a whole one is read.
TEST_F(MachineExportTest, ASettingsFileThatIsNoWholeOneIsRefused)
{
    const QString util = folder.filePath(QStringLiteral("Util"));
    QDir().mkpath(util);
    const QString settings = QDir(util).filePath(QStringLiteral("DovirCentSett.txt"));
    QByteArray whole, cut;
    for (int line = 1; line <= 17; ++line) {
        whole += (line == 6 ? QByteArray("1") : QByteArray("0")) + "\r\n";
        if (line == 11)
            cut = whole;  // the frames' spacing is there, the coloured ones are not
    }
    const struct {
        const char* name;
        QByteArray bytes;
        PlanStatus status;
    } cases[] = {
        {"empty", "", PlanStatus::Refused},
        {"one line", "1\r\n", PlanStatus::Refused},
        {"cut short", cut, PlanStatus::Refused},
        {"no text", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + whole, PlanStatus::Refused},
        {"whole, without its last line end", whole.chopped(2), PlanStatus::Written},
        {"whole", whole + "\r\n", PlanStatus::Written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        for (const QString& name : PlansFixture::names(centre()))
            QFile::remove(QDir(centre()).filePath(name));
        work->execute(QStringLiteral("DELETE FROM Report"));
        host.logged.clear();
        bars("1001");
        EXPECT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), c.status);
        if (c.status == PlanStatus::Refused) {
            EXPECT_EQ(PlansFixture::names(centre()), QStringList());
            // Exactly one line is logged, so the refusal is not reported again on its way out.
            ASSERT_EQ(host.logged.size(), 1) << host.logged.join(u'\n').toStdString();
            EXPECT_TRUE(host.logged[0].startsWith(QStringLiteral("Error Optima_l_Form  ExportDovirMachineFile - ")));
            EXPECT_TRUE(host.logged[0].contains(QStringLiteral("DovirCentSett.txt"))) << host.logged[0].toStdString();
        } else {
            // Frames are screwed: the frame piece's codes end with its screws.
            EXPECT_TRUE(read(csv()).contains("H0070001" "01000" "00000")) << read(csv()).toStdString();
        }
    }
}

// The angle field has four digits for tenths of a degree. 5 becomes 0050 and 135 becomes 1350;
// 1000 would need five digits and is refused, and so is the fraction 22.5.
TEST_F(MachineExportTest, KabanAnglesAtTheirWidth)
{
    struct Case {
        const char* angle;
        const char* field;  // empty: refused
    } cases[] = {{"5", "0050;"}, {"135", "1350;"}, {"22.5", ""}, {"1000", ""}};
    for (const Case& c : cases) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        for (const QString& f : PlansFixture::names(centre()))
            QFile::remove(QDir(centre()).filePath(f));
        bar("Report", QStringLiteral("D1;1004;K"), QStringLiteral("F70(white)"), 6500, 0, 1,
            QStringLiteral("1234mm/%1/90(125/1/7/1/0/980/0/0/0/3/4);  ").arg(QLatin1String(c.angle)));
        const PlanStatus s = ExportKabanMachineFile(ctx, QStringLiteral("JOB"));
        if (*c.field) {
            ASSERT_EQ(s, PlanStatus::Written) << c.angle;
            // The field is looked for between its neighbours, the 9800 before it and the second
            // angle 0900 after it, so the same digits elsewhere in the file cannot match.
            EXPECT_TRUE(read(csv()).contains(QByteArray(QByteArray(";9800;") + c.field + "0900;"))) << c.angle;
        } else {
            EXPECT_EQ(s, PlanStatus::Refused) << c.angle;
            EXPECT_EQ(PlansFixture::names(centre()), QStringList()) << c.angle;
        }
    }
}

// The group D1, the first tag of the bars, can name its own folder in Group2, and that one wins
// over the setting. The folder has to be absolute and exist already; it is not created. Both kinds
// of slash in a job name become underscores, so 12/3\4 stays a single file name.
TEST_F(MachineExportTest, MachineFolderAndFileName)
{
    bars("1001");
    const QString own = folder.filePath(QStringLiteral("own"));
    QDir().mkpath(own);
    struct Case {
        const char* name;
        QString setting, groupVariables, job;
        QString written;  // empty: refused
    } cases[] = {
        {"the setting", centre(), QString(), "JOB", QDir(centre()).filePath(QStringLiteral("JOB_A.csv"))},
        {"the group's folder", centre(), "CentMachineFolder=" + own, "JOB", QDir(own).filePath(QStringLiteral("JOB_A.csv"))},
        {"group without the key keeps the setting", centre(), "Other=1", "JOB", QDir(centre()).filePath(QStringLiteral("JOB_A.csv"))},
        {"slashes of the name", centre(), QString(), "12/3\\4", QDir(centre()).filePath(QStringLiteral("12_3_4_A.csv"))},
        {"no folder", QString(), QString(), "JOB", QString()},
        {"relative folder", "centre", QString(), "JOB", QString()},
        {"missing folder", folder.filePath(QStringLiteral("gone")), QString(), "JOB", QString()},
        {"no name", centre(), QString(), "", QString()},
    };
    for (const Case& c : cases) {
        // The group's row of the previous case must go, or its folder would still override the
        // setting.
        catalog->execute(QStringLiteral("DELETE FROM Group2"));
        if (!c.groupVariables.isEmpty())
            catalog->execute(QStringLiteral("INSERT INTO Group2 (id, variables) VALUES ('D1', ?)"), {c.groupVariables});
        host.settings.insert(QStringLiteral("CentMachineFolder"), c.setting);
        host.logged.clear();
        const PlanStatus s = ExportDovirMachineFile(ctx, c.job);
        if (c.written.isEmpty()) {
            EXPECT_EQ(s, PlanStatus::Refused) << c.name;
            ASSERT_FALSE(host.logged.isEmpty()) << c.name;
            // Without a job name the fault is not one of the folder, so the message is not
            // expected to name the machine group.
            if (c.job.isEmpty())
                continue;
            EXPECT_TRUE(host.logged.last().contains(QStringLiteral("machine group \"D1\""))) << c.name;
        } else {
            EXPECT_EQ(s, PlanStatus::Written) << c.name;
            EXPECT_TRUE(QFile::exists(c.written)) << c.name;
            // Several cases write the same path, so a file left behind would let a later check of
            // its existence pass wrongly.
            QFile::remove(c.written);
        }
    }
}

// The _A form is written in the code page Windows-1251, where Рама is the four bytes D0 E0 EC E0.
// A character that the page lacks refuses the whole export instead of being replaced by a question
// mark.
TEST_F(MachineExportTest, CyrillicAndCharactersTheCodePageLacks)
{
    work->execute(QStringLiteral("UPDATE Report1 SET s1 = 'Рама'"));
    bars("1001");
    ASSERT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written);
    EXPECT_TRUE(read(csv()).contains(";F70;\xD0\xE0\xEC\xE0;"));
    // The good file has to go first, so that the empty folder below shows that the refused export
    // wrote nothing.
    QFile::remove(csv());
    work->execute(QStringLiteral("UPDATE Report1 SET s1 = '框'"));
    EXPECT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Refused);
    EXPECT_EQ(PlansFixture::names(centre()), QStringList());
}

// Two steps of writing the file are made to fail in turn. The old job file must keep its content,
// and the listing, which includes hidden files, shows that no temporary file stays behind.
TEST_F(MachineExportTest, AFailedWriteKeepsTheOldFile)
{
    bars("1001");
    folder.writeFile(QStringLiteral("centre/JOB_A.csv"), "old");
    for (int step = 1; step <= 2; ++step) {
        vx::production::testing::failNthMachineFileStep(step);
        EXPECT_EQ(ExportDovirMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Failed) << step;
        // Switched off before the checks, so that the fault does not last into the next round or
        // another test.
        vx::production::testing::failNthMachineFileStep(0);
        EXPECT_EQ(read(csv()), QByteArray("old")) << step;
        EXPECT_EQ(PlansFixture::names(centre()), QStringList{QStringLiteral("JOB_A.csv")}) << step;
    }
}

}  // namespace machine_exports_tests
