// The optimisation window through the workstation: the Optimization menu
// loads it afresh over the program's one model, a run holds every input but
// Stop, and closing saves the settings.

#include "workstation_fixture.h"

#include "common/language_texts.h"
#include "production/optimisation/optima_model.h"
#include "production/optimisation/optima_window_controller.h"
#include "platform/vb/vb_number.h"
#include "platform/db/recordset.h"
#include "shell/Optima_l_Form.h"
#include "shell/report_run_shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTableWidget>
#include <QToolButton>

namespace vx::shell::test {

using vx::production::OptimaModel;
using vx::production::OptimaRunResult;
using vx::production::OptimaRunStatus;

class OptimaWindowShell : public WorkstationFixture {
protected:
    Optima_l_Form* form() { return child<Optima_l_Form>("Optima_l_Form"); }
    template <class T>
    T* control(const char* name)
    {
        return form() ? form()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    void openFromMenu()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuOptima"));
        settle();
    }
    void closeWindow()
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(form()->parentWidget());
        ASSERT_NE(sub, nullptr);
        sub->close();
        settle();
    }
    // Opens the cell's editor and types over its text; the editor stays open.
    ::testing::AssertionResult typeInCell(QTableWidget* grid, int row, int column, const QString& text)
    {
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        settle();
        QWidget* editor = QApplication::focusWidget();
        if (!qobject_cast<QLineEdit*>(editor))
            return ::testing::AssertionFailure() << "no cell editor has the keyboard";
        key(editor, Qt::Key_A, QString(), Qt::ControlModifier);
        for (QChar c : text)
            key(editor, c.unicode(), QString(c));
        settle();
        return ::testing::AssertionSuccess();
    }
    // The demo window of 1273 x 1437 with a mullion at 611,5 priced as offer
    // 66, then this window opened by its menu.
    void openOnTheMullionWindow()
    {
        ASSERT_TRUE(importCommands(mullionWindowOffer(66)));
        const auto bill = program->reportRun().Gen_Report(QStringLiteral("66"), 2, 0, -1, 0, {}, {});
        settle();
        ASSERT_EQ(bill.status, vx::reports::GenReportResult::Status::Completed) << bill.reason.toStdString();
        openFromMenu();
        ASSERT_NE(form(), nullptr);
    }
    void billOfMaterials()
    {
        program->state().WorkDb->execute(QStringLiteral(
            "INSERT INTO Report1 (s0, s2, s3, a0, A1, A2, A5, a23, a25) VALUES "
            "('70-1', 'line', '1/1/1/Left', 1.2, 45, 45, 2, 0, 0), ('70-2', 'line', '1/1/2/Top', 0.8, 90, 90, 1, 0, 0)"));
    }
};

TEST_F(OptimaWindowShell, TheMenuOpensTheWindowAndARunLeavesOnlyStop)
{
    billOfMaterials();
    OptimaModel& model = program->optimaModel();
    int runs = 0;
    program->optimaHooks().startRun = [&](int16_t automatic, int16_t mode) {
        ++runs;
        EXPECT_EQ(automatic, 0);
        EXPECT_EQ(mode, 0);
        OptimaModel::Run run(model);
        EXPECT_TRUE(run.started());
        settle();
        EXPECT_TRUE(model.OptimaBusy());
        for (const char* name : {"Start", "Print1Btn"})
            EXPECT_FALSE(control<QPushButton>(name)->isEnabled()) << name;
        for (const char* name : {"Cut_Text", "Len_Text"})
            EXPECT_FALSE(control<QLineEdit>(name)->isEnabled()) << name;
        EXPECT_FALSE(control<QListWidget>("List1")->isEnabled());
        EXPECT_FALSE(control<QTableWidget>("List_Razkroi")->isEnabled());
        QPushButton* stop = control<QPushButton>("Stop_Command");
        EXPECT_TRUE(stop->isEnabled());
        click(stop);
        EXPECT_TRUE(model.StopRequested());
        // The window the run works in stays, closed or opened again.
        Optima_l_Form* running = form();
        qobject_cast<QMdiSubWindow*>(running->parentWidget())->close();
        settle();
        openFromMenu();
        EXPECT_EQ(form(), running);
        EXPECT_TRUE(running->isVisible());
        OptimaRunResult r;
        r.status = OptimaRunStatus::Stopped;
        return r;
    };
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->windowTitle(), vx::common::LangText(program->state(), "Optima_l_Form", 1));
    EXPECT_TRUE(model.OptimaOpenedFlag);
    QListWidget* list = control<QListWidget>("List1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "70-2");
    EXPECT_FALSE(control<QPushButton>("Stop_Command")->isEnabled());

    list->item(1)->setCheckState(Qt::Checked);
    settle();
    click(control<QPushButton>("Start"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(model.OptimaBusy());
    EXPECT_FALSE(control<QPushButton>("Stop_Command")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("Start")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("Print1Btn")->isEnabled());
    // A stopped run says that it stored nothing.
    EXPECT_EQ(messages(), QStringList({vx::common::LangText(program->state(), "OptimaWindow", 4)}));

    // A click on a profile shows its pieces.
    click(list->viewport(), list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(model.ChosenProfile, "70-1");
    EXPECT_EQ(control<QTableWidget>("List_Razkroi")->item(0, 1)->text(), "1200");
}

// Whose pieces the window cuts: the last calculation's title (after a module
// price, that module alone), so nobody takes one module's cut for the offer's.
// With nothing to cut, Start says so instead of doing nothing.
TEST_F(OptimaWindowShell, TheWindowNamesItsSelectionAndSaysWhenThereIsNothingToCut)
{
    auto own = [this](int n) { return vx::common::LangText(program->state(), "OptimaWindow", n); };
    int runs = 0;
    program->optimaHooks().startRun = [&](int16_t, int16_t) {
        ++runs;
        return OptimaRunResult{};
    };
    program->state().ReportTitle = QStringLiteral("61(2)");
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(control<QLabel>("PiecesSource")->text(), own(14) + QStringLiteral(" 61(2)"));
    EXPECT_EQ(control<QListWidget>("List1")->count(), 0);
    click(control<QPushButton>("Start"));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(messages(), QStringList{own(16)});
}

// The program's own run: the ticked profiles are cut and the plan stored.
TEST_F(OptimaWindowShell, StartFromTheMenuCutsTheTickedProfilesAndStoresThePlan)
{
    billOfMaterials();
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    QListWidget* list = control<QListWidget>("List1");
    ASSERT_EQ(list->count(), 2);
    // Every profile shows its tick box, unticked.
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->data(Qt::CheckStateRole), QVariant(Qt::Unchecked)) << i;
    list->item(0)->setCheckState(Qt::Checked);
    settle();
    ASSERT_TRUE(program->optimaModel().profiles.at(0).ticked);
    click(control<QPushButton>("Start"));
    EXPECT_FALSE(program->optimaModel().OptimaBusy());
    // Two pieces of 1200 mm of 70-1 on one stock bar of 6000 mm, blade 12:
    // 6012 - 2 x 1212 leaves 3588, less the last cut 3576.
    vx::db::Database& work = *program->state().WorkDb;
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT count(*) FROM Report")).toInt(), 1);
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT s0 || '|' || a3 || '|' || a0 || '|' || A1 || '|' || i8 FROM Report"))
                  .toString(),
              "70-1|6000.0|3576.0|2.0|1");
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT count(*) FROM Report6 WHERE s0 = '70-1' AND a6 <> 0")).toInt(), 0);
    EXPECT_TRUE(control<QPushButton>("Print1Btn")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("Stop_Command")->isEnabled());

    // Show leaves the plan document open; Save writes the plan file that the
    // save dialog names.
    opener.opened.clear();
    click(control<QPushButton>("Print1Btn"));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(opener.opened.at(0))) << opener.opened.at(0).toStdString();
    const QString plans = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Optimizations"));
    QDir().mkpath(plans);
    const QString planFile = QDir(plans).filePath(QStringLiteral("order.opt"));
    dialogs.queueText(planFile);
    click(control<QPushButton>("SaveOptInList"));
    // The file is named after the dialog's answer and the bars' group.
    const QString saved = setting("LastOptimisation");
    EXPECT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
    EXPECT_EQ(QFileInfo(saved).absolutePath(), QFileInfo(plans).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(saved).fileName().startsWith(QStringLiteral("order"))) << saved.toStdString();

    // Store, after its question: the bar goes out of stock and its rest comes
    // back as a remnant.
    vx::db::Database& store = *program->state().StoreDb;
    const int outBefore = store.scalar(QStringLiteral("SELECT count(*) FROM doc_out_h")).toInt();
    click(control<QPushButton>("GenScladDoc"));
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT count(*) FROM doc_out_h")).toInt(), outBefore + 1);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT count(*) FROM doc_out_list WHERE nom_N = '70-1'")).toInt(), 1);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT Col FROM razb_col WHERE nom_N = '70-1' AND abs(razm - 3.576) < 1e-9"))
                  .toInt(),
              1);
}

// Start with no profile ticked cuts nothing and says why; the counters are
// not the last run's, and the plan of that run stays.
// With the steel cut behind its profile ("OptimMetalByProfiles" 1), every
// bar of the demo window with a mullion at 611,5 is followed by the steel its
// pieces need: the mullion's steel, kept under the beam's side 10, included.
// No steel piece is left uncut.
TEST_F(OptimaWindowShell, TheSteelOfEveryProfileIsCutBehindItsBarTheMullionsToo)
{
    setSetting(QStringLiteral("OptimMetalByProfiles"), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(openOnTheMullionWindow());
    QListWidget* list = control<QListWidget>("List1");
    QStringList listed;
    for (int i = 0; i < list->count(); ++i) {
        listed << list->item(i)->text();
        list->item(i)->setCheckState(Qt::Checked);
    }
    settle();
    // The steel is no profile of its own here.
    EXPECT_EQ(listed, (QStringList{"VF7001", "VM7201", "VW7101"}));
    click(control<QPushButton>("Start"));
    vx::db::Database& work = *program->state().WorkDb;
    QStringList bars;
    auto rs = work.openRecordset(QStringLiteral("SELECT s0, m0 FROM Report ORDER BY rowid"), db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        bars << rs->value(0).toString() + QLatin1Char('|') + rs->value(1).toString();
    qsizetype mullion = -1;
    for (qsizetype i = 0; i < bars.size() && mullion < 0; ++i)
        mullion = bars[i].startsWith(QStringLiteral("VM7201|")) ? i : -1;
    ASSERT_GE(mullion, 0) << bars.join(u'\n').toStdString();
    ASSERT_LT(mullion + 1, bars.size()) << bars.join(u'\n').toStdString();
    EXPECT_TRUE(bars[mullion + 1].startsWith(QStringLiteral("ST-M70|1297mm/90/90(66/1/4/10);"))) << bars.join(u'\n').toStdString();
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT SUM(A1) FROM Report WHERE s0 LIKE 'ST-%'")).toInt(),
              work.scalar(QStringLiteral("SELECT SUM(a5) FROM Report6 WHERE a18 = 1")).toInt())
        << bars.join(u'\n').toStdString();
}

TEST_F(OptimaWindowShell, StartWithNoProfileTickedSaysSoAndShowsNoCounters)
{
    billOfMaterials();
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    QListWidget* list = control<QListWidget>("List1");
    ASSERT_EQ(list->count(), 2);
    list->item(0)->setCheckState(Qt::Checked);
    settle();
    click(control<QPushButton>("Start"));
    EXPECT_EQ(control<QLineEdit>("Text1")->text(), "2");
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), "1");

    list->item(0)->setCheckState(Qt::Unchecked);
    settle();
    dialogs.calls.clear();
    click(control<QPushButton>("Start"));
    EXPECT_EQ(messages(), QStringList{vx::common::LangText(program->state(), "OptimaWindow", 17)});
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"})
        EXPECT_EQ(control<QLineEdit>(name)->text(), "0") << name;
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 0);
    EXPECT_EQ(program->state().WorkDb->scalar(QStringLiteral("SELECT count(*) FROM Report")).toInt(), 1);
}

// Save puts the group's id into the name typed: an earlier, different plan
// of the name written is kept under a dated name, and the message window
// names every file written and kept.
TEST_F(OptimaWindowShell, SaveKeepsAnEarlierPlanAndNamesTheFilesItWrote)
{
    billOfMaterials();
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    QListWidget* list = control<QListWidget>("List1");
    ASSERT_EQ(list->count(), 2);
    const QString plans = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Optimizations"));
    QDir().mkpath(plans);
    const QString typed = QDir(plans).filePath(QStringLiteral("order.opt"));
    const QString written = QDir(plans).filePath(QStringLiteral("order_.opt"));
    auto t57 = vx::common::LangText(program->state(), "Optima_l_Form", 57);
    auto t108 = vx::common::LangText(program->state(), "Optima_l_Form", 108);
    auto cutAndSave = [&](int profile) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(i == profile ? Qt::Checked : Qt::Unchecked);
        settle();
        click(control<QPushButton>("Start"));
        dialogs.queueText(typed);
        click(control<QPushButton>("SaveOptInList"));
    };
    auto saidAfter = [this](qsizetype before) {
        const QStringList lines = logged();
        return lines.mid(0, lines.size() - before).join(u'\n');
    };
    cutAndSave(0);
    ASSERT_TRUE(QFileInfo::exists(written));
    const QByteArray first = [&] {
        QFile f(written);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    qsizetype before = logged().size();
    cutAndSave(1);
    const QStringList kept = QDir(plans).entryList({QStringLiteral("order_-*.opt")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = QDir(plans).filePath(kept[0]);
    QFile keptFile(keptPath);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), first);
    const QString said = saidAfter(before);
    EXPECT_TRUE(said.contains(t108 + keptPath)) << said.toStdString();
    EXPECT_TRUE(said.contains(t57 + written)) << said.toStdString();
}

// Two saw groups: Save asks for each group's plan in a dialog that names the
// group; a Cancel in either leaves out that plan alone and the message
// window says which plan was not saved.
TEST_F(OptimaWindowShell, SaveAsksForEachSawGroupsPlanByName)
{
    program->state().WorkDb->execute(QStringLiteral(
        "INSERT INTO Report1 (s0, s2, s3, a0, A1, A2, A5, a23, a25, s25) VALUES "
        "('70-1', 'line', '1/1/1/Left', 1.3, 45, 45, 2, 0, 0, 'SAW-PVC;1;'), "
        "('70-2', 'line', '1/1/1/Left', 1.17, 90, 90, 2, 0, 0, 'SAW-ST;2;')"));
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    QListWidget* list = control<QListWidget>("List1");
    ASSERT_EQ(list->count(), 2);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Checked);
    settle();
    click(control<QPushButton>("Start"));
    ASSERT_EQ(program->state().WorkDb->scalar(QStringLiteral("SELECT count(DISTINCT s14) FROM Report")).toInt(), 2);

    const QString plans = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Optimizations"));
    QDir().mkpath(plans);
    const QString typed = QDir(plans).filePath(QStringLiteral("order.opt"));
    const QString groups[] = {QStringLiteral("SAW-PVC"), QStringLiteral("SAW-ST")};
    for (int cancelled : {1, 0}) {
        SCOPED_TRACE(cancelled);
        for (const QString& f : QDir(plans).entryList(QDir::Files))
            QFile::remove(QDir(plans).filePath(f));
        dialogs.calls.clear();
        const qsizetype before = logged().size();
        if (cancelled == 0)
            dialogs.queueCancel();
        dialogs.queueText(typed);
        click(control<QPushButton>("SaveOptInList"));
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        // One dialog per group, each naming its own.
        QStringList titles;
        for (const auto& call : dialogs.calls)
            if (call.kind == QLatin1String("saveFileName"))
                titles << call.title;
        ASSERT_EQ(titles.size(), 2);
        for (int g = 0; g < 2; ++g)
            EXPECT_TRUE(titles[g].contains(groups[g]) && !titles[g].contains(groups[1 - g]))
                << titles[g].toStdString();
        // The plan of the group answered is written; of the other, a word.
        const QString kept = groups[1 - cancelled], dropped = groups[cancelled];
        EXPECT_EQ(QDir(plans).entryList(QDir::Files), QStringList{QStringLiteral("order_") + kept + ".opt"});
        const QStringList said = logged().mid(0, logged().size() - before);
        const QStringList notSaved = said.filter(QStringLiteral("not saved"));
        ASSERT_EQ(notSaved.size(), 1) << said.join(u'\n').toStdString();
        EXPECT_TRUE(notSaved[0].contains(dropped)) << notSaved[0].toStdString();
    }
}

// With tool tips off no control of the window keeps one, the tip of the
// option without caption included.
TEST_F(OptimaWindowShell, ToolTipsOffLeaveNoControlATip)
{
    program->state().ShowTooltips = false;
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    QStringList tipped;
    for (QWidget* w : form()->findChildren<QWidget*>())
        if (!w->toolTip().isEmpty())
            tipped << w->objectName() + QStringLiteral(": ") + w->toolTip();
    EXPECT_TRUE(tipped.isEmpty()) << tipped.join(u'\n').toStdString();
}

// A length typed into the pieces grid that is no number is refused, said,
// and the cell keeps its length; one with a decimal comma is taken.
TEST_F(OptimaWindowShell, AGridCellRefusesATextThatIsNoNumber)
{
    billOfMaterials();
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    auto* list = control<QListWidget>("List1");
    ASSERT_EQ(list->count(), 2);
    click(list->viewport(), list->visualItemRect(list->item(0)).center());
    auto* grid = control<QTableWidget>("List_Razkroi");
    ASSERT_EQ(grid->item(0, 1)->text(), "1200");
    const auto typeInto = [&](int row, int column, const QString& text) {
        ASSERT_TRUE(typeInCell(grid, row, column, text));
        key(QApplication::focusWidget(), Qt::Key_Return);
        settle();
    };
    dialogs.calls.clear();
    typeInto(0, 1, QStringLiteral("zwölf"));
    EXPECT_EQ(grid->item(0, 1)->text(), "1200");
    EXPECT_EQ(program->optimaModel().pieceLines[0].length, "1200");
    EXPECT_EQ(messages(), QStringList({vx::common::LangText(program->state(), "Optima_l_Form", 47)}));
    dialogs.calls.clear();
    typeInto(0, 1, QStringLiteral("1273,5"));
    EXPECT_EQ(program->optimaModel().pieceLines[0].length, vx::vb::Str(1273.5));
    EXPECT_TRUE(messages().isEmpty());
}

// The grids and the edit boxes are painted green-grey, the read-outs and
// the profile list blue-grey: on the grids' empty lines as on the filled
// ones, and at the boxes' empty right ends.
TEST_F(OptimaWindowShell, TheGridsAndBoxesArePaintedAsWhatCanBeTypedOverOrOnlyRead)
{
    ASSERT_NO_FATAL_FAILURE(openOnTheMullionWindow());
    auto* list = control<QListWidget>("List1");
    ASSERT_GT(list->count(), 0);
    desktopClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    const QColor edit(182, 201, 194), readOut(174, 181, 187);
    for (const auto& [name, colour] : {std::pair{"Len_Text", edit}, std::pair{"Min_stick_Text", edit},
                                       std::pair{"Cut_Text", edit}, std::pair{"Text1", readOut}}) {
        auto* box = control<QLineEdit>(name);
        ASSERT_TRUE(box) << name;
        const QImage shown = box->grab().toImage();
        EXPECT_EQ(QColor(shown.pixel(box->width() - 6, box->height() / 2)), colour) << name;
    }
    {
        const QImage shown = list->viewport()->grab().toImage();
        EXPECT_EQ(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)), readOut) << "List1";
    }
    for (const auto& [tab, name] : {std::pair{0, "List_Razkroi"}, std::pair{1, "Sticks_Grid"}}) {
        SCOPED_TRACE(name);
        control<QTabWidget>("SSTab1")->setCurrentIndex(tab);
        settle();
        auto* grid = control<QTableWidget>(name);
        ASSERT_TRUE(grid && grid->rowCount() >= 8);
        const QImage shown = grid->viewport()->grab().toImage();
        for (int row : {1, grid->rowCount() - 1}) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            ASSERT_TRUE(shown.rect().contains(cell.topLeft() + QPoint(3, 3))) << row;
            EXPECT_EQ(QColor(shown.pixel(cell.topLeft() + QPoint(3, 3))), QColor(182, 201, 194)) << "line " << row;
        }
    }
}

// A press on a data cell of either grid opens its editor over that cell
// with the whole text chosen, so what is typed next replaces it; a press on
// the header opens none. On the demo window with a mullion at 611,5.
TEST_F(OptimaWindowShell, APressOnACellOpensItsEditorWithTheTextChosen)
{
    ASSERT_NO_FATAL_FAILURE(openOnTheMullionWindow());
    auto* list = control<QListWidget>("List1");
    ASSERT_GT(list->count(), 0);
    desktopClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    ASSERT_FALSE(program->optimaModel().ChosenProfile.isEmpty());
    const struct {
        int tab;
        const char* grid;
        int column;
        const char* typed;
        QString shown;  // in the typed column, then in the column it is copied to
        int copiedTo;
    } cases[] = {
        {0, "List_Razkroi", 1, "1273,5", vx::vb::Str(1273.5), -1},
        {0, "List_Razkroi", 4, "66/1/9/Left", QStringLiteral("66/1/9/Left"), -1},
        {1, "Sticks_Grid", 1, "7", QStringLiteral("7"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid + std::string(" column ") + std::to_string(c.column));
        control<QTabWidget>("SSTab1")->setCurrentIndex(c.tab);
        settle();
        auto* grid = control<QTableWidget>(c.grid);
        ASSERT_TRUE(grid);
        auto* header = grid->horizontalHeader();
        desktopClick(header->viewport(), QPoint(header->sectionViewportPosition(c.column) + 4, header->height() / 2));
        EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "a press on the header opened an editor";
        const QRect cell = grid->visualRect(grid->model()->index(0, c.column));
        desktopClick(grid->viewport(), cell.center());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "no editor after a press on the cell";
        EXPECT_EQ(editor->parentWidget(), grid->viewport());
        EXPECT_TRUE(editor->geometry().intersects(cell));
        EXPECT_EQ(editor->selectedText(), editor->text());
        for (QChar ch : QString::fromUtf8(c.typed))
            key(editor, ch.unicode(), QString(ch));
        key(editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(grid->item(0, c.column)->text(), c.shown);
        if (c.copiedTo >= 0)
            EXPECT_EQ(grid->item(0, c.copiedTo)->text(), c.shown);
    }
    EXPECT_EQ(program->optimaModel().pieceLines.at(0).length, vx::vb::Str(1273.5));
    EXPECT_EQ(program->optimaModel().Sticks_Grid.at(0).count, QStringLiteral("7"));
}

// Load on the offcuts tab is the user asking for the store's figures: a
// count still being typed in the stock grid gives way to the store's, and the
// keyboard goes to the blade width. Whether the press on Load takes the
// keyboard out of the cell first (a window manager that focuses the window)
// or leaves it there, what the user types or presses next does not bring the
// typed count back.
TEST_F(OptimaWindowShell, LoadGivesTheStoresOffcutsAndTheKeyboardToTheBladeWidth)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(41)));
    const auto bill = program->reportRun().Gen_Report(QStringLiteral("41"), 2, 0, -1, 0, {}, {});
    settle();
    using Status = vx::reports::GenReportResult::Status;
    ASSERT_TRUE(bill.status == Status::Completed || bill.status == Status::Incomplete) << bill.reason.toStdString();
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    QListWidget* list = control<QListWidget>("List1");
    ASSERT_GT(list->count(), 0);
    const QString profile = list->item(0)->text();
    program->state().StoreDb->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES (?, 2.4735, 3)"),
                                      {profile});
    control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    settle();
    auto* grid = control<QTableWidget>("Sticks_Grid");
    auto* load = control<QToolButton>("Sticks_load_Comm");
    ASSERT_TRUE(grid && load);
    click(load);
    ASSERT_GE(grid->rowCount(), 1);
    ASSERT_EQ(grid->item(0, 0)->text(), profile);
    ASSERT_EQ(grid->item(0, 1)->text(), QStringLiteral("3"));
    for (const bool pressTakesTheKeyboard : {true, false}) {
        SCOPED_TRACE(pressTakesTheKeyboard ? "the press takes the keyboard" : "the keyboard stays in the cell");
        // The length box had the keyboard; then a count is typed over the row.
        auto* len = control<QLineEdit>("Len_Text");
        QTest::mouseClick(len, Qt::LeftButton);
        type(len, "6500");
        ASSERT_EQ(QApplication::focusWidget(), len);
        ASSERT_TRUE(typeInCell(grid, 0, 1, QStringLiteral("7")));
        if (pressTakesTheKeyboard)
            QTest::mouseClick(load, Qt::LeftButton);
        else
            click(load);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("Cut_Text"));
        key(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("3"));
        ASSERT_FALSE(program->optimaModel().Sticks_Grid.empty());
        EXPECT_EQ(program->optimaModel().Sticks_Grid[0].total, QStringLiteral("3"));
        EXPECT_EQ(program->optimaModel().Sticks_Grid[0].count, QStringLiteral("3"));
    }
}

// The pieces import over what is no pieces workbook: an empty file, a text
// of another kind, one cut short and one whose rows give no piece to cut are
// refused naming the file, and the pieces to cut stay as they were.
TEST_F(OptimaWindowShell, ThePiecesImportRefusesWhatIsNoWorkbookAndKeepsThePieces)
{
    billOfMaterials();
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    auto pieces = [this] {
        return program->state().WorkDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Report6")).toInt();
    };
    const int before = pieces();
    ASSERT_GT(before, 0);
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"empty.csv", ""},
        {"Maker.txt", "[Kits]\r\nTT-1W;1;2\r\n"},
        {"cut.csv", "70-1;2;1273;45;45;\"Rahmen"},
        // Rows, but not one piece that can be cut.
        {"one line.csv", "hello\r\n"},
        {"headings.csv", "Profile;Count;Length;AL;AR;Text\r\n"},
        {"texts.csv", "ID,Name(20),Comment(50)\r\n,Accessories,\r\nST-F70,Steel frame,First\r\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = QDir(folder.path()).filePath(QLatin1String(f.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        file.close();
        dialogs.calls.clear();
        dialogs.queueMsgBox(vx::ui::vbOK);
        dialogs.queueText(path);
        click(control<QToolButton>("Import_Command"));
        EXPECT_EQ(pieces(), before);
        EXPECT_EQ(control<QListWidget>("List1")->count(), 2);
        const QStringList boxes = messages();
        ASSERT_EQ(boxes.size(), 2);  // the question, then the refusal
        EXPECT_TRUE(boxes[1].contains(path)) << boxes[1].toStdString();
    }
}

TEST_F(OptimaWindowShell, ClosingSavesTheSettingsBeforeTheMenuLoadsTheWindowAgain)
{
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    type(control<QLineEdit>("Len_Text"), "6500");
    type(control<QLineEdit>("Cut_Text"), "5");
    EXPECT_EQ(program->optimaModel().BladeWidth(), 5);
    // The menu again: the open window is unloaded (saved) and loaded afresh.
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(setting("Optima len stick"), "6500");
    EXPECT_EQ(control<QLineEdit>("Len_Text")->text(), "6500");
    type(control<QLineEdit>("Min_stick_Text"), "450");
    closeWindow();
    EXPECT_EQ(setting("Optima min stick"), "450");
    EXPECT_EQ(setting("Optima cut width"), "5");
}

// A blade width with a fraction is shown as typed and cut as no other
// number: Start says so in New Module's form of refusal and cuts nothing;
// closing keeps the whole width stored before.
TEST_F(OptimaWindowShell, AFractionalBladeWidthIsRefusedAtStartAndNotStored)
{
    billOfMaterials();
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    QListWidget* list = control<QListWidget>("List1");
    ASSERT_EQ(list->count(), 2);
    list->item(0)->setCheckState(Qt::Checked);
    settle();
    QLineEdit* cut = control<QLineEdit>("Cut_Text");
    type(cut, "3,5");
    EXPECT_EQ(cut->text(), "3,5");
    dialogs.calls.clear();
    click(control<QPushButton>("Start"));
    EXPECT_EQ(program->state().WorkDb->scalar(QStringLiteral("SELECT count(*) FROM Report")).toInt(), 0);
    EXPECT_EQ(messages(), QStringList{vx::common::LangText(program->state(), "Optima_l_Form", 111)});
    EXPECT_EQ(vx::common::LangText(program->state(), "Optima_l_Form", 111),
              QStringLiteral("The blade width must be a whole number of 0 or more."));
    EXPECT_EQ(cut->text(), "3,5");
    closeWindow();
    EXPECT_EQ(setting("Optima cut width"), "12");
}

// After Load the keyboard is in the blade width with its text chosen, so a
// typed width replaces the stored one; Start takes a count still being typed
// in the stock grid, whether its press took the keyboard out of the cell or not.
TEST_F(OptimaWindowShell, WhatIsTypedBeforeLoadOrStartIsWhatTheyUse)
{
    billOfMaterials();
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    program->state().StoreDb->execute(QStringLiteral("INSERT INTO razb_col (nom_N, razm, Col) VALUES ('70-1', 2.4735, 3)"));
    control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    settle();
    auto* grid = control<QTableWidget>("Sticks_Grid");
    auto* load = control<QToolButton>("Sticks_load_Comm");
    desktopClick(load);
    ASSERT_GE(grid->rowCount(), 1);
    ASSERT_EQ(grid->item(0, 1)->text(), QStringLiteral("3"));
    QWidget* cut = control<QLineEdit>("Cut_Text");
    ASSERT_EQ(QApplication::focusWidget(), cut);
    key(cut, Qt::Key_4, QStringLiteral("4"));
    settle();
    EXPECT_EQ(control<QLineEdit>("Cut_Text")->text(), QStringLiteral("4"));
    EXPECT_EQ(program->optimaModel().BladeWidth(), 4);

    control<QListWidget>("List1")->item(0)->setCheckState(Qt::Checked);
    settle();
    int typed = 2;
    for (const bool pressTakesTheKeyboard : {true, false}) {
        SCOPED_TRACE(pressTakesTheKeyboard ? "the press takes the keyboard" : "the keyboard stays in the cell");
        control<QTabWidget>("SSTab1")->setCurrentIndex(1);
        settle();
        const QString count = QString::number(typed);
        ASSERT_TRUE(typeInCell(grid, 0, 1, count));
        if (pressTakesTheKeyboard)
            desktopClick(control<QPushButton>("Start"));
        else
            click(control<QPushButton>("Start"));
        ASSERT_FALSE(program->optimaModel().Sticks_Grid.empty());
        EXPECT_EQ(program->optimaModel().Sticks_Grid[0].total, count);
        EXPECT_EQ(grid->item(0, 1)->text(), count);
        ++typed;
    }
}

// Each line command and Save hands the keyboard to the blade width, its text
// chosen, so that what is typed next replaces the width and lands nowhere else.
TEST_F(OptimaWindowShell, LineCommandsAndSaveGiveTheKeyboardToTheBladeWidth)
{
    billOfMaterials();
    openFromMenu();
    ASSERT_NE(form(), nullptr);
    auto* list = control<QListWidget>("List1");
    ASSERT_EQ(list->count(), 2);
    desktopClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    const struct {
        int tab;
        const char* grid;
        const char* button;
    } commands[] = {
        {0, "List_Razkroi", "Add_comm"},         {0, "List_Razkroi", "Ins_comm"},
        {0, "List_Razkroi", "Del_comm"},         {0, "List_Razkroi", "Save_Comm"},
        {1, "Sticks_Grid", "Sticks_add_Comm"},   {1, "Sticks_Grid", "Sticks_ins_Comm"},
        {1, "Sticks_Grid", "Sticks_del_Comm"},
    };
    int width = 3;
    for (const auto& c : commands) {
        SCOPED_TRACE(c.button);
        control<QTabWidget>("SSTab1")->setCurrentIndex(c.tab);
        settle();
        auto* grid = control<QTableWidget>(c.grid);
        ASSERT_GE(grid->rowCount(), 2);
        desktopClick(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
        // The press opened the cell's editor: the keyboard is in the grid.
        ASSERT_TRUE(QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget()));
        desktopClick(control<QToolButton>(c.button));
        auto* cut = control<QLineEdit>("Cut_Text");
        EXPECT_EQ(QApplication::focusWidget(), cut);
        const QString typed = QString::number(width);
        QTest::keyClick(QApplication::focusWidget(), char(u'0' + width));
        settle();
        EXPECT_EQ(cut->text(), typed);
        EXPECT_EQ(program->optimaModel().BladeWidth(), width);
        width = width == 9 ? 3 : width + 1;
    }
}

}  // namespace vx::shell::test
