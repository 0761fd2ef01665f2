/*
 * Exercises the event log's model and window against a real temporary ErrorLog table. Events are
 * inserted by SQL, the model or form reads them, and the tests then check the exported file, the
 * purge or the rows on screen. Failures are looked for in the message log's debug form, since a
 * failed reload or export reports there and returns an empty result. The export tests open the
 * finished file again with a reader, and a recording opener shows which path would have been
 * opened for the user.
 */
#include "common/common_fixture.h"
#include "common/office/event_log/ErrorLogForm.h"
#include "support/independent_reader.h"
#include "platform/office/workbook_io.h"
#include "platform/system/system_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QJsonArray>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vx::common;

namespace {

// The common fixture is a base, so its constructor has finished, databases and log included,
// before this one adds to them. Test bodies use its members directly.
class EventLogViewer : public ::testing::Test, protected vx::test::CommonFixture {
protected:
    EventLogViewer()
    {
        // Message numbers and English captions of the window. Each row also gets an L1 text, so a
        // test can switch the language and tell the two apart.
        const char* texts[][2] = {{"1", "Error Log"}, {"2", "Message"}, {"3", "Date"}, {"4", "Offer"},
                                  {"5", "Module"},    {"6", "Object"},  {"7", "Action"}};
        for (const auto& t : texts)
            vx::test::addLanguageRow(*state.LangDb, QStringLiteral("ErrorLogForm"), QString::fromLatin1(t[0]).toInt(),
                                     {QString::fromLatin1(t[1]), QStringLiteral("Журнал %1").arg(QLatin1String(t[0]))});
        // The fixture built its texts before these rows were added, so they are built again.
        state.LangTexts = std::make_shared<LanguageTexts>(*state.LangDb);
        office.programFolder = folder.path();
        // Only the path is set. The folder does not exist yet, which lets a test see whether an
        // export created it.
        office.reportsFolder = folder.filePath(QStringLiteral("Reports"));
        office.opener = &opener;
    }

    // Inserts past the message log, so the date can be chosen freely. The fixed values return in
    // the export test: action in C2, offer 3 in D2, module 7 in E2 and object 2.5 in F2.
    void addEvent(const QDateTime& when, const QString& message, int offer = 3)
    {
        state.WorkDb->execute(QStringLiteral("INSERT INTO ErrorLog (evdate, evaction, evoffer, evmodule, evobjectid, "
                                             "Message) VALUES (?, ?, ?, ?, ?, ?)"),
                              {when, QStringLiteral("Save - 12"), offer, 7, 2.5, message});
    }

    // Copies the debug form's lines, the place where the model's failures become visible.
    QStringList errorsLogged() const
    {
        QStringList out;
        for (const QString& l : log->debugForm().lines())
            out << l;
        return out;
    }

    OfficeContext office;
    vx::sys::RecordingOpener opener;
};

// With no rows the export stops before it touches the disk: no path, no opened file, not even the
// reports folder. The purge must also cope with an empty table.
TEST_F(EventLogViewer, AnEmptyTableExportsNothingAndOkChangesNothing)
{
    ErrorLogModel model(state, *log, office);
    model.reload();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.exportToWorkbook().isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(QDir(office.reportsFolder).exists());
    model.purge();
    EXPECT_EQ(eventRows(), 0);
}

TEST_F(EventLogViewer, ExportWritesTheRowsUnderAnEnglishHeader)
{
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 30, 5));
    addEvent(when, QStringLiteral("first problem"));
    // The CR LF pair should arrive in the sheet as a single LF, as G3 shows below.
    addEvent(when.addSecs(60), QStringLiteral("second\r\nproblem"));
    state.LangIndex = 1;   // a translated window; the export's header stays English
    state.LangTexts = std::make_shared<LanguageTexts>(*state.LangDb);
    // Kind 1 gives an .xlsx and kind 0 an .ods. Both must carry the same cells, so the checks are
    // shared and only the dump script differs.
    for (int16_t kind : {1, 0}) {
        office.CurOfficeKind = kind;
        ErrorLogModel model(state, *log, office);
        model.reload();
        ASSERT_EQ(model.rowCount(), 2);
        const QString path = model.exportToWorkbook();
        ASSERT_FALSE(path.isEmpty()) << errorsLogged().join(u'\n').toStdString();
        EXPECT_EQ(opener.opened.last(), path);
        QString error;
        const QJsonObject dump =
            vx::test::independentDump(kind ? vx::test::kXlsxDump : vx::test::kOdsDump, path, &error);
        const QJsonArray sheets = dump[QStringLiteral("sheets")].toArray();
        ASSERT_FALSE(sheets.isEmpty()) << error.toStdString();
        const QJsonObject first = sheets[0].toObject();
        // The sheet is named after the window's caption in cleaned form, where a space becomes an
        // underscore: Error Log would give Error_Log.
        EXPECT_EQ(first[QStringLiteral("name")].toString(), CleanSheetName(model.windowCaption()));
        const QJsonObject cells = first[QStringLiteral("cells")].toObject();
        auto v = [&](const char* ref) { return cells[QLatin1String(ref)].toObject()[QStringLiteral("v")].toString(); };
        EXPECT_EQ(v("A1"), QStringLiteral("ID"));
        EXPECT_EQ(v("G1"), QStringLiteral("Message"));
        EXPECT_EQ(v("B2"), vx::vb::dateTimeText(when));
        EXPECT_EQ(v("C2"), QStringLiteral("Save - 12"));
        // The ids, the offer, the module and the object are number cells.
        auto number = [&](const char* ref) {
            // A number stored as text, or a missing cell, gives -1 and fails the comparison.
            // Converting the text would hide a wrong cell type.
            const QJsonValue n = cells[QLatin1String(ref)].toObject()[QStringLiteral("v")];
            return n.isDouble() ? n.toDouble() : -1.0;
        };
        // The counter's start belongs to the database, so only a positive id is required.
        EXPECT_GE(number("A2"), 1);
        EXPECT_EQ(number("D2"), 3);
        EXPECT_EQ(number("E2"), 7);
        EXPECT_EQ(number("F2"), 2.5);
        EXPECT_EQ(v("G2"), QStringLiteral("first problem"));
        EXPECT_EQ(v("G3"), QStringLiteral("second\nproblem"));
    }
}

// Row numbers must not be held in 16 bits, whose largest signed value is 32767. The test writes
// 32770 events plus the header to get past it.
TEST_F(EventLogViewer, ExportGoesPastRow32767)
{
    {
        // One transaction around the inserts saves a separate commit for each of the 32770 rows.
        auto tx = state.WorkDb->transaction();
        const QDateTime when = QDateTime::currentDateTime();
        for (int i = 0; i < 32770; ++i)
            addEvent(when, QStringLiteral("event %1").arg(i));
        tx.commit();
    }
    ErrorLogModel model(state, *log, office);
    model.reload();
    const QString path = model.exportToWorkbook();
    ASSERT_FALSE(path.isEmpty()) << errorsLogged().join(u'\n').toStdString();
    const vx::office::Workbook back = vx::office::loadWorkbook(path);
    // Rows count from 0 and the header takes row 0, so event i stands in row i + 1: the last one,
    // 32769, in row 32770. Column 6 is Message.
    EXPECT_EQ(back.sheet(0).value(32770, 6).toString(), QStringLiteral("event 32769"));
    EXPECT_EQ(back.sheet(0).lastRow(), 32770);
}

TEST_F(EventLogViewer, WithoutLanguageTextsTheExportSheetTakesTheDesignCaption)
{
    // Emptying the table and building the texts anew leaves the window without any caption from
    // the database, so the name must come from the form's built-in one.
    state.LangDb->execute(QStringLiteral("DELETE FROM Languages"));
    state.LangTexts = std::make_shared<LanguageTexts>(*state.LangDb);
    addEvent(QDateTime::currentDateTime(), QStringLiteral("x"));
    ErrorLogModel model(state, *log, office);
    model.reload();
    const QString path = model.exportToWorkbook();
    ASSERT_FALSE(path.isEmpty());
    // Missing texts are a normal state for the export and must not be logged as errors.
    EXPECT_TRUE(errorsLogged().isEmpty()) << errorsLogged().join(u'\n').toStdString();
    EXPECT_EQ(vx::office::loadWorkbook(path).sheet(0).name(), QStringLiteral("Error_Log"));
}

TEST_F(EventLogViewer, ATableThatCannotBeReadIsLogged)
{
    // Makes the read fail inside reload. The model has to catch that, stay empty and log it,
    // because reload gives its caller no result to test.
    state.WorkDb->execute(QStringLiteral("DROP TABLE ErrorLog"));
    ErrorLogModel model(state, *log, office);
    model.reload();
    EXPECT_EQ(model.rowCount(), 0);
    const QStringList lines = errorsLogged();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains(QStringLiteral("Error Form_Load:  - "))) << lines.first().toStdString();
}

TEST_F(EventLogViewer, AFailedExportIsLogged)
{
    addEvent(QDateTime::currentDateTime(), QStringLiteral("x"));
    // An empty folder path makes the export fail while the reload still works, so the first logged
    // line belongs to the export.
    office.reportsFolder.clear();
    ErrorLogModel model(state, *log, office);
    model.reload();
    EXPECT_TRUE(model.exportToWorkbook().isEmpty());
    const QStringList lines = errorsLogged();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains(QStringLiteral("Error Com_Print_Click - No reports folder is set")))
        << lines.first().toStdString();
}

TEST_F(EventLogViewer, TheWindowShowsRowsRereadsThemAndPurgesOnOk)
{
    // Eight days and one day lie on either side of the purge's age limit, so OK must remove the
    // first row and keep the second.
    const QDateTime now = QDateTime::currentDateTime();
    addEvent(now.addDays(-8), QStringLiteral("old"));
    addEvent(now.addDays(-1), QStringLiteral("recent"));
    // Set before the form is built, as the tooltips are checked right after its construction.
    state.ShowTooltips = false;
    ErrorLogForm form(state, *log, office);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Error Log"));
    // The grid heads its first column N, while the exported sheet writes ID there.
    EXPECT_EQ(form.DBGrid1()->horizontalHeaderItem(0)->text(), QStringLiteral("N"));
    EXPECT_EQ(form.DBGrid1()->horizontalHeaderItem(2)->text(), QStringLiteral("Action"));
    EXPECT_EQ(form.DBGrid1()->horizontalHeaderItem(6)->text(), QStringLiteral("Message"));
    for (QWidget* w : form.findChildren<QWidget*>())
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();
    // The constructor has already read the table; no refresh was needed for these two rows.
    EXPECT_EQ(form.DBGrid1()->rowCount(), 2);
    EXPECT_EQ(form.DBGrid1()->item(1, 6)->text(), QStringLiteral("recent"));

    addEvent(now, QStringLiteral("logged while open"));
    form.refresh();
    EXPECT_EQ(form.DBGrid1()->rowCount(), 3);

    // The purge works through the program's event cursor, which the start-up
    // opens after the rows above existed.
    state.ErrorLogRs = state.WorkDb->openRecordset(QStringLiteral("ErrorLog"), vx::db::RecordsetType::Dynaset);
    // Shown first, so that the later check for a hidden window proves that OK closed it.
    form.show();
    form.OK_Command()->click();
    EXPECT_FALSE(form.isVisible());
    // Three rows less the one eight days old leaves two. The next query makes sure it was the
    // right one.
    EXPECT_EQ(eventRows(), 2) << "the week-old row is gone";
    EXPECT_EQ(state.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE Message = 'old'")).toInt(), 0);
}

}  // namespace

namespace {

// As the main window shows it: a sub-window of the work area beside another.
TEST_F(EventLogViewer, InTheWorkAreaItRereadsOnActivationAndOkClosesItsFrame)
{
    // Follows the form inside a work area, where being activated again takes the place of an
    // explicit refresh. The new event is added while another sub-window is active, so the row
    // count stays at 1 until the form's frame gets the focus back.
    addEvent(QDateTime::currentDateTime(), QStringLiteral("first"));
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // The area's sub-window takes ownership of the form, so the test never deletes it. The form's
    // own flags decide the frame's buttons.
    QMdiSubWindow* sub = area.addSubWindow(new ErrorLogForm(state, *log, office), ErrorLogForm::kWindowFlags);
    EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    sub->show();
    QMdiSubWindow* other = area.addSubWindow(new QWidget, Qt::SubWindow);
    other->show();
    auto* form = static_cast<ErrorLogForm*>(sub->widget());
    // Activation must be a real change: if the form's frame were still active, setting it active
    // again would signal nothing.
    area.setActiveSubWindow(other);
    addEvent(QDateTime::currentDateTime(), QStringLiteral("logged while open"));
    EXPECT_EQ(form->DBGrid1()->rowCount(), 1);
    area.setActiveSubWindow(sub);
    EXPECT_EQ(form->DBGrid1()->rowCount(), 2) << "activation reads the table again";

    // QPointer turns null when the frame is deleted, so the check below stays valid whether OK
    // deletes the frame or only hides it.
    QPointer<QMdiSubWindow> frame = sub;
    form->OK_Command()->click();
    // Deferred deletions wait for an event loop, and none runs here. Sending them by hand carries
    // them out before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!frame || !frame->isVisible()) << "OK unloads the window, frame and all";
}

}  // namespace
