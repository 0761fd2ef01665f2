// Module storage through the workstation: Module > New in its dialog, a frame
// drawn with the mouse, the recovery copy after the release, Module > Save
// into the offers database, the open the open dialog calls, and the module
// brought back at the next start after the program ended without its
// shutdown.

#include "workstation_fixture.h"

#include "drawing/Add_Obj_Form.h"
#include "drawing/Draw_Form.h"
#include "drawing/New_Modul_Form.h"
#include "drawing/drawing_session.h"
#include "drawing/tools_palette.h"
#include "common/language_texts.h"
#include "geometry/working_session.h"
#include "model/edit_context.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QMdiSubWindow>
#include "shell/Main_form.h"
#include "shell/drawing_workbench.h"
#include "shell/module_storage_shell.h"
#include "shell/status_bars.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class ModuleStorageShellTest : public WorkstationFixture {
protected:
    void drawFrame()
    {
        vx::model::EditContext& e = session().edit();
        e.ModeTab = vx::model::ModeManual;
        e.DBCombo_Frame = QStringLiteral("VF7001");
        ASSERT_NE(palette(), nullptr);
        ASSERT_NE(form(), nullptr);
        use(vx::drawing::FRAME, 600, 750);
    }
    int count(vx::db::Database& db, const char* sql) { return db.scalar(QString::fromLatin1(sql)).toInt(); }
    // A mullion at 600 in the frame drawn by drawFrame.
    void drawMullion()
    {
        session().edit().DBCombo_Beam = QStringLiteral("VM7201");
        type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("600"));
        click(palette()->button(vx::drawing::V_BEAM));
        clickAt(600, 750);
    }
    void press(int panel)
    {
        click(program->window().topPanel(panel));
        settle();
    }
    const vx::model::Construction::Rows& rows() { return session().construction().rows; }
};

TEST_F(ModuleStorageShellTest, NewDrawSaveOpenAndComeBackAfterACrash)
{
    auto& st = program->state();
    newModule("1200", "1500");
    ASSERT_EQ(st.CurModulId, 1);
    const int32_t offer = st.CurOfferId;
    ModuleStorageShell& storage = program->moduleStorage();
    EXPECT_EQ(storage.session().record.shape.width, 1200);
    EXPECT_EQ(storage.session().record.Modul_Count, 1);
    // The new module's first recovery copy.
    EXPECT_EQ(count(*st.WorkDb, "SELECT COUNT(*) FROM Modul_propertis"), 1);

    drawFrame();
    ASSERT_EQ(session().construction().size(), 3);
    EXPECT_TRUE(storage.changed());
    // The release wrote the copy: its counter follows the new rows.
    EXPECT_EQ(st.WorkDb->scalar(QStringLiteral("SELECT Id_Counter FROM Modul_propertis")).toInt(), 4);

    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    EXPECT_FALSE(storage.changed());
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = ? AND Modul_id = 1"), {offer}).toInt(), 3);
    EXPECT_EQ(count(*st.OffersDb, "SELECT COUNT(*) FROM Modul_propertis"), 1);
    EXPECT_EQ(count(*st.OffersDb, "SELECT COUNT(*) FROM Offerta_propertis"), 1);
    EXPECT_EQ(count(*st.WorkDb, "SELECT COUNT(*) FROM ErrorLog WHERE Message = 'OK'"), 1);
    // The statistics text is the module's description: its profile system and profile.
    const QString statinfo =
        st.OffersDb->scalar(QStringLiteral("SELECT statinfo FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = 1"), {offer})
            .toString();
    EXPECT_TRUE(statinfo.contains(QStringLiteral(" VX70:\n"))) << statinfo.toStdString();
    EXPECT_TRUE(statinfo.contains(QStringLiteral("VF7001 - Frame 70 mm, 5 chambers\n"))) << statinfo.toStdString();

    // Another new module, then the first opened again as the open dialog does.
    newModule("900", "600");
    ASSERT_EQ(st.CurModulId, 2);
    ASSERT_TRUE(storage.openModule(offer, 1));
    EXPECT_EQ(st.CurModulId, 1);
    EXPECT_EQ(session().construction().size(), 3);
    EXPECT_EQ(session().geometry().module.width, 1200);
    EXPECT_EQ(session().working().snapshots().UndoCount, 0);

    // The program ends without its shutdown; the next start brings the module back.
    drawFrame();  // a click on the frame selects it; the copy is written again
    const auto rows = session().construction().rows;
    program.reset();
    ASSERT_EQ(start(), StartOutcome::Loaded);
    // The program shows its window right after the start-up.
    program->window().show();
    program->window().resize(1600, 1000);
    settle();
    EXPECT_EQ(program->state().CurOfferId, offer);
    EXPECT_EQ(program->state().CurModulId, 1);
    EXPECT_EQ(program->drawingWorkbench().session()->construction().rows.size(), rows.size());
    EXPECT_EQ(program->moduleStorage().session().record.shape.height, 1500);

    // The brought-back drawing fits its window and stands beside the
    // palette, the options panel and the module information.
    auto* form = dynamic_cast<vx::drawing::Draw_Form*>(program->childWindow(QStringLiteral("Draw_Form")));
    ASSERT_NE(form, nullptr);
    const double scale = program->drawingWorkbench().session()->state().DrawScale;
    EXPECT_LE(1200 * scale, form->width() * 15);  // the scale is in twips per millimetre
    EXPECT_LE(1500 * scale, form->height() * 15);
    auto* drawSub = dynamic_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(drawSub, nullptr);
    for (const char* name : {"InfoForm", "Add_Obj_Form", "Eval_obj_Form"}) {
        QWidget* w = program->childWindow(QString::fromLatin1(name));
        auto* sub = w ? dynamic_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        if (sub && sub->isVisible()) {
            EXPECT_FALSE(drawSub->geometry().intersects(sub->geometry())) << name;
        }
    }
}

// A save the offers database refuses is told of in a box and leaves the
// drawing marked unsaved, the step's name kept for the event log; a save
// that stores clears the mark, and Module > New then does not ask about the
// module just saved.
TEST_F(ModuleStorageShellTest, AFailedSaveIsToldAndTheDrawingStaysMarkedUnsaved)
{
    auto& st = program->state();
    newModule("1200", "1500");
    ModuleStorageShell& storage = program->moduleStorage();
    drawFrame();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(storage.unsaved());
    EXPECT_TRUE(form()->isWindowModified());

    st.OffersDb->execute(QStringLiteral(
        "CREATE TRIGGER full_disk BEFORE INSERT ON Main BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    dialogs.calls.clear();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    const QString notSaved = mainText(program->context(), 162);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(notSaved)) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("disk is full"))) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].endsWith(mainText(program->context(), 163)));
    EXPECT_TRUE(storage.unsaved());
    EXPECT_TRUE(form()->isWindowModified());
    ASSERT_FALSE(logged().isEmpty());
    EXPECT_TRUE(logged().first().contains(notSaved)) << logged().first().toStdString();
    EXPECT_FALSE(logged().first().contains(QStringLiteral("Modul_save"))) << logged().first().toStdString();
    EXPECT_EQ(st.WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE Message LIKE ?"),
                                {QStringLiteral("%(Modul_save)")})
                  .toInt(),
              1);

    st.OffersDb->execute(QStringLiteral("DROP TRIGGER full_disk"));
    dialogs.calls.clear();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_FALSE(storage.unsaved());
    EXPECT_FALSE(form()->isWindowModified());

    newModule("900", "600");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(st.CurModulId, 2);
    // The new module is not stored yet: the next new one asks about it.
    program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
    settle();
    EXPECT_EQ(messages(), QStringList{mainText(program->context(), 75)});
}

// A frame placed, a mullion put into it, and the program ended without its
// shutdown: at the next start Undo and Redo walk the same steps as before.
TEST_F(ModuleStorageShellTest, UndoAndRedoAfterARestartWalkTheStepsTakenBefore)
{
    newModule("1200", "1500");
    const auto bare = rows();
    drawFrame();
    const auto framed = rows();
    drawMullion();
    const auto divided = rows();
    ASSERT_TRUE(bare != framed && framed != divided);

    restart();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(rows() == divided);
    press(StatusBarTopModel::PanelUndo);
    EXPECT_TRUE(rows() == framed) << "the first undo gives the frame back";
    press(StatusBarTopModel::PanelRedo);
    EXPECT_TRUE(rows() == divided) << "redo gives the mullion back";
    press(StatusBarTopModel::PanelUndo);
    press(StatusBarTopModel::PanelUndo);
    EXPECT_TRUE(rows() == bare);
}

// A step whose recovery copy lost its settings (the settings file could not
// be written) still comes back with its undo step after a restart.
TEST_F(ModuleStorageShellTest, AFrameDrawnOnAFullSettingsDiskCanBeUndoneAfterARestart)
{
    newModule("1200", "1500");
    const auto bare = rows();
    const QString settingsFile = folder.settingsPath();
    const QString aside = settingsFile + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(settingsFile, aside));
    ASSERT_TRUE(QDir().mkpath(settingsFile));
    drawFrame();
    const auto framed = rows();
    ASSERT_TRUE(QDir(settingsFile).removeRecursively());
    ASSERT_TRUE(QFile::rename(aside, settingsFile));

    restart();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(rows() == framed);
    press(StatusBarTopModel::PanelUndo);
    EXPECT_TRUE(rows() == bare) << "the frame is undone";
    press(StatusBarTopModel::PanelRedo);
    EXPECT_TRUE(rows() == framed);
}

}  // namespace

// The restore at the next start recalculates the rows the copy holds; when
// the recalculated rows cannot be stored, the failure is told and the
// drawing keeps the rows Working_table holds, so that the next command's
// undo snapshot is of the module shown.
TEST_F(ModuleStorageShellTest, ARestoreWhoseRecalculationCannotBeStoredIsToldAndKeepsTheStoredRows)
{
    newModule("1200", "1500");
    drawFrame();
    program.reset();
    {
        auto work = vx::db::Database::open(folder.filePath(QStringLiteral("Zova2017.mdb")));
        // A value the recalculation gives again, and a table that takes no change.
        work->execute(QStringLiteral("UPDATE Working_table SET Real_x_down = Real_x_down + 7 WHERE Id = 2"));
        for (const char* change : {"INSERT", "UPDATE", "DELETE"})
            work->execute(QStringLiteral("CREATE TRIGGER full_disk_%1 BEFORE %1 ON Working_table BEGIN "
                                         "SELECT RAISE(ABORT, 'database or disk is full'); END")
                              .arg(QLatin1String(change)));
    }
    ASSERT_EQ(start(), StartOutcome::Loaded);
    program->window().show();
    settle();
    vx::model::Construction stored;
    vx::model::loadWorkingTable(*program->state().WorkDb, stored);
    EXPECT_TRUE(rows() == stored.rows) << "the drawing holds other rows than Working_table";
    EXPECT_EQ(program->state().CurModulId, 1);
    bool told = false;
    for (const QString& line : logged())
        told = told || (line.contains(QStringLiteral("Modul_propertis_Recovery_load")) && line.contains(QStringLiteral("full")));
    EXPECT_TRUE(told) << logged().join(u'\n').toStdString();
}

// A stored module opened and brought back after the program ended without
// its shutdown (as Admin > Options ends it) keeps its offer's date of
// change: the offer window shows it as it did before.
// Whether the module was opened again after its save or the restart comes
// straight after the save of a new offer.
class ModuleBroughtBack : public ModuleStorageShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ModuleBroughtBack, KeepsItsOffersDateOfChange)
{
    newModule("1100", "1300");
    drawFrame();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    auto& st = program->state();
    if (GetParam()) {
        ASSERT_TRUE(program->moduleStorage().openModule(st.CurOfferId, st.CurModulId));
        settle();
    }
    const QString changed =
        st.OffersDb->scalar(QStringLiteral("SELECT moddate FROM Offerta_propertis WHERE Offerta_id = ?"), {st.CurOfferId})
            .toString();
    ASSERT_FALSE(changed.isEmpty());
    const auto shownDate = [this] {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Offerta_Propertis"));
        settle();
        QWidget* w = program->childWindow(QStringLiteral("Propertis_Offerta_Form"));
        auto* label = w ? w->findChild<QLabel*>(QStringLiteral("Label2")) : nullptr;
        return label ? label->text() : QStringLiteral("<no offer window>");
    };
    const QString before = shownDate();
    EXPECT_TRUE(before.endsWith(changed)) << before.toStdString();

    restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(shownDate().toStdString(), before.toStdString());
}

INSTANTIATE_TEST_SUITE_P(AfterItsSave, ModuleBroughtBack, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "OpenedAgain" : "StraightAfter"; });

namespace {

// Every column of the offer's and the module's rows, as stored.
QString storedRows(vx::db::Database& db, int32_t offer)
{
    QStringList out;
    for (const char* table : {"Offerta_propertis", "Modul_propertis"}) {
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE Offerta_id = ?").arg(QLatin1String(table)),
                                   vx::db::RecordsetType::Snapshot, {offer});
        for (; !rs->eof(); rs->moveNext())
            for (int i = 0; i < rs->fieldCount(); ++i)
                out << QLatin1String(table) + u'.' + rs->fieldName(i) + u'=' +
                           (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->value(i).toString());
    }
    return out.join(u'\n');
}

// A stored offer row as another installation or an older version wrote it,
// opened one day and saved with no edit the next day, after a restart or in
// the same session: the Save writes no byte of the offer or of the module.
class UneditedSaveNextDay : public ModuleStorageShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UneditedSaveNextDay, WritesNoByteOfAStoredOfferRow)
{
    QDateTime day(QDate(2026, 3, 17), QTime(9, 41, 7));
    program->state().clock = [&day] { return day; };
    newModule("1273", "1437");
    drawFrame();
    drawMullion();
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    auto& st = program->state();
    const int32_t offer = st.CurOfferId, module = st.CurModulId;
    const char* edits[] = {
        "UPDATE Offerta_propertis SET comment = NULL, Comment_add_money = NULL, Client_name = 'Müller'",
        "UPDATE Offerta_propertis SET Variables = replace(Variables, 'Offerta_Earnest=', 'Other_key=')",
        "UPDATE Offerta_propertis SET Variables = Variables || char(13) || char(10) || 'Own_note=kept'",
        "UPDATE Offerta_propertis SET Formula = 'Some other'",
        "UPDATE Offerta_propertis SET lock_flag = 0, operations = 'x', del_flag = 0",
    };
    for (const char* sql : edits)
        st.OffersDb->execute(QString::fromUtf8(sql));
    ASSERT_TRUE(program->moduleStorage().openModule(offer, module));
    settle();
    const QString before = storedRows(*st.OffersDb, offer);

    if (GetParam()) {
        restart();
        ASSERT_FALSE(HasFatalFailure());
    }
    day = QDateTime(QDate(2026, 3, 18), QTime(11, 5, 31));
    program->state().clock = [&day] { return day; };
    ASSERT_EQ(program->state().CurOfferId, offer);
    program->window().model().runMenuCommand(QStringLiteral("mnu_Modul_Save"));
    settle();
    const QStringList was = before.split(u'\n'), now = storedRows(*program->state().OffersDb, offer).split(u'\n');
    QStringList changed;
    for (int i = 0; i < std::max(was.size(), now.size()); ++i)
        if (was.value(i) != now.value(i))
            changed << was.value(i) + QStringLiteral(" -> ") + now.value(i);
    EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(OfferRow, UneditedSaveNextDay, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "AfterARestart" : "InTheSameSession"; });

}  // namespace
