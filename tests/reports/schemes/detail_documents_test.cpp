// The irregular-glazing and the blind and net details documents over small
// report tables, and the user's construction around the glazing run.

#include "reports/schemes/detail_documents.h"

#include "common/FotoF.h"
#include "common/office/office_output.h"
#include "database/structure_source.h"
#include "model/storage_fixtures.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/office/document.h"
#include "platform/office/document_io.h"
#include "platform/vb/vb_number.h"
#include "support/independent_reader.h"

#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx;
using reports::DetailDocumentResult;

namespace detail_document_tests {

// Plays the host of the glazing run and notes its calls in order, so a test can compare the whole
// sequence. It starts on offer 7, module 1, which none of the fixture's tables use; if the run
// left one of its own modules open, info would show it.
struct GlazingHost : reports::IrregularGlazingHost {
    model::Construction c;
    reports::SchemeModuleInfo info{7, 1, 1, {}, {}, {}, {}, {}, {}, 500, 500, 1};
    int16_t view = 0;
    QStringList calls;
    // The pair -1/-1 matches no module in the tables, so opening succeeds until a test names a
    // module to refuse.
    QPair<int32_t, int32_t> refuse{-1, -1};

    const model::Construction* construction() override { return &c; }
    reports::SchemeModuleInfo moduleInfo() override { return info; }
    int16_t ViewMode() const override { return view; }
    // The view mode is stored without an entry in calls, so the expected sequences don't mention
    // it.
    void setViewMode(int16_t m) override { view = m; }
    // The log entry takes offer and module from info, not from the arguments, so it shows which
    // module was really open when the picture was drawn. The id is the glass to mark. The line
    // drawn keeps the picture from being blank.
    bool drawModule(common::FotoF& foto, int width, int32_t id) override
    {
        foto.Cls();
        auto p = foto.painter();
        p->drawLine(0, 0, foto.Width() / 2, foto.Height() / 2);
        calls << QStringLiteral("draw %1/%2 mark %3 width %4").arg(info.offerId).arg(info.modulId).arg(id).arg(width);
        return true;
    }
    geometry::GeometryInfo glassGeometry(int32_t id) override
    {
        // Glass 5 gets two exact halves to show the rounding: 12.5 is expected as 12 and 13.5 as
        // 14. Other glasses get whole numbers.
        return {id == 5 ? 12.5 : 1000.0, id == 5 ? 13.5 : 500.0, QStringLiteral("outline %1\r\n").arg(id)};
    }
    bool Modul_open(int32_t o, int32_t m) override
    {
        // Noted before the refusal, so a failed attempt appears in calls too. Offer and module
        // change only on success.
        calls << QStringLiteral("open %1/%2").arg(o).arg(m);
        if (qMakePair(o, m) == refuse)
            return false;
        info.offerId = o;
        info.modulId = m;
        return true;
    }
    reports::SchemeModuleInfo kept;
    void keepUserModule() override
    {
        calls << QStringLiteral("keep");
        // A copy taken at this moment. It has to come before the first Modul_open, or the module
        // put back later would be one of the run's own.
        kept = info;
    }
    void putBackUserModule() override
    {
        calls << QStringLiteral("put back");
        info = kept;
    }
    void blockInput(bool b) override { calls << (b ? QStringLiteral("block") : QStringLiteral("unblock")); }
};

struct DetailFixture : ::testing::Test {
    // Declared before the databases: members are destroyed in reverse order, so the connections
    // close before the folder that holds their files is removed.
    QTemporaryDir dir;
    std::unique_ptr<db::Database> work, glazing, offers;
    common::OfficeContext office;
    GlazingHost host;
    QStringList logged;

    void SetUp() override
    {
        // Fixes the decimal point whatever the machine's locale. The setting outlives the fixture,
        // so TearDown takes it back for the tests that follow.
        vb::setDecimalSeparatorOverride(u'.');
        for (auto [kind, name] : {std::pair{database::DbKind::Work, "work.mdb"},
                                  {database::DbKind::Glazing, "glazing.mdb"},
                                  {database::DbKind::Offers, "offers.mdb"}})
            database::createEmptyDatabase(kind, dir.filePath(QLatin1String(name)));
        work = db::Database::open(dir.filePath(QStringLiteral("work.mdb")));
        glazing = db::Database::open(dir.filePath(QStringLiteral("glazing.mdb")));
        offers = db::Database::open(dir.filePath(QStringLiteral("offers.mdb")));
        // Module 12/3 is made once, 12/4 twice and 10/2 once; the details documents divide
        // accessory counts by these numbers.
        for (auto [o, m, n] : {std::tuple{12, 3, 1}, {12, 4, 2}, {10, 2, 1}})
            offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Modul_Count) VALUES (?, ?, ?)"),
                            {o, m, n});
        office.programFolder = dir.filePath(QStringLiteral("Program"));
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        office.openResults = false;
    }
    void TearDown() override { vb::setDecimalSeparatorOverride(QChar()); }

    // Builds one INSERT from column and value pairs. Names and marks grow together, so three pairs
    // give three columns and three "?". The values are bound, while table and column names go into
    // the SQL as they stand and must be plain names.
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
        // The services borrow the fixture's databases and office context and catch the fixture
        // itself, so they must not outlive the test. A language text comes back as its number in
        // brackets, such as "<245>", which lets an expected string show which text was used.
        reports::SchemeServices s;
        s.office = &office;
        s.workDb = work.get();
        s.glazingDb = glazing.get();
        s.offersDb = offers.get();
        s.langText = [](const QString&, int n) { return QStringLiteral("<%1>").arg(n); };
        s.logError = [this](const QString& t) { logged << t; };
        return s;
    }

    // Glasses 5 and 6 of module 12/3, then 7 of 12/4; a regular glass.
    void glasses()
    {
        // Five rows make three document rows: the two equal rows of 12/3/6 become one with
        // quantity 2, and 12/3/9 is left out because its a9 is 0.
        add("Report3", {{"s0", "4-16-4"}, {"s3", "12/3/5"}, {"a2", 1}, {"a9", 1}});
        add("Report3", {{"s0", "4-16-4"}, {"s3", "12/3/6"}, {"a2", 1}, {"a9", 1}});
        add("Report3", {{"s0", "4-16-4"}, {"s3", "12/3/6"}, {"a2", 1}, {"a9", 1}});
        add("Report3", {{"s0", "6-12-6"}, {"s3", "12/4/7"}, {"a2", 1}, {"a9", 1}});
        add("Report3", {{"s0", "4-16-4"}, {"s3", "12/3/9"}, {"a2", 1}, {"a9", 0}});
    }
};

// Returns the first table among the blocks, or null when there is none, so callers assert the
// result before using it. The loaded document is handed out through "into" for checks on the text
// around the table.
std::shared_ptr<office::DocTable> onlyTable(const QString& path, office::Document& into)
{
    into = office::loadDocument(path);
    for (const office::DocBlock& b : into.blocks())
        if (const auto* t = std::get_if<std::shared_ptr<office::DocTable>>(&b))
            return *t;
    return nullptr;
}

TEST_F(DetailFixture, IrregularGlassesEachBesideTheirModuleWithTheGlassMarked)
{
    glasses();
    const DetailDocumentResult r = reports::Print_IrregularGlazing(host, services(), "12");
    ASSERT_EQ(r.status, DetailDocumentResult::Status::Written) << logged.join('\n').toStdString();
    EXPECT_EQ(r.rows, 3);
    // One module opened once for its two glasses; the user's module back.
    EXPECT_EQ(host.calls, QStringList({"block", "keep", "open 12/3", "draw 12/3 mark 5 width 5", "draw 12/3 mark 6 width 5",
                                       "open 12/4", "draw 12/4 mark 7 width 5", "put back", "unblock"}));
    // The last module opened was 12/4, so 7/1 here proves that the kept state was really copied
    // back.
    EXPECT_EQ(host.info.offerId, 7);
    EXPECT_EQ(host.info.modulId, 1);

    office::Document doc;
    const auto t = onlyTable(r.path, doc);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_TRUE(doc.plainText().startsWith("<245>  12 "));
    // Half goes to the even number; a quantity of 2 has its line.
    EXPECT_EQ(t->cellText(0, 1), "<246> 4-16-4;    12/3/5\n\n<247>\nL = 12 mm \nH = 14 mm \noutline 5\n");
    EXPECT_EQ(t->cellText(1, 1), "<246> 4-16-4;    12/3/6\n<51>: 2\n\n<247>\nL = 1000 mm \nH = 500 mm \noutline 6\n");
    // The right cell is checked as text above; the left one must hold exactly one picture. The
    // comparison yields 0 or 1, so adding it up counts the picture items over all paragraphs of
    // the cell.
    for (int row = 0; row < 3; ++row) {
        int pictures = 0;
        for (const office::Paragraph& p : t->cell(row, 0))
            for (const office::ParagraphItem& it : p.items)
                pictures += it.kind == office::ParagraphItem::Picture;
        EXPECT_EQ(pictures, 1) << row;
    }
}

TEST_F(DetailFixture, AModuleThatWillNotOpenEndsTheGlazingAndTheUsersModuleComesBack)
{
    glasses();
    // Module 12/3 still opens and gives its two rows before 12/4 is refused, hence a count of 2
    // together with the status Failed.
    host.refuse = {12, 4};
    const DetailDocumentResult r = reports::Print_IrregularGlazing(host, services(), "12");
    EXPECT_EQ(r.status, DetailDocumentResult::Status::Failed);
    EXPECT_EQ(r.rows, 2);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("Error Print_IrregularGlazing:  - "));
    // Only the end of the sequence matters here: after a failure the module must still be put back
    // first and the input freed last.
    EXPECT_EQ(host.calls.mid(host.calls.size() - 2), QStringList({"put back", "unblock"}));
    EXPECT_EQ(host.info.offerId, 7);
    EXPECT_EQ(host.info.modulId, 1);
}

TEST_F(DetailFixture, NoOpenModuleOrNoIrregularGlassMakesNoDocument)
{
    glasses();
    // Module 0 means that none is open. The run must stop before it touches the host: no block, no
    // keep, just text 189 in the log.
    host.info.modulId = 0;
    EXPECT_EQ(reports::Print_IrregularGlazing(host, services(), "12").status, DetailDocumentResult::Status::Failed);
    EXPECT_EQ(logged, QStringList{"<189>"});
    EXPECT_TRUE(host.calls.isEmpty());

    host.info.modulId = 1;
    // With a9 at 0 in every row there is nothing irregular left, which is the status Nothing and
    // not a failure. The host must again stay untouched.
    work->execute("UPDATE Report3 SET a9 = 0");
    const DetailDocumentResult r = reports::Print_IrregularGlazing(host, services(), "12");
    EXPECT_EQ(r.status, DetailDocumentResult::Status::Nothing);
    EXPECT_TRUE(r.path.isEmpty());
    EXPECT_TRUE(host.calls.isEmpty());
    // The folder may be missing or may exist empty; what must not be there is a document.
    EXPECT_FALSE(QDir(office.reportsFolder).exists() && !QDir(office.reportsFolder).isEmpty());
}

TEST_F(DetailFixture, DetailsDivideEachRowByTheCountOfItsOwnModule)
{
    // Module 12/3 is made once, 12/4 twice: two clips a module either way.
    add("Report13", {{"s0", "NET"}, {"s3", "12/3/6"}, {"a2", 1}, {"a7", 500}, {"a8", 800}});
    // The net line prints a2 undivided, so this row stays "2n". Only the clips are divided: 2 / 1
    // for module 12/3 and 4 / 2 for 12/4, both giving "2n".
    add("Report13", {{"s0", "NET"}, {"s3", "12/4/8"}, {"a2", 2}, {"a7", 600}, {"a8", 900}});
    add("Report14", {{"s0", "CLIP"}, {"s1", "Clip"}, {"s2", "pc"}, {"s3", "12/3/6"}, {"s13", "1"}, {"a0", 1}, {"a3", 2}});
    add("Report14", {{"s0", "CLIP"}, {"s1", "Clip"}, {"s2", "pc"}, {"s3", "12/4/8"}, {"s13", "1"}, {"a0", 1}, {"a3", 4}});
    const DetailDocumentResult r = reports::Print_MosquitoDetails(services(), "12");
    ASSERT_EQ(r.status, DetailDocumentResult::Status::Written) << logged.join('\n').toStdString();
    const office::Document doc = office::loadDocument(r.path);
    EXPECT_EQ(doc.plainText(), "<304>  12 \n\n\n"
                               "NET: 1n, 500x800mm\n   CLIP: 2n x 1000mm\n\n"
                               "NET: 2n, 600x900mm\n   CLIP: 2n x 1000mm\n");
}

TEST_F(DetailFixture, BlindDetailsFollowTheKeysAsTextAndAnEmptyTableMakesNoDocument)
{
    // Has to run before any row is added, since it checks the empty table.
    EXPECT_EQ(reports::Print_BlindsDetails(services(), "10").status, DetailDocumentResult::Status::Nothing);
    add("Report11", {{"s0", "BL"}, {"s3", "10/2/7"}, {"a2", 1}, {"a7", 700}, {"a8", 1000}});
    // Compared as text, "10/2/15" comes before "10/2/7", so this width of 1500 is expected first
    // although its row is added second and 15 is the largest number.
    add("Report11", {{"s0", "BL"}, {"s3", "10/2/15"}, {"a2", 1}, {"a7", 1500}, {"a8", 1000}});
    add("Report11", {{"s0", "BL"}, {"s3", "10/2/9"}, {"a2", 1}, {"a7", 900}, {"a8", 1000}});
    // Both formats are held to the same paragraphs: kind 1 is read back as docx, kind 0 as odt.
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        office.CurOfficeKind = kind;
        const DetailDocumentResult r = reports::Print_BlindsDetails(services(), "10");
        ASSERT_EQ(r.status, DetailDocumentResult::Status::Written);
        QString error;
        const QJsonObject dump =
            test::independentDump(kind ? test::kDocxDump : test::kOdtDump, r.path, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        QStringList paras;
        for (const QJsonValue& v : dump["paragraphs"].toArray())
            paras << v.toString();
        // Drops empty paragraphs at the end, so the comparison does not depend on how a format
        // closes its text. Empty ones between the lines stay and are compared.
        while (!paras.isEmpty() && paras.last().isEmpty())
            paras.removeLast();
        EXPECT_EQ(paras, QStringList({"<299>  10 ", "", "", "BL: 1n 1500x1000mm", "", "BL: 1n 700x1000mm", "",
                                      "BL: 1n 900x1000mm"}))
            << (kind ? "docx" : "odt");
    }
}

}  // namespace detail_document_tests
