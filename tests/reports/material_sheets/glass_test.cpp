// The glass sheet and the glass-cutting export: the sheet's layout rules,
// the five formats against hand-made golden files, and the rows and folders
// the export refuses.

#include "reports/material_sheets/glass_export.h"
#include "reports/material_sheets/glass_sheet.h"

#include "sheets_fixture.h"
#include "support/independent_reader.h"

#include <QFileInfo>
#include <QJsonArray>

using namespace vx::reports;

namespace sheets_test {

class GlassFixture : public SheetsFixture {
protected:
    void SetUp() override
    {
        // The base must come first, since it prepares the database, host and office. The setting
        // below then points the export at a folder that exists, because the export does not make a
        // missing one.
        SheetsFixture::SetUp();
        cutDir = folder.filePath(QStringLiteral("Optimizations"));
        QDir().mkpath(cutDir);
        host.settings.insert(QStringLiteral("Optimizations Path"), cutDir);
    }
    WriterResult sheet(SheetPos& pos, bool byModule = false)
    {
        // The report run takes the flag as -1 for yes and 0 for no.
        run.byModuleArg = byModule ? -1 : 0;
        return Show_Glasses(run, pos, host);
    }
    // s3 is the pane's position and s14 its module. They are separate columns: a pane at 12/10/1
    // belongs to module 12/10 only if s14 says so too, otherwise it stays in the default 12/3.
    // Count and sizes are QVariant so that whole numbers and fractions such as 700.5 both pass.
    void pane(const QString& s0, const QString& s3, QVariant count, QVariant w, QVariant h, int irregular = 0,
              const QString& s14 = QStringLiteral("12/3"), const QString& s1 = QString(), const QString& s8 = QStringLiteral("0"),
              double offer = 12)
    {
        add("Report7", {{"s0", s0}, {"s1", s1}, {"s3", s3}, {"s8", s8}, {"s14", s14}, {"a2", count}, {"a7", w}, {"a8", h},
                        {"a9", irregular}, {"a11", 1}, {"a14", offer}});
    }
    // The three panes of the golden files: a unit of two glasses, and a
    // pane of an offer that is gone.
    void goldenPanes()
    {
        pane("G4", "12/3/1", 1, 600, 1200, 0, "12/3", "Float 4", "0", 12);
        // The line break inside this name would split a line of a text file in two, so the .imp
        // case expects it replaced and announced. The Cyrillic letters also put the host's code
        // page to the test.
        pane("G6", "12/3/1", 1, 600, 1200, 0, "12/3", QStringLiteral("Стекло 6\r\nсерое"), "1", 12);
        // Offer 99 gets no row in Offerta_propertis, so no client name can be found for this pane;
        // the files must be written all the same.
        pane("G4", "12/3/2", 2, 700.5, 1500, 0, "12/3", "Float 4", "0", 99);
        add("Offerta_propertis", {{"Offerta_id", 12}, {"Client_name", "Client A"}});
    }
    QStringList column0(const SheetPos& pos, int from, int to)
    {
        // Both ends count, so 4 to 10 gives seven entries. A blank row gives an empty string,
        // which lets a test check the gaps as well as the lines.
        QStringList out;
        for (int r = from; r <= to; ++r)
            out << text(pos, 0, r);
        return out;
    }
    QString cutFile(const QString& name) const { return cutDir + QLatin1Char('/') + name; }

    QString cutDir;
};

TEST_F(GlassFixture, AnEmptySelectionGivesTitleAndHeadersAndEndsAtRowFour)
{
    SheetPos pos;
    EXPECT_EQ(sheet(pos).status, WriterResult::Status::Written);
    EXPECT_EQ(pos.row, 4);
    EXPECT_EQ(text(pos, 0, 0), QStringLiteral("T8912(3,4)"));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(text(pos, c, 3), QStringLiteral("T%1").arg(90 + c));
    // The writer asks the host for the setting with a default, and the fake host stores that
    // default when the key is absent. The value 0 exports nothing, which the empty folder below
    // confirms.
    EXPECT_EQ(host.settings.value(QStringLiteral("ExportGlasses")).toString(), QStringLiteral("0")) << "stored when missing";
    EXPECT_TRUE(QDir(cutDir).isEmpty());
}

TEST_F(GlassFixture, IrregularPanesFollowUnderOneSubHeading)
{
    pane("B", "12/3/1", 1, 500, 700);
    pane("A", "12/3/2", 1, 400, 700);
    pane("C", "12/3/3", 1, 500, 700);
    // The trailing 1 marks the pane as irregular.
    pane("Z", "12/3/4", 1, 300, 300, 1);
    pane("Y", "12/3/5", 1, 900, 300, 1);
    SheetPos pos;
    sheet(pos);
    // Codes alone do not decide the order: Z stands before Y. The widths do rise within each part,
    // 400, 500, 500 and then 300, 900. Irregular panes come last even when narrower, after a blank
    // row and the sub-heading T259.
    EXPECT_EQ(column0(pos, 4, 10), (QStringList{"A", "B", "C", "", "T259", "Z", "Y"}));
    EXPECT_EQ(pos.row, 11);
    // Row 4 is pane A, although it was added second. Its cells are count, width, height, the value
    // of s8 and the position.
    EXPECT_EQ(cell(pos, 1, 4).toDouble(), 1.0);
    EXPECT_EQ(cell(pos, 2, 4).toDouble(), 400.0);
    EXPECT_EQ(cell(pos, 3, 4).toDouble(), 700.0);
    EXPECT_EQ(text(pos, 4, 4), QStringLiteral("0"));
    EXPECT_EQ(text(pos, 5, 4), QStringLiteral("12/3/2"));
}

TEST_F(GlassFixture, ByModuleTheSubHeadingStandsOncePerSheet)
{
    pane("A", "12/3/1", 1, 500, 700, 0, "12/3");
    pane("B", "12/3/1", 1, 300, 300, 1, "12/3");
    // Module 12/10 is expected before 12/3, which is the order of text, where 1 sorts before 3.
    // The specification sheet orders the same two modules by number.
    pane("C", "12/10/1", 1, 500, 700, 0, "12/10");
    pane("D", "12/10/1", 1, 300, 300, 1, "12/10");
    SheetPos pos;
    sheet(pos, true);
    // A later module's rectangular panes do not bring it back.
    EXPECT_EQ(column0(pos, 4, 14),
              (QStringList{"T263 12     T264 10", "C", "", "T259", "D", "", "", "", "T263 12     T264 3", "A", "B"}));
    // Rows 4 to 14 hold eleven entries, with rows 9 to 11 as the gap between the modules. Pane B
    // follows A directly in row 14, since T259 already stood in row 7.
    EXPECT_EQ(pos.row, 15);
}

TEST_F(GlassFixture, EqualLayersOfOneGlazingAddUpAndOtherGlazingsStandApart)
{
    // These two rows agree in glass, size, position and module, so they become one line with count
    // 2. The third differs in position and module and keeps its own line, which makes two lines
    // and ends at row 6.
    pane("G", "12/3/1", 1, 500, 700);
    pane("G", "12/3/1", 1, 500, 700);
    pane("G", "12/4/1", 1, 500, 700, 0, "12/4");
    SheetPos pos;
    sheet(pos);
    EXPECT_EQ(pos.row, 6);
    EXPECT_EQ(cell(pos, 1, 4).toDouble(), 2.0);
    EXPECT_EQ(text(pos, 5, 4), QStringLiteral("12/3/1"));
    EXPECT_EQ(cell(pos, 1, 5).toDouble(), 1.0);
    EXPECT_EQ(text(pos, 5, 5), QStringLiteral("12/4/1"));
}

TEST_F(GlassFixture, EachFormatMatchesItsGoldenFileAndIsAnnounced)
{
    goldenPanes();
    // With a comma as the user's decimal separator, the height and width fractions show which form
    // a format writes; the golden bytes hold the expected one for 700.5.
    host.sep = QLatin1Char(',');
    // Setting 3 is absent here because it writes several numbered files instead of one; it has its
    // own test.
    const struct {
        int setting;
        const char* file;
        const char* golden;
    } cases[] = {
        {1, "12(3,4).asc", "glass.asc"},
        {2, "12(3,4).csv", "glass.csv"},
        {4, "12(3,4).tc3", "glass.tc3"},
        {5, "12(3,4).imp", "glass.imp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        host.settings.insert(QStringLiteral("ExportGlasses"), QString::number(c.setting));
        // The whole log is compared below, so notices of the previous format must not remain in
        // it.
        host.logged.clear();
        SheetPos pos;
        EXPECT_EQ(sheet(pos).status, WriterResult::Status::Written) << host.logged.join(QLatin1Char('\n')).toStdString();
        // The comparison is by bytes, so line ends, padding and the encoding of the Cyrillic name
        // count as well as the text.
        EXPECT_EQ(bytes(cutFile(QLatin1String(c.file))), golden(QLatin1String(c.golden)));
        // One notice with code 5003 names the written file. The path is turned to native
        // separators because cutFile joins with a slash.
        QStringList notices{QStringLiteral("5003:T250") + QDir::toNativeSeparators(cutFile(QLatin1String(c.file)))};
        // The key=value lines name the glass whose line break became a blank.
        if (c.setting == 5)
            notices << QStringLiteral("5003:T452Стекло 6\r\nсерое");
        EXPECT_EQ(host.logged, notices);
    }
}

// A ";" in a text of the .imp file would start a field of its own: it is
// written as ",", and one notice lists every text so changed, once.
TEST_F(GlassFixture, ImpTextsKeepTheirFields)
{
    // Both panes carry the same glass and name, so a list kept per pane would show each text
    // twice.
    pane("G;4", "12/3/1", 1, 600, 1200, 0, "12/3", "Float; 4");
    pane("G;4", "12/3/2", 1, 600, 1300, 0, "12/3", "Float; 4");
    add("Offerta_propertis", {{"Offerta_id", 12}, {"Client_name", "Smith; Jones"}});
    host.settings.insert(QStringLiteral("ExportGlasses"), QStringLiteral("5"));
    SheetPos pos;
    EXPECT_EQ(sheet(pos).status, WriterResult::Status::Written) << host.logged.join(QLatin1Char('\n')).toStdString();
    const QString imp = cutFile(QStringLiteral("12(3,4).imp"));
    // Splitting at LF leaves the CR on each line. The five parts are the [PIECES] header, two
    // panes, the empty closing line and the nothing after the last LF.
    const QList<QByteArray> lines = bytes(imp).split('\n');
    ASSERT_EQ(lines.size(), 5);  // CR LF after each line and after the closing empty one
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        // 16 fields each, the texts whole in theirs.
        EXPECT_EQ(lines[i].count(';'), 15);
        EXPECT_TRUE(lines[i].contains(";CL=Smith, Jones;ORD=12;FAM=G,4;")) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains(";DES=Float, 4;NOTA1=12/3/")) << lines[i].toStdString();
    }
    // The notice shows the texts as they were before the change, in the order client, glass, name,
    // parted by a bar.
    EXPECT_EQ(host.logged, (QStringList{QStringLiteral("5003:T250") + QDir::toNativeSeparators(imp),
                                        QStringLiteral("5003:T452Smith; Jones | G;4 | Float; 4")}));
}

TEST_F(GlassFixture, NumberedTextFilesHoldAtMost29LinesAGlass)
{
    // Thirty panes are one more than a file holds, so 29 go to G4.1 and the last to G4.2. Their
    // positions and widths differ, which keeps them from adding up into one line.
    for (int i = 1; i <= 30; ++i)
        pane("G4", QStringLiteral("12/3/%1").arg(i), 1, 500 + i, 1000.5);
    // A slash cannot stand in a file name, so G/5 appears there with a blank, as G 5. Its
    // numbering starts again at 1.
    for (int i = 1; i <= 3; ++i)
        pane("G/5", QStringLiteral("12/4/%1").arg(i), 2, 400, 300);
    host.settings.insert(QStringLiteral("ExportGlasses"), QStringLiteral("3"));
    host.sep = QLatin1Char(',');
    SheetPos pos;
    sheet(pos);
    EXPECT_EQ(bytes(cutFile(QStringLiteral("12(3,4).G4.1.txt"))), golden(QStringLiteral("glass_G4_1.txt")));
    EXPECT_EQ(bytes(cutFile(QStringLiteral("12(3,4).G4.2.txt"))), golden(QStringLiteral("glass_G4_2.txt")));
    EXPECT_EQ(bytes(cutFile(QStringLiteral("12(3,4).G 5.1.txt"))), golden(QStringLiteral("glass_G5_1.txt")));
    // One notice for each of the three files.
    EXPECT_EQ(host.withCode(5003).size(), 3);

    // Fewer panes later: the files they no longer fill go; another
    // selection's files stay.
    QFile(cutFile(QStringLiteral("13.G4.1.txt"))).open(QIODevice::WriteOnly);
    // The widths run from 501 to 530, so five G4 panes stay and fit into the first file. G4.2 and
    // G 5.1 are then left over from the earlier run and must disappear, while the file starting
    // with 13 belongs to another title.
    db->execute(QStringLiteral("DELETE FROM Report7 WHERE s0 = 'G/5' OR a7 > 505"));
    SheetPos again;
    sheet(again);
    EXPECT_EQ(QDir(cutDir).entryList(QDir::Files, QDir::Name), (QStringList{"12(3,4).G4.1.txt", "13.G4.1.txt"}));
}

TEST_F(GlassFixture, TextFilesSplitAtTheGlassAndAtTwentyNineLines)
{
    // Either limit starts a new file: a change of glass or the thirtieth line. With 30 and 3
    // panes, A fills one file with 29, puts 1 in a second, and B starts its own with 3. Exactly 58
    // gives two full files and no empty third; no panes give no file.
    const struct {
        int first, second;
        QStringList suffixes;
        QList<int> lines;
    } cases[] = {
        {29, 2, {".A.1", ".B.1"}, {29, 2}},
        {30, 3, {".A.1", ".A.2", ".B.1"}, {29, 1, 3}},
        {58, 0, {".A.1", ".A.2"}, {29, 29}},
        {0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        QList<GlassPane> panes;
        // The first c.first panes are glass A and the rest glass B, so equal glasses stand
        // together.
        for (int i = 0; i < c.first + c.second; ++i)
            panes << GlassPane{i < c.first ? "A" : "B", "", "1/1/1", "0", 1, 100, 100, 0, 1};
        const QList<GlassTxtFile> files = glassTxtFiles(panes);
        QStringList suffixes;
        QList<int> lines;
        for (const GlassTxtFile& f : files) {
            suffixes << f.suffix;
            lines << int(f.lines.size());
            // Line numbers start again at 1 in each file, after a full file as well as after a
            // change of glass.
            EXPECT_TRUE(f.lines.first().startsWith(QStringLiteral("1,")));
        }
        EXPECT_EQ(suffixes, c.suffixes);
        EXPECT_EQ(lines, c.lines);
    }
    // Each of the nine characters that Windows forbids in file names becomes one blank, so the
    // length stays the same.
    EXPECT_EQ(Clean_File_Name(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j")), QStringLiteral("a b c d e f g h i j"));
}

// The numbers of an .asc line stand side by side without separators, so a number that lost digits
// or ran over its field would be read as a different one. The function throws instead and names
// the field and the value.
TEST_F(GlassFixture, AscNumbersAreNeverCutToTheirFields)
{
    const struct {
        QVariant count, width;
        const char* field;
    } cases[] = {
        {1, 123456789, "width 123456789.0"},
        {123456789, 500, "count 123456789"},
    };
    for (const auto& c : cases) {
        const QList<GlassPane> panes{GlassPane{"G", "", "1/1/1", "0", c.count, c.width, 100, 0, 1}};
        try {
            glassAscLines(panes, QStringLiteral("t"), QDate(2026, 1, 1));
            // Reached only when nothing was thrown, which means the number went into the line
            // after all.
            ADD_FAILURE() << c.field << " was cut";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.field))) << e.what();
        }
    }
    // Eight characters still fit.
    const QList<GlassPane> fits{GlassPane{"G", "", "1/1/1", "0", 1, 123456, 99999.5, 0, 1}};
    // Each number here takes eight characters, padded with zeros: 123456 becomes 123456.0 and
    // 99999.5 becomes 099999.5. The width 123456789.0 above needs eleven and is refused.
    EXPECT_TRUE(glassAscLines(fits, QStringLiteral("t"), QDate(2026, 1, 1)).at(2).contains(QStringLiteral("000000.0123456.0099999.5")));
}

TEST_F(GlassFixture, WithoutPanesEachFileHoldsItsFrameAlone)
{
    // The first two formats leave just an empty line, the next two their section header and an
    // empty line. Format 3 names its files after glasses, so without panes it has none to write,
    // and 6 is no format at all.
    const struct {
        int setting;
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {1, "12(3,4).asc", "\r\n"},
        {2, "12(3,4).csv", "\r\n"},
        {4, "12(3,4).tc3", "[Detail]\r\n\r\n"},
        {5, "12(3,4).imp", "[PIECES]\r\n\r\n"},
        {3, nullptr, {}},
        {6, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The folder is emptied for each format, or the file of the previous one would spoil the
        // check that nothing was written.
        QDir(cutDir).removeRecursively();
        QDir().mkpath(cutDir);
        host.settings.insert(QStringLiteral("ExportGlasses"), QString::number(c.setting));
        host.logged.clear();
        SheetPos pos;
        sheet(pos);
        if (c.file) {
            EXPECT_EQ(bytes(cutFile(QLatin1String(c.file))), c.bytes);
            EXPECT_EQ(host.withCode(5003).size(), 1);
        } else {
            EXPECT_TRUE(QDir(cutDir).isEmpty());
            EXPECT_TRUE(host.logged.isEmpty());
        }
    }
    // Text that is not a number exports nothing, like an unknown number.
    host.settings.insert(QStringLiteral("ExportGlasses"), QStringLiteral("abc"));
    SheetPos pos;
    sheet(pos);
    EXPECT_TRUE(QDir(cutDir).isEmpty());
}

TEST_F(GlassFixture, APaneWithoutCountOrSizeRefusesTheFileNamingItAndTheSheetStays)
{
    // A good pane stands beside the bad one to show that a single bad pane holds back the whole
    // export, even in format 3, where each glass has its own file.
    pane("OK", "12/3/1", 1, 500, 700);
    const struct {
        const char* what;
        QVariant count, width, height;
    } panes[] = {
        {"count", QVariant(), 500, 700},
        {"count", 0, 500, 700},
        {"width", 1, QVariant(), 700},
        {"height", 1, 500, 0},
    };
    for (const auto& p : panes) {
        // The table keeps its rows between turns, so the previous bad pane has to go before the
        // next is added.
        db->execute(QStringLiteral("DELETE FROM Report7 WHERE s0 = 'BAD'"));
        db->execute(QStringLiteral("INSERT INTO Report7 (s0, s3, a2, a7, a8, a11) VALUES ('BAD', '12/3/9', ?, ?, ?, 1)"),
                    {p.count, p.width, p.height});
        for (int setting = 1; setting <= 5; ++setting) {
            SCOPED_TRACE(QStringLiteral("%1, format %2").arg(QLatin1String(p.what)).arg(setting).toStdString());
            host.settings.insert(QStringLiteral("ExportGlasses"), QString::number(setting));
            host.logged.clear();
            SheetPos pos;
            EXPECT_EQ(sheet(pos).status, WriterResult::Status::Incomplete);
            // Both panes have their lines in rows 4 and 5: the refusal concerns the file and takes
            // nothing off the sheet.
            EXPECT_EQ(pos.row, 6) << "the sheet is whole";
            EXPECT_TRUE(QDir(cutDir).isEmpty());
            ASSERT_EQ(host.withCode(0).size(), 1);
            EXPECT_EQ(host.withCode(0)[0],
                      QStringLiteral("Error Show Glasses:  - the %1 of glass BAD at 12/3/9 is missing").arg(QLatin1String(p.what)));
        }
    }
}

TEST_F(GlassFixture, AMissingFolderOrAnUnwritableFileIsNamedAndNothingIsWritten)
{
    goldenPanes();
    host.settings.insert(QStringLiteral("ExportGlasses"), QStringLiteral("1"));
    const QString gone = folder.filePath(QStringLiteral("nowhere"));
    host.settings.insert(QStringLiteral("Optimizations Path"), gone);
    SheetPos pos;
    EXPECT_EQ(sheet(pos).status, WriterResult::Status::Incomplete);
    ASSERT_EQ(host.withCode(0).size(), 1);
    // The message gives both the folder and the name of the setting, so the user knows what to
    // change.
    EXPECT_TRUE(host.withCode(0)[0].contains(QDir::toNativeSeparators(gone))) << host.withCode(0)[0].toStdString();
    EXPECT_TRUE(host.withCode(0)[0].contains(QStringLiteral("Optimizations Path")));

    // The default folder is the program's, and is not made here.
    host.settings.remove(QStringLiteral("Optimizations Path"));
    // With the setting gone and the folder removed, the run below must store the default path and
    // report the folder as missing.
    QDir(cutDir).removeRecursively();
    host.logged.clear();
    SheetPos second;
    sheet(second);
    EXPECT_EQ(host.settings.value(QStringLiteral("Optimizations Path")).toString(), folder.path() + QStringLiteral("/Optimizations"));
    EXPECT_FALSE(QFileInfo::exists(cutDir));
    EXPECT_EQ(host.withCode(0).size(), 1);
    // Once the program's folder is there, the default leads into it.
    QDir().mkpath(cutDir);
    host.logged.clear();
    SheetPos again;
    sheet(again);
    EXPECT_TRUE(host.withCode(0).isEmpty()) << host.withCode(0).value(0).toStdString();

    // A file that cannot be replaced keeps what it held.
    QDir().mkpath(cutDir);
    host.settings.insert(QStringLiteral("Optimizations Path"), cutDir);
    host.settings.insert(QStringLiteral("ExportGlasses"), QStringLiteral("5"));
    // The host's code page, windows-1251, has no sharp s, so the text cannot be encoded and the
    // export fails after the panes have passed their checks.
    db->execute(QStringLiteral("UPDATE Report7 SET s1 = ? WHERE s0 = 'G6'"), {QStringLiteral("Glas \u00DF")});
    const QString imp = cutFile(QStringLiteral("12(3,4).imp"));
    QFile old(imp);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    host.logged.clear();
    SheetPos third;
    sheet(third);
    // The old content must survive, so the encoding has to fail before the existing file is
    // touched. The error names the character by its code point.
    EXPECT_EQ(bytes(imp), QByteArray("old"));
    ASSERT_EQ(host.withCode(0).size(), 1);
    EXPECT_TRUE(host.withCode(0)[0].contains(QStringLiteral("U+00DF")));
    EXPECT_TRUE(host.withCode(5003).isEmpty());
}

TEST_F(GlassFixture, AWrittenWorkbookReadsBackInBothFormats)
{
    pane("G1", "12/3/1", 2, 600, 1200.5);
    pane("G2", "12/3/2", 1, 300, 300, 1);
    // Kind 1 writes .xlsx and kind 0 writes .ods; the same cells are expected from both.
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(kind);
        office.CurOfficeKind = kind;
        // SetUp or the previous turn left a workbook open. It is closed and a new one opened under
        // the kind just set, and the run is reset so that no sheet position of the old book is
        // used in the new one.
        vx::common::DocClose(office.ReportBook);
        vx::common::SheetOpenTemplate(office, office.ReportBook, 0);
        run.reset();
        SheetPos& pos = run.pos(QStringLiteral("Glass"));
        sheet(pos);
        run.keep(QStringLiteral("Glass"));
        // Sheets that are not on the keep list are dropped, so the glass sheet is the one found at
        // index 0 of the dump.
        vx::common::SheetDeleteSheets(office, office.ReportBook, run.keepList());
        const QString file = vx::common::LeaveWorkbookOpen(office, office.ReportBook, QStringLiteral("Glass"));
        QString error;
        // The file is read by an outside reader, so an error that the program's own writing and
        // reading share cannot hide.
        const QJsonObject dump = vx::test::independentDump(kind ? vx::test::kXlsxDump : vx::test::kOdsDump, file, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        const QJsonObject cells = dump.value("sheets").toArray().at(0).toObject().value("cells").toObject();
        auto v = [&](const char* a) { return cells.value(QLatin1String(a)).toObject().value("v").toVariant(); };
        EXPECT_EQ(v("A1").toString(), QStringLiteral("T8912(3,4)"));
        // Cell names count rows from 1, so A5 is column 0 of row 4. A6 is the blank row before the
        // sub-heading in A7.
        EXPECT_EQ(v("A5").toString(), QStringLiteral("G1"));
        EXPECT_EQ(v("B5").toDouble(), 2.0);
        EXPECT_EQ(v("D5").toDouble(), 1200.5);
        EXPECT_EQ(v("F5").toString(), QStringLiteral("12/3/1"));
        EXPECT_EQ(v("A7").toString(), QStringLiteral("T259"));
        EXPECT_EQ(v("A8").toString(), QStringLiteral("G2"));
    }
}

}  // namespace sheets_test
