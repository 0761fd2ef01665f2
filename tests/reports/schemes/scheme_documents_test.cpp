// The scheme documents of a module over a small construction and report
// tables: tables, their numbers and cell texts, the pictures in their cells,
// the view layers drawn, and the files read back by other readers.

#include "reports/schemes/scheme_documents.h"

#include "common/FotoF.h"
#include "common/office/office_output.h"
#include "common/office/office_templates.h"
#include "database/structure_source.h"
#include "model/storage_fixtures.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/office/document.h"
#include "platform/vb/vb_number.h"
#include "support/independent_reader.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace vx;

namespace scheme_document_tests {

// Writes scheme documents for a small made-up module and checks the tables, cell texts and
// pictures that come out. The fixture installs the templates, makes empty databases and hands both
// to the document through services; fullModule then puts elements into the host's construction and
// matching rows into the report tables. Each writeModule call appends one module's tables to the
// same open document and takes the table number by reference. This fake host supplies construction
// and module data, and its drawn list and view show which layers were asked for and that the
// user's own came back.
struct FakeSchemeHost : reports::SchemeHost {
    model::Construction c;
    reports::SchemeModuleInfo info;
    // Stands for the layer the user has open. The writer may switch it while drawing, and the
    // tests check that it reads 3 again afterwards.
    int16_t view = 3;
    bool open = true;
    QStringList drawn;  // "view/marked id"

    const model::Construction* construction() override { return open ? &c : nullptr; }
    reports::SchemeModuleInfo moduleInfo() override { return info; }
    int16_t ViewMode() const override { return view; }
    void setViewMode(int16_t mode) override { view = mode; }
    bool drawModule(common::FotoF& foto, int markWidth, int32_t markId) override
    {
        foto.Cls();
        auto p = foto.painter();
        p->drawRect(0, 0, foto.Width() / 2, foto.Height() / 2);
        // An entry is layer, marked element and mark width: 3/2/5 is element 2 marked with width 5
        // in layer 3, and 0/0/0 is layer 0 with nothing marked.
        drawn << QStringLiteral("%1/%2/%3").arg(view).arg(markId).arg(markWidth);
        return true;
    }
    // The two halves pin the rounding in the glass text: 12.5 goes out as 12 and 13.5 as 14, each
    // to its even neighbour.
    geometry::GeometryInfo glassGeometry(int32_t) override { return {12.5, 13.5, QStringLiteral("outline")}; }
};

// Fills the lower sizes alone. The upper ones and the profile stay at their defaults, and a test
// that needs them sets them itself, as the one with the beam does.
model::Element element(int32_t id, int16_t typ, int16_t subtyp, int32_t master, double w, double h)
{
    model::Element e;
    e.Id = id;
    e.Typ = typ;
    e.subtyp = subtyp;
    e.Master_Id = master;
    e.Real_x_down = w;
    e.Real_y_down = h;
    return e;
}

// dir comes first so that it is destroyed last, after the databases inside it are closed.
// Documents get pointers to office and the databases, and a lambda in services holds this fixture,
// so none of these may be replaced while a document is in use.
struct SchemeFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> work, glazing, offers;
    common::OfficeContext office;
    FakeSchemeHost host;
    QStringList logged;

    void SetUp() override
    {
        // Numbers in the expected texts are written with a point, whatever the machine uses.
        vb::setDecimalSeparatorOverride(u'.');
        for (auto [kind, name] : {std::pair{database::DbKind::Work, "work.mdb"},
                                  {database::DbKind::Glazing, "glazing.mdb"},
                                  {database::DbKind::Offers, "offers.mdb"}})
            database::createEmptyDatabase(kind, dir.filePath(QLatin1String(name)));
        work = db::Database::open(dir.filePath(QStringLiteral("work.mdb")));
        glazing = db::Database::open(dir.filePath(QStringLiteral("glazing.mdb")));
        offers = db::Database::open(dir.filePath(QStringLiteral("offers.mdb")));
        // This row matches offer 12 and module 3 in host.info. Offer 13 has none, which the test
        // of the module not saved yet relies on.
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id) VALUES (12, 3)"));
        office.programFolder = dir.filePath(QStringLiteral("Program"));
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        office.openResults = false;
        // The templates go into the temporary program folder, so a test may damage one without
        // touching those in the data folder.
        common::InstallOfficeTemplates(vx::test::dataDir() + QStringLiteral("/templates"),
                                       dir.filePath(QStringLiteral("Program/Config")));
        // Filled by position: offer 12, module 3, count 2, client and so on. A field inserted into
        // the struct would shift the values that the heading and the first table are checked for.
        host.info = {12, 3, 2, QStringLiteral("Client"), QStringLiteral("01.02.2026"), QStringLiteral("Comment"),
                     QStringLiteral("03.02.2026"), QStringLiteral("10.02.2026"), QStringLiteral("5"), 1000, 800, 1};
    }
    // The override outlives the fixture unless it is taken back. gtest runs TearDown after a fatal
    // assertion too, so the next test starts without it.
    void TearDown() override { vb::setDecimalSeparatorOverride(QChar()); }

    // Table and column names go into the statement as text, because placeholders can stand only
    // for values; the values are bound. A row names just the columns its test needs.
    void add(const QString& table, const QList<QPair<QString, QVariant>>& row)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto& [n, v] : row) {
            names << n;
            marks << QStringLiteral("?");
            values << v;
        }
        work->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')),
                      values);
    }

    reports::SchemeServices services()
    {
        // The bundle is new on each call, but it points to the same office and databases, so a
        // setting changed in office beforehand applies to the next document.
        reports::SchemeServices s;
        s.office = &office;
        s.workDb = work.get();
        s.glazingDb = glazing.get();
        s.offersDb = offers.get();
        // A text is its own number in angle brackets, whatever window it belongs to. An expected
        // <295> thus shows which text was used, independent of language and wording.
        s.langText = [](const QString&, int n) { return QStringLiteral("<%1>").arg(n); };
        s.logError = [this](const QString& t) { logged << t; };
        return s;
    }

    // Two frames with hardware (a sill on the first), a wing with a net,
    // a cell with a blind.
    void fullModule()
    {
        // Cell 1 is the root, with master 0, and is divided into frames 2 and 5. Wing 6 sits in
        // frame 5 and cell 7 in the wing, so the deepest chain has four levels.
        model::Element root = element(1, model::TypCell, model::SubCellDivided, 0, 1000, 800);
        model::Element f1 = element(2, model::TypFrame, 0, 1, 500, 800);
        f1.exNodes = QStringLiteral("Sill00=S");
        model::Element f2 = element(5, model::TypFrame, 0, 1, 500, 800);
        model::Element wing = element(6, model::TypFrame, 1, 5, 450, 750);
        wing.exNodes = QStringLiteral("Mosquito00=N");
        model::Element cell = element(7, model::TypCell, model::SubCellPlain, 6, 400, 700);
        cell.exNodes = QStringLiteral("BlindS00=B\r\nBlindS00SelStr=(7)");
        for (const auto& e : {root, f1, f2, wing, cell})
            host.c.put(e);
        // s3 ties a row to its element as offer/module/element, 12/3/2 for instance, and s14 names
        // the module. These numbers must agree with host.info and the ids above.
        for (int id : {2, 5})
            add("Report2", {{"s0", "K"}, {"s1", "Kit"}, {"s3", QStringLiteral("12/3/%1").arg(id)}, {"s9", "1;3"},
                            {"s14", "12/3"}, {"a13", id}, {"a14", 1}});
        // Sill, net and blind go to the elements whose exNodes above mention one. a7 and a8 are
        // the sizes: the net prints as NET: 450x750mm, the sill with a7 alone as SILL: 500mm.
        add("Report15", {{"s0", "SILL"}, {"s3", "12/3/2"}, {"a7", 500}});
        add("Report13", {{"s0", "NET"}, {"s3", "12/3/6"}, {"a7", 450}, {"a8", 750}});
        add("Report11", {{"s0", "BL"}, {"s3", "12/3/7"}, {"a7", 400}, {"a8", 700}});
    }

    std::shared_ptr<reports::SchemeDocument> document()
    {
        auto d = std::make_shared<reports::SchemeDocument>(host, services());
        // ASSERT would need a function without a return value, so a failed open is recorded here
        // and the test goes on.
        EXPECT_TRUE(d->open());
        return d;
    }
};

std::vector<std::shared_ptr<office::DocTable>> tables(const office::Document& d)
{
    std::vector<std::shared_ptr<office::DocTable>> out;
    // Only the top level is looked at, in document order, so an index in the tests is the position
    // of the table in the document.
    for (const office::DocBlock& b : d.blocks())
        if (const auto* t = std::get_if<std::shared_ptr<office::DocTable>>(&b))
            out.push_back(*t);
    return out;
}

// The names of the pictures of a cell.
QStringList pictureNames(const office::DocTable& t, int row, int col)
{
    QStringList names;
    for (const office::Paragraph& p : t.cell(row, col))
        for (const office::ParagraphItem& it : p.items)
            if (it.kind == office::ParagraphItem::Picture)
                names << it.picture.name;
    return names;
}

// "tmp1" + name part + the running picture number.
bool namedAfter(const QStringList& names, const QString& part)
{
    // The running number is checked only for being there. For the part 3H2 the name must start
    // with tmp13H2, and the rest, from position 7 on, must be a number above 0; toInt gives 0 for
    // anything that is no number.
    return names.size() == 1 && names[0].startsWith(QStringLiteral("tmp1") + part) &&
           names[0].mid(4 + part.size()).toInt() > 0;
}

TEST_F(SchemeFixture, TheSchemeNumbersItsTablesFromTheTableNumberItGets)
{
    fullModule();
    auto d = document();
    // Goes in as the number for the first table and comes back as that of the last, not as the
    // next free one: 3 + 5 - 1 = 7.
    int32_t tableNo = 3;
    ASSERT_TRUE(d->writeModule(0, tableNo));
    EXPECT_EQ(tableNo, 7);  // module 3, hardware 4 and 5, sills 6, pictures 7
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
    const auto t = tables(*d->document());
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0]->rows(), 6);
    // Picture names carry the number the module started with: this one is 3, offer 12, module 3. A
    // hardware picture has 3, H and its element, although its table is number 4 or 5.
    EXPECT_TRUE(namedAfter(pictureNames(*t[0], 0, 0), "3123"));
    EXPECT_EQ(t[0]->cellText(1, 0), "<279>: 03.02.2026\n<352>: 10.02.2026\n<353>: 5<354>\nComment");
    EXPECT_TRUE(namedAfter(pictureNames(*t[1], 0, 0), "3H2"));
    EXPECT_TRUE(namedAfter(pictureNames(*t[2], 0, 0), "3H5"));
    // The element number in front of the sill is that of the frame its report row names in s3.
    EXPECT_EQ(t[3]->cellText(1, 0), "<295>\nN2: SILL: 500mm\n");
    // Nets and blinds share one table, nets in the first column and blinds in the second; the
    // third holds no picture.
    EXPECT_EQ(t[4]->columns(), 3);
    EXPECT_TRUE(namedAfter(pictureNames(*t[4], 0, 0), "3M"));
    EXPECT_TRUE(namedAfter(pictureNames(*t[4], 0, 1), "3B"));
    EXPECT_TRUE(pictureNames(*t[4], 0, 2).isEmpty());
    EXPECT_EQ(t[4]->cellText(1, 0), "<301>\nN6: NET: 450x750mm\n");
    EXPECT_EQ(t[4]->cellText(1, 1), "<296>\nN7: BL: 400x700mm\n");
    // The module in the construction layer, then nets, then blinds; the
    // user's layer back at the end.
    EXPECT_EQ(host.drawn, QStringList({"0/0/0", "2/0/0", "1/0/0"}));
    // The host was asked for three drawings, yet the tables hold five pictures: the two of the
    // hardware tables don't come from drawModule.
    EXPECT_EQ(host.view, 3);
    // The hardware heading once, before the first hardware table.
    const QString text = d->document()->plainText();
    EXPECT_EQ(text.count("<265>"), 1);
}

// Each kind of document gets a file named after it, its offer and module;
// a module without a client has no dash after its count.
TEST_F(SchemeFixture, TheFilesAreNamedByKindAndAHeadWithoutClientEndsAtTheCount)
{
    fullModule();
    host.info.Client_name.clear();
    const struct {
        int16_t kind;
        const char* name;
    } cases[] = {{0, "Scheme_12_3"}, {3, "Brief_scheme_12_3"}, {2, "Objects_description_12_3"}};
    for (const auto& c : cases) {
        // Each call makes and saves a document of its own, and an empty path would mean failure.
        // The extension is left out of the comparison, as it depends on the office kind.
        const QString path = reports::writeModuleScheme(host, services(), c.kind);
        ASSERT_FALSE(path.isEmpty()) << c.name;
        EXPECT_EQ(QFileInfo(path).completeBaseName(), QLatin1String(c.name));
    }
    // Numbers that aren't given are dropped from the end of the name together with their
    // underscores.
    EXPECT_EQ(reports::schemeBaseName(0, 12), QStringLiteral("Scheme_12"));
    EXPECT_EQ(reports::schemeBaseName(0), QStringLiteral("Scheme"));
    auto d = document();
    // The heading is read from a document still in memory, since writeModuleScheme returns just a
    // path.
    int32_t tableNo = 1;
    ASSERT_TRUE(d->writeModule(0, tableNo));
    const QString text = d->document()->plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("<218>12  <219>3  <237>2"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<237>2  -"))) << text.toStdString();
}

TEST_F(SchemeFixture, TheBriefSchemeDrawsTheUsersLayerAndPassesItsTableNumbersOn)
{
    fullModule();
    auto d = document();
    int32_t tableNo = 1;
    ASSERT_TRUE(d->writeModule(3, tableNo));
    // Five tables, 1 to 5. The increment below turns the last used number into the next free one,
    // so the second module starts at 6 and ends at 10.
    EXPECT_EQ(tableNo, 5);
    ++tableNo;  // as the run does after each module
    ASSERT_TRUE(d->writeModule(3, tableNo));
    EXPECT_EQ(tableNo, 10);
    const auto t = tables(*d->document());
    ASSERT_EQ(t.size(), 10u);
    // The names again carry the starting number of their module, 1 or 6, but nets and blinds are
    // marked with a small m and b here.
    EXPECT_TRUE(namedAfter(pictureNames(*t[0], 0, 0), "1123"));
    EXPECT_TRUE(namedAfter(pictureNames(*t[4], 0, 0), "1m"));
    EXPECT_TRUE(namedAfter(pictureNames(*t[5], 0, 0), "6123"));
    EXPECT_TRUE(namedAfter(pictureNames(*t[9], 0, 1), "6b"));
    // The full scheme begins with layer 0; the brief one begins with the layer the user has open.
    EXPECT_EQ(host.drawn.first(), "3/0/0");
    EXPECT_EQ(t[0]->cellText(5, 0), "");
    // Frames and the wing are listed with their lower width and height, the frames with text 222
    // and the wing with 223. The cells aren't listed.
    EXPECT_EQ(t[0]->cellText(2, 0), "<221>\nNo: 2<222>500mm x 800 mm\nNo: 5<222>500mm x 800 mm\nNo: 6<223>450mm x 750 mm\n");
}

// With no sills, nets or blinds, their tables are left out and use up no number: one module table
// and two for hardware take 1 to 3, and the increment makes 4.
TEST_F(SchemeFixture, ABriefSchemeWithTwoHardwareTablesHandsTheNextModuleTableFour)
{
    host.c.put(element(1, model::TypCell, model::SubCellDivided, 0, 1000, 800));
    for (int id : {2, 3}) {
        host.c.put(element(id, model::TypFrame, 0, 1, 500, 800));
        add("Report2", {{"s0", "K"}, {"s1", "Kit"}, {"s3", QStringLiteral("12/3/%1").arg(id)}, {"s9", "1"},
                        {"s14", "12/3"}, {"a13", id}, {"a14", 1}});
    }
    auto d = document();
    // Keeps what each call was handed, since the call overwrites the variable.
    QList<int32_t> received;
    int32_t tableNo = 1;
    for (int module = 0; module < 2; ++module) {
        received << tableNo;
        ASSERT_TRUE(d->writeModule(3, tableNo));
        ++tableNo;
    }
    EXPECT_EQ(received, QList<int32_t>({1, 4}));
    EXPECT_EQ(tables(*d->document()).size(), 6u);
}

TEST_F(SchemeFixture, TheObjectsDescriptionGivesEveryElementARowWithItsMarkedPicture)
{
    fullModule();
    // The beam is upright in cell 7 with 190 at its upper end and 210 at its lower; the
    // description gives 200, the middle of the two.
    model::Element beam = element(8, model::TypBeam, model::SubBeamV, 7, 0, 0);
    beam.Real_x_up = 190;
    beam.Real_x_down = 210;
    beam.Real_y_down = 700;
    beam.Up_prof = QStringLiteral("T");
    host.c.put(beam);
    // Ties a row to cell 7, whose text below ends with the sizes and the outline from
    // glassGeometry.
    add("Report3", {{"s0", "G"}, {"s3", "12/3/7"}, {"a9", 1}});
    auto d = document();
    int32_t tableNo = 2;
    ASSERT_TRUE(d->writeModule(2, tableNo));
    // This kind leaves the table number as it was, unlike the two schemes, which move it to their
    // last table.
    EXPECT_EQ(tableNo, 2);
    const auto t = tables(*d->document());
    // Frames 2, 5, wing 6, beam 8, cell 7 counted; one row more.
    ASSERT_GE(t.size(), 1u);
    EXPECT_EQ(t[0]->rows(), 6);
    EXPECT_EQ(t[0]->columns(), 2);
    // Pictures numbered in pass order, each with its element marked.
    EXPECT_TRUE(namedAfter(pictureNames(*t[0], 0, 0), "212"));
    // The name part is table number, picture number and element id run together: 225 is table 2,
    // picture 2, element 5, and 248 is table 2, picture 4, element 8.
    EXPECT_TRUE(namedAfter(pictureNames(*t[0], 1, 0), "225"));
    EXPECT_TRUE(namedAfter(pictureNames(*t[0], 2, 0), "236"));
    EXPECT_TRUE(namedAfter(pictureNames(*t[0], 3, 0), "248"));
    EXPECT_TRUE(namedAfter(pictureNames(*t[0], 4, 0), "2127"));
    // Only the first five drawings are compared, one for each described element and all in the
    // user's layer. Beam 8 is handled before cell 7, although it belongs to that cell, and the
    // divided root cell is not among them.
    EXPECT_EQ(host.drawn.mid(0, 5), QStringList({"3/2/5", "3/5/5", "3/6/5", "3/8/5", "3/7/5"}));
    EXPECT_EQ(t[0]->cellText(3, 1), "N 8   <242><232>200(250)mm\n");
    EXPECT_EQ(t[0]->cellText(4, 1), " N 7   <243>  400mm x 700 mm\n\n<244>\nL = 12 mm ; H = 14 mm \noutline");
    EXPECT_TRUE(namedAfter(pictureNames(*t[1], 0, 0), "As212"));
    // The hardware text is put together from s0, s1 and s3 of the element's Report2 row.
    EXPECT_EQ(t[1]->cellText(1, 0), "\tK - Kit; (12/3/2)");
    EXPECT_EQ(host.view, 3);
}

TEST_F(SchemeFixture, NoOpenModuleWritesNothingAndAnOfferWithoutStoredModulesIsWritten)
{
    fullModule();
    // Module number 0 means that no module is open. The call then counts as a success, since there
    // is nothing to write, and adds no table.
    host.info.modulId = 0;
    auto d = document();
    int32_t tableNo = 1;
    EXPECT_TRUE(d->writeModule(0, tableNo));
    EXPECT_TRUE(tables(*d->document()).empty());

    // A first module not saved yet: its offer has no module record, and
    // each kind still writes the module's table.
    host.info.modulId = 3;
    host.info.offerId = 13;
    // The kinds are written into the same document, each after the tables of the one before. This
    // count is therefore also the index of the first table of the current kind.
    size_t made = 0;
    for (int16_t kind : {0, 2, 3}) {
        logged.clear();
        EXPECT_TRUE(d->writeModule(kind, tableNo)) << kind;
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
        const auto t = tables(*d->document());
        ASSERT_GT(t.size(), made) << kind;
        // The module's table: a picture row above the descriptions.
        EXPECT_GT(t[made]->rows(), 1) << kind;
        made = t.size();
    }
    EXPECT_EQ(host.view, 3);
}

TEST_F(SchemeFixture, ADamagedTemplateIsNamedAndMakesNoDocument)
{
    // SetUp has just installed the template here. Overwriting it makes open fail at the content
    // and not at a missing file, and the folder belongs to this test alone.
    QFile f(dir.filePath(QStringLiteral("Program/Config/Scheme.docx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a document");
    f.close();
    // Built directly, since document() counts a failed open as a test failure.
    reports::SchemeDocument d(host, services());
    EXPECT_FALSE(d.open());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains("Scheme")) << logged[0].toStdString();
    // A failed open leaves no half-made document behind, and writeModuleScheme passes the same
    // failure on as an empty path.
    EXPECT_EQ(d.document(), nullptr);
    EXPECT_TRUE(reports::writeModuleScheme(host, services(), 0).isEmpty());
}

// Pictures per table cell and page breaks, as python-docx and odfpy see them.
const char* kDocxCells = R"PY(
import sys, json, docx
d = docx.Document(sys.argv[1])
ns = "{http://schemas.openxmlformats.org/drawingml/2006/picture}pic"
tables = [[[len(list(c._element.iter(ns))) for c in row.cells] for row in t.rows] for t in d.tables]
texts = [[[c.text for c in row.cells] for row in t.rows] for t in d.tables]
breaks = len(d.element.body.xpath(".//w:br[@w:type='page']"))
print(json.dumps({"pictures": tables, "texts": texts, "breaks": breaks, "paragraphs": [p.text for p in d.paragraphs]}))
)PY";

// Prints the same four keys as the docx script, so one set of checks serves both formats. In
// OpenDocument a forced page break is a property of a paragraph style, so the script first
// collects the automatic styles that break a page and then counts the paragraphs using one. Only
// direct children of the text body count as paragraphs, which keeps those in table cells out.
const char* kOdtCells = R"PY(
import sys, json
from odf.opendocument import load
from odf import text, table, draw, teletype, style
from odf.namespaces import TEXTNS, TABLENS
doc = load(sys.argv[1])
pics, texts = [], []
for t in doc.text.getElementsByType(table.Table):
    rp, rt = [], []
    for row in t.getElementsByType(table.TableRow):
        cp, ct = [], []
        for c in row.childNodes:
            if c.qname == (TABLENS, "table-cell"):
                cp.append(len(c.getElementsByType(draw.Frame)))
                ct.append("\n".join(teletype.extractText(p) for p in c.childNodes if p.qname == (TEXTNS, "p")))
        rp.append(cp)
        rt.append(ct)
    pics.append(rp)
    texts.append(rt)
breakStyles = set()
for s in doc.automaticstyles.getElementsByType(style.Style):
    for p in s.getElementsByType(style.ParagraphProperties):
        if p.getAttribute("breakbefore") == "page" or p.getAttribute("breakafter") == "page":
            breakStyles.add(s.getAttribute("name"))
paras = [p for p in doc.text.childNodes if p.qname == (TEXTNS, "p")]
breaks = sum(1 for p in paras if p.getAttribute("stylename") in breakStyles)
print(json.dumps({"pictures": pics, "texts": texts, "breaks": breaks,
                  "paragraphs": [teletype.extractText(p) for p in paras]}))
)PY";

// Libraries from outside the program read the saved files, so a mistake that the program would
// both write and accept on reading still shows.
TEST_F(SchemeFixture, TheSchemeFileReadsBackTheSameAsDocxAndAsOdt)
{
    fullModule();
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        // services passes a pointer to office, so the kind set here applies to the document made
        // next: 1 gives docx and 0 odt, each with its matching script.
        office.CurOfficeKind = kind;
        const QString path = reports::writeModuleScheme(host, services(), 0);
        ASSERT_FALSE(path.isEmpty());
        QString error;
        const QJsonObject dump = test::independentDump(kind ? kDocxCells : kOdtCells, path, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        const QJsonArray pics = dump["pictures"].toArray();
        ASSERT_EQ(pics.size(), 5);
        // One picture in each cell the scheme fills with one, none elsewhere.
        EXPECT_EQ(pics[0].toArray(), QJsonArray({QJsonArray{1}, QJsonArray{0}, QJsonArray{0}, QJsonArray{0},
                                                 QJsonArray{0}, QJsonArray{0}}));
        EXPECT_EQ(pics[1].toArray(), QJsonArray({QJsonArray{1}, QJsonArray{0}}));
        EXPECT_EQ(pics[3].toArray(), QJsonArray({QJsonArray{0}, QJsonArray{0}}));
        EXPECT_EQ(pics[4].toArray(), QJsonArray({QJsonArray{1, 1, 0}, QJsonArray{0, 0, 0}}));
        const QJsonArray texts = dump["texts"].toArray();
        EXPECT_EQ(texts[3].toArray()[1].toArray()[0].toString(), "<295>\nN2: SILL: 500mm\n");
        // One script counts break elements and the other paragraphs with a breaking style, yet
        // both must come to one.
        EXPECT_EQ(dump["breaks"].toInt(), 1) << (kind ? "docx" : "odt");
        const QJsonArray paras = dump["paragraphs"].toArray();
        ASSERT_FALSE(paras.isEmpty());
        EXPECT_EQ(paras.first().toString(), "Schemes");
        // Empty paragraphs may follow the closing line, so the last one with text is looked for,
        // not the last in the list.
        QString last;
        for (const QJsonValue& p : paras)
            if (!p.toString().isEmpty())
                last = p.toString();
        EXPECT_EQ(last, "Prepared by: ____________________");
        EXPECT_TRUE(paras.contains(QJsonValue("<218>12  <219>3  <237>2  -  Client")));
    }
}

}  // namespace scheme_document_tests
