// The assembly document read back by python-docx and odfpy: its table's
// shape and texts, a strip per group at its size, the page margins; and
// the Generate reports run writing the sheets and the document.

#include "reports/material_sheets/assembly/assembly_document.h"
#include "reports/material_sheets/assembly/assembly_writers.h"
#include "reports/windows/gen_report_string_model.h"

#include "assembly_fixture.h"
#include "platform/office/document_io.h"
#include "platform/office/zip_package.h"

#include <QDir>
#include <QFileInfo>

namespace vx::test::assembly {

using vx::reports::WriterResult;

namespace {

// One Report2 row in short form, filled by position in the case lists. shownWhole stands last and
// defaults to 1, so a row spells it out only when it is to be left out, as TT-X does with its
// closing 0.
struct KitRow {
    const char* code;
    const char* size;
    const char* position;
    const char* strip;
    const char* extra;
    const char* composite;
    const char* module;
    double count;
    double brothers;
    double place;
    double shownWhole = 1;
};

// Turns the short form into column values for addRow. The map keeps its keys sorted, and addRow
// takes keys() and values() from the same map, so column names and bound values stay paired
// whatever order they are written in here. The fixed s2 is the unit that comes back in the table
// as "1 n".
QVariantMap kitRow(const KitRow& k)
{
    return {{QStringLiteral("s0"), QString::fromUtf8(k.code)},      {QStringLiteral("s1"), QString::fromUtf8(k.size)},
            {QStringLiteral("s2"), QStringLiteral("n")},           {QStringLiteral("s3"), QString::fromUtf8(k.position)},
            {QStringLiteral("s9"), QString::fromUtf8(k.strip)},     {QStringLiteral("s12"), QString::fromUtf8(k.extra)},
            {QStringLiteral("s13"), QString::fromUtf8(k.composite)}, {QStringLiteral("s14"), QString::fromUtf8(k.module)},
            {QStringLiteral("a0"), 1.0},                           {QStringLiteral("a3"), k.count},
            {QStringLiteral("a6"), k.shownWhole},                  {QStringLiteral("a13"), k.brothers},
            {QStringLiteral("a14"), k.place}};
}

// Gives the cell texts row by row, header included. With no table, or with more than one, it
// returns an empty list, so a stray second table fails the comparison instead of going unseen.
QList<QStringList> tableOf(const QJsonObject& dump)
{
    QList<QStringList> out;
    const QJsonArray tables = dump.value(QStringLiteral("tables")).toArray();
    if (tables.size() != 1)
        return out;
    for (const QJsonValue& row : tables.at(0).toArray()) {
        QStringList cells;
        for (const QJsonValue& c : row.toArray())
            cells << c.toString();
        out << cells;
    }
    return out;
}

// Keeps the first two numbers of each picture, its width and height, in the order the outside
// reader lists them; nothing here tells which row a picture belongs to.
QList<QList<double>> picturesOf(const QJsonObject& dump)
{
    QList<QList<double>> out;
    for (const QJsonValue& p : dump.value(QStringLiteral("pictures")).toArray())
        out << QList<double>{p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble()};
    return out;
}

const QStringList kHeaders = {"", rep(106), rep(107), rep(108), rep(111)};

}  // namespace

TEST_F(AssemblyFixture, DocumentGroupsKitsUnderTheirStrips)
{
    // The expected rows count from 0 with the header as row 0. In the first case TT-2W's heading
    // is row 1, its two wings are rows 2 and 3, and TT-1 is row 4, which makes stripRows 1 and 4.
    struct Case {
        const char* what;
        QList<KitRow> kits;
        QList<QStringList> table;                 // header row first
        QList<QList<double>> pictures;            // mm, one a group
        QList<int> stripRows;
    };
    // A strip of n slots is 300 n + 30 twips wide and 380 high, placed at
    // 2.6 x its twips in hundredths of a millimetre: 16.38 x 9.88 mm for
    // two slots, 8.58 x 9.88 for one (the readers give tenths).
    const QList<double> twoSlots{16.4, 9.9}, oneSlot{8.6, 9.9};
    // The rows are stored out of their expected order on purpose: TT-L has place 2 and comes first
    // in the list, yet TT-R with place 1 must head the group. A composite group opens with a row
    // holding just its code and strip, while a plain kit carries the strip on its own row. The
    // "\r\n" before "left hand" must come back as one line break inside the size cell.
    const Case cases[] = {
        {"a composite kit and a plain kit",
         {{"TT-L", "L=800; H=1400", "1/2/7", "1;3", "", "TT-2W", "1/2", 1, 1, 2},
          {"TT-R", "L=800; H=1400", "1/2/6", "1;3", "\r\nleft hand", "TT-2W", "1/2", 1, 1, 1},
          {"TT-1", "L=600; H=1200", "1/3/4", "2", "", "", "1/3", 3, 1, 1},
          {"TT-X", "L=600; H=1200", "1/3/5", "2", "", "", "1/3", 1, 2, 1, 0}},
         {kHeaders,
          {"", "TT-2W", "", "", ""},
          {"", "TT-R", "L=800; H=1400\nleft hand", "1 n", "1/2/6"},
          {"", "TT-L", "L=800; H=1400", "1 n", "1/2/7"},
          {"", "TT-1", "L=600; H=1200", "3 n", "1/3/4"}},
         {twoSlots, oneSlot},
         {1, 4}},
        // Two composite kits on one group of brother wings, and two plain
        // kits of one brother group with different strips: each kit once,
        // each group under its own strip.
        {"groups apart by composite kit and strip",
         {{"TT-R", "L=700; H=1300", "1/2/6", "1;3", "", "TT-2W", "1/2", 1, 1, 1},
          {"TT-L", "L=700; H=1300", "1/2/7", "1;3", "", "TT-2W", "1/2", 1, 1, 2},
          {"MC-A", "L=700; H=1300", "1/2/6", "1;3", "", "MC-SET", "1/2", 1, 1, 1},
          {"MC-B", "L=700; H=1300", "1/2/7", "1;3", "", "MC-SET", "1/2", 1, 1, 2},
          {"K-5", "L=500; H=900", "1/4/2", "1", "", "", "1/4", 2, 2, 1},
          {"K-6", "L=500; H=900", "1/4/3", "3;0", "", "", "1/4", 2, 2, 2}},
         {kHeaders,
          {"", "MC-SET", "", "", ""},
          {"", "MC-A", "L=700; H=1300", "1 n", "1/2/6"},
          {"", "MC-B", "L=700; H=1300", "1 n", "1/2/7"},
          {"", "TT-2W", "", "", ""},
          {"", "TT-R", "L=700; H=1300", "1 n", "1/2/6"},
          {"", "TT-L", "L=700; H=1300", "1 n", "1/2/7"},
          {"", "K-5", "L=500; H=900", "2 n", "1/4/2"},
          {"", "K-6", "L=500; H=900", "2 n", "1/4/3"}},
         {twoSlots, twoSlots, oneSlot, twoSlots},
         {1, 4, 7, 8}},
    };
    // Pairs an office kind with the outside reader for its format: 1 gives a .docx, 0 an .odt.
    struct Format {
        int16_t kind;
        const char* dump;
    };
    for (const Case& c : cases) {
        // Emptied once a case, not once a format, so both documents are made from the same stored
        // rows and must agree on one expected table.
        work->execute(QStringLiteral("DELETE FROM Report2"));
        for (const KitRow& k : c.kits)
            addRow(QStringLiteral("Report2"), kitRow(k));
        for (const Format& f : {Format{1, kDocxDump}, Format{0, kOdtDump}}) {
            SCOPED_TRACE(QStringLiteral("%1, office kind %2").arg(QString::fromUtf8(c.what)).arg(f.kind).toStdString());
            // The run holds a pointer to this office context, so the assignment alone changes the
            // format of the next document.
            office.CurOfficeKind = f.kind;
            QString path;
            const WriterResult r = vx::reports::Print_SpecifikaciaKitDiap(run, 1, &path);
            EXPECT_EQ(r.status, WriterResult::Status::Written);
            EXPECT_TRUE(path.endsWith(f.kind ? QLatin1String(".docx") : QLatin1String(".odt"))) << path.toStdString();

            QString error;
            const QJsonObject dump = independentDump(f.dump, path, &error);
            // Stops here with the reader's error text, since an empty dump would only make the
            // comparisons below fail without saying why.
            ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
            EXPECT_EQ(tableOf(dump), c.table);
            EXPECT_EQ(picturesOf(dump), c.pictures);
            const QJsonArray margins = dump.value(QStringLiteral("margins")).toArray();
            // Four margins must be present before any is indexed; the first three are then held to
            // 21.2 within 0.05.
            ASSERT_EQ(margins.size(), 4);
            for (int i : {0, 1, 2})
                EXPECT_NEAR(margins.at(i).toDouble(), 21.2, 0.05) << i;
            // The heading is the text and the selection joined without a space: "Print_Rep#105"
            // and "12;15" give "Print_Rep#10512;15".
            EXPECT_EQ(dump.value(QStringLiteral("paragraphs")).toArray().at(0).toString(),
                      rep(105) + QStringLiteral("12;15"));
            // Single lines round every cell in both formats.
            const vx::office::ZipReader zip(path);
            // Borders are looked up in the raw XML of the package part that holds the document
            // body, which has a different name in each format.
            const QByteArray xml = zip.read(f.kind ? QStringLiteral("word/document.xml") : QStringLiteral("content.xml"));
            if (f.kind) {
                EXPECT_EQ(xml.count("<w:tblBorders>"), 1);
                // A Word table has six border edges: four outside and two inside. The count runs
                // over the whole part, so a single-line border set on a cell, or a single
                // underline, would upset it too.
                EXPECT_EQ(xml.count("w:val=\"single\""), 6);
            } else {
                // Presence is enough here, because OpenDocument puts borders in cell styles and
                // the number of styles is free to vary.
                EXPECT_TRUE(xml.contains("fo:border=\"0.5pt solid #000000\""));
            }

            // Each strip stands first in column 0 of its group's first row,
            // named by the table number and that row.
            const vx::office::Document back = vx::office::loadDocument(path);
            // Stays null when the document has no table, which the assertion after the loop
            // catches before the pointer is used.
            std::shared_ptr<vx::office::DocTable> table;
            for (const auto& b : back.blocks())
                if (const auto* t = std::get_if<std::shared_ptr<vx::office::DocTable>>(&b))
                    table = *t;
            ASSERT_TRUE(table);
            QList<int> stripRows;
            for (int row = 0; row < table->rows(); ++row) {
                // The strip must be in the cell's first paragraph. A row with nothing there, such
                // as the header or the second wing of a composite kit, counts as having no strip.
                const auto& items = table->cell(row, 0).front().items;
                if (items.empty())
                    continue;
                stripRows << row;
                ASSERT_EQ(items.front().kind, vx::office::ParagraphItem::Picture);
                // A strip in row 4 must have a name beginning with "tmp114". Only the beginning is
                // compared, so whatever follows the row number is left open.
                EXPECT_TRUE(items.front().picture.name.startsWith(QStringLiteral("tmp11%1").arg(row)))
                    << items.front().picture.name.toStdString();
            }
            EXPECT_EQ(stripRows, c.stripRows);
        }
    }
    // Checked once at the end: both lists gather over all cases and formats, so an error from any
    // of the runs shows up here.
    EXPECT_TRUE(officeErrors.isEmpty()) << officeErrors.join(u'\n').toStdString();
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'\n').toStdString();
}

TEST_F(AssemblyFixture, NoKitShownWholeMakesNoDocument)
{
    // The closing 0 goes to a6, so the table has a row but nothing to show.
    addRow(QStringLiteral("Report2"), kitRow({"TT-X", "L=600; H=1200", "1/3/5", "2", "", "", "1/3", 1, 2, 1, 0}));
    QString path;
    const WriterResult r = vx::reports::Print_SpecifikaciaKitDiap(run, 1, &path);
    EXPECT_EQ(r.status, WriterResult::Status::Nothing);
    EXPECT_TRUE(path.isEmpty());
    // Holds both for an empty reports folder and for one that was never created.
    EXPECT_TRUE(QDir(office.reportsFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(AssemblyFixture, DocumentFailureIsLogged)
{
    work->execute(QStringLiteral("DROP TABLE Report2"));
    const WriterResult r = vx::reports::Print_SpecifikaciaKitDiap(run, 1);
    EXPECT_EQ(r.status, WriterResult::Status::Failed);
    ASSERT_EQ(logLines().size(), 1);
    // The text between the colon and the dash is empty, hence the two spaces. The path argument is
    // left out in this call, so the failure must be reported without one.
    EXPECT_TRUE(logLines().first().contains(QStringLiteral("Error Print_SpecifikaciaKitDiap:  - ")))
        << logLines().first().toStdString();
}

namespace {

// Lets the window's run go through unattended: questions get their silent answer, recalculation
// reports success at once, and messages are kept for the check that there were none.
class QuietHost : public vx::reports::GenerateReportsHost {
public:
    int ask(const QString&, int, int silentAnswer) override { return silentAnswer; }
    vx::reports::RecalcStatus recalculate(const QString&) override { return vx::reports::RecalcStatus::Completed; }
    void logMessage(const QString& message, int32_t) override { logged << message; }
    void logEvent(const QString&) override {}
    void blockInput(bool) override {}
    QStringList logged;
};

}  // namespace

// The window's run writes the document before the assembly sheet, then the
// accessories sheet, into one workbook.
TEST_F(AssemblyFixture, GenerateReportsWritesTheAssemblySheetsAndDocument)
{
    addRow(QStringLiteral("Report2"), kitRow({"TT-1", "L=600; H=1200", "1/3/4", "2", "", "", "1/3", 3, 1, 1}));
    // s13 is "1" because accessories of a kit that is not broken down are left off the assembly
    // sheet.
    addRow(QStringLiteral("Report5"), {{QStringLiteral("s0"), QStringLiteral("H-1")},
                                       {QStringLiteral("s13"), QStringLiteral("1")},
                                       {QStringLiteral("a3"), QStringLiteral("2")}});
    QuietHost host;
    vx::reports::GenerateReportsModel model(common.state, common.settings, host);
    vx::reports::registerAssemblyWriters(model, common.state);
    // Taken by reference, since the model works on its own run and a copy would leave that one
    // without office, database and log. The fixture's run lends only its text function.
    vx::reports::ReportRun& r = model.run();
    r.office = &office;
    r.workDb = work.get();
    r.log = common.log.get();
    r.langText = run.langText;
    model.Form_Load();
    ASSERT_TRUE(model.setBox(QStringLiteral("Check1(9)"), 1));
    ASSERT_TRUE(model.setBox(QStringLiteral("Check1(10)"), 1));
    model.setSelection(QStringLiteral("1"));
    const vx::reports::GenerateRunResult result = model.Gen_Comm_MouseDown();
    EXPECT_EQ(result.status, vx::reports::GenerateRunResult::Status::Done);
    // Two boxes lead to three writers, and the list fixes their order as well as their names.
    EXPECT_EQ(result.written, (QStringList{"Print_SpecifikaciaKitDiap", "Ass", "Assaccs"}));
    EXPECT_TRUE(result.failed.isEmpty()) << result.failed.join(u',').toStdString();
    EXPECT_TRUE(host.logged.isEmpty()) << host.logged.join(u'\n').toStdString();

    QString error;
    const QJsonObject book = independentDump(kXlsxDump, result.workbookPath, &error);
    ASSERT_FALSE(book.isEmpty()) << error.toStdString();
    // The two sheets are the assembly and accessories ones; the document is a file of its own and
    // adds none.
    EXPECT_EQ(book.value(QStringLiteral("sheets")).toArray().size(), 2);
    const QStringList documents = QDir(office.reportsFolder).entryList({QStringLiteral("*.docx")}, QDir::Files);
    ASSERT_EQ(documents.size(), 1);
    const QJsonObject doc = independentDump(kDocxDump, QDir(office.reportsFolder).filePath(documents.first()), &error);
    // The header and the TT-1 row. A plain kit has no heading row, and an unreadable document
    // would give 0.
    EXPECT_EQ(tableOf(doc).size(), 2) << error.toStdString();
}

}  // namespace vx::test::assembly
