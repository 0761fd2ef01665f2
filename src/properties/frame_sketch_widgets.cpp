/*
 * Converts the twip geometry held by FrameProperties to pixels for painting, and mouse presses
 * back to twips for the model's hit tests. Neither panel decides what a press means: it passes the
 * point on, refreshes from the model and then calls its optional changed callback, so the listener
 * sees the new state. The handle panel also owns two child controls, which sync() brings in line
 * with the model.
 */
#include "properties/frame_sketch_widgets.h"

#include "properties/frame_properties.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace vx::properties {

namespace {
constexpr int kSketchTwips = 15;

// Integer division drops the remainder here, while QPoint division in the line overload rounds to
// nearest: 100 twips become 6 pixels as a rectangle edge but 7 as a line end.
QRect pixels(const sketch::Rect& r)
{
    return {r.left / kSketchTwips, r.top / kSketchTwips, r.width / kSketchTwips, r.height / kSketchTwips};
}

QLine pixels(const sketch::Line& l)
{
    return {l.from / kSketchTwips, l.to / kSketchTwips};
}

// Leaves the black pen and the innerFill brush set on the painter, which the handle panel relies
// on when it draws the inner rectangle next.
void drawOutline(QPainter& p, const sketch::Rect& outer, const sketch::Rect& inner, const QColor& innerFill)
{
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(pixels(outer).adjusted(0, 0, -1, -1));
    p.setBrush(innerFill);
}
}  // namespace

HandleSketchPanel::HandleSketchPanel(FrameProperties& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("Frame2"));
    setGeometry(3105 / kSketchTwips, 450 / kSketchTwips, 2100 / kSketchTwips, 2115 / kSketchTwips);
    Handle_Center = new QCheckBox(this);
    Handle_Center->setObjectName(QStringLiteral("Handle_Center"));
    Handle_Center->setGeometry(1170 / kSketchTwips, 900 / kSketchTwips, 16, 16);
    Handle_Poss = new QLineEdit(this);
    Handle_Poss->setObjectName(QStringLiteral("Handle_Poss"));
    // Only the size is fixed here; place and visibility follow the handle's side and come from
    // sync().
    Handle_Poss->resize(510 / kSketchTwips, 285 / kSketchTwips);
    // clicked and textEdited fire for user input only, so the setChecked and setText calls in
    // sync() do not come back into the model.
    connect(Handle_Center, &QCheckBox::clicked, this, [this](bool checked) {
        m_model.handleCenterClicked(checked);
        sync();
        if (changed)
            changed();
    });
    connect(Handle_Poss, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.handlePossChanged(text);
        if (changed)
            changed();
    });
}

void HandleSketchPanel::sync()
{
    m_syncing = true;
    Handle_Center->setChecked(m_model.HandleCenter);
    const auto position = m_model.handlePosition();
    Handle_Poss->setVisible(position.shown);
    Handle_Poss->move(position.box / kSketchTwips);
    // setText moves the cursor to the end and clears the undo history, so an unchanged text is
    // left alone.
    if (Handle_Poss->text() != m_model.HandlePoss)
        Handle_Poss->setText(m_model.HandlePoss);
    m_syncing = false;
    update();
}

void HandleSketchPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const sketch::HandleSketch& s = m_model.handleSketch;
    drawOutline(p, s.outer, s.inner, palette().button().color());
    p.drawRect(pixels(s.inner).adjusted(0, 0, -1, -1));
    QPen centre(QColor(128, 128, 128), 1, Qt::DashDotDotLine);
    p.setPen(centre);
    p.drawLine(pixels(s.centreVertical()));
    p.drawLine(pixels(s.centreHorizontal()));
    p.setPen(Qt::black);
    for (const sketch::Line& l : s.cornerLines())
        p.drawLine(pixels(l));
    const auto position = m_model.handlePosition();
    if (position.shown) {
        p.setPen(QColor(128, 128, 128));
        p.drawLine(pixels(position.lineOr));
        p.drawLine(pixels(position.lineEnd));
    }
    const sketch::Line bar = m_model.handleBar();
    // With no side chosen the bar has equal ends; drawing it would leave a dot from the 5-pixel
    // pen.
    if (bar.from != bar.to) {
        p.setPen(QPen(QColor(128, 128, 128), 5));
        p.drawLine(pixels(bar));
    }
}

void HandleSketchPanel::mousePressEvent(QMouseEvent* event)
{
    // A press at pixel (10, 20) reaches the model as (150, 300) twips.
    const QPoint at = event->position().toPoint() * kSketchTwips;
    m_model.handlePressed(at.x(), at.y());
    sync();
    if (changed)
        changed();
}

CornerSketchPanel::CornerSketchPanel(FrameProperties& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("FrameU"));
    setGeometry(4185 / kSketchTwips, 990 / kSketchTwips, 1295 / kSketchTwips, 1295 / kSketchTwips);
}

void CornerSketchPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const sketch::CornerSketch& s = m_model.cornerSketch;
    drawOutline(p, s.outer, s.inner, palette().button().color());
    p.setPen(QPen(Qt::black, 1));
    for (const sketch::Line& l : m_model.cornerLines())
        p.drawLine(pixels(l));
    // Painted after the joints, so the inner square covers whatever part of a line reaches into
    // it.
    p.setBrush(palette().button().color());
    p.drawRect(pixels(s.inner).adjusted(0, 0, -1, -1));
}

void CornerSketchPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint() * kSketchTwips;
    m_model.cornerPressed(at.x(), at.y());
    // A repaint is enough, as this panel has no child controls to bring in line.
    update();
    if (changed)
        changed();
}

}  // namespace vx::properties
