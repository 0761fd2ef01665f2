// The menu's Optimization List opens the plan chooser, which opens plans
// into the cutting manager.

#include "workstation_fixture.h"

#include "production/cutting_manager/cut_labels.h"
#include "production/cutting_manager/cutting_manager_window.h"
#include "shell/report_run_shell.h"
#include "support/texts_fit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <pty.h>
#include <unistd.h>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class CuttingManagerWindow : public WorkstationFixture {
protected:
    QString plans() const { return folder.filePath(QStringLiteral("Optimizations")); }
    void writePlan(const QString& name, int machineType, const QByteArray& profile = "1234(9016) Frame",
                   const QByteArray& firstBar = "1")
    {
        QDir().mkpath(plans());
        QFile f(QDir(plans()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"Optimization 12\r\n" + profile + ";5678(9016);\r\nstat\r\nrests\r\n2\r\n" + firstBar + ";" + profile +
                ";6000;120;2;1;Pieces=1200mm/45/45(12/345/17/1/0/0/0/0/0/0/0);  "
                "800mm/90/45(12/345/17/3/0/0/0/0/0/0/0);  \r\n"
                "2;5678(9016);6000;300;1;1;Pieces=900mm/90/90(12/345/18/1/0/0/0/0/0/0/0);  \r\n"
                "\r\n[colors];9016=white;\r\n[offers]1\r\n12=Smith\r\n[Hardware]\r\n\r\n\r\nMachineType=" +
                QByteArray::number(machineType) + "\r\n\"\r\n");
    }
    // The bytes of a plan of the plans folder.
    QByteArray planBytes(const QString& name) const
    {
        QFile f(QDir(plans()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Optimization List on the plans folder.
    vx::production::CutingManagerLoader* openChooser()
    {
        setSetting(QStringLiteral("Optimizations Path"), plans());
        program->window().model().runMenuCommand(QStringLiteral("Mnu_OptimizationList"));
        settle();
        return child<vx::production::CutingManagerLoader>("CutingManagerLoader");
    }
    // The demo offer's bill cut in the optimisation window, opened by its
    // menu with every profile chosen and Start clicked: ready to save.
    void optimiseDemoOffer(QWidget** window)
    {
        ASSERT_TRUE(importCommands(threeModuleOffer(41)));
        const auto bill = program->reportRun().Gen_Report(QStringLiteral("41"), 2, 0, -1, 0, {}, {});
        settle();
        using Status = vx::reports::GenReportResult::Status;
        ASSERT_TRUE(bill.status == Status::Completed || bill.status == Status::Incomplete) << bill.reason.toStdString();
        program->window().model().runMenuCommand(QStringLiteral("mnuOptima"));
        settle();
        QWidget* optima = program->childWindow(QStringLiteral("Optima_l_Form"));
        ASSERT_NE(optima, nullptr);
        auto* profiles = optima->findChild<QListWidget*>(QStringLiteral("List1"));
        ASSERT_NE(profiles, nullptr);
        ASSERT_GT(profiles->count(), 1);
        for (int i = 0; i < profiles->count(); ++i)
            profiles->item(i)->setCheckState(Qt::Checked);
        settle();
        click(optima->findChild<QPushButton*>(QStringLiteral("Start")));
        *window = optima;
    }
    // Optimization List on the plans folder, its first plan opened in the
    // cutting manager; null when there was none to open.
    vx::production::CutingManager* openFirstPlan()
    {
        auto* loader = openChooser();
        if (!loader || loader->fileList()->count() == 0)
            return nullptr;
        loader->fileList()->setCurrentRow(0);
        loader->openButton()->click();
        settle();
        return child<vx::production::CutingManager>("CutingManager");
    }
};

TEST_F(CuttingManagerWindow, TheChooserOpensAPlanIntoTheCuttingManager)
{
    writePlan(QStringLiteral("plan.opt"), 5);
    setSetting(QStringLiteral("Optimizations Path"), plans());
    program->window().model().runMenuCommand(QStringLiteral("Mnu_OptimizationList"));
    settle();
    auto* loader = child<vx::production::CutingManagerLoader>("CutingManagerLoader");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->windowTitle(), QStringLiteral("Optimization List"));
    ASSERT_EQ(loader->fileList()->count(), 1);
    EXPECT_EQ(loader->fileList()->item(0)->text(), QStringLiteral("plan.opt"));

    // a plan saved while the chooser is open appears when it is told
    writePlan(QStringLiteral("Another.OPT"), 3);
    loader->plansChanged();
    ASSERT_EQ(loader->fileList()->count(), 2);
    loader->fileList()->setCurrentRow(1);
    loader->openButton()->click();
    settle();

    auto* cm = child<vx::production::CutingManager>("CutingManager");
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->windowTitle(), QStringLiteral("Cutting manager (plan.opt) > SCHUCO PDG - CUT"));
    EXPECT_EQ(cm->profileList()->count(), 2);
    EXPECT_EQ(cm->barList()->count(), 1);
    // The bar list names what each number is, not the plan's record.
    EXPECT_EQ(cm->barList()->item(0)->text(), QStringLiteral("Bar 1: 6000   Rest: 120   Pieces (2): 1200mm/45/45; 800mm/90/45"));

    // Transmit writes the Schuco job file under the name the dialog gives
    const QString job = QDir(plans()).filePath(QStringLiteral("plan.dat"));
    dialogs.queueText(job);
    cm->transmitButton()->click();
    settle();
    ASSERT_FALSE(dialogs.calls.isEmpty());
    EXPECT_EQ(dialogs.calls.last().kind, QStringLiteral("saveFileName"));
    EXPECT_EQ(dialogs.calls.last().dir, job);
    QFile written(job);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("\x02" "0003"));

    // the other plan: a Dovir plan shows its drawing at once
    loader->fileList()->setCurrentRow(0);
    loader->openButton()->click();
    settle();
    EXPECT_EQ(cm->windowTitle(), QStringLiteral("Cutting manager (Another.OPT) > DOVIR"));
    EXPECT_EQ(cm->model().DrawMode, 1);
    EXPECT_TRUE(cm->barPicture()->isVisible());
    EXPECT_FALSE(cm->barPicture()->pixmap().isNull());
    EXPECT_EQ(cm->model().drawState().text3, QStringLiteral("12/345/17/Left/0/0"));
}

// A plan whose bar number is stored with a leading zero (an older plan, or
// one edited by hand): each piece label of the bar names it as a number.
TEST_F(CuttingManagerWindow, APieceLabelNamesTheBarByItsNumber)
{
    struct Printer : vx::production::LabelPrinter {
        QStringList lines;
        void setFont(const QString&, double) override {}
        void setBold(bool) override {}
        void printLine(const QString& line) override { lines << line; }
        bool endJob(QString*) override
        {
            lines << QStringLiteral("--");
            return true;
        }
    };
    writePlan(QStringLiteral("older.opt"), 5, "1234(9016) Frame", "07");
    auto* cm = openFirstPlan();
    ASSERT_NE(cm, nullptr);
    ASSERT_EQ(cm->barList()->count(), 1);
    cm->barList()->setCurrentRow(0);
    settle();
    // What the label button prints, on a printer of the test's own.
    Printer printer;
    ASSERT_TRUE(cm->model().Command1_Click(printer));
    const QStringList numbered = printer.lines.filter(QStringLiteral("   No:"));
    ASSERT_EQ(numbered.size(), 2) << printer.lines.join(u'\n').toStdString();
    for (const QString& line : numbered)
        EXPECT_TRUE(line.endsWith(QStringLiteral("   No:7"))) << line.toStdString();
}

// The window's converter between a text and its 16-bit words, typed and
// clicked: each character is its code in the code page (windows-1251 here),
// one the code page lacks is "?" and leaves the others their codes; the
// words turn back into the code page's characters.
TEST_F(CuttingManagerWindow, TheTextToWordsConverterUsesTheCodePage)
{
    writePlan(QStringLiteral("plan.opt"), 5);
    auto* cm = openFirstPlan();
    ASSERT_NE(cm, nullptr);
    ASSERT_EQ(program->state().LegacyCodePage, QStringLiteral("windows-1251"));
    auto* text = cm->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* words = cm->findChild<QLineEdit*>(QStringLiteral("Text6"));
    auto* up = cm->findChild<QPushButton*>(QStringLiteral("Command2"));
    auto* down = cm->findChild<QPushButton*>(QStringLiteral("Command5"));
    ASSERT_TRUE(text && words && up && down);
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"Mü", " 16205, 0,"},             // M 77, ü "?" 63
        {"Бü", " 16321, 0,"},             // Б 193 in windows-1251
        {"Бв", " 58049, 0,"},             // 193 + 256 × 226
        {"Tür 7", " 16212, 8306, 55, 0, 0,"}, // "T?", "r ", "7"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(text, QString::fromUtf8(c.typed));
        click(up);
        EXPECT_EQ(words->text(), QLatin1String(c.shown));
    }
    type(words, QStringLiteral("58049, 16205"));
    click(down);
    EXPECT_EQ(text->text(), QString::fromUtf8("БвM?"));
}

// The chooser's buttons show only a sign (+ - P >): they say what they do by
// their tips even when tips are turned off.
TEST_F(CuttingManagerWindow, TheChoosersSignButtonsAlwaysHaveTheirTips)
{
    setSetting(QStringLiteral("Show tooltips"), QStringLiteral("0"));
    program->window().model().runMenuCommand(QStringLiteral("Mnu_OptimizationList"));
    settle();
    auto* loader = child<vx::production::CutingManagerLoader>("CutingManagerLoader");
    ASSERT_NE(loader, nullptr);
    int signs = 0;
    for (QPushButton* b : loader->findChildren<QPushButton*>()) {
        if (b->text().size() > 1)
            continue;
        ++signs;
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->text().toStdString();
    }
    EXPECT_EQ(signs, 4);
}

// A long profile name and the bars' texts are shown whole.
TEST_F(CuttingManagerWindow, ItsListsShowTheirTextsWhole)
{
    writePlan(QStringLiteral("plan.opt"), 5, "VX70-101 Frame 70 mm, anthracite grey outside (7016)");
    setSetting(QStringLiteral("Optimizations Path"), plans());
    program->window().model().runMenuCommand(QStringLiteral("Mnu_OptimizationList"));
    settle();
    auto* loader = child<vx::production::CutingManagerLoader>("CutingManagerLoader");
    ASSERT_NE(loader, nullptr);
    loader->fileList()->setCurrentRow(0);
    loader->openButton()->click();
    settle();
    auto* cm = child<vx::production::CutingManager>("CutingManager");
    ASSERT_NE(cm, nullptr);
    ASSERT_EQ(cm->profileList()->count(), 2);
    std::set<std::string> faults;
    vx::test::collectFaults(cm, QStringLiteral("CutingManager"), vx::test::Look::TextsFit, faults);
    std::string all;
    for (const std::string& f : faults)
        all += f + '\n';
    EXPECT_EQ(all, "");
}

// A plan cut from the demo offer, opened from the chooser: the window opens
// wide enough for its content, the layout button beside the bars and no
// text cut, before anything is clicked or resized.
TEST_F(CuttingManagerWindow, ADemoPlanOpensWhole)
{
    QWidget* optima = nullptr;
    ASSERT_NO_FATAL_FAILURE(optimiseDemoOffer(&optima));
    QDir().mkpath(plans());
    dialogs.queueText(QDir(plans()).filePath(QStringLiteral("demo.opt")));
    click(optima->findChild<QPushButton*>(QStringLiteral("SaveOptInList")));

    auto* cm = openFirstPlan();
    ASSERT_NE(cm, nullptr);
    ASSERT_GT(cm->barList()->count(), 0);
    auto* sub = qobject_cast<QMdiSubWindow*>(cm->parentWidget());
    ASSERT_NE(sub, nullptr);
    QPushButton* layout = cm->findChild<QPushButton*>(QStringLiteral("Image1"));
    ASSERT_NE(layout, nullptr);
    const QRect bars(cm->barList()->mapTo(sub, QPoint(0, 0)), cm->barList()->size());
    const QRect button(layout->mapTo(sub, QPoint(0, 0)), layout->size());
    EXPECT_FALSE(bars.intersects(button)) << "bars " << bars.left() << "-" << bars.right() << ", <> "
                                          << button.left() << "-" << button.right();
    // Every control lies inside the frame.
    for (QWidget* c : cm->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(cm) || c->parentWidget() != cm)
            continue;
        const QRect r(c->mapTo(sub, QPoint(0, 0)), c->size());
        EXPECT_TRUE(sub->contentsRect().contains(r)) << c->metaObject()->className() << " " << c->objectName().toStdString()
                                                     << " reaches " << r.right() << " in a frame " << sub->width() << " wide";
    }
    std::set<std::string> faults;
    vx::test::collectFaults(cm, QStringLiteral("CutingManager"), vx::test::Look::TextsFit, faults);
    std::string all;
    for (const std::string& f : faults)
        all += f + '\n';
    EXPECT_EQ(all, "");
}

// A file that is no whole plan (another kind of text, or a plan cut short
// in its last bar or before its machine line) is refused by name when it is
// opened or printed from the chooser: the cutting manager keeps the plan it
// showed, with its bar, and no document is made of what is left.
TEST_F(CuttingManagerWindow, AFileThatIsNoWholePlanIsRefused)
{
    writePlan(QStringLiteral("a.opt"), 5);
    const QByteArray plan = planBytes(QStringLiteral("a.opt"));
    ASSERT_FALSE(plan.isEmpty());
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"b cut in its last bar.opt", plan.left(plan.indexOf("900mm/90/") + 6)},
        {"c cut before its machine.opt", plan.left(plan.indexOf("MachineType="))},
        {"d other text.opt", "id;name\r\nVF7001;Frame;70\r\nstat\r\nrests\r\n0\r\n\r\n"},
    };
    for (const auto& f : files) {
        QFile out(QDir(plans()).filePath(QLatin1String(f.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
    }
    auto* loader = openChooser();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->fileList()->count(), 4);
    loader->fileList()->setCurrentRow(0);
    click(loader->openButton());
    auto* cm = child<vx::production::CutingManager>("CutingManager");
    ASSERT_NE(cm, nullptr);
    const QString shown = cm->windowTitle();
    ASSERT_EQ(shown, QStringLiteral("Cutting manager (a.opt) > SCHUCO PDG - CUT"));
    click(cm->profileList()->viewport(), cm->profileList()->visualItemRect(cm->profileList()->item(1)).center());
    ASSERT_EQ(cm->barList()->count(), 1);
    ASSERT_EQ(cm->model().selectedProfile(), QStringLiteral("5678(9016)"));
    for (int row = 1; row < 4; ++row) {
        const QString name = loader->fileList()->item(row)->text();
        SCOPED_TRACE(name.toStdString());
        loader->fileList()->setCurrentRow(row);
        const qsizetype before = logged().size();
        click(loader->openButton());
        EXPECT_EQ(cm->windowTitle(), shown);
        EXPECT_EQ(cm->model().selectedProfile(), QStringLiteral("5678(9016)"));
        EXPECT_EQ(cm->barList()->count(), 1);
        EXPECT_TRUE(cm->transmitButton()->isEnabled());
        const qsizetype opened = opener.opened.size();
        click(loader->findChild<QPushButton*>(QStringLiteral("Com_Print_Wo")));
        EXPECT_EQ(opener.opened.size(), opened);
        const QStringList lines = loggedSince(before);
        ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.contains(name)) << line.toStdString();
    }
}

// The chooser's plan document still shows a piece it cannot read whole, from
// what was read of it, and the message window says which piece text failed:
// a single bar's piece, and the second piece of a paired bar.
TEST_F(CuttingManagerWindow, ThePlanDocumentTellsOfAPieceItCannotRead)
{
    const struct {
        const char* name;
        const char* bar;
    } plansOf[] = {
        {"single.opt", ";1;Pieces=1273mm/90/90(12//77/1/0/0/0/0);  800mm/90/45(12/345/17/3/0/0/0/0/0/0/0);  "},
        {"paired.opt", ";2;Pieces=1437mm/45/45(12/345/17/1/0/0/0/0/0/0/0)(12/345/x/5/0/0/0/0/0/0/0);  "},
    };
    QDir().mkpath(plans());
    for (const auto& p : plansOf) {
        QFile out(QDir(plans()).filePath(QLatin1String(p.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("\"Optimization 12\r\n1234(9016) Frame\r\nstat\r\nrests\r\n1\r\n1;1234(9016) Frame;6000;120;2") +
                  p.bar + "\r\n\r\n[colors];9016=white;\r\n[offers]1\r\n12=Smith\r\n[Hardware]\r\n\r\n\r\nMachineType=5\r\n\"\r\n");
    }
    setSetting(QStringLiteral("Optimizations Path"), plans());
    choose({QStringLiteral("mnuGene"), QStringLiteral("Mnu_OptimizationList")});
    auto* loader = child<vx::production::CutingManagerLoader>("CutingManagerLoader");
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->fileList()->count(), 2);
    for (int row = 0; row < 2; ++row) {
        QListWidget* list = loader->fileList();
        SCOPED_TRACE(list->item(row)->text().toStdString());
        desktopClick(list->viewport(), list->visualItemRect(list->item(row)).center());
        ASSERT_EQ(loader->model().selected(), row);
        const qsizetype before = logged().size();
        const qsizetype opened = opener.opened.size();
        desktopClick(loader->findChild<QPushButton*>(QStringLiteral("Com_Print_Wo")));
        EXPECT_EQ(opener.opened.size(), opened + 1);
        const QStringList lines = loggedSince(before);
        EXPECT_EQ(lines.filter(QStringLiteral("Error  LoadPieces:  - ")).size(), 1) << lines.join(u'\n').toStdString();
    }
}

// The chooser's copy button takes a plan from another folder into the plans
// folder; a file chosen there that is no whole plan (another text, a plan
// cut short) is refused by name and the plans folder stays as it was.
TEST_F(CuttingManagerWindow, TheChooserCopiesOnlyWholePlans)
{
    writePlan(QStringLiteral("whole.opt"), 7);
    const QByteArray plan = planBytes(QStringLiteral("whole.opt"));
    ASSERT_FALSE(plan.isEmpty());
    ASSERT_TRUE(QFile::remove(QDir(plans()).filePath(QStringLiteral("whole.opt"))));
    const QString elsewhere = folder.filePath(QStringLiteral("Export"));
    QDir().mkpath(elsewhere);
    writePlan(QStringLiteral("kept.opt"), 5);
    const struct {
        const char* name;
        QByteArray bytes;
        bool copied;
    } sources[] = {
        {"notes.opt", "Notes for Monday\r\ncut the sashes first\r\n", false},
        {"cut short.opt", plan.left(plan.size() * 2 / 3), false},
        {"whole.opt", plan, true},
    };
    auto* loader = openChooser();
    ASSERT_NE(loader, nullptr);
    auto* copy = loader->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(copy, nullptr);
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        const QString source = QDir(elsewhere).filePath(QLatin1String(s.name));
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(s.bytes);
        out.close();
        const QStringList before = QDir(plans()).entryList(QDir::Files);
        const qsizetype told = boxes().size();
        dialogs.queueText(source);
        click(copy);
        const QStringList after = QDir(plans()).entryList(QDir::Files);
        QStringList listed;
        for (int i = 0; i < loader->fileList()->count(); ++i)
            listed << loader->fileList()->item(i)->text();
        EXPECT_EQ(listed, after);
        if (s.copied) {
            EXPECT_EQ(after, QStringList(before) << QStringLiteral("whole.opt"));
            EXPECT_EQ(boxes().size(), told);
        } else {
            EXPECT_EQ(after, before);
            ASSERT_EQ(boxes().size(), told + 1);
            EXPECT_TRUE(boxes().last().contains(QLatin1String(s.name))) << boxes().last().toStdString();
        }
    }
}

// A plan opened from the chooser leaves the keyboard in the cutting
// manager's profile list, not in the text-to-words converter below: the
// arrow keys choose the profile, and its bars are listed and drawn.
TEST_F(CuttingManagerWindow, AnOpenedPlanGivesTheKeyboardToItsProfiles)
{
    writePlan(QStringLiteral("a.opt"), 5);
    writePlan(QStringLiteral("b.opt"), 3);
    auto* loader = openChooser();
    ASSERT_NE(loader, nullptr);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        loader->fileList()->setCurrentRow(row);
        click(loader->openButton());
        auto* cm = child<vx::production::CutingManager>("CutingManager");
        ASSERT_NE(cm, nullptr);
        ASSERT_EQ(cm->model().selectedProfile(), QStringLiteral("1234(9016) Frame"));
        QWidget* keyboard = QApplication::focusWidget();
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard, cm->profileList()) << keyboard->objectName().toStdString();
        QTest::keyClick(keyboard, Qt::Key_Down);
        settle();
        EXPECT_EQ(cm->model().selectedProfile(), QStringLiteral("5678(9016)"));
        ASSERT_EQ(cm->barList()->count(), 1);
        EXPECT_EQ(cm->model().drawState().label2, row == 1 ? QStringLiteral("N:2") : QString());
    }
}

// The selected bar drawn to scale, one twip a millimetre from the pictures'
// top left corner: the marked piece's bottom edge at 200 and its top edge
// at 15 in red, the angles under the lengths in the text strip; a click on
// the second piece marks it there.
TEST_F(CuttingManagerWindow, TheSelectedBarIsDrawnWhereItsPicturesShowIt)
{
    writePlan(QStringLiteral("dovir.opt"), 3);
    auto* cm = openFirstPlan();
    ASSERT_NE(cm, nullptr);
    ASSERT_EQ(cm->model().DrawMode, 1);
    auto* strip = cm->findChild<QLabel*>(QStringLiteral("Picture2"));
    ASSERT_NE(strip, nullptr);
    auto redIn = [](const QImage& image, int row) {
        QList<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, row);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                columns << x;
        }
        return columns;
    };
    const int bottom = 200 / 15, top = 15 / 15;
    // piece 1: 1200 mm at 45/45, from 0 to 1200 twips below, 200 to 1000 above
    QImage bar = cm->barPicture()->pixmap().toImage();
    QList<int> below = redIn(bar, bottom), above = redIn(bar, top);
    ASSERT_FALSE(below.isEmpty());
    ASSERT_FALSE(above.isEmpty());
    EXPECT_LE(below.first(), 1);
    EXPECT_NEAR(below.last(), 1200 / 15, 2);
    EXPECT_NEAR(above.first(), 200 / 15, 2);
    EXPECT_NEAR(above.last(), 1000 / 15, 2);
    // the marked piece's angles, in the strip's row at 450 twips
    const QImage texts = strip->pixmap().toImage();
    int inked = 0;
    for (int y = 450 / 15; y < texts.height(); ++y)
        for (int x = 0; x < 1200 / 15; ++x)
            inked += texts.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    EXPECT_GT(inked, 0);

    // piece 2: 800 mm from 1205 twips
    desktopClick(cm->barPicture(), QPoint((1205 + 400) / 15, bottom));
    EXPECT_EQ(cm->model().drawState().text3, QStringLiteral("12/345/17/Bottom/0/0"));
    bar = cm->barPicture()->pixmap().toImage();
    below = redIn(bar, bottom);
    ASSERT_FALSE(below.isEmpty());
    EXPECT_NEAR(below.first(), 1205 / 15, 2);
    EXPECT_NEAR(below.last(), 2005 / 15, 2);

    // a click on the bar in the list, chosen already, marks its first piece again
    desktopClick(cm->barList()->viewport(), cm->barList()->visualItemRect(cm->barList()->item(0)).center());
    EXPECT_EQ(cm->model().drawState().text3, QStringLiteral("12/345/17/Left/0/0"));
    below = redIn(cm->barPicture()->pixmap().toImage(), bottom);
    ASSERT_FALSE(below.isEmpty());
    EXPECT_LE(below.first(), 1);
}

// The save dialog gives back the folder with what was typed: a name of
// only the star and the job's extension is no file name, and nothing is
// written under it.
TEST_F(CuttingManagerWindow, TransmitWritesNoFileNamedByTheDialogsStar)
{
    writePlan(QStringLiteral("1215103045.opt"), 2);
    auto* cm = openFirstPlan();
    ASSERT_NE(cm, nullptr);
    dialogs.queueText(QDir(plans()).filePath(QStringLiteral("*.elu")));
    desktopClick(cm->transmitButton());
    settle();
    ASSERT_FALSE(dialogs.calls.isEmpty());
    EXPECT_EQ(dialogs.calls.last().kind, QStringLiteral("saveFileName"));
    EXPECT_EQ(dialogs.calls.last().dir, QDir(plans()).filePath(QStringLiteral("1215103045.elu")));
    EXPECT_EQ(QDir(plans()).entryList(QDir::Files), QStringList{QStringLiteral("1215103045.opt")});

    // a name typed after it is written
    dialogs.queueText(QDir(plans()).filePath(QStringLiteral("saw 2.elu")));
    desktopClick(cm->transmitButton());
    settle();
    const QByteArray job = planBytes(QStringLiteral("saw 2.elu"));
    EXPECT_TRUE(job.startsWith("\"\x02" "0003")) << job.left(20).toHex(' ').toStdString();
    EXPECT_TRUE(job.endsWith("\x03\"\r\n"));
}

// A Dovir plan shows the link's boxes: no caption lies over another or over
// a frame it does not belong to.
TEST_F(CuttingManagerWindow, TheDovirBoxesCaptionsLieApart)
{
    writePlan(QStringLiteral("dovir.opt"), 3);
    auto* cm = openFirstPlan();
    ASSERT_NE(cm, nullptr);
    auto rectOf = [cm](QWidget* w) { return QRect(w->mapTo(cm, QPoint(0, 0)), w->size()); };
    QList<QLabel*> labels;
    for (QLabel* l : cm->findChildren<QLabel*>())
        if (l->isVisibleTo(cm) && !l->text().isEmpty())
            labels << l;
    const QList<QGroupBox*> frames = cm->findChildren<QGroupBox*>();
    ASSERT_EQ(frames.size(), 2);
    for (QLabel* l : labels) {
        SCOPED_TRACE(l->text().toStdString());
        for (QLabel* other : labels)
            if (other != l)
                EXPECT_FALSE(rectOf(l).intersects(rectOf(other))) << "over " << other->text().toStdString();
        for (QGroupBox* f : frames)
            if (!f->isAncestorOf(l))
                EXPECT_FALSE(rectOf(l).intersects(rectOf(f))) << "over the frame " << f->title().toStdString();
    }
}

// The chooser open on an empty plans folder lists the plan the optimisation
// saves; clicked in the list, it is the chooser's choice: Open opens it.
TEST_F(CuttingManagerWindow, APlanSavedWhileTheChooserIsOpenCanBeChosenAndOpened)
{
    QDir().mkpath(plans());
    auto* loader = openChooser();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->fileList()->count(), 0);
    EXPECT_FALSE(loader->openButton()->isEnabled());

    QWidget* optima = nullptr;
    ASSERT_NO_FATAL_FAILURE(optimiseDemoOffer(&optima));
    dialogs.queueText(QDir(plans()).filePath(QStringLiteral("monday.opt")));
    dialogs.queueCancel();
    click(optima->findChild<QPushButton*>(QStringLiteral("SaveOptInList")));
    ASSERT_GE(loader->fileList()->count(), 1);

    // the chooser brought up again by its menu item, then the plan clicked
    program->window().model().runMenuCommand(QStringLiteral("Mnu_OptimizationList"));
    settle();
    ASSERT_EQ(child<vx::production::CutingManagerLoader>("CutingManagerLoader"), loader);
    QListWidget* list = loader->fileList();
    desktopClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(loader->openButton()->isEnabled());
    click(loader->openButton());
    auto* cm = child<vx::production::CutingManager>("CutingManager");
    ASSERT_NE(cm, nullptr);
    EXPECT_TRUE(cm->windowTitle().contains(list->item(0)->text())) << cm->windowTitle().toStdString();
    EXPECT_GT(cm->barList()->count(), 0);
}

// The optimisation saved again over the plan the cutting manager shows:
// the manager shows the new cut, which is what Transmit reads, on the
// profile the user was on (while the new plan still has it).
TEST_F(CuttingManagerWindow, APlanSavedOverTheOneShownIsShownAnew)
{
    QWidget* optima = nullptr;
    ASSERT_NO_FATAL_FAILURE(optimiseDemoOffer(&optima));
    QDir().mkpath(plans());
    const QString plan = QDir(plans()).filePath(QStringLiteral("demo.opt"));
    dialogs.queueText(plan);
    click(optima->findChild<QPushButton*>(QStringLiteral("SaveOptInList")));
    auto* cm = openFirstPlan();
    ASSERT_NE(cm, nullptr);
    ASSERT_GT(cm->profileList()->count(), 1);
    QListWidget* shownProfiles = cm->profileList();
    const QString left = shownProfiles->item(0)->text().section(u' ', 0, 0);
    const QString kept = shownProfiles->item(1)->text();
    desktopClick(shownProfiles->viewport(), shownProfiles->visualItemRect(shownProfiles->item(1)).center());
    ASSERT_EQ(shownProfiles->currentRow(), 1);
    const QString caption = cm->windowTitle();
    const QString name = QFileInfo(cm->model().FileLoaded).fileName();

    // Optimization again by its menu, a changed cut, saved over the same plan.
    struct Change {
        const char* what;
        std::function<void(QWidget* optima)> make;
    };
    const Change changes[] = {
        {"the first profile left out",
         [&left](QWidget* w) {
             auto* profiles = w->findChild<QListWidget*>(QStringLiteral("List1"));
             for (int i = 0; i < profiles->count(); ++i)
                 profiles->item(i)->setCheckState(profiles->item(i)->text() == left ? Qt::Unchecked : Qt::Checked);
         }},
        {"every profile again",
         [](QWidget* w) {
             auto* profiles = w->findChild<QListWidget*>(QStringLiteral("List1"));
             for (int i = 0; i < profiles->count(); ++i)
                 profiles->item(i)->setCheckState(Qt::Checked);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const QByteArray before = planBytes(name);
        program->window().model().runMenuCommand(QStringLiteral("mnuOptima"));
        settle();
        optima = program->childWindow(QStringLiteral("Optima_l_Form"));
        ASSERT_NE(optima, nullptr);
        change.make(optima);
        settle();
        click(optima->findChild<QPushButton*>(QStringLiteral("Start")));
        dialogs.queueText(plan);
        click(optima->findChild<QPushButton*>(QStringLiteral("SaveOptInList")));
        settle();

        const QByteArray after = planBytes(name);
        ASSERT_NE(after, before);
        const QStringList lines = QString::fromLatin1(after).split(QStringLiteral("\r\n"));
        ASSERT_GT(lines.size(), 5);
        const QStringList saved = lines[1].split(u';', Qt::SkipEmptyParts);
        QStringList shown;
        for (int i = 0; i < shownProfiles->count(); ++i)
            shown << shownProfiles->item(i)->text();
        EXPECT_EQ(shown.join(u'|').toStdString(), saved.join(u'|').toStdString());
        ASSERT_TRUE(saved.contains(kept));
        EXPECT_EQ(shownProfiles->currentRow(), saved.indexOf(kept));
        // the bars listed are those of that profile in the new file
        QStringList bars;
        for (int i = 5; i < 5 + lines[4].toInt() && i < lines.size(); ++i)
            if (lines[i].section(u';', 1, 1) == kept)
                bars << lines[i].section(u';', 2, 2);
        QStringList listed;
        for (const QString& entry : cm->model().bars())
            listed << vx::production::splitBarEntry(entry).field(1);
        EXPECT_EQ(listed.join(u'|').toStdString(), bars.join(u'|').toStdString());
        EXPECT_EQ(cm->barList()->count(), bars.size());
        EXPECT_EQ(cm->windowTitle(), caption);
    }
}

// The chooser's copy over the plan the cutting manager shows: the manager
// shows the copied plan, which is what Transmit reads.
TEST_F(CuttingManagerWindow, APlanCopiedOverTheOneShownIsShownAnew)
{
    writePlan(QStringLiteral("plan.opt"), 7);
    const QString elsewhere = folder.filePath(QStringLiteral("Export"));
    QDir().mkpath(elsewhere);
    auto* cm = openFirstPlan();
    ASSERT_NE(cm, nullptr);
    ASSERT_EQ(cm->profileList()->count(), 2);
    const QString caption = cm->windowTitle();
    writePlan(QStringLiteral("plan.opt"), 7, "4321(9016) Sash");
    const QByteArray copied = planBytes(QStringLiteral("plan.opt"));
    QFile out(QDir(elsewhere).filePath(QStringLiteral("plan.opt")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(copied);
    out.close();
    writePlan(QStringLiteral("plan.opt"), 7);

    auto* loader = child<vx::production::CutingManagerLoader>("CutingManagerLoader");
    ASSERT_NE(loader, nullptr);
    dialogs.queueText(out.fileName());
    dialogs.queueMsgBox(vx::ui::vbYes);
    click(loader->findChild<QPushButton*>(QStringLiteral("Command1")));
    settle();
    ASSERT_EQ(planBytes(QStringLiteral("plan.opt")), copied);
    ASSERT_EQ(cm->profileList()->count(), 2);
    EXPECT_EQ(cm->profileList()->item(0)->text(), QStringLiteral("4321(9016) Sash")) << cm->profileList()->item(0)->text().toStdString();
    ASSERT_EQ(cm->model().bars().size(), 1);
    EXPECT_TRUE(cm->model().bars().first().contains(QLatin1String("6000;  120"))) << cm->model().bars().first().toStdString();
    EXPECT_EQ(cm->windowTitle(), caption);
}

// A double click on a plan, as a desktop delivers it, opens the plan when
// a cutting machine is chosen in the machine settings, and nothing without
// one.
TEST_F(CuttingManagerWindow, ADoubleClickOnAPlanOpensItWhenACuttingMachineIsChosen)
{
    writePlan(QStringLiteral("plan.opt"), 7);
    auto* loader = openChooser();
    ASSERT_NE(loader, nullptr);
    struct Case {
        const char* cutMachine;  // nullptr: no such setting
        bool opens;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"0", false}, Case{"2", true}}) {
        SCOPED_TRACE(c.cutMachine ? c.cutMachine : "missing");
        if (auto* open = child<vx::production::CutingManager>("CutingManager"))
            open->close();
        settle();
        setSetting(QStringLiteral("CutMachine"), c.cutMachine ? QLatin1String(c.cutMachine) : QString());
        QListWidget* list = loader->fileList();
        ASSERT_EQ(list->count(), 1);
        desktopDoubleClick(list->viewport(), list->visualItemRect(list->item(0)).center());
        settle();
        auto* cm = child<vx::production::CutingManager>("CutingManager");
        const bool shown = cm && cm->isVisible();
        EXPECT_EQ(shown, c.opens);
        if (shown) {
            EXPECT_EQ(cm->windowTitle(), QStringLiteral("Cutting manager (plan.opt) "));
            EXPECT_EQ(cm->profileList()->count(), 2);
        }
        EXPECT_EQ(setting(QStringLiteral("CutMachine")), QLatin1String(c.cutMachine ? c.cutMachine : "0"));
    }
}

// Esc closes the cutting manager whichever of its controls has the keyboard.
TEST_F(CuttingManagerWindow, EscClosesItFromEveryControl)
{
    writePlan(QStringLiteral("plan.opt"), 3);
    setSetting(QStringLiteral("Optimizations Path"), plans());
    program->window().model().runMenuCommand(QStringLiteral("Mnu_OptimizationList"));
    settle();
    auto* loader = child<vx::production::CutingManagerLoader>("CutingManagerLoader");
    ASSERT_NE(loader, nullptr);
    auto openPlan = [&]() -> vx::production::CutingManager* {
        loader->fileList()->setCurrentRow(0);
        loader->openButton()->click();
        settle();
        return child<vx::production::CutingManager>("CutingManager");
    };
    auto controls = [](QWidget* w) {
        QList<QWidget*> out;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisible() && c->isEnabled() && c->focusPolicy() != Qt::NoFocus && !c->focusProxy())
                out << c;
        return out;
    };
    vx::production::CutingManager* cm = openPlan();
    ASSERT_NE(cm, nullptr);
    const qsizetype count = controls(cm).size();
    ASSERT_GT(count, 3);
    for (qsizetype i = 0; i < count; ++i) {
        cm = child<vx::production::CutingManager>("CutingManager");
        if (!cm || !cm->isVisible())
            cm = openPlan();
        ASSERT_NE(cm, nullptr);
        const QList<QWidget*> now = controls(cm);
        ASSERT_LT(i, now.size());
        SCOPED_TRACE(now[i]->metaObject()->className());
        now[i]->setFocus();
        QTest::keyClick(now[i], Qt::Key_Escape);
        settle();
        auto* left = child<vx::production::CutingManager>("CutingManager");
        EXPECT_TRUE(!left || !left->isVisible());
    }
}

// Closing the window while it sends to a saw stops the run first; once the
// run has ended the whole window goes, its frame too, however it was closed.
TEST_F(CuttingManagerWindow, ClosedWhileSendingItGoesWithItsFrame)
{
    // A controller that never answers keeps the run going.
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    setSetting(QStringLiteral("SerialPort1"), QString::fromLatin1(name));
    writePlan(QStringLiteral("saw.opt"), 1);
    const struct {
        const char* how;
        std::function<void(vx::production::CutingManager*)> close;
    } ways[] = {
        {"the frame's close button", [](vx::production::CutingManager* cm) {
             qobject_cast<QMdiSubWindow*>(cm->parentWidget())->close();
         }},
        {"Esc", [](vx::production::CutingManager* cm) { QTest::keyClick(cm->barList(), Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        vx::production::CutingManager* cm = openFirstPlan();
        ASSERT_NE(cm, nullptr);
        auto* frame = qobject_cast<QMdiSubWindow*>(cm->parentWidget());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->isVisible());
        click(cm->transmitButton());
        ASSERT_TRUE(cm->model().SendMode());
        way.close(cm);
        settle();
        const QPointer<vx::production::CutingManager> window = cm;
        const QPointer<QMdiSubWindow> shown = frame;
        QElapsedTimer t;
        t.start();
        while (window && window->model().SendMode() && t.elapsed() < 20000)
            QTest::qWait(20);
        settle();
        ASSERT_TRUE(!window || !window->model().SendMode());
        EXPECT_TRUE(!shown || !shown->isVisible()) << "an empty frame is left in the work area";
    }
    ::close(slave);
    ::close(master);
}

}  // namespace
