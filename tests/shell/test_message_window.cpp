// The message window beside the window the user works in, on a laptop's
// work area: what a catalogue window refuses reaches it, and the window in
// use comes back over it with a click.

#include "workstation_fixture.h"

#include "catalogue/catalogue_editor_window.h"
#include "common/Debug_form.h"
#include "common/message_log.h"

#include <QApplication>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace vx::shell::test {
namespace {

class MessageWindow : public WorkstationFixture {
protected:
    // The workstation as it opens on a 1366 x 768 screen: the catalogue
    // windows are lower than their boxes, which scroll.
    void laptop()
    {
        program->window().resize(1366, 740);
        settle();
    }
    QMdiSubWindow* sub(const char* name)
    {
        QWidget* w = program->childWindow(QLatin1String(name));
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    QMdiSubWindow* topmost()
    {
        const QList<QMdiSubWindow*> stack = program->window().mdiArea()->subWindowList(QMdiArea::StackingOrder);
        return stack.isEmpty() ? nullptr : stack.last();
    }
    static bool inView(QScrollArea* scroll, QWidget* box)
    {
        const QRect r(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
        return scroll->viewport()->rect().contains(r);
    }
    // The boxes scrolled to their end, as the wheel leaves them.
    static void scrollToEnd(QScrollArea* scroll)
    {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle();
    }
    // The line on top of the message window.
    QString firstShownLine()
    {
        auto* form = dynamic_cast<common::Debug_form*>(program->childWindow(QStringLiteral("Debug_form")));
        return form ? form->Message_Text()->toPlainText().section(u'\n', 0, 0) : QString();
    }
    qint64 storedRows(const char* table, const QString& id)
    {
        return program->state()
            .CatalogDb->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id = ?").arg(QLatin1String(table)), {id})
            .toLongLong();
    }
};

// New and Save clicked below the scrolled boxes run: the press on a button
// that takes no focus must not scroll the boxes back to the Id box from under
// the pointer. The Id with a parenthesis is refused in the message window,
// the Id box brought back into view with the keyboard, and nothing stored.
TEST_F(MessageWindow, ASaveClickedBelowScrolledBoxesTellsItsRefusal)
{
    laptop();
    const struct {
        const char* item;
        const char* window;
        const char* table;
    } windows[] = {
        {"mnu_Frame", "Table_Frame_Form", "Frame"},
        {"mnu_Accessor", "Table_Accessories_Form", "Accessories"},
    };
    const QString refused = QStringLiteral("VX(611");
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        choose({QStringLiteral("mnu_profiles"), QLatin1String(c.item)});
        auto* w = child<catalogue::CatalogueEditorWindow>(c.window);
        ASSERT_NE(w, nullptr);
        auto* boxes = w->findChild<QScrollArea*>(QStringLiteral("BoxesScroll"));
        auto* id = qobject_cast<QLineEdit*>(w->boxWidget(QStringLiteral("Text1(0)")));
        ASSERT_TRUE(boxes && id);
        ASSERT_GT(boxes->verticalScrollBar()->maximum(), 0) << "the boxes do not scroll in this window";

        scrollToEnd(boxes);
        ASSERT_FALSE(inView(boxes, id));
        desktopClick(w->Command_new());
        EXPECT_TRUE(w->controller().NewRecord) << "New did not run";
        EXPECT_EQ(QApplication::focusWidget(), id);
        EXPECT_TRUE(inView(boxes, id)) << "New leaves the keyboard in a box out of view";
        type(id, refused);

        scrollToEnd(boxes);
        const qsizetype before = logged().size();
        desktopClick(w->Command_Save());
        const QStringList lines = loggedSince(before);
        ASSERT_EQ(lines.size(), 1) << "Save did not run: " << lines.join(u'|').toStdString();
        QMdiSubWindow* messages = sub("Debug_form");
        ASSERT_NE(messages, nullptr);
        EXPECT_TRUE(messages->isVisible());
        EXPECT_EQ(firstShownLine(), lines.first());
        EXPECT_EQ(QApplication::focusWidget(), id);
        EXPECT_TRUE(inView(boxes, id)) << "the refused box stays out of view";
        EXPECT_EQ(id->text(), refused);
        EXPECT_EQ(storedRows(c.table, refused), 0);
        sub(c.window)->close();
        settle();
    }
}

// A line logged while the user works in a window brings the message window
// up on top of it without the keyboard. A click on the window in use, on its
// title bar or in its list, brings it forward over the message window, so
// that its lower boxes and buttons can be reached; the keyboard stays in it.
TEST_F(MessageWindow, AClickBringsTheWindowInUseBackOverTheMessages)
{
    laptop();
    choose({QStringLiteral("mnu_profiles"), QStringLiteral("mnu_Frame")});
    auto* w = child<catalogue::CatalogueEditorWindow>("Table_Frame_Form");
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* frame = sub("Table_Frame_Form");
    auto* id = qobject_cast<QLineEdit*>(w->boxWidget(QStringLiteral("Text1(0)")));
    ASSERT_TRUE(frame && id);
    QListView* list = w->list();
    ASSERT_GT(list->model()->rowCount(), 0);
    const int titleBar = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    const struct {
        const char* where;
        QWidget* widget;
        QPoint at;
    } clicks[] = {
        {"title bar", frame, QPoint(frame->width() / 2, titleBar / 2)},
        // Below the last row: no other row is picked.
        {"list", list->viewport(),
         QPoint(list->viewport()->width() / 2,
                list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0)).bottom() + 20)},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.where);
        // An Id the window refuses, Save reached by Tab and pressed with Space.
        desktopClick(id);
        type(id, QStringLiteral("VX(611"));
        for (int i = 0; i < 60 && QApplication::focusWidget() != w->Command_Save(); ++i)
            key(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->Command_Save());
        const qsizetype before = logged().size();
        QTest::keyClick(w->Command_Save(), Qt::Key_Space);
        settle();
        ASSERT_EQ(loggedSince(before).size(), 1);
        QMdiSubWindow* messages = sub("Debug_form");
        ASSERT_NE(messages, nullptr);
        ASSERT_EQ(topmost(), messages);
        ASSERT_TRUE(messages->geometry().intersects(frame->geometry())) << "the message window covers nothing";
        ASSERT_EQ(program->window().mdiArea()->activeSubWindow(), frame);
        ASSERT_GT(c.at.y(), 0);
        ASSERT_FALSE(messages->geometry().contains(c.widget->mapTo(program->window().mdiArea()->viewport(), c.at)));

        desktopClick(c.widget, c.at);
        EXPECT_EQ(topmost(), frame) << "the message window stays over the window clicked";
        EXPECT_EQ(program->window().mdiArea()->activeSubWindow(), frame);
        EXPECT_TRUE(messages->isVisible());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && frame->isAncestorOf(focus));
        // The next line comes up on top again.
        messages->close();
        settle();
    }
}

}  // namespace
}  // namespace vx::shell::test
