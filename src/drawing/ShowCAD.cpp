#include "drawing/ShowCAD.h"

#include <QLabel>
#include <QPixmap>

namespace vx::drawing {

ShowCAD::ShowCAD(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShowCAD"));
    setWindowTitle(QStringLiteral("Show CAD File"));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setScaledContents(true);
    resize(400, 340);
}

bool ShowCAD::showPicture(const QString& path, const QString& caption)
{
    QPixmap p;
    if (!p.load(path))
        return false;
    Picture1->setPixmap(p);
    setWindowTitle(caption);
    return true;
}

void ShowCAD::resizeEvent(QResizeEvent*)
{
    Picture1->setGeometry(0, 0, width(), std::max(0, height() - 600 / 15));
}

}  // namespace vx::drawing
