#include "catalogue/kits/opening_string/wing_strip.h"

#include "standards/opening_pictures.h"
#include "standards/options_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vx::catalogue::kits {

WingStrip::WingStrip(OpeningStringEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(6 * kSlot + 4, kSlot + 4);
    m_bar = new QScrollBar(Qt::Horizontal, parent);
    m_bar->setObjectName(QStringLiteral("HScroll1"));
    m_bar->setFixedWidth(6 * kSlot + 4);
    m_bar->setSingleStep(1);
    m_bar->setPageStep(2);
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int v) {
        if (v == m_scroll)
            return;
        m_scroll = v;
        update();
        Q_EMIT dismissChooser();
    });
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
    const QSignalBlocker quiet(m_bar);
    m_bar->setValue(m_scroll);
    update();
}

void WingStrip::redraw()
{
    // An entry that is no opening code draws the empty frame (picture 16).
    const auto strip = vx::standards::DrawString(m_editor.pictogramString(), m_editor.highlight, m_editor.wingCount());
    m_image = vx::standards::pictogramStripImage(strip, kSlot + 2, palette().color(QPalette::Base));
    m_scroll = std::clamp(m_scroll, 0, scrollMaximum());
    {
        const QSignalBlocker quiet(m_bar);
        m_bar->setRange(0, scrollMaximum());
        m_bar->setValue(m_scroll);
    }
    m_bar->setVisible(scrollMaximum() > 0);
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
    // The box is as wide as the kit's wings; beside it lies the frame.
    if (x >= m_image.width()) {
        Q_EMIT dismissChooser();
        return;
    }
    Q_EMIT pressed(x / kSlot + 1, e->button(), e->globalPosition().toPoint());
}

void WingStrip::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Down)
        m_bar->setValue(m_scroll - 1);
    else if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Right)
        m_bar->setValue(m_scroll + 1);
    else
        QWidget::keyPressEvent(e);
}

}  // namespace vx::catalogue::kits
