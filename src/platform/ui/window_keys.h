#pragma once
// The keys every window follows, whatever frame hosts it: Esc closes a
// window that holds no unsaved edits and asks first when it does; OK applies
// the window's edits and closes it.

#include <QString>

#include <functional>

class QAbstractButton;
class QListWidget;
class QListWidgetItem;
class QWidget;

namespace vx::ui {

class Dialogs;

// A window whose boxes hold edits that only its OK stores.
class WindowEdits {
public:
    virtual ~WindowEdits() = default;
    // Something typed or chosen since the window showed its data, not yet stored.
    virtual bool hasUnsavedEdits() const = 0;
    // OK's work: stores the edits. False when they were refused or failed:
    // the window stays open with them.
    virtual bool applyEdits() = 0;
};

// The question before window closes while edits holds unsaved edits (Yes,
// No, Cancel): true when it may close (nothing unsaved, No, or Yes with the
// edits stored); false for Cancel, refused edits, or a window gone meanwhile.
// Without dialogs typed edits are never dropped.
bool mayClose(QWidget* window, WindowEdits& edits, Dialogs* dialogs, const QString& question);

// Esc that no control of the window takes closes frame (an MDI sub-window or
// a top-level window). When the window's content is WindowEdits holding
// unsaved edits, the question is asked first (Yes, No, Cancel): Yes applies
// them and closes once they are stored, No closes without them, Cancel
// keeps the window. A frame made without a close box is not closed by Esc.
void followWindowKeys(QWidget* frame, Dialogs* dialogs, const QString& question);

// The close box of frame (and every close that is not the window's own,
// closeWithoutQuestion) asks as Esc does while its content holds unsaved
// edits; Cancel, or edits refused, keep the window.
void askBeforeClosing(QWidget* frame, Dialogs* dialogs, const QString& question);

// OK applies the window's edits and, when they were stored, closes the window
// that holds ok.
void okAppliesAndCloses(QAbstractButton* ok, WindowEdits& edits);

// An entry of list reached with the keys is chosen as a click on it chooses
// it: choose runs for it, so that what the list shows chosen is what the
// window shows. A change of entry the mouse makes is left to its click; the
// entry the list makes current when it takes the keyboard, unselected, and
// one made while busy() answers true (the window refilling the list) choose
// nothing.
void keysChooseAsClicks(QListWidget* list, const std::function<void(QListWidgetItem*)>& choose,
                        const std::function<bool()>& busy = {});

}  // namespace vx::ui
