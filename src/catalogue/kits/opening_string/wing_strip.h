#pragma once
// The wing strip of both kit windows: one opening pictogram per wing of the
// tab's list, the pressed one framed red, scrolled by half a slot per step
// when it holds more than six. A press reports the slot (from 1) and the
// button; the window runs the editor and the KitsWings menu.

#include "catalogue/kits/opening_string/opening_lists.h"

#include <QScrollBar>
#include <QWidget>

namespace vx::catalogue::kits {

class WingStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlot = 20;  // pixels per pictogram
    explicit WingStrip(OpeningStringEditor& editor, QWidget* parent = nullptr);
    // Redraws from the editor; the scroll position stays.
    void redraw();
    // The strip's scroll bar HScroll1, for the window's layout beneath the
    // strip: shown while more than six wings do not fit.
    QScrollBar* scrollBar() const { return m_bar; }
    int scrollPosition() const { return m_scroll; }
    void setScrollPosition(int steps);
    int scrollMaximum() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void pressed(int slot, Qt::MouseButton button, QPoint globalPos);
    // The strip moved by its scroll bar or keys, or a press fell beside the
    // wings: the chooser hides.
    void dismissChooser();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    OpeningStringEditor& m_editor;
    QImage m_image;
    int m_scroll = 0;
    QScrollBar* m_bar = nullptr;
};

}  // namespace vx::catalogue::kits
