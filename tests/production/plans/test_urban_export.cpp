/*
 * Checks ExportUrbanMachineFile from database rows to the exact bytes it leaves in the centre
 * folder. Report rows are the bars, with their pieces listed in m1; the first four numbers of a
 * piece's info group find its Report1 row, whose m2 lines name operations that are looked up in
 * OperationsUrban. A run can leave a .dgx job file, a .txt operations file and an .etk label file,
 * and draws its barcodes from the BARcodeID setting. The tests also hold it to all or nothing: a
 * refused or failed run leaves the folder as it was.
 */
#include "production/plans/machine_exports.h"

#include "platform/vb/vb_number.h"
#include "production/machine_file.h"
#include "production/plans/export_tables.h"
#include "production/plans/urban_labels.h"
#include "plans_fixture.h"

#include <gtest/gtest.h>

using namespace vx::production;
using vx::test::plans::PlansFixture;

namespace urban_export_tests {

// These two bytes open and close the header and each piece record of the .dgx file.
const QByteArray kStx("\x02"), kEtx("\x03");

class UrbanExportTest : public ::testing::Test, public PlansFixture {
protected:
    void SetUp() override
    {
        // Field two of an m2 line is the operation number and field four its position, here with a
        // decimal comma. The second line has operation 0, which gives no row in the .txt file but
        // a log entry.
        work->execute(QStringLiteral("INSERT INTO Report1 (s0, s15, m2) VALUES ('P1(white)', '12/345/17/1', ?)"),
                      {QStringLiteral("x;5;drill;125,5;0\r\nx;0;skip;10;0")});
        // The profile is stored as P1 while the bars say P1(white), so the match is made without
        // the bracketed part. This row and the next share profile and operation, so one m2 line
        // yields both a DRILL and a MILL row.
        catalog->execute(QStringLiteral("INSERT INTO OperationsUrban (id, profile, operation, MACRO, Type, InsertY, "
                                        "Tool, M3, CqCCw, t2, P4) VALUES (1, 'P1', 5, 'DRILL', 'A1t', 10.5, 3, 'm3', "
                                        "'cw', 'T2', 1.5)"));
        catalog->execute(QStringLiteral("INSERT INTO OperationsUrban (id, profile, operation, MACRO, FeatureRotation) "
                                        "VALUES (2, 'P1', 5, 'MILL', 90)"));
        templates("<ETNO>|<BARCODID>|<PROFID>|<PRLEN>|<Color>|<LABLE>\r\n", "R<ETNO>|<BARCODID>|<PRLEN>\r\n");
    }

    // Sets up the two label templates from scratch. A null argument leaves that file absent, so a
    // call also takes away a template that SetUp or an earlier call wrote.
    void templates(const char* piece, const char* remnant)
    {
        QDir(folder.path()).mkpath(QStringLiteral("Config"));
        QFile::remove(folder.filePath(QStringLiteral("Config/etk.etk")));
        QFile::remove(folder.filePath(QStringLiteral("Config/etk_offcut.etk")));
        if (piece)
            folder.writeFile(QStringLiteral("Config/etk.etk"), piece);
        if (remnant)
            folder.writeFile(QStringLiteral("Config/etk_offcut.etk"), remnant);
    }

    // Adds one bar of group 1002 with length a3 and rest a0; the default rest of 500 is long
    // enough for a remnant label.
    void urbanBar(const QString& m1, int a3 = 6000, int a0 = 500)
    {
        bar("Report", QStringLiteral("U1;1002;Urban"), QStringLiteral("P1(white)"), a3, a0, 2, m1);
    }

    QString file(const char* ending) const { return QDir(centre()).filePath(QStringLiteral("JOB") + QLatin1String(ending)); }

    // Builds the expected .dgx record for profile P1 from fixed-width fields, padded on the left.
    // With both frame bytes the widths add up to 127: 1+7+7+4+5+5+5+5+10+14+4+10+10+10+5+24+1. An
    // argument of the wrong length would shift all the fields behind it.
    static QByteArray record(const char* bar, const char* piece, const char* a1, const char* a2, const char* label,
                             const char* element)
    {
        QByteArray r = kStx + bar + piece + "0001" + "09000" + a1 + "09000" + a2 + "        P1";
        r += QByteArray(label).rightJustified(14, ' ') + "  01" + "        01" + QByteArray(element).rightJustified(10, ' ');
        r += QByteArray(10, ' ') + "   01" + QByteArray(24, '0') + kEtx;
        return r;
    }
};

TEST_F(UrbanExportTest, GoldenFilesUnderACommaLocale)
{
    // The comma is set for the export alone and taken back before the first ASSERT, since a
    // failing ASSERT returns at once and would leave the override on for later tests. The expected
    // files still use points, as in 125.5.
    vx::vb::setDecimalSeparatorOverride(u',');
    // A piece is length, two angles and a group of 11 numbers. From 12/345/17/1 come the label
    // 12/345/17/Left and the element 12/17; a fourth number of 3 gives Bottom.
    urbanBar(QStringLiteral("1250mm/45/45(12/345/17/1/2/1480/3/1/5/2/7);  850mm/90/90(12/345/17/3/0/0/0/0/0/2/8);  "));
    const PlanStatus s = ExportUrbanMachineFile(ctx, QStringLiteral("JOB"));
    vx::vb::setDecimalSeparatorOverride(QChar());
    ASSERT_EQ(s, PlanStatus::Written) << host.logged.join(u'\n').toStdString();
    // Lengths are written times 1000 in 7 digits and angles times 100 in 5, so 1250 becomes
    // 1250000 and 45 becomes 04500. The bar length stands in the bar's first record and is zero in
    // the second. Bottom is cut to Bott to fit the 14 characters of the label field.
    const QByteArray r1 = record("6000000", "1250000", "04500", "04500", "12/345/17/Left", "12/17");
    const QByteArray r2 = record("0000000", "0850000", "09000", "09000", "12/345/17/Bott", "12/17");
    EXPECT_EQ(r1.size(), 127);
    // The header carries a 1 and then the piece count in four digits, 0002 here.
    EXPECT_EQ(read(file(".dgx")), kStx + "1000201234567" + kEtx + r1 + r2 + "\r\n");
    // The second piece has no Report1 row and so no PIECE row. Columns left null in
    // OperationsUrban come out as 0 or empty, except Type, whose field is dropped: MILL is
    // followed directly by 125.5. The last row has no line break.
    EXPECT_EQ(read(file(".txt")), QByteArray("Com;JOB.txt;;;;;;;;\r\n"
                                             "PRO;P1;T2;1.5;0;;;;;;;\r\n"
                                             "PIECE;1658420001;1250;45;45;90;90;0;0;;;;;1;0;\r\n"
                                             "DRILL;A1t;125.5;10.5;0;0;0;0;0;0;T3,0,0;0;0;0;0;m3;cw;0;0;0;0;\r\n"
                                             "MILL;125.5;0;0;0;0;90;0;0;T0,0,0;0;0;0;0;;;0;0;0;0;"));
    // Piece barcodes have 10 digits and remnant barcodes 15. The remnant repeats the number of the
    // last piece before it, 0002. <Color> stays as text because tags are matched by case.
    EXPECT_EQ(read(file(".etk")), QByteArray("0001|1658420001|P1|1250|<Color>|12/345/17/Left\r\n"
                                             "0002|1658420002|P1|850|<Color>|12/345/17/Bottom\r\n"
                                             "R0002|000001658420003|500\r\n"
                                             "\r\n"));
    // Starting from 1658420000, the pieces take 1 and 2 and the remnant 3; the saved value is one
    // above the last number used.
    EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("1658420004"));
    EXPECT_EQ(host.logged, QStringList{QStringLiteral("1-H0skip10 #0")});
}

// An operation the piece carries that OperationsUrban gives no parameters
// for (its profile has no row of that number, or no row at all) would leave
// the piece undrilled without a word: each profile and operation number is
// told once, however many pieces carry it, and the export still goes out.
TEST_F(UrbanExportTest, AnOperationWithoutItsParametersIsToldOnce)
{
    // Operation 7 has no row for P1. The piece added next carries it too, so a warning for each
    // piece would make the count too high.
    work->execute(QStringLiteral("UPDATE Report1 SET m2 = ? WHERE s15 = '12/345/17/1'"),
                  {QStringLiteral("x;5;drill;125,5;0\r\nx;7;slot;611,5;0")});
    work->execute(QStringLiteral("INSERT INTO Report1 (s0, s15, m2) VALUES ('P1(white)', '12/345/17/5', ?)"),
                  {QStringLiteral("x;7;slot;37,25;0")});
    // Operation 5 exists for P1 but not for P2, which shows that the lookup goes by profile and
    // number together. The piece names it twice and must still cause one warning.
    work->execute(QStringLiteral("INSERT INTO Report1 (s0, s15, m2) VALUES ('P2(white)', '12/345/18/3', ?)"),
                  {QStringLiteral("x;5;drill;20;0\r\nx;5;drill;1253;0")});
    urbanBar(QStringLiteral("1273mm/45/45(12/345/17/1/0/0/0/0/0/2/7);  1273mm/45/45(12/345/17/5/0/0/0/0/0/2/7);  "));
    bar("Report", QStringLiteral("U1;1002;Urban"), QStringLiteral("P2(white)"), 6000, 4727, 1,
        QStringLiteral("1273mm/90/90(12/345/18/3/0/0/0/0/0/2/9);  "));
    ASSERT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written) << host.logged.join(u'\n').toStdString();
    // The warning's fixed text comes from the same language table as the export's, so the filter
    // picks out these messages whatever else was logged.
    const QString told = host.LangText(QLatin1String(kExportTexts), OperationWithoutUrbanParameters);
    const QStringList warnings = host.logged.filter(told);
    ASSERT_EQ(warnings.size(), 2) << host.logged.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QLatin1String("P1, operation 7")) && warnings[0].endsWith(QLatin1String(" #5004")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains(QLatin1String("P2, operation 5"))) << warnings[1].toStdString();
    // The operation that has its parameters still goes out, alone.
    const QByteArray text = read(file(".txt"));
    EXPECT_TRUE(text.contains("DRILL;A1t;125.5;")) << text.constData();
    EXPECT_FALSE(text.contains("611.5")) << text.constData();
    // A profile left without a single operation row gets no PRO row either.
    EXPECT_FALSE(text.contains("PRO;P2;")) << text.constData();
}

TEST_F(UrbanExportTest, RemnantBarcodesFollowThePiecesOfTheRun)
{
    // Barcodes are given to all pieces of the run before the first remnant: from 100 the pieces
    // get 101 and 102, the remnants 103 and 104, and 105 is saved. The labels themselves stay in
    // bar order.
    host.settings.insert(QStringLiteral("BARcodeID"), QStringLiteral("100"));
    urbanBar(QStringLiteral("1250mm/45/45(12/345/17/1/0/0/0/0/0/2/7);  "));
    urbanBar(QStringLiteral("850mm/90/90(12/345/17/3/0/0/0/0/0/2/8);  "));
    ASSERT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written);
    // The first bar's remnant does not take the second piece's barcode 102.
    EXPECT_EQ(read(file(".etk")), QByteArray("0001|0000000101|P1|1250|<Color>|12/345/17/Left\r\n"
                                             "R0001|000000000000103|500\r\n"
                                             "0002|0000000102|P1|850|<Color>|12/345/17/Bottom\r\n"
                                             "R0002|000000000000104|500\r\n"
                                             "\r\n"));
    EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("105"));

    // Rests below the shortest usable piece, and a bar cut to its end with
    // no threshold at all, leave no remnant label.
    struct Case {
        // A rest is labelled when it is at least minStick and above zero: 300 against 300 counts,
        // while 0 against 0 does not.
        int a0, minStick;
        bool label;
    } cases[] = {{299, 300, false}, {300, 300, true}, {0, 0, false}, {1, 0, true}};
    for (const Case& c : cases) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        urbanBar(QStringLiteral("1250mm/45/45(12/345/17/1/0/0/0/0/0/2/7);  "), 6000, c.a0);
        host.minStick = c.minStick;
        ASSERT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written) << c.a0;
        // The barcode moves on with each case, so the check stops at the remnant's number; the
        // line break in front ties the match to the start of a line.
        EXPECT_EQ(read(file(".etk")).contains("\r\nR0001|"), c.label) << c.a0 << " " << c.minStick;
    }
}

TEST_F(UrbanExportTest, FieldsAtTheirLimitsAndOnePast)
{
    // A value that outgrows its field is refused, not cut. 9999 mm gives the 7 digits 9999000
    // while 10000 mm would need 8; an angle of 999 gives 99900 while 1000 would need 6 digits. The
    // profile has 10 characters, as has the offer and element pair: 12345/6789 just fits. The
    // 14-character label is the exception and is cut.
    struct Case {
        const char* name;
        QString m1, profile;
        int barLength;
        QByteArray expected;  // in the first record; empty: refused
    } cases[] = {
        {"50 mm", "50mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "P1", 6000, "0050000"},
        {"9999 mm", "9999mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "P1", 6000, "9999000"},
        {"10000 mm", "10000mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "P1", 6000, {}},
        {"bar of 9999 mm", "50mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "P1", 9999, "9999000"},
        {"bar of 10000 mm", "50mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "P1", 10000, {}},
        {"angle of 5", "500mm/5/90(1/2/3/1/0/0/0/0/0/0/0)", "P1", 6000, "00500"},
        {"angle of 999", "500mm/999/90(1/2/3/1/0/0/0/0/0/0/0)", "P1", 6000, "99900"},
        {"angle of 1000", "500mm/1000/90(1/2/3/1/0/0/0/0/0/0/0)", "P1", 6000, {}},
        {"profile id of 10", "500mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "P123456789", 6000, "09000P123456789"},
        {"profile id of 11", "500mm/90/90(1/2/3/1/0/0/0/0/0/0/0)", "P1234567890", 6000, {}},
        {"offer and element of 10", "500mm/90/90(12345/2/6789/1/0/0/0/0/0/0/0)", "P1", 6000, "12345/6789"},
        {"offer and element of 11", "500mm/90/90(123456/2/6789/1/0/0/0/0/0/0/0)", "P1", 6000, {}},
    };
    for (const Case& c : cases) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        // Takes away the profile of the case before and keeps the row from SetUp, so each bar's
        // profile has a Report1 row.
        work->execute(QStringLiteral("DELETE FROM Report1 WHERE s0 <> 'P1(white)'"));
        work->execute(QStringLiteral("INSERT INTO Report1 (s0) VALUES (?)"), {c.profile});
        // The folder must be empty before the run, or files of the case before would hide whether
        // a refusal wrote anything.
        for (const QString& f : PlansFixture::names(centre()))
            QFile::remove(QDir(centre()).filePath(f));
        bar("Report", QStringLiteral("U1;1002;Urban"), c.profile, c.barLength, 0, 1, c.m1);
        const PlanStatus s = ExportUrbanMachineFile(ctx, QStringLiteral("JOB"));
        if (c.expected.isEmpty()) {
            EXPECT_EQ(s, PlanStatus::Refused) << c.name;
            EXPECT_EQ(PlansFixture::names(centre()), QStringList()) << c.name;
        } else {
            ASSERT_EQ(s, PlanStatus::Written) << c.name;
            // Skips the 15 header bytes and takes the 127 of the first record, so a match
            // elsewhere in the file cannot pass the case.
            EXPECT_TRUE(read(file(".dgx")).mid(15, 127).contains(c.expected)) << c.name;
        }
    }
}

TEST_F(UrbanExportTest, PieceCountAtItsLimitAndOnePast)
{
    // Label numbers also end at 9999, so the templates are removed: the refusal must come from the
    // four-digit count in the job header.
    templates(nullptr, nullptr);
    const QString piece = QStringLiteral("100mm/90/90(1/2/3/1/0/0/0/0/0/0/0);  ");
    for (int pieces : {9999, 10000}) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        urbanBar(piece.repeated(pieces));
        const PlanStatus s = ExportUrbanMachineFile(ctx, QStringLiteral("JOB"));
        if (pieces == 9999) {
            ASSERT_EQ(s, PlanStatus::Written);
            EXPECT_TRUE(read(file(".dgx")).startsWith(QByteArray(kStx + "19999")));
            // Clears the accepted run's files so that the empty folder expected for 10000 pieces
            // proves something.
            for (const QString& f : PlansFixture::names(centre()))
                QFile::remove(QDir(centre()).filePath(f));
        } else {
            EXPECT_EQ(s, PlanStatus::Refused);
            EXPECT_EQ(PlansFixture::names(centre()), QStringList());
        }
    }
}

TEST_F(UrbanExportTest, Templates)
{
    urbanBar(QStringLiteral("1250mm/45/45(12/345/17/1/0/0/0/0/0/2/7);  "));
    // No piece template: the job and operations files, no labels, the counter untouched.
    templates(nullptr, "R");
    ASSERT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written);
    EXPECT_EQ(PlansFixture::names(centre()), (QStringList{QStringLiteral("JOB.dgx"), QStringLiteral("JOB.txt")}));
    EXPECT_FALSE(host.settings.contains(QStringLiteral("BARcodeID")));
    // With no labels no barcode is drawn, and the PIECE row carries 1 in its place.
    EXPECT_TRUE(read(file(".txt")).contains("PIECE;1;1250;"));
    // A piece template without its remnant template: refused by name, nothing written.
    for (const QString& f : PlansFixture::names(centre()))
        QFile::remove(QDir(centre()).filePath(f));
    templates("<ETNO>", nullptr);
    EXPECT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Refused);
    EXPECT_EQ(PlansFixture::names(centre()), QStringList());
    ASSERT_FALSE(host.logged.isEmpty());
    EXPECT_TRUE(host.logged.last().contains(QStringLiteral("etk_offcut.etk"))) << host.logged.last().toStdString();
}

TEST_F(UrbanExportTest, ABarcodeCounterThatIsNoNumberIsRefused)
{
    urbanBar(QStringLiteral("1250mm/45/45(12/345/17/1/0/0/0/0/0/2/7);  "));
    struct Case {
        const char* stored;
        // The stored text is trimmed, may use a decimal comma and is rounded: "99,6" becomes 100,
        // so the first barcode is 101. Text that is empty or only begins with a number is refused,
        // not read as 0 or 12.
        const char* firstBarcode;  // null: refused
    } cases[] = {{"abc", nullptr}, {"", nullptr}, {"12x", nullptr}, {" 4711 ", "0000004712"}, {"0", "0000000001"},
                 {"99,6", "0000000101"}};
    for (const Case& c : cases) {
        for (const QString& f : PlansFixture::names(centre()))
            QFile::remove(QDir(centre()).filePath(f));
        // Set anew for each case, because a written export replaces the value.
        host.settings.insert(QStringLiteral("BARcodeID"), QLatin1String(c.stored));
        host.logged.clear();
        const PlanStatus s = ExportUrbanMachineFile(ctx, QStringLiteral("JOB"));
        if (!c.firstBarcode) {
            EXPECT_EQ(s, PlanStatus::Refused) << c.stored;
            EXPECT_EQ(PlansFixture::names(centre()), QStringList()) << c.stored;
            // A refused run leaves the stored text untouched, so the operator can still see what
            // was wrong with it.
            EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QLatin1String(c.stored));
            ASSERT_EQ(host.logged.size(), 1) << c.stored;
            EXPECT_TRUE(host.logged[0].contains(QStringLiteral("BARcodeID"))) << host.logged[0].toStdString();
        } else {
            ASSERT_EQ(s, PlanStatus::Written) << c.stored;
            EXPECT_TRUE(read(file(".etk")).startsWith(QByteArray(QByteArray("0001|") + c.firstBarcode + "|"))) << c.stored;
        }
    }
}

TEST_F(UrbanExportTest, LabelTagsAndNumbers)
{
    templates("<ETNO><COLOR><Color><LABLE><POSITIONIX><POSITIONIX>", "x");
    const LabelTemplates t = LoadLabelTemplates(ctx);
    Cut_Piece p;
    p.Color = QStringLiteral("RAL");
    p.Lable = QStringLiteral("L<POSITION>");  // a later tag inside a value is replaced too
    p.Position = QStringLiteral("Left");
    p.PositionIx = 1;
    // COLOR is replaced and Color is not. L<POSITION> comes in through LABLE and becomes LLeft,
    // and both POSITIONIX tags turn into 1. 9999 is the largest piece number that fits four
    // digits.
    EXPECT_EQ(FillPieceLabel(t, p, 9999, 10), QStringLiteral("9999RAL<Color>LLeft11"));
    EXPECT_THROW(FillPieceLabel(t, p, 10000, 10), ExportRefusal);
    LabelTemplates wide = t;
    wide.piece = QStringLiteral("<BARCODID>");
    // 9999999990 plus the 10 passed below is 10000000000, one digit more than a piece barcode
    // holds.
    wide.base = 9999999990;
    EXPECT_THROW(FillPieceLabel(wide, p, 1, 10), ExportRefusal);
}

TEST_F(UrbanExportTest, BadPiecesAreRefused)
{
    struct Case {
        const char* name;
        const char* m1;
        const char* m2;
        // When null, the case checks just that the message names the bar and the piece.
        const char* reason = nullptr;
    } cases[] = {
        {"empty second number", "800mm/90/90(12//17/1/0/0/0/0/0/0/0);  ", "x;5;a;100;0"},
        {"short operation line", "1250mm/45/45(12/345/17/1/0/0/0/0/0/2/7);  ", "x;5;a"},
        {"cut off", "800mm/90/90(12/3;  ", "x;5;a;100;0", "is not whole: the info group is cut off"},
        {"three numbers", "800mm/90/90(12/3/7);  ", "x;5;a;100;0", "is not whole: the info group has 3 of its 11"},
    };
    for (const Case& c : cases) {
        work->execute(QStringLiteral("DELETE FROM Report"));
        // Runs for each case, since the operation lines are at fault in one case and the m1 text
        // in the others.
        work->execute(QStringLiteral("UPDATE Report1 SET m2 = ?"), {QLatin1String(c.m2)});
        urbanBar(QLatin1String(c.m1));
        host.logged.clear();
        EXPECT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Refused) << c.name;
        EXPECT_EQ(PlansFixture::names(centre()), QStringList()) << c.name;
        ASSERT_EQ(host.logged.size(), 1) << c.name;
        EXPECT_TRUE(host.logged[0].contains(QStringLiteral("bar 1 (P1(white)), piece 1"))) << c.name;
        if (c.reason)
            EXPECT_TRUE(host.logged[0].contains(QLatin1String(c.reason))) << host.logged[0].toStdString();
        // The pieces are checked before any number is taken, so the counter keeps its starting
        // value.
        EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("1658420000")) << c.name;
    }
}

TEST_F(UrbanExportTest, AWriteFailingAtAnyFileLeavesTheFolderUnchanged)
{
    urbanBar(QStringLiteral("1250mm/45/45(12/345/17/1/0/0/0/0/0/2/7);  "));
    folder.writeFile(QStringLiteral("centre/JOB.dgx"), "old dgx");
    folder.writeFile(QStringLiteral("centre/JOB.txt"), "old txt");
    // There is no .etk beforehand, so comparing the names also shows that a label file from a
    // broken run does not stay behind.
    const QStringList before = PlansFixture::names(centre());
    for (int step = 1; step <= 6; ++step) {
        vx::production::testing::failNthMachineFileStep(step);
        // An EXPECT, so that a mismatch still reaches the next line, which switches the forced
        // failure off again.
        EXPECT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Failed) << step;
        vx::production::testing::failNthMachineFileStep(0);
        EXPECT_EQ(PlansFixture::names(centre()), before) << step;
        EXPECT_EQ(read(file(".dgx")), QByteArray("old dgx")) << step;
        EXPECT_EQ(read(file(".txt")), QByteArray("old txt")) << step;
    }
    // The counter was saved before each of the six tries (one piece, one
    // remnant, and one above them): no number is given twice.
    EXPECT_EQ(host.settings.value(QStringLiteral("BARcodeID")).toString(), QStringLiteral("1658420018"));
}

TEST_F(UrbanExportTest, AnExportWithoutLabelsOrOperationsTakesTheEarlierOnesAway)
{
    urbanBar(QStringLiteral("1250mm/45/45(12/345/17/1/0/0/0/0/0/2/7);  "));
    ASSERT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written);
    ASSERT_EQ(PlansFixture::names(centre()), (QStringList{"JOB.dgx", "JOB.etk", "JOB.txt"}));
    // Kept to show that the second run really replaced the job file: 900 mm and 1250 mm give
    // different records.
    const QByteArray firstJob = read(file(".dgx"));

    // The same job again, shorter, with no piece template and a file form
    // the setting does not know: only its .dgx stays.
    work->execute(QStringLiteral("DELETE FROM Report"));
    urbanBar(QStringLiteral("900mm/45/45(12/345/17/1/0/0/0/0/0/2/7);  "));
    templates(nullptr, "R");
    // An unknown form does not stop the export; it just leaves out the .txt, and the one from the
    // first run has to go as well.
    host.settings.insert(QStringLiteral("ExpCSVFileFormat"), 5);
    ASSERT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written);
    EXPECT_EQ(PlansFixture::names(centre()), QStringList{"JOB.dgx"});
    EXPECT_NE(read(file(".dgx")), firstJob);
}

TEST_F(UrbanExportTest, OperationsFileForms)
{
    urbanBar(QStringLiteral("850mm/90/90(12/345/17/3/0/0/0/0/0/2/8);  "));  // no operations
    struct Case {
        QVariant setting;
        // The flag warned, not this value, decides below whether the file must be absent. With no
        // operations, form 0 leaves a bare line break, form 1 nothing, and form 2 the UTF-16
        // little-endian byte order mark.
        QByteArray bytes;  // empty: no file
        // A whole number written as "2,0" is taken as 2, but "1,4" is not rounded to 1 and counts
        // as unknown, unlike the barcode counter, which rounds.
        bool warned;
    } cases[] = {{0, "\r\n", false},        {1, "", false},
                 {2, "\xFF\xFE", false},     {QStringLiteral("2,0"), "\xFF\xFE", false},
                 {5, {}, true},             {QStringLiteral("1,4"), {}, true},
                 {QStringLiteral("abc"), {}, true}, {QString(), {}, true}};
    for (const Case& c : cases) {
        for (const QString& f : PlansFixture::names(centre()))
            QFile::remove(QDir(centre()).filePath(f));
        host.logged.clear();
        host.settings.insert(QStringLiteral("ExpCSVFileFormat"), c.setting);
        const std::string name = c.setting.toString().toStdString();
        ASSERT_EQ(ExportUrbanMachineFile(ctx, QStringLiteral("JOB")), PlanStatus::Written) << name;
        if (c.warned) {
            EXPECT_FALSE(QFile::exists(file(".txt"))) << name;
            EXPECT_EQ(host.logged.size(), 1) << name;
        } else {
            EXPECT_EQ(read(file(".txt")), c.bytes) << name;
        }
        // The job file is written for each setting, known or not.
        EXPECT_TRUE(QFile::exists(file(".dgx"))) << name;
    }
}

}  // namespace urban_export_tests
