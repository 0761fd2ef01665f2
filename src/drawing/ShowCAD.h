#pragma once
// ShowCAD: the window that shows a catalogue item's picture stretched to its
// size, 600 twips less high than the window.

#include <QImage>
#include <QWidget>

class QLabel;

namespace vx::drawing {

// The picture in a file, read whole: a null image, with why naming the
// file, for a file that is no picture or is cut short.
QImage readPicture(const QString& path, QString* why);

class ShowCAD : public QWidget {
public:
    explicit ShowCAD(QWidget* parent = nullptr);
    // Loads the picture; false, with why set, when it cannot be read whole.
    bool showPicture(const QString& path, const QString& caption, QString* why = nullptr);
    void showPicture(const QImage& picture, const QString& caption);
    QLabel* Picture1 = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override;
};

}  // namespace vx::drawing
