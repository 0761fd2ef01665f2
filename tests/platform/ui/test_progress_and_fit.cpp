#include "platform/ui/progress.h"
#include "platform/ui/window_fit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace vx::ui;

namespace {

TEST(WindowFit, RectanglesComeOntoTheArea)
{
    const QRect area(0, 0, 1600, 1000);
    const struct {
        QRect wanted;
        QRect fitted;
    } cases[] = {
        {{100, 50, 767, 633}, {100, 50, 767, 633}},          // on it already: unchanged
        {{3000, 2000, 800, 600}, {800, 400, 800, 600}},      // off to the right and below
        {{-900, -50, 800, 600}, {0, 0, 800, 600}},           // off to the left and above
        {{200, 100, 3200, 2000}, {0, 0, 1600, 1000}},        // larger than the area (another scale)
        {{1500, 900, 200, 200}, {1400, 800, 200, 200}},      // partly off
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitRect(c.wanted, area), c.fitted) << c.wanted.x() << "," << c.wanted.y();
    // An area at an offset (a second screen, a panel on the left).
    EXPECT_EQ(fitRect({0, 0, 500, 400}, {1600, 40, 1200, 800}), QRect(1600, 40, 500, 400));

    const QRect first = firstWindowRect(area);
    EXPECT_EQ(first.size(), QSize(1440, 900));
    EXPECT_EQ(first.center(), area.center());
    // Room for the window manager's frame is left on the screen.
    const QRect onScreen = fitToScreen({0, 0, 1600, 1000}, area);
    EXPECT_LE(onScreen.width(), 1600 - kFrameAllowanceWidth);
    EXPECT_LE(onScreen.height(), 1000 - kFrameAllowanceHeight);
}

TEST(WindowFit, SubWindowsShrinkIntoTheWorkAreaAndCloseAsAWhole)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(500, 400);
    main.show();
    QApplication::processEvents();
    auto* content = new QLabel(QStringLiteral("wide"));
    content->resize(900, 700);
    QMdiSubWindow* sub = area->addSubWindow(content);
    sub->setGeometry(300, 200, 900, 700);
    sub->show();
    fitIntoArea(sub, area);
    EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(sub->geometry()));

    // A content that cannot shrink scrolls, its frame at the top left.
    content->setMinimumSize(800, 600);
    sub->setGeometry(300, 200, 900, 700);
    fitIntoArea(sub, area);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));

    closeHostWindow(content);
    QApplication::processEvents();
    EXPECT_FALSE(sub->isVisible());
}

// A window already shown in its frame whose list was widened for longer
// texts: the frame grows to hold the list and the button beside it.
TEST(WindowFit, AShownFrameGrowsToWhatItsContentNowNeeds)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1400, 1000);
    main.show();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    auto* list = new QListWidget;
    auto* button = new QPushButton(QStringLiteral("<>"));
    row->addWidget(list, 1);
    row->addWidget(button);
    QMdiSubWindow* sub = area->addSubWindow(content);
    sub->show();
    QApplication::processEvents();
    const int before = sub->width();
    list->setMinimumWidth(before + 531);
    growToContents(content);
    QApplication::processEvents();
    const QRect listShown(list->mapTo(sub, QPoint(0, 0)), list->size());
    const QRect buttonShown(button->mapTo(sub, QPoint(0, 0)), button->size());
    EXPECT_GE(list->width(), before + 531);
    EXPECT_TRUE(sub->contentsRect().contains(listShown)) << listShown.right() << " in " << sub->width();
    EXPECT_TRUE(sub->contentsRect().contains(buttonShown)) << buttonShown.right() << " in " << sub->width();
    EXPECT_FALSE(listShown.intersects(buttonShown));
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

QRect globalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The keyboard comes to w from elsewhere: it must be seen whole then.
bool focusShows(QWidget* w, const QRect& view)
{
    w->clearFocus();
    w->setFocus(Qt::TabFocusReason);
    settle();
    return view.contains(globalRect(w));
}

// The main window shown and active, its work area fitting every window.
QMdiArea* showWorkArea(QMainWindow& main)
{
    fitEveryWindow();
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(613, 437);
    main.show();
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    settle();
    return area;
}

// A sub-window whose content needs more room than the area has, placed by
// coordinates or laid out, fitted as it opens or maximised: it scrolls, the
// boxes it placed outside itself stay out of view, and the keyboard brings
// each button into view.
TEST(WindowFit, ASubWindowLargerThanItsAreaScrollsAndItsButtonsComeIntoView)
{
    QMainWindow main;
    QMdiArea* area = showWorkArea(main);
    const QRect view = globalRect(area->viewport());

    // Placed by coordinates, as a panel of the old forms.
    auto* placed = new QWidget;
    placed->setMinimumSize(186, 913);
    auto* first = new QLineEdit(placed);
    first->setGeometry(10, 10, 166, 22);
    auto* ok = new QPushButton(QStringLiteral("OK"), placed);
    ok->setGeometry(10, 873, 80, 25);
    auto* away = new QPushButton(QStringLiteral("Away"), placed);
    away->setGeometry(200, 10, 80, 25);
    placed->resize(186, 913);
    QMdiSubWindow* sub = area->addSubWindow(placed);
    sub->show();
    fitIntoArea(sub, area);
    settle();
    EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(sub->geometry()));
    auto* scroll = placed->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(focusShows(ok, view));
    EXPECT_TRUE(focusShows(first, view));
    EXPECT_FALSE(globalRect(scroll->viewport()).intersects(globalRect(away))) << "moved out of the panel on purpose";

    // Laid out, and maximised.
    auto* laidOut = new QWidget;
    auto* column = new QVBoxLayout(laidOut);
    auto* list = new QListWidget;
    list->setMinimumHeight(1273);
    column->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    column->addWidget(buttons);
    QMdiSubWindow* big = area->addSubWindow(laidOut);
    big->show();
    big->showMaximized();
    settle();
    ASSERT_NE(laidOut->findChild<QScrollArea*>(), nullptr);
    EXPECT_LE(laidOut->height(), area->viewport()->height());
    for (QAbstractButton* b : buttons->buttons())
        EXPECT_TRUE(focusShows(b, view)) << b->text().toStdString();
}

// The program's end deletes the windows of its work area as they stand. A
// window that scrolls going with a drop-down of its boxes still open, while
// the window opened last has the keyboard, closes the drop-down on its way:
// the keyboard it hands back must not reach the half-gone scroll area.
TEST(WindowFit, AScrolledWindowGoesWithADropDownOpenWhileAnotherHasTheKeyboard)
{
    QMainWindow main;
    QMdiArea* area = showWorkArea(main);

    auto* laidOut = new QWidget;
    auto* column = new QVBoxLayout(laidOut);
    auto* list = new QComboBox;
    list->addItems({QStringLiteral("STEEL"), QStringLiteral("NONE"), QStringLiteral("ALU")});
    column->addWidget(list);
    auto* tall = new QListWidget;
    tall->setMinimumHeight(1273);
    column->addWidget(tall);
    QPointer<QMdiSubWindow> sub = area->addSubWindow(laidOut);
    sub->show();
    fitIntoArea(sub, area);
    settle();
    ASSERT_NE(laidOut->findChild<QScrollArea*>(), nullptr);
    QTest::mouseClick(list, Qt::LeftButton);
    ASSERT_TRUE(list->view()->isVisible());
    // A window opened now comes up with the keyboard; the drop-down stays open.
    auto* next = new QLineEdit;
    area->addSubWindow(next)->show();
    settle();
    ASSERT_TRUE(next->hasFocus());
    ASSERT_TRUE(list->view()->isVisible());

    delete sub.data();
    EXPECT_FALSE(sub);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(area->subWindowList().size(), 1);
}

// A dialog taller than the screen fits its work area as it is shown and
// scrolls, its buttons in reach of the keys.
TEST(WindowFit, ADialogTallerThanTheScreenScrollsAsItIsShown)
{
    fitEveryWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    auto* column = new QVBoxLayout(&dialog);
    auto* list = new QListWidget;
    list->setMinimumSize(537, screen.height() + 331);
    column->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    column->addWidget(buttons);
    dialog.show();
    settle();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.height() << " on " << screen.height();
    ASSERT_NE(dialog.findChild<QScrollArea*>(), nullptr);
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    for (QAbstractButton* b : buttons->buttons())
        EXPECT_TRUE(focusShows(b, screen & globalRect(&dialog))) << b->text().toStdString();
}

// A wheel turned to scroll a window passes over its boxes: one that has not
// the focus keeps its value and the window scrolls; the box the user is in
// still takes the wheel.
TEST(WindowFit, AWheelOverABoxNotInUseScrollsTheWindowAndLeavesTheBox)
{
    fitEveryWindow();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea;
    column->addWidget(scroll);
    auto* content = new QWidget;
    auto* boxes = new QVBoxLayout(content);
    auto* other = new QLineEdit;
    boxes->addWidget(other);
    auto* list = new QComboBox;
    list->addItems({QStringLiteral("STEEL"), QStringLiteral("NONE"), QStringLiteral("ALU")});
    auto* typed = new QComboBox;
    typed->setEditable(true);
    typed->addItems({QStringLiteral("611,5"), QStringLiteral("700,5")});
    auto* count = new QSpinBox;
    count->setValue(3);
    auto* size = new QDoubleSpinBox;
    size->setRange(0, 5000);
    size->setValue(1273.5);
    for (QWidget* b : std::initializer_list<QWidget*>{list, typed, count, size})
        boxes->addWidget(b);
    content->setMinimumHeight(1437);
    scroll->setWidget(content);
    window.resize(337, 211);
    window.show();
    QApplication::setActiveWindow(&window);
    settle();
    const auto state = [&] {
        return QStringList{list->currentText(), typed->currentText(), count->text(), size->text()};
    };
    const QStringList before = state();
    const auto wheel = [](QWidget* on) {
        const QPointF at(5, 5);
        QWheelEvent e(at, on->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(on, &e);
        settle();
    };
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    for (QWidget* b : std::initializer_list<QWidget*>{list, typed, typed->lineEdit(), count, size}) {
        // The desktop would put the user in a box the wheel passes over.
        EXPECT_NE(b->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << b->metaObject()->className();
        other->setFocus();
        settle();
        const int scrolled = bar->value();
        wheel(b);
        EXPECT_EQ(state(), before) << b->metaObject()->className();
        EXPECT_GT(bar->value(), scrolled) << b->metaObject()->className();
        bar->setValue(0);
    }
    list->setFocus();
    settle();
    wheel(list);
    EXPECT_EQ(list->currentText(), QStringLiteral("NONE"));
    typed->lineEdit()->setFocus();
    settle();
    wheel(typed);
    EXPECT_EQ(typed->currentText(), QStringLiteral("700,5"));
}

// Lets the dialog's own timers run out.
void waitAWhile()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(Progress, TheWindowFollowsTheModelWithABusyPointer)
{
    ProgressModel model;
    ProgressDialog dialog(model);
    waitAWhile();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    model.begin(QStringLiteral("Closing"), 2);
    model.step(QStringLiteral("Checking Zova2017.mdb"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Closing"));
    EXPECT_EQ(dialog.labelText(), QStringLiteral("Checking Zova2017.mdb"));
    EXPECT_EQ(dialog.maximum(), 2);
    EXPECT_EQ(dialog.value(), 0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    model.step(QStringLiteral("Compacting Zova2017.mdb"));
    EXPECT_EQ(dialog.value(), 1);
    // A run that names more steps than it announced only grows the count.
    model.step(QStringLiteral("One more"));
    EXPECT_EQ(dialog.maximum(), 3);

    model.finish();
    waitAWhile();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Without a known count the bar is a busy indicator.
    model.begin(QString());
    model.step(QStringLiteral("Reading"));
    EXPECT_EQ(dialog.maximum(), 0);
    model.finish();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Progress, AStepRunsBesideTheEventLoopAndPassesItsErrorOn)
{
    ProgressModel model;
    model.begin(QStringLiteral("Run"), 2);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    std::thread::id worker;
    runStep(model, QStringLiteral("Slow"), [&] {
        worker = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    // The window kept answering while the step ran elsewhere.
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_GT(ticks, 3);
    EXPECT_EQ(model.stepName(), QStringLiteral("Slow"));

    EXPECT_THROW(runStep(model, QStringLiteral("Failing"), [] { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
    // A quick step that ends before the loop could start still returns.
    runStep(model, QStringLiteral("Quick"), [] {});
    model.finish();
    EXPECT_FALSE(model.active());
}

}  // namespace
