/*
 * Paints the opening strip of a kit into an image the object keeps, and puts either that strip or
 * the picture form's image into a table cell as PNG. DrawOpenString replaces the strip and its
 * width, and InsertPicInDoc reads both later, so the strip has to be drawn before it is inserted;
 * until then the constructor's single white ground is used. Both methods catch standard exceptions
 * and report them to the log if there is one.
 */
#include "reports/pictures/doc_pictures.h"

#include "common/FotoF.h"
#include "common/message_log.h"
#include "common/val_num.h"
#include "platform/office/document.h"
#include "platform/office/office_error.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "standards/opening_pictures.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace vx::reports {

namespace {

using vx::ui::kTwipsPerPixel;

constexpr int kIconPixels = 20;          // the opening pictograms are 20 x 20
constexpr int kStripHeightTwips = 380;   // only the strip's width changes
constexpr int kDesignWidthTwips = 330;
constexpr int kMarkPicture = 17;
constexpr int kGroundPicture = 18;
constexpr int kEmptyWingPicture = 16;    // what code "0" shows

// Shared by every DocPictures object; atomic, so that two insertions at the same moment do not
// take the same number.
std::atomic<int32_t> g_picCounter{0};

// The window colour the strip box shows where no slot is painted.
QColor stripBackground() { return QColor(Qt::white); }

QImage blankStrip(int widthTwips)
{
    // At least one pixel wide: an image of width 0 is null and cannot be painted on.
    QImage img(std::max(1, vx::ui::twipsToPixels(widthTwips)), vx::ui::twipsToPixels(kStripHeightTwips),
               QImage::Format_ARGB32);
    img.fill(stripBackground());
    return img;
}

// The picture number an item names, or throws: only a whole number of the
// list's 1 to 18 names a picture.
int pictureOfItem(const QString& item)
{
    const QString t = item.trimmed();
    const double v = common::ValNum(QVariant(t));
    // The mark (17) and the ground (18) pass too, so a string may name them like an opening. Empty
    // text, 0, 19 or a fraction throws.
    if (t.isEmpty() || v < 1 || v > kGroundPicture || v != std::floor(v))
        throw std::runtime_error("Invalid picture index \"" + item.toStdString() + "\"");
    return int(v);
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving a null image fails, so a source without a picture throws here and nothing is
    // embedded.
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("The picture could not be stored as PNG");
    return bytes;
}

// Word's and Writer's size fields are whole hundredths of a millimetre.
int32_t wholeHundredths(double v) { return vx::vb::CLng(v); }

}  // namespace

DocPictures::DocPictures(common::FotoF& foto, common::MessageLog* log) : m_foto(foto), m_log(log)
{
    // The box as designed: the white ground of one slot in its corner.
    m_stripWidthTwips = kDesignWidthTwips;
    m_strip = blankStrip(m_stripWidthTwips);
    QPainter p(&m_strip);
    p.drawImage(0, 0, standards::openingPicture(kGroundPicture));
}

void DocPictures::DrawOpenString(const QString& openingString, int16_t mark)
{
    // Counted from the separators before any item is read: "1;3" makes two slots, 2 * 20 + 2 = 42
    // pixels wide. In "1;3;" the third slot is counted, but the loop ends once the text is used
    // up, so that slot keeps the background.
    const int slotCount = 1 + int(openingString.count(u';'));
    m_stripWidthTwips = kIconPixels * kTwipsPerPixel * slotCount + 2 * kTwipsPerPixel;
    m_strip = blankStrip(m_stripWidthTwips);
    QPainter p(&m_strip);
    const int y = 2;
    auto paintSlot = [&](int k, const QString& item) {
        const QString code = item == QLatin1String("0") ? QString::number(kEmptyWingPicture) : item;
        const int x = kIconPixels * (k - 1);
        // Each layer covers the one before: ground, mark, pictogram. The code is checked only at
        // the last one, so a bad item leaves its slot with ground and mark, and the slots after it
        // unpainted.
        p.drawImage(x, y, standards::openingPicture(kGroundPicture));
        if (mark == k)
            p.drawImage(x, y, standards::openingPicture(kMarkPicture));
        p.drawImage(x, y, standards::openingPicture(pictureOfItem(code)));
    };
    try {
        // In a list, blanks do not matter: "1; 3" reads as "1;3".
        QString work = openingString;
        work.remove(u' ');
        if (work.contains(u';')) {
            int k = 0;
            while (!work.isEmpty()) {
                QString item;
                const qsizetype at = work.indexOf(u';');
                if (at >= 0) {
                    item = work.left(at);
                    work = work.mid(at + 1);
                } else {
                    item = work;
                    work.clear();
                }
                paintSlot(++k, item);
            }
        } else {
            // One code: the string as it stands, so a blank inside it is no number.
            paintSlot(1, openingString);
        }
    } catch (const std::exception& e) {
        if (m_log)
            m_log->LogMessage(QStringLiteral("Error DrawOpenString: ") + QStringLiteral(" - ") +
                                  QString::fromStdString(e.what()),
                              QString(), 0);
    }
}

void DocPictures::InsertPicInDoc(office::DocTable& table, int16_t row, int16_t col, int16_t maxSize,
                                 int16_t source, const QString& namePart, bool fit)
{
    // Counted before anything can fail, so every call takes a number.
    const int32_t number = ++g_picCounter;
    try {
        office::DocPicture pic;
        if (source == kStripSource) {
            // The height of 380 twips, for example, gives 2.6 * 380 = 988 hundredths, that is 9.88
            // mm.
            pic.widthMm = wholeHundredths(2.6 * m_stripWidthTwips) / 100.0;
            pic.heightMm = wholeHundredths(2.6 * stripHeightTwips()) / 100.0;
            pic.png = pngOf(m_strip);
        } else {
            const double w = m_foto.Width(), h = m_foto.Height();
            const double larger = std::max(w, h), smaller = std::min(w, h);
            // The larger side is the divisor below.
            if (larger <= 0)
                throw std::runtime_error("The picture form has no size");
            // A form of 1000 x 2000 twips with fit and maxSize 5000 gets s = 1.8 * 2000 = 3600 and
            // a shorter side of 3600 * 1000 / 2000 = 1800, so 18 x 36 mm. With a larger side of
            // 3000, 5400 exceeds maxSize and s stays 5000.
            double s = maxSize;
            if (fit && 1.8 * larger <= maxSize)
                s = 1.8 * larger;
            if (s <= 0)
                throw std::runtime_error("Picture size " + std::to_string(maxSize) + " is no size");
            const double shorter = s * smaller / larger;
            pic.widthMm = wholeHundredths(h >= w ? shorter : s) / 100.0;
            pic.heightMm = wholeHundredths(h >= w ? s : shorter) / 100.0;
            pic.png = pngOf(m_foto.Image());
        }
        pic.name = QStringLiteral("tmp1") + namePart + QString::number(number);

        // The picture is complete before the cell is touched, so a failure in sizing or encoding
        // leaves the table as it was.
        std::vector<office::Paragraph>& cell = table.cell(row, col);
        if (cell.empty())
            cell.emplace_back();
        office::Paragraph& first = cell.front();
        first.style = QStringLiteral("Table Contents");
        office::ParagraphItem item;
        item.kind = office::ParagraphItem::Picture;
        item.picture = std::move(pic);
        // In front of whatever the paragraph holds: of two pictures put into one cell, the later
        // one stands first.
        first.items.insert(first.items.begin(), std::move(item));
    } catch (const office::OfficeError& e) {
        if (m_log)
            m_log->LogMessage(QStringLiteral("Error InsertPicInDoc: ") + QStringLiteral(" - ") + e.text(), QString(), 0);
    } catch (const std::exception& e) {
        if (m_log)
            m_log->LogMessage(QStringLiteral("Error InsertPicInDoc: ") + QStringLiteral(" - ") +
                                  QString::fromStdString(e.what()),
                              QString(), 0);
    }
}

int32_t DocPictures::PicCounter()
{
    // Includes the numbers taken by insertions that failed.
    return g_picCounter.load();
}

}  // namespace vx::reports
