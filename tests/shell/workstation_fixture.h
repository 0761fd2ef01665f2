#pragma once
// The workstation driven through input events: mouse and key helpers, and a
// fixture that starts the program with its window shown and makes modules in
// the new-module dialog and draws with the tools palette.

#include "platform/db/database.h"
#include "program_fixture.h"
#include "support/popup_pick.h"
#include "support/settle.h"

#include "drawing/Add_Obj_Form.h"
#include "drawing/Draw_Form.h"
#include "drawing/New_Modul_Form.h"
#include "drawing/drawing_session.h"
#include "drawing/drawing_state.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "offers/windows/GenFromFile.h"
#include "shell/drawing_workbench.h"
#include "shell/main_form_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <QtTest/QTest>

#include <functional>

namespace vx::shell::test {

using vx::test::settle;

// Pixels of the drawing in the selection's red.
inline int redPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
        }
    return n;
}

inline void mouse(QWidget* w, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                  Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void click(QWidget* w, const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonPress, at, button, button);
    mouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    settle();
}

inline void click(QWidget* w) { click(w, QRectF(w->rect()).center()); }

// A double click as a desktop delivers it, through the window system: press,
// release, press, double click, release, each to whatever takes the mouse at
// that moment (a drop-down that the first press opened, for one).
inline void desktopDoubleClick(QWidget* w, const QPoint& at)
{
    QWidget* top = w->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, at));
    settle();
}

// A click as the window system delivers it, to whatever lies under the
// point: a press that moves the keyboard moves it as on a desktop.
inline void desktopClick(QWidget* w, const QPoint& at)
{
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, at));
    settle();
}
inline void desktopClick(QWidget* w) { desktopClick(w, w->rect().center()); }

// A tick in a tree's check box, clicked where the style draws it.
inline void tickInTree(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    settle();
    QStyleOptionViewItem opt;
    opt.initFrom(tree->viewport());
    opt.rect = tree->visualItemRect(item);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = item->text(0);
    desktopClick(tree->viewport(), tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree).center());
}

inline void key(QWidget* w, int k, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(w, &release);
}

// Clicks into a box, selects its text and types over it.
inline void type(QLineEdit* e, const QString& text)
{
    click(e);
    key(e, Qt::Key_A, QString(), Qt::ControlModifier);
    for (QChar c : text)
        key(e, c.unicode(), QString(c));
    settle();
}

// What a pop-up showed: the menu widget, its visible items and their texts.
struct Popped {
    QMenu* menu = nullptr;
    QStringList names, texts;
    QStringList disabled;  // the items shown greyed
};

// Runs pop (a right click) and, once a menu shows, notes it and chooses the
// item named choose in it (none: Escape).
inline Popped popAndChoose(const std::function<void()>& pop, const QString& choose)
{
    Popped p;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QMenu* m = vx::test::menuOnScreen();
        if (!m)
            return;
        poll.stop();
        p.menu = m;
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            p.names << a->objectName();
            p.texts << a->text();
            if (!a->isEnabled())
                p.disabled << a->objectName();
            if (a->objectName() == choose)
                m->setActiveAction(a);
        }
        // An item that is not offered closes the menu as Escape does.
        const bool offered = !choose.isEmpty() && p.names.contains(choose) && !p.disabled.contains(choose);
        QKeyEvent k(QEvent::KeyPress, offered ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(m, &k);
    });
    poll.start(10);
    pop();
    poll.stop();
    settle();
    return p;
}

class WorkstationFixture : public ProgramFixture {
protected:
    void SetUp() override
    {
        // A first start's folder, copied (the first start has its own tests),
        // with the first price scheme chosen as the first start chooses it.
        prepareFolder();
        {
            auto config = vx::db::Database::open(folder.filePath(QStringLiteral("Config.mdb")));
            setSetting(QStringLiteral("Formula"),
                       config->scalar(QStringLiteral("SELECT formula_name FROM formuli ORDER BY rowid")).toString());
        }
        ASSERT_EQ(start(), StartOutcome::Loaded);
        program->window().show();
        program->window().resize(1400, 1000);
        settle();
    }
    // The program ends without its shutdown and starts again on its folder.
    void restart()
    {
        program.reset();
        ASSERT_EQ(start(), StartOutcome::Loaded);
        program->window().show();
        program->window().resize(1400, 1000);
        settle();
    }
    template <class T>
    T* child(const char* name)
    {
        return dynamic_cast<T*>(program->childWindow(QLatin1String(name)));
    }
    drawing::DrawingSession& session() { return *program->drawingWorkbench().session(); }
    drawing::Add_Obj_Form* palette() { return child<drawing::Add_Obj_Form>("Add_Obj_Form"); }
    drawing::Draw_Form* form() { return child<drawing::Draw_Form>("Draw_Form"); }
    // A menu path chosen with the mouse: the menu bar's title clicked, each
    // submenu opened by pointing at it, the item clicked.
    void choose(const QStringList& path)
    {
        Main_form& w = program->window();
        QMenuBar* bar = w.menuBar();
        QAction* top = w.menuAction(path.first());
        ASSERT_NE(top, nullptr) << path.first().toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
        settle();
        QMenu* menu = top->menu();
        for (qsizetype i = 1; i < path.size(); ++i) {
            ASSERT_TRUE(menu && menu->isVisible()) << path[i].toStdString();
            QAction* a = w.menuAction(path[i]);
            ASSERT_TRUE(a && a->isEnabled()) << path[i].toStdString();
            const QPoint at = menu->actionGeometry(a).center();
            if (a->menu()) {
                // Along the item from its left end: a menu takes no notice of
                // a pointer that has not yet moved away from where it opened.
                const QRect item = menu->actionGeometry(a);
                for (int x = item.left() + 2; x <= at.x() && !a->menu()->isVisible(); x += 8) {
                    QTest::mouseMove(menu, QPoint(x, at.y()));
                    for (int wait = 0; wait < 10 && !a->menu()->isVisible(); ++wait)
                        QTest::qWait(20);
                }
                for (int wait = 0; wait < 50 && !a->menu()->isVisible(); ++wait)
                    QTest::qWait(20);
                menu = a->menu();
            } else {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
            }
        }
        settle();
    }
    // Module > New, the boxes typed, New clicked: the drawing window opens.
    void newModule(const char* width, const char* height)
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_New_Modul"));
        settle();
        auto* dlg = child<drawing::New_Modul_Form>("New_Modul_Form");
        ASSERT_NE(dlg, nullptr);
        type(dlg->L_Dim_Text, QString::fromLatin1(width));
        type(dlg->H_Dim_Text, QString::fromLatin1(height));
        click(dlg->New_command);
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(program->childWindow(QStringLiteral("New_Modul_Form")), nullptr);
    }
    // A click on the drawing at module millimetres.
    void clickAt(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        const double s = session().state().DrawScale;
        click(form(), form()->toPixels(x * s, y * s), button);
    }
    // Command files of the demo catalogue's offers the report tests price:
    // two windows and a fixed frame, or one window.
    static QByteArray threeModuleOffer(int32_t offer)
    {
        return QStringLiteral(
                   "[OFFER]\r\nOFFER=%1\r\n"
                   "[MODULE]\r\nMODULE=1\r\nWIDTH=1200\r\nHEIGHT=1400\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
                   "[COMMANDS]\r\nFRAME(600;700)\r\nWINDOW(600;700;TT-1W)\r\nSAVE\r\n"
                   "[MODULE]\r\nMODULE=2\r\nWIDTH=900\r\nHEIGHT=1200\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
                   "[COMMANDS]\r\nFRAME(450;600)\r\nWINDOW(450;600;TT-1W)\r\nSAVE\r\n"
                   "[MODULE]\r\nMODULE=3\r\nWIDTH=1500\r\nHEIGHT=1500\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
                   "[COMMANDS]\r\nFRAME(750;750)\r\nSAVE\r\n")
            .arg(offer)
            .toUtf8();
    }
    static QByteArray oneWindowOffer(int32_t offer)
    {
        return QStringLiteral(
                   "[OFFER]\r\nOFFER=%1\r\n"
                   "[MODULE]\r\nMODULE=1\r\nWIDTH=1000\r\nHEIGHT=1000\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
                   "[COMMANDS]\r\nFRAME(500;500)\r\nWINDOW(500;500;TT-1W)\r\nSAVE\r\n")
            .arg(offer)
            .toUtf8();
    }
    // A window of 1273 x 1437 with a mullion at 611,5 and a sash either side
    // as module 1; with a second module, a window of 900 x 1200 with one sash.
    static QByteArray mullionWindowOffer(int32_t offer, bool secondModule = false)
    {
        QString text = QStringLiteral(
                           "[OFFER]\r\nOFFER=%1\r\n"
                           "[MODULE]\r\nMODULE=1\r\nWIDTH=1273\r\nHEIGHT=1437\r\nSTANDARD=VX70 Window\r\n"
                           "DEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(636;718)\r\nV_BEAM(636;718;611,5)\r\n"
                           "WINDOW(300;718;TT-1W)\r\nWINDOW(942;718;TT-1W)\r\nSAVE\r\n")
                           .arg(offer);
        if (secondModule)
            text += QStringLiteral(
                "[MODULE]\r\nMODULE=2\r\nWIDTH=900\r\nHEIGHT=1200\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
                "[COMMANDS]\r\nFRAME(450;600)\r\nWINDOW(450;600;TT-1W)\r\nSAVE\r\n");
        return text.toUtf8();
    }
    // Writes the command file and runs it through Offer > GenFromFile; the
    // window stays open (null when it did not open or the file was not written).
    offers::GenFromFile* runCommands(const QByteArray& text, offers::GenFromFileModel::Outcome& outcome)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("commands.txt"));
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
                return nullptr;
        }
        program->window().model().runMenuCommand(QStringLiteral("mnuOfferGenFromFile"));
        settle();
        auto* gen = child<offers::GenFromFile>("GenFromFile");
        if (!gen)
            return nullptr;
        gen->model().Open_List2_Click(path);
        outcome = gen->model().CommandImport_Click();
        return gen;
    }
    // The same, for a file that must build.
    ::testing::AssertionResult importCommands(const QByteArray& text)
    {
        auto outcome = offers::GenFromFileModel::Outcome::Failed;
        offers::GenFromFile* gen = runCommands(text, outcome);
        if (!gen)
            return ::testing::AssertionFailure() << "no import window, or the command file could not be written";
        if (outcome != offers::GenFromFileModel::Outcome::Built)
            return ::testing::AssertionFailure() << gen->model().TextLog.toStdString();
        return ::testing::AssertionSuccess();
    }
    // The open module's add-ons, as one drawing step: a sill on each frame,
    // an insect screen on each sash and, when asked, a blind on its glass.
    ::testing::AssertionResult addOnsOnOpenModule(bool blind = true)
    {
        const bool done = session().runner().run(QStringLiteral("Add-ons"), [blind](model::ConstructionEditor& ed) {
            int32_t glass = 0;
            for (auto& [id, e] : ed.construction().rows) {
                if (e.isFrame())
                    e.exNodes = QStringLiteral("Sill00=SL-150\r\nSill00_Lenght=1200");
                else if (e.isWing())
                    e.exNodes = QStringLiteral("Mosquito00=MN-FIX\r\nMosquito00AccColor=\r\nMosquito00CrC=0;0;0;0");
                else if (e.isCell())
                    glass = id;
            }
            if (blind && glass)
                ed.construction().at(glass).exNodes =
                    QStringLiteral("BlindS00=RB-37\r\nBlindS00AccColor=\r\nBlindS00SelStr=(") + QString::number(glass) +
                    QStringLiteral(")\r\nBlindS00CrC=0;0;0;0");
        });
        return done ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the add-ons were not drawn";
    }
    // A tool from the palette, then a left click at module millimetres.
    void use(int tool, double x, double y)
    {
        click(palette()->button(tool));
        clickAt(x, y);
    }
    // Clicks a node of a property window's tree by its key (a right click
    // after the left one when asked).
    template <class Form>
    void clickNode(Form* w, const char* key, Qt::MouseButton button = Qt::LeftButton)
    {
        const int index = w->model().tree.indexOf(QString::fromLatin1(key));
        ASSERT_GT(index, 0) << key;
        QTreeWidgetItem* item = nullptr;
        int n = 0;
        for (QTreeWidgetItemIterator it(w->TreeView2); *it; ++it)
            if (++n == index)
                item = *it;
        ASSERT_NE(item, nullptr);
        w->TreeView2->scrollToItem(item);
        settle();
        const QPoint at = w->TreeView2->visualItemRect(item).center();
        click(w->TreeView2->viewport(), at, Qt::LeftButton);
        if (button == Qt::RightButton)
            click(w->TreeView2->viewport(), at, Qt::RightButton);
    }
};

}  // namespace vx::shell::test
