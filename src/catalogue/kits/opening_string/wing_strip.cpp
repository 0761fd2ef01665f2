#include "catalogue/kits/opening_string/wing_strip.h"

#include "standards/opening_pictures.h"
#include "standards/options_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vx::catalogue::kits {

WingStrip::WingStrip(OpeningStringEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(6 * kSlot + 4, kSlot + 4);
    redraw();
}

QSize WingStrip::sizeHint() const
{
    return {6 * kSlot + 4, kSlot + 4};
}

int WingStrip::scrollMaximum() const
{
    const int n = m_editor.wingCount();
    return n > 6 ? (n - 6) * 2 : 0;
}

void WingStrip::setScrollPosition(int steps)
{
    m_scroll = std::clamp(steps, 0, scrollMaximum());
    update();
}

void WingStrip::redraw()
{
    // An entry that is no opening code draws the empty frame (picture 16).
    const auto strip = vx::standards::DrawString(m_editor.pictogramString(), m_editor.highlight, m_editor.wingCount());
    m_image = vx::standards::pictogramStripImage(strip, kSlot + 2, palette().color(QPalette::Base));
    m_scroll = std::clamp(m_scroll, 0, scrollMaximum());
    update();
}

void WingStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(-m_scroll * kSlot / 2, 0, m_image);
}

void WingStrip::mousePressEvent(QMouseEvent* e)
{
    const int x = int(e->position().x()) + m_scroll * kSlot / 2;
    Q_EMIT pressed(x / kSlot + 1, e->button(), e->globalPosition().toPoint());
}

void WingStrip::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Down)
        setScrollPosition(m_scroll - 1);
    else if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Right)
        setScrollPosition(m_scroll + 1);
    else
        QWidget::keyPressEvent(e);
}

}  // namespace vx::catalogue::kits
