#pragma once
// ShowCAD: the window that shows a catalogue item's picture stretched to its
// size, 600 twips less high than the window.

#include <QWidget>

class QLabel;

namespace vx::drawing {

class ShowCAD : public QWidget {
public:
    explicit ShowCAD(QWidget* parent = nullptr);
    // Loads the picture; false when it cannot be read.
    bool showPicture(const QString& path, const QString& caption);
    QLabel* Picture1 = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override;
};

}  // namespace vx::drawing
