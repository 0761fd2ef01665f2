// The scheme commands of the module and offer menus and the Generate
// window's document boxes in the running workstation, over offers built on
// the demo catalogue.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "drawing/Draw_Form.h"
#include "drawing/draw_form_model.h"
#include "drawing/drawing_session.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "reports/windows/Gen_report_string.h"
#include "shell/module_storage_shell.h"
#include "support/independent_reader.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

namespace vx::shell::test {
namespace {

const char* kDocxShape = R"PY(
import sys, json, docx
d = docx.Document(sys.argv[1])
pic = "{http://schemas.openxmlformats.org/drawingml/2006/picture}pic"
tables = [[[len(list(c._element.iter(pic))) for c in row.cells] for row in t.rows] for t in d.tables]
breaks = len(d.element.body.xpath(".//w:br[@w:type='page']"))
texts = [[[c.text for c in row.cells] for row in t.rows] for t in d.tables]
print(json.dumps({"pictures": tables, "texts": texts, "breaks": breaks, "paragraphs": [p.text for p in d.paragraphs]}))
)PY";

class SchemeCommands : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        ASSERT_TRUE(importCommands(threeModuleOffer(41)));
        ASSERT_TRUE(program->moduleStorage().openModule(41, 2));
        settle();
        reports = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports"));
    }

    QStringList documents() const
    {
        return QDir(reports).entryList({QStringLiteral("*.docx"), QStringLiteral("*.odt")}, QDir::Files, QDir::Time);
    }
    QStringList logged() const
    {
        QStringList out;
        auto rs = program->state().WorkDb->openRecordset(QStringLiteral("SELECT Message FROM ErrorLog"),
                                                         db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    void choose(const char* command)
    {
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
    }
    model::Construction construction() { return session().construction(); }
    QJsonObject newestDump()
    {
        const QStringList files = documents();
        if (files.isEmpty())
            return {};
        QString error;
        const QJsonObject d = vx::test::independentDump(kDocxShape, QDir(reports).filePath(files.first()), &error);
        EXPECT_FALSE(d.isEmpty()) << error.toStdString();
        return d;
    }

    QString reports;
};

TEST_F(SchemeCommands, TheModuleCommandsWriteTheOpenModuleAndLeaveItAsItWas)
{
    const model::Construction before = construction();
    struct Case {
        const char* command;
        int tablesAtLeast;
    };
    int made = 0;
    for (const Case& c : {Case{"mnu_Modul_print1", 2}, Case{"mnu_modul_brief_scheme", 2},
                          Case{"SchemeObjectsDescription", 2}}) {
        choose(c.command);
        ASSERT_EQ(documents().size(), ++made) << c.command << "\n" << logged().join('\n').toStdString();
        const QJsonObject dump = newestDump();
        const QJsonArray tables = dump["pictures"].toArray();
        ASSERT_GE(tables.size(), c.tablesAtLeast) << c.command;
        // The module table's first cell holds the module's picture.
        EXPECT_EQ(tables[0].toArray()[0].toArray()[0].toInt(), 1) << c.command;
        EXPECT_EQ(dump["breaks"].toInt(), 1) << c.command;
        EXPECT_EQ(dump["paragraphs"].toArray().first().toString(), "Schemes");
        // The frames are told with their profiles from the priced module.
        const QJsonArray texts = dump["texts"].toArray();
        QString all;
        for (const QJsonValue& t : texts)
            for (const QJsonValue& row : t.toArray())
                for (const QJsonValue& cell : row.toArray())
                    all += cell.toString() + u'\n';
        EXPECT_TRUE(all.contains(QStringLiteral("mm,  a1= ")) == (QLatin1String(c.command) != "mnu_modul_brief_scheme"))
            << c.command << "\n" << all.toStdString();
        // Every picture fits the cell it stands in.
        QString error;
        const QJsonObject layout =
            vx::test::independentDump(vx::test::kDocxDump, QDir(reports).filePath(documents().first()), &error);
        ASSERT_FALSE(layout.isEmpty()) << error.toStdString();
        EXPECT_FALSE(layout["cellPictures"].toArray().isEmpty()) << c.command;
        const QStringList wide = vx::test::picturesWiderThanTheirCells(layout);
        EXPECT_TRUE(wide.isEmpty()) << c.command << ": " << wide.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(program->state().CurModulId, 2);
        EXPECT_EQ(construction().rows, before.rows) << c.command;
    }
}

TEST_F(SchemeCommands, TheOfferCommandsWriteEveryModuleAndPutTheUsersModuleBack)
{
    const model::Construction before = construction();
    choose("mnu_offer_exportScheme");
    ASSERT_EQ(documents().size(), 1) << logged().join('\n').toStdString();
    // The report tables hold the last module's rows alone.
    EXPECT_EQ(program->state().ReportTitle, QStringLiteral("41(3)"));
    const QJsonObject dump = newestDump();
    EXPECT_EQ(dump["breaks"].toInt(), 3);
    int moduleTables = 0;
    for (const QJsonValue& t : dump["pictures"].toArray())
        moduleTables += t.toArray().size() == 6;
    EXPECT_EQ(moduleTables, 3);
    EXPECT_EQ(program->state().CurOfferId, 41);
    EXPECT_EQ(program->state().CurModulId, 2);
    EXPECT_EQ(construction().rows, before.rows);

    choose("OfferSchemeObjectsDescription");
    choose("mnu_sheme_brief");
    EXPECT_EQ(documents().size(), 3);
    EXPECT_EQ(program->state().CurModulId, 2);
    EXPECT_EQ(construction().rows, before.rows);
}

TEST_F(SchemeCommands, AModuleThatFailsToOpenLeavesTheUsersModuleAsItWas)
{
    const model::Construction before = construction();
    // A module record without its width cannot be opened.
    program->state().OffersDb->execute(
        QStringLiteral("UPDATE Modul_propertis SET X_Dim = NULL WHERE Offerta_id = 41 AND Modul_id = 3"));
    choose("mnu_offer_exportScheme");
    ASSERT_EQ(documents().size(), 1) << logged().join('\n').toStdString();
    // Module 3 did not open: the report tables hold module 2's rows.
    EXPECT_EQ(program->state().ReportTitle, QStringLiteral("41(2)"));
    EXPECT_EQ(newestDump()["breaks"].toInt(), 2);
    EXPECT_EQ(program->state().CurOfferId, 41);
    EXPECT_EQ(program->state().CurModulId, 2);
    EXPECT_EQ(construction().rows, before.rows);
}

TEST_F(SchemeCommands, AnErrorMarkedModuleRefusesTheOfferSchemesButNotAnotherModulesScheme)
{
    auto& st = program->state();
    const QString vars =
        st.OffersDb->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = 41 AND Modul_id = 3"))
            .toString();
    st.OffersDb->execute(QStringLiteral("UPDATE Modul_propertis SET Variables = ? WHERE Offerta_id = 41 AND Modul_id = 3"),
                         {common::VarSet(QStringLiteral("IsErrors"), 1, vars)});
    for (const char* command : {"mnu_offer_exportScheme", "mnu_sheme_brief", "OfferSchemeObjectsDescription"})
        choose(command);
    EXPECT_TRUE(documents().isEmpty());
    const QString refusal = common::LangText(st, QStringLiteral("Main_form"), 145) + QStringLiteral("41(3); ");
    EXPECT_EQ(logged().filter(refusal).size(), 3) << logged().join('\n').toStdString();
    choose("mnu_Modul_print1");
    EXPECT_EQ(documents().size(), 1);
}

TEST_F(SchemeCommands, TheGenerateWindowsDocumentBoxesAreThere)
{
    program->window().model().runMenuCommand(QStringLiteral("mnuGen"));
    settle();
    auto* w = child<reports::Gen_report_string>("Gen_report_string");
    ASSERT_NE(w, nullptr);
    const model::Construction before = construction();
    reports::GenerateReportsModel& model = w->model();
    for (const char* box : {"CheckIrGlazing", "CheckBlindsDetails", "CheckMosquitoDetails"}) {
        EXPECT_TRUE(model.isAvailable(QLatin1String(box))) << box;
        EXPECT_TRUE(w->box(QLatin1String(box))->isEnabled()) << box;
        EXPECT_TRUE(model.setBox(QLatin1String(box), 1)) << box;
    }
    // The demo offer's glasses are rectangular and it has no blinds or
    // nets: the three documents run and, as the tables say, make no file.
    model.setSelection(QStringLiteral("41"));
    const reports::GenerateRunResult r = model.Gen_Comm_MouseDown();
    settle();
    EXPECT_EQ(r.status, reports::GenerateRunResult::Status::Done) << logged().join('\n').toStdString();
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u',').toStdString();
    // Nothing was made, so nothing is listed as written.
    EXPECT_TRUE(r.written.isEmpty()) << r.written.join(u',').toStdString();
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(program->state().CurModulId, 2);
    EXPECT_EQ(construction().rows, before.rows);
}

// A scheme run that ends at an error leaves its document to the user as far
// as it got, without the end template, and the error line tells why: here
// the report tables cannot be emptied, so no module was written yet.
TEST_F(SchemeCommands, AFailedOfferSchemeLeavesItsDocumentAsFarAsItGot)
{
    const model::Construction before = construction();
    program->state().WorkDb->execute(QStringLiteral("DROP TABLE Report3"));
    ASSERT_NO_FATAL_FAILURE(WorkstationFixture::choose(
        {QStringLiteral("mnu_Offerta"), QStringLiteral("mnu_Print_Offerta"), QStringLiteral("mnu_shemaN"),
         QStringLiteral("mnu_offer_exportScheme")}));
    EXPECT_EQ(logged().filter(QStringLiteral("Error Gen_Report:  - the report tables could not be emptied")).size(), 1)
        << logged().join('\n').toStdString();
    ASSERT_EQ(documents().size(), 1);
    const QJsonObject dump = newestDump();
    EXPECT_EQ(dump["paragraphs"].toArray().first().toString(), "Schemes");
    EXPECT_TRUE(dump["pictures"].toArray().isEmpty());
    for (const QJsonValue& p : dump["paragraphs"].toArray())
        EXPECT_FALSE(p.toString().startsWith(QStringLiteral("Prepared by"))) << "the end template was appended";
    EXPECT_EQ(program->state().CurModulId, 2);
    EXPECT_EQ(construction().rows, before.rows);
}

// The module's documents read the bill of materials its price has just put
// into the report tables. When that price fails, the tables still hold the
// rows of the module as it was priced before: no document is written from
// them, and the message window says why. A brief scheme that the user asks
// not to price is written from the tables as they are.
TEST_F(SchemeCommands, AModuleWhosePriceFailsGetsNoDocument)
{
    auto& st = program->state();
    choose("mnu_Modul_print1");
    ASSERT_EQ(documents().size(), 1) << logged().join('\n').toStdString();
    for (const QString& file : documents())
        QFile::remove(QDir(reports).filePath(file));
    const model::Construction drawn = construction();
    // The report tables can no longer be emptied.
    st.WorkDb->execute(QStringLiteral("DROP TABLE Report15"));
    const struct {
        const char* command;
        int briefAnswer;  // the brief scheme's question: price first?
        bool written;
    } cases[] = {
        {"mnu_Modul_print1", 0, false},
        {"SchemeObjectsDescription", 0, false},
        {"mnu_modul_brief_scheme", ui::vbYes, false},
        {"mnu_modul_brief_scheme", ui::vbNo, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.briefAnswer == ui::vbNo ? " not priced" : ""));
        const qsizetype before = logged().size();
        if (c.briefAnswer)
            dialogs.queueMsgBox(c.briefAnswer);
        WorkstationFixture::choose({QStringLiteral("mnu_modul"), QStringLiteral("mnu_Modul_print"),
                                    QLatin1String(c.command)});
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        const QStringList lines = logged().mid(before);
        EXPECT_EQ(documents().size(), c.written ? 1 : 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter(QStringLiteral("The scheme document was not written: the module could not be priced"))
                      .size(),
                  c.written ? 0 : 1)
            << lines.join('\n').toStdString();
        for (const QString& file : documents())
            QFile::remove(QDir(reports).filePath(file));
        EXPECT_EQ(st.CurModulId, 2);
        EXPECT_EQ(construction().rows, drawn.rows);
    }
}

// A template of the Config folder that is not a document refuses the scheme
// before anything changes: the user's unsaved edit is not stored, the report
// tables keep what they held, and no document is left half-made. The end
// template counts as much as the start one.
TEST_F(SchemeCommands, ADamagedTemplateRefusesTheSchemeBeforeTheEditedModuleIsStored)
{
    auto& st = program->state();
    ASSERT_TRUE(program->moduleStorage().openModule(41, 3));
    settle();
    // The user's edit: a sash drawn into the fixed frame, not saved.
    const size_t rowsBefore = construction().rows.size();
    use(drawing::WINDOW, 611.5, 750);
    ASSERT_GT(construction().rows.size(), rowsBefore);
    const model::Construction edited = construction();

    const QDir config(QDir(st.ProgramFolder).filePath(QStringLiteral("Config")));
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray scheme = bytesOf(config.filePath(QStringLiteral("Scheme.docx")));
    const QByteArray workbook = bytesOf(config.filePath(QStringLiteral("Reports.xlsx")));
    ASSERT_FALSE(scheme.isEmpty());
    ASSERT_FALSE(workbook.isEmpty());
    const struct {
        const char* kind;
        QByteArray bytes;
    } damages[] = {{"text", "Schemes\r\nPrepared by\r\n"},
                   {"empty", ""},
                   {"one line", "Schemes"},
                   {"cut short", scheme.left(scheme.size() / 2)},
                   {"workbook", workbook}};
    for (const char* name : {"Scheme", "SchemeEnd"}) {
        const QString path = config.filePath(QLatin1String(name) + QStringLiteral(".docx"));
        const QByteArray good = bytesOf(path);
        for (const auto& d : damages) {
            for (const char* command : {"mnu_offer_exportScheme", "mnu_Modul_print1"}) {
                SCOPED_TRACE(std::string(name) + " " + d.kind + " " + command);
                {
                    QFile f(path);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    ASSERT_EQ(f.write(d.bytes), d.bytes.size());
                }
                const auto stored = [&st] {
                    return st.OffersDb
                        ->scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 41 AND Modul_id = 3"))
                        .toInt();
                };
                const int storedBefore = stored();
                const QString title = st.ReportTitle;
                const qsizetype before = logged().size();
                QAction* item = program->window().findChild<QAction*>(QLatin1String(command));
                ASSERT_NE(item, nullptr);
                ASSERT_TRUE(item->isEnabled());
                item->trigger();
                settle();
                EXPECT_TRUE(documents().isEmpty());
                for (const QString& file : documents())
                    QFile::remove(QDir(reports).filePath(file));
                const QStringList lines = logged().mid(before);
                EXPECT_EQ(lines.filter(QStringLiteral("The template %1 of the Config folder").arg(QLatin1String(name)))
                              .size(),
                          1)
                    << lines.join(u'\n').toStdString();
                EXPECT_EQ(stored(), storedBefore);
                EXPECT_EQ(st.ReportTitle, title);
                EXPECT_EQ(st.CurModulId, 3);
                EXPECT_EQ(construction().rows, edited.rows);
                EXPECT_TRUE(program->moduleStorage().unsaved());
            }
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(good), good.size());
    }
    // With both templates whole again the scheme is written.
    program->window().findChild<QAction*>(QStringLiteral("mnu_offer_exportScheme"))->trigger();
    settle();
    EXPECT_EQ(documents().size(), 1);
}

// The module's scheme draws the open module's picture with the scheme's own
// dimension style and text size; the chains the drawing window shows stay
// the ones a click on the drawing finds, and a typed dimension is read in
// the drawing's own style. Drawing style 2 (chain and overall, chosen on the
// status bar) under a scheme in style 1: the chain's middle segment, which
// the scheme does not have, is still clicked, and as it ends at the outline
// its start, the mullion, moves.
// A module whose text ends at an error keeps what its passes wrote before
// it: the frames text and the hardware tables stand when the beams fail.
TEST_F(SchemeCommands, ASchemeThatFailsAtTheBeamsKeepsTheFramesAndTheirHardware)
{
    auto& st = program->state();
    ASSERT_TRUE(importCommands(mullionWindowOffer(58)));
    ASSERT_TRUE(program->moduleStorage().openModule(58, 1));
    settle();
    // An exchanged module whose mullion names a parent that is not there.
    ASSERT_TRUE(session().runner().run(QStringLiteral("Broken parent"), [](model::ConstructionEditor& ed) {
        for (auto& [id, e] : ed.construction().rows)
            if (e.Typ == model::TypBeam)
                e.Master_Id = 99;
    }));
    st.ViewMode = 2;
    session().state().ViewMode = 2;
    struct Case {
        const char* command;
        const char* name;
    };
    for (const Case& c : {Case{"mnu_Modul_print1", "Print_Schema2"}, Case{"mnu_modul_brief_scheme", "Print_SchemaBrief"}}) {
        SCOPED_TRACE(c.command);
        const qsizetype before = logged().size();
        if (QLatin1String(c.command) == "mnu_modul_brief_scheme")
            dialogs.queueMsgBox(ui::vbYes);
        WorkstationFixture::choose({QStringLiteral("mnu_modul"), QStringLiteral("mnu_Modul_print"),
                                    QLatin1String(c.command)});
        EXPECT_EQ(logged().mid(before).filter(QStringLiteral("Error %1: ").arg(QLatin1String(c.name))).size(), 1)
            << logged().mid(before).join('\n').toStdString();
        EXPECT_EQ(st.ViewMode, 2);
        const QJsonObject dump = newestDump();
        const QJsonArray texts = dump["texts"].toArray();
        // The module table and one hardware table for each sash.
        ASSERT_EQ(texts.size(), 3);
        const QJsonArray module = texts[0].toArray();
        ASSERT_EQ(module.size(), 6);
        EXPECT_TRUE(module[2].toArray()[0].toString().contains(QStringLiteral("No: 2"))) << "the frames text";
        EXPECT_TRUE(module[2].toArray()[0].toString().contains(QStringLiteral("1273mm x 1437 mm")));
        for (int row : {3, 4})
            EXPECT_TRUE(module[row].toArray()[0].toString().isEmpty()) << row;
        for (int t : {1, 2})
            EXPECT_TRUE(texts[t].toArray()[1].toArray()[0].toString().contains(QStringLiteral("TT-1W"))) << t;
        EXPECT_EQ(dump["breaks"].toInt(), 0);
        for (const QString& file : documents())
            QFile::remove(QDir(reports).filePath(file));
    }
}

TEST_F(SchemeCommands, TheSchemeLeavesTheDrawingsChainsToBeClicked)
{
    ASSERT_TRUE(importCommands(mullionWindowOffer(43)));
    ASSERT_TRUE(program->moduleStorage().openModule(43, 1));
    settle();
    auto* dims = program->window().statusBarTop()->findChild<QToolButton*>(QStringLiteral("StatusBarTopPanel9"));
    ASSERT_NE(dims, nullptr);
    click(dims);
    ASSERT_EQ(session().state().dimFlags.Draw_Dimensions, 2);
    ASSERT_EQ(session().state().dimFlags.Scheme_Dimensions, 1);
    int32_t mullion = 0;
    for (const auto& [id, e] : construction().rows)
        if (e.subtyp == model::SubBeamV)
            mullion = id;
    ASSERT_GT(mullion, 0);
    // Row 1 of the width chain: 0 to 612, then 612 to 1273.
    const QList<drawing::DimEdge> shown = session().state().dimEdges.X;
    ASSERT_EQ(shown.size(), 3);
    const drawing::DimEdge segment = shown[1];
    ASSERT_EQ(segment.Prev_Id, mullion);
    ASSERT_EQ(segment.Pos - segment.Prev_Pos, 661);

    choose("mnu_Modul_print1");
    ASSERT_EQ(documents().size(), 1) << logged().join('\n').toStdString();
    EXPECT_EQ(session().state().dimEdges.X, shown) << "the scheme's chains are not the drawing's";

    clickAt((segment.Text_x1 + segment.Text_x2) / 2.0, (segment.Text_y1 + segment.Text_y2) / 2.0);
    QLineEdit* box = form()->dimText();
    ASSERT_TRUE(box->isVisible()) << "the segment the drawing shows is found";
    EXPECT_EQ(box->text(), QStringLiteral("661"));
    for (QChar ch : QStringLiteral("300"))
        key(box, ch.unicode(), QString(ch));
    key(box, Qt::Key_Return, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(construction().at(mullion).X_up, 973) << "the segment up to 1273 is 300 long";
}

// A new user's first window, drawn and not saved yet: its offer has no
// stored module, and the module's schemes are written all the same, with
// the module's picture and its frames, and no error line.
class FirstModuleScheme : public WorkstationFixture {};

TEST_F(FirstModuleScheme, TheSchemesOfAFirstUnsavedModuleHoldTheModule)
{
    auto& st = program->state();
    newModule("1273", "1437");
    use(drawing::FRAME, 636, 718);
    use(drawing::WINDOW, 636, 718);
    ASSERT_GT(st.CurOfferId, 0);
    ASSERT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"),
                                  {st.CurOfferId})
                  .toInt(),
              0);
    const QDir reports(QDir(st.ProgramFolder).filePath(QStringLiteral("Reports")));
    for (const char* command : {"mnu_Modul_print1", "mnu_modul_brief_scheme", "SchemeObjectsDescription"}) {
        SCOPED_TRACE(command);
        const qsizetype before = logged().size();
        if (QLatin1String(command) == "mnu_modul_brief_scheme")
            dialogs.queueMsgBox(ui::vbYes);
        program->window().findChild<QAction*>(QLatin1String(command))->trigger();
        settle();
        const QStringList files = reports.entryList({QStringLiteral("*.docx")}, QDir::Files);
        ASSERT_EQ(files.size(), 1);
        QString error;
        const QJsonObject dump = vx::test::independentDump(kDocxShape, reports.filePath(files.first()), &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        const QJsonArray tables = dump["pictures"].toArray();
        ASSERT_FALSE(tables.isEmpty());
        EXPECT_EQ(tables[0].toArray()[0].toArray()[0].toInt(), 1) << "the module's picture";
        QString all;
        for (const QJsonValue& t : dump["texts"].toArray())
            for (const QJsonValue& row : t.toArray())
                for (const QJsonValue& cell : row.toArray())
                    all += cell.toString() + u'\n';
        EXPECT_TRUE(all.contains(QStringLiteral("1273mm x 1437 mm"))) << all.toStdString();
        // The message window's newest lines come first.
        const QStringList lines = logged().mid(0, logged().size() - before);
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith(QLatin1String("Notice"))) << line.toStdString();
        QFile::remove(reports.filePath(files.first()));
    }
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ?"),
                                  {st.CurOfferId})
                  .toInt(),
              0);
}

}  // namespace
}  // namespace vx::shell::test
