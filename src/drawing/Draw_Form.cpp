#include "drawing/Draw_Form.h"

#include "drawing/drawing_session.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace vx::drawing {

int windowsKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Control: return 17;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

Qt::CursorShape toolCursor(int tool)
{
    switch (tool) {
    case SELECT: return Qt::ArrowCursor;
    case REMOVE: return Qt::ForbiddenCursor;
    case OPENING:
    case HANDLE:
    case HARDWARE: return Qt::PointingHandCursor;
    case CUT:
    case ARC:
    case CORNER_TYPE: return Qt::SizeFDiagCursor;
    default: return Qt::CrossCursor;
    }
}

namespace {

int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

}  // namespace

Draw_Form::Draw_Form(DrawingSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("Draw_Form"));
    setWindowTitle(QStringLiteral("Draw"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(int(8205 / twipsPerPixel()), int(5925 / twipsPerPixel()));
    m_dimText = new QLineEdit(this);
    m_dimText->setObjectName(QStringLiteral("Dim_Text"));
    m_dimText->setFrame(false);
    m_dimText->hide();
    m_dimText->installEventFilter(this);
    connect(m_dimText, &QLineEdit::returnPressed, this, [this] {
        // A refusal is told in the message window, which may take the focus:
        // the box stays open with what was typed, selected, to be typed over.
        m_entering = true;
        const bool taken = m_session.form().Dim_Text_Enter(m_dimText->text());
        m_entering = false;
        if (taken) {
            m_dimText->hide();
            return;
        }
        m_dimText->show();
        m_dimText->setFocus(Qt::OtherFocusReason);
        m_dimText->selectAll();
    });
    m_session.changed = [this] { update(); };
    m_session.form().Start_Selection = false;
}

Draw_Form::~Draw_Form() { m_session.changed = nullptr; }

// The design size, 8205 x 5925 twips.
QSize Draw_Form::sizeHint() const { return {int(8205 / twipsPerPixel()), int(5925 / twipsPerPixel())}; }

QPointF Draw_Form::toWindowUnits(const QPointF& px) const
{
    return {px.x() * twipsPerPixel() - 200, px.y() * twipsPerPixel() - 200};
}

QPointF Draw_Form::toPixels(double x, double y) const
{
    return {(x + 200) / twipsPerPixel(), (y + 200) / twipsPerPixel()};
}

void Draw_Form::hideDimText()
{
    m_session.form().Dim_Text_LostFocus();
    m_dimText->hide();
}

void Draw_Form::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, m_session.image());
    const DrawFormModel& f = m_session.form();
    if (f.Start_Selection) {
        QPen pen(Qt::black, 1, Qt::DashDotLine);
        p.setPen(pen);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1, Qt::DashDotLine));
        const QPointF a = toPixels(f.Line_up.X1, f.Line_up.Y1);
        const QPointF b = toPixels(f.Line_down.X2, f.Line_down.Y2);
        p.drawRect(QRectF(a, b).normalized());
    }
}

void Draw_Form::resizeEvent(QResizeEvent*)
{
    m_session.setImageSize(width() * twipsPerPixel(), height() * twipsPerPixel());
}

void Draw_Form::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF w = toWindowUnits(e->position());
    m_session.form().pressAt(w.x(), w.y());
}

void Draw_Form::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    const QPointF w = toWindowUnits(e->position());
    DrawFormModel& f = m_session.form();
    const bool before = f.Start_Selection;
    f.dragTo(w.x(), w.y());
    if (f.Start_Selection || before)
        update();
}

void Draw_Form::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointF w = toWindowUnits(e->position());
    // The Ctrl key went where the keyboard was, perhaps the palette: the
    // release itself says that it is held, for this release.
    DrawFormModel& f = m_session.form();
    const bool ctrlElsewhere = e->modifiers().testFlag(Qt::ControlModifier) && !f.CtrlSelect;
    if (ctrlElsewhere)
        f.CtrlSelect = true;
    setCursor(Qt::WaitCursor);
    f.Form_MouseUp(buttonCode(e->button()), 0, w.x(), w.y());
    if (ctrlElsewhere)
        f.CtrlSelect = false;
    showToolCursor();
    showDimTextIfHit();
    update();
}

void Draw_Form::enterEvent(QEnterEvent*) { showToolCursor(); }

void Draw_Form::showToolCursor() { setCursor(toolCursor(m_session.form().tools.CurTool)); }

void Draw_Form::showDimTextIfHit()
{
    const DimTextBox& box = m_session.form().Dim_Text;
    if (!box.visible) {
        m_dimText->hide();
        return;
    }
    const QPointF at = toPixels(box.left, box.top);
    m_dimText->setText(box.text);
    m_dimText->move(at.toPoint());
    m_dimText->resize(m_dimText->fontMetrics().horizontalAdvance(QStringLiteral("000000.0")) + 8,
                      m_dimText->sizeHint().height());
    m_dimText->show();
    m_dimText->setFocus();
    m_dimText->selectAll();
}

void Draw_Form::keyPressEvent(QKeyEvent* e)
{
    // A key the dimension box has no use for comes on to its parent; it
    // belongs to the box all the same and must not edit the selection.
    if (m_dimText->hasFocus()) {
        e->accept();
        return;
    }
    const int code = windowsKeyCode(e->key());
    if (code == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    setCursor(Qt::WaitCursor);
    m_session.form().Form_KeyDown(code);
    showToolCursor();
    update();
}

void Draw_Form::keyReleaseEvent(QKeyEvent* e)
{
    const int code = windowsKeyCode(e->key());
    if (code != 0 && !e->isAutoRepeat())
        m_session.form().Form_KeyUp(code);
}

void Draw_Form::focusOutEvent(QFocusEvent*) { m_session.form().lostFocus(); }

void Draw_Form::closeEvent(QCloseEvent* e)
{
    if (onUnload)
        onUnload();
    e->accept();
}

bool Draw_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dimText && event->type() == QEvent::FocusOut && !m_entering)
        hideDimText();
    // Esc drops what was typed and closes the box; the tool stays.
    if (watched == m_dimText && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        setFocus(Qt::OtherFocusReason);
        hideDimText();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx::drawing
