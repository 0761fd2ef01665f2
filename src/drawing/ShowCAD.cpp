/*
 * Reads a picture file completely, decodes it and shows it stretched over the window, apart from a
 * strip at the bottom. A failed read returns before the label or the title is touched, so the
 * former picture stays.
 */
#include "drawing/ShowCAD.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace vx::drawing {

QImage readPicture(const QString& path, QString* why)
{
    auto refuse = [&](const QString& what) {
        if (why)
            *why = what + QStringLiteral(": ") + QDir::toNativeSeparators(path);
        return QImage();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("the picture cannot be opened"));
    // The decoder and the JPEG check below work on the same bytes in memory.
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage picture = reader.read();
    if (picture.isNull())
        return refuse(QStringLiteral("the file is no picture"));
    // The decoder fills a JPEG that ends early with grey: its last scan must
    // reach the end marker.
    if (bytes.startsWith(QByteArrayLiteral("\xFF\xD8"))) {
        // The search for the end marker starts at the last scan, so the end marker of a preview
        // embedded further ahead does not count.
        const qsizetype scan = bytes.lastIndexOf(QByteArrayLiteral("\xFF\xDA"));
        if (scan < 0 || bytes.indexOf(QByteArrayLiteral("\xFF\xD9"), scan) < 0)
            return refuse(QStringLiteral("the picture is cut short"));
    }
    return picture;
}

ShowCAD::ShowCAD(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShowCAD"));
    setWindowTitle(QStringLiteral("Show CAD File"));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setScaledContents(true);
    resize(400, 340);
}

bool ShowCAD::showPicture(const QString& path, const QString& caption, QString* why)
{
    const QImage picture = readPicture(path, why);
    if (picture.isNull())
        return false;
    showPicture(picture, caption);
    return true;
}

void ShowCAD::showPicture(const QImage& picture, const QString& caption)
{
    Picture1->setPixmap(QPixmap::fromImage(picture));
    setWindowTitle(caption);
}

void ShowCAD::resizeEvent(QResizeEvent*)
{
    // 600 twips at 15 to the pixel are 40 pixels: a window 340 high gives a label 300 high. Below
    // 40 the height stays at 0.
    Picture1->setGeometry(0, 0, width(), std::max(0, height() - 600 / 15));
}

}  // namespace vx::drawing
