#pragma once
// Draw_Form: the drawing window. Shows the open module's image, turns the
// mouse and keys into the window's logic in twips (origin 200 twips inside
// the top-left corner), draws the rubber band and holds the dimension box.

#include <QWidget>

#include <functional>

class QLineEdit;

namespace vx::drawing {

class DrawingSession;

class Draw_Form : public QWidget {
public:
    explicit Draw_Form(DrawingSession& session, QWidget* parent = nullptr);
    ~Draw_Form() override;

    // Twips per pixel of this window.
    double twipsPerPixel() const { return 15; }
    // A pixel position as window units and back.
    QPointF toWindowUnits(const QPointF& px) const;
    QPointF toPixels(double x, double y) const;

    QLineEdit* dimText() const { return m_dimText; }
    QSize sizeHint() const override;
    void hideDimText();

    // The save question when the window closes (Form_Unload).
    std::function<void()> onUnload;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDimTextIfHit();
    // The pointer of the current tool: the arrow for selection.
    void showToolCursor();

    DrawingSession& m_session;
    QLineEdit* m_dimText = nullptr;
    bool m_entering = false;  // Enter is being applied
};

// The pointer shape a tool shows over the drawing window.
Qt::CursorShape toolCursor(int tool);

// Windows key code of a Qt key; 0 for keys the window does not handle.
int windowsKeyCode(int qtKey);

}  // namespace vx::drawing
