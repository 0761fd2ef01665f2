/*
 * Drives real widgets through Qt events to check how a window closes on Esc and OK, and how grid
 * columns grow to fit their texts. The window under test reports unsaved edits and stores them
 * through WindowEdits; Esc asks through the scripted dialogs when there is something to lose, and
 * OK applies without asking. The column test measures the text with the widget's own font and
 * compares the widths after widening.
 */
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_fit.h"
#include "platform/ui/window_keys.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vx::ui;

namespace {

// A window with one box whose text OK stores; storing can be refused.
class BoxWindow : public QWidget, public WindowEdits {
public:
    // The button has to exist before okAppliesAndCloses gets it. Box and button are children of
    // the window, which deletes them.
    BoxWindow()
    {
        auto* l = new QVBoxLayout(this);
        box = new QLineEdit(this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        l->addWidget(box);
        l->addWidget(ok);
        okAppliesAndCloses(ok, *this);
    }
    bool hasUnsavedEdits() const override { return box->text() != stored; }
    // A refusal leaves stored as it was, so hasUnsavedEdits stays true and the window has to
    // remain open.
    bool applyEdits() override
    {
        if (refuse)
            return false;
        stored = box->text();
        return true;
    }
    QLineEdit* box;
    QPushButton* ok;
    // A null QString equals an empty one, so a new window with an empty box has no unsaved edits.
    QString stored;
    bool refuse = false;
};

// sendEvent delivers at once and does not take ownership, so the event may live on the stack.
// processEvents then handles whatever the key press posted, before the caller looks at the window.
void escape(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::processEvents();
}

TEST(WindowKeys, EscAndOkFollowTheEditsOfTheWindow)
{
    const QString question = QStringLiteral("Save the changes before closing?");
    struct Case {
        const char* name;
        const char* typed;
        bool refuse;
        int answer;  // -1: no question expected
        bool closed;
        const char* stored;
    } cases[] = {
        {"nothing typed", "", false, -1, true, ""},
        {"Cancel", "x", false, vbCancel, false, ""},
        {"No", "x", false, vbNo, true, ""},
        {"Yes", "x", false, vbYes, true, "x"},
        {"Yes refused", "x", true, vbYes, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the window, so it is destroyed after the window that was given its
        // address.
        ScriptedDialogs dialogs;
        BoxWindow w;
        followWindowKeys(&w, &dialogs, question);
        w.show();
        w.box->setText(QString::fromLatin1(c.typed));
        w.refuse = c.refuse;
        // Nothing is queued where no question is expected; an unexpected one would be answered Yes
        // and show up in the count of calls.
        if (c.answer >= 0)
            dialogs.queueMsgBox(c.answer);
        // The key goes to the box, not to the window, as it does when the user is typing.
        escape(w.box);
        EXPECT_EQ(w.isVisible(), !c.closed);
        EXPECT_EQ(w.stored, QString::fromLatin1(c.stored));
        ASSERT_EQ(dialogs.calls.size(), c.answer >= 0 ? 1 : 0);
        if (c.answer >= 0) {
            EXPECT_EQ(dialogs.calls[0].prompt, question);
            // The low three bits hold the button set; the mask drops an added icon flag.
            EXPECT_EQ(dialogs.calls[0].buttons & 7, vbYesNoCancel);
        }
    }
    // Without a way to ask, typed edits keep the window open.
    BoxWindow w;
    followWindowKeys(&w, nullptr, question);
    w.show();
    w.box->setText(QStringLiteral("typed"));
    escape(w.box);
    EXPECT_TRUE(w.isVisible());

    // OK stores and closes; a refusal keeps the window and what was typed.
    w.refuse = true;
    w.ok->click();
    EXPECT_TRUE(w.isVisible());
    w.refuse = false;
    w.ok->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.stored, QStringLiteral("typed"));
}

TEST(GridColumns, WidenedToTheirTextsNeverNarrowedHiddenOnesStayHidden)
{
    const QString longText = QStringLiteral("Mosquito nets (own price) with a long name");
    QTableWidget grid(2, 4);
    grid.resize(300, 200);
    grid.setItem(0, 0, new QTableWidgetItem(longText));
    grid.setItem(0, 1, new QTableWidgetItem(QStringLiteral("x")));
    grid.setItem(0, 2, new QTableWidgetItem(longText));
    grid.setItem(0, 3, new QTableWidgetItem(longText));
    // Column 0 starts too narrow for its long text and must grow, while column 1 has far more room
    // than "x" needs and must keep its 120.
    grid.setColumnWidth(0, 40);
    grid.setColumnWidth(1, 120);
    grid.setColumnHidden(2, true);
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.show();
    // The header stretches the last column during layout, so that has to happen before the widths
    // are changed.
    QApplication::processEvents();
    // Width of the bare text without cell margins, hence a lower bound and not an exact width.
    const int needed = grid.fontMetrics().horizontalAdvance(longText);
    widenColumnsToTexts(&grid);

    EXPECT_GE(grid.columnWidth(0), needed);
    EXPECT_EQ(grid.columnWidth(1), 120) << "never narrowed";
    EXPECT_TRUE(grid.isColumnHidden(2)) << "a hidden column stays hidden";
    EXPECT_GE(grid.columnWidth(3), needed) << "the stretched last column too";

    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.resize(120, 200);
    auto* item = new QTreeWidgetItem(&tree, {longText});
    tree.show();
    QApplication::processEvents();
    widenColumnsToTexts(&tree);
    EXPECT_GE(tree.visualItemRect(item).width(), needed);
}

}  // namespace
