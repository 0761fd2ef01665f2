#pragma once
// The two sketch panels of the frame window, painted from the numbers the
// model keeps (twips shown at 15 a pixel). A press goes to the model; the
// panel repaints and tells the window.

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace vx::properties {

class FrameProperties;

// Frame2: the wing with its handle bar, the centre box and the position.
class HandleSketchPanel : public QWidget {
public:
    HandleSketchPanel(FrameProperties& model, QWidget* parent);
    QCheckBox* Handle_Center;
    QLineEdit* Handle_Poss;
    std::function<void()> changed;
    // The box, the check and the dimension lines as the model holds them.
    void sync();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    FrameProperties& m_model;
    bool m_syncing = false;
};

// FrameU: the four corner joints.
class CornerSketchPanel : public QWidget {
public:
    CornerSketchPanel(FrameProperties& model, QWidget* parent);
    std::function<void()> changed;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    FrameProperties& m_model;
};

}  // namespace vx::properties
